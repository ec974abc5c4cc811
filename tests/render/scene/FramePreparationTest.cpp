// The frame preparation: size and plane culling, moving lights, emitters
// and gobs filed into rooms, the room lights gathered, the opaque meshes
// bucketed by texture and the visible gobs sorted into their lists.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GobTestSupport.h"
#include "render/device/Material.h"
#include "render/models/Model.h"
#include "render/scene/Camera.h"
#include "render/scene/FrameLists.h"
#include "render/scene/LightManager.h"
#include "render/scene/Part.h"
#include "render/scene/PartEmitter.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneTreeNode.h"

namespace {

std::int32_t NoMiniGame()
{
    return 0;
}

std::int32_t FirstMiniGame()
{
    return 2;
}

// A light node's part standing in the world.
struct PlacedLight {
    explicit PlacedLight(Vector at, Vector colour = {1.0f, 0.0f, 0.0f}, float radius = 5.0f)
    {
        node.type = kNodeLight;
        node.fadingLight = 0;
        part = std::make_unique<PartLight>(&node);
        part->color = colour;
        part->radius = radius;
        part->dynamicType = 1;
        part->SetLocalTransform(at, Quaternion{});
        part->worldPosition = at;
    }
    LightNode node;
    std::unique_ptr<PartLight> part;
};

// An emitter of a chosen reach.
class SizedEmitter : public PartEmitter {
public:
    void UpdateParticles(float /*seconds*/) override {}
    explicit SizedEmitter(float extent, Vector at = {}) : PartEmitter(nullptr), m_extent(extent)
    {
        SetLocalTransform(at, Quaternion{});
    }
    float GetExtent() const override { return m_extent; }

private:
    float m_extent;
};

// A gob of an empty model of its own, whose classes a test chooses.
class ModelledGob {
public:
    ModelledGob(const char* name, std::uint16_t classes, Vector at = {}) : gob(name)
    {
        gob.SetModel(new Model((std::string(name) + "_model").c_str()));
        gob.GetModel()->classification = classes;
        gob.SetPosition(at);
    }
    ~ModelledGob() { gob.SetModel(nullptr); }
    Gob gob;
};

// A scene whose frame runs a test's code while a camera renders it.
class FramedScene : public Scene {
public:
    FramedScene() : Scene("frame_test") {}
    void DrawFrame() override
    {
        if (frame)
            frame();
    }
    std::function<void()> frame;
};

// What the frame kept, and what each object alone is kept by in the same
// frame (IsMeshCulled, IsGobCulled on the camera's planes).
struct Kept {
    std::vector<PartTriMesh*> meshes;
    std::vector<Gob*> gobs;
};

class FramePreparationTest : public GobTest::GobFixture {
protected:
    void SetUp() override
    {
        GobFixture::SetUp();
        m_savedQuery = GetMiniGameKindQuery();
        SetMiniGameKindQuery(&NoMiniGame);
        m_roomModel = new Model("fp_room");
        m_roomModel->AddReference();
        m_scene = std::make_unique<FramedScene>();
        ResetFrameLists();
    }
    void TearDown() override
    {
        // The test's parts are its own, not the rooms'.
        for (int i = 0; i < m_scene->GetRoomCount(); ++i) {
            RoomContents& contents = *m_scene->GetRoom(i)->contents;
            contents.lights.clear();
            contents.meshes.clear();
            contents.emitters.clear();
        }
        m_scene.reset();
        m_roomModel->ReleaseReference();
        SetMiniGameKindQuery(m_savedQuery);
        SetCullingCameraPosition({});
        m_meshes.clear();
        GobFixture::TearDown();
    }

    // A room over the rectangle from (x0, y0) to (x1, y1).
    SceneTreeNode* AddRoom(float x0, float y0, float x1, float y1)
    {
        m_scene->BuildRooms("fp_room", {}, Quaternion{});
        SceneTreeNode* room = m_scene->GetRoom(m_scene->GetRoomCount() - 1);
        room->boxMin = {x0, y0, -10.0f};
        room->boxMax = {x1, y1, 10.0f};
        return room;
    }

