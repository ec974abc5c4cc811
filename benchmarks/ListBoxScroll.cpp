// A list box's scroll by one row: with 5,000 rows, one wheel step (which
// places every row again) should take at most 1.5 times as long as 5,000
// SetExtent calls made directly on the same rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchmarkSupport.h"
#include "gui/CQVGuiControl.h"
#include "gui/CQVGuiListBox.h"

namespace {

constexpr std::int32_t kRows = 5000;
constexpr std::int32_t kRowHeight = 20;

// A 400 x 300 list of borrowed rows, so that the direct run can use the
// same controls.
struct RowList {
    RowList() : rows(kRows)
    {
        std::vector<CQVGuiControl*> items;
        for (CQVGuiControl& row : rows) {
            row.SetExtent({0, 0, 380, kRowHeight});
            items.push_back(&row);
        }
        list.SetExtent({0, 0, 400, 300});
        list.SetScrollBarWidth(20, true);
        list.SetItems(items, false, false, false);
    }
    ~RowList() { list.ClearItems(); }

    std::vector<CQVGuiControl> rows;
    CQVGuiListBox list;
};

void BM_ListBoxScrollStep(benchmark::State& state)
{
    RowList rows;
    bool down = true;
    for (auto _ : state) {
        rows.list.HandleInputEvent(down ? GuiEvent::kWheelToward : GuiEvent::kWheelAway, true);
        down = !down;
        benchmark::DoNotOptimize(rows.list.GetFirstVisibleRow());
    }
}
BENCHMARK(BM_ListBoxScrollStep)->Unit(benchmark::kMicrosecond);

void BM_DirectRowExtents(benchmark::State& state)
{
    RowList rows;
    std::int32_t shift = 0;
    for (auto _ : state) {
        shift = kRowHeight - shift;
        std::int32_t y = -shift;
        for (CQVGuiControl& row : rows.rows) {
            row.SetExtent({0, y, 380, kRowHeight});
            y += kRowHeight;
        }
        benchmark::DoNotOptimize(rows.rows.back().GetExtent());
    }
}
BENCHMARK(BM_DirectRowExtents)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"a one-row scroll of a 5,000-row list within 1.5x of 5,000 direct SetExtent calls on its rows",
     Bench::TimeWithin("BM_DirectRowExtents", "BM_ListBoxScrollStep", 1.5)},
});

ZEL_BENCHMARK_MAIN()
