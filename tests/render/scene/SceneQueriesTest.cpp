/*
 * Sends segments through the two test rooms and checks what the scene's segment query returns and
 * what it leaves in the hit record: point, room, face, surface, normal and gob. The segments go
 * down to a floor, or along x towards amber's wall at x 8 with a marker gob placed before or
 * behind it. Where a filter passes over the gob, the wall behind it answers instead, so a room hit
 * shows that the gob was skipped. The fixture restores the global mesh switches and deletes the
 * marker before the scene goes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RoomTestSupport.h"
#include "render/scene/SceneHitTest.h"

namespace {

constexpr float kTolerance = 1e-3f;

// Restores the room test's switches when the test ends.
class SwitchesScope {
public:
    // The accessors return references to switches shared by the whole program, so their values are
    // copied here, before a test assigns through them.
    SwitchesScope() : m_meshes(TestRoomMeshes()), m_walkMeshes(TestWalkMeshes()) {}
    ~SwitchesScope()
    {
        TestRoomMeshes() = m_meshes;
        TestWalkMeshes() = m_walkMeshes;
    }
    // A copy would write the saved values back a second time, at the end of its own life.
    SwitchesScope(const SwitchesScope&) = delete;
    SwitchesScope& operator=(const SwitchesScope&) = delete;

private:
    std::int32_t m_meshes;
    std::int32_t m_walkMeshes;
};

class SceneQueriesTest : public RoomTest::RoomFixture {
protected:
    void SetUp() override
    {
        RoomTest::RoomFixture::SetUp();
        BuildTwoRooms();
    }

    int Query(SceneHitTest& test, const Vector& start, const Vector& end, Vector& point)
    {
        return m_scene->IntersectSegment(&point, &test, start.x, start.y, start.z, end.x, end.y, end.z);
    }

    // A marker gob in the scene at the point.
    Gob* AddMarker(const Vector& at)
    {
        // The new marker is made before reset deletes the old one, so a test that calls this in a
        // loop has one marker in the scene at a time. The returned pointer is borrowed and dies
        // with the next call.
        m_marker.reset(CreateModelGob("zt_marker", nullptr, nullptr, nullptr));
        m_marker->SetPosition(at);
        m_marker->MoveToScene(m_scene.get());
        return m_marker.get();
    }

    void TearDown() override
    {
        // The marker has to go first: the base class deletes the gobs still in the scene that no
        // room owns, and m_marker would then delete it again.
        m_marker.reset();
        RoomTest::RoomFixture::TearDown();
    }

    // Built with the fixture and destroyed after TearDown, so the switches come back even when an
    // assertion ends a test early.
    SwitchesScope m_switches;
    std::unique_ptr<Gob> m_marker;
};

TEST_F(SceneQueriesTest, ASegmentDownMeetsTheFloorOfTheRoomBelow)
{
    struct Case {
        float x;
        int room;
    };
    // Rooms are indexed in building order: x 5 is over amber, room 0, and x 15 over cobalt, room
    // 1, which starts at x 10.
    for (const Case c : {Case{5, 0}, Case{15, 1}}) {
        SceneHitTest test;
        // Starts at -1 so that a z of 0 proves the query wrote the point.
        Vector point{-1, -1, -1};
        EXPECT_EQ(Query(test, {c.x, 5, 10}, {c.x, 5, -10}, point), SceneHitTest::kRoomHit);
        EXPECT_NEAR(point.z, 0.0f, kTolerance);
        EXPECT_NEAR(test.hitPoint.z, 0.0f, kTolerance);
        EXPECT_EQ(test.hitRoom, m_scene->GetRoom(c.room));
        EXPECT_GE(test.faceIndex, 0);
        // The surface is reported as a bit, 1 shifted by its number, the same form the surface
        // mask takes.
        EXPECT_EQ(test.surfaceBit, 1u << 1);
        EXPECT_NEAR(test.hitNormal.z, 1.0f, kTolerance);
        EXPECT_EQ(test.hitGob.Get(), nullptr);
    }
    // Nothing below: no hit, the point untouched.
    SceneHitTest test;
    Vector point{-1, -1, -1};
    EXPECT_EQ(Query(test, {50, 5, 10}, {50, 5, -10}, point), SceneHitTest::kNoHit);
    EXPECT_EQ(point.x, -1.0f);
}

TEST_F(SceneQueriesTest, TheSurfaceMaskDecidesWhetherSurface30IsHit)
{
    struct Case {
        std::uint32_t mask;
        float z;
        std::uint32_t bit;
    };
    // At (1, 1) a face of surface 30 lies at z 2 above the floor at z 0. The full mask stops the
    // segment at the upper face; the default mask lets it through to the floor.
    for (const Case c : {Case{SceneHitTest::kDefaultSurfaceMask, 0.0f, 1u << 1}, Case{0xFFFFFFFFu, 2.0f, 1u << 30}}) {
        SceneHitTest test(0, c.mask);
        Vector point;
        EXPECT_EQ(Query(test, {1, 1, 10}, {1, 1, -10}, point), SceneHitTest::kRoomHit);
        EXPECT_NEAR(point.z, c.z, kTolerance) << c.mask;
        EXPECT_EQ(test.surfaceBit, c.bit);
    }
}

TEST_F(SceneQueriesTest, TheNearerOfWallAndGobWins)
{
    struct Case {
        float gobX;
        std::int32_t kind;
        bool ignored;
        int result;
        float hitX;
    };
    // The marker's near face is 0.25 before its centre: at x 5 it is met at 4.75, before the wall,
    // while at x 9 it starts at 8.75, behind the wall.
    const Case cases[] = {
        // Before the wall at x 8, the gob's near face is hit.
        {5, 0, false, SceneHitTest::kGobHit, 4.75f},
        // Behind it, the wall.
        {9, 0, false, SceneHitTest::kRoomHit, 8.0f},
        // Rooms only, or the gob passed through.
        {5, 1, false, SceneHitTest::kRoomHit, 8.0f},
        {5, 0, true, SceneHitTest::kRoomHit, 8.0f},
    };
    for (const Case& c : cases) {
        Gob* gob = AddMarker({c.gobX, 5, 1});
        SceneHitTest test(c.kind);
        if (c.ignored)
            test.ignoreGobs.push_back(gob);
        Vector point;
        EXPECT_EQ(Query(test, {2, 5, 1}, {12, 5, 1}, point), c.result) << c.gobX << " " << c.kind;
        EXPECT_NEAR(point.x, c.hitX, kTolerance);
        // The record names either the gob or the room, and the other stays null.
        EXPECT_EQ(test.hitGob.Get(), c.result == SceneHitTest::kGobHit ? gob : nullptr);
        EXPECT_EQ(test.hitRoom, c.result == SceneHitTest::kRoomHit ? m_scene->GetRoom(0) : nullptr);
    }

    // The hit gob is tracked: once it is gone the record lets go of it.
    SceneHitTest test;
    Vector point;
    AddMarker({5, 5, 1});
    ASSERT_EQ(Query(test, {2, 5, 1}, {12, 5, 1}, point), SceneHitTest::kGobHit);
    m_marker.reset();
    EXPECT_EQ(test.hitGob.Get(), nullptr);
}

TEST_F(SceneQueriesTest, AGobsClassesAndTheOptionsDecideWhetherItIsTested)
{
    Gob* gob = AddMarker({5, 5, 1});
    Model* model = gob->GetModel();
    ASSERT_NE(model, nullptr);
    // The classes belong to the model, not to the gob, so a change could outlast this marker and
    // has to be undone.
    const std::uint16_t saved = model->classification;
    struct Case {
        std::uint16_t classes;
        bool includeClass1, excludeClasses;
        int result;
    };
    const Case cases[] = {
        {0x00, false, false, SceneHitTest::kGobHit},
        // Class 1 only when asked for.
        {0x01, false, false, SceneHitTest::kRoomHit},
        {0x01, true, false, SceneHitTest::kGobHit},
        // Stencil-marked and 0x80 gobs never.
        {0x02, true, false, SceneHitTest::kRoomHit},
        {0x80, false, false, SceneHitTest::kRoomHit},
        // Excluded classes: 0x04, 0x10, and 0x20 without 0x400.
        {0x04, false, false, SceneHitTest::kGobHit},
        {0x04, false, true, SceneHitTest::kRoomHit},
        {0x10, false, true, SceneHitTest::kRoomHit},
        {0x20, false, true, SceneHitTest::kRoomHit},
        {0x20 | 0x400, false, true, SceneHitTest::kGobHit},
    };
    for (const Case& c : cases) {
        model->classification = c.classes;
        SceneHitTest test;
        test.includeClass1 = c.includeClass1 ? 1 : 0;
        test.excludeClasses = c.excludeClasses ? 1 : 0;
        Vector point;
        EXPECT_EQ(Query(test, {2, 5, 1}, {12, 5, 1}, point), c.result)
            << std::hex << c.classes << " " << c.includeClass1 << c.excludeClasses;
    }
    // Reached even when a case fails, since EXPECT, unlike ASSERT, does not leave the test.
    model->classification = saved;
}

TEST_F(SceneQueriesTest, TheSwitchesChooseWhichRoomContentsAreTested)
{
    struct Case {
        std::int32_t roomMeshes, walkMeshes;
        int result;
    };
    // The floor mesh counts only while meshes are tested; the walk mesh
    // only while walk meshes are.
    for (const Case c : {Case{0, 1, 1}, Case{0, 0, 0}, Case{1, 0, 1}}) {
        TestRoomMeshes() = c.roomMeshes;
        TestWalkMeshes() = c.walkMeshes;
        SceneHitTest test;
        Vector point;
        EXPECT_EQ(Query(test, {5, 5, 10}, {5, 5, -10}, point), c.result) << c.roomMeshes << c.walkMeshes;
        if (c.result != 0)
            EXPECT_NEAR(point.z, 0.0f, kTolerance);
    }
    // Gobs only: the rooms are not asked.
    SceneHitTest test;
    // The loop's last case left the room meshes switched on, so this segment would meet the floor;
    // the miss is due to gobsOnly alone.
    test.gobsOnly = 1;
    Vector point;
    EXPECT_EQ(Query(test, {5, 5, 10}, {5, 5, -10}, point), SceneHitTest::kNoHit);
}

TEST_F(SceneQueriesTest, WithoutAHitTestTheDefaultOneIsUsed)
{
    SceneHitTest& fallback = GetDefaultSceneHitTest();
    // The previous answer's gob, away from the segment, is let go.
    fallback.hitGob.Set(AddMarker({50, 50, 1}));
    // With both pointers null the answer can be read from the return value and the default record.
    EXPECT_EQ(m_scene->IntersectSegment(nullptr, nullptr, 5, 5, 10, 5, 5, -10), SceneHitTest::kRoomHit);
    EXPECT_EQ(fallback.result, SceneHitTest::kRoomHit);
    EXPECT_EQ(fallback.hitRoom, m_scene->GetRoom(0));
    EXPECT_EQ(fallback.hitGob.Get(), nullptr);
    EXPECT_EQ(GetCurrentSceneHitTest(), nullptr);
    // The default record outlives this test, while the room it names belongs to the test's scene.
    fallback.ClearResult();
}

} // namespace