    // A mesh part of a node of the radius given, at the place given.
    PartTriMesh* AddMesh(float radius, Vector at)
    {
        m_meshNodes.push_back(std::make_unique<MeshNode>());
        MeshNode& node = *m_meshNodes.back();
        node.type = kNodeTriMesh;
        node.radius = radius;
        m_meshes.push_back(std::make_unique<PartTriMesh>(&node));
        PartTriMesh* mesh = m_meshes.back().get();
        mesh->SetLocalTransform(at, Quaternion{});
        mesh->worldBoxMin = at - Vector{radius, radius, radius};
        mesh->worldBoxMax = at + Vector{radius, radius, radius};
        return mesh;
    }

    // Prepares the frame while the camera renders the scene: the meshes and
    // gobs it kept, beside those each alone is kept by.
    void PrepareSeenBy(Camera& camera, Kept& frame, Kept& alone)
    {
        m_scene->frame = [&] {
            CameraPlane planes[Camera::kPlaneCount];
            for (int i = 0; i < Camera::kPlaneCount; ++i)
                planes[i] = camera.GetPlane(i);
            SetCullingCameraPosition(camera.GetPosition());
            alone = {};
            // The rooms' walk also tests the size from the mesh's position,
            // as a mesh of the same radius there without a turned centre is.
            MeshNode probeNode;
            probeNode.type = kNodeTriMesh;
            PartTriMesh probe(&probeNode);
            for (SceneTreeNode* room : m_scene->GetRooms()) {
                for (Part* part : room->contents->meshes) {
                    PartTriMesh* mesh = part->AsTriMesh();
                    if (mesh == nullptr)
                        continue;
                    probeNode.radius = mesh->GetMeshNode()->radius;
                    probe.position = mesh->position;
                    if (IsMeshCulled(&probe, nullptr, 0) == 0 && IsMeshCulled(mesh, planes, Camera::kPlaneCount) == 0)
                        alone.meshes.push_back(mesh);
                }
            }
            for (Gob* gob : m_scene->GetGobs()) {
                gob->ClearViewVolumeFlag();
                if (IsTestGob(gob) && IsGobCulled(gob, planes, Camera::kPlaneCount) == 0)
                    alone.gobs.push_back(gob);
            }
            PrepareFrame(*m_scene);
            frame = {GetFrameTextureBuckets().GetBucket(0), {}};
            for (Gob* gob : m_scene->GetGobs()) {
                if (IsTestGob(gob) && gob->IsInViewVolume())
                    frame.gobs.push_back(gob);
            }
        };
        camera.Render();
        m_scene->frame = nullptr;
    }

    // A gob of the test's own, not a room's nor the camera.
    static bool IsTestGob(const Gob* gob) { return std::strncmp(gob->GetName(), "fpg_", 4) == 0; }

    // A camera at the origin looking along +x, level, in the scene.
    std::unique_ptr<Camera> LookAlongX()
    {
        std::unique_ptr<Camera> camera(Camera::Create("fp_eye"));
        camera->SetPosition(0.0f, 0.0f, 0.0f);
        camera->SetOrientation(Quaternion::FromAxisAngle({0.0f, 1.0f, 0.0f}, -kPi / 2.0f) *
                               Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f}, -kPi / 2.0f));
        camera->SetScene(m_scene.get());
        return camera;
    }

    MiniGameKindQuery m_savedQuery = nullptr;
    Model* m_roomModel = nullptr;
    std::unique_ptr<FramedScene> m_scene;
    std::vector<std::unique_ptr<MeshNode>> m_meshNodes;
    std::vector<std::unique_ptr<PartTriMesh>> m_meshes;
};

