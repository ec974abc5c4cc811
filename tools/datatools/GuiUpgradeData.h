// The upgrade screens' data for the tests and the demo: the layouts of the
// category choice ("upgradesel"), the item choice ("upgradeitems") and the
// workbench ("upgrade"), the tables of upgrades ("upgrade", 33 rows: row 32
// lies beyond the 32-bit Upgrades mask) and of glowblade crystals
// ("upcrystals"), the workbench's stage model "upgitem_light", the strings
// the screens show and the pictures of the empty slots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "datatools/GuiLayoutBuilder.h"
#include "datatools/TlkBuilder.h"
#include "datatools/TwoDABuilder.h"

namespace DataTools {

namespace UpgradeData {
// Rows of "upgrade" and the templates (tags) of their upgrade items.
inline constexpr std::int32_t kPowerRowA = 0;
inline constexpr std::int32_t kPowerRowB = 1;
inline constexpr std::int32_t kScopeRow = 2;
inline constexpr std::int32_t kCellRow = 3;
inline constexpr std::int32_t kEdgeRow = 4;
inline constexpr std::int32_t kPlateRow = 5;
inline constexpr std::int32_t kLiningRow = 6;
inline constexpr std::int32_t kBeyondMaskRow = 32;
inline constexpr const char* kPowerA = "tw_pwr_spark";
inline constexpr const char* kPowerB = "tw_pwr_ember";
inline constexpr const char* kScope = "tw_scope";
inline constexpr const char* kCell = "tw_cell";
inline constexpr const char* kEdge = "tw_edge";
inline constexpr const char* kPlate = "tw_plate";
inline constexpr const char* kLining = "tw_lining";
// Rows of "upcrystals": the colour crystals' templates and the short
// blades each makes.
inline constexpr const char* kBlueCrystal = "tw_cry_blue";
inline constexpr const char* kRedCrystal = "tw_cry_red";
inline constexpr const char* kBlueBlade = "tw_sblade_blue";
inline constexpr const char* kRedBlade = "tw_sblade_red";
// The stage's hooks: a camera hook for ItemType 2 and turning hooks for
// ItemType 2 and 40.
inline constexpr std::int32_t kHookedItemType = 2;
inline constexpr std::int32_t kTurnedBladeItemType = 40;
} // namespace UpgradeData

// The three layouts: full screens of 1024 x 768. "upgradesel": the four
// category buttons BTN_GLOWBLADE, BTN_RANGED, BTN_MELEE, BTN_ARMOR at
// (100, 150 + 100 n), 300 x 80, BTN_UPGRADEITEMS at (600, 600) and BTN_BACK
// at (100, 600), 200 x 50. "upgradeitems": LB_ITEMS at (40, 100), 500 x
// 480; BTN_UPGRADEITEM at (600, 620), BTN_BACK at (40, 620). "upgrade":
// BTN_UPGRADE41-44 at (60 + 120 n, 560), BTN_UPGRADE31-33 at (120 + 140 n,
// 560), each 100 x 100 with its label inside; BTN_ASSEMBLE at (600, 690)
// and BTN_BACK at (60, 690), 200 x 50.
GuiPanelLayout UpgradeSelectionLayout();
GuiPanelLayout UpgradeItemsLayout();
GuiPanelLayout UpgradeLayout();
TwoDATable UpgradeTable();
TwoDATable UpgradeCrystalTable();
// Adds the screens' strings to a talk table, growing it as needed.
void AddUpgradeStrings(TlkFileSpec& spec);
// Every file above, by name.
std::vector<std::pair<std::string, std::string>> UpgradeFiles();
bool WriteUpgradeData(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
