/*
 * Produces a complete set of heads-up display test data: a layout for each screen family, the
 * pictures its controls name and the strings it shows. HudLayout collects controls through a
 * Builder, which numbers them in the order they are added, and ends by appending the action
 * controls from the sister module. HudPictures turns two name lists into flat colours, and
 * HudPictureColour looks a colour up in that same result, so a test compares against what was
 * written. WriteHudData ties layouts and pictures together and writes them to a folder, while the
 * strings go into a talk table through AddHudStrings.
 */
#include "datatools/GuiHudData.h"

#include <cstdio>
#include <utility>

#include "datatools/DataFolder.h"
#include "datatools/GuiHudActionsData.h"

namespace DataTools {

namespace {

constexpr const char* kFont = "dialogfont16x16";
constexpr std::uint16_t kPictureSide = 16;
const GuiColour kWhite{1.0f, 1.0f, 1.0f};

// The pictures the program tests read back by colour; every other fill
// takes a colour of its place in the list.
struct NamedColour {
    const char* name;
    std::array<std::uint8_t, 3> colour;
};
// These colours are fixed by name, so adding or reordering entries in either list leaves them as
// they are. A name belongs in just one of the two lists, since a lookup stops at the first match
// and this list is searched first.
constexpr NamedColour kKnownColours[] = {
    {"ios_lbl_miequ", {240, 170, 20}},   {"ios_lbl_miequ2", {250, 210, 90}},  {"ios_quicksave", {150, 60, 220}},
    {"ios_quicksave2", {190, 120, 240}}, {"ipho_quicksave", {120, 40, 200}},  {"ipho_quicksave2", {170, 100, 230}},
    {"ios_help", {30, 200, 90}},         {"ipho_help", {20, 170, 70}},        {"ios_upper_right", {60, 60, 90}},
    {"ipho_upper_right", {50, 50, 80}},  {"hud_btn_char", {0, 160, 150}},     {"ios_lbl_miinv", {230, 90, 30}},     {"ios_lbl_miport1", {200, 40, 40}},
    {"ios_lbl_miport2", {40, 90, 220}},  {"ios_lbl_miport3", {220, 120, 160}}, {"redfill", {210, 20, 20}},
    {"greenfill", {20, 210, 20}},        {"blackdot", {0, 0, 0}},
};
// Every other fill the display or its layouts name.
constexpr const char* kOtherFills[] = {
    "ios_lbl_miinv2", "ios_lbl_miopt", "ios_lbl_miopt2", "ios_help2", "ipho_help2",
    "ios_lower_left", "hud_btn_char2", "hud_btn_abi", "hud_btn_abi2", "hud_btn_msg",
    "hud_btn_msg2", "hud_btn_jou", "hud_btn_jou2", "hud_btn_map", "hud_btn_map2", "hud_btn_equ", "hud_btn_inv",
    "hud_btn_opt", "hud_menu_bg", "hud_back4", "hud_portrait", "hud_bar_frame", "hud_levelup", "hud_levelup_bg",
    "hud_debilitated", "hud_disabled", "hud_effect_inc", "hud_effect_red", "hud_tb_pause", "hud_tb_pause2",
    "hud_tb_solo", "hud_tb_solo2", "hud_tb_stealth", "hud_tb_stealth2", "hud_combat_bg", "hud_clear_one",
    "hud_clear_one2", "hud_clear_all", "hud_clear_all2", "hud_queue", "hud_msg_bg", "hud_desc_bg", "hud_map",
    "hud_arrow", "hud_moulding2", "hud_note_journal", "hud_note_cash", "hud_note_plotxp", "hud_note_stealthxp",
    "hud_note_darkshift", "hud_note_lightshift", "hud_note_itemrcvd", "hud_note_itemlost", "i_attack", "i_attackm", "i_equip", "i_equipm", "i_unequip",
    "i_powerm", "i_useitemm", "i_featm"};

// The picture must not be null; Label and Button test for that before they call this.
GuiBorderLayout Fill(const char* picture)
{
    return GuiBorderLayout{.fill = picture, .fillStyle = 2, .colour = kWhite};
}

// Gathers the controls of one panel. The order of calls fixes both their place in the list and
// their IDs, so inserting a control renumbers all that come after it.
struct Builder {
    GuiPanelLayout layout;
    // The ID the next control will get; it moves on by one for each control added through Add.
    std::int32_t nextId = 0;

