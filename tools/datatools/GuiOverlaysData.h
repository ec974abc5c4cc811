// The in-game overlays' and the computer terminal's data for the tests and
// the demo: the layouts "pause" (the reason and press lines under one
// button), "barkbubble", "areatransition", "computer" and "computercamera",
// the terminal styles' table "comptypes", and the flat pictures they fill
// with, each its own colour so that screenshots find them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "datatools/GuiDirectorData.h"
#include "datatools/GuiLayoutBuilder.h"

namespace DataTools {

// The fills the program tests look for, by colour.
namespace OverlayFills {
inline constexpr const char* kPauseReason = "ovl_pause_bg";
inline constexpr std::array<std::uint8_t, 3> kPauseReasonColour{170, 40, 40};
inline constexpr const char* kPausePress = "ovl_press_bg";
inline constexpr std::array<std::uint8_t, 3> kPausePressColour{230, 150, 20};
inline constexpr const char* kBark = "ovl_bark_bg";
inline constexpr std::array<std::uint8_t, 3> kBarkColour{30, 50, 140};
inline constexpr const char* kTransition = "ovl_trans_bg";
inline constexpr std::array<std::uint8_t, 3> kTransitionColour{30, 150, 80};
inline constexpr const char* kTransitionIcon = "ovl_trans_icon";
inline constexpr std::array<std::uint8_t, 3> kTransitionIconColour{230, 210, 40};
// The terminal panel's own fill, and its screen's background behind it.
inline constexpr const char* kTerminalPanel = "ios_phpanel01";
inline constexpr std::array<std::uint8_t, 3> kTerminalPanelColour{20, 90, 100};
inline constexpr std::array<std::uint8_t, 3> kTerminalBackgroundColour{60, 20, 90};
} // namespace OverlayFills

// 240 x 60 at the top right: LBL_PAUSEREASON (5, 5, 230, 20) over
// LBL_PRESS (5, 27, 230, 18), whose text is the press line, and
// BTN_UNPAUSE over both.
GuiPanelLayout PauseLayout(const std::string& pressLine);
// 500 x 40 at (262, 70): LBL_BARKTEXT.
GuiPanelLayout BarkBubbleLayout();
// 400 x 48 at (312, 120): LBL_TEXTBG across it, LBL_ICON (4, 4, 40, 40) and
// LBL_DESCRIPTION (52, 4, 340, 40).
GuiPanelLayout AreaTransitionLayout();
// 1024 x 768: LB_MESSAGE and LB_REPLIES (a label prototype each),
// LBL_OBSCURE, LBL_STATIC1 to 4, and the four groups of skill and tool
// labels along the bottom.
GuiPanelLayout ComputerLayout();
// 1024 x 768: LBL_RETURN, 300 x 30.
GuiPanelLayout ComputerCameraLayout();
// "comptypes": rows "Terminal0" to "Terminal4", each with its
// "ComputerBackground" ("comp_bg0" ...).
std::string ComputerTypesTable();
std::vector<FlatPicture> OverlayPictures();
// Writes the layouts, "comptypes.2da" and the pictures into the folder.
bool WriteOverlayPanelData(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
