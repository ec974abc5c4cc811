/*
 * Builds the equipment page as data: a panel layout assembled from tables of tags and rectangles
 * and written to a folder as "equip.gui", and the strings for a talk table. One slot table drives
 * two passes, first the icons and then the buttons over them, and the moves between slots rely on
 * that table's order. A running counter hands out the control IDs and jumps past the two lists,
 * whose IDs are fixed. Layout and strings are made independently and meet through string
 * references such as the back button's.
 */
#include "datatools/GuiEquipData.h"

#include <optional>
#include <utility>

#include "datatools/DataFolder.h"
#include "datatools/GuiPageParts.h"

namespace DataTools {

namespace {

GuiControlLayout Label(const char* tag, std::int32_t id, GuiExtent extent, std::string text = {})
{
    return PageLabel(tag, id, extent, std::move(text));
}

GuiControlLayout Picture(const char* tag, std::int32_t id, GuiExtent extent)
{
    return PagePicture(tag, id, extent);
}

// A button carries literal text, a talk-table reference in caption, or neither. On this page
// BTN_BACK alone passes a reference, and it leaves the text empty.
GuiControlLayout Button(const char* tag, std::int32_t id, GuiExtent extent, std::string text = {},
                        std::optional<std::uint32_t> caption = {})
{
    return PageButton(tag, id, extent, std::move(text), caption);
}

// The gamepad's moves between the slot buttons, by slot index (-1: none).
struct SlotMoves {
    // The four moves are positions in kSlots, not control IDs, so inserting or reordering a slot
    // means renumbering the moves of the others.
    std::int32_t left;
    std::int32_t right;
    std::int32_t up;
    std::int32_t down;
};

// One row yields two controls on the same rectangle: the suffix "INV_HEAD" becomes the icon
// "LBL_INV_HEAD" and the button "BTN_INV_HEAD".
struct Slot {
    const char* suffix;
    GuiExtent extent;
    // Given as left, right, up, down. The body, at index 5, has {0, 1, 2, 8}: left to the left
    // weapon, right to the right weapon, up to the head and down to the belt.
    SlotMoves moves;
};

// Around the portrait (160, 200, 128, 160): the head over it, the body and
// the belt under it, the forearms, hands and implant beside it.
constexpr Slot kSlots[] = {
    {"INV_WEAP_L", {60, 240, 64, 64}, {-1, 5, 3, 6}},   {"INV_WEAP_R", kEquipRightHandSlot, {5, -1, 4, 7}},
    {"INV_HEAD", {192, 120, 64, 64}, {3, 4, -1, 5}},    {"INV_ARM_L", {60, 160, 64, 64}, {-1, 2, -1, 0}},
    {"INV_ARM_R", {360, 160, 64, 64}, {2, -1, -1, 1}},  {"INV_BODY", kEquipBodySlot, {0, 1, 2, 8}},
    {"INV_HANDS", {60, 320, 64, 64}, {-1, 5, 0, 8}},    {"INV_IMPLANT", {360, 320, 64, 64}, {5, -1, 1, 8}},
    {"INV_BELT", {192, 480, 64, 64}, {6, 7, 5, -1}},
};
// The slot buttons' layout IDs follow the nine icon labels'.
constexpr std::int32_t kFirstSlotButtonId = 9;

// Turns a position in kSlots into its button's layout ID: index 5 gives 9 + 5 = 14, and a negative
// index gives no ID. This holds only while the icons take 0 to 8 and the buttons follow in table
// order, so a tenth slot would need kFirstSlotButtonId raised to 10.
std::optional<std::int32_t> SlotButtonId(std::int32_t index)
{
    return index < 0 ? std::nullopt : std::optional<std::int32_t>(kFirstSlotButtonId + index);
}

// The row template sits in the list's prototype field, not among the panel's controls, and so has
// no tag and the ID -1. The list's own ID, 30, lies in the gap between the last slot button, 17,
// and the counter's restart at 40.
GuiControlLayout ItemList()
{
    GuiControlLayout prototype = Button("", -1, GuiExtent{0, 0, 480, 56});
    GuiControlLayout list{"LB_ITEMS",
                          GuiExtent{480, 60, 520, 400},
                          30,
                          {},
                          {},
                          {GuiBorderField("BORDER", GuiBorderLayout{.edge = "lbl_equip_edge", .dimension = 2,
                                                                    .colour = kPageBlue}),
                           GffField::Int32("PADDING", 4), GuiProtoItemField(GuiControlType::kButton, prototype)}};
    return list;
}

// Shares the item list's left edge and width and starts at 470, 10 pixels below that list's end at
// 60 + 400 = 460. Moving or resizing one means adjusting the other.
GuiControlLayout DescriptionList()
{
    GuiControlLayout prototype{"", GuiExtent{0, 0, 500, 16}, {}, {}, {},
                               {GuiTextField("TEXT", GuiTextLayout{.font = kPageFont, .colour = kPageBlue})}};
    return GuiControlLayout{"LB_DESC", GuiExtent{480, 470, 520, 150}, 31, {}, {},
                            {GuiProtoItemField(GuiControlType::kLabel, prototype)}};
}

} // namespace

// The controls are appended in ascending ID order: icons 0 to 8, slot buttons 9 to 17, lists 30
// and 31, and the rest from 40 to 62. An entry added to one of the later tables shifts the ID of
// every control after it.
GuiPanelLayout EquipLayout()
{
    GuiPanelLayout layout{GuiExtent{0, 64, 1024, 704},
                          {GuiBorderField("BORDER", GuiBorderLayout{.fill = "gui_panel", .fillStyle = 2})},
                          {}};
    std::int32_t id = 0;
    // The icon labels under the buttons, so that a button's frame and
    // highlight draw over its slot's icon.
    for (const Slot& slot : kSlots)
        layout.controls.push_back(Picture((std::string("LBL_") + slot.suffix).c_str(), id++, slot.extent));
    // The counter runs on from the icon loop, so slot i gets 9 + i, the number SlotButtonId works
    // out. Because the neighbours' IDs are calculated and not looked up, a button can name one
    // that has not been built yet.
    for (const Slot& slot : kSlots) {
        GuiControlLayout button = Button((std::string("BTN_") + slot.suffix).c_str(), id++, slot.extent);
        button.moveTo = GuiMoveTo{SlotButtonId(slot.moves.left), SlotButtonId(slot.moves.right),
                                  SlotButtonId(slot.moves.up), SlotButtonId(slot.moves.down)};
        layout.controls.push_back(std::move(button));
    }
    layout.controls.push_back(ItemList());
    layout.controls.push_back(DescriptionList());
    // The portrait's border reaches 4 pixels past the portrait on each side. LBL_TXTBAR has the
    // same rectangle as LBL_SLOTNAME and comes before it, so the slot's name draws over the bar.
    const std::pair<const char*, GuiExtent> pictures[] = {
        {"LBL_PORT_BORD", {156, 196, 136, 168}}, {"LBL_PORTRAIT", {160, 200, 128, 160}},
        {"LBL_TXTBAR", {60, 560, 380, 30}}};
    // Restarts above the lists' fixed 30 and 31; simply counting on from 18 would run into them
    // after twelve more controls.
    id = 40;
    for (const auto& [tag, extent] : pictures)
        layout.controls.push_back(Picture(tag, id++, extent));
    // LBL_CANTEQUIP spans 60 to 460 across and 630 to 684 down, which takes in the attack, defence
    // and vitality figures, so it shares their space.
    const std::pair<const char*, GuiExtent> labels[] = {
        {"LBL_SLOTNAME", {60, 560, 380, 30}}, {"LBL_SELECTTITLE", {480, 20, 520, 30}},
        {"LBL_ATKL", {100, 630, 100, 24}},    {"LBL_TOHITL", {210, 630, 80, 24}},
        {"LBL_ATKR", {100, 660, 100, 24}},    {"LBL_TOHITR", {210, 660, 80, 24}},
        {"LBL_DEF", {320, 630, 100, 24}},     {"LBL_VITALITY", {320, 660, 120, 24}},
        {"LBL_CANTEQUIP", {60, 630, 400, 54}}};
    for (const auto& [tag, extent] : labels)
        layout.controls.push_back(Label(tag, id++, extent));
    const std::pair<const char*, std::pair<GuiExtent, const char*>> captions[] = {
        {"LBL_TITLE", {{20, 20, 300, 30}, "Equipment"}},  {"LBL_ATTACK_INFO", {{20, 630, 70, 54}, "Attack"}},
        {"LBL_DAMAGE", {{100, 600, 100, 24}, "Damage"}},  {"LBL_TOHIT", {{210, 600, 80, 24}, "Bonus"}},
        {"LBL_DEF_INFO", {{320, 600, 120, 24}, "Defence"}}};
    for (const auto& [tag, place] : captions)
        layout.controls.push_back(Label(tag, id++, place.first, place.second));
    layout.controls.push_back(Button("BTN_EQUIP", id++, GuiExtent{600, 640, 180, 40}, "Equip"));
    layout.controls.push_back(
        Button("BTN_BACK", id++, GuiExtent{800, 640, 180, 40}, {}, EquipStrings::kBack));
    const std::pair<const char*, GuiExtent> switching[] = {{"BTN_CHANGE1", {60, 80, 64, 64}},
                                                           {"BTN_CHANGE2", {130, 80, 56, 56}},
                                                           {"BTN_CHARLEFT", {20, 96, 30, 30}},
                                                           {"BTN_CHARRIGHT", {400, 96, 30, 30}}};
    for (const auto& [tag, extent] : switching)
        layout.controls.push_back(Button(tag, id++, extent));
    return layout;
}

// Each reference occurs once in the table, so the rows may stand in any order. A new row must not
// repeat a number already used here.
void AddEquipStrings(TlkFileSpec& spec)
{
    const std::pair<std::uint32_t, const char*> strings[] = {
        {EquipStrings::kNoItem, "Nothing"},
        {EquipStrings::kArmourInCombat, "You cannot change armour in a fight."},
        {EquipStrings::kBackInSelection, "Cancel"},
        {EquipStrings::kBack, "Back"},
        {EquipStrings::kNoDescription, "Nothing is known of it."},
        {EquipStrings::kEquipped, "worn"},
        {EquipStrings::kSelectTitle, "Choose what to wear"},
        {EquipStrings::kChangeHelp, "Look at another of your company"},
        {EquipStrings::kCannotEquip, "This cannot be worn."},
        {EquipStrings::kDoesNotPair, "This does not go with what the other hand holds."},
        {EquipStrings::kLeftHandBlocked, "The right hand's weapon needs both hands."},
        {EquipStrings::kNothingFits, "Nothing you carry fits there."},
        {EquipStrings::kAreaForbids, "You cannot change your gear here."},
        {31375, "Head"},
        {31376, "Left Forearm"},
        {31377, "Right Forearm"},
        {31378, "Left Hand"},
        {31379, "Right Hand"},
        {31380, "Body"},
        {31382, "Belt"},
        {31383, "Hands"},
        {31388, "Implant"},
        {41810, "Crest"},
        {41811, "Claws"},
        {41812, "Girdle"},
        {41813, "Hide"},
        {41814, "Foreleg"},
    };
    for (const auto& [reference, text] : strings)
        SetTlkString(spec, reference, text);
}

// The layout is built in full before WriteDataFile is called, and that call's result is passed on
// unchanged.
bool WriteEquipLayout(const std::filesystem::path& folder, std::string* error)
{
    return WriteDataFile(folder / "equip.gui", BuildGuiLayout(EquipLayout()), error);
}

} // namespace DataTools
