// The scripts' searches over an area's objects: the nearest creature to a
// creature and the first object inside a sphere, among 100 and among 1,000
// creatures 1 m apart along x. Both walk only the window of the area's
// x-sorted list that can hold an answer, so the larger row costs about what
// the smaller one does (the goals printed with the figures).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchmarkSupport.h"
#include "exobase/CExoSystem.h"
#include "net/CBaseExoApp.h"
#include "net/CNetLayer.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVSLocation.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"

namespace {

constexpr std::int32_t kGetNearestCreature = 38;
constexpr std::int32_t kGetFirstObjectInShape = 128;
constexpr std::int32_t kSphere = 9;

// The local player's end of the transport; what it receives is dropped.
class SilentClient : public CBaseExoApp {
public:
    // The override is const but must hand out a mutable pointer to its own member, hence the cast.
    CNetLayer* GetNetLayer() const override { return const_cast<CNetLayer*>(&net); }
    std::int32_t HandleMessage(std::uint32_t, const std::uint8_t*, std::uint32_t, std::int32_t) override { return 1; }
    void HandlePlayerConnection(std::uint32_t, std::int32_t) override {}

    CNetLayer net;
};

// A started server whose module's area holds a row of creatures, the local
// player controlling the first.
class SearchWorld {
public:
    // Count must be at least 1, since front() is called on the row whenever a player has joined.
    explicit SearchWorld(int count)
    {
        SetExoSystem(&m_system);
        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        // The client attaches and connects before the tick runs, so that the server's tick can
        // deal with the connection before the player list is read.
        m_client.net.Attach(&m_client);
        m_client.net.Connect(CExoText("Bench"), CExoText(), CNetLayer::kConnectionPlayer);
        m_server->GetCore()->RunTick();
        m_server->GetCore()->module = std::make_unique<CQVSModule>();
        m_area = std::make_unique<CQVSArea>(CResName(""), 0, kInvalidObjectId);
        m_server->GetCore()->module->SetCurrentArea(m_area.get());
        for (int n = 0; n < count; ++n) {
            auto creature = std::make_unique<CQVSCreature>();
            creature->AssignArea(m_area.get());
            // Creature n stands at x = n. Its position is set before the attach, so the area
            // receives it already in its final place.
            creature->SetPosition(Vector{static_cast<float>(n), 0.0f, 0.0f}, 0, 1);
            creature->hitPoints = 10;
            // The area is given only the id; m_creatures owns the object. The id must be read
            // before the move below, which leaves the local pointer empty.
            m_area->AttachObject(creature->GetId(), 0);
            m_creatures.push_back(std::move(creature));
        }
        // Joining is not taken for granted: without a player the row is still built, and HasPlayer
        // tells the caller.
        if (!m_server->GetPlayers().empty()) {
            m_server->GetPlayers().front()->SetControlledCreature(m_creatures.front()->GetId());
        }
    }

    ~SearchWorld()
    {
        // The creatures go while their area and server still exist. The module then lets go of the
        // area before it is deleted, so it keeps no dangling pointer, and the global system is
        // cleared last, while m_system is still alive.
        m_creatures.clear();
        m_server->GetCore()->module->SetCurrentArea(nullptr);
        m_area.reset();
        m_server->TearDown();
        m_server.reset();
        SetExoSystem(nullptr);
    }

    SearchWorld(const SearchWorld&) = delete;
    SearchWorld& operator=(const SearchWorld&) = delete;

    bool HasPlayer() const { return !m_server->GetPlayers().empty(); }
    // The index is not checked and must be below the count given to the constructor.
    ObjectId CreatureAt(int index) const { return m_creatures[static_cast<std::size_t>(index)]->GetId(); }
    // This is the global machine, which this class never installs itself, so it is usable only
    // after the constructor has started the server.
    CScriptVirtualMachine& Machine() { return *GetScriptVirtualMachine(); }
    CQVVirtualMachineCommands& Commands() { return *m_server->GetCore()->GetCommandSet(); }

private:
    // Members are destroyed in reverse order, so the system and the client's network layer outlive
    // the server that uses them.
    CExoSystem m_system;
    SilentClient m_client;
    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CQVSArea> m_area;
    std::vector<std::unique_ptr<CQVSCreature>> m_creatures;
};

void BM_GetNearestCreature(benchmark::State& state)
{
    SearchWorld world(static_cast<int>(state.range(0)));
    // Creature 50 is at x = 50, with 49 and 51 each 1 m away, in the row of 100 as in the row of
    // 1,000. The answer therefore lies equally near in both sizes.
    const ObjectId target = world.CreatureAt(50);
    ObjectId found = kInvalidObjectId;
    for (auto _ : state) {
        // The second nearest of any race: a creature of the row beside it.
        world.Machine().PushInt(2);
        world.Machine().PushObjectId(target);
        world.Machine().PushInt(0);
        world.Machine().PushInt(0);
        // The 4 matches the four values pushed above. Popping the result afterwards keeps the
        // stack from growing from one iteration to the next.
        world.Commands().DispatchCommand(kGetNearestCreature, 4);
        world.Machine().PopObjectId(found);
        benchmark::DoNotOptimize(found);
    }
    // Every iteration asks the same question, so checking the last answer is enough to fail a row
    // that found nothing.
    if (found == kInvalidObjectId) {
        state.SkipWithError("no creature was found");
    }
}
// Each argument becomes the creature count and must exceed 50, the index of the target.
BENCHMARK(BM_GetNearestCreature)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_GetFirstObjectInShape(benchmark::State& state)
{
    SearchWorld world(static_cast<int>(state.range(0)));
    if (!world.HasPlayer()) {
        state.SkipWithError("the player did not join");
        return;
    }
    CQVSLocation centre;
    // With the radius of 3 pushed below, the sphere spans x = 47.2 to 53.2 and so covers creatures
    // 48 to 53 in both sizes.
    centre.position = Vector{50.2f, 0.0f, 0.0f};
    ObjectId found = kInvalidObjectId;
    for (auto _ : state) {
        world.Machine().PushVector(Vector{});
        world.Machine().PushInt(1);
        world.Machine().PushInt(0);
        // The location is passed by address; centre is declared outside the loop, so it stays
        // valid through every call.
        world.Machine().PushStructure(ScriptVm::kStructureLocation, &centre);
        world.Machine().PushFloat(3.0f);
        world.Machine().PushInt(kSphere);
        // Six values were pushed, the vector counting as one; the shape, pushed last, is on top of
        // the stack.
        world.Commands().DispatchCommand(kGetFirstObjectInShape, 6);
        world.Machine().PopObjectId(found);
        benchmark::DoNotOptimize(found);
    }
    if (found == kInvalidObjectId) {
        state.SkipWithError("no object was found in the sphere");
    }
}
BENCHMARK(BM_GetFirstObjectInShape)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

// The suffixes are the Arg values. If a search among 100 took 5 microseconds, one among 1,000
// could take up to 10, whereas a walk over the whole list would visit ten times as many creatures.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"the nearest creature among 1,000 within 2x of among 100",
     Bench::TimeWithin("BM_GetNearestCreature/100", "BM_GetNearestCreature/1000", 2.0)},
    {"the first object in a sphere among 1,000 within 2x of among 100",
     Bench::TimeWithin("BM_GetFirstObjectInShape/100", "BM_GetFirstObjectInShape/1000", 2.0)},
});

ZEL_BENCHMARK_MAIN()
