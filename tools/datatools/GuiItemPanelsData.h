// The item screens' data for the tests and the demo: the layouts of the
// in-game menu bar ("top"), the inventory page ("inventory") and the
// container panel ("container"), the strings they show and the pictures of
// the item entries' frames.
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
inline constexpr std::uint32_t kCredits = 42489;
inline constexpr std::uint32_t kGiveTitle = 392;
inline constexpr std::uint32_t kContainerTitle = 393;
inline constexpr std::uint32_t kEmptyContainer = 394;
inline constexpr std::uint32_t kTakeAll = 38542;
inline constexpr std::uint32_t kGive = 38543;
inline constexpr std::uint32_t kSwitchView = 47884;
inline constexpr std::uint32_t kContainerCancel = 38544;
// The menu bar's tooltips, page 0 to 7 (equipment, inventory, character,
// abilities, messages, journal, map, options).
inline constexpr std::uint32_t kEquipmentTip = 48219;
inline constexpr std::uint32_t kInventoryTip = 48220;
} // namespace ItemPanelStrings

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
// Adds the strings above to a talk table, growing it as needed.
void AddItemPanelStrings(TlkFileSpec& spec);
// The three layouts' files ("top.gui", "inventory.gui", "container.gui")
// into the folder; false, with the error, when one cannot be written.
bool WriteItemPanelLayouts(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
