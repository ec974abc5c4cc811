// The scene's passes read back from an offscreen context, with GL light 0
// off as the main loop leaves it: a room's floor lit by its red light on
// both lighting paths and under fog, the gob and emitter drawing orders,
// the flares' fading and the shadow disc.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GobTestSupport.h"
#include "platform/DisplayMetrics.h"
#include "render/device/GLRender.h"
#include "render/device/Material.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/StateFrontEnd.h"
#include "render/gles1/OpenGLES20Context.h"
#include "render/gles1/Uniform.h"
#include "render/gles1/UniformTable.h"
#include "render/models/Model.h"
#include "render/scene/Camera.h"
#include "render/scene/FrameLists.h"
#include "render/scene/LightManager.h"
#include "render/scene/Part.h"
#include "render/scene/PartEmitter.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneHitTest.h"
#include "render/scene/SceneTreeNode.h"
#include "render/textures/TextureFiles.h"
#include "render/textures/TextureLoading.h"

namespace {

using namespace DataTools;

// A scene whose segment queries hit something while told to.
class BlockingScene : public Scene {
public:
    BlockingScene() : Scene("passes_test") {}
    int IntersectSegment(Vector* point, SceneHitTest* hitTest, float startX, float startY, float startZ, float endX,
                         float endY, float endZ) override
    {
        if (!blocked)
            return Scene::IntersectSegment(point, hitTest, startX, startY, startZ, endX, endY, endZ);
        hitTest->result = SceneHitTest::kRoomHit;
        return SceneHitTest::kRoomHit;
    }
    bool blocked = false;
};

// Every texture a plain white image.
std::uint8_t* ServeWhite(const char* /*name*/, int* width, int* height, int* bytesPerPixel)
{
    *width = 4;
    *height = 4;
    *bytesPerPixel = 4;
    auto* pixels = new std::uint8_t[64];
    std::fill(pixels, pixels + 64, 255);
    return pixels;
}

// A floor of four triangles round a centre vertex at the origin, facing up,
// white.
ModelSpec FloorModel()
{
    ModelNodeSpec floor;
    floor.type = kModelNodeTriMesh;
    floor.name = "floor";
    floor.texture0 = "sp_white";
    floor.diffuse = {1.0f, 1.0f, 1.0f};
    floor.ambient = {1.0f, 1.0f, 1.0f};
    floor.vertices = {{{0, 0, 0}}, {{-4, -4, 0}}, {{4, -4, 0}}, {{4, 4, 0}}, {{-4, 4, 0}}};
    floor.faces = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}};
    ModelSpec spec;
    spec.name = "sp_floor";
    spec.nodes = {GobTest::Node(kModelNodePlain, "sp_floor", {}, {1}), floor};
    return spec;
}

class ScenePassesTest : public GobTest::GobFixture {
protected:
    void SetUp() override
    {
        GobFixture::SetUp();
        m_savedTgaHook = OpenTGAHook;
        OpenTGAHook = ServeWhite;
        ForgetLight0State();
        DisableLight0();
        SetFrameTimeStep(0.1f);
        Model* floorModel = Cache(FloorModel());
        ASSERT_NE(floorModel, nullptr);
        m_roomModel = new Model("sp_room");
        m_roomModel->AddReference();
        m_scene = std::make_unique<BlockingScene>();
        m_scene->BuildRooms("sp_room", {}, Quaternion{});
        m_room = m_scene->GetRoom(0);
        m_room->boxMin = {-10.0f, -10.0f, -10.0f};
        m_room->boxMax = {10.0f, 10.0f, 10.0f};

        // The floor's mesh, placed in the world as a room's mesh is.
        m_floorTree.reset(BuildPartTreeAndFinish(floorModel->rootNode, nullptr));
        SetUpMeshParts(nullptr, m_floorTree.get());
        m_floor = m_floorTree->GetChildren().front()->AsTriMesh();
        ASSERT_NE(m_floor, nullptr);
        m_floor->worldBoxMin = {-4.0f, -4.0f, 0.0f};
        m_floor->worldBoxMax = {4.0f, 4.0f, 0.0f};
        m_room->contents->meshes = {m_floor};

        // The red light one unit above the floor's centre.
        m_lightNode.type = kNodeLight;
        m_lightNode.fadingLight = 0;
        m_light = std::make_unique<PartLight>(&m_lightNode);
        m_light->color = {1.0f, 0.0f, 0.0f};
        m_light->radius = 5.0f;
        m_light->dynamicType = 1;
        m_light->SetLocalTransform({0.0f, 0.0f, 1.0f}, Quaternion{});
        m_scene->GetLightManager().AddLight(m_light.get());
        m_room->contents->lights = {m_light.get()};

        // A narrow view straight down on the centre vertex.
        m_camera.reset(Camera::Create("passes_eye"));
        m_camera->SetFieldOfView(10.0f);
        m_camera->SetPosition(0.0f, 0.0f, 10.0f);
        m_camera->SetScene(m_scene.get());
    }
    void TearDown() override
    {
        m_camera.reset();
        // The floor and the light are the test's own, not the room's.
        m_room->contents->lights.clear();
        m_room->contents->meshes.clear();
        m_scene.reset();
        m_light.reset();
        m_floorTree.reset();
        m_roomModel->ReleaseReference();
        ResetFrameLists();
        SetSceneViewDistance(10000.0f);
        Zel::ResetDeviceProfile();
        GLRender::ResetDeviceClassCacheForTest();
        OpenTGAHook = m_savedTgaHook;
        GobFixture::TearDown();
    }

