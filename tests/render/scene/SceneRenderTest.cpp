// The scene's render: the frame's passes in order through a camera on an
// offscreen context, the fog set-up and the far distance it gives cameras,
// the first frame's emitter warm-up and the frame lists' safety.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/DisplayMetrics.h"
#include "platform/EntryState.h"
#include "render/device/FrameStatistics.h"
#include "render/device/GLRender.h"
#include "render/device/RenderTargets.h"
#include "render/gles1/StateFrontEnd.h"
#include "render/scene/Camera.h"
#include "render/models/Model.h"
#include "render/scene/FrameLists.h"
#include "render/scene/GrassPatch.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Part.h"
#include "render/scene/PartEmitter.h"
#include "render/scene/Scene.h"
#include "render/textures/Texture.h"
#include "../device/DeviceTestSupport.h"

namespace {

// Every LoggingGob appends to this one log, so it gives the order of draws across all gobs of a
// frame. SetUp clears it, as the names would otherwise carry over from test to test.
std::vector<std::string> g_drawLog;
int g_idleCalls = 0;

// The idle callback is a bare function pointer with no room for a context, so the count has to
// live in a global.
void CountIdleCall()
{
    ++g_idleCalls;
}

// A gob that logs its draws and, when given a colour, draws a quad two
// units wide four units ahead of a camera at the origin looking down -z.
class LoggingGob : public Gob {
public:
    // Black, the default, means that Render draws nothing: such a gob only leaves its name in the
    // log.
    LoggingGob(const char* name, std::uint8_t red = 0, std::uint8_t green = 0, std::uint8_t blue = 0)
        : Gob(name), m_colour{red, green, blue, 255}
    {
    }
    void Render(int flag) override
    {
        Gob::Render(flag);
        g_drawLog.push_back(GetName());
        if (m_colour[0] == 0 && m_colour[1] == 0 && m_colour[2] == 0)
            return;
        // The quad's corners are given in the camera's space of units, so the matrices loaded for
        // the frame must still be in place when it is drawn.
        DeviceTest::PlainDrawingStateKeepingMatrices();
        glDisable(GL_ALPHA_TEST);
        GLRender::ColouredVertex quad[4] = {{{-1, -1, -4}, {}}, {{1, -1, -4}, {}}, {{1, 1, -4}, {}}, {{-1, 1, -4}, {}}};
        for (auto& vertex : quad)
            std::copy(m_colour, m_colour + 4, vertex.colour);
        GLRender::DrawColouredVertices(5, quad, 4);
    }
    // The prefix tells a draw of the lit pass from one that came through Render, which logs the
    // bare name.
    void DrawScaled() override
    {
        g_drawLog.push_back(std::string("scaled ") + GetName());
    }
    void Update(float /*seconds*/) override
    {
        // This override does not call Gob::Update, so it has to ask for itself whether the gob was
        // already updated this frame. Only the first call in a frame gets past this line, which
        // makes the counter below a count of frames.
        if (!BeginFrameUpdate())
            return;
        ++updates;
        if (destroyOnUpdate != nullptr) {
            // Destroys the other gob in the middle of the scene's walk over its list. The pointer
            // is cleared afterwards, so this happens on one update only.
            destroyOnUpdate->reset();
            destroyOnUpdate = nullptr;
        }
    }
    int updates = 0;
    // Points at a unique_ptr that the test owns, not at the gob itself, so the test can see
    // afterwards that its pointer has become null.
    std::unique_ptr<LoggingGob>* destroyOnUpdate = nullptr;

private:
    std::uint8_t m_colour[4];
};

// A scene whose frame runs the full render, as a scene with rooms does,
// so that a camera draws it through every pass.
class RenderingScene : public Scene {
public:
    explicit RenderingScene(const char* name) : Scene(name) {}
    void DrawFrame() override
    {
        // The lists must be emptied before fill runs: the other way round, the gobs that the test
        // has just listed would be gone before Render reads them.
        ResetFrameLists();
        if (fill)
            fill();
        Render();
    }
    // Called once in each frame. The tests' lambdas capture their locals by reference, so the
    // scene must not be drawn after the test body has ended, although it lives on until TearDown.
    std::function<void()> fill;
};

class SceneRenderTest : public DeviceTest::DeviceFixture {
protected:
    void SetUp() override
    {
        // The device fixture is set up first and taken down last, so the scene and the camera
        // exist only in between.
        DeviceTest::DeviceFixture::SetUp();
        g_drawLog.clear();
        g_idleCalls = 0;
        m_savedIdle = Zel::GetEntryState().idleCallback;
        Zel::GetEntryState().idleCallback = CountIdleCall;
        m_scene = std::make_unique<RenderingScene>("render_test");
        m_camera.reset(Camera::Create("render_test_eye"));
        m_camera->SetScene(m_scene.get());
    }
    void TearDown() override
    {
        // The camera was given a pointer to the scene, so it goes first. What follows puts back
        // settings that belong to the whole program and would leak into later tests: the view
        // distance, the device profile with the class cached from it, and the view effect.
        m_camera.reset();
        m_scene.reset();
        ResetFrameLists();
        DisableGobUpdateWhileDrawing();
        Zel::GetEntryState().idleCallback = m_savedIdle;
        SetSceneViewDistance(10000.0f);
        Zel::ResetDeviceProfile();
        GLRender::ResetDeviceClassCacheForTest();
        GLRender::DisableSaturationEffect();
        DeviceTest::DeviceFixture::TearDown();
    }

