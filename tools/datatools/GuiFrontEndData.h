// The title screen's data for the tests and the demo: the main menu's layout
// "mainmenu" and the class selection's "classsel", the pictures of the
// menu's background and of its buttons in each language (each its own flat
// colour), and the strings both screens show.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "datatools/GuiDirectorData.h"
#include "datatools/GuiLayoutBuilder.h"
#include "datatools/TlkBuilder.h"

namespace DataTools {

namespace FrontEndStrings {
inline constexpr std::uint32_t kLongswordClass = 133;
inline constexpr std::uint32_t kCutlassClass = 134;
inline constexpr std::uint32_t kLanternClass = 135;
inline constexpr std::uint32_t kMale = 646;
inline constexpr std::uint32_t kFemale = 647;
inline constexpr std::uint32_t kLanternDescription = 32109;
inline constexpr std::uint32_t kLongswordDescription = 32110;
inline constexpr std::uint32_t kCutlassDescription = 32111;
inline constexpr std::uint32_t kLowSpace = 47992;
} // namespace FrontEndStrings

// The menu's button keys, top to bottom, and the language suffixes of their
// pictures.
inline constexpr std::array<const char*, 6> kMainMenuKeys = {"con", "new", "loa", "mov", "opt", "mor"};
inline constexpr std::array<const char*, 5> kMainMenuSuffixes = {"_en", "_fr", "_it", "_de", "_es"};
// "ios_main_bg"'s colour.
inline constexpr std::array<std::uint8_t, 3> kMainMenuBackgroundColour = {24, 40, 96};

// The colour of a button's picture: distinct for every key, language and
// highlight, none near the background's.
std::array<std::uint8_t, 3> MainMenuButtonColour(std::size_t key, std::size_t suffix, bool highlighted);

// "mainmenu": a 1024 x 768 panel: LB_MODULES (a list of buttons), BTN_EXIT,
// BTN_WARP, LBL_3DVIEW, BTN_NEWGAME, BTN_LOADGAME, BTN_MOVIES, BTN_OPTIONS,
// LBL_NEWCONTENT, LBL_GAMELOGO and LBL_MENUBG.
GuiPanelLayout MainMenuLayout();
// "classsel": BTN_SEL1 to BTN_SEL6 side by side with their tops at 209, a
// 3D_MODEL view inside each, LBL_INSTRUCTION, LBL_CHAR_GEN, LBL_DESC,
// LBL_CLASS and BTN_BACK.
GuiPanelLayout ClassSelectionLayout();
// The rectangle of the class button of a slot (0 to 5) at rest.
GuiExtent ClassButtonExtent(int slot);
inline constexpr GuiExtent kBackButtonExtent{20, 550, 160, 40};

std::vector<FlatPicture> FrontEndPictures();
void AddFrontEndStrings(TlkFileSpec& spec);
// The layouts and the pictures into the folder; false, with the error, when
// one cannot be written.
bool WriteFrontEndData(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
