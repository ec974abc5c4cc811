// Character generation's data for the tests and the demo: the layouts of the
// hub ("MAINCG"), its sub-panels ("QORCPNL", "QUICKPNL", "CUSTPNL") and the
// portrait and name steps ("PORTCUST", "NAME"); the "PORTRAITS" table with
// three player rows of each sex; the strings the panels show; the human name
// tables the name step draws from; the portraits' pictures and the models
// of the hub's room and lights.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "datatools/BinaryModelWriter.h"
#include "datatools/GuiLayoutBuilder.h"
#include "datatools/TlkBuilder.h"
#include "datatools/TwoDABuilder.h"

namespace DataTools {

namespace CharGenStrings {
inline constexpr std::uint32_t kQuickDescription = 241;
inline constexpr std::uint32_t kCustomDescription = 242;
inline constexpr std::uint32_t kEmptyName = 42360;
inline constexpr std::uint32_t kAbandon = 48541;
} // namespace CharGenStrings

namespace CharGenLayout {
// Where the sub-panels stand on a 1024-wide drawing area.
inline constexpr GuiExtent kQuickOrCustom{560, 100, 420, 560};
inline constexpr GuiExtent kQuick{560, 100, 420, 420};
inline constexpr GuiExtent kCustom{560, 60, 420, 640};
// The level-up's steps, beside the summary.
inline constexpr GuiExtent kLevelUpSteps{560, 100, 420, 500};
} // namespace CharGenLayout

// "PORTRAITS" rows: 0-2 male player faces, 3 a male face not for players,
// 4-6 female player faces, 7 a female face not for players. "BaseResRef"
// names "<sex><n>" (the picture "po_<sex><n>"); the appearance columns give
// 2 for every class.
TwoDATable PortraitsTable();

GuiPanelLayout MainCharGenLayout();
GuiPanelLayout QuickOrCustomLayout();
GuiPanelLayout QuickPanelLayout();
GuiPanelLayout CustomPanelLayout();
GuiPanelLayout PortraitLayout();
GuiPanelLayout NameLayout();

// The panels' strings into a talk table, growing it as needed.
void AddCharGenStrings(TlkFileSpec& spec);

// The layouts as "<name>.gui", "portraits.2da", the human name tables
// "humanm.ltr", "humanf.ltr" and "humanl.ltr", the portraits' pictures
// ("po_m1.tga" and its medium size "po_m1m.tga", ...) and the models "gui3D_room", "charrec_light" and
// "cghead_light".
std::vector<std::pair<std::string, std::string>> CharGenFiles();
// The floor the GUI's 3D views stand their models on ("gui3D_room").
ModelSpec RoomModel();
// A light rig: its root, the named hooks (plain nodes at the points) and
// an animation of each name on the root.
ModelSpec LightModel(const char* name, const std::vector<std::pair<const char*, ModelPoint>>& hooks,
                     const std::vector<const char*>& animations);
// The model's ".mdl" and ".mdx" files, named by the model in lower case.
void AddModel(std::vector<std::pair<std::string, std::string>>& files, const ModelSpec& model);
bool WriteCharGenData(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
