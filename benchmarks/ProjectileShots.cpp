// Weapon shots on the client: 200 of the server's shot messages (34/2, a
// hit from the shooter's "rbullet" muzzle with the ammunition row's bolt)
// handled in one frame, beside launching the same 200 bolts directly (the
// model loaded, placed, aimed, given its flight and path and filed into the
// area). The messages should cost at most twice the direct launches: what
// they add is reading the fields, finding the shooter, its muzzle and the
// ammunition row.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchmarkSupport.h"
#include "ClientWorldSupport.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCAnimBase.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "client/CQVCProjectile.h"
#include "datatools/BinaryModelWriter.h"
#include "datatools/RuleTableSet.h"
#include "game/CGameObjectTable.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"
#include "render/scene/Scene.h"
#include "resources/CExoResourceManager.h"
#include "server/rules/CQVRules.h"

namespace {

constexpr int kShots = 200;
// One byte wide because Put copies it into the record as a single byte. The same value picks the
// row that ShotRules fills in, so the message and the table stay in step.
constexpr std::uint8_t kAmmunition = 2;
constexpr ObjectId kShooter = kClientObjectIdBit | 0x10;
constexpr ObjectId kTarget = kClientObjectIdBit | 0x11;
constexpr std::uint32_t kFlightMs = 600;
// Ties three places together: the Model1 cell of the ammunition row, the model built in ShotRules
// and the name the direct launch loads.
constexpr const char* kBoltModel = "bench_bolt";

Model* LoadBenchModel(const DataTools::ModelSpec& spec)
{
    const DataTools::BinaryModelFiles files = DataTools::WriteBinaryModel(spec);
    // fmemopen takes a non-const buffer and the result struct is const, hence the copies. The
    // streams read straight from these strings, which end with this function, so nothing may read
    // from the streams after it returns.
    std::string mdl = files.mdl;
    std::string mdx = files.mdx;
    return LoadModelStream(fmemopen(mdl.data(), mdl.size(), "rb"), fmemopen(mdx.data(), mdx.size(), "rb"));
}

// The rules with the ammunition row and the bolt and shooter models, held
// for the whole run.
class ShotRules {
public:
    ShotRules() : m_folder("{kApplicationSupportFolderType}\\benchshots"), m_manager(8 * 1024 * 1024)
    {
        // The manager is installed first and the tables are written and their directory added
        // before CQVRules is built. Its constructor is handed neither, so they have to be
        // reachable through the global manager by then.
        SetExoResourceManager(&m_manager);
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::SetCells(set.tables["ammunitiontypes"].table, kAmmunition,
                            {{"Label", "bolt"}, {"Model1", kBoltModel}, {"MuzzleFlash", ""}});
        std::filesystem::create_directories(m_folder.Path());
        DataTools::WriteRuleTableSet(set, m_folder.Path(), nullptr);
        m_manager.AddDirectorySource(CExoText(Bench::kAlias) + CExoText(":"));
        m_rules = std::make_unique<CQVRules>();
        SetRules(m_rules.get());
        DataTools::ModelSpec shooter = DataTools::CubeModel("bench_shooter");
        // The size before the push is the index the muzzle is about to get: with n nodes, 0 to n -
        // 1, the muzzle becomes node n. Taking the size after the push_back below would point one
        // past the last node.
        shooter.nodes[0].children.push_back(static_cast<int>(shooter.nodes.size()));
        DataTools::ModelNodeSpec muzzle;
        muzzle.name = "rbullet";
        muzzle.position = {0.5f, 0.0f, 1.0f};
        shooter.nodes.push_back(muzzle);
        for (const DataTools::ModelSpec& spec : {DataTools::CubeModel(kBoltModel), shooter}) {
            // A model that fails to load is skipped here without stopping the run. If it is the
            // bolt, the direct launches find nothing to load and the "flying" counter drops.
            if (Model* const model = LoadBenchModel(spec)) {
                // A model whose last object goes would leave the cache.
                model->AddReference();
                m_models.push_back(model);
            }
        }
    }
    // Undoes the constructor in reverse. The global rules pointer is cleared before the rules are
    // destroyed, and they go while the manager is still installed; the manager itself is a member
    // and outlives this body, so its global pointer is cleared last.
    ~ShotRules()
    {
        for (Model* const model : m_models)
            model->ReleaseReference();
        SetRules(nullptr);
        m_rules.reset();
        SetExoResourceManager(nullptr);
    }

private:
    // Declared before the manager so that it is destroyed after it: the folder's files outlast the
    // manager that has them as a source.
    Bench::BenchFolder m_folder;
    CExoResourceManager m_manager;
    std::unique_ptr<CQVRules> m_rules;
    std::vector<Model*> m_models;
};

// A client with a module, its area and scene, the shooter and its target
// six units apart.
class ShotWorld {
public:
    ShotWorld()
    {
        m_scene.reset(Scene::New("bench_shots"));
        Bench::CreateClientModule(m_app);
        for (const auto& [id, place] : {std::pair{kShooter, Vector{0.0f, 0.0f, 0.0f}}, {kTarget, {6.0f, 0.0f, 0.0f}}})
            Bench::AddClientObject<CQVCCreature>(m_app, m_scene.get(), id, "bench_shooter", 0, place);
    }
    // The module goes first, while the scene its creatures were added to still exists.
    ~ShotWorld()
    {
        Bench::DeleteClientModule(m_app);
        m_scene.reset();
    }

