/*
 * Builds the GUI panel layouts in memory, with the table and single-colour pictures that go with
 * them, and writes them all into one folder. Each layout function stands alone and returns its
 * controls by value, made mostly with the small helpers at the top. The terminal styles tie the
 * table to the pictures: both loops run over the same style count and spell the same cell names,
 * so a change to one must be made in the other. The writing function calls every builder and stops
 * at the first file that fails.
 */
#include "datatools/GuiOverlaysData.h"

#include <utility>

#include "datatools/DataFolder.h"
#include "datatools/GuiPageParts.h"
#include "datatools/TwoDABuilder.h"

namespace DataTools {

namespace {

// Bounds both the table's rows and the loop that makes the pictures. StyleColour limits how far it
// can grow: 40 * style fits a byte up to style 6 (240), but style 7 would give 280 and wrap to 24.
constexpr std::int32_t kTerminalStyles = 5;
const GuiColour kWhite{1.0f, 1.0f, 1.0f};

GuiBorderLayout Fill(const char* picture)
{
    return GuiBorderLayout{.fill = picture, .fillStyle = 2, .colour = kWhite};
}

// A label of text over a picture; an empty picture name leaves none.
GuiControlLayout FilledLabel(const char* tag, std::int32_t id, GuiExtent extent, const char* fill,
                             std::string text = {})
{
    std::vector<GffField> fields{
        GuiTextField("TEXT", GuiTextLayout{.font = kPageFont, .text = std::move(text), .alignment = 18})};
    // The pointer is read here, so it must not be null. An empty name gives a control with no
    // BORDER field at all, not one with a blank fill.
    if (*fill != '\0')
        fields.push_back(GuiBorderField("BORDER", Fill(fill)));
    return GuiControlLayout{tag, extent, id, {}, {}, std::move(fields)};
}

GuiControlLayout TextList(const char* tag, std::int32_t id, GuiExtent extent)
{
    // The pattern for the list's rows: no tag, no id and no text of its own, 20 pixels high and as
    // wide as the whole list.
    GuiControlLayout prototype{"", GuiExtent{0, 0, extent.width, 20}, {}, {}, {},
                               {GuiTextField("TEXT", GuiTextLayout{.font = kPageFont})}};
    return GuiControlLayout{tag, extent, id, {}, {}, {GuiProtoItemField(GuiControlType::kLabel, prototype)}};
}

std::array<std::uint8_t, 3> StyleColour(std::int32_t style)
{
    // Style 0 is the one the demo's terminal shows.
    if (style == 0)
        return OverlayFills::kTerminalBackgroundColour;
    // Only red tells these styles apart: style 1 gives 40, 60, 60 and style 4 gives 160, 60, 60.
    return {static_cast<std::uint8_t>(40 * style), 60, 60};
}

FlatPicture Picture(const char* name, const std::array<std::uint8_t, 3>& colour, std::uint16_t side = 8)
{
    return FlatPicture{name, side, side, colour[0], colour[1], colour[2]};
}

} // namespace

GuiPanelLayout PauseLayout(const std::string& pressLine)
{
    // Covers both labels exactly: they run from 5 to 25 and from 27 to 45, the button from 5 to
    // 45. It carries no border, so it brings no fill of its own over theirs.
    GuiControlLayout button{"BTN_UNPAUSE", GuiExtent{5, 5, 230, 40}, 2, {}, {},
                            {GuiTextField("TEXT", GuiTextLayout{.font = kPageFont})}};
    return GuiPanelLayout{GuiExtent{0, 0, 240, 60},
                          {},
                          {FilledLabel("LBL_PAUSEREASON", 0, GuiExtent{5, 5, 230, 20}, OverlayFills::kPauseReason),
                           FilledLabel("LBL_PRESS", 1, GuiExtent{5, 27, 230, 18}, OverlayFills::kPausePress, pressLine),
                           std::move(button)}};
}

GuiPanelLayout BarkBubbleLayout()
{
    // Centred across a screen 1024 wide: (1024 - 500) / 2 = 262.
    return GuiPanelLayout{GuiExtent{262, 70, 500, 40},
                          {},
                          {FilledLabel("LBL_BARKTEXT", 0, GuiExtent{5, 5, 490, 30}, OverlayFills::kBark)}};
}

GuiPanelLayout AreaTransitionLayout()
{
    // Also centred on 1024: (1024 - 400) / 2 = 312. The icon ends at 44 and the description starts
    // at 52, which leaves 8 pixels between them.
    return GuiPanelLayout{GuiExtent{312, 120, 400, 48},
                          {},
                          {FilledLabel("LBL_TEXTBG", 0, GuiExtent{0, 0, 400, 48}, OverlayFills::kTransition),
                           FilledLabel("LBL_ICON", 1, GuiExtent{4, 4, 40, 40}, OverlayFills::kTransitionIcon),
                           FilledLabel("LBL_DESCRIPTION", 2, GuiExtent{52, 4, 340, 40}, "")}};
}

GuiPanelLayout ComputerLayout()
{
    std::vector<GuiControlLayout> controls{TextList("LB_MESSAGE", 0, GuiExtent{82, 80, 860, 92}),
                                           TextList("LB_REPLIES", 1, GuiExtent{82, 210, 800, 315}),
                                           FilledLabel("LBL_OBSCURE", 2, GuiExtent{0, 0, 0, 0}, "")};
    // Ids 0 to 2 are taken by the controls above. The loops count on from 3: the static labels get
    // 3 to 6 and the groups 7 to 18, three to a group.
    std::int32_t id = 3;
    for (std::int32_t index = 1; index <= 4; ++index) {
        const std::string tag = "LBL_STATIC" + std::to_string(index);
        // Four columns 250 pixels apart: the first starts at 20, the last at 770 and ends at 1010,
        // inside the 1024 of the panel.
        controls.push_back(FilledLabel(tag.c_str(), id++, GuiExtent{20 + 250 * (index - 1), 560, 240, 120}, ""));
    }
    const char* const groups[] = {"COMP_SKILL", "REP_SKILL", "COMP_SPIKES", "REP_UNITS"};
    // Runs parallel to groups, so both need four entries in the same order. The two skills get an
    // empty caption here.
    const char* const names[] = {"", "", "Spikes", "Repair parts"};
    for (std::int32_t group = 0; group < 4; ++group) {
        // Each group sits 10 pixels inside the static label of its column, for instance 280
        // against 270 for the second.
        const std::int32_t left = 30 + 250 * group;
        const std::string base = std::string("LBL_") + groups[group];
        controls.push_back(FilledLabel((base + "_ICON").c_str(), id++, GuiExtent{left, 580, 40, 40}, ""));
        controls.push_back(FilledLabel(base.c_str(), id++, GuiExtent{left + 50, 580, 170, 20}, "", names[group]));
        controls.push_back(FilledLabel((base + "_VAL").c_str(), id++, GuiExtent{left + 50, 610, 170, 20}, "", "0"));
    }
    return GuiPanelLayout{GuiExtent{0, 0, 1024, 768}, {}, std::move(controls)};
}

GuiPanelLayout ComputerCameraLayout()
{
    return GuiPanelLayout{GuiExtent{0, 0, 1024, 768},
                          {},
                          {FilledLabel("LBL_RETURN", 0, GuiExtent{362, 693, 300, 30}, "", "Tap to return to the terminal")}};
}

std::string ComputerTypesTable()
{
    TwoDATable table{{"ComputerBackground"}, {}, {}};
    // Style 2 gives the row "Terminal2" with the cell "comp_bg2", which OverlayPictures must also
    // use as a picture name.
    for (std::int32_t style = 0; style < kTerminalStyles; ++style)
        table.rows.push_back(TwoDARow{"Terminal" + std::to_string(style), {"comp_bg" + std::to_string(style)}});
    return BuildTextTwoDA(table);
}

std::vector<FlatPicture> OverlayPictures()
{
    std::vector<FlatPicture> pictures{
        Picture(OverlayFills::kPauseReason, OverlayFills::kPauseReasonColour),
        Picture(OverlayFills::kPausePress, OverlayFills::kPausePressColour),
        Picture(OverlayFills::kBark, OverlayFills::kBarkColour),
        Picture(OverlayFills::kTransition, OverlayFills::kTransitionColour),
        Picture(OverlayFills::kTransitionIcon, OverlayFills::kTransitionIconColour),
        Picture(OverlayFills::kTerminalPanel, OverlayFills::kTerminalPanelColour),
        Picture("ipho_cscrollbar", {150, 150, 170}),
        Picture("ipho_cresup", {40, 30, 80}),
        Picture("ipho_cresdown", {170, 140, 220}),
    };
    // Adds three pictures a style, all in the style's colour: style 0 gives "800x600comp0",
    // "1024x768comp0" and "comp_bg0".
    for (std::int32_t style = 0; style < kTerminalStyles; ++style) {
        for (const char* const resolution : {"800x600", "1024x768"}) {
            const std::string name = std::string(resolution) + "comp" + std::to_string(style);
            pictures.push_back(FlatPicture{name, 64, 64, StyleColour(style)[0], StyleColour(style)[1],
                                           StyleColour(style)[2]});
        }
        const std::string cell = "comp_bg" + std::to_string(style);
        pictures.push_back(FlatPicture{cell, 8, 8, StyleColour(style)[0], StyleColour(style)[1], StyleColour(style)[2]});
    }
    return pictures;
}

bool WriteOverlayPanelData(const std::filesystem::path& folder, std::string* error)
{
    const std::pair<const char*, GuiPanelLayout> layouts[] = {
        {"pause", PauseLayout("Tap here to go on")},     {"barkbubble", BarkBubbleLayout()},
        {"areatransition", AreaTransitionLayout()},      {"computer", ComputerLayout()},
        {"computercamera", ComputerCameraLayout()},
    };
    // The array's name is the file name without its extension. On a failure the files already
    // written stay in the folder.
    for (const auto& [name, layout] : layouts) {
        if (!WriteDataFile(folder / (std::string(name) + ".gui"), BuildGuiLayout(layout), error))
            return false;
    }
    // The && keeps the order: the pictures are tried only once the table has been written.
    return WriteDataFile(folder / "comptypes.2da", ComputerTypesTable(), error) &&
           WriteFlatPictures(folder, OverlayPictures(), error);
}

} // namespace DataTools
