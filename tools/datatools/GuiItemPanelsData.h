// The item screens' data for the tests and the demo: the layouts of the
// in-game menu bar ("top"), the inventory page ("inventory"), the
// container panel ("container"), the store ("store"), the quest items
// ("QuestItem") and the journal page ("journal"), the strings they show
// and the pictures of the item entries' frames.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "datatools/GuiLayoutBuilder.h"
#include "datatools/TlkBuilder.h"

namespace DataTools {

namespace ItemPanelStrings {
inline constexpr std::uint32_t kNoItem = 363;
inline constexpr std::uint32_t kEquipped = 32346;
inline constexpr std::uint32_t kInventoryTitle = 32171;
inline constexpr std::uint32_t kFilterAll = 41822;
inline constexpr std::uint32_t kFilterNew = 42165;
inline constexpr std::uint32_t kFilterPlot = 41818;
inline constexpr std::uint32_t kFilterEquippable = 41821;
inline constexpr std::uint32_t kFilterOther = 41819;
inline constexpr std::uint32_t kFilterUsable = 41820;
inline constexpr std::uint32_t kNextFilter = 42359;
inline constexpr std::uint32_t kFullVitality = 42499;
inline constexpr std::uint32_t kPartyFullVitality = 48494;
inline constexpr std::uint32_t kUseDelay = 42409;
inline constexpr std::uint32_t kCannotUseEquippable = 42485;
inline constexpr std::uint32_t kCannotUse = 42486;
inline constexpr std::uint32_t kUse = 42487;
inline constexpr std::uint32_t kExit = 42488;
inline constexpr std::uint32_t kCredits = 49480;
inline constexpr std::uint32_t kGiveTitle = 392;
inline constexpr std::uint32_t kContainerTitle = 393;
inline constexpr std::uint32_t kEmptyContainer = 394;
inline constexpr std::uint32_t kTakeAll = 38542;
inline constexpr std::uint32_t kGive = 38543;
inline constexpr std::uint32_t kSwitchView = 47884;
inline constexpr std::uint32_t kContainerCancel = 38544;
inline constexpr std::uint32_t kSell = 32130;
inline constexpr std::uint32_t kBuy = 32132;
inline constexpr std::uint32_t kShowTheirGoods = 41937;
inline constexpr std::uint32_t kShowYourGoods = 41938;
inline constexpr std::uint32_t kPrice = 41943;
inline constexpr std::uint32_t kOffer = 41945;
inline constexpr std::uint32_t kTooFewCredits = 41950;
inline constexpr std::uint32_t kEndlessStock = 41951;
inline constexpr std::uint32_t kAskSell = 41985;
inline constexpr std::uint32_t kAskBuy = 42020;
inline constexpr std::uint32_t kSortBy = 42566;
inline constexpr std::uint32_t kActiveQuests = 32178;
inline constexpr std::uint32_t kDoneQuests = 32177;
// The journal's sort orders 0 to 3: newest, name, priority, planet.
inline constexpr std::uint32_t kSortNewest = 32173;
inline constexpr std::uint32_t kSortName = 32174;
inline constexpr std::uint32_t kSortPriority = 32175;
inline constexpr std::uint32_t kSortPlanet = 32176;
// The menu bar's tooltips, page 0 to 7 (equipment, inventory, character,
// abilities, messages, journal, map, options).
inline constexpr std::uint32_t kEquipmentTip = 48219;
inline constexpr std::uint32_t kInventoryTip = 48220;
} // namespace ItemPanelStrings

// A list box of item rows (tag, ID, extent): its prototype is a 56-high
// button on the row picture, its padding 4.
GuiControlLayout ItemRowList(const char* tag, std::int32_t id, GuiExtent extent);
// A list box of text lines: its prototype is a 16-high label.
GuiControlLayout TextLineList(const char* tag, std::int32_t id, GuiExtent extent);
// "top": a 1024 x 64 bar; page n's highlight label LBLH_* has ID n and
// stands at (8 + 127 n, 0), 120 x 64, its button BTN_* (ID 8 + n) inside it
// at (14 + 127 n, 8), 108 x 48.
GuiPanelLayout MenuBarLayout();
// "inventory": the full screen below the bar; LB_ITEMS at (40, 120),
// 600 x 480, whose button prototype rows are white with a 2-px border.
GuiPanelLayout InventoryLayout();
// "container": a 500 x 480 box; LB_ITEMS at (20, 50), 460 x 300; BTN_OK at
// (20, 370), BTN_CANCEL at (180, 370), BTN_GIVEITEMS at (340, 370), each
// 140 x 40.
GuiPanelLayout ContainerLayout();
// "store": the full screen; LB_SHOPITEMS and LB_INVITEMS (hidden at
// first) at (40, 80), 560 x 480; LB_DESCRIPTION at (640, 240), 340 x 300;
// BTN_Cancel at (40, 600), BTN_Examine at (240, 600), BTN_Accept at
// (440, 600), each 180 x 40.
GuiPanelLayout StoreLayout();
// "QuestItem": the full screen; LB_ITEMS at (40, 80), 560 x 480;
// LB_ITEM_DESCRIPTION at (640, 80), 340 x 480; BTN_BACK at (40, 600),
// 180 x 40.
GuiPanelLayout QuestItemLayout();
// "journal": the full screen below the bar; LB_ITEMS at (40, 120),
// 560 x 440; LBL_ITEM_DESCRIPTION at (640, 120), 340 x 440; BTN_QUESTITEMS,
// BTN_SWAPTEXT, BTN_SORT and BTN_EXIT from (40, 600) rightwards, each
// 200 x 40.
GuiPanelLayout JournalLayout();
// Adds the strings above to a talk table, growing it as needed.
void AddItemPanelStrings(TlkFileSpec& spec);
// The layouts' files ("top.gui", "inventory.gui", "container.gui",
// "store.gui", "questitem.gui", "journal.gui") into the folder; false, with the error, when one cannot be written.
bool WriteItemPanelLayouts(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
