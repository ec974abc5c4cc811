// The script interpreter beside Lua 5.4 on a loop-heavy and a call-heavy
// script (a summing loop of 10,000 turns and a recursive Fibonacci number):
// each benchmark runs the compiled script and the same algorithm in Lua in
// turn and prints both instruction rates and their ratio on one line. A
// third runs many short event scripts, each around one engine command,
// through RunNamedScript with the server's commands and AI master, in
// scripts per second.
#include <benchmark/benchmark.h>

#include <ctime>
#include <initializer_list>
#include <memory>
#include <string>

#include <lua.hpp>

#include "BenchmarkSupport.h"
#include "datatools/DataFolder.h"
#include "datatools/ScriptAssembler.h"
#include "resources/CExoResourceManager.h"
#include "script/CScriptVirtualMachine.h"
#include "script/CVirtualMachineInternal.h"
#include "server/app/CQVSAIMaster.h"
#include "server/commands/CQVVirtualMachineCommands.h"

namespace {

constexpr const char* kFolder = "{kTemporaryFolderType}\\zel-bench-script";
constexpr std::int64_t kBudget = std::int64_t{16} * 1024 * 1024;

// sum = 0; for (i = 0; i < turns; ++i) sum += i; leaves sum on the stack.
std::string SummingLoop(int turns)
{
    return R"(
        CONSTANT int 0
        CONSTANT int 0
    loop:
        COPY_TOP_SP -4 4
        CONSTANT int )" +
           std::to_string(turns) + R"(
        LESS ii
        JUMP_IF_ZERO done
        COPY_TOP_SP -8 4
        COPY_TOP_SP -8 4
        ADD ii
        COPY_DOWN_SP -12 4
        MOVE_SP -4
        INCREMENT_SP -4
        JUMP loop
    done:
        MOVE_SP -4
)";
}

// return fib(17), with fib(n) = n < 2 ? n : fib(n - 1) + fib(n - 2).
constexpr const char* kCallScript = R"(
        RESERVE int
        CONSTANT int 17
        JUMP_SUBROUTINE fib
        MOVE_SP -4
        RETURN
    fib:
        COPY_TOP_SP -4 4
        CONSTANT int 2
        LESS ii
        JUMP_IF_ZERO recurse
        COPY_TOP_SP -4 4
        COPY_DOWN_SP -12 4
        MOVE_SP -4
        RETURN
    recurse:
        RESERVE int
        COPY_TOP_SP -8 4
        CONSTANT int 1
        SUBTRACT ii
        JUMP_SUBROUTINE fib
        MOVE_SP -4
        RESERVE int
        COPY_TOP_SP -12 4
        CONSTANT int 2
        SUBTRACT ii
        JUMP_SUBROUTINE fib
        MOVE_SP -4
        ADD ii
        COPY_DOWN_SP -12 4
        MOVE_SP -4
        RETURN
)";

constexpr const char* kLuaSource = R"(
function loop()
    local sum = 0
    local i = 0
    while i < 10000 do
        sum = sum + i
        i = i + 1
    end
    return sum
end
function fib(n)
    if n < 2 then return n end
    return fib(n - 1) + fib(n - 2)
end
)";

// The short event scripts: three turns of the summing loop, then one math
// command whose result decides the int the script leaves.
constexpr int kShortScriptTurns = 3;

struct ShortScript {
    const char* name;
    const char* end;
};

constexpr ShortScript kShortScripts[] = {
    // AbsInt(-3) == 3
    {"short_abs", "NEGATE int\nCALL_COMMAND 77 1\nCONSTANT int 3\nEQUAL ii\nRETURN"},
    // SquareRoot(16.0) > 3.5
    {"short_sqrt", "MOVE_SP -4\nCONSTANT float 16.0\nCALL_COMMAND 76 1\n"
                   "CONSTANT float 3.5\nGREATER ff\nRETURN"},
    // Power(2.0, 10.0) > 1000.0
    {"short_pow", "MOVE_SP -4\nCONSTANT float 10.0\nCONSTANT float 2.0\nCALL_COMMAND 75 2\n"
                  "CONSTANT float 1000.0\nGREATER ff\nRETURN"},
    // CosDegrees(180.0) < 0.0
    {"short_cos", "MOVE_SP -4\nCONSTANT float 180.0\nCALL_COMMAND 68 1\n"
                  "CONSTANT float 0.0\nLESS ff\nRETURN"},
};

// The compiled scripts in a resource folder, made once for the run.
class ScriptFiles {
public:
    ScriptFiles()
    {
        Write("bench_loop", DataTools::AssembleScript(SummingLoop(10000) + "RETURN"));
        Write("bench_call", DataTools::AssembleScript(kCallScript));
        for (const ShortScript& script : kShortScripts) {
            Write(script.name, DataTools::AssembleScript(SummingLoop(kShortScriptTurns) + script.end));
        }
        m_manager = std::make_unique<CExoResourceManager>(kBudget);
        SetExoResourceManager(m_manager.get());
        m_manager->AddDirectorySource("BENCH:");
    }

    ~ScriptFiles()
    {
        SetExoResourceManager(nullptr);
    }

private:
    void Write(const std::string& name, const std::string& file)
    {
        DataTools::WriteDataFile(m_folder.Path() / (name + ".zqp"), file, nullptr);
    }

    Bench::BenchFolder m_folder{kFolder};
    std::unique_ptr<CExoResourceManager> m_manager;
};

ScriptFiles& Files()
{
    static ScriptFiles files;
    return files;
}

