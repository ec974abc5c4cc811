// The character-generation hub: a frame of the hub as the player sees it
// (its room, light and the character's model in the 3D view, and its 27
// labels with the character's name, class and statistics) beside the least
// such a frame costs, the same frame with the labels hidden, its 3D view
// alone. The frame should take at most 1.5 times as long. Runs on SDL's
// offscreen driver on the built demo data; a machine without an OpenGL ES
// 2.0 context fails the run.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchmarkSupport.h"
#include "DemoDataEnvironment.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "gui/CQVGuiDirector.h"
#include "gui/frontend/CQVGuiMainCharGen.h"
#include "render/gles1/GLES2Functions.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// The demo's traveller, of the scout class.
constexpr std::uint16_t kTravellerAppearance = 2;
constexpr std::uint8_t kScout = 1;

class HubScreen {
public:
    HubScreen()
    {
        m_ready = m_environment.IsReady();
        if (!m_ready)
            return;
        m_client = std::make_unique<CClientExoApp>();
        m_director = std::make_unique<CQVGuiDirector>(m_client.get());
        m_director->SetScreenSize(1024, 768);
        m_client->GetCore()->guiDirector = m_director.get();
        m_creature = std::make_unique<CQVCCreature>();
        m_creature->GetStats().SetClass(0, kScout, 1);
        m_ready = m_creature->LoadAppearance(kTravellerAppearance);
        m_hub = new CQVGuiMainCharGen(m_director.get(), m_creature.get(), nullptr);
        m_director->AddPanel(m_hub, CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, false);
        // The hub alone: its choice panel goes.
        m_hub->SetActiveSubPanel(CQVGuiMainCharGen::kNoSubPanel);
        m_hub->SetCharacterName(CExoText("Tamsel Hollin"));
        m_hub->RefreshStatistics();
        // The textures arrive over the first frames.
        for (int frame = 0; frame < 30; ++frame)
            Frame();
    }

    ~HubScreen()
    {
        if (m_hub != nullptr) {
            m_hub->Close();
            m_director->Update(0.0f);
        }
        if (m_client != nullptr)
            m_client->GetCore()->guiDirector = nullptr;
        m_director.reset();
        m_creature.reset();
        m_client.reset();
    }

    bool IsReady() const { return m_ready; }

    void ShowLabels(bool shown)
    {
        for (std::int32_t label = 0; label < CQVGuiMainCharGen::kLabelCount; ++label)
            m_hub->GetLabel(static_cast<CQVGuiMainCharGen::Label>(label)).SetVisible(shown);
    }

    void Frame()
    {
        m_director->Update(kFrameSeconds);
        m_director->Render(kFrameSeconds);
        OpenGLES::GLES2().Finish();
    }

private:
    Bench::DemoDataEnvironment m_environment;
    bool m_ready = false;
    std::unique_ptr<CClientExoApp> m_client;
    std::unique_ptr<CQVGuiDirector> m_director;
    std::unique_ptr<CQVCCreature> m_creature;
    CQVGuiMainCharGen* m_hub = nullptr;
};

HubScreen& Hub()
{
    static HubScreen hub;
    return hub;
}

void RunHubFrames(benchmark::State& state, bool labels)
{
    if (!Hub().IsReady()) {
        state.SkipWithError("no OpenGL ES 2.0 context or demo data");
        return;
    }
    Hub().ShowLabels(labels);
    for (auto _ : state)
        Hub().Frame();
}

void BM_CharGenHubFrame(benchmark::State& state)
{
    RunHubFrames(state, true);
}
BENCHMARK(BM_CharGenHubFrame)->Unit(benchmark::kMicrosecond);

void BM_CharGenHubModelViewAlone(benchmark::State& state)
{
    RunHubFrames(state, false);
}
BENCHMARK(BM_CharGenHubModelViewAlone)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"a frame of the character-generation hub within 1.5x of its 3D view alone",
     Bench::TimeWithin("BM_CharGenHubModelViewAlone", "BM_CharGenHubFrame", 1.5)},
});

ZEL_BENCHMARK_MAIN()
