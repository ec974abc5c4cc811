// The GUI's batched images beside the device drawing the same vertices: 1,000
// tinted image quads added to the GUI's batch, which draws them 85 to a call,
// should take at most 1.5 times as long as DrawQuadVertices over the same
// quads in calls of the same size. A frame of a panel of 200 buttons should
// take at most 1.3 times as long as the same pictures and captions drawn
// one by one. Runs on SDL's offscreen driver; a machine without an OpenGL ES
// 2.0 context fails the run.
//
// The pointer over a panel of 200 buttons: the director's pointer move
// (hit test, hover and focus) from one button to the next should take at
// most twice as long as one rectangle test per button, every button's
// rectangle tested once for each stop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "GLBenchmarkContext.h"
#include "datatools/DataFolder.h"
#include "datatools/GuiDrawData.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiNavigable.h"
#include "gui/CQVGuiPanel.h"
#include "render/gui/CVorGUIImage.h"
#include "render/gui/CVorGUIString.h"
#include "render/textures/ResourceProviders.h"
#include "render/textures/TextureLoading.h"
#include "resources/CExoResourceManager.h"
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
    return Bench::StartDrawing(state, 16, 16);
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


// ---- A panel of buttons beside the same pictures and strings drawn
// directly: a frame of a 200-button panel (each a framed border and a
// caption) should take at most 1.3 times as long as issuing its pictures'
// and captions' draws one by one.

constexpr int kButtons = 200;
constexpr const char* kButtonFolder = "{kApplicationSupportFolderType}\\benchguidraw";

// Pictures and a font served from a scratch folder, as the client serves
// them; the panel's buttons read one layout struct.
class ButtonScreen {
public:
    ButtonScreen() : m_folder(kButtonFolder), m_manager(4 * 1024 * 1024)
    {
        SetExoResourceManager(&m_manager);
        InstallResourceProviders();
        for (const DataTools::GuiFont& font : DataTools::GuiFonts()) {
            const DataTools::BitmapFontFiles files = DataTools::BuildBitmapFont(font.font);
            Write(std::string(font.name) + ".tga", files.tga);
            Write(std::string(font.name) + ".txi", files.txi);
        }
        Write("bg_corner.tga", DataTools::BuildFlatTga(8, 8, 255, 0, 0));
        Write("bg_edge.tga", DataTools::BuildFlatTga(8, 8, 0, 255, 0));
        Write("bg_fill.tga", DataTools::BuildFlatTga(16, 16, 0, 0, 255));
        m_manager.AddDirectorySource(CExoText(Bench::kAlias) + CExoText(":tex"));
        m_director.SetScreenSize(1024, 768);
        m_panel = std::make_unique<CQVGuiPanel>(&m_director);
        m_panel->SetExtent({0, 0, 1024, 768});
        CQVGuiBorderInfo frame(CResName("bg_corner"), CResName("bg_edge"), CResName("bg_fill"), 0, 8,
                               Vector{1, 1, 1}, 0, 1.0f);
        CQVGuiTextInfo caption(CExoText("Harbour"), "dialogfont16x16", Vector{0.0f, 0.66f, 0.98f}, 18, 1.0f);
        for (int index = 0; index < kButtons; ++index) {
            auto button = std::make_unique<CQVGuiButton>();
            button->SetStyle({(index % 10) * 100, (index / 10) * 36, 96, 32}, caption, frame, frame);
            m_panel->AddControl(button.get());
            m_buttons.push_back(std::move(button));
        }
        ServicePendingTextures();
    }
    ~ButtonScreen() { SetExoResourceManager(nullptr); }

    CQVGuiPanel& Panel() { return *m_panel; }
    const std::vector<std::unique_ptr<CQVGuiButton>>& Buttons() const { return m_buttons; }

private:
    void Write(const std::string& name, const std::string& bytes)
    {
        std::string error;
        DataTools::WriteDataFile(m_folder.Path() / "tex" / name, bytes, &error);
    }

    Bench::BenchFolder m_folder;
    CExoResourceManager m_manager;
    CQVGuiDirector m_director{nullptr};
    std::unique_ptr<CQVGuiPanel> m_panel;
    std::vector<std::unique_ptr<CQVGuiButton>> m_buttons;
};

bool StartScreen(benchmark::State& state)
{
    if (!Start(state))
        return false;
    glViewport(0, 0, 1024, 768);
    return true;
}

void BM_ButtonPanelFrame(benchmark::State& state)
{
    if (!StartScreen(state))
        return;
    ButtonScreen screen;
    // The panel begins and ends its own GUI drawing.
    for (auto _ : state) {
        screen.Panel().Draw(0.016f);
        OpenGLES::GLES2().Finish();
    }
}
BENCHMARK(BM_ButtonPanelFrame)->Unit(benchmark::kMicrosecond);

// One picture draw of a button's frame, as the border issues it.
struct PictureDraw {
    CVorGUIImage* picture;
    int x, y, width, height;
    float rotation;
};

