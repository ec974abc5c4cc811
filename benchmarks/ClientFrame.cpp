// The client frame's share of the demo quay: its area built from the demo
// data (the three rooms of its layout, their light, the day light and fog)
// with copies of the harbourmaster, the strongbox and the ferry gate where
// the quay places them, seen by the module camera from
// behind the entry point. A frame runs the client object update list (the
// copies' updates and the module's: the scene, the stick camera) and draws
// the scene through the module camera; beside it the least such a frame
// costs, Camera::Render of the same scene alone. The frame should take at
// most 1.2 times as long. Runs on SDL's offscreen driver on the built demo
// data; a machine without an OpenGL ES 2.0 context fails the run.
//
// The title screen: the client's whole frame (CClientExoApp::RunFrame) with
// the main menu shown and no game running, beside the least such a frame
// costs, the GUI director's Update and Render alone. The frame should take
// at most 1.1 times as long.
//
// The in-game panels: the quay's frame and the client's whole frame after
// it, with every panel of the in-game director made and none on screen,
// beside the same frames before they are made. Panels off the screen should
// cost next to nothing: at most 1.1 times as long.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchmarkSupport.h"
#include "DemoDataEnvironment.h"
#include "GLBenchmarkContext.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCDoor.h"
#include "client/CQVCModule.h"
#include "client/CQVCObjectUpdateList.h"
#include "client/CQVCPlaceable.h"
#include "exobase/CExoSystem.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "platform/DeviceServices.h"
#include "platform/PlatformCore.h"
#include "render/gles1/GLES2Functions.h"
#include "render/scene/Camera.h"
#include "render/scene/Scene.h"
#include "render/textures/ResourceProviders.h"
#include "resources/CExoResourceManager.h"
#include "server/rules/CQVRules.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr std::uint16_t kHarbourmasterAppearance = 1;
constexpr std::uint8_t kStrongboxAppearance = 2;

// The quay as the client shows it once the game runs.
class DemoQuay {
public:
    DemoQuay()
    {
        m_ready = m_environment.IsReady();
        if (!m_ready) {
            return;
        }
        auto area = std::make_unique<CQVCArea>();
        area->SetObjectTable(&m_table);
        CQVCAreaDescription description;
        description.resourceName = CResName("tw_quay");
        description.entry[0] = 4;
        description.entry[1] = 6;
        description.entryFacing = {1.0f, 0.0f, 0.0f};
        description.properties.sunAmbientColor = 0x736666;
        description.properties.sunFogOn = 1;
        description.properties.sunFogColor = 0x8C8073;
        description.properties.sunFogNear = 30.0f;
        description.properties.sunFogFar = 120.0f;
        m_ready = m_ready && area->LoadFromDescription(description);
        m_module.SetArea(std::move(area));
        m_module.CreateCamera();
        m_module.GetCamera()->SetScene(Area().GetScene());
        m_module.SetEntryView(Vector{4.0f, 6.0f, 0.0f}, description.entryFacing);
        Area().SetFocusPoint(m_module.GetStickCamera()->GetTargetPoint());

        auto* const harbourmaster = new CQVCCreature();
        harbourmaster->LoadAppearance(kHarbourmasterAppearance);
        Place(*harbourmaster, 1, {10.0f, 6.0f, 0.0f});
        auto* const strongbox = new CQVCPlaceable();
        strongbox->SetAppearance(kStrongboxAppearance);
        Place(*strongbox, 2, {12.0f, 4.0f, 0.0f});
        auto* const gate = new CQVCDoor();
        gate->LoadDoorModel(0, 0);
        Place(*gate, 4, {15.0f, 15.0f, 0.0f});
        // The textures arrive over the first frames.
        for (int frame = 0; frame < 30; ++frame) {
            Frame();
        }
    }

    ~DemoQuay() { m_module.SetArea(nullptr); }

    bool IsReady() const { return m_ready; }

    void Frame()
    {
        m_list.UpdateObjects(&m_module, kFrameSeconds);
        m_module.GetCamera()->Render();
        OpenGLES::GLES2().Finish();
    }

    void RenderOnly()
    {
        m_module.GetCamera()->Render();
        OpenGLES::GLES2().Finish();
    }

private:
    CQVCArea& Area() { return *m_module.GetArea(); }

    void Place(CQVCObject& object, ObjectId id, const Vector& position)
    {
        object.SetObjectId(kClientObjectIdBit | id);
        object.AddToObjectTable(m_table);
        object.SetArea(&Area());
        object.SetPosition(position);
        object.SetOrientation(Vector{0.0f, -1.0f, 0.0f});
        object.AttachToScene(Area().GetScene());
        m_list.AddObject(object);
    }

    Bench::DemoDataEnvironment m_environment;
    bool m_ready = false;
    CGameObjectTable m_table{1};
    CQVCObjectUpdateList m_list{m_table};
    CQVCModule m_module;
};

DemoQuay& Quay()
{
    static DemoQuay quay;
    return quay;
}

void BM_ClientFrame(benchmark::State& state)
{
    if (!Quay().IsReady()) {
        state.SkipWithError("no OpenGL ES 2.0 context or demo data");
        return;
    }
    for (auto _ : state) {
        Quay().Frame();
    }
}
BENCHMARK(BM_ClientFrame)->Unit(benchmark::kMicrosecond);

