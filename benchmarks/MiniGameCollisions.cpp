// The mini-game's collision pass: CheckCollisions with 200 bullets in
// flight, 30 enemies (trigger volumes, so that each is swept against the
// player) and 40 obstacles, none of them touched, beside the same segment
// tests of every bullet against every target's "hitbullet" part, the
// player's against every obstacle's "hitbump" and the 30 swept-sphere tests,
// in a plain loop over the gobs (the enemies' hit volumes enlarged by the
// normal difficulty's scale, as the pass enlarges them). The pass should take at most 1.5 times as
// long. Both run nine times, their runs shuffled together, and are judged
// by their medians.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "datatools/DataFolder.h"
#include "datatools/MiniGameData.h"
#include "exobase/GeometricQueries.h"
#include "minigames/CQVMGBehaviors.h"
#include "minigames/CQVMiniGame.h"
#include "minigames/CQVTrackFollower.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"
#include "render/scene/Gob.h"
#include "render/scene/SceneHitTest.h"
#include "resources/CExoResourceManager.h"

namespace {

constexpr int kBullets = 200;
constexpr int kEnemies = 30;
constexpr int kObstacles = 40;
constexpr int kRepetitions = 9;

void CacheModel(const DataTools::ModelSpec& spec)
{
    DataTools::BinaryModelFiles files = DataTools::WriteBinaryModel(spec);
    if (Model* const model = LoadModelStream(fmemopen(files.mdl.data(), files.mdl.size(), "rb"),
                                             fmemopen(files.mdx.data(), files.mdx.size(), "rb"))) {
        model->AddReference();
    }
}

// The race: the player at the origin, the enemies in a ring 20 to 30 units
// out, the obstacles in a wider ring, and the bullets flying straight up
// between them, each meeting the bounds of a target or two but no box.
class CollisionWorld {
public:
    CollisionWorld() : m_folder("{kApplicationSupportFolderType}\\benchminigame"), m_manager(64 * 1024 * 1024)
    {
        SetExoResourceManager(&m_manager);
        using namespace DataTools;
        for (const ModelSpec& spec :
             {MiniGameTrackModel("bm_track", 20.0f, 2.0f), MiniGameVehicleModel("bm_car", "bm_red", 1.0f, false),
              MiniGameBulletModel("bm_shot", "bm_yellow"), MiniGameObstacleModel("bm_rock")}) {
            CacheModel(spec);
        }
        MiniGameBlock block;
        block.player.models = {{"bm_car", 1}};
        block.player.track = "bm_track";
        block.player.fields = {GffField::Float("Sphere_Radius", 1.0f)};
        for (int i = 0; i < kEnemies; ++i) {
            MiniGameFollower enemy;
            enemy.models = {{"bm_car", 1}};
            enemy.track = "bm_track";
            enemy.fields = {GffField::Float("Sphere_Radius", 1.0f), GffField::UInt8("Trigger", 1)};
            block.enemies.push_back(enemy);
        }
        std::string error;
        WriteDataFile(m_folder.Path() / "bm_race.are", BuildMiniGameAreaFile(block), &error);
        m_manager.AddDirectorySource(CExoText("BENCH:"));
        m_game = std::make_unique<CQVMiniGame>(nullptr);
        m_game->SetResName(CResName("bm_race"));
        for (int i = 0; i < kObstacles; ++i) {
            const float angle = static_cast<float>(i) * 0.157f;
            m_game->AddObstacle("bm_rock", Vector{40.0f * std::cos(angle), 40.0f * std::sin(angle), 0.0f});
        }
        if (!m_game->Load()) {
            std::fprintf(stderr, "The benchmark's race does not load\n");
            return;
        }
        Place(*m_game->GetPlayer(), {0.0f, 0.0f, 0.0f}, {0.0f, 0.1f, 0.0f});
        for (int i = 0; i < kEnemies; ++i) {
            const float angle = static_cast<float>(i) * 0.209f;
            const float distance = 20.0f + static_cast<float>(i % 10);
            const Vector at{distance * std::cos(angle), distance * std::sin(angle), 0.0f};
            Place(*m_game->GetEnemy(i), at, at + Vector{0.1f, 0.0f, 0.0f});
        }
        CQVMGBulletDefinition shot;
        shot.damage = 1;
        shot.speed = 10.0f;
        shot.lifespan = 100.0f;
        shot.targetType = 3;
        for (int i = 0; i < kBullets; ++i) {
            const float angle = static_cast<float>(i) * 0.031f;
            const Vector from{31.0f * std::cos(angle), 31.0f * std::sin(angle), -3.0f};
            Gob* const bullet = CreateModelGob("bm_shot", "", nullptr, nullptr);
            bullet->SetBehavior(new CQVMGBehaviorBullet(bullet, shot, CQVMiniGameObjectTable::kNoObject));
            bullet->SetPosition(from);
            bullet->SettlePlacement();
            bullet->SetPosition(from + Vector{0.0f, 0.0f, 6.0f});
            m_game->AddBullet(bullet);
            m_bullets.push_back(bullet);
        }
    }

