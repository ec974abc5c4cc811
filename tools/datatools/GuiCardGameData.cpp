/*
 * Builds the three panels of a card game from lists of placed controls and writes them, with
 * single-colour pictures, into a folder. Small makers turn a tag, a rectangle and a look into a
 * control; a Controls object numbers the controls as they are added and finally hands the panel
 * over. A card is a pair of controls on the same rectangle, the button first and then the label
 * for its value. Tags are put together from a prefix and a place number, so the loops decide both
 * the names and the positions.
 */
#include "datatools/GuiCardGameData.h"

#include <utility>

#include "datatools/DataFolder.h"

namespace DataTools {

namespace {

namespace Layout = CardGameLayout;

constexpr const char* kFont = "dialogfont16x16";
// The pictures WriteCardGameData writes include neither of these two fills.
constexpr const char* kRowFill = "gui_row";
constexpr const char* kPanelFill = "gui_panel";
// Centred both ways.
constexpr std::int32_t kCentred = 18;
const GuiColour kCardHighlight{1.0f, 1.0f, 0.6f};

// Each layout numbers its controls from 0 as it adds them.
class Controls {
public:
    // The returned reference holds only until the next Add, which may move the controls in memory.
    GuiControlLayout& Add(GuiControlLayout control)
    {
        control.id = m_next++;
        m_layout.controls.push_back(std::move(control));
        return m_layout.controls.back();
    }
    // Moves the layout out, so this is the last call on the object; the numbering is not reset.
    GuiPanelLayout Take(GuiExtent extent, std::vector<GffField> fields = {})
    {
        m_layout.extent = extent;
        m_layout.fields = std::move(fields);
        return std::move(m_layout);
    }

private:
    GuiPanelLayout m_layout;
    std::int32_t m_next = 0;
};

GuiControlLayout Label(std::string tag, GuiExtent extent, std::string text = {})
{
    return GuiControlLayout{std::move(tag), extent, {}, {}, {},
                            {GuiTextField("TEXT", GuiTextLayout{.font = kFont, .text = std::move(text),
                                                                .alignment = kCentred})}};
}

GuiControlLayout Picture(std::string tag, GuiExtent extent, const char* fill)
{
    return GuiControlLayout{std::move(tag), extent, {}, {}, {},
                            {GuiBorderField("BORDER", GuiBorderLayout{.fill = fill, .fillStyle = 2})}};
}

GuiControlLayout Button(std::string tag, GuiExtent extent, std::string caption)
{
    // Both states use the same fill picture; only the brighter tint of HILIGHT tells them apart.
    return GuiControlLayout{
        std::move(tag),
        extent,
        {},
        {},
        {},
        {GuiTextField("TEXT", GuiTextLayout{.font = kFont, .text = std::move(caption), .alignment = kCentred}),
         GuiBorderField("BORDER", GuiBorderLayout{.fill = kRowFill, .fillStyle = 2, .innerOffset = 2,
                                                  .colour = GuiColour{0.1f, 0.2f, 0.3f}}),
         GuiBorderField("HILIGHT", GuiBorderLayout{.fill = kRowFill, .fillStyle = 2, .innerOffset = 2,
                                                   .colour = GuiColour{0.2f, 0.35f, 0.5f}})}};
}

// A card: its face (empty for an empty place) and a highlight over it.
GuiControlLayout Card(std::string tag, GuiExtent extent, const char* face = "")
{
    // The TEXT field names a font but no text: the value comes from the label laid over the card.
    return GuiControlLayout{std::move(tag),
                            extent,
                            {},
                            {},
                            {},
                            {GuiTextField("TEXT", GuiTextLayout{.font = kFont}),
                             GuiBorderField("BORDER", GuiBorderLayout{.fill = face, .fillStyle = 2}),
                             GuiBorderField("HILIGHT", GuiBorderLayout{.fill = kRowFill, .fillStyle = 2,
                                                                       .colour = kCardHighlight})}};
}

std::string Numbered(const char* prefix, std::int32_t number)
{
    return prefix + std::to_string(number);
}

// The pool's faces and values by type.
const char* PoolFace(std::int32_t type)
{
    // Three groups of six: types 0 to 5 are plus cards, 6 to 11 minus cards and 12 to 17 cards of
    // either sign.
    return type < 6 ? "lbl_cardmpos" : type < 12 ? "lbl_cardmneg" : "lbl_cardrarem";
}

std::string PoolValue(std::int32_t type)
{
    // Each group runs from 1 to 6: type 8 gives 8 % 6 + 1 = 3, so "-3", and type 12 gives "+/-1".
    const std::int32_t value = type % 6 + 1;
    return (type < 6 ? "+" : type < 12 ? "-" : "+/-") + std::to_string(value);
}

} // namespace

GuiPanelLayout VossicSetupLayout()
{
    Controls controls;
    controls.Add(Label("LBL_TITLE", GuiExtent{20, 10, 760, 30}, "Choose ten cards for your side deck"));
    for (std::int32_t type = 0; type < 18; ++type) {
        // Six rows to a column match the groups in PoolFace and PoolValue, so each column holds
        // one kind of card. Type 8 is column 1, row 2: its button is BTN_AVAIL12, at (20 + 110, 60
        // + 160) = (130, 220).
        const std::int32_t column = type / 6;
        const std::int32_t row = type % 6;
        const std::string place = std::to_string(column) + std::to_string(row);
        const GuiExtent card{Layout::kPoolLeft + Layout::kPoolColumnStep * column,
                             Layout::kPoolTop + Layout::kPoolRowStep * row, Layout::kSmallCardWidth,
                             Layout::kSmallCardHeight};
        controls.Add(Card("BTN_AVAIL" + place, card, PoolFace(type)));
        controls.Add(Label("LBL_AVAIL" + place, card, PoolValue(type)));
        // For the card at (130, 220) the count stands at (186, 245) and ends at 226, short of the
        // next column at 240.
        controls.Add(Label("LBL_AVAILNUM" + place, GuiExtent{card.left + card.width + 4, card.top + 25, 40, 20}));
    }
    for (std::int32_t slot = 0; slot < 10; ++slot) {
        // Slots fill row by row, unlike the pool, which fills column by column. Slot 7 is column
        // 1, row 3, at (530, 330).
        const GuiExtent card{Layout::kDeckLeft + Layout::kDeckColumnStep * (slot % 2),
                             Layout::kDeckTop + Layout::kDeckRowStep * (slot / 2), Layout::kSmallCardWidth,
                             Layout::kSmallCardHeight};
        controls.Add(Card(Numbered("BTN_CHOSEN", slot), card));
        controls.Add(Label(Numbered("LBL_CHOSEN", slot), card));
    }
    controls.Add(Button("BTN_ATEXT", GuiExtent{600, 540, 160, 40}, "Play"));
    controls.Add(Label("LBL_LTEXT", GuiExtent{20, 545, 340, 30}, "Your cards"));
    controls.Add(Label("LBL_RTEXT", GuiExtent{400, 545, 180, 30}, "Side deck"));
    return controls.Take(GuiExtent{0, 0, Layout::kWidth, Layout::kHeight});
}

GuiPanelLayout VossicWagerLayout()
{
    Controls controls;
    // Positions count from the panel's own corner, so (0, 0) with the panel's size covers the
    // whole box.
    controls.Add(Picture("LBL_BG", GuiExtent{0, 0, 300, 200}, kPanelFill));
    controls.Add(Label("LBL_TITLE", GuiExtent{10, 8, 280, 24}, "Your stake"));
    controls.Add(Label("LBL_MAXIMUM", GuiExtent{10, 36, 280, 44}));
    controls.Add(Button("BTN_LESS", GuiExtent{40, 90, 40, 36}, "-"));
    controls.Add(Label("LBL_WAGERVAL", GuiExtent{100, 90, 100, 36}));
    controls.Add(Button("BTN_MORE", GuiExtent{220, 90, 40, 36}, "+"));
    controls.Add(Button("BTN_WAGER", GuiExtent{20, 145, 120, 36}, "Wager"));
    controls.Add(Button("BTN_QUIT", GuiExtent{160, 145, 120, 36}, "Leave"));
    // This corner centres the box in a 640 x 480 frame: (640 - 300) / 2 = 170 and (480 - 200) / 2
    // = 140.
    return controls.Take(GuiExtent{170, 140, 300, 200});
}

GuiPanelLayout VossicGameLayout()
{
    Controls controls;
    controls.Add(Label("LBL_PLRNAME", GuiExtent{20, 8, 300, 24}));
    controls.Add(Label("LBL_NPCNAME", GuiExtent{480, 8, 300, 24}, "The house"));
    controls.Add(Label("LBL_PLRTOTAL", GuiExtent{30, 40, 60, 24}));
    controls.Add(Label("LBL_NPCTOTAL", GuiExtent{530, 40, 60, 24}));
    controls.Add(Label("LBL_PLRSIDEDECK", GuiExtent{20, 405, 300, 20}, "Your hand"));
    controls.Add(Label("LBL_NPCSIDEDECK", GuiExtent{480, 405, 300, 20}, "Their hand"));
    controls.Add(Label("LBL_PLRTURN", GuiExtent{100, 40, 100, 24}, "Your turn"));
    controls.Add(Label("LBL_NPCTURN", GuiExtent{600, 40, 100, 24}, "Their turn"));
    for (std::int32_t set = 0; set < 3; ++set) {
        // Marks 24 wide stand 30 apart; the opponent's last one starts at 770 and ends at 794,
        // just inside the width of 800.
        controls.Add(Picture(Numbered("LBL_PLRSCORE", set), GuiExtent{210 + 30 * set, 40, 24, 24}, "lbl_winmark01"));
        controls.Add(Picture(Numbered("LBL_NPCSCORE", set), GuiExtent{710 + 30 * set, 40, 24, 24}, "lbl_winmark01"));
    }
    // The first pair spells out its type so the list's element type can be deduced; the second
    // converts to it.
    for (const auto& [side, left] : {std::pair<const char*, std::int32_t>{"PLR", 30}, {"NPC", 530}}) {
        for (std::int32_t slot = 0; slot < 9; ++slot) {
            // The opponent's slot 5 is column 2, row 1, at (530 + 160, 80 + 106) = (690, 186). The
            // lowest row ends at 80 + 212 + 84 = 376, above the hand captions at 405.
            const GuiExtent card{left + 80 * (slot % 3), 80 + 106 * (slot / 3), Layout::kCardWidth,
                                 Layout::kCardHeight};
            controls.Add(Card(std::string("BTN_") + side + std::to_string(slot), card));
            controls.Add(Label(std::string("LBL_") + side + std::to_string(slot), card));
        }
    }
    for (const auto& [side, left] : {std::pair<const char*, std::int32_t>{"PLR", 20}, {"NPC", 480}}) {
        for (std::int32_t slot = 0; slot < 4; ++slot) {
            // The player's hand ends at 20 + 225 + 60 = 305 and the opponent's starts at 480,
            // which leaves room for the flip icon and legend. "SIDE" in the tags keeps
            // BTN_PLRSIDE2 apart from the table's BTN_PLR2.
            const GuiExtent card{left + 75 * slot, 430, Layout::kCardWidth, Layout::kCardHeight};
            controls.Add(Card(std::string("BTN_") + side + "SIDE" + std::to_string(slot), card));
            controls.Add(Label(std::string("LBL_") + side + "SIDE" + std::to_string(slot), card));
        }
    }
    for (std::int32_t slot = 0; slot < 4; ++slot)
        controls.Add(Button(Numbered("BTN_FLIP", slot), GuiExtent{20 + 75 * slot, 522, 60, 28}, "Flip"));
    controls.Add(Picture("LBL_FLIPICON", GuiExtent{345, 440, 24, 24}, "lbl_cardrarem"));
    controls.Add(Label("LBL_FLIPLEGEND", GuiExtent{335, 470, 130, 40}, "Flip a +/- card"));
    // The two buttons span 345 to 455, between the player's table, which ends at 250, and the
    // opponent's, which starts at 530.
    controls.Add(Button("BTN_XTEXT", GuiExtent{345, 200, 110, 36}, "End Turn"));
    controls.Add(Button("BTN_YTEXT", GuiExtent{345, 250, 110, 36}, "Stand"));
    return controls.Take(GuiExtent{0, 0, Layout::kWidth, Layout::kHeight});
}

std::vector<FlatPicture> CardGamePictures()
{
    // Each entry is a name, width, height, then red, green and blue. The names used as fills in
    // the layouts above have to match these exactly.
    return {
        {"lbl_cardmpos", 16, 16, 40, 90, 220},  {"lbl_cardmneg", 16, 16, 210, 40, 40},
        {"lbl_cardrarem", 16, 16, 230, 200, 40}, {"lbl_cardraref", 16, 16, 240, 120, 20},
        {"lbl_cardstand", 16, 16, 40, 170, 80},  {"lbl_cardback", 16, 16, 120, 50, 150},
        {"lbl_winmark01", 16, 16, 90, 90, 90},   {"lbl_winmark02", 16, 16, 250, 210, 60},
        {"800x600vossic", 64, 64, 20, 70, 45},   {"1024x768vossic", 64, 64, 20, 70, 45},
    };
}

bool WriteCardGameData(const std::filesystem::path& folder, std::string* error)
{
    // All three layouts are built before the first file is written.
    const std::pair<const char*, GuiPanelLayout> layouts[] = {
        {"vossicsetup.gui", VossicSetupLayout()},
        {"vossicwager.gui", VossicWagerLayout()},
        {"vossicgame.gui", VossicGameLayout()},
    };
    for (const auto& [name, layout] : layouts) {
        // The first failed write ends the run; files written before it stay in the folder, and the
        // pictures are not attempted.
        if (!WriteDataFile(folder / name, BuildGuiLayout(layout), error))
            return false;
    }
    return WriteFlatPictures(folder, CardGamePictures(), error);
}

} // namespace DataTools