TEST_F(FramePreparationTest, SmallFarMeshesAreCulledOutsideMinigames)
{
    PartTriMesh* mesh = AddMesh(1.0f, {200.0f, 0.0f, 0.0f});
    SetCullingCameraPosition({});
    // Radius 1 at 200 units: 1 / 199 is below 0.0115 but not below 0.0045.
    EXPECT_EQ(IsMeshCulled(mesh, nullptr, 0), 1);
    SetMiniGameKindQuery(&FirstMiniGame);
    EXPECT_EQ(IsMeshCulled(mesh, nullptr, 0), 0);

    // Boxes are tested from the plane that rejected the last one: a box
    // behind the first plane is culled, one inside every plane is not.
    const CameraPlane planes[2] = {{{1.0f, 0.0f, 0.0f}, -150.0f}, {{0.0f, 1.0f, 0.0f}, -50.0f}};
    EXPECT_EQ(IsMeshCulled(mesh, planes, 2), 1);
    PartTriMesh* inside = AddMesh(1.0f, {100.0f, 0.0f, 0.0f});
    EXPECT_EQ(IsMeshCulled(inside, planes, 2), 0);
}

TEST_F(FramePreparationTest, SizeCullingHoldsAtBothThresholds)
{
    // Culled when the distance less the radius exceeds 15 and the radius
    // over that difference is below 0.0115: a radius of 1 is kept up to
    // 1 + 1 / 0.0115 (about 87.96), a radius of 0.1 up to 15.1.
    struct Case {
        float radius;
        float distance;
        int culled;
    };
    const Case cases[] = {
        {1.0f, 87.5f, 0}, {1.0f, 88.5f, 1}, {0.1f, 15.05f, 0}, {0.1f, 15.2f, 1}, {0.0f, 14.9f, 0}, {0.0f, 15.1f, 1},
    };
    SetCullingCameraPosition({});
    for (const Case& c : cases) {
        PartTriMesh* mesh = AddMesh(c.radius, {0.0f, c.distance, 0.0f});
        EXPECT_EQ(IsMeshCulled(mesh, nullptr, 0), c.culled) << c.radius << " at " << c.distance;
    }
}

TEST_F(FramePreparationTest, EmittersAreSizeTestedWithAtMost40)
{
    SetCullingCameraPosition({});
    // At 1,000 units a reach of 40 is below the 0.05 ratio; 100 would not be.
    SizedEmitter far(100.0f, {1000.0f, 0.0f, 0.0f});
    EXPECT_EQ(IsEmitterCulled(&far, nullptr, 0), 1);
    // The planes see the whole reach: 70 outside the plane is within 100.
    SizedEmitter near(100.0f);
    const CameraPlane plane{{1.0f, 0.0f, 0.0f}, 70.0f};
    EXPECT_EQ(IsEmitterCulled(&near, &plane, 1), 0);
    SizedEmitter small(40.0f);
    EXPECT_EQ(IsEmitterCulled(&small, &plane, 1), 1);
}

