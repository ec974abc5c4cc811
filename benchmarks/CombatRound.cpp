// One server tick of combat for 100 creatures in 50 fighting pairs: every
// creature's round update with the strikes that fall due, and the attack
// action that starts a new round and resolves its strikes whenever a round
// has ended. Goal: within the AI master's 3,000 us budget of a tick.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "BenchmarkSupport.h"
#include "datatools/RuleTableSet.h"
#include "platform/WinRuntime.h"
#include "resources/CExoResourceManager.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectApplierRemover.h"
#include "server/rules/CQVRules.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSQueuedAction.h"

namespace {

// The folder is written to and also served through an alias, so the rule tables the server reads
// are those the constructor has just built there.
constexpr const char* kFolder = "Z:\\tmp\\zel_bench_combat";
constexpr std::size_t kResourceBudget = 64u * 1024 * 1024;
constexpr int kPairs = 50;
// A tick of a 30 frames a second server.
constexpr std::uint32_t kTickMs = 33;

// Takes the place of the per-type effect code: each override returns a fixed result and touches
// neither the object nor the effect data, so effect handling adds next to nothing to the measured
// tick.
class KeepEveryEffect : public CGameEffectApplierRemover {
public:
    void FillEffectTables() override {}
    std::int32_t ApplyEffectByType(CQVSObject*, CGameEffectData*, std::int32_t) override { return 0; }
    std::int32_t RemoveEffectByType(CQVSObject*, CGameEffectData*) override { return 1; }
};

// Owns the whole server side of the benchmark and installs its resource manager and rules as the
// process-wide ones. Only one may exist at a time, since a second would replace those globals and
// its destructor would null them under the first.
class CombatWorld {
public:
    CombatWorld() : m_folder(kFolder)
    {
        std::filesystem::create_directories(m_folder.Path());
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        // Row 20 is the base item that Make gives every blade; change the two together. The cells
        // describe one six-sided die of damage (NumDice 1, DieToRoll 6).
        DataTools::SetCells(set.tables["baseitems"].table, 20,
                            {{"label", "blade"}, {"WeaponWield", "1"}, {"WeaponType", "2"}, {"WeaponSize", "3"},
                             {"NumDice", "1"}, {"DieToRoll", "6"}, {"CritThreat", "2"}, {"CritHitMult", "2"},
                             {"DamageFlags", "2"}, {"ItemType", "1"}, {"Stacking", "1"}});
        DataTools::SetCells(set.tables["combatanimations"].table, 1, {{"Label", "slash"}, {"Strike0", "400"}});
        // The edits above are made in memory, so both have to come before this write to reach the
        // files.
        DataTools::WriteRuleTableSet(set, m_folder.Path(), nullptr);
        m_resources = std::make_unique<CExoResourceManager>(kResourceBudget);
        SetExoResourceManager(m_resources.get());
        m_resources->AddDirectorySource(CExoText(Bench::kAlias) + CExoText(":"));
        m_rules = std::make_unique<CQVRules>();
        SetRules(m_rules.get());
        m_server = std::make_unique<CServerExoApp>();
        m_server->GetAIMaster()->SetEffectHandler(std::make_unique<KeepEveryEffect>());
        for (int pair = 0; pair < kPairs; ++pair) {
            // Pair n stands at x = 5n and 5n + 1.2. Pair 3 is at 15 and 16.2 and pair 4 begins at
            // 20, so a fighter's partner is always nearer than any neighbour, 1.2 away against
            // 3.8.
            CQVSCreature& first = Make(static_cast<float>(pair) * 5.0f);
            CQVSCreature& second = Make(static_cast<float>(pair) * 5.0f + 1.2f);
            // Each fighter is told outright that it perceives the other, because Tick runs no
            // perception pass.
            first.AddPerceptionEntry(second.GetId(), 1, 1, 0, 0);
            second.AddPerceptionEntry(first.GetId(), 1, 1, 0, 0);
            m_pairs.push_back({&first, &second});
        }
    }

    ~CombatWorld()
    {
        // Creatures go before the blades they have equipped, and both before the server. Each
        // global is nulled just before its object is deleted, so it never dangles, while the
        // server's teardown still finds rules and resources in place.
        m_creatures.clear();
        m_items.clear();
        m_server.reset();
        SetRules(nullptr);
        m_rules.reset();
        SetExoResourceManager(nullptr);
        m_resources.reset();
    }

    CombatWorld(const CombatWorld&) = delete;
    CombatWorld& operator=(const CombatWorld&) = delete;

