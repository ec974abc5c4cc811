// A creature's effect bonus totals of each kind, with four effects of the
// kind among 10 and among 200 effects of other types, half below the kind's
// types and half above. The start index bounds the walk, so the two sizes
// should cost about the same.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "BenchmarkSupport.h"
#include "exobase/CExoSystem.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectApplierRemover.h"
#include "server/rules/CGameEffectData.h"

namespace {

class KeepEveryEffect : public CGameEffectApplierRemover {
public:
    void FillEffectTables() override {}
    std::int32_t ApplyEffectByType(CQVSObject*, CGameEffectData*, std::int32_t) override { return 0; }
    std::int32_t RemoveEffectByType(CQVSObject*, CGameEffectData*) override { return 1; }
};

class BenchServer {
public:
    BenchServer()
    {
        SetExoSystem(&m_system);
        m_server = std::make_unique<CServerExoApp>();
        m_server->GetAIMaster()->SetEffectHandler(std::make_unique<KeepEveryEffect>());
    }
    ~BenchServer()
    {
        m_server.reset();
        SetExoSystem(nullptr);
    }
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

private:
    CExoSystem m_system;
    std::unique_ptr<CServerExoApp> m_server;
};

// The increase type of each bonus kind, by kind.
constexpr std::uint16_t kIncreaseTypes[] = {0, 10, 13, 26, 36, 55};

void Apply(CQVSCreature& creature, std::uint16_t type, std::int32_t spellId)
{
    auto* effect = new CGameEffectData(1);
    effect->type = type;
    effect->spellId = spellId;
    effect->SetInt(0, 2);
    effect->SetInt(1, 0x8);
    effect->SetInt(2, 0);
    creature.ApplyGameEffect(effect, 0, 0);
}

void BM_SumEffectBonuses(benchmark::State& state)
{
    BenchServer server;
    const auto kind = static_cast<std::int32_t>(state.range(0));
    const auto others = static_cast<std::int32_t>(state.range(1));
    const std::uint16_t increase = kIncreaseTypes[kind];
    CQVSCreature creature;
    for (std::int32_t n = 0; n < others; ++n) {
        // Other types: 1-9 below, 60-99 above every bonus kind's types.
        Apply(creature, static_cast<std::uint16_t>(n % 2 == 0 ? 1 + n % 9 : 60 + n % 40), -1);
    }
    for (std::int32_t n = 0; n < 4; ++n) {
        Apply(creature, static_cast<std::uint16_t>(increase + n % 2), n < 2 ? 7 : -1);
    }
    for (auto _ : state) {
        std::int32_t spread = 0;
        benchmark::DoNotOptimize(creature.SumEffectBonuses(kind, nullptr, &spread, 0, 1, 0, 0, 0, 0, 0));
    }
}
BENCHMARK(BM_SumEffectBonuses)
    ->ArgNames({"kind", "others"})
    ->ArgsProduct({{1, 2, 3, 4, 5}, {10, 200}});

} // namespace

// The goals, printed beside the figures.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"bonus kind 1: among 200 other effects within 1.5x of among 10",
     Bench::TimeWithin("BM_SumEffectBonuses/kind:1/others:10", "BM_SumEffectBonuses/kind:1/others:200", 1.5)},
    {"bonus kind 2: among 200 other effects within 1.5x of among 10",
     Bench::TimeWithin("BM_SumEffectBonuses/kind:2/others:10", "BM_SumEffectBonuses/kind:2/others:200", 1.5)},
    {"bonus kind 3: among 200 other effects within 1.5x of among 10",
     Bench::TimeWithin("BM_SumEffectBonuses/kind:3/others:10", "BM_SumEffectBonuses/kind:3/others:200", 1.5)},
    {"bonus kind 4: among 200 other effects within 1.5x of among 10",
     Bench::TimeWithin("BM_SumEffectBonuses/kind:4/others:10", "BM_SumEffectBonuses/kind:4/others:200", 1.5)},
    {"bonus kind 5: among 200 other effects within 1.5x of among 10",
     Bench::TimeWithin("BM_SumEffectBonuses/kind:5/others:10", "BM_SumEffectBonuses/kind:5/others:200", 1.5)},
});

ZEL_BENCHMARK_MAIN()
