// 1,000 live particles of one emitter updated (aged, moved with gravity)
// and drawn as camera-facing quads through PartEmitter::Update and Render,
// beside the least that work costs: moving each particle by v dt, writing
// its quad and drawing all of them with one DrawQuadVertices. The emitter
// should take at most twice as long.
// Runs on SDL's offscreen driver; a machine without an OpenGL ES 2.0 context
// fails the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchmarkSupport.h"
#include "GLBenchmarkContext.h"
#include "platform/DeviceServices.h"
#include "render/device/GLRender.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/GLES2Functions.h"
#include "render/models/Model.h"
#include "render/scene/PartEmitter.h"

namespace {

// Sets up one emitter full of particles and times two ways of moving and drawing them: the
// emitter's own, and a plain loop that writes the quads itself. Both benchmarks pass through Ready
// first, then share a single Spray, so the positions one leaves behind are those the other starts
// from. Each iteration opens an emitter pass, does its work, closes the pass and calls Finish,
// which keeps the two timings comparable.
constexpr int kParticles = 1000;
constexpr float kFrame = 1.0f / 60.0f;

bool Ready()
{
    // Runs once: a failure is remembered too, so the second benchmark skips without another
    // attempt at a context.
    static const bool ready = [] {
        Zel::SetBundleResourceFolder((std::filesystem::path(ZEL_SOURCE_DIR) / "demo" / "data").string());
        return Bench::EnsureGLContext();
    }();
    return ready;
}

// A fountain that gives no births, holding 1,000 particles that live far
// longer than the run.
class Spray {
public:
    Spray() : m_node(static_cast<EmitterNode*>(CreateNodeRecord(kNodeEmitter)))
    {
        std::snprintf(m_node->update, sizeof m_node->update, "Fountain");
        std::snprintf(m_node->render, sizeof m_node->render, "Normal");
        m_emitter.reset(CreateEmitterPart(m_node, nullptr));
        float* values = m_emitter->values;
        // At kFrame per update, about 60 million updates add up to this life.
        values[kLifeExp] = 1.0e6f;
        values[kMass] = 0.1f;
        values[kSizeStart] = values[kSizeEnd] = 0.02f;
        values[kAlphaStart] = values[kAlphaEnd] = 1.0f;
        for (int i = 0; i < kParticles; ++i) {
            m_emitter->live.push_back(std::make_unique<Particle>(m_emitter.get()));
            Particle& particle = *m_emitter->live.back();
            // A grid of 40 columns and 25 rows: particle 85 is in column 5, row 2, at (-0.6,
            // -0.63). The last, 999, starts at (0.76, 0.69), so all of them start within -1 to 1,
            // the visible range under SetUpView's identity matrices.
            particle.position = {static_cast<float>(i % 40) * 0.04f - 0.8f, static_cast<float>(i / 40) * 0.06f - 0.75f, 0.0f};
            particle.velocity = {0.01f, 0.02f, 0.0f};
        }
        m_vertices.resize(4 * kParticles);
    }
    ~Spray()
    {
        // The emitter was created from the node, so it goes first.
        m_emitter.reset();
        DestroyNodeRecord(m_node);
    }
    PartEmitter& Emitter() { return *m_emitter; }
    std::vector<GLRender::ColouredTexturedVertex>& Vertices() { return m_vertices; }

private:
    EmitterNode* m_node;
    std::unique_ptr<PartEmitter> m_emitter;
    std::vector<GLRender::ColouredTexturedVertex> m_vertices;
};

Spray& TheSpray()
{
    // Built on the first call, which the benchmarks make only after Ready has succeeded.
    static Spray spray;
    return spray;
}

void SetUpView()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
}

void BM_EmitterUpdateAndDraw(benchmark::State& state)
{
    if (!Ready()) {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return;
    }
    PartEmitter& emitter = TheSpray().Emitter();
    SetUpView();
    for (auto _ : state) {
        BeginEmitterPass();
        emitter.Update(kFrame);
        emitter.Render();
        EndEmitterPass();
        // Waits for the drawing to complete, so the time covers more than queueing the commands.
        OpenGLES::GLES2().Finish();
    }
    state.counters["particles"] = static_cast<double>(emitter.live.size());
}
BENCHMARK(BM_EmitterUpdateAndDraw)->Unit(benchmark::kMicrosecond);

void BM_MoveAndOneQuadDraw(benchmark::State& state)
{
    if (!Ready()) {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return;
    }
    Spray& spray = TheSpray();
    std::vector<GLRender::ColouredTexturedVertex>& vertices = spray.Vertices();
    SetUpView();
    for (auto _ : state) {
        BeginEmitterPass();
        std::size_t at = 0;
        // The index into the vertices is unchecked: this relies on no more than kParticles being
        // live, four vertices for each.
        for (const auto& each : spray.Emitter().live) {
            Particle& particle = *each;
            particle.position += particle.velocity * kFrame;
            const Vector& p = particle.position;
            // Half a side is 0.01, which gives quads of the 0.02 set as the emitter's size.
            const float corners[4][2] = {{-0.01f, -0.01f}, {0.01f, -0.01f}, {0.01f, 0.01f}, {-0.01f, 0.01f}};
            for (const auto& corner : corners)
                vertices[at++] = {{p.x + corner[0], p.y + corner[1], p.z}, {255, 255, 255, 255}, {corner[0], corner[1]}};
        }
        GLRender::DrawQuadVertices(vertices.data(), static_cast<std::int32_t>(vertices.size()));
        EndEmitterPass();
        OpenGLES::GLES2().Finish();
    }
    state.counters["particles"] = kParticles;
}
BENCHMARK(BM_MoveAndOneQuadDraw)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"1,000 particles updated and drawn within 2x of moving them by v dt and one DrawQuadVertices",
     Bench::TimeWithin("BM_MoveAndOneQuadDraw", "BM_EmitterUpdateAndDraw", 2.0)},
});

ZEL_BENCHMARK_MAIN()