    void Add(const char* tag, GuiExtent extent, std::vector<GffField> fields)
    {
        layout.controls.push_back(GuiControlLayout{tag, extent, nextId++, {}, {}, std::move(fields)});
    }
    void Label(const char* tag, GuiExtent extent, const char* fill)
    {
        // The text field is written even where the control only shows a picture; a null fill
        // leaves out the border and keeps the text, as LBL_ACTIONDESC needs over its separate
        // background.
        std::vector<GffField> fields{GuiTextField("TEXT", GuiTextLayout{.font = kFont, .alignment = 18})};
        if (fill != nullptr)
            fields.push_back(GuiBorderField("BORDER", Fill(fill)));
        Add(tag, extent, std::move(fields));
    }
    // A button on its fill and its highlight ("2" after the name); none
    // for a transparent one.
    void Button(const char* tag, GuiExtent extent, const char* fill)
    {
        std::vector<GffField> fields{GuiTextField("TEXT", GuiTextLayout{.font = kFont, .alignment = 18})};
        if (fill != nullptr) {
            fields.push_back(GuiBorderField("BORDER", Fill(fill)));
            // The highlight picture is found by name alone: "hud_btn_abi" is lit by
            // "hud_btn_abi2". A button given a new fill therefore needs a second picture under
            // that name.
            const std::string highlight = std::string(fill) + "2";
            fields.push_back(GuiBorderField("HILIGHT", GuiBorderLayout{.fill = highlight, .fillStyle = 2, .colour = kWhite}));
        }
        Add(tag, extent, std::move(fields));
    }
    // The picture follows the selected state and not the highlight: both unselected fields use the
    // plain fill, both selected ones the name with "2", so "hud_tb_solo" turns to "hud_tb_solo2".
    // Unlike Button, this takes no null fill, because the name is made into a string at once.
    void Toggle(const char* tag, GuiExtent extent, const char* fill)
    {
        const std::string selected = std::string(fill) + "2";
        Add(tag, extent,
            {GuiTextField("TEXT", GuiTextLayout{.font = kFont}), GuiBorderField("BORDER", Fill(fill)),
             GuiBorderField("HILIGHT", Fill(fill)),
             GuiBorderField("SELECTED", GuiBorderLayout{.fill = selected, .fillStyle = 2, .colour = kWhite}),
             GuiBorderField("HILIGHTSELECTED", GuiBorderLayout{.fill = selected, .fillStyle = 2, .colour = kWhite})});
    }
    // The frame is the same for all bars and only the progress fill varies; no text field is
    // written.
    void Bar(const char* tag, GuiExtent extent, const char* progress)
    {
        Add(tag, extent,
            {GuiBorderField("BORDER", Fill("hud_bar_frame")), GuiBorderField("PROGRESS", Fill(progress))});
    }
};

// Returns a string by value. Callers pass its c_str() straight into a Builder call, which works
// because the temporary lives until the end of that whole statement; keeping the pointer for a
// later statement would leave it dangling.
std::string Numbered(const char* format, std::int32_t index)
{
    char tag[32];
    std::snprintf(tag, sizeof tag, format, index);
    return tag;
}

} // namespace

GuiPanelLayout HudLayout(std::int32_t width, std::int32_t height)
{
    Builder b;
    b.layout.extent = GuiExtent{0, 0, width, height};
    // Controls placed from this value keep their distance to the lower edge at any panel height;
    // the others here have fixed places counted from the top left. The combat bar's backgrounds
    // start at 568 on a 768 high panel and at 1000 on a 1200 high one.
    const std::int32_t bottom = height;
    // Behind everything: the menu bar's background, the mouldings and the
    // combat bar's backgrounds.
    b.Label("LBL_MENUBG", GuiExtent{250, 0, 440, 72}, "hud_menu_bg");
    b.Label("LBL_MOULDING1", GuiExtent{6, 512, 104, 148}, "hud_moulding2");
    // The second moulding is a thin rule under the minimap.
    b.Label("LBL_MOULDING2", GuiExtent{880, 310, 136, 6}, "hud_moulding2");
    b.Label("LBL_MOULDING3", GuiExtent{460, bottom - 40, 104, 36}, "hud_moulding2");
    // Three pieces of 140 set edge to edge, at 300, 440 and 580, form one strip that ends at 720,
    // the same span as the message and description backgrounds above it.
    for (std::int32_t n = 1; n <= 3; ++n)
        b.Label(Numbered("LBL_COMBATBG%d", n).c_str(), GuiExtent{300 + 140 * (n - 1), bottom - 200, 140, 60},
                "hud_combat_bg");
    // The party's slots down the left edge.
    for (std::int32_t n = 1; n <= 4; ++n) {
        // Slots start at 104, 214, 324 and 434. The pitch of 110 holds a 96 high portrait, and the
        // backing, 4 larger above and below, still leaves 6 between neighbours.
        const std::int32_t top = 110 * n - 6;
        b.Label(Numbered("LBL_BACK%d", n).c_str(), GuiExtent{12, top - 4, 84, 104}, "hud_back4");
        b.Label(Numbered("LBL_CHAR%d", n).c_str(), GuiExtent{16, top, 72, 96}, "hud_portrait");
        // The two bars stand to the right of the portrait, which ends at 88: this one covers 90 to
        // 96 and the next 98 to 104.
        b.Bar(Numbered("PB_VIT%d", n).c_str(), GuiExtent{90, top, 6, 96}, "redfill");
        b.Bar(Numbered("PB_FORCE%d", n).c_str(), GuiExtent{98, top, 6, 96}, "hud_bar_frame");
        // Sits in the portrait's lower left corner, its bottom at top + 96 like the portrait's
        // own; the level-up picture is set 4 inside it on all sides.
        b.Label(Numbered("LBL_LVLUPBG%d", n).c_str(), GuiExtent{16, top + 66, 32, 30}, "hud_levelup_bg");
        b.Label(Numbered("LBL_LEVELUP%d", n).c_str(), GuiExtent{20, top + 70, 24, 22}, "hud_levelup");
        b.Label(Numbered("LBL_DEBILATATED%d", n).c_str(), GuiExtent{60, top + 4, 24, 24}, "hud_debilitated");
        b.Label(Numbered("LBL_DISABLED%d", n).c_str(), GuiExtent{16, top, 72, 96}, "hud_disabled");
        b.Label(Numbered("LBL_CMBTEFCTINC%d", n).c_str(), GuiExtent{18, top + 40, 10, 4}, "hud_effect_inc");
        b.Label(Numbered("LBL_CMBTEFCTRED%d", n).c_str(), GuiExtent{76, top + 40, 10, 4}, "hud_effect_red");
        // Has the portrait's exact rectangle and no fill, so the slot can be pressed without a
        // picture of the button's own over the portrait.
        b.Button(Numbered("BTN_CHAR%d", n).c_str(), GuiExtent{16, top, 72, 96}, nullptr);
    }
    // The menu buttons: the equipment's is placed by the display, the
    // options' takes no room.
    b.Button("BTN_EQU", GuiExtent{927, 0, 96, 96}, "hud_btn_equ");
    b.Button("BTN_INV", GuiExtent{258, 8, 64, 56}, "hud_btn_inv");
    // Read in step with the fills on the next line, so both need the same order and length. The
    // five follow BTN_INV at the same 72 pitch: 330, 402, 474, 546 and 618, the last ending at
    // 682, inside the 440 wide background that ends at 690.
    const char* const menu[] = {"BTN_CHAR", "BTN_ABI", "BTN_MSG", "BTN_JOU", "BTN_MAP"};
    const char* const menuFills[] = {"hud_btn_char", "hud_btn_abi", "hud_btn_msg", "hud_btn_jou", "hud_btn_map"};
    for (std::int32_t k = 0; k < 5; ++k)
        b.Button(menu[k], GuiExtent{330 + 72 * k, 8, 64, 56}, menuFills[k]);
    b.Button("BTN_OPT", GuiExtent{0, 10, 0, 0}, "hud_btn_opt");
    // The pause, solo and stealth toggles of the lower left.
    b.Toggle("TB_PAUSE", GuiExtent{12, 517, 92, 92}, "hud_tb_pause");
    b.Toggle("TB_SOLO", GuiExtent{10, 601, 46, 52}, "hud_tb_solo");
    b.Toggle("TB_STEALTH", GuiExtent{60, 601, 46, 52}, "hud_tb_stealth");
    // The minimap of the upper right, below the pause box's place.
    b.Label("LBL_MAPBORDER", GuiExtent{880, 170, 136, 136}, "hud_map");
    // Much larger than the minimap's window: it shares its top left corner with LBL_MAPVIEW, which
    // is only 128 x 128, and runs on to x 1324. The border lies 4 outside the view on every side.
    b.Label("LBL_MAP", GuiExtent{884, 174, 440, 256}, "hud_map");
    b.Label("LBL_MAPVIEW", GuiExtent{884, 174, 128, 128}, nullptr);
    // Centred on the view: 884 + 64 - 8 gives 940 and 174 + 64 - 8 gives 230.
    b.Label("LBL_ARROW", GuiExtent{940, 230, 16, 16}, "hud_arrow");
    b.Button("BTN_MINIMAP", GuiExtent{880, 170, 136, 136}, nullptr);
    // The combat bar above the action columns of the bottom right.
    for (std::int32_t k = 0; k < 4; ++k)
        b.Label(Numbered("LBL_QUEUE%d", k).c_str(), GuiExtent{310 + 52 * k, bottom - 194, 48, 48}, "hud_queue");
    // The queue's four labels end at 466 + 48 = 514, and the clear buttons carry on in the same
    // row from 520 to 700.
    b.Button("BTN_CLEARONE", GuiExtent{520, bottom - 194, 48, 48}, "hud_clear_one");
    // Shares its fill with BTN_CLEARONE; the "2" belongs to the tag here, while "hud_clear_one2"
    // is the highlight picture of both buttons.
    b.Button("BTN_CLEARONE2", GuiExtent{572, bottom - 194, 48, 48}, "hud_clear_one");
    b.Button("BTN_CLEARALL", GuiExtent{640, bottom - 194, 60, 48}, "hud_clear_all");
    b.Label("LBL_CMBTMSGBG", GuiExtent{300, bottom - 240, 420, 36}, "hud_msg_bg");
    b.Label("LBL_CMBTMODEMSG", GuiExtent{300, bottom - 240, 510, 36}, nullptr);
    b.Label("LBL_ACTIONDESCBG", GuiExtent{300, bottom - 290, 420, 40}, "hud_desc_bg");
    b.Label("LBL_ACTIONDESC", GuiExtent{300, bottom - 290, 420, 40}, nullptr);
    // The height follows the panel so that the lower edge stays 120 above the bottom: on a 768
    // high panel it runs from 80 to 648.
    b.Label("LBL_ARROW_MARGIN", GuiExtent{110, 80, 760, height - 200}, nullptr);
    // The notices, two columns of four.
    const char* const notices[] = {"LBL_JOURNAL",   "LBL_CASH",       "LBL_PLOTXP",   "LBL_STEALTHXP",
                                   "LBL_DARKSHIFT", "LBL_LIGHTSHIFT", "LBL_ITEMRCVD", "LBL_ITEMLOST"};
    // Matched by position with the tags above. In the loop k / 4 gives the column and k % 4 the
    // row, so k = 5, the light shift notice, lands in the second column and second row at (180,
    // 280).
    const char* const noticeFills[] = {"hud_note_journal",   "hud_note_cash",       "hud_note_plotxp",
                                       "hud_note_stealthxp", "hud_note_darkshift", "hud_note_lightshift",
                                       "hud_note_itemrcvd",  "hud_note_itemlost"};
    for (std::int32_t k = 0; k < 8; ++k)
        b.Label(notices[k], GuiExtent{120 + 60 * (k / 4), 220 + 60 * (k % 4), 56, 56}, noticeFills[k]);
    // The player's own columns and the target's box.
    AddHudActionControls(b.layout, b.nextId);
    // The action controls took over the numbering at 87 and run to 126. The counter was passed by
    // value, so b.nextId is still 87 here; adding anything more through the builder after that
    // call would give out IDs twice.
    return b.layout;
}

std::vector<FlatPicture> HudPictures()
{
    std::vector<FlatPicture> pictures;
    for (const NamedColour& known : kKnownColours)
        pictures.push_back({known.name, kPictureSide, kPictureSide, known.colour[0], known.colour[1], known.colour[2]});
    // Raised before its first use, so the first name is coloured as index 1.
    std::uint32_t index = 0;
    for (const char* const name : kOtherFills) {
        ++index;
        // Each channel falls between 60 and 239, which fits a byte and keeps these fills clear of
        // black. Index 1 gives (127, 191, 89). As 67 and 180 share no factor, the red values do
        // not repeat within 180 names, so the fills of this list all differ. Inserting a name
        // changes the colour of each one after it.
        pictures.push_back({name, kPictureSide, kPictureSide, static_cast<std::uint8_t>(60 + (index * 67) % 180),
                            static_cast<std::uint8_t>(60 + (index * 131) % 180),
                            static_cast<std::uint8_t>(60 + (index * 29) % 180)});
    }
    return pictures;
}

std::array<std::uint8_t, 3> HudPictureColour(const std::string& name)
{
    // Builds the whole list anew on each call and compares names exactly, case included. That
    // suits a few test lookups; a caller with many should keep the list itself.
    for (const FlatPicture& picture : HudPictures()) {
        if (picture.name == name)
            return {picture.red, picture.green, picture.blue};
    }
    // The same value as the real entry "blackdot", so black alone does not tell a caller that the
    // name is missing.
    return {0, 0, 0};
}

void AddHudStrings(TlkFileSpec& spec)
{
    const std::pair<std::uint32_t, const char*> strings[] = {
        {HudStrings::kVitality, "Vitality"},
        {HudStrings::kForce, "Resolve"},
        {HudStrings::kLevel, "Rank"},
        {HudStrings::kExperience, "Still to learn"},
        {HudStrings::kMoving, "Moving"},
        {HudStrings::kAttacking, "Striking"},
        {HudStrings::kSneaking, "Slipping by"},
        {HudStrings::kBusy, "Busy"},
        {HudStrings::kDisabled, "Dazed"},
        {HudStrings::kStandingReady, "Standing Ready"},
        {HudStrings::kHoldToLook, "Looking around"},
        {48456, "Take back the last action"},
        {48518, "Stop everything"},
        {48019, "Pause"},
        {48035, "Go alone"},
        {247, "Sneak"},
    };
    // Has to stay ahead of the loop below: kCombatMessage and kStandingReady are both 48208, so
    // that reference is set to "Fighting" first and to "Standing Ready" last.
    AddHudActionStrings(spec);
    for (const auto& [reference, text] : strings)
        SetTlkString(spec, reference, text);
}

bool WriteHudData(const std::filesystem::path& folder, std::string* error)
{
    struct Size {
        const char* name;
        std::int32_t width;
        std::int32_t height;
    };
    // Each family's panel, the smallest screen of its height; the phone
    // variant of the smallest family fits the narrowest phone. The display
    // widens a panel to a screen 1024 wide or more.
    const Size sizes[] = {{"mipc28x6", 800, 600},    {"mipc210x7", 1024, 768},   {"ymipc210x7", 1024, 768},
                          {"mipc212x9", 1024, 960},  {"mipc212x10", 1024, 1024}, {"mipc216x12", 1024, 1200}};
    // The names repeat kHudLayoutNames in the header, so a new family has to be added in both
    // places.
    for (const Size& size : sizes) {
        // True for the 600 high family alone. Its phone layout is built at 960 x 640; for every
        // other family both files are built from the same size.
        const bool smallest = size.height < 768;
        const std::string bytes = BuildGuiLayout(HudLayout(size.width, size.height));
        const std::string phone =
            BuildGuiLayout(HudLayout(smallest ? 960 : size.width, smallest ? 640 : size.height));
        // Writes the plain file and then the one with "x" in front, such as "mipc28x6.gui" and
        // "xmipc28x6.gui". A failure of the first skips the second and ends the run, leaving
        // earlier files in place.
        if (!WriteDataFile(folder / (std::string(size.name) + ".gui"), bytes, error) ||
            !WriteDataFile(folder / ("x" + std::string(size.name) + ".gui"), phone, error))
            return false;
    }
    // Reached only when all layouts are written; the action pictures follow only if the display's
    // own pictures succeeded.
    return WriteFlatPictures(folder, HudPictures(), error) && WriteHudActionPictures(folder, error);
}

} // namespace DataTools
