// A frame of 1,000 static gobs, each showing one textured 12-triangle cube,
// drawn through Gob::Render (the gob and part transforms, the light-material
// registers, the path choice, the vertex program and stage set-up of every
// mesh), beside the least such a frame costs: one glDrawElements a mesh
// issued directly, with the same buffers, program and state, after the same
// matrix. The gob draws should take at most twice as long.
// Runs on SDL's offscreen driver; a machine without an OpenGL ES 2.0 context
// fails the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "GLBenchmarkContext.h"
#include "datatools/BinaryModelWriter.h"
#include "exobase/Matrix44.h"
#include "platform/DeviceServices.h"
#include "render/device/GLRender.h"
#include "render/device/Material.h"
#include "render/device/ShaderStages.h"
#include "render/device/VertexProgram.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/GLES2Functions.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/VertexPrimitive.h"

namespace {

constexpr int kGobs = 1000;

bool Ready()
{
    static const bool ready = [] {
        Zel::SetBundleResourceFolder((std::filesystem::path(ZEL_SOURCE_DIR) / "demo" / "data").string());
        return Bench::EnsureGLContext();
    }();
    return ready;
}

// The cube model and its 1,000 gobs on a grid in front of the camera, each
// drawn once so that its path and program are chosen.
class CubeField {
public:
    CubeField()
    {
        const DataTools::BinaryModelFiles files = DataTools::WriteBinaryModel(DataTools::CubeModel("bench_cube", "bench_tex"));
        std::string mdl = files.mdl;
        std::string mdx = files.mdx;
        LoadModelStream(fmemopen(mdl.data(), mdl.size(), "rb"), fmemopen(mdx.data(), mdx.size(), "rb"));
        for (int i = 0; i < kGobs; ++i) {
            m_gobs.emplace_back(CreateModelGob("bench_cube", nullptr, nullptr, nullptr));
            Gob& gob = *m_gobs.back();
            gob.SetPosition(static_cast<float>(i % 40) - 20.0f, static_cast<float>(i / 40) - 12.0f, -30.0f);
            gob.SetIllumination(0, 1.0f, 1.0f, 1.0f);
        }
        SetUpView();
        for (const auto& gob : m_gobs)
            gob->Render(0);
    }

    static void SetUpView()
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(90.0, 1.0, 1.0, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
    }

    const std::vector<std::unique_ptr<Gob>>& Gobs() const { return m_gobs; }

private:
    std::vector<std::unique_ptr<Gob>> m_gobs;
};

CubeField& Field()
{
    static CubeField field;
    return field;
}

void BM_GobRender(benchmark::State& state)
{
    if (!Ready()) {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return;
    }
    CubeField& field = Field();
    CubeField::SetUpView();
    ResetRenderStatistics();
    for (auto _ : state) {
        // As a scene's frame does before it draws.
        MarkLightMaterialDirty();
        for (const auto& gob : field.Gobs())
            gob->Render(0);
        OpenGLES::GLES2().Finish();
    }
    state.counters["gobs"] = kGobs;
    state.counters["triangles"] = static_cast<double>(GetRenderStatistics().triangles) /
                                  static_cast<double>(state.iterations());
}
BENCHMARK(BM_GobRender)->Unit(benchmark::kMillisecond);

void BM_DirectDrawElements(benchmark::State& state)
{
    if (!Ready()) {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return;
    }
    CubeField& field = Field();
    CubeField::SetUpView();
    // The first mesh sets the state every mesh shares: its texture, stage,
    // program and light-material registers.
    PartTriMesh* first = field.Gobs().front()->GetRootPart()->children[0]->AsTriMesh();
    first->SetMaterialConstants();
    first->material->BindBaseTexture();
    GLRender::ShadingStageCallback(38, first->material->GetTexture(Material::kBaseTexture), nullptr, nullptr, nullptr);
    GetStandardProgram()->Bind(first, 1);
    const MeshNode& node = *first->GetMeshNode();
    for (auto _ : state) {
        for (const auto& gob : field.Gobs()) {
            PartTriMesh* mesh = gob->GetRootPart()->children[0]->AsTriMesh();
            glPushMatrix();
            const Matrix44 placement = Matrix44::FromPositionRotation(gob->GetPosition(), gob->GetOrientation());
            glMultMatrixf(placement.m.data());
            mesh->vertexPrimitive->BindArrays();
            GLRender::DrawIndexed(static_cast<int>(node.primitiveKind), node.indexCounts.data[0], 0,
                                  node.indexBuffers.data[0]);
            glPopMatrix();
        }
        OpenGLES::GLES2().Finish();
    }
    state.counters["gobs"] = kGobs;
}
BENCHMARK(BM_DirectDrawElements)->Unit(benchmark::kMillisecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"a frame of 1,000 one-cube gobs through Gob::Render within 2x of one glDrawElements a mesh issued directly",
     Bench::TimeWithin("BM_DirectDrawElements", "BM_GobRender", 2.0)},
});

ZEL_BENCHMARK_MAIN()