    void (*m_savedIdle)() = nullptr;
    std::unique_ptr<RenderingScene> m_scene;
    std::unique_ptr<Camera> m_camera;
};

TEST_F(SceneRenderTest, PassesDrawTheFrameListsInOrderAndRestoreTheState)
{
    LoggingGob nearGob("near", 255, 0, 0), farGob("far"), second("second"), lit("lit"), marked("marked", 0, 255, 0);
    m_scene->fill = [&] {
        FrameVisibleGobs() = {&nearGob, &farGob};
        FrameSecondGobs() = {&second};
        FrameLitGobs() = {&lit};
        FrameMarkedGobs() = {&marked};
    };
    m_camera->Render();

    // The visible list is drawn from its end; the marked gob draws into the
    // stencil only.
    EXPECT_EQ(g_drawLog, (std::vector<std::string>{"far", "near", "second", "scaled lit", "marked"}));
    // Two sorted gobs, far and near, and one lit gob make three calls. The second and the marked
    // gob add none.
    EXPECT_EQ(g_idleCalls, 3) << "once before each sorted and each lit gob";
    const int centre = GLTest::kWindowSize / 2;
    // The marked gob's green quad covers the same place as the near gob's red one and is drawn
    // later, so a red centre shows that the green never reached the colour buffer.
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(centre, centre), {255, 0, 0, 255}, 2));
    EXPECT_EQ(GLRender::GetFrameStatistics().drawnGobs, 2);

    // The front end's record is checked for the states it keeps, and GL itself is asked for the
    // others. Both must be as the next frame expects to find them.
    const auto& frontEnd = OpenGLES::GetStateFrontEnd();
    EXPECT_TRUE(frontEnd.alphaTest);
    EXPECT_TRUE(frontEnd.lightingOff);
    EXPECT_TRUE(frontEnd.fogOff);
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(CurrentScene(), nullptr);
    EXPECT_EQ(GLRender::GetPostTexture(), m_scene->GetFilmNoiseTexture());
}

TEST_F(SceneRenderTest, GobsUpdatedWhileDrawingMayDestroyOthers)
{
    // This is a switch for the whole program; TearDown turns it off again.
    EnableGobUpdateWhileDrawing();
    auto doomed = std::make_unique<LoggingGob>("doomed");
    LoggingGob first("first"), killer("killer");
    killer.destroyOnUpdate = &doomed;
    first.SetScene(m_scene.get());
    killer.SetScene(m_scene.get());
    // The list takes a plain pointer, fetched while the gob is alive. It is valid when fill runs,
    // as the killer's update comes later in the same frame. A second frame would list a destroyed
    // gob, so the test renders once.
    LoggingGob* doomedGob = doomed.get();
    m_scene->fill = [&] { FrameVisibleGobs() = {&first, doomedGob, &killer}; };
    m_camera->Render();

    // The killer's update destroys the gob listed before it, which leaves
    // the list: the shortened list is walked on, and the destroyed gob is
    // never drawn.
    EXPECT_EQ(doomed, nullptr);
    // The killer starts at index 2 of {first, doomed, killer}. With index 1 gone it slides down to
    // index 1, where a walk that counts down can meet it again. It must still be drawn and updated
    // once, and first must not be missed.
    EXPECT_EQ(g_drawLog, (std::vector<std::string>{"killer", "first"}));
    EXPECT_EQ(killer.updates, 1) << "updated once a frame, however often it is reached";
    EXPECT_EQ(first.updates, 1);
}

