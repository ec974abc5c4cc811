// The camera collision on the demo quay: the module's distance update
// (CQVCModule::UpdateCameraDistance) for a player standing east of the
// customs arch's pillar with the camera's own follow behind him, the pillar
// between them, so that every update predicts the camera, tests the view and
// holds the camera short of the pillar; beside it one segment test of the
// same scene from the player to the camera. The update should take at most
// six times as long. Both run nine times, their runs shuffled together, and
// are judged by their medians. Runs on SDL's offscreen driver on the built
// demo data; a machine without an OpenGL ES 2.0 context fails the run.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchmarkSupport.h"
#include "DemoDataEnvironment.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCAreaDescription.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVClientOptions.h"
#include "game/CGameObjectTable.h"
#include "render/scene/Behavior.h"
#include "render/scene/Camera.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneHitTest.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kRepetitions = 9;
constexpr std::uint16_t kPlayerAppearance = 1;
constexpr ObjectId kPlayerId = kClientObjectIdBit | 1;
// East of the pillar, facing east: the camera's follow stands behind him to
// the west, eight metres back at a pitch of 50.
const Vector kPlayerPlace{19.5f, 5.0f, 0.0f};
constexpr float kBehindYaw = -90.0f;
constexpr float kPitch = 50.0f;
constexpr float kDistance = 8.0f;

class QuayCamera {
public:
    QuayCamera()
    {
        m_ready = m_environment.IsReady();
        if (!m_ready) {
            return;
        }
        CClientAppCore& core = *m_app.GetCore();
        core.options = std::make_unique<CQVClientOptions>();
        CQVCModule& module = core.CreateModule();
        module.SetOptions(core.options.get());
        auto area = std::make_unique<CQVCArea>();
        area->SetObjectTable(core.objectTable.get());
        CQVCAreaDescription description;
        description.resourceName = CResName("tw_quay");
        m_ready = m_ready && area->LoadFromDescription(description);
        module.SetArea(std::move(area));
        module.CreateCamera();
        Scene* const scene = module.GetArea()->GetScene();
        m_ready = m_ready && scene != nullptr;
        if (!m_ready) {
            return;
        }
        module.GetCamera()->SetScene(scene);

        auto* const player = new CQVCCreature();
        player->LoadAppearance(kPlayerAppearance);
        player->SetObjectId(kPlayerId);
        player->AddToObjectTable(*core.objectTable);
        player->SetArea(module.GetArea());
        player->SetPosition(kPlayerPlace);
        player->SetOrientation(Vector{1.0f, 0.0f, 0.0f});
        player->AttachToScene(scene);
        core.SetPlayerCreatureId(kPlayerId);

        core.options->cameraMode = CQVCModule::kCameraModeChase;
        module.followedId = kPlayerId;
        module.UpdateCameraMode(0.0f);
        module.SetCameraTarget(kPlayerId, 0);
        CVorBehaviorCameraFollow* const follow = module.GetCamera()->GetBehavior()->AsCameraFollow();
        m_ready = follow != nullptr;
        if (!m_ready) {
            return;
        }
        follow->yaw = kBehindYaw;
        follow->pitch = kPitch;
        follow->distance = kDistance;
        module.GetCamera()->ForceUpdate(kFrameSeconds);
        m_from = kPlayerPlace + module.lookAtOffset;
        m_to = module.GetCamera()->GetPosition();
        // The first update pulls the camera in; the rest hold it there.
        module.UpdateCameraDistance(kFrameSeconds, 0.0f);
        m_ready = CQVCModule::followCollision.rememberedDistance > 0.0f;
    }

    ~QuayCamera()
    {
        CClientAppCore& core = *m_app.GetCore();
        core.loadedModule = nullptr;
        core.clientModule.reset();
    }

    bool IsReady() const { return m_ready; }

    float Update() { return m_app.GetCore()->clientModule->UpdateCameraDistance(kFrameSeconds, 0.0f); }

    int SegmentTest(Vector& hit)
    {
        static constexpr std::int32_t kRoomsOnly = 1;
        SceneHitTest test(kRoomsOnly, SceneHitTest::kDefaultSurfaceMask, 0);
        return m_app.GetCore()->clientModule->GetArea()->GetScene()->IntersectSegment(
            &hit, &test, m_from.x, m_from.y, m_from.z, m_to.x, m_to.y, m_to.z);
    }

private:
    Bench::DemoDataEnvironment m_environment;
    bool m_ready = false;
    CClientExoApp m_app;
    Vector m_from;
    Vector m_to;
};

QuayCamera& Quay()
{
    static QuayCamera quay;
    return quay;
}

void BM_SegmentTest(benchmark::State& state)
{
    if (!Quay().IsReady()) {
        state.SkipWithError("no OpenGL ES 2.0 context or demo data, or no pillar between player and camera");
        return;
    }
    int hits = 0;
    for (auto _ : state) {
        Vector hit;
        hits += Quay().SegmentTest(hit) != SceneHitTest::kNoHit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_SegmentTest)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);

void BM_CameraDistance(benchmark::State& state)
{
    if (!Quay().IsReady()) {
        state.SkipWithError("no OpenGL ES 2.0 context or demo data, or no pillar between player and camera");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Quay().Update());
    }
    state.counters["held"] = CQVCModule::followCollision.rememberedDistance > 0.0f ? 1 : 0;
}
BENCHMARK(BM_CameraDistance)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"the camera's distance update on the quay, held short of the pillar, within 6x of one segment test",
     Bench::TimeWithin("BM_SegmentTest", "BM_CameraDistance", 6.0)},
});

[[maybe_unused]] const bool kInterleaved = Bench::InterleaveRepetitions();

ZEL_BENCHMARK_MAIN()
