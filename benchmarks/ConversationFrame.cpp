// A cinematic conversation's frame: the two letterbox bars, the cinematic
// panel with its lines, and the top panel with the spoken line and a 20-row
// touch reply list should take at most 1.5 times as long as the same
// pictures added to the GUI's batch directly (AddGUIBatchQuad, through the
// images' batched draw) and the same texts drawn by the dialog-text drawing.
// Runs on SDL's offscreen driver; a machine without an OpenGL ES 2.0 context
// fails the run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "GLBenchmarkContext.h"
#include "datatools/DataFolder.h"
#include "datatools/GuiDialogData.h"
#include "datatools/GuiDrawData.h"
#include "gui/CQVGuiDirector.h"
#include "gui/hud/CQVGuiDialogCinematic.h"
#include "gui/hud/CQVGuiDialogLetterbox.h"
#include "gui/hud/CQVGuiDialogTop.h"
#include "platform/movie/OverlayText.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gui/CVorGUIImage.h"
#include "render/gui/GUIDraw.h"
#include "render/textures/ResourceProviders.h"
#include "render/textures/TextureLoading.h"
#include "resources/CExoResourceManager.h"

namespace {

constexpr const char* kFolder = "{kApplicationSupportFolderType}\\benchconversation";
// Sets the number of reply texts and the size of the index array together, as SetReplies reads
// both by this count.
constexpr int kReplies = 20;
constexpr const char* kLine = "Evening, traveller. The lamps above Orrin Bay have gone dark again.";

// The demo's conversation pictures, fonts and layouts served as the client
// serves them, and a cinematic conversation with its replies on a 1024 x
// 768 screen: the bars in, the line shown, the replies offered.
class ConversationScreen {
public:
    // Needs a current GL context, because it already draws the bars and services textures. The
    // steps run from data to screen: write the pictures and fonts, serve their folder, size the
    // screen, then build and fill the panels.
    ConversationScreen() : m_folder(kFolder), m_manager(4 * 1024 * 1024)
    {
        SetExoResourceManager(&m_manager);
        InstallResourceProviders();
        std::string error;
        DataTools::WriteDialogPanelData(m_folder.Path() / "tex", &error);
        // Each font becomes two files of the same name, the picture (.tga) and its description
        // (.txi).
        for (const DataTools::GuiFont& font : DataTools::GuiFonts()) {
            const DataTools::BitmapFontFiles files = DataTools::BuildBitmapFont(font.font);
            DataTools::WriteDataFile(m_folder.Path() / "tex" / (std::string(font.name) + ".tga"), files.tga, &error);
            DataTools::WriteDataFile(m_folder.Path() / "tex" / (std::string(font.name) + ".txi"), files.txi, &error);
        }
        m_manager.AddDirectorySource(CExoText(Bench::kAlias) + CExoText(":tex"));
        m_director.SetScreenSize(1024, 768);
        m_top = std::make_unique<CQVGuiDialogLetterbox>(&m_director);
        m_bottom = std::make_unique<CQVGuiDialogLetterbox>(&m_director);
        m_top->StartTopBar();
        m_bottom->StartBottomBar();
        // One long step of 0.5, against 0.016 in a measured frame, brings the bars in before
        // timing starts. The direct version also reads their extents afterwards, so they must have
        // arrived by then.
        m_top->Draw(0.5f);
        m_bottom->Draw(0.5f);
        m_cinematic = std::make_unique<CQVGuiDialogCinematic>(&m_director);
        m_cinematic->ShowEntry(CExoText(kLine));
        std::vector<CExoText> texts;
        for (int row = 0; row < kReplies; ++row)
            texts.push_back(CExoText(("I will ask the lamplighter about reply " + std::to_string(row)).c_str()));
        // Every index is zero, which is enough here because no reply is ever chosen.
        std::vector<std::int32_t> indices(kReplies);
        m_cinematic->SetReplies(kReplies, texts.data(), indices.data(), 0, 1);
        m_cinematic->GetTopPanel().GetEntryLabel().SetText(CExoText(kLine));
        m_cinematic->GetTopPanel().GetEntryLabel().SetVisible(true);
        // Texture work still pending is done now, so that it does not land in the first timed
        // frame.
        ServicePendingTextures();
    }
    ~ConversationScreen()
    {
        // The cinematic panel goes while the resource manager is still installed. The bars follow
        // as members, before the director and manager, which are declared ahead of them.
        m_cinematic.reset();
        SetExoResourceManager(nullptr);
    }

