/*
 * Builds the layouts of two list screens, a table of 104 keys and two raw movies made of plain
 * frames. Both layouts start from ScreenPanel and take their list from ButtonList, then add a
 * title and buttons. WriteKeysMoviesLayouts saves just these two layouts, while the table and the
 * movie bytes are handed back to the caller.
 */
#include "datatools/GuiKeysMoviesData.h"

#include <utility>

#include "datatools/DataFolder.h"
#include "datatools/GuiPageParts.h"
#include "datatools/MovieBuilder.h"

namespace DataTools {

namespace {

constexpr int kKeyCount = 104;
// Key indices less 6: Escape, left Control, Print Screen, Caps Lock.
constexpr int kUnbindableRows[] = {25, 22, 32, 83};
// The row whose name string moves off 48144, the "no key" text.
constexpr int kMovedNameRow = 44;
constexpr std::int32_t kScrollBarRoom = 20;
constexpr std::int32_t kEntryHeight = 40;

GuiControlLayout ButtonList(const char* tag, std::int32_t id, GuiExtent extent)
{
    // The entry is narrower than the list by the scroll bar's 20: 740 in the 760-wide key list,
    // 480 in the 500-wide movie list.
    const GuiControlLayout entry = PageButton("", -1, GuiExtent{0, 0, extent.width - kScrollBarRoom, kEntryHeight});
    return GuiControlLayout{
        tag,
        extent,
        id,
        {},
        {},
        {GuiBorderField("BORDER", GuiBorderLayout{.edge = "lbl_equip_edge", .dimension = 2, .colour = kPageBlue}),
         GffField::Int32("PADDING", 4), GuiProtoItemField(GuiControlType::kButton, entry)}};
}

GuiPanelLayout ScreenPanel()
{
    return GuiPanelLayout{GuiExtent{0, 0, 1024, 768},
                          {GuiBorderField("BORDER", GuiBorderLayout{.fill = "gui_panel", .fillStyle = 2})},
                          {}};
}

} // namespace

GuiExtent KeyMapFilterButton(int page)
{
    return GuiExtent{20 + 190 * page, 50, 180, 36};
}

GuiPanelLayout KeyMappingLayout()
{
    GuiPanelLayout layout = ScreenPanel();
    // Goes up by one with each control, so IDs follow the order of the pushes: title 0, filters 1
    // to 3, list 4, buttons 5 to 7. A control inserted between them shifts the IDs after it.
    std::int32_t id = 0;
    layout.controls.push_back(PageLabel("LBL_Title", id++, GuiExtent{20, 12, 500, 30}, "Keys"));
    // The order here sets each filter's place in the row: page 0 at x 20, page 1 at 210, page 2 at
    // 400.
    const std::pair<const char*, const char*> filters[] = {
        {"BTN_Filter_Move", "Movement"}, {"BTN_Filter_Game", "Game"}, {"BTN_Filter_Mini", "Mini-game"}};
    int page = 0;
    for (const auto& [tag, caption] : filters)
        layout.controls.push_back(PageButton(tag, id++, KeyMapFilterButton(page++), caption));
    layout.controls.push_back(ButtonList("LST_EventList", id++, kKeyMapEventList));
    layout.controls.push_back(PageButton("BTN_Default", id++, kKeyMapDefaultButton, "Default"));
    layout.controls.push_back(PageButton("BTN_Accept", id++, kKeyMapAcceptButton, "Accept"));
    layout.controls.push_back(PageButton("BTN_Cancel", id++, kKeyMapCancelButton, "Cancel"));
    return layout;
}

GuiPanelLayout TitleMoviesLayout()
{
    GuiPanelLayout layout = ScreenPanel();
    layout.controls.push_back(ButtonList("LB_MOVIES", 0, kMovieList));
    layout.controls.push_back(PageLabel("LBL_TITLE", 1, GuiExtent{150, 30, 500, 40}, "Movies"));
    layout.controls.push_back(PageButton("BTN_BACK", 2, kMovieBackButton, "Back"));
    return layout;
}

TwoDATable BindableKeysTable()
{
    TwoDATable table;
    table.columns = {"KeyNameStrRef", "Bindable"};
    for (int row = 0; row < kKeyCount; ++row) {
        bool bindable = true;
        // One match turns bindable off, and later rounds cannot turn it on again.
        for (const int refused : kUnbindableRows)
            bindable = bindable && row != refused;
        // Row 0 gives 48100 and row 103 gives 48203; row 44 would give 48144, so it takes 48944
        // instead.
        const std::uint32_t name =
            row == kMovedNameRow ? kMovedKeyNameStrRef : kFirstKeyNameStrRef + static_cast<std::uint32_t>(row);
        table.rows.push_back({"KEY" + std::to_string(row), {std::to_string(name), bindable ? "1" : "0"}});
    }
    return table;
}

std::string DemoMovieBytes()
{
    RawMovie movie;
    movie.frames = {{16, 128, 128}, {96, 128, 128}, {180, 128, 128}};
    return BuildRawMovie(movie);
}

std::string StartupClipBytes()
{
    RawMovie clip;
    // The frames are all alike, so the clip's length rests on their count: the seconds times the
    // movie's own frame rate.
    clip.frames.assign(static_cast<std::size_t>(kStartupClipSeconds) * clip.frameRate, {40, 170, 110});
    return BuildRawMovie(clip);
}

bool WriteKeysMoviesLayouts(const std::filesystem::path& folder, std::string* error)
{
    // If the first file cannot be written, the second layout is not built or tried.
    return WriteDataFile(folder / "optkeymapping.gui", BuildGuiLayout(KeyMappingLayout()), error) &&
           WriteDataFile(folder / "titlemovie.gui", BuildGuiLayout(TitleMoviesLayout()), error);
}

} // namespace DataTools
