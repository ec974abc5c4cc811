// The equipment page's data for the tests and the demo: the layout "equip"
// (nine slot buttons with their icon labels around the portrait, the item
// list, the description, the statistics, the equip and back buttons and the
// party-member switching buttons) and the strings the page shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "datatools/GuiLayoutBuilder.h"
#include "datatools/TlkBuilder.h"

namespace DataTools {

namespace EquipStrings {
inline constexpr std::uint32_t kNoItem = 363;
inline constexpr std::uint32_t kArmourInCombat = 1506;
inline constexpr std::uint32_t kBackInSelection = 1581;
inline constexpr std::uint32_t kBack = 1582;
inline constexpr std::uint32_t kNoDescription = 32172;
inline constexpr std::uint32_t kEquipped = 32346;
inline constexpr std::uint32_t kSelectTitle = 38154;
inline constexpr std::uint32_t kChangeHelp = 38693;
inline constexpr std::uint32_t kCannotEquip = 38450;
inline constexpr std::uint32_t kDoesNotPair = 42271;
inline constexpr std::uint32_t kLeftHandBlocked = 42344;
inline constexpr std::uint32_t kNothingFits = 42345;
inline constexpr std::uint32_t kAreaForbids = 42346;
} // namespace EquipStrings

// Where the slot buttons of "equip" lie: the right hand's, the body's.
inline constexpr GuiExtent kEquipRightHandSlot{360, 240, 64, 64};
inline constexpr GuiExtent kEquipBodySlot{192, 400, 64, 64};

// "equip": a 1024 x 704 panel on the "gui_panel" picture, under the menu
// bar's 64 pixels.
GuiPanelLayout EquipLayout();
// Adds the page's strings (slot names, refusals, captions) to a talk table.
void AddEquipStrings(TlkFileSpec& spec);
// Writes "equip.gui" into the folder; false, with the error, when it cannot.
bool WriteEquipLayout(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