    CClientExoApp& App() { return m_app; }
    // The reference holds only as long as this world, whose destructor deletes the module.
    CQVCArea& Area() { return *m_app.GetCore()->clientModule->GetArea(); }

private:
    CClientExoApp m_app;
    std::unique_ptr<Scene> m_scene;
};

// Appends the value's bytes as they lie in memory, with no padding between fields. The caller must
// give a size no larger than the object behind the pointer. The old length is kept as an offset
// because resize may move the storage.
void Put(std::vector<std::uint8_t>& record, const void* value, std::size_t size)
{
    const std::size_t at = record.size();
    record.resize(at + size);
    std::memcpy(record.data() + at, value, size);
}

// 34/2: shooter, target, start, end, flight, path 1 (a hit), muzzle 0,
// ammunition, variant 1, extra value 0.
std::vector<std::uint8_t> ShotMessage()
{
    // The finished record has 58 bytes: 3 of header, 16 for the two ids, 24 for the two positions,
    // 4 for the flight, 1 for the path, 4 for the muzzle, 1 each for ammunition and variant, and 4
    // for the extra value.
    std::vector<std::uint8_t> record;
    for (const std::uint8_t header : {std::uint8_t{'P'}, std::uint8_t{34}, std::uint8_t{2}})
        Put(record, &header, 1);
    for (const ObjectId id : {kShooter, kTarget}) {
        // Ids travel as 8 bytes. The widened copy gives Put a full 8 bytes to read, whatever the
        // size of ObjectId.
        const std::uint64_t wide = id;
        Put(record, &wide, 8);
    }
    // Start (0, 0, 1) and end (6, 0, 1), the same points BM_DirectBoltLaunches uses, so both sides
    // fly the same course.
    for (const float value : {0.0f, 0.0f, 1.0f, 6.0f, 0.0f, 1.0f})
        Put(record, &value, 4);
    Put(record, &kFlightMs, 4);
    const std::uint8_t path = 1;
    Put(record, &path, 1);
    const std::int32_t muzzle = 0;
    Put(record, &muzzle, 4);
    Put(record, &kAmmunition, 1);
    const std::uint8_t variant = 1;
    Put(record, &variant, 1);
    const std::int32_t extra = 0;
    Put(record, &extra, 4);
    return record;
}

// Runs each iteration in a fresh world, made and torn down outside the
// timing.
template <typename Fire>
void RunShots(benchmark::State& state, Fire fire)
{
    // Made once, before the loop, and destroyed after the last world, so no iteration pays for
    // writing tables or building models.
    const ShotRules rules;
    std::size_t flying = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto world = std::make_unique<ShotWorld>();
            state.ResumeTiming();
            fire(*world);
            state.PauseTiming();
            // Takes off the shooter and the target: 202 ids in the area mean 200 bolts. Each
            // iteration overwrites the count, so the counter reports the last one. It has to be
            // read before the block closes, which destroys the world with the clock still stopped.
            flying = world->Area().GetObjectIds().size() - 2;
        }
        state.ResumeTiming();
    }
    state.counters["flying"] = static_cast<double>(flying);
}

