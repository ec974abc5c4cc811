/*
 * Builds the action part of a heads-up display as test data: controls, flat pictures and
 * talk-table texts. AddHudActionControls does the main work, laying out the own columns, the
 * target's name and health, then the target columns, and one running ID passes through AddColumn
 * so that the numbers stay consecutive. HudActionLayout puts the same controls on a panel of their
 * own. Strings and pictures are produced separately from the layout, and a control's fill is tied
 * to its picture by name alone, so renaming one means renaming the other.
 */
#include "datatools/GuiHudActionsData.h"

#include <cstdio>
#include <utility>

#include "datatools/DataFolder.h"
#include "datatools/GuiDrawData.h"
#include "exobase/CExoText.h"

namespace DataTools {

namespace {

constexpr const char* kFont = "dialogfont16x16";
constexpr std::int32_t kStretched = 2;
// All six columns get their controls and IDs, though only the first four are given a frame;
// lowering this number would shift the ID of every control after them.
constexpr std::int32_t kOwnColumns = 6;
constexpr std::int32_t kTargetColumns = 3;
constexpr std::uint16_t kPictureSize = 16;

// The format must take the kind first and the index second: "BTN_%sUP%d" with "TARGET" and 2 gives
// "BTN_TARGETUP2". snprintf cuts a result at 31 characters; the longest tags made here, such as
// "BTN_TARGETDOWN2", have 15.
std::string Tag(const char* format, const char* kind, std::int32_t index)
{
    char tag[32];
    std::snprintf(tag, sizeof(tag), format, kind, index);
    return tag;
}

// Border and highlight get the same fill, so highlighting does not change the picture the layout
// names. An empty fill still writes both fields, which is how the icon labels are made.
GuiControlLayout Filled(std::string tag, const GuiExtent& extent, std::int32_t id, const char* fill)
{
    return GuiControlLayout{std::move(tag),
                            extent,
                            id,
                            {},
                            {},
                            {GuiBorderField("BORDER", GuiBorderLayout{.fill = fill, .fillStyle = kStretched}),
                             GuiBorderField("HILIGHT", GuiBorderLayout{.fill = fill, .fillStyle = kStretched})}};
}

// A column's frame and icon; the expanders take their places from the
// frame as the display binds them.
void AddColumn(GuiPanelLayout& layout, const char* kind, std::int32_t index, const GuiExtent& frame, std::int32_t& id)
{
    // The first letter of the kind is enough to tell "TARGET" from "ACTION"; a further kind
    // starting with T would take the target's pictures.
    const char* const frameFill = kind[0] == 'T' ? "lbl_miscroll_h" : "ios_self_box";
    const char* const expanderFill = kind[0] == 'T' ? "ios_target_expand" : "ios_self_expand";
    // Each column uses four IDs in the order frame, icon, up, down. The caller's counter is
    // advanced by reference, so a column that starts at 8 leaves it at 12.
    layout.controls.push_back(Filled(Tag("BTN_%s%d", kind, index), frame, id++, frameFill));
    // The inset comes off both sides, hence twice off the size: an 80 wide own frame holds a 64
    // wide icon, a 64 wide target frame a 48 wide one.
    layout.controls.push_back(Filled(Tag("LBL_%s%d", kind, index),
                                     GuiExtent{frame.left + kIconInset, frame.top + kIconInset,
                                               frame.width - 2 * kIconInset, frame.height - 2 * kIconInset},
                                     id++, ""));
    layout.controls.push_back(Filled(Tag("BTN_%sUP%d", kind, index), GuiExtent{}, id++, expanderFill));
    layout.controls.push_back(Filled(Tag("BTN_%sDOWN%d", kind, index), GuiExtent{}, id++, expanderFill));
}

} // namespace

const std::vector<HudActionPicture>& HudActionPictures()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid and callers may loop over it directly.
    static const std::vector<HudActionPicture> pictures = {
        {"ios_self_box", 40, 60, 90},       {"ios_self_box2", 230, 200, 40},  {"ios_self_expand", 90, 120, 170},
        {"ios_target_expand", 170, 90, 60}, {"lbl_miscroll_f", 40, 120, 60},  {"lbl_miscroll_h", 120, 40, 40},
        {"ios_action_bg", 20, 30, 50},      {"ios_action_bg2", 50, 25, 20},   {"ios_action_x", 200, 200, 210},
        {"ios_action_x2", 210, 190, 180},   {"lbl_targetname", 30, 30, 30},   {"lbl_targethealth", 60, 20, 20},
        {"FRIEND_BAR", 40, 200, 70},        {"ENEMY_BAR", 220, 50, 30},       {"POISON_BAR", 130, 200, 20},
        {"i_attack", 250, 90, 20},          {"i_dialog", 60, 180, 240},       {"i_noaction", 120, 120, 120},
        {"i_opendoor", 200, 160, 80},       {"i_openplace", 180, 140, 70},    {"i_useplace", 160, 200, 90},
        {"i_disablemine", 240, 240, 60},    {"i_recovermine", 200, 240, 120},
    };
    return pictures;
}

