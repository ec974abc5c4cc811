// The frame preparation of a scene of 25 rooms, each with 40 meshes and 4
// lights, and 1,000 gobs, seen from a camera in its middle, beside the
// least any culling must do: testing the bounds of the same meshes and gobs
// against the camera's six planes, taken once from the camera, each gob's
// centre turned as the frame turns it. The preparation should take at most
// twice as long. Both are repeated, in a shuffled order, and judged by
// their medians. Runs on SDL's offscreen driver; a machine without an
// OpenGL ES 2.0 context fails the run.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "GLBenchmarkContext.h"
#include "render/models/Model.h"
#include "render/scene/Camera.h"
#include "render/scene/FrameLists.h"
#include "render/scene/LightManager.h"
#include "render/scene/Part.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneTreeNode.h"

namespace {

// Builds a scene of rooms, meshes, lights and gobs and times two passes over it, each run from the
// scene's DrawFrame while the camera renders. WhileRendering installs the pass, calls the camera's
// Render and takes the pass out again, so both are measured with the same overhead around them.
// One pass tests bounds by hand; the other calls PrepareFrame, whose results are read afterwards
// from frame lists that are shared, not owned by the scene. Each benchmark run builds its own
// PreparedScene and tears it down at the end.
constexpr int kRoomsAcross = 5;
constexpr float kRoomSize = 20.0f;
constexpr int kMeshesPerRoom = 40;
constexpr int kLightsPerRoom = 4;
constexpr int kGobs = 1000;
// An odd number, so the median is one of the measured runs.
constexpr int kRepetitions = 9;

// A scene whose frame runs the code given while the camera renders it.
class HookedScene : public Scene {
public:
    HookedScene() : Scene("bench_prepare") {}
    // Does not call the base class, so a render costs the camera's own work plus the hook.
    void DrawFrame() override
    {
        // Calling an empty std::function throws, so a render outside WhileRendering does nothing
        // here.
        if (frame)
            frame();
    }
    std::function<void()> frame;
};

// The scene, with its rooms filled as the room builder fills them.
class PreparedScene {
public:
    PreparedScene()
    {
        m_roomModel = new Model("bench_room");
        // The reference taken here is given back at the end of the destructor, after the gobs and
        // the scene are gone.
        m_roomModel->AddReference();
        m_gobModel = new Model("bench_gob");
        m_gobModel->AddReference();
        m_scene = std::make_unique<HookedScene>();
        for (int row = 0; row < kRoomsAcross; ++row) {
            for (int column = 0; column < kRoomsAcross; ++column)
                AddRoom(row * kRoomSize, column * kRoomSize);
        }
        const float across = kRoomsAcross * kRoomSize;
        for (int index = 0; index < kGobs; ++index) {
            m_gobs.push_back(std::make_unique<Gob>(("bench_gob" + std::to_string(index)).c_str()));
            Gob& gob = *m_gobs.back();
            gob.SetModel(m_gobModel);
            // 37 and 91 share no factor with 1000, so no two gobs have the same x or the same y,
            // yet the layout is the same on every run. Gob 30 gives 110 and 730, which puts it at
            // (11, 73) in the 100 by 100 field.
            gob.SetPosition(static_cast<float>((index * 37) % 1000) * across / 1000.0f,
                            static_cast<float>((index * 91) % 1000) * across / 1000.0f, 0.0f);
            gob.SetOrientation(Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f}, static_cast<float>(index % 360)));
            gob.SetScene(m_scene.get());
        }
        m_camera.reset(Camera::Create("bench_prepare_eye"));
        // The point (50, 50) is the centre of the middle room, which covers 40 to 60 both ways.
        m_camera->SetPosition(across / 2.0f, across / 2.0f, 2.0f);
        // Looking along +x, level.
        m_camera->SetOrientation(Quaternion::FromAxisAngle({0.0f, 1.0f, 0.0f}, -kPi / 2.0f) *
                                 Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f}, -kPi / 2.0f));
        m_camera->SetScene(m_scene.get());
    }
    // The order matters: the camera goes first, the rooms let go of the parts, the gobs leave the
    // scene and their model, and the scene is destroyed while the meshes and lights it was given
    // still exist.
    ~PreparedScene()
    {
        m_camera.reset();
        // The meshes and lights are the benchmark's own, not the rooms'.
        for (int i = 0; i < m_scene->GetRoomCount(); ++i) {
            m_scene->GetRoom(i)->contents->meshes.clear();
            m_scene->GetRoom(i)->contents->lights.clear();
        }
        for (auto& gob : m_gobs) {
            gob->SetScene(nullptr);
            gob->SetModel(nullptr);
        }
        m_gobs.clear();
        m_scene.reset();
        m_meshes.clear();
        m_lights.clear();
        m_gobModel->ReleaseReference();
        m_roomModel->ReleaseReference();
    }

    // Runs the code while the camera renders the scene.
    void WhileRendering(std::function<void()> code)
    {
        m_scene->frame = std::move(code);
        m_camera->Render();
        // The code usually captures the caller's locals by reference, so it must not stay
        // installed after this call.
        m_scene->frame = nullptr;
    }

    Scene& GetScene() { return *m_scene; }
    Camera& GetCamera() { return *m_camera; }
    const std::vector<std::unique_ptr<PartTriMesh>>& GetMeshes() const { return m_meshes; }
    const std::vector<std::unique_ptr<Gob>>& GetGobs() const { return m_gobs; }