    // One tick: each fighter whose round is over attacks again, then every
    // round moves on by the tick, playing its due strikes.
    void Tick()
    {
        for (const auto& [first, second] : m_pairs) {
            // Both fighters get their attack before either round moves on, so neither side of a
            // pair is a tick ahead of the other.
            for (CQVSCreature* attacker : {first, second}) {
                CQVSCreature* const target = attacker == first ? second : first;
                CQVSCombatRound& round = attacker->GetCombatRound();
                if (round.roundStarted == 0) {
                    CQVSQueuedAction entry;
                    entry.type = kActionAttackObject;
                    // The parameters are positional: the target's id has to stay second of the
                    // ten.
                    entry.SetParameters(ActionParameters(
                        CQVSActionParameter::Int(0), CQVSActionParameter::Object(target->GetId()),
                        CQVSActionParameter::Int(1), CQVSActionParameter::Int(10009),
                        CQVSActionParameter::Int(1500), CQVSActionParameter::Int(1), CQVSActionParameter::Int(0),
                        CQVSActionParameter::Int(0), CQVSActionParameter::Int(4), CQVSActionParameter::Int(0)));
                    // The action is run at once from a local entry and never enters the creature's
                    // queue.
                    attacker->RunAttackAction(entry);
                }
            }
            for (CQVSCreature* fighter : {first, second}) {
                // Simulated time is fixed, whatever the tick really costs: 30 ticks move a round
                // on by 990 ms.
                fighter->elapsedMs = kTickMs;
                fighter->UpdateCombatRound();
                // The blows land on creatures that never fall.
                fighter->hitPoints = 1000000;
            }
        }
        // Nothing here processes the queue, so events left by the strikes would pile up from tick
        // to tick and distort later timings. The clearing counts toward the measured time.
        m_server->GetAIMaster()->ClearEventQueue();
    }

    // Every round ends, so that the next tick starts them all again.
    void EndAllRounds()
    {
        for (const auto& [first, second] : m_pairs) {
            for (CQVSCreature* fighter : {first, second}) {
                fighter->GetCombatRound().EndCombatRound(0);
                // The old target is forgotten too, so the next attack does not start with it still
                // set.
                fighter->attackTarget = kInvalidObjectId;
            }
        }
    }

private:
    CQVSCreature& Make(float x)
    {
        auto creature = std::make_unique<CQVSCreature>();
        creature->SetPosition(Vector{x, 0.0f, 0.0f}, 0, 1);
        creature->hitPoints = 1000000;
        creature->playerControlled = 1;
        auto blade = std::make_unique<CQVSItem>();
        blade->baseItem = 20;
        // The inventory is given the blade itself, not its ownership. Moving the unique_ptr into
        // m_items afterwards leaves the blade at the same address.
        creature->GetInventory().SetEquippedItem(CQVInventory::kSlotRightHand, *blade);
        m_items.push_back(std::move(blade));
        m_creatures.push_back(std::move(creature));
        return *m_creatures.back();
    }

    Bench::BenchFolder m_folder;
    std::unique_ptr<CExoResourceManager> m_resources;
    std::unique_ptr<CQVRules> m_rules;
    std::unique_ptr<CServerExoApp> m_server;
    std::vector<std::unique_ptr<CQVSItem>> m_items;
    std::vector<std::unique_ptr<CQVSCreature>> m_creatures;
    // Borrowed pointers into m_creatures. They survive that vector's growth, because only the
    // unique_ptrs move and not the creatures.
    std::vector<std::pair<CQVSCreature*, CQVSCreature*>> m_pairs;
};

void BM_CombatTick(benchmark::State& state)
{
    CombatWorld world;
    // A fixed seed, set after the world is built, gives each run the same random sequence from its
    // first tick.
    Zel::srand(1);
    for (auto _ : state) {
        world.Tick();
    }
}
BENCHMARK(BM_CombatTick)->Unit(benchmark::kMicrosecond);

// The heaviest tick: all 100 creatures start their rounds and resolve their
// strikes in it.
void BM_CombatTickAllRoundsStart(benchmark::State& state)
{
    CombatWorld world;
    Zel::srand(1);
    for (auto _ : state) {
        // Ending the rounds is kept out of the figure; only the tick that restarts them is timed.
        state.PauseTiming();
        world.EndAllRounds();
        state.ResumeTiming();
        world.Tick();
    }
}
BENCHMARK(BM_CombatTickAllRoundsStart)->Unit(benchmark::kMicrosecond);

} // namespace

// The goals, printed beside the figures.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"100 creatures in 50 pairs: one tick of combat within 3,000 us", Bench::TimeAtMost("BM_CombatTick", 3000.0)},
    {"100 creatures in 50 pairs all starting their rounds: one tick within 3,000 us",
     Bench::TimeAtMost("BM_CombatTickAllRoundsStart", 3000.0)},
});

ZEL_BENCHMARK_MAIN()