void BM_CameraRenderAlone(benchmark::State& state)
{
    if (!Quay().IsReady()) {
        state.SkipWithError("no OpenGL ES 2.0 context or demo data");
        return;
    }
    for (auto _ : state) {
        Quay().RenderOnly();
    }
}
BENCHMARK(BM_CameraRenderAlone)->Unit(benchmark::kMicrosecond);

// A client with its GUI director, in the quay's data environment (the
// demo's resources and the GL context), with no game running.
class GuiClient {
public:
    GuiClient()
    {
        m_ready = Quay().IsReady();
        if (!m_ready) {
            return;
        }
        m_client = std::make_unique<CClientExoApp>();
        m_director = std::make_unique<CQVGuiDirector>(m_client.get());
        m_client->GetCore()->guiDirector = m_director.get();
    }

    ~GuiClient()
    {
        if (m_client != nullptr) {
            m_client->GetCore()->DestroyMainMenus();
            m_client->GetCore()->DeleteInGameGuiDirector();
            m_client->GetCore()->guiDirector = nullptr;
        }
        m_director.reset();
        m_client.reset();
    }

    bool IsReady() const { return m_ready; }

    void Frame()
    {
        m_client->RunFrame();
        OpenGLES::GLES2().Finish();
    }

    // Frames until what the client shows has settled.
    void Settle()
    {
        for (int frame = 0; frame < 30; ++frame) {
            Frame();
        }
    }

protected:
    bool m_ready = false;
    std::unique_ptr<CClientExoApp> m_client;
    std::unique_ptr<CQVGuiDirector> m_director;
};

// The client at its title screen.
class TitleScreen : public GuiClient {
public:
    TitleScreen()
    {
        if (!m_ready) {
            return;
        }
        m_client->ShowMainMenu();
        m_ready = m_client->GetCore()->mainMenu != nullptr;
        Settle();
    }

    void GuiOnly()
    {
        m_director->Update(kFrameSeconds);
        m_director->Render(kFrameSeconds);
        OpenGLES::GLES2().Finish();
    }
};

TitleScreen& Title()
{
    static TitleScreen title;
    return title;
}

void BM_MainMenuFrame(benchmark::State& state)
{
    if (!Title().IsReady()) {
        state.SkipWithError("no OpenGL ES 2.0 context, demo data or main menu");
        return;
    }
    for (auto _ : state) {
        Title().Frame();
    }
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_GuiDirectorAlone(benchmark::State& state)
{
    if (!Title().IsReady()) {
        state.SkipWithError("no OpenGL ES 2.0 context, demo data or main menu");
        return;
    }
    for (auto _ : state) {
        Title().GuiOnly();
    }
}
BENCHMARK(BM_GuiDirectorAlone)->Unit(benchmark::kMicrosecond);

// The quay's frame with the client's frame after it, the client with its
// in-game director, whose panels the benchmarks make or take away.
class InGamePanels : public GuiClient {
public:
    InGamePanels()
    {
        if (m_ready)
            m_client->GetCore()->StartInGameGuiDirector();
    }

    void QuayAndClientFrame()
    {
        Quay().Frame();
        Frame();
    }

    void SetPanelsMade(bool made)
    {
        CQVGuiInGameDirector& inGame = *m_client->GetInGameGuiDirector();
        if (made) {
            m_client->CreateInGamePanels();
        } else {
            inGame.DestroyInGamePanels();
        }
        m_ready = inGame.ArePanelsCreated() == made;
        Settle();
    }
};

InGamePanels& Panels()
{
    static InGamePanels panels;
    return panels;
}

void RunPanelFrames(benchmark::State& state, bool made)
{
    if (!Panels().IsReady()) {
        state.SkipWithError("no OpenGL ES 2.0 context or demo data");
        return;
    }
    Panels().SetPanelsMade(made);
    if (!Panels().IsReady()) {
        state.SkipWithError("the in-game panels were not made");
        return;
    }
    for (auto _ : state) {
        Panels().QuayAndClientFrame();
    }
}

void BM_FrameWithoutInGamePanels(benchmark::State& state)
{
    RunPanelFrames(state, false);
}
BENCHMARK(BM_FrameWithoutInGamePanels)->Unit(benchmark::kMicrosecond);

void BM_FrameWithEveryInGamePanelMade(benchmark::State& state)
{
    RunPanelFrames(state, true);
}
BENCHMARK(BM_FrameWithEveryInGamePanelMade)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"a client frame of the demo quay within 1.2x of Camera::Render of the same scene alone",
     Bench::TimeWithin("BM_CameraRenderAlone", "BM_ClientFrame", 1.2)},
    {"a client frame at the title's main menu within 1.1x of the GUI director's Update and Render alone",
     Bench::TimeWithin("BM_GuiDirectorAlone", "BM_MainMenuFrame", 1.1)},
    {"a client frame with every in-game panel made and none shown within 1.1x of one before they are made",
     Bench::TimeWithin("BM_FrameWithoutInGamePanels", "BM_FrameWithEveryInGamePanelMade", 1.1)},
});

ZEL_BENCHMARK_MAIN()
