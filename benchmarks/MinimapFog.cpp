// The minimap's fog over a 440 x 256 grid (a cell a map pixel), every other
// cell unexplored, drawn in a view as large as the map, should take at most
// 1.5 times as long as the same dots' quads, worked out beforehand, sent
// straight to the GUI's quad batch. Runs on SDL's offscreen driver; a
// machine without an OpenGL ES 2.0 context fails the run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "GLBenchmarkContext.h"
#include "datatools/DataFolder.h"
#include "datatools/GuiDrawData.h"
#include "render/device/Material.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gui/CVorGUIImage.h"
#include "render/gui/GUIDraw.h"
#include "render/textures/ResourceProviders.h"
#include "render/textures/TextureLoading.h"
#include "resources/CExoResourceManager.h"

namespace {

constexpr const char* kFolder = "{kApplicationSupportFolderType}\\benchminimapfog";
constexpr std::int32_t kColumns = 440;
constexpr std::int32_t kRows = 256;
constexpr CQVGuiExtent kMap{0, 0, 440, 256};

// The dot's picture served from a scratch folder, and the grid.
class FogScreen {
public:
    // m_folder is declared before m_manager, so the scratch folder outlives the manager that reads
    // from it.
    FogScreen() : m_folder(kFolder), m_manager(4 * 1024 * 1024)
    {
        // The order matters: the manager is made current and the picture is on disk before the
        // folder is added as a source and the dot is asked for by name.
        SetExoResourceManager(&m_manager);
        InstallResourceProviders();
        std::string error;
        DataTools::WriteDataFile(m_folder.Path() / "tex" / "blackdot.tga", DataTools::BuildFlatTga(16, 16, 0, 0, 0),
                                 &error);
        m_manager.AddDirectorySource(CExoText(Bench::kAlias) + CExoText(":tex"));
        m_dot = CVorGUIImage::New("blackdot");
        // Pending textures are serviced here, before Frame reads the dot's texture id, which also
        // keeps the loading out of the timed loop.
        ServicePendingTextures();
        // One bit a cell, with one column and one row to spare: 441 x 257 = 113,337 cells, rounded
        // up to 3,542 words of 32 bits. The pattern sets every second bit.
        const std::size_t cells = static_cast<std::size_t>(kColumns + 1) * (kRows + 1);
        m_words.assign((cells + 31) / 32, 0xAAAAAAAAu);
    }
    ~FogScreen()
    {
        // The dot goes while the manager is still current; the global pointer is then cleared
        // before the member it points to is destroyed.
        m_dot.reset();
        SetExoResourceManager(nullptr);
    }

    CVorGUIImage& Dot() { return *m_dot; }
    const std::vector<std::uint32_t>& Words() const { return m_words; }

private:
    Bench::BenchFolder m_folder;
    CExoResourceManager m_manager;
    std::unique_ptr<CVorGUIImage> m_dot;
    std::vector<std::uint32_t> m_words;
};

void Frame(benchmark::State& state, bool straight)
{
    if (!Bench::StartDrawing(state, 16, 16))
        return;
    glViewport(0, 0, 1024, 768);
    // Built only once drawing has started, as its constructor services textures.
    FogScreen screen;
    // The downcast is unchecked: it holds only while CVorGUIImage::New returns the internal type,
    // which gives access to the material.
    auto& dot = static_cast<CVorGUIImageInternal&>(screen.Dot());
    const std::uint32_t texture = dot.GetMaterial().GetBaseTextureId();
    const Vector noTint{kNoColour, kNoColour, kNoColour};
    std::vector<GUIQuad> quads;
    // The quads are worked out once, outside the timing, from the same words, grid, map and view
    // that DrawFogOver gets below, so both rows describe the same dots.
    CQVGuiMainInterface::ForEachMinimapFogCell(screen.Words().data(), static_cast<std::int32_t>(screen.Words().size()),
                                               kColumns, kRows, kMap, kMap.width, kMap.width,
                                               [&quads](float x, float y, float width, float height) {
                                                   quads.push_back(MakeGUIQuad(0, x, y, width, height, 0));
                                               });
    for (auto _ : state) {
        BeginGUIDraw();
        // The pop sits inside the branch, so a push that fails is not popped.
        if (PushGUIClipRect(292, 157, kMap.width, kMap.width, Vector{0.0f, 0.0f, 0.0f}, false, 1.0f)) {
            if (straight) {
                for (const GUIQuad& quad : quads)
                    AddGUIBatchQuad(texture, &dot.GetMaterial(), quad, noTint, 1.0f);
                // Flushed while the clip rectangle is still pushed, so the batched quads are drawn
                // under it.
                FlushGUIQuadBatch(1.0f);
            } else {
                CQVGuiMainInterface::DrawFogOver(dot, screen.Words().data(),
                                                 static_cast<std::int32_t>(screen.Words().size()), kColumns, kRows,
                                                 kMap, kMap.width, kMap.width);
            }
            PopGUIClipRect();
        }
        EndGUIDraw();
        // Waits until the GL has carried out the frame; otherwise the loop could time the queueing
        // of commands alone.
        OpenGLES::GLES2().Finish();
    }
    state.counters["dots"] = static_cast<double>(quads.size());
}

void BM_MinimapFog(benchmark::State& state)
{
    Frame(state, false);
}
BENCHMARK(BM_MinimapFog)->Unit(benchmark::kMicrosecond);

void BM_MinimapFogQuadsStraight(benchmark::State& state)
{
    Frame(state, true);
}
BENCHMARK(BM_MinimapFogQuadsStraight)->Unit(benchmark::kMicrosecond);

} // namespace

// The names must match the registered functions. If the straight quads took 200 microseconds, the
// fog could take up to 300.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"the minimap's fog over a 440 x 256 grid within 1.5x of its quads sent straight to the batch",
     Bench::TimeWithin("BM_MinimapFogQuadsStraight", "BM_MinimapFog", 1.5)},
});

ZEL_BENCHMARK_MAIN()