TEST_F(FramePreparationTest, MovingObjectsFileIntoTheRoomsHoldingThem)
{
    SceneTreeNode* west = AddRoom(0.0f, 0.0f, 10.0f, 10.0f);
    SceneTreeNode* east = AddRoom(10.0f, 0.0f, 20.0f, 10.0f);
    struct Case {
        const char* what;
        Vector at;
        bool inWest, inEast;
    };
    const Case cases[] = {
        {"inside one room", {5.0f, 5.0f, 0.0f}, true, false},
        {"on the shared edge", {10.0f, 5.0f, 0.0f}, true, true},
        {"outside every room", {50.0f, 50.0f, 0.0f}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlacedLight light(c.at);
        AssignLightToRooms(m_scene.get(), light.part.get());
        const auto holds = [&](SceneTreeNode* room) {
            const auto& lights = room->contents->frameLights;
            return std::find(lights.begin(), lights.end(), light.part.get()) != lights.end();
        };
        EXPECT_EQ(holds(west), c.inWest);
        EXPECT_EQ(holds(east), c.inEast);
        west->contents->frameLights.clear();
        east->contents->frameLights.clear();
    }

    // Emitters of no gob stay with their room's own list; room models'
    // gobs are in every room.
    SizedEmitter loose(1.0f, {5.0f, 5.0f, 0.0f});
    AssignEmitterToRooms(m_scene.get(), &loose);
    EXPECT_TRUE(west->contents->frameEmitters.empty());
    ModelledGob roomGob("fp_roomgob", Model::kClassRoom, {5.0f, 5.0f, 0.0f});
    AssignGobToRooms(m_scene.get(), &roomGob.gob);
    EXPECT_EQ(east->contents->frameGobs, std::vector<Gob*>{&roomGob.gob});
}

TEST_F(FramePreparationTest, TheFrameFilesObjectsAsTheAssignmentsDo)
{
    // Side by side, overlapping, far off and without a box: the frame files
    // through a grid over the rooms, to the same rooms in the same order.
    AddRoom(0.0f, 0.0f, 10.0f, 10.0f);
    AddRoom(10.0f, 0.0f, 20.0f, 10.0f);
    AddRoom(5.0f, 5.0f, 50.0f, 8.0f);
    AddRoom(300.0f, -40.0f, 301.0f, -39.0f);
    m_scene->GetRoom(3)->boxMin = {300.0f, -40.0f, -1.0f};
    SceneTreeNode* empty = AddRoom(0.0f, 0.0f, 0.0f, 0.0f);
    empty->MakeBoxEmpty();

    const float places[] = {-5.0f, 0.0f, 4.999f, 5.0f, 7.5f, 8.0f, 10.0f, 10.001f, 20.0f, 35.0f, 50.0f, 300.5f, 301.0f};
    std::vector<std::unique_ptr<ModelledGob>> gobs;
    Gob carrier("fp_carrier");
    std::vector<std::unique_ptr<PlacedLight>> lights;
    std::vector<std::unique_ptr<SizedEmitter>> emitters;
    for (const float x : places) {
        for (const float y : {-40.0f, -39.5f, 0.0f, 5.0f, 6.0f, 8.0f, 10.0f, 11.0f}) {
            const std::string name = "fp_filed" + std::to_string(gobs.size());
            gobs.push_back(std::make_unique<ModelledGob>(name.c_str(), 0, Vector{x, y, 0.0f}));
            gobs.back()->gob.SetScene(m_scene.get());
            lights.push_back(std::make_unique<PlacedLight>(Vector{x, y, 1.0f}));
            lights.back()->part->SetGob(&carrier);
            m_scene->GetLightManager().AddLight(lights.back()->part.get());
        }
    }
    // An emitter files by its gob's place.
    emitters.push_back(std::make_unique<SizedEmitter>(1.0f));
    emitters.back()->SetGob(&gobs[17]->gob);
    m_scene->AddPartLightsAndEmitters(emitters.back().get());

    PrepareFrame(*m_scene);
    struct Filed {
        std::vector<Gob*> gobs;
        std::vector<PartLight*> lights;
        std::vector<PartEmitter*> emitters;
    };
    std::vector<Filed> framed;
    for (SceneTreeNode* room : m_scene->GetRooms()) {
        framed.push_back({room->contents->frameGobs, room->contents->frameLights, room->contents->frameEmitters});
        room->contents->frameGobs.clear();
        room->contents->frameLights.clear();
        room->contents->frameEmitters.clear();
    }
    for (Gob* gob : m_scene->GetGobs())
        if (gob->GetModel() != nullptr)
            AssignGobToRooms(m_scene.get(), gob);
    for (const auto& light : lights)
        AssignLightToRooms(m_scene.get(), light->part.get());
    AssignEmitterToRooms(m_scene.get(), emitters.back().get());
    for (int i = 0; i < m_scene->GetRoomCount(); ++i) {
        const RoomContents& contents = *m_scene->GetRoom(i)->contents;
        EXPECT_EQ(framed[static_cast<std::size_t>(i)].gobs, contents.frameGobs) << i;
        EXPECT_EQ(framed[static_cast<std::size_t>(i)].lights, contents.frameLights) << i;
        EXPECT_EQ(framed[static_cast<std::size_t>(i)].emitters, contents.frameEmitters) << i;
    }
    EXPECT_FALSE(framed[4].gobs.empty()) << "a point in no room is filed in every room";
    EXPECT_LT(framed[4].gobs.size(), gobs.size());

    m_scene->RemovePartLightsAndEmitters(emitters.back().get());
    for (const auto& light : lights)
        m_scene->GetLightManager().RemoveLight(light->part.get());
    for (const auto& gob : gobs)
        gob->gob.SetScene(nullptr);
}

TEST_F(FramePreparationTest, EachFrameFilesByTheRoomsAsTheyStandThen)
{
    // The gob stands well inside the east room, where no other room reaches.
    SceneTreeNode* west = AddRoom(0.0f, 0.0f, 10.0f, 10.0f);
    SceneTreeNode* east = AddRoom(10.0f, 0.0f, 40.0f, 10.0f);
    ModelledGob walker("fp_walker", 0, {25.0f, 5.0f, 0.0f});
    walker.gob.SetScene(m_scene.get());
    const auto holds = [&](const SceneTreeNode* room, const Gob* gob = nullptr) {
        const auto& gobs = room->contents->frameGobs;
        return std::count(gobs.begin(), gobs.end(), gob != nullptr ? gob : &walker.gob);
    };
    PrepareFrame(*m_scene);
    EXPECT_EQ(holds(west), 0);
    EXPECT_EQ(holds(east), 1);

    west->boxMax.x = 30.0f;
    PrepareFrame(*m_scene);
    EXPECT_EQ(holds(west), 1) << "the grown room holds it too";
    EXPECT_EQ(holds(east), 1);

    // A gob that stays goes where it went; one that moves, where it is now;
    // one that takes the place in the gob order of one gone, where it is.
    west->boxMax.x = 10.0f;
    PrepareFrame(*m_scene);
    walker.gob.SetPosition(5.0f, 5.0f, 0.0f);
    PrepareFrame(*m_scene);
    EXPECT_EQ(holds(west), 1);
    EXPECT_EQ(holds(east), 0);
    ModelledGob first("fp_first", 0, {5.0f, 5.0f, 0.0f});
    ModelledGob second("fp_second", 0, {35.0f, 5.0f, 0.0f});
    walker.gob.SetScene(nullptr);
    first.gob.SetScene(m_scene.get());
    second.gob.SetScene(m_scene.get());
    PrepareFrame(*m_scene);
    first.gob.SetScene(nullptr);
    PrepareFrame(*m_scene);
    EXPECT_EQ(holds(west, &second.gob), 0);
    EXPECT_EQ(holds(east, &second.gob), 1);
    EXPECT_EQ(holds(west, &first.gob), 0);
    second.gob.SetScene(nullptr);
}

TEST_F(FramePreparationTest, RoomMeshesAreCulledAsEachAloneAndAsTheyAreChanged)
{
    // Meshes all round the camera, near and beyond the size test's reach;
    // some turned about a centre away from their position, which the size
    // test measures too; and a part that is no mesh.
    SceneTreeNode* room = AddRoom(-150.0f, -150.0f, 150.0f, 150.0f);
    std::vector<Part*>& meshes = room->contents->meshes;
    for (float x = -30.0f; x <= 120.0f; x += 9.0f) {
        for (float y = -40.0f; y <= 40.0f; y += 8.0f) {
            PartTriMesh* mesh = AddMesh(1.0f, {x, y, 0.5f});
            if (meshes.size() % 5 == 0) {
                m_meshNodes.back()->averagePoint = {0.0f, 30.0f, 0.0f};
                mesh->orientation = Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f}, 0.7f);
            }
            meshes.push_back(mesh);
        }
    }
    PlacedLight notAMesh({10.0f, 0.0f, 0.0f});
    meshes.insert(meshes.begin() + 3, notAMesh.part.get());
    const std::unique_ptr<Camera> camera = LookAlongX();
    Kept frame;
    Kept alone;
    PrepareSeenBy(*camera, frame, alone);
    EXPECT_EQ(frame.meshes, alone.meshes);
    ASSERT_GT(frame.meshes.size(), 5u);
    EXPECT_LT(frame.meshes.size(), meshes.size() / 2);

    // A mesh in view moved behind the camera, as whatever moves a room mesh
    // says; an entry replaced by a mesh in view; a mesh added, one taken
    // out. The next frame follows each.
    PartTriMesh* moved = frame.meshes.front();
    const Vector behind{-20.0f, 0.0f, 0.5f};
    moved->SetLocalTransform(behind, Quaternion{});
    moved->worldBoxMin = behind - Vector{1.0f, 1.0f, 1.0f};
    moved->worldBoxMax = behind + Vector{1.0f, 1.0f, 1.0f};
    room->contents->MarkMeshesMoved();
    PartTriMesh* replacing = AddMesh(1.0f, {30.0f, 0.0f, 0.5f});
    const auto replaced = std::find(meshes.begin(), meshes.end(), frame.meshes.back());
    ASSERT_NE(replaced, meshes.end());
    PartTriMesh* left = frame.meshes.back();
    *replaced = replacing;
    PrepareSeenBy(*camera, frame, alone);
    EXPECT_EQ(frame.meshes, alone.meshes);
    EXPECT_EQ(std::count(frame.meshes.begin(), frame.meshes.end(), moved), 0);
    EXPECT_EQ(std::count(frame.meshes.begin(), frame.meshes.end(), left), 0);
    EXPECT_EQ(std::count(frame.meshes.begin(), frame.meshes.end(), replacing), 1);

    PartTriMesh* added = AddMesh(1.0f, {40.0f, 2.0f, 0.5f});
    meshes.push_back(added);
    meshes.erase(meshes.begin());
    PrepareSeenBy(*camera, frame, alone);
    EXPECT_EQ(frame.meshes, alone.meshes);
    EXPECT_EQ(frame.meshes.back(), added);
}