private:
    void AddRoom(float x0, float y0)
    {
        m_scene->BuildRooms("bench_room", {}, Quaternion{});
        // Takes the room just built to be the last in the scene's list.
        SceneTreeNode* room = m_scene->GetRoom(m_scene->GetRoomCount() - 1);
        room->boxMin = {x0, y0, -1.0f};
        room->boxMax = {x0 + kRoomSize, y0 + kRoomSize, 10.0f};
        for (int index = 0; index < kMeshesPerRoom; ++index) {
            // Held through unique_ptr so that the node keeps its address when the vector grows;
            // the part below is given a pointer to it.
            m_meshNodes.push_back(std::make_unique<MeshNode>());
            MeshNode& node = *m_meshNodes.back();
            node.type = kNodeTriMesh;
            node.radius = 1.0f;
            m_meshes.push_back(std::make_unique<PartTriMesh>(&node));
            PartTriMesh& mesh = *m_meshes.back();
            // Eight meshes along x, 2.5 apart, and five rows along y, 4 apart. Mesh 13 is in
            // column 5, row 1, at (x0 + 13.5, y0 + 5). With a box reaching 1 each way, the
            // furthest edges are at 19.5 and 18, inside the 20 wide room.
            const Vector at{x0 + static_cast<float>(index % 8) * 2.5f + 1.0f,
                            y0 + static_cast<float>(index / 8) * 4.0f + 1.0f, 0.5f};
            mesh.SetLocalTransform(at, Quaternion{});
            // BoxOutside reads these bounds as they stand, so they have to agree with the position
            // set above.
            mesh.worldBoxMin = at - Vector{1.0f, 1.0f, 0.5f};
            mesh.worldBoxMax = at + Vector{1.0f, 1.0f, 0.5f};
            // The room gets a plain pointer while m_meshes keeps ownership, which is why the
            // destructor empties this list before the scene goes.
            room->contents->meshes.push_back(&mesh);
        }
        for (int index = 0; index < kLightsPerRoom; ++index) {
            m_lightNodes.push_back(std::make_unique<LightNode>());
            LightNode& node = *m_lightNodes.back();
            node.type = kNodeLight;
            m_lights.push_back(std::make_unique<PartLight>(&node));
            PartLight& light = *m_lights.back();
            light.color = {1.0f, 0.8f, 0.6f};
            light.radius = 6.0f;
            light.dynamicType = 1;
            // The four lights stand at 5 and 15 along each side: light 3 is at (x0 + 15, y0 + 15).
            light.SetLocalTransform({x0 + 5.0f + 10.0f * (index % 2), y0 + 5.0f + 10.0f * (index / 2), 3.0f},
                                    Quaternion{});
            m_scene->GetLightManager().AddLight(&light);
            room->contents->lights.push_back(&light);
        }
    }

    Model* m_roomModel = nullptr;
    Model* m_gobModel = nullptr;
    std::unique_ptr<HookedScene> m_scene;
    // The destructor's body empties m_meshes, and this vector is destroyed only after that, so the
    // nodes outlive the parts built on them. The same holds for the light nodes.
    std::vector<std::unique_ptr<MeshNode>> m_meshNodes;
    std::vector<std::unique_ptr<PartTriMesh>> m_meshes;
    std::vector<std::unique_ptr<LightNode>> m_lightNodes;
    std::vector<std::unique_ptr<PartLight>> m_lights;
    std::vector<std::unique_ptr<Gob>> m_gobs;
    std::unique_ptr<Camera> m_camera;
};

