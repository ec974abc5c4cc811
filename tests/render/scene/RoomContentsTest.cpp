#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "RoomTestSupport.h"
#include "exobase/GeometricQueries.h"
#include "platform/WinRuntime.h"
#include "render/scene/GrassPatch.h"
#include "render/scene/LightManager.h"
#include "render/scene/PartEmitter.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/PartTrigger.h"

namespace {

using namespace DataTools;
using GobTest::Node;

constexpr float kTolerance = 1e-3f;

void ExpectNear(const Vector& actual, const Vector& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

template <class List, class Item>
bool Holds(const List& list, const Item* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

class RoomContentsTest : public RoomTest::RoomFixture {};

TEST_F(RoomContentsTest, ARoomIsFlattenedIntoWorldSpaceAndFiled)
{
    // The reference gob takes two draws, after which the sequence goes on.
    Zel::srand(11);
    Zel::rand();
    Zel::rand();
    const int third = Zel::rand();
    Zel::srand(11);
    const std::int32_t partsBefore = Part::GetLivePartCount();

    // Turned a quarter about z: local (x, y) lands at (-y, x) + (100, 0).
    EXPECT_EQ(m_scene->BuildRooms("zt_amber", {100.0f, 0.0f, 0.0f}, Quaternion::FromAxisAngle({0, 0, 1}, kPi / 2)),
              nullptr);
    EXPECT_EQ(Zel::rand(), third);
    ASSERT_EQ(m_scene->GetRoomCount(), 1);
    const RoomNode* room = m_scene->GetRoom(0);
    const RoomContents& contents = *room->contents;

    // Floor and walk mesh; the walk mesh is the one segment tests walk.
    ASSERT_EQ(contents.meshes.size(), 2u);
    EXPECT_STREQ(contents.meshes[0]->GetName(), "zt_amber_floor");
    EXPECT_EQ(contents.walkMesh, contents.meshes[1]);
    ASSERT_NE(contents.walkMesh->AsAABB(), nullptr);
    const PartTriMesh* floor = contents.meshes[0]->AsTriMesh();
    ExpectNear(floor->worldBoxMin, {90, 0, 0});
    ExpectNear(floor->worldBoxMax, {100, 10, 0});
    // The room box holds every mesh, the wall's top included.
    ExpectNear(room->boxMin, {90, 0, 0});
    ExpectNear(room->boxMax, {100, 10, 4});
    for (const Part* part : contents.meshes) {
        EXPECT_EQ(part->GetParent(), nullptr);
        EXPECT_TRUE(part->GetChildren().empty());
        EXPECT_EQ(part->GetGob(), nullptr);
    }

    // The light in world space, known to the light manager.
    ASSERT_EQ(contents.lights.size(), 1u);
    ExpectNear(contents.lights[0]->position, {95, 5, 1});
    EXPECT_TRUE(Holds(m_scene->GetLightManager().GetAllLights(), contents.lights[0]));
    EXPECT_TRUE(contents.emitters.empty());

    // The reference, placed through its dummy, became a gob of the room.
    ASSERT_EQ(room->ownGobs.size(), 1u);
    const Gob* marker = room->ownGobs[0];
    EXPECT_STREQ(marker->GetModelName(), "zt_marker");
    EXPECT_EQ(marker->GetScene(), m_scene.get());
    ExpectNear(marker->GetPosition(), {92, 2, 0});

    // The dummies and the reference part are gone; each kept part holds
    // the room model once.
    EXPECT_EQ(Part::GetLivePartCount() - partsBefore, 3 + 2);
    EXPECT_EQ(FindCachedModel("zt_amber")->GetReferenceCount(), 3);
    EXPECT_NE(FindCachedModel("zt_amber")->classification & Model::kClassRoom, 0);
}

// A gob that records the animation it is asked to play.
class PlayingGob : public Gob {
public:
    PlayingGob() : Gob("zt_playing") {}
    int PlayAnimation(const char* name, int flags, float speed, float start) override
    {
        played = name;
        playedFlags = flags;
        playedSpeed = speed;
        playedStart = start;
        return 1;
    }
    std::string played;
    int playedFlags = -1;
    float playedSpeed = 0.0f;
    float playedStart = -1.0f;
};

TEST_F(RoomContentsTest, AReferenceGobPlaysDefaultAtASpeedNear1)
{
    // The room builder starts each reference gob with the two draws the
    // room test above counts: "default", flags 0, speed
    // 1 + (r1 mod 100 - 50) / 1000 and start (r2 mod 100) / 100.
    for (const unsigned seed : {11u, 12u, 4242u}) {
        Zel::srand(seed);
        const int r1 = Zel::rand();
        const int r2 = Zel::rand();
        Zel::srand(seed);
        PlayingGob gob;
        StartReferenceAnimation(&gob);
        EXPECT_EQ(gob.played, "default");
        EXPECT_EQ(gob.playedFlags, 0);
        EXPECT_FLOAT_EQ(gob.playedSpeed, 1.0f + static_cast<float>(r1 % 100 - 50) / 1000.0f) << seed;
        EXPECT_GE(gob.playedSpeed, 0.95f);
        EXPECT_LE(gob.playedSpeed, 1.05f);
        EXPECT_FLOAT_EQ(gob.playedStart, static_cast<float>(r2 % 100) / 100.0f) << seed;
    }
}

TEST_F(RoomContentsTest, ARoomWithoutAWalkMeshHasAnEmptyBox)
{
    ASSERT_NE(Cache(CubeModel("zt_slate", "zt_slate", 50.0f)), nullptr);
    m_scene->BuildRooms("zt_slate", {}, Quaternion{});
    const RoomNode* room = m_scene->FindRoom("zt_slate");
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->HasEmptyBox());
    EXPECT_EQ(room->contents->walkMesh, nullptr);
    ASSERT_EQ(room->contents->meshes.size(), 1u);
    ExpectNear(room->contents->meshes[0]->AsTriMesh()->worldBoxMax, {25, 25, 25});
}

// A room whose first child of the root is named as given, over a box mesh,
// and whose second is a walk mesh 2 along x.
ModelSpec TurningRoom(const char* name, const char* animatedName)
{
    ModelSpec spec;
    spec.name = name;
    spec.nodes = {Node(kModelNodePlain, name, {}, {1, 2}), Node(kModelNodePlain, animatedName, {0, 0, 1}, {3}),
                  Node(kModelNodeAabb, "walk", {2, 0, 0}), BoxMeshNode("blade", {0, 0, 0}, {1, 1, 1}, "blade")};
    spec.nodes[2].vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{1, 1, 0}}};
    spec.nodes[2].faces = {{0, 1, 2}};
    return spec;
}