TEST_F(FramePreparationTest, GobsAreCulledWhereTheyStandEachFrame)
{
    // A model whose bounds lie well off its origin, so that a gob's turn
    // moves them: the gob at x = -5 has them behind the camera, turned half
    // round in front of it.
    DataTools::ModelSpec spec;
    spec.name = "fp_offset";
    DataTools::ModelNodeSpec mesh = GobTest::Node(DataTools::kModelNodeTriMesh, "fp_offset_mesh", {-16.0f, 0.0f, 0.0f});
    for (const DataTools::ModelPoint& corner :
         {DataTools::ModelPoint{-1, -1, 0}, DataTools::ModelPoint{1, -1, 0}, DataTools::ModelPoint{-1, 1, 0}})
        mesh.vertices.push_back({corner, {0, 0, 1}, {0, 0}});
    mesh.faces.push_back({0, 1, 2});
    spec.nodes = {GobTest::Node(DataTools::kModelNodePlain, "fp_offset", {}, {1}), mesh};
    ASSERT_NE(Cache(spec), nullptr);
    AddRoom(-100.0f, -100.0f, 100.0f, 100.0f);
    std::vector<std::unique_ptr<Gob>> gobs;
    const auto place = [&](const char* name, Vector at) {
        gobs.emplace_back(CreateModelGob("fp_offset", name, nullptr, nullptr));
        gobs.back()->SetPosition(at);
        gobs.back()->SetScene(m_scene.get());
        return gobs.back().get();
    };
    Gob* turning = place("fpg_turning", {-5.0f, 0.0f, 0.0f});
    Gob* walking = place("fpg_walking", {20.0f, 0.0f, 0.0f});
    Gob* staying = place("fpg_staying", {30.0f, 3.0f, 0.0f});
    Gob* hidden = place("fpg_hidden", {-30.0f, 0.0f, 0.0f});
    ASSERT_LT(turning->GetBoundsCentre().x + turning->GetBoundsRadius(), 4.0f) << "the bounds lie off the origin";
    const std::unique_ptr<Camera> camera = LookAlongX();
    Kept frame;
    Kept alone;
    PrepareSeenBy(*camera, frame, alone);
    EXPECT_EQ(frame.gobs, alone.gobs);
    EXPECT_EQ(frame.gobs, (std::vector<Gob*>{walking, staying}));
    EXPECT_EQ(hidden->GetNotDrawn(), 1);

    // Turned, moved behind, moved into view, added and taken out between
    // frames.
    turning->SetOrientation(Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f}, kPi));
    walking->SetPosition(-20.0f, 0.0f, 0.0f);
    hidden->SetPosition(40.0f, 0.0f, 0.0f);
    Gob* added = place("fpg_added", {25.0f, -3.0f, 0.0f});
    staying->SetScene(nullptr);
    PrepareSeenBy(*camera, frame, alone);
    EXPECT_EQ(frame.gobs, alone.gobs);
    EXPECT_EQ(frame.gobs, (std::vector<Gob*>{turning, hidden, added}));
    EXPECT_EQ(hidden->GetNotDrawn(), 0);
    EXPECT_EQ(walking->GetNotDrawn(), 1);
    const std::vector<Gob*>& visible = FrameVisibleGobs();
    EXPECT_EQ(std::count(visible.begin(), visible.end(), staying), 0);
    EXPECT_EQ(std::count(visible.begin(), visible.end(), turning), 1);

    // Bounds found again (here shrunk by the gob's scale) are turned again.
    walking->SetOrientation(Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f}, kPi));
    walking->SetPosition(-4.0f, 0.0f, 0.0f);
    PrepareSeenBy(*camera, frame, alone);
    EXPECT_EQ(std::count(frame.gobs.begin(), frame.gobs.end(), walking), 1) << "its centre is in front";
    walking->SetScale(true, 0.1f);
    Vector centre;
    float radius = 0.0f;
    walking->GetUpdatedBoundingSphere(centre, radius);
    PrepareSeenBy(*camera, frame, alone);
    EXPECT_EQ(frame.gobs, alone.gobs);
    EXPECT_EQ(std::count(frame.gobs.begin(), frame.gobs.end(), walking), 0) << "its centre is behind";
    for (auto& gob : gobs)
        gob->SetScene(nullptr);
}

