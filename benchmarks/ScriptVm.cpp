// The script interpreter on a loop-heavy and a call-heavy script, in
// instructions per second, beside the same two algorithms in Lua 5.4: a
// summing loop of 10,000 turns and a recursive Fibonacci number.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <lua.hpp>

#include "BenchmarkSupport.h"
#include "datatools/DataFolder.h"
#include "datatools/ScriptAssembler.h"
#include "resources/CExoResourceManager.h"
#include "script/CScriptVirtualMachine.h"
#include "script/CVirtualMachineInternal.h"

namespace {

constexpr const char* kFolder = "{kTemporaryFolderType}\\zel-bench-script";
constexpr std::int64_t kBudget = std::int64_t{16} * 1024 * 1024;

// sum = 0; for (i = 0; i < 10000; ++i) sum += i; return sum.
constexpr const char* kLoopScript = R"(
        CONSTANT int 0
        CONSTANT int 0
    loop:
        COPY_TOP_SP -4 4
        CONSTANT int 10000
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
        RETURN
)";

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

// The two compiled scripts in a resource folder, made once for the run.
class ScriptFiles {
public:
    ScriptFiles()
    {
        DataTools::WriteDataFile(m_folder.Path() / "bench_loop.zqp",
                                 DataTools::AssembleScript(kLoopScript), nullptr);
        DataTools::WriteDataFile(m_folder.Path() / "bench_call.zqp",
                                 DataTools::AssembleScript(kCallScript), nullptr);
        m_manager = std::make_unique<CExoResourceManager>(kBudget);
        SetExoResourceManager(m_manager.get());
        m_manager->AddDirectorySource("BENCH:");
    }

    ~ScriptFiles()
    {
        SetExoResourceManager(nullptr);
    }

private:
    Bench::BenchFolder m_folder{kFolder};
    std::unique_ptr<CExoResourceManager> m_manager;
};

ScriptFiles& Files()
{
    static ScriptFiles files;
    return files;
}

void RunScript(benchmark::State& state, const char* name, std::int32_t expected)
{
    Files();
    CScriptVirtualMachine machine;
    std::int64_t instructions = 0;
    for (auto _ : state) {
        machine.RunNamedScript(name, kInvalidObjectId, 0);
        instructions += machine.GetInternal().GetInstructionCount();
    }
    std::int32_t type = 0;
    std::int32_t value = 0;
    if (machine.GetIntResult(type, value) == 0 || value != expected) {
        state.SkipWithError("the script gave the wrong result");
    }
    state.counters["instructions/s"] =
        benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
}

void RunLua(benchmark::State& state, const char* call, lua_Integer expected)
{
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    luaL_dostring(lua, kLuaSource);
    lua_Integer value = 0;
    for (auto _ : state) {
        luaL_dostring(lua, call);
        value = lua_tointeger(lua, -1);
        lua_pop(lua, 1);
    }
    if (value != expected) {
        state.SkipWithError("Lua gave the wrong result");
    }
    lua_close(lua);
}

void BM_ScriptVmLoop(benchmark::State& state)
{
    RunScript(state, "bench_loop", 49995000);
}

void BM_ScriptVmCalls(benchmark::State& state)
{
    RunScript(state, "bench_call", 1597);
}

void BM_LuaLoop(benchmark::State& state)
{
    RunLua(state, "return loop()", 49995000);
}

void BM_LuaCalls(benchmark::State& state)
{
    RunLua(state, "return fib(17)", 1597);
}

} // namespace

BENCHMARK(BM_ScriptVmLoop);
BENCHMARK(BM_LuaLoop);
BENCHMARK(BM_ScriptVmCalls);
BENCHMARK(BM_LuaCalls);
BENCHMARK_MAIN();
