// The area map's frame: the map page's picture and its hider drawn in the
// map's viewport over the largest grid (88 x 51 cells) left unexplored,
// the fog's dots all drawn, should take at most three times as long as the
// same frame over the grid explored, which draws no dot. Two companions'
// circles and the player's arrow are drawn in both. Runs on SDL's
// offscreen driver; a machine without an OpenGL ES 2.0 context fails the
// run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchmarkSupport.h"
#include "GLBenchmarkContext.h"
#include "datatools/DataFolder.h"
#include "datatools/GuiDrawData.h"
#include "gui/CQVGuiImage.h"
#include "gui/ingame/CQVGuiMapHider.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gui/GUIDraw.h"
#include "render/textures/ResourceProviders.h"
#include "render/textures/TextureLoading.h"
#include "resources/CExoResourceManager.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/world/CQVSAreaMap.h"

namespace {

constexpr const char* kFolder = "{kApplicationSupportFolderType}\\benchareamap";
// World units a map pixel, both ways.
constexpr float kWorldPerPixel = 0.2f;

// A server whose module's map has the largest grid, its pictures served
// from a scratch folder; three markers stand on it.
class MapScreen {
public:
    explicit MapScreen(bool explored) : m_folder(kFolder), m_manager(4 * 1024 * 1024)
    {
        SetExoResourceManager(&m_manager);
        InstallResourceProviders();
        for (const char* name : {"blackdot", "mm_barrow", "lbl_mapcircle", "whitetarget", "lbl_mapbench"})
            Write(std::string(name) + ".tga", DataTools::BuildFlatTga(16, 16, 40, 80, 120));
        m_manager.AddDirectorySource(CExoText(Bench::kAlias) + CExoText(":tex"));
        m_server.GetCore()->module = std::make_unique<CQVSModule>();
        CQVSAreaMap& map = m_server.GetModule()->GetAreaMap();
        map.Initialize(1, CQVSAreaMap::kMaxResolution, 0, 0, 0, CQVSAreaMap::kMapWidth, CQVSAreaMap::kMapHeight, 0.0f,
                       CQVSAreaMap::kMapHeight * kWorldPerPixel, CQVSAreaMap::kMapWidth * kWorldPerPixel, 0.0f, 1);
        if (explored)
            map.RevealAll();
        for (std::int32_t member = 0; member < CQVSAreaMap::kMarkerCount; ++member) {
            map.SetMarkerPosition(member, 20.0f + 10.0f * static_cast<float>(member), 25.0f);
            map.SetMarkerHeading(member, 1.0f, 0.0f);
        }
        m_hider.BuildNoteList(1);
        CQVGuiImageInfo picture;
        picture.SetPicture(CResName("lbl_mapbench"), true);
        m_picture.SetStyle(CQVGuiExtent{0, 0, 512, CQVSAreaMap::kMapHeight}, picture);
        ServicePendingTextures();
    }
    ~MapScreen() { SetExoResourceManager(nullptr); }

    // A frame as the map page draws its viewport.
    void Draw()
    {
        BeginGUIDraw();
        if (PushGUIClipRect(192, 157, CQVSAreaMap::kMapWidth, CQVSAreaMap::kMapHeight,
                            Vector{kNoColour, kNoColour, kNoColour}, false, 1.0f)) {
            m_picture.Draw(0.016f);
            m_hider.Draw(0.016f);
            PopGUIClipRect();
        }
        EndGUIDraw();
    }

private:
    void Write(const std::string& name, const std::string& bytes)
    {
        std::string error;
        DataTools::WriteDataFile(m_folder.Path() / "tex" / name, bytes, &error);
    }

    Bench::BenchFolder m_folder;
    CExoResourceManager m_manager;
    CServerExoApp m_server;
    CQVGuiMapHider m_hider{nullptr};
    CQVGuiImage m_picture;
};

void RunFrames(benchmark::State& state, bool explored)
{
    if (!Bench::StartDrawing(state, 16, 16))
        return;
    glViewport(0, 0, 1024, 768);
    MapScreen screen(explored);
    for (auto _ : state) {
        screen.Draw();
        OpenGLES::GLES2().Finish();
    }
}

void BM_MapFrameUnexplored(benchmark::State& state)
{
    RunFrames(state, false);
}
BENCHMARK(BM_MapFrameUnexplored)->Unit(benchmark::kMicrosecond);

void BM_MapFrameExplored(benchmark::State& state)
{
    RunFrames(state, true);
}
BENCHMARK(BM_MapFrameExplored)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"the map's frame over an unexplored 88 x 51 grid within 3x of it explored (no fog drawn)",
     Bench::TimeWithin("BM_MapFrameExplored", "BM_MapFrameUnexplored", 3.0)},
});

ZEL_BENCHMARK_MAIN()