TEST_F(FramePreparationTest, RoomLightsComeFromTheRoomsDrawn)
{
    SceneTreeNode* hall = AddRoom(0.0f, 0.0f, 10.0f, 10.0f);
    SceneTreeNode* yard = AddRoom(10.0f, 0.0f, 20.0f, 10.0f);
    SceneTreeNode* cellar = AddRoom(20.0f, 0.0f, 30.0f, 10.0f);
    LinkRooms(yard, hall);
    PlacedLight hallLight({5, 5, 1}), yardLight({15, 5, 1}), cellarLight({25, 5, 1}), black({5, 5, 1}, {});
    float size = 1.0f;
    Vector shift{0.1f, 0.1f, 0.1f};
    hallLight.node.flareSizes = {&size, 1, 1};
    hallLight.node.flareColorShifts = {&shift, 1, 1};
    hall->contents->lights = {hallLight.part.get(), black.part.get()};
    yard->contents->lights = {yardLight.part.get()};
    cellar->contents->lights = {cellarLight.part.get()};
    // A moving light filed into the hall this frame counts once.
    hall->contents->frameLights = {yardLight.part.get()};

    LightManager& lights = m_scene->GetLightManager();
    lights.CollectRoomLights(hall, m_scene->GetRooms());
    EXPECT_EQ(lights.GetRoomLights(), (LightList{yardLight.part.get(), hallLight.part.get()}))
        << "the rooms seen, then the room itself; black lights left out";
    EXPECT_EQ(lights.GetFlareLights(), LightList{hallLight.part.get()});
    hall->contents->frameLights.clear();
    lights.CollectRoomLights(nullptr, m_scene->GetRooms());
    EXPECT_EQ(lights.GetRoomLights(), (LightList{hallLight.part.get(), yardLight.part.get(), cellarLight.part.get()}));
    hallLight.node.flareSizes = {};
    hallLight.node.flareColorShifts = {};
}

