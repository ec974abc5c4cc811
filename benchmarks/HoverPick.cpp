// The hover pick among 200 nearby objects: the client core's pick of the
// object under the pointer (the ray through the pointer, which meets
// nothing, then the scan of the 200 nearby placeables, each projected to
// the screen with its pick radius), beside one camera pick of the same scene
// (the ray alone). The hover pick should take at most three times as long.
// Both run nine times, their runs shuffled together, and are judged by their
// medians.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "BenchmarkSupport.h"
#include "ClientWorldSupport.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCAnimBase.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVCPlaceable.h"
#include "datatools/BinaryModelWriter.h"
#include "exobase/Quaternion.h"
#include "game/CGameObjectTable.h"
#include "render/models/ModelCache.h"
#include "render/scene/Camera.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneHitTest.h"

namespace {

constexpr int kObjects = 200;
constexpr int kRepetitions = 9;

// A client with a module camera at the origin looking along +y, the player
// beside it and 200 usable crates in a ring around the player, 5 to 25
// units away, all nearby; the pointer (the GUI's corner, without a GUI)
// sees past them all.
class HoverWorld {
public:
    HoverWorld()
    {
        const DataTools::BinaryModelFiles files = DataTools::WriteBinaryModel(DataTools::CubeModel("bench_crate"));
        std::string mdl = files.mdl;
        std::string mdx = files.mdx;
        LoadModelStream(fmemopen(mdl.data(), mdl.size(), "rb"), fmemopen(mdx.data(), mdx.size(), "rb"));
        m_scene.reset(Scene::New("bench_hover"));
        Bench::CreateClientModule(m_app);
        CClientAppCore& core = *m_app.GetCore();
        Camera& camera = *core.clientModule->GetCamera();
        camera.SetScene(m_scene.get());
        camera.SetPosition(0.0f, 0.0f, 1.0f);
        camera.SetOrientation(Quaternion::FromAxisAngle({1.0f, 0.0f, 0.0f}, 1.5707964f));
        camera.SetViewport(0, 0, 800, 600);
        camera.SetFieldOfView(45.0f);
        CQVCCreature& player = Add<CQVCCreature>(0, {0.0f, 3.0f, 0.0f});
        core.SetPlayerCreatureId(player.GetId());
        for (int i = 1; i <= kObjects; ++i) {
            const float angle = static_cast<float>(i) * 0.7f;
            const float distance = 5.0f + static_cast<float>(i % 20);
            CQVCPlaceable& crate =
                Add<CQVCPlaceable>(i, {distance * std::cos(angle), 3.0f + distance * std::sin(angle), 0.0f});
            crate.GetFlags().useable = true;
            CClientAppCore::NearbyObject entry;
            entry.id = crate.GetId();
            entry.seen = 1;
            core.nearbyObjects.push_back(entry);
        }
    }

    ~HoverWorld()
    {
        Bench::DeleteClientModule(m_app);
        m_scene.reset();
    }

    CClientExoApp& App() { return m_app; }
    Camera& GetCamera() { return *m_app.GetCore()->clientModule->GetCamera(); }

private:
    template <typename Object>
    Object& Add(int index, const Vector& place)
    {
        return Bench::AddClientObject<Object>(m_app, m_scene.get(), kClientObjectIdBit | static_cast<ObjectId>(index + 1),
                                              "bench_crate", CQVCPlaceable::kModelKind, place);
    }

    CClientExoApp m_app;
    std::unique_ptr<Scene> m_scene;
};

HoverWorld& TheWorld()
{
    static HoverWorld world;
    return world;
}

void BM_CameraPick(benchmark::State& state)
{
    HoverWorld& world = TheWorld();
    SceneHitTest test(0, SceneHitTest::kDefaultSurfaceMask, 0);
    int hits = 0;
    for (auto _ : state) {
        test.Reset(0, SceneHitTest::kDefaultSurfaceMask, 0);
        Vector point;
        hits += world.GetCamera().PickAt(0.0f, 0.0f, &test, &point) != SceneHitTest::kNoHit ? 1 : 0;
        benchmark::DoNotOptimize(point);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_CameraPick)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);

void BM_HoverPick(benchmark::State& state)
{
    HoverWorld& world = TheWorld();
    CClientAppCore& core = *world.App().GetCore();
    for (auto _ : state) {
        core.UpdateHoverPick(world.App());
        benchmark::DoNotOptimize(core.hoverId);
    }
    state.counters["hovered"] = core.hoverId != kInvalidObjectId ? 1 : 0;
}
BENCHMARK(BM_HoverPick)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"the hover pick among 200 nearby objects within 3x of one camera pick of that scene",
     Bench::TimeWithin("BM_CameraPick", "BM_HoverPick", 3.0)},
});

[[maybe_unused]] const bool kInterleaved = Bench::InterleaveRepetitions();

ZEL_BENCHMARK_MAIN()