TEST_F(RoomContentsTest, AnAnimatedRoomKeepsOnlyItsAnimatedSubtreeOnItsGob)
{
    // The animated node is named exactly: "zt_spinA" does not count.
    ASSERT_NE(Cache(TurningRoom("zt_spin", "zt_spinA")), nullptr);
    EXPECT_EQ(m_scene->BuildRooms("zt_spin", {}, Quaternion{}), nullptr);
    EXPECT_EQ(m_scene->GetRoom(0)->contents->meshes.size(), 2u);

    ASSERT_NE(Cache(TurningRoom("zt_turn", "zt_turna")), nullptr);
    Gob* gob = m_scene->BuildRooms("zt_turn", {5, 0, 0}, Quaternion{});
    ASSERT_NE(gob, nullptr);
    EXPECT_EQ(gob->GetScene(), m_scene.get());
    ExpectNear(gob->GetPosition(), {5, 0, 0});
    const RoomNode* room = m_scene->GetRoom(1);
    EXPECT_EQ(room->roomGob, gob);
    ASSERT_EQ(gob->GetRootPart()->GetChildren().size(), 1u);
    EXPECT_STREQ(gob->GetRootPart()->GetChildren()[0]->GetName(), "zt_turna");
    EXPECT_EQ(gob->GetRootPart()->GetChildren()[0]->GetChildren().size(), 1u);
    // The walk mesh left the gob for the room, placed in the world.
    ASSERT_EQ(room->contents->meshes.size(), 1u);
    EXPECT_EQ(room->contents->walkMesh, room->contents->meshes[0]);
    EXPECT_EQ(room->contents->walkMesh->GetGob(), nullptr);
    ExpectNear(room->boxMin, {7, 0, 0});
}

