// The card game's data for the tests and the demo: the layouts of the
// side-deck screen ("vossicsetup"), the wager panel ("vossicwager") and the
// card table ("vossicgame"), all laid out on 800 x 600, and the card faces,
// win marks and the table's backdrop as flat pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "datatools/GuiDirectorData.h"
#include "datatools/GuiLayoutBuilder.h"

namespace DataTools {

namespace CardGameLayout {
inline constexpr std::int32_t kWidth = 800;
inline constexpr std::int32_t kHeight = 600;
// Side-deck screen: pool card k at column k / 6, row k % 6.
inline constexpr std::int32_t kPoolLeft = 20;
inline constexpr std::int32_t kPoolTop = 60;
inline constexpr std::int32_t kPoolColumnStep = 110;
inline constexpr std::int32_t kPoolRowStep = 80;
inline constexpr std::int32_t kDeckLeft = 420;
inline constexpr std::int32_t kDeckTop = 60;
inline constexpr std::int32_t kDeckColumnStep = 110;
inline constexpr std::int32_t kDeckRowStep = 90;
inline constexpr std::int32_t kSmallCardWidth = 52;
inline constexpr std::int32_t kSmallCardHeight = 70;
// Card table.
inline constexpr std::int32_t kCardWidth = 60;
inline constexpr std::int32_t kCardHeight = 84;
} // namespace CardGameLayout

// "vossicsetup": LBL_TITLE, the 18 pool cards BTN_AVAILcr with their value
// labels LBL_AVAILcr (the faces and values of their types) and count labels
// LBL_AVAILNUMcr beside them, the 10 deck slots BTN_CHOSENx (2 columns of
// 5) with LBL_CHOSENx, BTN_ATEXT ("Play") at (600, 540), 160 x 40, and the
// texts LBL_LTEXT and LBL_RTEXT.
GuiPanelLayout VossicSetupLayout();
// "vossicwager": a 300 x 200 box at (170, 140) of the 640 x 480 frame:
// LBL_BG behind it all, LBL_TITLE, LBL_MAXIMUM, BTN_LESS at (40, 90) and
// BTN_MORE at (220, 90), 40 x 36, LBL_WAGERVAL between them, BTN_WAGER at
// (20, 145) and BTN_QUIT at (160, 145), 120 x 36.
GuiPanelLayout VossicWagerLayout();
// "vossicgame": names, totals, turn markers and set markers along the top;
// the player's table (3 x 3 from (30, 80)) and the opponent's (from
// (530, 80)); the hands along the bottom, the player's flip buttons under
// his; End Turn BTN_XTEXT at (345, 200) and Stand BTN_YTEXT at (345, 250),
// 110 x 36; the flip icon and legend between the hands.
GuiPanelLayout VossicGameLayout();
// The faces, marks and backdrops: "lbl_cardmpos" blue, "lbl_cardmneg" red,
// "lbl_cardrarem" yellow, "lbl_cardraref" orange, "lbl_cardstand" green,
// "lbl_cardback" purple, "lbl_winmark01" grey, "lbl_winmark02" gold, and
// "800x600vossic" and "1024x768vossic" a deep felt green.
std::vector<FlatPicture> CardGamePictures();
// Writes the three layouts and the pictures into the folder.
bool WriteCardGameData(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
