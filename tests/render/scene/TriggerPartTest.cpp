// Trigger parts: their polygons cut into triangles, set on the ground of the
// test rooms, hit by queries with the trigger bit, and drawn by the scene's
// trigger passes into the test window, read back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "RoomTestSupport.h"
#include "render/gles1/GLTestContext.h"
#include "render/scene/Camera.h"
#include "render/scene/FrameLists.h"
#include "render/scene/PartTrigger.h"
#include "render/scene/SceneHitTest.h"

namespace {

// Cuts polygons into triangles, then builds trigger parts over the floor of a test room and checks
// their shape, their hits and their pixels. The free functions feed plain point lists to the
// triangulation. The fixtures build on each other: the first makes the rooms and records every
// trigger for removal, and the second adds a camera above the same floor. Pixel tests take a frame
// before the trigger exists and compare later frames with it.
std::vector<Vector> Cut(const std::vector<Vector>& polygon)
{
    std::vector<int> indices(polygon.size());
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<int>(i);
    std::vector<Vector> triangles;
    TriangulatePolygon(polygon, indices, triangles);
    return triangles;
}

// Takes the points three at a time and adds half the absolute cross product, so the winding does
// not matter and height is ignored. Fewer than three points give 0.
float AreaOf(const std::vector<Vector>& triangles)
{
    float area = 0.0f;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
        area += std::fabs(CrossXY(triangles[t + 1] - triangles[t], triangles[t + 2] - triangles[t])) * 0.5f;
    return area;
}

TEST(TriangulatePolygonTest, EarsAreCutAtTheLeftMostVertex)
{
    // Clockwise seen from above: no vertex is ever inside, so each step
    // takes the left-most vertex's ear.
    const std::vector<Vector> square{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    // Two vertices share the smallest x, and the first of them, (0, 0), is taken. Its ear is
    // written as previous vertex, vertex, next vertex; the three vertices left form the second
    // triangle.
    EXPECT_EQ(Cut(square), (std::vector<Vector>{{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}));

    // A concave L whose reflex vertex lies on the left-most ear is split
    // there, and both pieces are cut.
    const std::vector<Vector> bend{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    // The ear at (0, 0) would run from (0, 2) to (2, 0), and (1, 1) lies exactly on that edge. The
    // split therefore joins (0, 0) to (1, 1). Six vertices give four triangles, 12 points, and the
    // area is 2 + 1 = 3.
    const std::vector<Vector> pieces = Cut(bend);
    ASSERT_EQ(pieces.size(), 12u);
    EXPECT_EQ(std::vector<Vector>(pieces.begin(), pieces.begin() + 3),
              (std::vector<Vector>{{1, 1, 0}, {0, 0, 0}, {2, 0, 0}}));
    EXPECT_FLOAT_EQ(AreaOf(pieces), 3.0f);
}

TEST(TriangulatePolygonTest, PolygonsTheCutCannotTrustAreFanned)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<Vector> polygon;
    };
    // Each polygon upsets the tests for sides and insides: a zero-length edge, a straight corner,
    // a value that compares false with everything, and coordinates so large that floats there are
    // 0.0625 apart.
    const Case cases[] = {
        {"repeated", {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}},
        {"collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}},
        {"nan", {{0, 0, 0}, {nan, 0, 0}, {2, 2, 0}, {0, 2, 0}}},
        {"far", {{1000000, 0, 0}, {1000002, 0, 0}, {1000002, 2, 0}, {1000000, 2, 0}}},
    };
    for (const Case& c : cases) {
        const std::vector<Vector> fan = Cut(c.polygon);
        // A fan of n vertices has n - 2 triangles, all starting at the first vertex: five vertices
        // give 9 points, four give 6.
        ASSERT_EQ(fan.size(), 3 * (c.polygon.size() - 2)) << c.name;
        for (std::size_t t = 0; t < fan.size(); t += 3)
            EXPECT_TRUE(fan[t].x == c.polygon[0].x || std::isnan(c.polygon[0].x)) << c.name;
    }
}

class TriggerPartTest : public RoomTest::RoomFixture {
protected:
    void SetUp() override
    {
        RoomFixture::SetUp();
        BuildTwoRooms();
    }
    void TearDown() override
    {
        // Triggers are taken out while the scene still exists; the base teardown comes last. The
        // volume display is a setting outside the fixture, so it is switched off for the tests
        // that follow.
        for (PartTrigger* trigger : m_triggers)
            PartTrigger::Remove(m_scene.get(), trigger, 1);
        SetTriggerVolumeDisplay(false);
        ResetFrameLists();
        RoomFixture::TearDown();
    }

    // A square of the given side around (5, 5) on the amber room's floor.
    PartTrigger* Square(float side, const float* colour, int heightsGiven = 0)
    {
        // A side of 2 gives corners from 4 to 6 in x and y. Their z of 3 is well above the floor
        // at 0, so a test can tell whether the height was kept or replaced by the ground's.
        const float h = side / 2.0f;
        float points[] = {5 - h, 5 - h, 3, 5 + h, 5 - h, 3, 5 + h, 5 + h, 3, 5 - h, 5 + h, 3};
        PartTrigger* trigger = PartTrigger::Create(m_scene.get(), points, 4, heightsGiven, colour, &m_owner);
        m_triggers.push_back(trigger);
        return trigger;
    }

    // Passed to each trigger as its owner and expected back from hits. As a member it outlives the
    // triggers, which TearDown removes.
    CVorObject m_owner;
    std::vector<PartTrigger*> m_triggers;
};

TEST_F(TriggerPartTest, PointsSitJustAboveTheGround)
{
    const float colour[4] = {0, 1, 0, 1};
    const PartTrigger* onGround = Square(2.0f, colour);
    ASSERT_EQ(onGround->vertices.size(), 4u);
    // The floor is at 0 and points are raised by 0.01, which keeps the trigger apart from the
    // floor for both drawing and hits.
    for (const Vector& vertex : onGround->vertices)
        EXPECT_NEAR(vertex.z, 0.01f, 1e-5f);
    EXPECT_EQ(onGround->triangles.size(), 6u);
    EXPECT_NEAR(onGround->boundsMax.x, 6.0f, 1e-5f);
    // The trigger is listed in the room below it. The cast only serves the comparison of pointers.
    EXPECT_EQ(m_scene->GetRoom(0)->contents->triggers, std::vector<Part*>{const_cast<PartTrigger*>(onGround)});
    // Heights given are kept, raised the same.
    EXPECT_NEAR(Square(2.0f, colour, 1)->vertices[0].z, 3.01f, 1e-5f);
}

TEST_F(TriggerPartTest, OnlyQueriesWithTheTriggerBitHitIt)
{
    // Alpha 0 means the trigger is not drawn, yet queries must still find it.
    const float clear[4] = {0, 1, 0, 0};
    PartTrigger* trigger = Square(2.0f, clear);
    struct Case {
        std::uint32_t mask;
        float z;
    };
    // The segment runs straight down through the trigger. The default mask passes it and reaches
    // the floor at 0, while the full mask stops at 0.01; both count as a room hit.
    for (const Case c : {Case{SceneHitTest::kDefaultSurfaceMask, 0.0f}, Case{0xFFFFFFFFu, 0.01f}}) {
        SceneHitTest test(0, c.mask);
        Vector point;
        EXPECT_EQ(m_scene->IntersectSegment(&point, &test, 5, 5, 10, 5, 5, -10), SceneHitTest::kRoomHit);
        EXPECT_NEAR(point.z, c.z, 1e-5f) << c.mask;
    }
    // The part's own test reports its owner and the trigger kind.
    SceneHitTest test(0, PartTrigger::kTriggerSurfaceBit);
    // The end point goes in as the far end of the segment and comes back as the point that was
    // hit.
    Vector end{5.5f, 5.5f, -10.0f};
    ASSERT_NE(trigger->IntersectSegment(end, test, {5.5f, 5.5f, 10.0f}, 1.0f), nullptr);
    EXPECT_NEAR(end.z, 0.01f, 1e-5f);
    EXPECT_EQ(test.hitGob.Get(), &m_owner);
    EXPECT_EQ(test.surfaceBit, PartTrigger::kTriggerSurfaceBit);
    EXPECT_NEAR(test.hitNormal.z, 1.0f, 1e-5f);
}

TEST_F(TriggerPartTest, VolumesWrapThePolygonAboveAndBelow)
{
    const float colour[4] = {1, 1, 1, 1};
    PartTrigger* trigger = Square(2.0f, colour);
    PartTrigger::SetVolume(trigger, 1, 1, -0.5f);
    // A negative height is stored without its sign.
    EXPECT_FLOAT_EQ(trigger->volumeHalfHeight, 0.5f);
    // The sides hold two points per corner, and the first pair is repeated to close the ring: 2 *
    // (4 + 1) = 10, so point 8 equals point 0.
    ASSERT_EQ(trigger->volumeSides.size(), 10u);
    EXPECT_EQ(trigger->volumeSides[8], trigger->volumeSides[0]);
    EXPECT_NEAR(trigger->volumeTop[0].z, 0.51f, 1e-5f);
    // The bottom runs through the corners in reverse, starting with the last, so that it faces
    // down.
    EXPECT_EQ(trigger->volumeBottom[0].x, trigger->vertices[3].x);
    // The bounds grow with the volume: 0.01 - 0.5 = -0.49.
    EXPECT_NEAR(trigger->boundsMin.z, -0.49f, 1e-5f);
    const float tint[3] = {1, 0, 0};
    PartTrigger::SetVolumeColour(trigger, tint, 1, 1, 0.75f, 2.0f);
    EXPECT_EQ(trigger->volumeColour.x, 1.0f);
    EXPECT_EQ(trigger->pulse, 1);
    EXPECT_EQ(trigger->additive, 1);
}

class TriggerPixelTest : public TriggerPartTest {
protected:
    void SetUp() override
    {
        TriggerPartTest::SetUp();
        SetTriggerVolumeDisplay(true);
        m_camera.reset(Camera::Create("tr_eye"));
        // From 10 units up, a 10 degree view covers about 1.75 units of floor. A square of side
        // 0.5 fills the middle of the window and leaves the edges free.
        m_camera->SetFieldOfView(10.0f);
        m_camera->SetPosition(5.0f, 5.0f, 10.0f);
        m_camera->SetScene(m_scene.get());
    }
    void TearDown() override
    {
        // The camera leaves before the base class tears the scene down.
        m_camera.reset();
        TriggerPartTest::TearDown();
    }

    GLTest::Pixel Frame(int x = GLTest::kWindowSize / 2)
    {
        // Clearing colour, depth and stencil makes each frame independent of the one before, so
        // two frames can be compared exactly.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        m_camera->Render();
        return GLTest::ReadPixel(x, GLTest::kWindowSize / 2);
    }

    std::unique_ptr<Camera> m_camera;
};

TEST_F(TriggerPixelTest, ASquareDrawsInItsColourAndNothingAtAlphaZero)
{
    const GLTest::Pixel floor = Frame();
    const float green[4] = {0, 1, 0, 1};
    PartTrigger* trigger = Square(0.5f, green);
    EXPECT_TRUE(GLTest::PixelNear(Frame(), {0, 255, 0, 255}, 3));
    // The colour is changed on the live part and shows in the next frame. A tolerance of 0 demands
    // the very same floor pixel as before.
    trigger->colour[3] = 0.0f;
    EXPECT_TRUE(GLTest::PixelNear(Frame(), floor, 0));
}

TEST_F(TriggerPixelTest, TheVolumePassTintsTheFloorInsideTheVolume)
{
    const GLTest::Pixel floor = Frame();
    const GLTest::Pixel edge = Frame(1);
    // The trigger's own colour is fully clear, so red can only come from the volume pass.
    const float clear[4] = {0, 0, 0, 0};
    PartTrigger* trigger = Square(0.5f, clear);
    const float red[3] = {1, 0, 0};
    PartTrigger::SetVolumeColour(trigger, red, 0, 0, 1.0f, 0.0f);
    // A half height of 1 reaches from about -0.99 to 1.01, which puts the floor at 0 inside the
    // volume.
    PartTrigger::SetVolume(trigger, 1, 0, 1.0f);
    EXPECT_TRUE(GLTest::PixelNear(Frame(), {255, 0, 0, 255}, 3));
    // Shows that the floor was not red to begin with, without which the check above would prove
    // nothing.
    EXPECT_NE(floor, (GLTest::Pixel{255, 0, 0, 255}));
    // Outside the volume the floor stays as it was.
    EXPECT_TRUE(GLTest::PixelNear(Frame(1), edge, 0));
}

} // namespace
