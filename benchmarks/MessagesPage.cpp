// The messages page of the in-game menu: filling its feedback list with the
// log's 64 lines (each line's text set, wrapped to the list's width and
// sized, then the lines listed and the newest selected) should take at most
// twice as long as wrapping the same 64 lines alone, in lines of the list's
// own style. Runs on SDL's offscreen driver on the built demo data (its
// messages layout and font); a machine without an OpenGL ES 2.0 context
// fails the run.
#include <benchmark/benchmark.h>

#include <array>
#include <deque>
#include <memory>
#include <string>

#include "BenchmarkSupport.h"
#include "DemoDataEnvironment.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiLabelHilight.h"
#include "gui/ingame/CQVGuiInGameMessages.h"

namespace {

constexpr std::size_t kLines = CQVGuiInGameMessages::kPoolSize;
constexpr std::int32_t kUnwrappedHeight = 10;

class MessagesScreen {
public:
    MessagesScreen()
    {
        m_ready = m_environment.IsReady();
        if (!m_ready)
            return;
        m_client = std::make_unique<CClientExoApp>();
        m_director = std::make_unique<CQVGuiDirector>(m_client.get());
        m_director->SetScreenSize(1024, 768);
        m_client->GetCore()->guiDirector = m_director.get();
        m_page = std::make_unique<CQVGuiInGameMessages>(m_director.get());
        // Long feedback lines, most wrapping to two or three rows.
        for (std::size_t index = 0; index < kLines; ++index) {
            std::string text = "Line ";
            text += std::to_string(index);
            text += ": the wrecker swings his boathook at the traveller and misses; the traveller answers with his "
                    "blade and the blow lands for ";
            text += std::to_string(index % 9 + 1);
            text += " points of damage on the slick boards.";
            m_log.push_back(CQVGuiInGameDirector::FeedbackLogEntry{CExoText(text.c_str()), 0,
                                                                   static_cast<std::uint8_t>(index % 2)});
        }
        CQVGuiControl* const prototype = m_page->GetFeedbackList().GetPrototype();
        CQVGuiLabelHilight* const style = prototype != nullptr ? prototype->AsLabelHilight() : nullptr;
        m_ready = style != nullptr;
        if (!m_ready)
            return;
        for (CQVGuiLabelHilight& line : m_lines)
            line.CopyStyleFrom(CQVGuiExtent{0, 0, 0, 0}, *style);
        const CQVGuiListBox& list = m_page->GetFeedbackList();
        m_width = list.GetInnerExtent().width - 2 * list.GetPadding();
    }

    ~MessagesScreen()
    {
        m_page.reset();
        if (m_client != nullptr)
            m_client->GetCore()->guiDirector = nullptr;
        m_director.reset();
        m_client.reset();
    }

    bool IsReady() const { return m_ready; }

    void FillPage() { m_page->FillFeedbackList(m_log, kLines); }

    // The page's per-line work, without the list.
    std::int32_t WrapAlone()
    {
        std::int32_t height = 0;
        for (std::size_t index = 0; index < kLines; ++index) {
            CQVGuiLabelHilight& line = m_lines[index];
            CQVGuiTextInfo& text = line.GetText().GetStyle();
            text.SetText(m_log[index].text);
            text.RefreshFont();
            line.SetExtent(CQVGuiExtent{0, 0, m_width, kUnwrappedHeight});
            CQVGuiExtent extent = line.GetExtent();
            extent.height = line.GetText().GetHeight() + 2 * line.GetHilightBorder().GetStyle().GetDimension();
            line.SetExtent(extent);
            height += extent.height;
        }
        return height;
    }

    std::int32_t ListedCount() const { return m_page->GetFeedbackList().GetItemCount(); }

private:
    Bench::DemoDataEnvironment m_environment;
    bool m_ready = false;
    std::unique_ptr<CClientExoApp> m_client;
    std::unique_ptr<CQVGuiDirector> m_director;
    std::unique_ptr<CQVGuiInGameMessages> m_page;
    std::deque<CQVGuiInGameDirector::FeedbackLogEntry> m_log;
    std::array<CQVGuiLabelHilight, kLines> m_lines;
    std::int32_t m_width = 0;
};

MessagesScreen& Screen()
{
    static MessagesScreen screen;
    return screen;
}

void BM_MessagesPageFill(benchmark::State& state)
{
    if (!Screen().IsReady()) {
        state.SkipWithError("no OpenGL ES 2.0 context or demo data");
        return;
    }
    for (auto _ : state) {
        Screen().FillPage();
        benchmark::DoNotOptimize(Screen().ListedCount());
    }
}
BENCHMARK(BM_MessagesPageFill)->Unit(benchmark::kMicrosecond);

void BM_MessagesLinesWrappedAlone(benchmark::State& state)
{
    if (!Screen().IsReady()) {
        state.SkipWithError("no OpenGL ES 2.0 context or demo data");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Screen().WrapAlone());
}
BENCHMARK(BM_MessagesLinesWrappedAlone)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"the messages page filled with 64 wrapped lines within 2x of wrapping them alone",
     Bench::TimeWithin("BM_MessagesLinesWrappedAlone", "BM_MessagesPageFill", 2.0)},
});

ZEL_BENCHMARK_MAIN()