    GLTest::Pixel Centre()
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        m_camera->Render();
        return GLTest::ReadPixel(GLTest::kWindowSize / 2, GLTest::kWindowSize / 2);
    }

    OpenTGAFunction m_savedTgaHook = nullptr;
    Model* m_roomModel = nullptr;
    std::unique_ptr<BlockingScene> m_scene;
    SceneTreeNode* m_room = nullptr;
    std::unique_ptr<Part> m_floorTree;
    PartTriMesh* m_floor = nullptr;
    LightNode m_lightNode;
    std::unique_ptr<PartLight> m_light;
    std::unique_ptr<Camera> m_camera;
};

TEST_F(ScenePassesTest, TheRoomsFloorUnderItsRedLight)
{
    // One unit below a light of radius 5: 1 / (1 + 9 / (2 x 25)) of full red,
    // through the room geometry's faded dynamic lights. The mesh draws on
    // the vertex-program path: its lights are the registers that
    // LoadLightProgramConstants filled from the faded dynamic set.
    ASSERT_TRUE(GLRender::HasVertexPrograms());
    EXPECT_TRUE(GLTest::PixelNear(Centre(), {216, 0, 0, 255}, 3));
    EXPECT_EQ(m_scene->GetLightManager().GetFadedDynamicLights(), LightList{m_light.get()});
    const auto& registers = OpenGLES::GetStateFrontEnd().lights;
    const std::size_t light87 = 4 * (87 - OpenGLES::kLightRegisterFirst);
    EXPECT_EQ(registers[light87 + 2], 1.0f) << "the red light above the floor";
    EXPECT_EQ(registers[light87 - 4 * 2], 1.0f) << "its diffuse red";
    // The floor's texture was read outside any room build, so it is of the
    // dynamic budget class: its bucket draws all the same.
    const GLuint floorTexture = m_floor->material->GetBaseTextureId();
    ASSERT_NE(floorTexture, 0u);
    const std::vector<std::uint32_t> staticNames = GetStaticTextureNames();
    EXPECT_EQ(std::count(staticNames.begin(), staticNames.end(), floorTexture), 0);

    // The fixed-function lights carry the same: the faded dynamic set, sent
    // as the opaque pass sends it, puts the red light in GL light 1 with the
    // same attenuation, 9 / (2 x 25).
    glEnable(GL_LIGHTING);
    m_scene->GetLightManager().ApplyFadedDynamicLights();
    auto& state = OpenGLES::OpenGLES2::GetCurrentContext()->state();
    using OpenGLES::OpenGLES2::Uniform;
    EXPECT_NE(state.uniform(OpenGLES::OpenGLES2::kLight0Enabled + 1).stateValue(), 0);
    EXPECT_EQ(dynamic_cast<Uniform<OpenGLES::Vector4<float>>&>(state.uniform(OpenGLES::OpenGLES2::kLight0Diffuse + 1))
                  .value(),
              (OpenGLES::Vector4<float>{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(
        dynamic_cast<Uniform<float>&>(state.uniform(OpenGLES::OpenGLES2::kLight0QuadraticAttenuation + 1)).value(),
        0.18f);

    // Red fog ending at 6 covers the floor ten units away.
    m_scene->SetFogEnabled(1);
    m_scene->SetFogColor({1.0f, 0.0f, 0.0f});
    m_scene->SetFogRange(5.0f, 6.0f);
    m_light->color = {0.0f, 0.0f, 1.0f};
    EXPECT_TRUE(GLTest::PixelNear(Centre(), {255, 0, 0, 255}, 3));
    // A fog colour phones draw without fog: the blue-lit floor, and the far
    // distance of a fogless scene, which the camera takes from the next
    // frame on; a high-density tablet keeps the fog.
    m_scene->SetFogColor({140.0f / 255.0f, 147.0f / 255.0f, 143.0f / 255.0f});
    Centre();
    EXPECT_FLOAT_EQ(GetSceneViewDistance(), 9500.0f);
    EXPECT_TRUE(GLTest::PixelNear(Centre(), {0, 0, 216, 255}, 3));
    Zel::SetDeviceProfile({Zel::DeviceKind::Tablet, 60, 1024, 768, 2.0});
    GLRender::ResetDeviceClassCacheForTest();
    m_scene->SetFogEnabled(1);
    EXPECT_TRUE(GLTest::PixelNear(Centre(), {140, 147, 143, 255}, 3));
    EXPECT_FLOAT_EQ(GetSceneViewDistance(), 6.0f);
    m_scene->SetFogEnabled(0);
    Zel::ResetDeviceProfile();
    GLRender::ResetDeviceClassCacheForTest();

    // The light's flare, hidden by something in the way, fades from the cap
    // of 0.5 in a sixth of a second.
    float size = 1.0f;
    float place = 1.0f;
    Vector shift{};
    m_lightNode.flareRadius = 50.0f;
    m_lightNode.flareSizes = {&size, 1, 1};
    m_lightNode.flarePositions = {&place, 1, 1};
    m_lightNode.flareColorShifts = {&shift, 1, 1};
    SetFrameTimeStep(1.0f / 12.0f);
    m_light->flareIntensity = 0.5f;
    m_scene->blocked = true;
    Centre();
    EXPECT_FLOAT_EQ(m_light->flareIntensity, 0.25f);
    Centre();
    EXPECT_FLOAT_EQ(m_light->flareIntensity, 0.0f);
    m_scene->blocked = false;
    for (int frame = 0; frame < 4; ++frame)
        Centre();
    EXPECT_FLOAT_EQ(m_light->flareIntensity, 0.5f) << "seen again, it rises to the cap";
    m_lightNode.flareSizes = {};
    m_lightNode.flarePositions = {};
    m_lightNode.flareColorShifts = {};
}

TEST_F(ScenePassesTest, AGobAskingForASecondDrawIsDrawnAgainByTheBlendedPass)
{
    // The deferred queue of the gob draw is the frame's lit-gob list: the
    // gob pass queues the gob, the blended pass draws its mesh once more.
    std::unique_ptr<Gob> gob(CreateModelGob("sp_floor", "sp_twice", nullptr, nullptr));
    ASSERT_NE(gob, nullptr);
    gob->SetPosition(0.0f, 0.0f, -1.0f);
    gob->MoveToScene(m_scene.get());
    const auto meshDrawsOfAFrame = [&] {
        const std::uint32_t before = GetRenderStatistics().meshDraws;
        Centre();
        return GetRenderStatistics().meshDraws - before;
    };
    const std::uint32_t once = meshDrawsOfAFrame();
    EXPECT_EQ(once, 2u) << "the room's floor and the gob's";
    EXPECT_TRUE(FrameLitGobs().empty());
    gob->SetDeferredDraw(1);
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_EQ(meshDrawsOfAFrame(), once + 1) << frame;
        EXPECT_EQ(FrameLitGobs(), std::vector<Gob*>{gob.get()}) << "queued afresh each frame";
    }

    // A scene without rooms has no such pass; its frames do not pile the
    // queue up.
    Scene roomless("passes_test_roomless");
    gob->MoveToScene(&roomless);
    for (int frame = 0; frame < 3; ++frame)
        roomless.DrawFrame();
    EXPECT_EQ(FrameLitGobs(), std::vector<Gob*>{gob.get()});
    gob->MoveToScene(nullptr);
    gob.reset();
    EXPECT_TRUE(FrameLitGobs().empty()) << "a destroyed gob leaves the queue";
}

// A gob whose classes and place a test chooses.
struct SortedGob {
    SortedGob(const char* name, std::uint16_t classes, float distance) : gob(name)
    {
        gob.SetModel(new Model((std::string(name) + "_model").c_str()));
        gob.GetModel()->classification = classes;
        gob.SetCameraDistance(distance);
    }
    ~SortedGob() { gob.SetModel(nullptr); }
    Gob gob;
};

TEST_F(ScenePassesTest, GobsSortIntoTheirDrawingOrder)
{
    // Each pair in the order it sorts (the list draws from its end).
    SortedGob plain("sp_plain", 0, 5.0f), character("sp_character", Model::kClassCharacter, 5.0f),
        nearer("sp_nearer", 0, 1.0f), faded("sp_faded", 0, 9.0f), priority("sp_priority", 0, 9.0f);
    faded.gob.SetColorShift(0, 1.0f, 1.0f, 1.0f, 0.5f);
    priority.gob.SetPriorityFlag(1);
    struct Case {
        const char* what;
        Gob* first;
        Gob* second;
    };
    const Case cases[] = {
        {"without 0x04 first, so drawn last", &plain.gob, &character.gob},
        {"nearer first", &nearer.gob, &plain.gob},
        {"lower alpha first", &faded.gob, &nearer.gob},
        {"the priority flag first", &priority.gob, &plain.gob},
    };
    for (const Case& c : cases) {
        for (std::vector<Gob*> gobs : {std::vector<Gob*>{c.first, c.second}, std::vector<Gob*>{c.second, c.first}}) {
            SortGobsForDrawing(gobs);
            EXPECT_EQ(gobs, (std::vector<Gob*>{c.first, c.second})) << c.what;
        }
    }
}

// An emitter of a model node number, on a gob or standing alone.
class NumberedEmitter : public PartEmitter {
public:
    void UpdateParticles(float /*seconds*/) override {}
    NumberedEmitter(std::int16_t number, Gob* owner, Vector at = {}) : PartEmitter(&m_node)
    {
        m_node.number = number;
        SetGob(owner);
        SetLocalTransform(at, Quaternion{});
    }

private:
    EmitterNode m_node;
};

TEST_F(ScenePassesTest, OneGobsEmittersKeepPartOrderOthersGoFartherFirst)
{
    Gob torch("sp_torch");
    torch.SetPosition(3.0f, 0.0f, 0.0f);
    NumberedEmitter flame(2, &torch), smoke(5, &torch), far(0, nullptr, {9, 0, 0}), near(0, nullptr, {1, 0, 0});
    std::vector<PartEmitter*> emitters{&smoke, &near, &flame, &far};
    SortEmittersForDrawing(emitters, {});
    EXPECT_EQ(emitters, (std::vector<PartEmitter*>{&far, &flame, &smoke, &near}));
}

TEST_F(ScenePassesTest, AWideShadowDarkensADiscOf50WhereTheStencilIsMarked)
{
    ASSERT_EQ(GLRender::GetStencilBits(), 8);
    // The ground seen from above: 200 units across the window.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-100.0, 100.0, -100.0, 100.0, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClearStencil(127);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The shadow volumes marked the left half.
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 128, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glBegin(GL_QUADS);
    glVertex3f(-100.0f, -100.0f, 0.0f);
    glVertex3f(0.0f, -100.0f, 0.0f);
    glVertex3f(0.0f, 100.0f, 0.0f);
    glVertex3f(-100.0f, 100.0f, 0.0f);
    glEnd();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    m_light->shadowRadius = 80.0f;
    m_light->worldPosition = {30.0f, 30.0f, 20.0f};
    m_scene->DarkenShadowArea(m_light.get(), 8, 1.0f);
    glDisable(GL_STENCIL_TEST);

    // One window pixel is 200 / 64 units; the disc is round the focus point.
    const auto at = [](float x, float y) {
        return GLTest::ReadPixel(static_cast<int>((x + 100.0f) * GLTest::kWindowSize / 200.0f),
                                 static_cast<int>((y + 100.0f) * GLTest::kWindowSize / 200.0f));
    };
    EXPECT_TRUE(GLTest::PixelNear(at(-20.0f, 10.0f), {128, 128, 128, 191}, 3)) << "marked, in the disc";
    EXPECT_TRUE(GLTest::PixelNear(at(20.0f, 10.0f), {255, 255, 255, 255}, 0)) << "unmarked";
    EXPECT_TRUE(GLTest::PixelNear(at(-45.0f, 30.0f), {255, 255, 255, 255}, 0)) << "marked, outside 50";
    EXPECT_TRUE(GLTest::PixelNear(at(-30.0f, -30.0f), {128, 128, 128, 191}, 3));
}

} // namespace