// Calls the global Lua function with the int arguments; its int result.
lua_Integer CallLua(lua_State* lua, const char* function, std::initializer_list<lua_Integer> arguments)
{
    lua_getglobal(lua, function);
    for (const lua_Integer argument : arguments) {
        lua_pushinteger(lua, argument);
    }
    if (lua_pcall(lua, static_cast<int>(arguments.size()), 1, 0) != LUA_OK) {
        lua_pop(lua, 1);
        return -1;
    }
    const lua_Integer value = lua_tointeger(lua, -1);
    lua_pop(lua, 1);
    return value;
}

std::int64_t g_luaInstructions = 0;

void CountLuaInstruction(lua_State*, lua_Debug*)
{
    ++g_luaInstructions;
}

// The instructions Lua's interpreter dispatches for one call, counted by a
// hook that runs at every instruction.
std::int64_t CountLuaInstructions(lua_State* lua, const char* function,
                                  std::initializer_list<lua_Integer> arguments)
{
    g_luaInstructions = 0;
    lua_sethook(lua, CountLuaInstruction, LUA_MASKCOUNT, 1);
    CallLua(lua, function, arguments);
    lua_sethook(lua, nullptr, 0, 0);
    return g_luaInstructions;
}

// The thread's processor time, so that a busy machine taking the processor
// away between the two sides does not count against either.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs the script and the Lua function in turn, so that both rates come
// from the same stretch of time on the same machine.
void CompareWithLua(benchmark::State& state, const char* script, const char* function,
                    std::initializer_list<lua_Integer> arguments, std::int32_t expected)
{
    Files();
    CScriptVirtualMachine machine;
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    luaL_dostring(lua, kLuaSource);
    const std::int64_t luaPerCall = CountLuaInstructions(lua, function, arguments);

    std::int64_t machineInstructions = 0;
    double machineSeconds = 0.0;
    double luaSeconds = 0.0;
    bool right = true;
    for (auto _ : state) {
        const double machineStart = ThreadSeconds();
        machine.RunNamedScript(script, kInvalidObjectId, 0);
        machineSeconds += ThreadSeconds() - machineStart;
        machineInstructions += machine.GetInternal().GetInstructionCount();

        const double luaStart = ThreadSeconds();
        const lua_Integer luaValue = CallLua(lua, function, arguments);
        luaSeconds += ThreadSeconds() - luaStart;
        right = right && luaValue == expected;
    }
    lua_close(lua);
    std::int32_t type = 0;
    std::int32_t value = 0;
    if (machine.GetIntResult(type, value) == 0 || value != expected || !right) {
        state.SkipWithError("a wrong result");
        return;
    }
    const double machineRate = static_cast<double>(machineInstructions) / machineSeconds;
    const double luaRate = static_cast<double>(luaPerCall * state.iterations()) / luaSeconds;
    state.counters["machine_instr/s"] = machineRate;
    state.counters["lua_instr/s"] = luaRate;
    state.counters["ratio"] = machineRate / luaRate;
    state.counters["lua_instr/call"] = static_cast<double>(luaPerCall);
    state.SetLabel("Lua instructions counted by a count hook");
}

void BM_ScriptVmLoop(benchmark::State& state)
{
    CompareWithLua(state, "bench_loop", "loop", {}, 49995000);
}

void BM_ScriptVmCalls(benchmark::State& state)
{
    CompareWithLua(state, "bench_call", "fib", {17}, 1597);
}

// The short scripts back to back, as the server's objects run their event
// scripts, for the benchmark's fixed number of runs.
void BM_ShortScripts(benchmark::State& state)
{
    Files();
    CQVSAIMaster aiMaster;
    CScriptVirtualMachine machine;
    CQVVirtualMachineCommands commands(&aiMaster);
    machine.SetCommandImplementer(&commands);
    SetScriptVirtualMachine(&machine);
    constexpr std::size_t kScriptCount = std::size(kShortScripts);
    std::size_t next = 0;
    std::int64_t succeeded = 0;
    for (auto _ : state) {
        succeeded += machine.RunNamedScript(kShortScripts[next].name, kInvalidObjectId, 0);
        next = next + 1 == kScriptCount ? 0 : next + 1;
    }
    SetScriptVirtualMachine(nullptr);
    if (succeeded != state.iterations()) {
        state.SkipWithError("a short script failed");
        return;
    }
    state.counters["scripts/s"] = benchmark::Counter(static_cast<double>(succeeded), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_ScriptVmLoop);
BENCHMARK(BM_ScriptVmCalls);
BENCHMARK(BM_ShortScripts)->Iterations(10000);
BENCHMARK(BM_ShortScripts)->Iterations(40000);
BENCHMARK(BM_ShortScripts)->Iterations(100000);

// The goals, printed beside the figures.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"the loop at least half Lua's instruction rate (ratio at least 0.5)",
     Bench::CounterBound("BM_ScriptVmLoop", "ratio", 0.5, true, "ratio %.2f")},
    {"the calls at least half Lua's instruction rate (ratio at least 0.5)",
     Bench::CounterBound("BM_ScriptVmCalls", "ratio", 0.5, true, "ratio %.2f")},
    {"short scripts per second flat from 10,000 to 100,000 runs (within 1.5x)",
     Bench::CounterWithin("BM_ShortScripts/iterations:10000", "BM_ShortScripts/iterations:100000", "scripts/s", 1.5,
                          Bench::Better::Higher)},
});

ZEL_BENCHMARK_MAIN()