TEST_F(FramePreparationTest, AGobInTwoRoomsIsProcessedOnce)
{
    AddRoom(0.0f, 0.0f, 10.0f, 10.0f);
    AddRoom(5.0f, 0.0f, 15.0f, 10.0f);
    ModelledGob shared("fp_shared", 0, {7.0f, 5.0f, 0.0f});
    ModelledGob marked("fp_marked", Model::kClassStencilMarked, {2.0f, 5.0f, 0.0f});
    ModelledGob second("fp_second", Model::kClassSecondGobList, {2.0f, 5.0f, 0.0f});
    for (Gob* gob : {&shared.gob, &marked.gob, &second.gob})
        gob->SetScene(m_scene.get());
    int marks = 0;
    shared.gob.AddKeyEventReport([](Gob*, const char*, void* data) { ++*static_cast<int*>(data); },
                                 "propagateviewvolume", &marks, 1, 1e9f);

    PrepareFrame(*m_scene);
    const auto filed = [&](int room, const Gob* gob) {
        const auto& gobs = m_scene->GetRoom(room)->contents->frameGobs;
        return std::count(gobs.begin(), gobs.end(), gob);
    };
    EXPECT_EQ(filed(0, &shared.gob), 1);
    EXPECT_EQ(filed(1, &shared.gob), 1);
    EXPECT_EQ(filed(1, &marked.gob), 0);
    EXPECT_EQ(marks, 1) << "the second room finds it already in view";
    const std::vector<Gob*>& visible = FrameVisibleGobs();
    EXPECT_EQ(std::count(visible.begin(), visible.end(), &shared.gob), 1);
    EXPECT_EQ(FrameMarkedGobs(), std::vector<Gob*>{&marked.gob});
    EXPECT_EQ(FrameSecondGobs(), std::vector<Gob*>{&second.gob});

    // A gob no drawn room sees is not drawn unless its model asks for it.
    m_scene->SetCurrentRoomByIndex(1);
    m_scene->UseVisibility();
    PrepareFrame(*m_scene);
    EXPECT_EQ(marked.gob.GetNotDrawn(), 1);
    EXPECT_TRUE(FrameMarkedGobs().empty());
    EXPECT_EQ(shared.gob.GetNotDrawn(), 0);
    for (Gob* gob : {&shared.gob, &marked.gob, &second.gob})
        gob->SetScene(nullptr);
}