    // The panels a conversation's frame draws, in the order they lie.
    std::vector<CQVGuiPanel*> Panels()
    {
        // The pointers are borrowed and hold only as long as this screen lives.
        return {m_top.get(), m_bottom.get(), m_cinematic.get(), &m_cinematic->GetLinePanel(),
                &m_cinematic->GetTopPanel()};
    }
    CQVGuiDialogCinematic& Cinematic() { return *m_cinematic; }
    const CQVGuiDialogLetterbox& Bar(bool top) const { return top ? *m_top : *m_bottom; }

private:
    Bench::BenchFolder m_folder;
    CExoResourceManager m_manager;
    CQVGuiDirector m_director{nullptr};
    std::unique_ptr<CQVGuiDialogLetterbox> m_top;
    std::unique_ptr<CQVGuiDialogLetterbox> m_bottom;
    std::unique_ptr<CQVGuiDialogCinematic> m_cinematic;
};

// Must succeed before a ConversationScreen is built. On failure the benchmark is marked with an
// error and the caller has to return without entering its loop. The viewport matches the 1024 x
// 768 given to the director.
bool Start(benchmark::State& state)
{
    if (Bench::EnsureGLContext()) {
        glViewport(0, 0, 1024, 768);
        glEnable(GL_TEXTURE_2D);
        return true;
    }
    state.SkipWithError("no OpenGL ES 2.0 context");
    return false;
}

void BM_ConversationFrame(benchmark::State& state)
{
    if (!Start(state))
        return;
    ConversationScreen screen;
    const std::vector<CQVGuiPanel*> panels = screen.Panels();
    for (auto _ : state) {
        for (CQVGuiPanel* const panel : panels)
            panel->Draw(0.016f);
        // Waits until GL has carried out the frame; without it only the issuing of commands would
        // be timed. The direct version ends its pass the same way, which keeps the two comparable.
        OpenGLES::GLES2().Finish();
    }
}
BENCHMARK(BM_ConversationFrame)->Unit(benchmark::kMicrosecond);

struct PictureDraw {
    std::unique_ptr<CVorGUIImage> picture;
    CQVGuiExtent rect;
};
// Holds its own copy of the text, so the drawing loop does not go back to the reply list.
struct TextDraw {
    std::string text;
    CQVGuiExtent box;
    std::uint32_t lines;
};

// The baseline: positions are taken from the real panels once, before timing, and the loop then
// only draws the resulting pictures and texts.
void BM_ConversationDrawnDirectly(benchmark::State& state)
{
    if (!Start(state))
        return;
    ConversationScreen screen;
    CQVGuiDialogTop& top = screen.Cinematic().GetTopPanel();
    IosDialogReplies& list = top.GetTouchList();
    const CQVGuiExtent panel = top.GetScreenRect();
    // The list's extent is relative to the top panel, so the panel's corner is added to get screen
    // coordinates; the entry label below is treated likewise.
    const CQVGuiExtent listRect{panel.left + list.GetExtent().left, panel.top + list.GetExtent().top,
                                list.GetExtent().width, list.GetExtent().height};
    const CQVGuiExtent label = top.GetEntryLabel().GetExtent();
    const CQVGuiExtent entry{panel.left + label.left, panel.top + label.top, label.width, label.height};
    std::vector<PictureDraw> pictures;
    const auto add = [&pictures](const char* name, const CQVGuiExtent& rect) {
        pictures.push_back({CVorGUIImage::New(name), rect});
    };
    add("ipho_letterline", screen.Bar(true).GetExtent());
    add("ipho_letterline", screen.Bar(false).GetExtent());
    // The bars' 3-high edge lines: one just under the top bar, one along the upper edge of the
    // bottom bar.
    add("ipho_letterline", {0, screen.Bar(true).GetExtent().height, 1024, 3});
    add("ipho_letterline", {0, screen.Bar(false).GetExtent().top, 1024, 3});
    add("ipho_dialog", entry);
    add("ipho_respbgipad", listRect);
    // Starts 15 in from the list's right edge and is 8 wide, leaving 7 free beside it.
    add("ipho_scrollbar", {listRect.left + listRect.width - 15, listRect.top + 46, 8, 60});
    std::vector<TextDraw> texts = {{kLine, {entry.left + 20, entry.top + 10, entry.width - 40, entry.height - 20}, 4}};
    const std::int32_t bandTop = listRect.top + IosDialogReplies::kTopInset;
    for (std::int32_t row = 0; row < list.GetRowCount(); ++row) {
        // Row tops count from the panel's top, not the list's, hence panel.top here.
        const std::int32_t rowTop = panel.top + list.GetRowTop(row);
        // Skips rows wholly outside the visible band. With a band from 100 to 300 and rows 70
        // high, a row at 29 ends at 99 and is skipped, while one at 30 just touches the band and
        // is kept; so is one at 300, but not one at 301.
        if (rowTop + IosDialogReplies::kRowHeight < bandTop || rowTop > bandTop + list.GetVisibleHeight())
            continue;
        add("ipho_resup", {listRect.left + 30, rowTop, listRect.width - 60, IosDialogReplies::kRowHeight});
        // The text sits 20 further in than its row's picture on either side, and may take two
        // lines.
        texts.push_back({list.GetReply(row).GetChars(), {listRect.left + 50, rowTop + 10, listRect.width - 100, 52}, 2});
    }
    // A 160 square centred on the list, hence the 80 taken off each way. It is added last, so it
    // lies over the rows.
    add("ios_touch_cursor", {listRect.left + listRect.width / 2 - 80, listRect.top + listRect.height / 2 - 80, 160, 160});
    // The pictures were created after the screen's own servicing, so their textures need this
    // second call before timing starts.
    ServicePendingTextures();
    const Vector untinted{kNoColour, kNoColour, kNoColour};
    BeginGUIDraw();
    for (auto _ : state) {
        for (const PictureDraw& draw : pictures)
            draw.picture->DrawPixelsBatched(draw.rect.left, draw.rect.top, draw.rect.width, draw.rect.height, 0,
                                            untinted, 0.0f, 1.0f);
        // The batch has to be drawn before the texts, or the pictures would cover them.
        FlushGUIQuadBatch(GetGUIBatchAlpha());
        for (const TextDraw& text : texts)
            Zel::DrawOverlayText(text.text.c_str(), 0, IosLabel::kDefaultFontSize, 1024, 768, text.box.left,
                                 text.box.top, static_cast<float>(text.box.width),
                                 Zel::OverlayBoxAndLines(static_cast<std::uint32_t>(text.box.height), text.lines),
                                 true);
        OpenGLES::GLES2().Finish();
    }
    EndGUIDraw();
}
BENCHMARK(BM_ConversationDrawnDirectly)->Unit(benchmark::kMicrosecond);

} // namespace

// Initialising this constant registers the goal before main runs. The baseline's name comes first:
// if it takes 200 us, the frame may take 300. The names are matched as strings, so renaming a
// benchmark means changing them here.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"a cinematic conversation frame (bars, panel, line, 20-row touch list) within 1.5x of its pictures "
     "batched and its texts drawn directly",
     Bench::TimeWithin("BM_ConversationDrawnDirectly", "BM_ConversationFrame", 1.5)},
});

ZEL_BENCHMARK_MAIN()
