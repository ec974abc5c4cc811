/*
 * Builds the control trees of five full-screen or windowed panels as plain values and writes them
 * out as ".gui" files. Each layout function fills a panel with its extent and border, then appends
 * its controls with the helpers for labels, buttons and lists. WriteScreenLayouts calls them,
 * turns each result into bytes with BuildGuiLayout and hands these to WriteDataFile. The functions
 * share constants but no changing state, so they can be called in any order.
 */
#include "datatools/GuiScreensData.h"

#include <utility>

#include "datatools/DataFolder.h"
#include "datatools/GuiItemPanelsData.h"
#include "datatools/GuiPageParts.h"

namespace DataTools {

namespace {

// A list of wrapped text lines in highlighting labels.
GuiControlLayout LineList(const char* tag, std::int32_t id, GuiExtent extent)
{
    // The prototype row has an empty tag and is 20 pixels narrower than its list: the 940 wide
    // message lists get rows of 920.
    GuiControlLayout line{"",
                          GuiExtent{0, 0, extent.width - 20, 20},
                          {},
                          {},
                          {},
                          {GuiTextField("TEXT", GuiTextLayout{.font = kPageFont, .colour = kPageBlue, .alignment = 17}),
                           GuiBorderField("HILIGHT", GuiBorderLayout{.edge = "lbl_equip_edge", .dimension = 2,
                                                                     .colour = kPageYellow})}};
    // The prototype travels as one of the list's own fields, next to its border, padding and
    // scroll bar, so it has to be complete before this point.
    return GuiControlLayout{
        tag,
        extent,
        id,
        {},
        {},
        {GuiBorderField("BORDER", GuiBorderLayout{.edge = "lbl_equip_edge", .dimension = 2, .colour = kPageBlue}),
         GffField::Int32("PADDING", 4),
         GuiBorderField("SCROLLBAR", GuiBorderLayout{.fill = "gui_row", .fillStyle = 2}),
         GuiProtoItemField(GuiControlType::kLabelHilight, line)}};
}

} // namespace

// The panel starts at y 64 and is 704 high, so it ends at 768. Both lists get the same extent and
// therefore cover each other; nothing here sets which one shows.
GuiPanelLayout MessagesLayout()
{
    GuiPanelLayout layout{GuiExtent{0, 64, 1024, 704},
                          {GuiBorderField("BORDER", GuiBorderLayout{.fill = "gui_panel", .fillStyle = 2})},
                          {}};
    layout.controls.push_back(LineList("LB_MESSAGES", 0, kMessagesList));
    layout.controls.push_back(PageLabel("LBL_MESSAGES", 1, GuiExtent{40, 20, 600, 36}));
    layout.controls.push_back(LineList("LB_DIALOG", 2, kMessagesList));
    layout.controls.push_back(PageButton("BTN_SHOW", 3, kMessagesShowButton));
    layout.controls.push_back(PageButton("BTN_EXIT", 4, kMessagesExitButton, "Back"));
    return layout;
}

// Control ids follow the order of the rows: the captions and descriptions take 0 to 17 and BTN_OK
// takes 18. A row added in the middle shifts the ids of everything after it.
GuiPanelLayout StatusSummaryLayout()
{
    GuiPanelLayout layout{GuiExtent{0, 0, 320, 480},
                          {GuiBorderField("BORDER", GuiBorderLayout{.fill = "gui_panel", .fillStyle = 2})},
                          {}};
    // Caption, description and the description's own text (empty where the
    // panel writes it).
    const char* const rows[][3] = {
        {"LBL_JOURNAL", "LBL_JOURNAL_DESC", "Your journal has new entries."},
        {"LBL_CREDITS", "LBL_CREDITS_DESC", ""},
        {"LBL_XP", "LBL_XP_DESC", ""},
        {"LBL_STEALTH", "LBL_STEALTH_DESC", ""},
        {"LBL_EVILSIDE", "LBL_EVILSIDE_DESC", "You lean toward the shadow."},
        {"LBL_GOODSIDE", "LBL_GOODSIDE_DESC", "You lean toward the light."},
        {"LBL_NETSHIFT", "LBL_NETSHIFT_DESC", ""},
        {"LBL_RECEIVED", "LBL_RECEIVED_DESC", "Items were added to your pack."},
        {"LBL_LOST", "LBL_LOST_DESC", "Items left your pack."},
    };
    std::int32_t id = 0;
    std::int32_t top = 10;
    for (const auto& row : rows) {
        // The caption's text is its tag without the first four characters, so "LBL_CREDITS" shows
        // "CREDITS". Each tag in the first column must therefore begin with "LBL_".
        layout.controls.push_back(PageLabel(row[0], id++, GuiExtent{20, top, 120, 40}, row[0] + 4));
        layout.controls.push_back(
            PageLabel(row[1], id++, GuiExtent{kSummaryDescriptionLeft, top, 150, 40}, row[2]));
        // A row is 40 high with a gap of 7. After nine rows top is 10 + 9 * 47 = 433, which puts
        // BTN_OK at 433 to 473, just inside the panel's height of 480. A tenth row would push the
        // button out.
        top += 47;
    }
    layout.controls.push_back(PageButton("BTN_OK", id++, GuiExtent{100, top, 120, 40}, "OK"));
    return layout;
}

GuiPanelLayout LoadScreenLayout()
{
    // The module's picture becomes the panel's stretched fill.
    GuiPanelLayout layout{GuiExtent{0, 0, 1024, 768}, {GuiBorderField("BORDER", GuiBorderLayout{.fillStyle = 2})}, {}};
    // The bar spans y 680 to 704, between the hint, which ends at 660, and LBL_LOADING, which
    // starts at 710.
    layout.controls.push_back(GuiControlLayout{
        "PB_PROGRESS",
        kLoadProgressBar,
        0,
        {},
        {},
        {GuiBorderField("BORDER", GuiBorderLayout{.edge = "lbl_equip_edge", .dimension = 2, .colour = kPageBlue}),
         GuiBorderField("PROGRESS", GuiBorderLayout{.fill = "gui_row", .fillStyle = 2, .colour = kLoadProgressFill}),
         GffField::Int32("MAXVALUE", 100)}});
    layout.controls.push_back(PageLabel("LBL_HINT", 1, GuiExtent{112, 600, 800, 60}));
    layout.controls.push_back(PageLabel("LBL_LOGO", 2, GuiExtent{40, 30, 400, 40}, "Tidewater"));
    layout.controls.push_back(PageLabel("LBL_LOADING", 3, GuiExtent{212, 710, 600, 30}));
    return layout;
}

GuiExtent GalaxyPlanetButton(std::size_t index)
{
    // Index 2 gives x 40 + 160 = 200. Buttons up to index 11 end within the 1024 wide screen, at
    // 984; index 12 would end at 1064.
    return GuiExtent{40 + 80 * static_cast<std::int32_t>(index), 600, 64, 64};
}

GuiPanelLayout CreditsLayout()
{
    // The panel sizes the list to the screen; its prototype gives the text's
    // style.
    GuiPanelLayout layout{GuiExtent{0, 0, 1024, 768}, {}, {}};
    layout.controls.push_back(TextLineList("LB_CREDITS", 0, GuiExtent{40, 40, 944, 688}));
    return layout;
}

// The fixed controls take ids 0 to 3 and the planets follow from 4, so the ids of BTN_ACCEPT and
// BTN_BACK depend on the number of tags: with three planets they are 7 and 8.
GuiPanelLayout GalaxyMapLayout(const std::vector<std::string>& planetTags, const std::vector<std::uint32_t>& planetNames)
{
    GuiPanelLayout layout{GuiExtent{0, 0, 1024, 768}, {}, {}};
    std::int32_t id = 0;
    layout.controls.push_back(GuiControlLayout{"3D_PlanetDisplay", GuiExtent{0, 0, 1024, 560}, id++, {}, {}, {}});
    layout.controls.push_back(GuiControlLayout{"3D_PlanetModel", GuiExtent{640, 80, 340, 340}, id++, {}, {}, {}});
    layout.controls.push_back(PageLabel("LBL_PLANETNAME", id++, GuiExtent{40, 40, 560, 40}));
    layout.controls.push_back(PageLabel("LBL_DESC", id++, GuiExtent{40, 100, 560, 400}));
    // Names are matched to tags by position. A tag past the end of the names gets no string
    // reference, and surplus names are ignored.
    for (std::size_t index = 0; index < planetTags.size(); ++index)
        layout.controls.push_back(
            PageButton(planetTags[index].c_str(), id++, GalaxyPlanetButton(index), {},
                       index < planetNames.size() ? std::optional<std::uint32_t>(planetNames[index]) : std::nullopt));
    layout.controls.push_back(PageButton("BTN_ACCEPT", id++, kGalaxyAcceptButton, "Travel"));
    layout.controls.push_back(PageButton("BTN_BACK", id++, kGalaxyBackButton, "Back"));
    return layout;
}

std::vector<std::string> DemoPlanetTags()
{
    // The order must match DemoPlanetNames, since the two lists are joined by index.
    return {"BTN_TIDEWATER", "BTN_ORRINBAY", "BTN_FARSHORE"};
}

std::vector<std::uint32_t> DemoPlanetNames()
{
    return {48900, 48901, 48902};
}

// Returns false at the first file that can't be written; files written before it stay in the
// folder.
bool WriteScreenLayouts(const std::filesystem::path& folder, std::string* error)
{
    // All five layouts are built here, before the first file is written. The names carry their
    // extension and are used as file names unchanged.
    const std::pair<const char*, GuiPanelLayout> layouts[] = {
        {"messages.gui", MessagesLayout()},
        {"statussummary.gui", StatusSummaryLayout()},
        {"loadscreen.gui", LoadScreenLayout()},
        {"galaxymap.gui", GalaxyMapLayout(DemoPlanetTags(), DemoPlanetNames())},
        {"credits.gui", CreditsLayout()},
    };
    for (const auto& [name, layout] : layouts) {
        if (!WriteDataFile(folder / name, BuildGuiLayout(layout), error))
            return false;
    }
    return true;
}

} // namespace DataTools
