// A world fuzz target's per-input function run over the target's seeds, as
// the fuzzer runs it but without the fuzzer's instrumentation: one program
// per target (bench_WorldFuzz_<name>), built from the target's own source
// and its seeds' source. Each iteration is one input, the seeds taken in
// turn; the goal is a rate of inputs a second.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "FuzzSeeds.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// The target's seeds, registered by its seeds' source.
std::vector<std::string>& Seeds()
{
    static std::vector<std::string> seeds;
    return seeds;
}

constexpr double kGoalInputsPerSecond = 100.0;

void BM_WorldFuzzInputs(benchmark::State& state)
{
    if (Seeds().empty()) {
        state.SkipWithError("the target has no seeds");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& seed = Seeds()[next++ % Seeds().size()];
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size());
    }
    state.counters["inputs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WorldFuzzInputs)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

bool FuzzSeeds::Register(const char* target, SeedMaker maker)
{
    if (std::string(target) == ZEL_FUZZ_TARGET_NAME) {
        Seeds() = maker();
    }
    return true;
}

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {std::string(ZEL_FUZZ_TARGET_NAME) + " fuzz target: at least 100 inputs a second over its seeds",
     Bench::CounterBound("BM_WorldFuzzInputs/real_time", "inputs/s", kGoalInputsPerSecond, true, "%.0f inputs/s")},
});

int main(int argc, char** argv)
{
    // The targets' set-up sends the standard output to the null device, as
    // the engine's prints would drown the fuzzer's: the figures keep theirs.
    const int output = dup(STDOUT_FILENO);
    LLVMFuzzerInitialize(&argc, &argv);
    std::fflush(stdout);
    dup2(output, STDOUT_FILENO);
    close(output);
    return Bench::RunMain(argc, argv);
}
