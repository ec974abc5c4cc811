// The GUI's batched images beside the device drawing the same vertices: 1,000
// tinted image quads added to the GUI's batch, which draws them 85 to a call,
// should take at most 1.5 times as long as DrawQuadVertices over the same
// quads in calls of the same size. Runs on SDL's offscreen driver; a machine
// without an OpenGL ES 2.0 context fails the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

#include "BenchmarkSupport.h"
#include "GLBenchmarkContext.h"
#include "render/device/GLRender.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gui/GUIDraw.h"

namespace {

constexpr int kImages = 1000;
// The quads a tinted batch holds.
constexpr int kQuadsPerDraw = 85;
constexpr Vector kTint{1.0f, 0.5f, 0.25f};

// The rectangle of image i, in fractions of the screen.
GUIQuad ImageQuad(int index)
{
    const float x = static_cast<float>(index % 40) / 40.0f;
    const float y = static_cast<float>(index / 40) / 25.0f;
    return MakeGUIQuad(0, x, y, 0.025f, 0.04f, index % 4);
}

bool Start(benchmark::State& state)
{
    if (Bench::EnsureGLContext()) {
        glViewport(0, 0, 16, 16);
        glEnable(GL_TEXTURE_2D);
        return true;
    }
    state.SkipWithError("no OpenGL ES 2.0 context");
    return false;
}

void BM_BatchedGuiImages(benchmark::State& state)
{
    if (!Start(state))
        return;
    std::vector<GUIQuad> quads;
    for (int index = 0; index < kImages; ++index)
        quads.push_back(ImageQuad(index));
    BeginGUIDraw();
    for (auto _ : state) {
        for (const GUIQuad& quad : quads)
            AddGUIBatchQuad(1, nullptr, quad, kTint, 1.0f);
        FlushGUIQuadBatch(1.0f);
        OpenGLES::GLES2().Finish();
    }
    EndGUIDraw();
}
BENCHMARK(BM_BatchedGuiImages)->Unit(benchmark::kMicrosecond);

void BM_DrawQuadVertices(benchmark::State& state)
{
    if (!Start(state))
        return;
    std::vector<GLRender::ColouredTexturedVertex> vertices;
    const std::uint8_t colour[4] = {GUIColourByte(kTint.x), GUIColourByte(kTint.y), GUIColourByte(kTint.z), 255};
    for (int index = 0; index < kImages; ++index) {
        const GUIQuad quad = ImageQuad(index);
        for (int v = 0; v < 4; ++v)
            vertices.push_back({{quad.position[v][0], quad.position[v][1], 0.0f},
                                {colour[0], colour[1], colour[2], colour[3]},
                                {quad.texCoord[v][0], quad.texCoord[v][1]}});
    }
    BeginGUIDraw();
    for (auto _ : state) {
        for (int first = 0; first < kImages; first += kQuadsPerDraw) {
            const int count = std::min(kQuadsPerDraw, kImages - first);
            GLRender::DrawQuadVertices(vertices.data() + first * 4, count * 4);
        }
        OpenGLES::GLES2().Finish();
    }
    EndGUIDraw();
}
BENCHMARK(BM_DrawQuadVertices)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"1,000 batched GUI images within 1.5x of DrawQuadVertices over the same vertices",
     Bench::TimeWithin("BM_DrawQuadVertices", "BM_BatchedGuiImages", 1.5)},
});

ZEL_BENCHMARK_MAIN()
