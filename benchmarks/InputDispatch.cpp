// The client's input dispatch: 64 pointer events a frame (wheel steps and
// presses and releases of the alternate button, posted to the input object
// as the render window posts them) dispatched by the client core to the key
// actions and a GUI director with the pointer following after each, beside
// the same 64 events only read from the input object. The dispatch costs at
// most twice as much as reading them (the goal printed with the figures).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "BenchmarkSupport.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "exobase/CExoInput.h"
#include "exobase/CExoInputEventDesc.h"
#include "exobase/CExoSystem.h"
#include "exobase/InputControls.h"
#include "gui/CQVGuiDirector.h"
#include "platform/PlatformCore.h"
#include "platform/win32/WindowMessageCodes.h"

namespace {

constexpr std::int32_t kAltButtonEvent = 68;
constexpr std::int32_t kWheelEvent = 70;
// Four events a round.
constexpr int kRounds = 16;
constexpr int kEvents = kRounds * 4;
constexpr std::uint32_t kWheelStepUp = 0x00780000u;
constexpr std::uint32_t kWheelStepDown = 0xFF880000u;

// A client in the game's input mode with its GUI director, and the input
// object the program keeps with the two pointer events filed for play.
struct InputWorld {
    InputWorld()
    {
        Zel::InitPlatform();
        SetExoSystem(&system);
        SetExoInput(std::make_unique<CExoInput>(nullptr, nullptr));
        CExoInput& input = *GetExoInput();
        input.SetAcquired(true);
        input.AddEventDesc(kAltButtonEvent, kInputEventButton, kInputDeviceMouse, kMouseRightButtonControl,
                           kNoInputControl);
        input.AddEventDesc(kWheelEvent, kInputEventValue, kInputDeviceMouse, kMouseWheelControl, kNoInputControl);
        input.AddEventToClass(kAltButtonEvent, CClientAppCore::kInputModeGame);
        input.AddEventToClass(kWheelEvent, CClientAppCore::kInputModeGame);
        client = std::make_unique<CClientExoApp>();
        CClientAppCore& core = *client->GetCore();
        core.options = std::make_unique<CQVClientOptions>();
        director = std::make_unique<CQVGuiDirector>(client.get());
        director->SetScreenSize(1024, 768);
        core.guiDirector = director.get();
        core.inputMode = CClientAppCore::kInputModeGame;
    }

    ~InputWorld()
    {
        client->GetCore()->guiDirector = nullptr;
        director.reset();
        client.reset();
        SetExoInput(nullptr);
        SetExoSystem(nullptr);
    }

    // One frame's events, as the render window hands them over.
    static void Post()
    {
        CExoInput& input = *GetExoInput();
        const std::uint32_t at = (300u << 16) | 400u;
        for (int round = 0; round < kRounds; ++round) {
            input.PostWindowEvent(WM_MOUSEWHEEL, kWheelStepUp, at);
            input.PostWindowEvent(WM_MOUSEWHEEL, kWheelStepDown, at);
            input.PostWindowEvent(WM_RBUTTONDOWN, 0, at);
            input.PostWindowEvent(WM_RBUTTONUP, 0, at);
        }
    }

    CExoSystem system;
    std::unique_ptr<CClientExoApp> client;
    std::unique_ptr<CQVGuiDirector> director;
};

void BM_ReadInputEvents(benchmark::State& state)
{
    InputWorld world;
    int read = 0;
    for (auto _ : state) {
        InputWorld::Post();
        int count = 0;
        const CExoArray<CExoInputEventRecord> events = GetExoInput()->GetEvents(count, CClientAppCore::kInputModeGame);
        benchmark::DoNotOptimize(events.GetCount());
        read = count;
    }
    state.counters["events"] = read;
    if (read != kEvents)
        state.SkipWithError("the input object did not report every event");
}
BENCHMARK(BM_ReadInputEvents)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_DispatchInputEvents(benchmark::State& state)
{
    InputWorld world;
    CClientAppCore& core = *world.client->GetCore();
    for (auto _ : state) {
        InputWorld::Post();
        core.DispatchInput(*world.client, 1.0f / 60.0f);
    }
    // Every event was taken: nothing is left for a last read.
    int left = 0;
    GetExoInput()->GetEvents(left, CClientAppCore::kInputModeGame);
    state.counters["left"] = left;
    if (left != 0)
        state.SkipWithError("the dispatch left events unread");
}
BENCHMARK(BM_DispatchInputEvents)->Unit(benchmark::kMicrosecond)->Repetitions(5);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"DispatchInput of 64 events within 2x of reading them (GetEvents of the same 64)",
     Bench::TimeWithin("BM_ReadInputEvents", "BM_DispatchInputEvents", 2.0)},
});

ZEL_BENCHMARK_MAIN()