TEST_F(RoomContentsTest, GrassyWalkFacesGatherIntoPatchesByTheirCentres)
{
    GrassAreaType grass;
    grass.textureName = "zt_grass";
    grass.density = 1.5f;
    grass.quadSize = 0.5f;
    GLRender::SetGrassAreaType(1, grass);
    m_scene->BuildRooms("zt_cobalt", {10, 0, 0}, Quaternion{});
    GLRender::ClearGrassAreaTypes();

    // The two floor faces' centres lie in different cells of 2.6 units.
    EXPECT_EQ(m_scene->HasGrass(), 1);
    const auto& patches = m_scene->GetRoom(0)->contents->grassCells;
    ASSERT_EQ(patches.size(), 2u);
    for (const GrassPatch* patch : patches) {
        EXPECT_EQ(patch->GetFaceCount(), 1u);
        EXPECT_EQ(patch->GetAreaType(), 1);
        EXPECT_EQ(patch->GetTotalQuads(), 75);
        EXPECT_NEAR(patch->GetRadius(), std::sqrt(200.0f) / 2, kTolerance);
        ExpectNear(patch->GetCentre(), {15, 5, 0});
    }
}

// A room over one walk mesh of the corners given, a face of each three,
// every face grassy.
ModelSpec WalkOnlyRoom(const char* name, std::vector<ModelVertex> corners)
{
    ModelSpec spec;
    spec.name = name;
    spec.nodes = {Node(kModelNodePlain, name, {}, {1}), Node(kModelNodeAabb, "walk")};
    ModelNodeSpec& walk = spec.nodes[1];
    walk.vertices = std::move(corners);
    for (std::size_t first = 0; first + 2 < walk.vertices.size(); first += 3) {
        const auto at = [&](std::size_t k) { return static_cast<std::int16_t>(first + k); };
        walk.faces.push_back({at(0), at(1), at(2)});
    }
    walk.faceSurfaces.assign(walk.faces.size(), 1);
    return spec;
}

TEST_F(RoomContentsTest, AGrassGridHasOneTo1024CellsEachWay)
{
    GrassAreaType grass;
    grass.textureName = "zt_grass";
    grass.density = 1.5f;
    grass.quadSize = 0.5f;
    GLRender::SetGrassAreaType(1, grass);
    // A walk face standing in the plane x = 3 has no extent along x: its
    // grid still has a row, and the face its cell.
    ASSERT_NE(Cache(WalkOnlyRoom("zt_edge", {{{3, 0, 0}}, {{3, 2, 0}}, {{3, 2, 2}}})), nullptr);
    m_scene->BuildRooms("zt_edge", {}, Quaternion{});
    // Two faces a million units apart would ask for 384,616 rows and as
    // many columns: the grid stops at 1024 each way, and each face still
    // has a cell of its own.
    constexpr float kFar = 1e6f;
    ASSERT_NE(Cache(WalkOnlyRoom("zt_vast", {{{0, 0, 0}},
                                             {{2, 0, 0}},
                                             {{0, 2, 0}},
                                             {{kFar, kFar, 0}},
                                             {{kFar + 2, kFar, 0}},
                                             {{kFar, kFar + 2, 0}}})),
              nullptr);
    m_scene->BuildRooms("zt_vast", {}, Quaternion{});
    GLRender::ClearGrassAreaTypes();

    ASSERT_EQ(m_scene->GetRoomCount(), 2);
    const auto& edge = m_scene->GetRoom(0)->contents->grassCells;
    ASSERT_EQ(edge.size(), 1u);
    EXPECT_EQ(edge[0]->GetFaceCount(), 1u);
    ExpectNear(edge[0]->GetCentre(), {3, 1, 1});
    const auto& vast = m_scene->GetRoom(1)->contents->grassCells;
    ASSERT_EQ(vast.size(), 2u);
    for (const GrassPatch* patch : vast)
        EXPECT_EQ(patch->GetFaceCount(), 1u);
}