TEST_F(FramePreparationTest, OpaqueMeshesGoToTheBucketOfTheirTexture)
{
    PartTriMesh* plain = AddMesh(1.0f, {});
    PartTriMesh* background = AddMesh(1.0f, {});
    m_meshNodes.back()->backgroundGeometry = 1;
    AddMeshToFrameLists(plain);
    AddMeshToFrameLists(background);
    FrameTextureBuckets& buckets = GetFrameTextureBuckets();
    EXPECT_EQ(buckets.GetBucket(0), std::vector<PartTriMesh*>{plain}) << "no base texture: bucket 0";
    EXPECT_EQ(FrameBackgroundMeshes(), std::vector<PartTriMesh*>{background});

    // Names past the table spill over; the buckets given parts are emptied
    // by the next frame whatever their texture's class.
    buckets.Add(4999, plain);
    buckets.Add(5000, plain);
    EXPECT_EQ(buckets.GetSpill(), std::vector<PartTriMesh*>{plain});
    EXPECT_EQ(buckets.GetTouchedBuckets(), (std::vector<std::uint32_t>{0, 4999}));
    ResetFrameLists();
    EXPECT_TRUE(buckets.GetBucket(4999).empty());
    EXPECT_TRUE(buckets.GetSpill().empty());
    EXPECT_TRUE(FrameBackgroundMeshes().empty());
}

} // namespace
