// The credits' scrolling frame: a frame of the demo's credits scrolling its
// last row (the scroll timer advanced, the list stepped down when its period
// has passed, then the panel drawn) should take at most 1.2 times as long
// as the same panel drawn with its list left where it stands. Runs on SDL's
// offscreen driver on the built demo data (its credits table, layout, font
// and talk table); a machine without an OpenGL ES 2.0 context fails the run.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchmarkSupport.h"
#include "DemoDataEnvironment.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiPanel.h"
#include "gui/ingame/CQVGuiInGameCredits.h"
#include "render/gles1/GLEntryPoints.h"
#include "resources/CTlkTable.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// More phases than the demo's pages take: each call ends at most one.
constexpr int kMostPagePhases = 64;

class CreditsScreen {
public:
    CreditsScreen()
    {
        m_ready = m_environment.IsReady() && m_talk.Open(CExoText("HD0:DIALOG"));
        if (!m_ready)
            return;
        SetTlkTable(&m_talk);
        m_director.SetScreenSize(1024, 768);
        Restart();
        m_ready = m_credits != nullptr && !m_credits->IsPageMode() && m_credits->GetStepPeriod() > 0.0f;
    }

    ~CreditsScreen()
    {
        m_credits.reset();
        SetTlkTable(nullptr);
    }

    bool IsReady() const { return m_ready; }

    // The panel made again and its pages passed, its last row scrolling.
    void Restart()
    {
        m_credits = std::make_unique<CQVGuiInGameCredits>(&m_director, CExoText());
        for (int phase = 0; phase < kMostPagePhases && m_credits->IsPageMode(); ++phase)
            m_credits->AdvanceFade(CQVGuiInGameCredits::kPageShownSeconds);
    }

    CQVGuiInGameCredits& Credits() { return *m_credits; }

private:
    Bench::DemoDataEnvironment m_environment;
    bool m_ready = false;
    CTlkTable m_talk;
    CQVGuiDirector m_director{nullptr};
    std::unique_ptr<CQVGuiInGameCredits> m_credits;
};

CreditsScreen& Screen()
{
    static CreditsScreen screen;
    return screen;
}

void BM_CreditsScrollingFrame(benchmark::State& state)
{
    if (!Screen().IsReady()) {
        state.SkipWithError("no OpenGL ES 2.0 context or demo data");
        return;
    }
    for (auto _ : state) {
        if (Screen().Credits().HasScrolledToEnd()) {
            state.PauseTiming();
            Screen().Restart();
            state.ResumeTiming();
        }
        Screen().Credits().Draw(kFrameSeconds);
        OpenGLES::GLES2().Finish();
    }
}
BENCHMARK(BM_CreditsScrollingFrame)->Unit(benchmark::kMicrosecond);

void BM_CreditsDrawnUnstepped(benchmark::State& state)
{
    if (!Screen().IsReady()) {
        state.SkipWithError("no OpenGL ES 2.0 context or demo data");
        return;
    }
    CQVGuiPanel& panel = Screen().Credits();
    for (auto _ : state) {
        panel.CQVGuiPanel::Draw(kFrameSeconds);
        OpenGLES::GLES2().Finish();
    }
}
BENCHMARK(BM_CreditsDrawnUnstepped)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"a scrolling credits frame within 1.2x of the panel drawn with its list unstepped",
     Bench::TimeWithin("BM_CreditsDrawnUnstepped", "BM_CreditsScrollingFrame", 1.2)},
});

ZEL_BENCHMARK_MAIN()

