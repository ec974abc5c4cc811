/*
 * Describes six screens as data, saves each as a .gui file, and adds the words they show to a talk
 * table. Label, Button and the two list builders turn a tag, a rectangle and, where given, an ID
 * or string number into a GuiControlLayout; each layout function gathers these into a
 * GuiPanelLayout, which WriteItemPanelLayouts passes through BuildGuiLayout to the disk. Captions
 * given as string numbers rely on the entries AddItemPanelStrings adds, whereas the menu bar's
 * captions are written into the layout as plain text.
 */
#include "datatools/GuiItemPanelsData.h"

#include <utility>

#include "datatools/DataFolder.h"

namespace DataTools {

namespace {

namespace Strings = ItemPanelStrings;

constexpr const char* kFont = "dialogfont16x16";
// The pictures the layouts name: a plain fill behind rows, buttons and
// panels.
constexpr const char* kRowFill = "gui_row";
constexpr const char* kPanelFill = "gui_panel";
const GuiColour kNormal{0.0f, 0.66f, 0.98f};
const GuiColour kHighlight{0.98f, 1.0f, 0.0f};

GuiBorderLayout Fill(const char* picture, GuiColour colour, std::uint8_t pulsing = 0)
{
    return GuiBorderLayout{.fill = picture, .fillStyle = 2, .innerOffset = 2, .colour = colour, .pulsing = pulsing};
}

// A label has no ID, so that field is left out of the file. Without a caption its text names a
// font but has no STRREF.
GuiControlLayout Label(const char* tag, GuiExtent extent, std::optional<std::uint32_t> caption = {})
{
    return GuiControlLayout{tag, extent, {}, {}, {},
                            {GuiTextField("TEXT", GuiTextLayout{.font = kFont, .stringRef = caption})}};
}

// TEXT must stay the first field, because MenuBarLayout replaces fields[0] to set its own caption.
// A new field belongs after it.
GuiControlLayout Button(const char* tag, std::int32_t id, GuiExtent extent, std::optional<std::uint32_t> caption = {})
{
    return GuiControlLayout{tag,
                            extent,
                            id,
                            {},
                            {},
                            {GuiTextField("TEXT", GuiTextLayout{.font = kFont, .stringRef = caption}),
                             GuiBorderField("BORDER", Fill(kRowFill, GuiColour{0.1f, 0.2f, 0.3f})),
                             GuiBorderField("HILIGHT", Fill(kRowFill, GuiColour{0.2f, 0.35f, 0.5f}))}};
}

} // namespace

// A list of item rows: its prototype is a button on the row picture.
GuiControlLayout ItemRowList(const char* tag, std::int32_t id, GuiExtent extent)
{
    // The row takes the list's width but its own height of 56; with the padding of 4 that makes 60
    // a row, so a 480-high list has room for 8. It is not made with Button because it carries no
    // ID and uses the brighter kNormal and kHighlight.
    GuiControlLayout row{"",
                         GuiExtent{0, 0, extent.width, 56},
                         {},
                         {},
                         {},
                         {GuiTextField("TEXT", GuiTextLayout{.font = kFont}),
                          GuiBorderField("BORDER", Fill(kRowFill, kNormal)),
                          GuiBorderField("HILIGHT", Fill(kRowFill, kHighlight))}};
    return GuiControlLayout{tag,
                            extent,
                            id,
                            {},
                            {},
                            {GuiProtoItemField(GuiControlType::kButton, row), GffField::Int32("PADDING", 4),
                             GuiBorderField("SCROLLBAR", Fill(kRowFill, GuiColour{0.2f, 0.2f, 0.2f}))}};
}

// Built like ItemRowList but with a plain label as prototype, and without the padding and scroll
// bar fields. At 16 a line, a 300-high list has room for 18 whole lines.
GuiControlLayout TextLineList(const char* tag, std::int32_t id, GuiExtent extent)
{
    GuiControlLayout line{"", GuiExtent{0, 0, extent.width, 16}, {}, {}, {},
                          {GuiTextField("TEXT", GuiTextLayout{.font = kFont})}};
    return GuiControlLayout{tag, extent, id, {}, {}, {GuiProtoItemField(GuiControlType::kLabel, line)}};
}


GuiPanelLayout MenuBarLayout()
{
    // In page order.
    const char* const labels[] = {"LBLH_EQU", "LBLH_INV", "LBLH_CHA", "LBLH_ABI",
                                  "LBLH_MSG", "LBLH_JOU", "LBLH_MAP", "LBLH_OPT"};
    // The three arrays run in step: entry n of each belongs to page n, and both loops count to 8,
    // so a page has to be added or moved in all of them together. The tags do not always match in
    // spelling: LBLH_CHA goes with BTN_CHAR.
    const char* const buttons[] = {"BTN_EQU", "BTN_INV", "BTN_CHAR", "BTN_ABI",
                                   "BTN_MSG", "BTN_JOU", "BTN_MAP", "BTN_OPT"};
    const char* const captions[] = {"Gear", "Pack", "Self", "Arts", "Log", "Tasks", "Chart", "Setup"};
    GuiPanelLayout layout{GuiExtent{0, 0, 1024, 64}, {}, {}};
    for (std::int32_t page = 0; page < 8; ++page) {
        // Labels are 120 wide and the step is 127, which leaves 7 between neighbours; page 7
        // starts at 897 and ends at 1017, inside the bar's 1024.
        const std::int32_t left = 8 + 127 * page;
        layout.controls.push_back(GuiControlLayout{
            labels[page],
            GuiExtent{left, 0, 120, 64},
            page,
            {},
            {},
            {GuiTextField("TEXT", GuiTextLayout{.font = kFont}),
             GuiBorderField("BORDER", Fill(kRowFill, GuiColour{0.05f, 0.1f, 0.15f})),
             GuiBorderField("HILIGHT", Fill(kRowFill, kHighlight, 2))}});
    }
    for (std::int32_t page = 0; page < 8; ++page) {
        GuiControlLayout button = Button(buttons[page], 8 + page, GuiExtent{14 + 127 * page, 8, 108, 48});
        // Replaces the text that Button made, so the caption is literal, has no string number and
        // does not depend on the talk table.
        button.fields[0] = GuiTextField("TEXT", GuiTextLayout{.font = kFont, .text = captions[page], .alignment = 18});
        layout.controls.push_back(std::move(button));
    }
    return layout;
}

// Everything starts at y 80 or lower, clear of the 64-high menu bar. LBL_BGSTATS and LBL_BGPORT
// share the corner (660, 480), and the labels listed after them fall inside: LBL_PORT is set 10
// within LBL_BGPORT, while LBL_VIT and LBL_DEF lie within LBL_BGSTATS. Moving one of these means
// moving the group.
GuiPanelLayout InventoryLayout()
{
    return GuiPanelLayout{
        GuiExtent{0, 0, 1024, 768},
        {GuiBorderField("BORDER", GuiBorderLayout{.fill = kPanelFill, .fillStyle = 2})},
        {Label("LBL_INV", GuiExtent{40, 80, 600, 30}), ItemRowList("LB_ITEMS", 1, GuiExtent{40, 120, 600, 480}),
         TextLineList("LB_DESCRIPTION", 2, GuiExtent{660, 120, 330, 300}),
         Label("LBL_CREDITS", GuiExtent{660, 440, 160, 24}, Strings::kCredits),
         Label("LBL_CREDITS_VALUE", GuiExtent{830, 440, 160, 24}), Label("LBL_BGSTATS", GuiExtent{660, 480, 330, 120}),
         Label("LBL_BGPORT", GuiExtent{660, 480, 100, 120}), Label("LBL_PORT", GuiExtent{670, 490, 80, 100}),
         Label("LBL_VIT", GuiExtent{770, 500, 200, 24}), Label("LBL_DEF", GuiExtent{770, 540, 200, 24}),
         Button("BTN_EXIT", 3, GuiExtent{40, 620, 180, 40}, Strings::kExit),
         Button("BTN_USEITEM", 4, GuiExtent{240, 620, 180, 40}, Strings::kUse),
         Button("BTN_QUESTITEMS", 5, GuiExtent{440, 620, 200, 40}),
         Button("BTN_CHANGE1", 6, GuiExtent{660, 620, 60, 60}),
         Button("BTN_CHANGE2", 7, GuiExtent{730, 620, 60, 60})}};
}

// Three 140-wide buttons with gaps of 20 span the box: they start at 20, 180 and 340, and the last
// ends at 480 of 500. BTN_CANCEL and LBL_CANCEL use the same string and so read alike; BTN_OK and
// BTN_GIVEITEMS get no caption here.
GuiPanelLayout ContainerLayout()
{
    return GuiPanelLayout{
        GuiExtent{0, 0, 500, 480},
        {GuiBorderField("BORDER", GuiBorderLayout{.fill = kPanelFill, .fillStyle = 2})},
        {Label("LBL_MESSAGE", GuiExtent{20, 10, 460, 30}), ItemRowList("LB_ITEMS", 1, GuiExtent{20, 50, 460, 300}),
         Button("BTN_OK", 2, GuiExtent{20, 370, 140, 40}), Button("BTN_CANCEL", 3, GuiExtent{180, 370, 140, 40},
                                                                  Strings::kContainerCancel),
         Button("BTN_GIVEITEMS", 4, GuiExtent{340, 370, 140, 40}), Label("LBL_BUTTON", GuiExtent{20, 420, 60, 24}),
         Label("LBL_OK", GuiExtent{80, 420, 120, 24}), Label("LBL_CANCEL", GuiExtent{220, 420, 120, 24},
                                                             Strings::kContainerCancel),
         Label("LBL_B", GuiExtent{200, 420, 20, 24}), Label("LBL_X", GuiExtent{340, 420, 20, 24})}};
}

// LB_SHOPITEMS and LB_INVITEMS cover the same rectangle, so they are meant to be shown in turn; a
// change to one extent belongs in the other too. The button tags are in mixed case, unlike the
// container's, and go into the file just as spelled.
GuiPanelLayout StoreLayout()
{
    GuiControlLayout switchButton = Button("BTN_Examine", 5, GuiExtent{240, 600, 180, 40});
    return GuiPanelLayout{
        GuiExtent{0, 0, 1024, 768},
        {GuiBorderField("BORDER", GuiBorderLayout{.fill = kPanelFill, .fillStyle = 2})},
        {Label("LBL_BUYSELL", GuiExtent{40, 30, 560, 30}), ItemRowList("LB_SHOPITEMS", 1, GuiExtent{40, 80, 560, 480}),
         ItemRowList("LB_INVITEMS", 2, GuiExtent{40, 80, 560, 480}),
         Label("LBL_CREDITS", GuiExtent{640, 80, 160, 24}, Strings::kCredits),
         Label("LBL_CREDITS_VALUE", GuiExtent{820, 80, 160, 24}), Label("LBL_COST", GuiExtent{640, 120, 160, 24}),
         Label("LBL_COST_VALUE", GuiExtent{820, 120, 160, 24}), Label("LBL_STOCK", GuiExtent{640, 160, 160, 24}),
         Label("LBL_STOCK_VALUE", GuiExtent{820, 160, 160, 24}),
         TextLineList("LB_DESCRIPTION", 3, GuiExtent{640, 240, 340, 300}),
         Button("BTN_Cancel", 4, GuiExtent{40, 600, 180, 40}, Strings::kExit), std::move(switchButton),
         Button("BTN_Accept", 6, GuiExtent{440, 600, 180, 40})}};
}

// The title uses the kFilterPlot string, as does the journal's BTN_QUESTITEMS, so a change to that
// string shows in both places.
GuiPanelLayout QuestItemLayout()
{
    return GuiPanelLayout{
        GuiExtent{0, 0, 1024, 768},
        {GuiBorderField("BORDER", GuiBorderLayout{.fill = kPanelFill, .fillStyle = 2})},
        {Label("LBL_TITLE", GuiExtent{40, 30, 560, 30}, Strings::kFilterPlot),
         ItemRowList("LB_ITEMS", 1, GuiExtent{40, 80, 560, 480}),
         TextLineList("LB_ITEM_DESCRIPTION", 2, GuiExtent{640, 80, 340, 480}),
         Button("BTN_BACK", 3, GuiExtent{40, 600, 180, 40}, Strings::kExit)}};
}

// LBL_ITEM_DESCRIPTION is a list of text lines in spite of its LBL prefix. The four buttons step
// by 220, from 40 to 700; BTN_SWAPTEXT and BTN_SORT have no caption in the layout.
GuiPanelLayout JournalLayout()
{
    return GuiPanelLayout{
        GuiExtent{0, 0, 1024, 768},
        {GuiBorderField("BORDER", GuiBorderLayout{.fill = kPanelFill, .fillStyle = 2})},
        {Label("LBL_TITLE", GuiExtent{40, 80, 560, 30}), ItemRowList("LB_ITEMS", 1, GuiExtent{40, 120, 560, 440}),
         TextLineList("LBL_ITEM_DESCRIPTION", 2, GuiExtent{640, 120, 340, 440}),
         Button("BTN_QUESTITEMS", 3, GuiExtent{40, 600, 200, 40}, Strings::kFilterPlot),
         Button("BTN_SWAPTEXT", 4, GuiExtent{260, 600, 200, 40}),
         Button("BTN_SORT", 5, GuiExtent{480, 600, 200, 40}),
         Button("BTN_EXIT", 6, GuiExtent{700, 600, 200, 40}, Strings::kExit)}};
}

void AddItemPanelStrings(TlkFileSpec& spec)
{
    // The order of the rows does not matter, since each is placed by its number. The six bare
    // numbers hold the same words as the menu bar's captions for pages 2 to 7, in page order,
    // though the numbers themselves do not run in sequence. CUSTOM0 is stored as it stands, as a
    // token within the text.
    const std::pair<std::uint32_t, const char*> strings[] = {
        {Strings::kNoItem, "Nothing"},
        {Strings::kEquipped, "Worn"},
        {Strings::kInventoryTitle, "Pack"},
        {Strings::kFilterAll, "Everything"},
        {Strings::kFilterNew, "Newly Found"},
        {Strings::kFilterPlot, "Keepsakes"},
        {Strings::kFilterEquippable, "Gear"},
        {Strings::kFilterOther, "Odds and Ends"},
        {Strings::kFilterUsable, "Usable"},
        {Strings::kNextFilter, "Show"},
        {Strings::kFullVitality, "You are already hale."},
        {Strings::kPartyFullVitality, "Everyone is already hale."},
        {Strings::kUseDelay, "You must wait before using another item."},
        {Strings::kCannotUseEquippable, "Wear it from the gear page."},
        {Strings::kCannotUse, "That cannot be used."},
        {Strings::kUse, "Use"},
        {Strings::kExit, "Back"},
        {Strings::kCredits, "Credits"},
        {Strings::kGiveTitle, "Give which item?"},
        {Strings::kContainerTitle, "Inside you find:"},
        {Strings::kEmptyContainer, "It is empty."},
        {Strings::kTakeAll, "Take All"},
        {Strings::kGive, "Give"},
        {Strings::kSwitchView, "Switch to"},
        {Strings::kContainerCancel, "Leave"},
        {Strings::kEquipmentTip, "Gear"},
        {Strings::kInventoryTip, "Pack"},
        {48225, "Self"},
        {48224, "Arts"},
        {48223, "Log"},
        {48218, "Tasks"},
        {48221, "Chart"},
        {48222, "Setup"},
        {Strings::kSell, "Sell"},
        {Strings::kBuy, "Buy"},
        {Strings::kShowTheirGoods, "Their Wares"},
        {Strings::kShowYourGoods, "Your Goods"},
        {Strings::kPrice, "Price"},
        {Strings::kOffer, "Offered"},
        {Strings::kTooFewCredits, "You cannot afford that."},
        {Strings::kEndlessStock, "Plenty"},
        {Strings::kAskSell, "Part with it for more than <CUSTOM0> credits?"},
        {Strings::kAskBuy, "Spend more than <CUSTOM0> credits on it?"},
        {Strings::kSortBy, "Order by"},
        {Strings::kActiveQuests, "Open Tasks"},
        {Strings::kDoneQuests, "Finished Tasks"},
        {Strings::kSortNewest, "Newest"},
        {Strings::kSortName, "Name"},
        {Strings::kSortPriority, "Urgency"},
        {Strings::kSortPlanet, "Place"},
    };
    for (const auto& [reference, text] : strings) {
        // The table grows only as far as a number needs, and the gap is marked absent. From an
        // empty table, 363 makes 364 entries, of which 0 to 362 are absent; 32346 then stretches
        // it to 32347, and lower numbers after that fit without growing.
        if (spec.entries.size() <= reference)
            spec.entries.resize(reference + 1, TlkEntry{.absent = true});
        // Replaces the whole entry, so whatever the table held under this number is lost.
        spec.entries[reference] = TlkEntry{.text = text};
    }
}

bool WriteItemPanelLayouts(const std::filesystem::path& folder, std::string* error)
{
    // The chain stops at the first failure: later layouts are not even built, and files already
    // written are left in place.
    return WriteDataFile(folder / "top.gui", BuildGuiLayout(MenuBarLayout()), error) &&
           WriteDataFile(folder / "inventory.gui", BuildGuiLayout(InventoryLayout()), error) &&
           WriteDataFile(folder / "container.gui", BuildGuiLayout(ContainerLayout()), error) &&
           WriteDataFile(folder / "store.gui", BuildGuiLayout(StoreLayout()), error) &&
           WriteDataFile(folder / "questitem.gui", BuildGuiLayout(QuestItemLayout()), error) &&
           WriteDataFile(folder / "journal.gui", BuildGuiLayout(JournalLayout()), error);
}

} // namespace DataTools