void AddHudActionControls(GuiPanelLayout& layout, std::int32_t firstId)
{
    // Forty IDs are used from firstId on: 24 for the own columns, then the name at firstId + 24,
    // its background, the health background and the bar at firstId + 27, then 12 for the target
    // columns. Moving a block renumbers what follows it.
    std::int32_t id = firstId;
    // Column 3 starts at 600 + 3 * 100 = 900 and ends at 980, inside a 1024 wide panel; a column 4
    // on the same pitch would run from 1000 to 1080, past the edge.
    for (std::int32_t column = 0; column < kOwnColumns; ++column) {
        // Columns 4 and 5 never show an action and take no room.
        const GuiExtent frame = column < 4 ? GuiExtent{kOwnColumnLeft + column * kOwnColumnPitch, kOwnColumnTop,
                                                       kOwnColumnSize, kOwnColumnSize}
                                           : GuiExtent{};
        AddColumn(layout, "ACTION", column, frame, id);
    }
    layout.controls.push_back(GuiControlLayout{"LBL_NAME",
                                               GuiExtent{0, 0, kTargetBoxWidth, kTargetNameHeight},
                                               id++,
                                               {},
                                               {},
                                               {GuiTextField("TEXT", GuiTextLayout{.font = kFont, .alignment = 18})}});
    layout.controls.push_back(
        Filled("LBL_NAMEBG", GuiExtent{0, 0, kTargetBoxWidth, kTargetNameHeight}, id++, "lbl_targetname"));
    layout.controls.push_back(Filled("LBL_HEALTHBG",
                                     GuiExtent{0, kTargetHealthTop, kTargetBoxWidth, kTargetHealthHeight}, id++,
                                     "lbl_targethealth"));
    // Covers exactly the same rectangle as LBL_HEALTHBG and carries a PROGRESS field but no
    // border, so the background comes from that label alone.
    layout.controls.push_back(
        GuiControlLayout{"PB_HEALTH",
                         GuiExtent{0, kTargetHealthTop, kTargetBoxWidth, kTargetHealthHeight},
                         id++,
                         {},
                         {},
                         {GuiBorderField("PROGRESS", GuiBorderLayout{.fill = "ENEMY_BAR", .fillStyle = kStretched})}});
    // The pitch of 68 leaves 4 between frames, and column 2 ends at 2 * 68 + 64 = 200, flush with
    // the right edge of the target's box.
    for (std::int32_t column = 0; column < kTargetColumns; ++column)
        AddColumn(layout, "TARGET", column,
                  GuiExtent{column * kTargetColumnPitch, kTargetColumnTop, kTargetColumnSize, kTargetColumnSize}, id);
}

GuiPanelLayout HudActionLayout()
{
    GuiPanelLayout layout{GuiExtent{0, 0, 1024, 768}, {}, {}};
    AddHudActionControls(layout, 0);
    return layout;
}

void AddHudActionStrings(TlkFileSpec& spec)
{
    // Array index n holds the text of refusal reason n + 1, so the order here has to follow
    // kRefusals.
    const std::pair<std::uint32_t, const char*> strings[] = {
        {HudActionStrings::kRefusals[0], "Not enough strength of will for that."},
        {HudActionStrings::kRefusals[1], "Too far away to reach."},
        {HudActionStrings::kRefusals[2], "Something you carry forbids it."},
        {HudActionStrings::kRefusals[3], "You lack what that needs."},
        {HudActionStrings::kRefusals[4], "Not while your own traveller is down."},
        {HudActionStrings::kRefusals[5], "Not here, not now."},
        {HudActionStrings::kCombatMessage, "Fighting"},
    };
    for (const auto& [reference, text] : strings)
        SetTlkString(spec, reference, text);
}

bool WriteHudActionPictures(const std::filesystem::path& folder, std::string* error)
{
    // Stops at the first picture that fails; those written before it stay in the folder.
    for (const HudActionPicture& picture : HudActionPictures()) {
        // Resource names match in any case; the data's files are named in
        // lower case.
        const std::string name = CExoText(picture.name).ToLower().GetChars();
        if (!WriteDataFile(folder / (name + ".tga"),
                           BuildFlatTga(kPictureSize, kPictureSize, picture.red, picture.green, picture.blue), error))
            return false;
    }
    return true;
}

} // namespace DataTools