TEST_F(RoomContentsTest, ObjectsAreFiledIntoTheRoomsTheyStandIn)
{
    BuildTwoRooms();
    RoomNode* amber = m_scene->GetRoom(0);
    RoomNode* cobalt = m_scene->GetRoom(1);
    struct Case {
        Vector point;
        bool inAmber, inCobalt;
        bool triggerInAmber, triggerInCobalt;
    };
    // Inside one room; on the shared edge, in both; outside all, in every
    // room, but a trigger in none.
    const Case cases[] = {{{5, 5, 0}, true, false, true, false},
                          {{10, 5, 3}, true, true, true, true},
                          {{30, 5, 0}, true, true, false, false}};
    for (const Case& c : cases) {
        amber->contents->frameLights.clear();
        cobalt->contents->frameLights.clear();
        PartLight light(nullptr);
        light.worldPosition = c.point;
        AssignLightToRooms(m_scene.get(), &light);
        EXPECT_EQ(Holds(amber->contents->frameLights, &light), c.inAmber) << c.point.x;
        EXPECT_EQ(Holds(cobalt->contents->frameLights, &light), c.inCobalt) << c.point.x;

        const std::unique_ptr<Gob> gob(CreateModelGob("zt_marker", nullptr, nullptr, nullptr));
        gob->SetPosition(c.point);
        amber->contents->frameGobs.clear();
        cobalt->contents->frameGobs.clear();
        AssignGobToRooms(m_scene.get(), gob.get());
        EXPECT_EQ(Holds(amber->contents->frameGobs, gob.get()), c.inAmber) << c.point.x;
        EXPECT_EQ(Holds(cobalt->contents->frameGobs, gob.get()), c.inCobalt) << c.point.x;

        // A trigger goes by its centre, and nowhere outside every room.
        PartTrigger trigger(nullptr);
        trigger.boundsMin = c.point - Vector{1, 1, 0};
        trigger.boundsMax = c.point + Vector{1, 1, 1};
        AddTriggerToRooms(m_scene.get(), &trigger);
        EXPECT_EQ(Holds(amber->contents->triggers, &trigger), c.triggerInAmber) << c.point.x;
        EXPECT_EQ(Holds(cobalt->contents->triggers, &trigger), c.triggerInCobalt) << c.point.x;
        RemoveTriggerFromRooms(m_scene.get(), &trigger);
        EXPECT_TRUE(amber->contents->triggers.empty());
    }

    // A gob of a room model is in every room wherever it stands.
    const std::unique_ptr<Gob> roomModelGob(CreateModelGob("zt_cobalt", nullptr, nullptr, nullptr));
    roomModelGob->SetPosition(5, 5, 0);
    AssignGobToRooms(m_scene.get(), roomModelGob.get());
    EXPECT_TRUE(Holds(cobalt->contents->frameGobs, roomModelGob.get()));
    // An emitter of no gob is drawn through its room's own list only.
    FountainEmitter emitter(nullptr);
    AssignEmitterToRooms(m_scene.get(), &emitter);
    EXPECT_TRUE(amber->contents->frameEmitters.empty());
    EXPECT_TRUE(cobalt->contents->frameEmitters.empty());
}

TEST_F(RoomContentsTest, ReleasingARoomLeavesTheGobsPartsToTheirGob)
{
    BuildTwoRooms();
    const std::unique_ptr<Gob> gob(CreateModelGob("zt_marker", nullptr, nullptr, nullptr));
    m_scene->GetRoom(0)->contents->meshes.push_back(gob->GetRootPart()->GetChildren()[0]);
    DestroyScene();
    EXPECT_STREQ(gob->GetRootPart()->GetChildren()[0]->GetName(), "zt_marker_mesh");
}

} // namespace