// A positive distance means outside, so the normals point out of the view. Only the corner lying
// furthest against the normal is tested: if that one is outside, the whole box is. With normal (1,
// 0, 0) and offset -10, a box from x 12 to 14 gives 2 and is outside, while one from 8 to 12 gives
// -2 and is kept. A box that just touches the plane gives 0 and is kept too.
bool BoxOutside(const CameraPlane& plane, const Vector& boxMin, const Vector& boxMax)
{
    const Vector& n = plane.normal;
    const Vector nearest{n.x > 0.0f ? boxMin.x : boxMax.x, n.y > 0.0f ? boxMin.y : boxMax.y,
                         n.z > 0.0f ? boxMin.z : boxMax.z};
    return DotProduct(n, nearest) + plane.offset > 0.0f;
}

void BM_TestBoundsOnSixPlanes(benchmark::State& state)
{
    if (!Bench::EnsureGLContext()) {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return;
    }
    PreparedScene prepared;
    int inside = 0;
    for (auto _ : state) {
        prepared.WhileRendering([&] {
            // Copied inside the hook, so the planes are those the camera has during this render,
            // and the loops below need no further calls to it.
            CameraPlane planes[Camera::kPlaneCount];
            for (int plane = 0; plane < Camera::kPlaneCount; ++plane)
                planes[plane] = prepared.GetCamera().GetPlane(plane);
            // Starts again for each pass, so the counter reported at the end is the count of one
            // pass, not a sum.
            inside = 0;
            for (const auto& mesh : prepared.GetMeshes()) {
                bool outside = false;
                // Stops at the first plane that rules the mesh out; only a mesh that is kept is
                // sure to cost all six tests.
                for (int plane = 0; plane < Camera::kPlaneCount && !outside; ++plane)
                    outside = BoxOutside(planes[plane], mesh->worldBoxMin, mesh->worldBoxMax);
                inside += outside ? 0 : 1;
            }
            for (const auto& gob : prepared.GetGobs()) {
                const Vector centre =
                    gob->GetPosition() + RotateForFrame(gob->GetOrientation(), gob->GetBoundsCentre());
                const float radius = gob->GetBoundsRadius();
                bool outside = false;
                for (int plane = 0; plane < Camera::kPlaneCount && !outside; ++plane) {
                    const CameraPlane& p = planes[plane];
                    // The sphere is outside once its centre is further out than its radius: with
                    // radius 2, a distance of 3 gives 1 and is outside, a distance of 1 gives -1
                    // and is kept.
                    outside = DotProduct(p.normal, centre) + p.offset - radius > 0.0f;
                }
                inside += outside ? 0 : 1;
            }
        });
        // Keeps the compiler from dropping the tests because their result goes unused.
        benchmark::DoNotOptimize(inside);
    }
    state.counters["inside"] = inside;
}
BENCHMARK(BM_TestBoundsOnSixPlanes)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

void BM_PrepareFrame(benchmark::State& state)
{
    if (!Bench::EnsureGLContext()) {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return;
    }
    PreparedScene prepared;
    for (auto _ : state)
        prepared.WhileRendering([&] { PrepareFrame(prepared.GetScene()); });
    // Read after the loop, so these are the lists left by the last iteration.
    const auto& buckets = GetFrameTextureBuckets();
    state.counters["meshes"] = static_cast<double>(buckets.GetBucket(0).size());
    state.counters["gobs"] = static_cast<double>(FrameVisibleGobs().size());
    // A frame with no meshes or no gobs would make the timing meaningless, so it is reported as an
    // error.
    if (FrameVisibleGobs().empty() || buckets.GetBucket(0).empty())
        state.SkipWithError("the frame holds nothing");
    // Done while the scene still exists, so the shared lists are emptied before the meshes and
    // gobs are destroyed.
    ResetFrameLists();
}
BENCHMARK(BM_PrepareFrame)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

} // namespace

[[maybe_unused]] const bool kInterleaved = Bench::InterleaveRepetitions();
// Evaluated before main for the sake of the call; nothing reads the constant. The names must match
// the benchmark functions.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"preparing the frame of 25 rooms (40 meshes and 4 lights each) and 1,000 gobs within 2x of testing their "
     "bounds on six planes",
     Bench::TimeWithin("BM_TestBoundsOnSixPlanes", "BM_PrepareFrame", 2.0)},
});

ZEL_BENCHMARK_MAIN()