void BM_WeaponShotMessages(benchmark::State& state)
{
    const std::vector<std::uint8_t> record = ShotMessage();
    RunShots(state, [&record](ShotWorld& world) {
        // Built inside the timed part, but once per frame of 200 shots, so its cost is spread over
        // all of them.
        CQVCMessage message(world.App());
        for (int shot = 0; shot < kShots; ++shot)
            message.HandleServerMessage(record.data(), static_cast<std::uint32_t>(record.size()));
    });
}
BENCHMARK(BM_WeaponShotMessages)->Unit(benchmark::kMicrosecond);

void BM_DirectBoltLaunches(benchmark::State& state)
{
    const Vector start{0.0f, 0.0f, 1.0f};
    const Vector end{6.0f, 0.0f, 1.0f};
    RunShots(state, [&](ShotWorld& world) {
        CGameObjectTable& table = *world.App().GetObjectTable();
        CQVCArea& area = world.Area();
        for (int shot = 0; shot < kShots; ++shot) {
            auto projectile = std::make_unique<CQVCProjectile>();
            // On failure the unique_ptr deletes the projectile and the loop goes on, so a lost
            // shot shows in the "flying" counter and not as an error.
            if (!projectile->LoadModel(CExoText(kBoltModel), CQVCAnimBase::kPartModel, CQVCCreature::kBodyModelKind))
                continue;
            projectile->SetEnvironmentMap(CQVCAnimBase::kPartModel, 1, CExoText("DEFAULT"));
            projectile->SetPosition(start);
            // The unit direction from start to end: (6, 0, 1) - (0, 0, 1) = (6, 0, 0), which has
            // length 6 and scales to (1, 0, 0).
            projectile->SetOrientation({1.0f, 0.0f, 0.0f});
            projectile->SetOrientationMode(2);
            projectile->SetTravelStep(kFlightMs);
            projectile->ResetSteps();
            projectile->PlayAnimation(1, 0, 0);
            projectile->SetDestination(end);
            projectile->SetImpactModel(kTarget, CExoText("impact"));
            projectile->SetImpactEnabled(true);
            projectile->SetImpactFlags(1, 0, 0);
            if (!projectile->AddToObjectTableUnderNewId(table))
                continue;
            // The unique_ptr lets go only once the table has accepted the projectile. Until then
            // each early continue frees it; from here on it must outlive this loop body, since the
            // table and the area refer to it.
            CQVCProjectile* const filed = projectile.release();
            filed->SetArea(&area);
            filed->AttachToScene(area.GetScene());
            filed->BuildPath(CQVCProjectile::kPathHoming);
        }
    });
}
BENCHMARK(BM_DirectBoltLaunches)->Unit(benchmark::kMicrosecond);

} // namespace

// The initialiser registers the goal before main runs; the bool's value is not used. The direct
// launches are the baseline: if they take 400 microseconds, the messages may take up to 800. The
// names are plain strings, so renaming a benchmark function means changing them here too.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"200 weapon shots in one frame within 2x of launching their 200 bolts directly",
     Bench::TimeWithin("BM_DirectBoltLaunches", "BM_WeaponShotMessages", 2.0)},
});

ZEL_BENCHMARK_MAIN()