// Whether a pixel near (x, y) has the colour.
bool ColourNear(int x, int y, const GLTest::Pixel& colour)
{
    // Looks at the nine pixels around the point, since a thin line may be rasterised one pixel to
    // either side of where the arithmetic puts it.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (GLTest::PixelNear(GLTest::ReadPixel(x + dx, y + dy), colour, 2))
                return true;
        }
    }
    return false;
}

// At 90 degrees the view reaches four units to each side at a distance of four. With 8 pixels to
// the unit, the radii 1 and 2 put the rings 8 and 16 pixels from the centre.
TEST_F(SceneRenderTest, DebugCirclesRingTheGobsThatAskForThem)
{
    // A 90-degree view: one unit across at four units ahead is 8 pixels.
    m_camera->SetFieldOfView(90.0f);
    LoggingGob ringed("ringed");
    ringed.SetPosition(0.0f, 0.0f, -4.0f);
    ringed.SetScene(m_scene.get());
    const int centre = GLTest::kWindowSize / 2;
    const GLTest::Pixel personal{255, 153, 255, 255};
    const GLTest::Pixel second{255, 0, 255, 255};

    // Both radii are set here, so only the flag can be what keeps the circles away.
    ringed.SetDebugCircle(false, 1.0f, 2.0f);
    m_camera->Render();
    EXPECT_FALSE(ColourNear(centre, centre + 8, personal)) << "no circle unless asked";

    for (const bool everyGob : {false, true}) {
        SCOPED_TRACE(everyGob ? "every gob's circles" : "the gob's own flag");
        // The two ways of asking are tried apart: in the first round only the gob's own flag is
        // on, in the second only the switch for all gobs.
        ringed.SetDebugCircle(!everyGob, 1.0f, 2.0f);
        SetDebugCirclesOfAllGobs(everyGob);
        // Rings left by the render before would satisfy the reads below even if this one drew
        // nothing.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_camera->Render();
        // Turned off at once, because TearDown does not reset this switch and later tests would
        // draw circles too.
        SetDebugCirclesOfAllGobs(false);
        EXPECT_TRUE(ColourNear(centre, centre + 8, personal));
        EXPECT_TRUE(ColourNear(centre + 16, centre, second));
        // Twelve pixels out lies between the two rings. The second colour must be missing there,
        // which shows an outline and not a filled disc.
        EXPECT_FALSE(ColourNear(centre + 12, centre, second));
    }

    // A gob without a personal radius shows none.
    ringed.SetDebugCircle(true, 0.0f, 2.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_camera->Render();
    // The second radius is still 2, so its ring would appear 16 pixels out if the personal radius
    // of 0 did not suppress both.
    EXPECT_FALSE(ColourNear(centre + 16, centre, second));
}

TEST_F(SceneRenderTest, DestroyedGobsLeaveEveryFrameList)
{
    auto gob = std::make_unique<LoggingGob>("listed");
    auto emitter = std::make_unique<FountainEmitter>(nullptr);
    FrameVisibleGobs() = {gob.get()};
    // Listed twice on purpose: the destructor has to take out every entry, not just the first one
    // it finds.
    FrameMarkedGobs() = {gob.get(), gob.get()};
    FrameSecondGobs() = {gob.get()};
    FrameLitGobs() = {gob.get()};
    FrameEmitters() = {emitter.get()};
    gob.reset();
    emitter.reset();
    EXPECT_TRUE(FrameVisibleGobs().empty());
    EXPECT_TRUE(FrameMarkedGobs().empty());
    EXPECT_TRUE(FrameSecondGobs().empty());
    EXPECT_TRUE(FrameLitGobs().empty());
    EXPECT_TRUE(FrameEmitters().empty());

    // A scene going takes the frame's lists with it: they may name its
    // gobs and parts, and its rooms' grass cells.
    LoggingGob kept("kept");
    MeshNode meshNode;
    meshNode.type = kNodeTriMesh;
    PartTriMesh mesh(&meshNode);
    FountainEmitter keptEmitter(nullptr);
    GrassPatch cell;
    // These objects are not destroyed until the test ends, so the lists cannot be emptied by their
    // destructors. Only the scene's own destruction can do it.
    FrameVisibleGobs() = {&kept};
    FrameMarkedGobs() = {&kept};
    FrameSecondGobs() = {&kept};
    FrameLitGobs() = {&kept};
    FrameEmitters() = {&keptEmitter};
    FrameTriggers() = {&mesh};
    FrameGrassCells() = {&cell};
    NearGrassCells() = {&cell};
    PreviousNearGrassCells() = {&cell};
    FrameBackgroundMeshes() = {&mesh};
    FrameTextureBuckets& buckets = GetFrameTextureBuckets();
    buckets.Add(0, &mesh);
    buckets.Add(4321, &mesh);
    // The three keys reach different storage: the first bucket, one further on, and the spill
    // list, which takes keys past the last bucket.
    buckets.Add(FrameTextureBuckets::kBucketCount + 7, &mesh);
    m_camera.reset();
    m_scene.reset();
    for (const auto* gobs : {&FrameVisibleGobs(), &FrameMarkedGobs(), &FrameSecondGobs(), &FrameLitGobs()})
        EXPECT_TRUE(gobs->empty());
    EXPECT_TRUE(FrameEmitters().empty());
    EXPECT_TRUE(FrameTriggers().empty());
    for (const auto* cells : {&FrameGrassCells(), &NearGrassCells(), &PreviousNearGrassCells()})
        EXPECT_TRUE(cells->empty());
    EXPECT_TRUE(FrameBackgroundMeshes().empty());
    EXPECT_TRUE(buckets.GetBucket(0).empty());
    EXPECT_TRUE(buckets.GetBucket(4321).empty());
    EXPECT_TRUE(buckets.GetSpill().empty());
    EXPECT_TRUE(buckets.GetTouchedBuckets().empty());
}

TEST_F(SceneRenderTest, FogColoursSetTheFarDistanceCamerasUse)
{
    // The fog end is what the scene is given. After ApplyFog, fogStays says whether the fog is
    // still enabled, and far is the view distance that results.
    struct Case {
        const char* what;
        int red, green, blue;
        bool retinaTablet;
        float fogEnd;
        bool fogStays;
        float far;
    };
    // The rows differ in colour, device and fog end. The first two share colour and end: the phone
    // drops the fog and sees to 9500, while the tablet keeps it and sees to 30. A colour that is
    // not listed simply passes its fog end on.
    const Case cases[] = {
        {"phone colour on a phone", 140, 147, 143, false, 30.0f, false, 9500.0f},
        {"phone colour on a tablet", 140, 147, 143, true, 30.0f, true, 30.0f},
        {"open colour", 112, 143, 142, false, 30.0f, true, 20000.0f},
        {"open colour on a tablet", 112, 143, 142, true, 30.0f, true, 20000.0f},
        {"short fog raised", 29, 50, 75, false, 40.0f, true, 60.0f},
        {"any other colour", 100, 100, 100, false, 30.0f, true, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.retinaTablet)
            Zel::SetDeviceProfile({Zel::DeviceKind::Tablet, 60, 1024, 768, 2.0});
        else
            Zel::ResetDeviceProfile();
        // The device class is cached, so without this a row would be judged by the profile of the
        // row before it.
        GLRender::ResetDeviceClassCacheForTest();
        Scene scene("fog_test");
        scene.SetFogEnabled(1);
        scene.SetFogRange(5.0f, c.fogEnd);
        scene.SetFogColor({c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f});
        // Applied directly and not through a camera, because a rendered frame turns the fog off at
        // its end and the front end could not be checked.
        scene.ApplyFog();
        EXPECT_EQ(scene.GetFogEnabled() != 0, c.fogStays);
        EXPECT_EQ(OpenGLES::GetStateFrontEnd().fogOff, !c.fogStays);
        EXPECT_FLOAT_EQ(GetSceneViewDistance(), c.far);
    }

    // Fog without a listed colour ends where the camera's far plane goes,
    // from the frame after the one that set the fog up.
    Zel::ResetDeviceProfile();
    GLRender::ResetDeviceClassCacheForTest();
    m_scene->SetFogEnabled(1);
    m_scene->SetFogRange(2.0f, 45.0f);
    m_camera->Render();
    EXPECT_TRUE(OpenGLES::GetStateFrontEnd().fogOff) << "the frame ends with fog off";
    // The first frame used the old distance and then set 45 for its successor, so this second
    // frame is the first to carry it.
    m_camera->Render();
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    m_camera->GetNearFar(nearDistance, farDistance);
    EXPECT_FLOAT_EQ(farDistance, 45.0f);
    // An unbounded fog end leaves the far plane where it was.
    m_scene->SetFogRange(2.0f, INFINITY);
    // Two frames again: a distance wrongly taken from the infinite end would only show in the
    // second.
    m_camera->Render();
    m_camera->Render();
    m_camera->GetNearFar(nearDistance, farDistance);
    EXPECT_FLOAT_EQ(farDistance, 45.0f);
    // A view effect pushes the far plane out to 10000 whatever the fog.
    GLRender::EnableSaturationEffect();
    // One frame is enough here, since the effect acts on the far plane in the frame that is being
    // drawn.
    m_camera->Render();
    m_camera->GetNearFar(nearDistance, farDistance);
    EXPECT_FLOAT_EQ(farDistance, 10000.0f);
}

TEST_F(SceneRenderTest, AVisionEffectMakesTheFogBlack)
{
    LoggingGob effect("vision_object");
    m_scene->SetFogEnabled(1);
    m_scene->SetFogColor({0.2f, 0.4f, 0.6f});
    m_scene->ApplyFog();
    // Green is checked before the effect is set, so the zero below must come from the effect and
    // not from fog that was never applied.
    EXPECT_FLOAT_EQ(OpenGLES::GetStateFrontEnd().fogColour[1], 0.4f);
    m_scene->SetVisionEffect(&effect);
    m_scene->ApplyFog();
    // The effect is a local of this test and the scene outlives it, so the scene must not keep the
    // pointer.
    m_scene->SetVisionEffect(nullptr);
    EXPECT_EQ(OpenGLES::GetStateFrontEnd().fogColour[1], 0.0f);
}

// An emitter that counts its steps.
class CountingEmitter : public PartEmitter {
public:
    void UpdateParticles(float /*seconds*/) override {}
    CountingEmitter() : PartEmitter(nullptr) {}
    // Replaces the real step, so no particles move. The summed seconds let a test check the length
    // of the steps as well as their number.
    void Update(float seconds) override
    {
        ++updates;
        seconds_ += seconds;
    }
    void Render() override { ++renders; }
    int updates = 0;
    int renders = 0;
    float seconds_ = 0.0f;
};

TEST_F(SceneRenderTest, TheFirstFrameWarmsEachEmitterUp)
{
    // A plain Scene, since RenderingScene replaces DrawFrame and would not run the base class's
    // frame.
    Scene scene("warm_test");
    Part root(nullptr);
    auto* emitter = new CountingEmitter;
    root.AddChild(emitter);
    scene.AddPartLightsAndEmitters(&root);
    scene.DrawFrame();
    EXPECT_EQ(emitter->updates, 100);
    // A hundred steps of 0.1 make ten seconds. The tolerance takes up the rounding of a hundred
    // float additions.
    EXPECT_NEAR(emitter->seconds_, 10.0f, 1e-3f);
    scene.DrawFrame();
    EXPECT_EQ(emitter->updates, 100) << "later frames do not";
    // Locals are destroyed in reverse order, so the root goes before the scene. Its emitter has to
    // leave the scene's list while both still exist.
    scene.RemovePartLightsAndEmitters(&root);
}

TEST_F(SceneRenderTest, VisibleEmittersMoveByAtMostATenthOfASecond)
{
    CountingEmitter emitter;
    SetFrameTimeStep(0.5f);
    m_scene->fill = [&] { FrameEmitters() = {&emitter}; };
    m_camera->Render();
    // The time step is global and TearDown leaves it alone, so the half second is replaced before
    // anything else is checked.
    SetFrameTimeStep(0.1f);
    // A single update, not a hundred: this emitter was put straight into the frame's list and
    // never added to the scene, so no warm-up applies. Its step of 0.5 is cut to 0.1.
    EXPECT_EQ(emitter.updates, 1);
    EXPECT_FLOAT_EQ(emitter.seconds_, 0.1f);
    EXPECT_EQ(emitter.renders, 1);
    EXPECT_EQ(GLRender::GetFrameStatistics().drawnEmitters, 1);
}

TEST_F(SceneRenderTest, TheVertexProgramPathGetsTheCameraTransform)
{
    ASSERT_EQ(GLRender::SetupDevice(), 1);
    // The scene asked before the set-up: ask again.
    GLRender::ResetCapabilityCachesForTest();
    ASSERT_TRUE(GLRender::HasVertexPrograms());
    m_camera->SetPosition(1.0f, 2.0f, 3.0f);
    m_camera->SetOrientation(Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f}, kPi / 2.0f));
    m_camera->Render();
    // Column-major: register 92 is the first column of the record.
    const auto& camera = OpenGLES::GetStateFrontEnd().camera;
    // Each group of four is one row of the camera's placement: three rotation terms, then one
    // coordinate of its position. The quarter turn about z gives 0 -1 0 with x = 1, then 1 0 0
    // with y = 2. The z row is left unturned with z = 3.
    const float expected[16] = {0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(camera[static_cast<std::size_t>(i)], expected[i], 1e-5f) << i;
}

} // namespace