    CQVMiniGame& Game() { return *m_game; }
    const std::vector<Gob*>& Bullets() const { return m_bullets; }

private:
    static void Place(CQVTrackFollower& follower, const Vector& from, const Vector& to)
    {
        Gob& model = *follower.GetFirstModel();
        model.SetBehavior(nullptr);
        model.SetPosition(from);
        model.SettlePlacement();
        model.SetPosition(to);
    }

    Bench::BenchFolder m_folder;
    CExoResourceManager m_manager;
    std::unique_ptr<CQVMiniGame> m_game;
    std::vector<Gob*> m_bullets;
};

CollisionWorld& TheWorld()
{
    static CollisionWorld world;
    return world;
}

void BM_CheckCollisions(benchmark::State& state)
{
    CQVMiniGame& game = TheWorld().Game();
    for (auto _ : state) {
        game.CheckCollisions();
        benchmark::ClobberMemory();
    }
    state.counters["bullets"] = game.GetBulletCount();
}
BENCHMARK(BM_CheckCollisions)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);

// The same tests, the targets' parts found once.
void BM_PlainCollisionTests(benchmark::State& state)
{
    CollisionWorld& world = TheWorld();
    CQVMiniGame& game = world.Game();
    struct Target {
        Gob* gob;
        Part* part;
    };
    std::vector<Target> targets;
    std::vector<Target> bumps;
    const auto add = [&](Gob* gob) { targets.push_back({gob, gob->FindPart("hitbullet")}); };
    add(game.GetPlayer()->GetFirstModel());
    for (int i = 0; i < game.GetEnemyCount(); ++i) {
        add(game.GetEnemy(i)->GetFirstModel());
    }
    for (int i = 0; i < game.GetObstacleCount(); ++i) {
        add(game.GetObstacle(i)->GetGob());
        bumps.push_back({game.GetObstacle(i)->GetGob(), game.GetObstacle(i)->GetGob()->FindPart("hitbump")});
    }
    const Gob& player = *game.GetPlayer()->GetFirstModel();
    SceneHitTest record;
    int hits = 0;
    for (auto _ : state) {
        for (Gob* const bullet : world.Bullets()) {
            const Vector from = bullet->GetPreviousPosition();
            const Vector to = bullet->GetPosition();
            for (std::size_t t = 0; t < targets.size(); ++t) {
                // The enemies' hit volumes grow as the pass grows them.
                const bool enemy = t >= 1 && t <= kEnemies;
                SetPickScale(enemy ? MiniGameHitScale(1) : 1.0f);
                const Target& target = targets[t];
                hits += target.gob->IntersectPartSegment(target.part, nullptr, &record, from, to) != nullptr ? 1 : 0;
            }
            SetPickScale(1.0f);
        }
        for (const Target& bump : bumps) {
            hits += bump.gob->IntersectPartSegment(bump.part, nullptr, &record, player.GetPreviousPosition(),
                                                   player.GetPosition()) != nullptr
                        ? 1
                        : 0;
        }
        for (int i = 1; i < 1 + game.GetEnemyCount(); ++i) {
            const Gob& enemy = *targets[static_cast<std::size_t>(i)].gob;
            hits += SegmentNearPoint(player.GetPreviousPosition() - enemy.GetPreviousPosition(),
                                     player.GetPosition() - enemy.GetPosition(), Vector{}, 2.0f)
                        ? 1
                        : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_PlainCollisionTests)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"the mini-game's collision pass (200 bullets, 30 enemies, 40 obstacles) within 1.5x of the same tests in a "
     "plain loop",
     Bench::TimeWithin("BM_PlainCollisionTests", "BM_CheckCollisions", 1.5)},
});

[[maybe_unused]] const bool kInterleaved = Bench::InterleaveRepetitions();

ZEL_BENCHMARK_MAIN()