void BM_ButtonPicturesDrawnDirectly(benchmark::State& state)
{
    if (!StartScreen(state))
        return;
    ButtonScreen screen;
    // 96 x 32 with an 8-pixel frame: corners, ten top and bottom tiles, two
    // side tiles each side, the fill.
    std::vector<std::vector<PictureDraw>> frames;
    std::vector<PictureDraw> fills;
    std::vector<CVorGUIString*> captions;
    for (const auto& button : screen.Buttons()) {
        const CQVGuiBorder& border = button->GetBorder();
        const CQVGuiExtent& e = border.GetExtent();
        CVorGUIImage* corner = border.GetCornerPicture();
        CVorGUIImage* edge = border.GetEdgePicture();
        std::vector<PictureDraw> frame = {{corner, e.left, e.top, 8, 8, 0.0f},
                                          {corner, e.left, e.top + 24, 8, 8, 90.0f},
                                          {corner, e.left + 88, e.top + 24, 8, 8, 180.0f},
                                          {corner, e.left + 88, e.top, 8, 8, 270.0f}};
        for (int tile = 0; tile < 10; ++tile) {
            frame.push_back({edge, e.left + 8 + tile * 8, e.top, 8, 8, 0.0f});
            frame.push_back({edge, e.left + 8 + tile * 8, e.top + 24, 8, 8, 180.0f});
        }
        for (int tile = 0; tile < 2; ++tile) {
            frame.push_back({edge, e.left, e.top + 8 + tile * 8, 8, 8, 90.0f});
            frame.push_back({edge, e.left + 88, e.top + 8 + tile * 8, 8, 8, 270.0f});
        }
        frames.push_back(frame);
        fills.push_back({border.GetFillPicture(), e.left + 8, e.top + 8, 80, 16, 0.0f});
        captions.push_back(button->GetCaption().GetString());
    }
    const Vector white{1, 1, 1};
    BeginGUIDraw();
    for (auto _ : state) {
        for (std::size_t index = 0; index < frames.size(); ++index) {
            for (const PictureDraw& draw : frames[index])
                draw.picture->DrawPixelsBatched(draw.x, draw.y, draw.width, draw.height, 0, white, draw.rotation, 1.0f);
            FlushGUIQuadBatch(GetGUIBatchAlpha());
            const PictureDraw& fill = fills[index];
            for (int column = 0; column < 5; ++column)
                fill.picture->DrawPixelsBatched(fill.x + column * 16, fill.y, 16, 16, 0, white, 0.0f, 1.0f);
            FlushGUIQuadBatch(GetGUIBatchAlpha());
            captions[index]->Draw(1.0f);
        }
        OpenGLES::GLES2().Finish();
    }
    EndGUIDraw();
}
BENCHMARK(BM_ButtonPicturesDrawnDirectly)->Unit(benchmark::kMicrosecond);

// 20 columns of 10 buttons, 50 x 70 pixels with gaps, on a 1024 x 768 panel.
constexpr int kButtonColumns = 20;
constexpr int kButtonRows = 10;
static_assert(kButtonColumns * kButtonRows == kButtons);

CQVGuiExtent ButtonExtent(int index)
{
    return {(index % kButtonColumns) * 51, (index / kButtonColumns) * 76, 50, 70};
}

// The pointer's stops: the middle of each button in turn.
std::vector<std::array<int, 2>> PointerStops()
{
    std::vector<std::array<int, 2>> stops;
    for (int index = 0; index < kButtons; ++index) {
        const CQVGuiExtent extent = ButtonExtent(index);
        stops.push_back({extent.left + extent.width / 2, extent.top + extent.height / 2});
    }
    return stops;
}

void BM_PointerMoveOverButtons(benchmark::State& state)
{
    CQVGuiDirector director(nullptr);
    director.SetScreenSize(1024, 768);
    CQVGuiPanel panel(&director);
    panel.SetExtent({0, 0, 1024, 768});
    panel.AddFlags(CQVGuiPanelFlags::kPositioned);
    std::vector<std::unique_ptr<CQVGuiNavigable>> buttons;
    for (int index = 0; index < kButtons; ++index) {
        buttons.push_back(std::make_unique<CQVGuiNavigable>());
        buttons.back()->SetExtent(ButtonExtent(index));
        panel.AddControl(buttons.back().get());
    }
    director.AddPanel(&panel, 0, false);
    const std::vector<std::array<int, 2>> stops = PointerStops();
    for (auto _ : state) {
        for (const auto& [x, y] : stops)
            director.HandleMouseMove(x, y);
    }
    director.RemovePanel(&panel);
    buttons.clear();
}
BENCHMARK(BM_PointerMoveOverButtons)->Unit(benchmark::kMicrosecond);

void BM_RectangleTestPerButton(benchmark::State& state)
{
    std::vector<CQVGuiExtent> extents;
    for (int index = 0; index < kButtons; ++index)
        extents.push_back(ButtonExtent(index));
    const std::vector<std::array<int, 2>> stops = PointerStops();
    for (auto _ : state) {
        for (const auto& [x, y] : stops) {
            int hit = -1;
            for (int index = 0; index < kButtons; ++index) {
                const CQVGuiExtent& extent = extents[static_cast<std::size_t>(index)];
                if (x >= extent.left && x <= extent.left + extent.width && y >= extent.top &&
                    y <= extent.top + extent.height)
                    hit = index;
            }
            benchmark::DoNotOptimize(hit);
        }
    }
}
BENCHMARK(BM_RectangleTestPerButton)->Unit(benchmark::kMicrosecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"1,000 batched GUI images within 1.5x of DrawQuadVertices over the same vertices",
     Bench::TimeWithin("BM_DrawQuadVertices", "BM_BatchedGuiImages", 1.5)},
    {"a frame of a 200-button panel within 1.3x of its pictures' and captions' draws issued directly",
     Bench::TimeWithin("BM_ButtonPicturesDrawnDirectly", "BM_ButtonPanelFrame", 1.3)},
    {"a pointer move over a 200-button panel within 2x of one rectangle test per button",
     Bench::TimeWithin("BM_RectangleTestPerButton", "BM_PointerMoveOverButtons", 2.0)},
});

ZEL_BENCHMARK_MAIN()
