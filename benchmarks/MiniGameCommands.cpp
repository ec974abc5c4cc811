// The mini-game's getters as scripts call them, beside the plainest engine
// command: a compiled script of 1,000 calls taking turns over eight
// follower getters (hit points, maximum, loops, gun banks, invincibility,
// the kind tests), each through the interpreter, the command table and the
// mini-game link to the object table, against a script of 1,000 calls of
// AbsInt, both run with RunNamedScript on the server's command implementer.
// For the figures only, the getters' calls straight from the command table,
// without the interpreter.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "BenchmarkSupport.h"
#include "datatools/DataFolder.h"
#include "datatools/ScriptAssembler.h"
#include "minigames/CQVMiniGameScriptLink.h"
#include "minigames/CQVTrackFollower.h"
#include "resources/CExoResourceManager.h"
#include "script/CScriptVirtualMachine.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/CServerMiniGameLink.h"

namespace {

constexpr const char* kFolder = "{kTemporaryFolderType}\\zel-bench-minigame-commands";
constexpr std::int64_t kBudget = std::int64_t{4} * 1024 * 1024;
constexpr int kCalls = 1000;
constexpr std::int32_t kAbsInt = 77;
// GetMGFollowerHitPoints, GetMGFollowerMaxHitPoints, GetMGFollowerNumLoops,
// GetMGFollowerGunBankCount, IsMGFollowerInvincible, IsMGTrackFollower,
// IsMGPlayer, IsMGEnemy: one object argument, an int result.
constexpr std::int32_t kIntGetters[] = {616, 617, 621, 624, 665, 599, 600, 601};
constexpr std::size_t kGetterCount = std::size(kIntGetters);

// kCalls calls taking turns over the commands, each pushing its argument,
// calling and dropping the result; the script leaves nothing.
template <std::size_t count>
std::string CallsScript(const char* argument, const std::int32_t (&commands)[count])
{
    std::string source;
    for (int call = 0; call < kCalls; ++call) {
        const std::int32_t command = commands[static_cast<std::size_t>(call) % count];
        source += std::string("CONSTANT ") + argument + "\nCALL_COMMAND " + std::to_string(command) + " 1\nMOVE_SP -4\n";
    }
    return source + "RETURN\n";
}

// The scripts in a resource folder; a script machine with the server's
// commands and the mini-game link over one enemy of no race (the object
// table still numbers it), which runs the getters' script as its caller.
class GetterWorld {
public:
    GetterWorld() : m_link([] { return nullptr; })
    {
        constexpr std::int32_t kAbsIntOnly[] = {kAbsInt};
        Write("bench_absint", CallsScript("int -3", kAbsIntOnly));
        // Object constant 0 is the running script's caller.
        Write("bench_getters", CallsScript("object 0", kIntGetters));
        m_manager = std::make_unique<CExoResourceManager>(kBudget);
        SetExoResourceManager(m_manager.get());
        m_manager->AddDirectorySource("BENCH:");
        m_machine.SetCommandImplementer(&m_commands);
        SetScriptVirtualMachine(&m_machine);
        SetServerMiniGameLink(&m_link);
        m_enemy = std::make_unique<CQVMiniEnemy>(nullptr);
    }
    ~GetterWorld()
    {
        m_enemy.reset();
        SetServerMiniGameLink(nullptr);
        SetScriptVirtualMachine(nullptr);
        SetExoResourceManager(nullptr);
    }
    GetterWorld(const GetterWorld&) = delete;
    GetterWorld& operator=(const GetterWorld&) = delete;

    CScriptVirtualMachine& Machine() { return m_machine; }
    CQVVirtualMachineCommands& Commands() { return m_commands; }
    ObjectId Enemy() const { return static_cast<ObjectId>(m_enemy->GetIndex()); }

private:
    void Write(const std::string& name, const std::string& source) const
    {
        DataTools::WriteDataFile(m_folder.Path() / (name + ".zqp"), DataTools::AssembleScript(source), nullptr);
    }

    Bench::BenchFolder m_folder{kFolder};
    std::unique_ptr<CExoResourceManager> m_manager;
    CQVVirtualMachineCommands m_commands;
    CScriptVirtualMachine m_machine;
    CQVMiniGameScriptLink m_link;
    std::unique_ptr<CQVMiniEnemy> m_enemy;
};

void RunCallsScript(benchmark::State& state, const char* name, bool asEnemy)
{
    GetterWorld world;
    const CExoText script(name);
    std::int32_t succeeded = 0;
    for (auto _ : state) {
        succeeded += world.Machine().RunNamedScript(script, asEnemy ? world.Enemy() : kInvalidObjectId, 1);
    }
    if (succeeded != static_cast<std::int32_t>(state.iterations())) {
        state.SkipWithError("a script did not run to its end");
    }
}

void BM_AbsIntScript(benchmark::State& state)
{
    RunCallsScript(state, "bench_absint", false);
}
BENCHMARK(BM_AbsIntScript)->Repetitions(5)->Unit(benchmark::kMicrosecond);

void BM_MiniGameGettersScript(benchmark::State& state)
{
    RunCallsScript(state, "bench_getters", true);
}
BENCHMARK(BM_MiniGameGettersScript)->Repetitions(5)->Unit(benchmark::kMicrosecond);

// The mixed calls straight from the command table: the stack and the
// commands alone.

void BM_MiniGameGettersDispatch(benchmark::State& state)
{
    GetterWorld world;
    const ObjectId enemy = world.Enemy();
    std::int32_t sum = 0;
    for (auto _ : state) {
        for (int call = 0; call < kCalls; ++call) {
            world.Machine().PushObjectId(enemy);
            world.Commands().DispatchCommand(kIntGetters[static_cast<std::size_t>(call) % kGetterCount], 1);
            std::int32_t value = 0;
            world.Machine().PopInt(value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    if (sum == 0) {
        state.SkipWithError("the getters found no enemy");
    }
}
BENCHMARK(BM_MiniGameGettersDispatch)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kInterleaved = Bench::InterleaveRepetitions();

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"a script's 1,000 mini-game getters within 1.5x of its 1,000 AbsInt calls",
     Bench::TimeWithin("BM_AbsIntScript", "BM_MiniGameGettersScript", 1.5)},
});

ZEL_BENCHMARK_MAIN()
