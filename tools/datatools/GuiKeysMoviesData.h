// The data of the key mapping screen and the title's movie theatre, for the
// tests and the demo: their layouts ("OPTKeyMapping", "titlemovie"), the
// "BindableKeys" table with the keys that may be bound, and a short movie
// file of the demo's own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "datatools/GuiLayoutBuilder.h"
#include "datatools/TwoDABuilder.h"

namespace DataTools {

// "OPTKeyMapping", 1024 x 768 with its controls in the top-left 800 x 600 (the
// smallest screen's size, as the title's screens): LBL_Title, the page filters BTN_Filter_Move, BTN_Filter_Game and BTN_Filter_Mini in a row
// at y 50, LST_EventList (its
// prototype a button as wide as the list less its scroll bar), and
// BTN_Default, BTN_Accept and BTN_Cancel along the bottom.
inline constexpr GuiExtent kKeyMapEventList{20, 96, 760, 420};
inline constexpr GuiExtent kKeyMapDefaultButton{20, 536, 180, 44};
inline constexpr GuiExtent kKeyMapAcceptButton{400, 536, 180, 44};
inline constexpr GuiExtent kKeyMapCancelButton{600, 536, 180, 44};
GuiExtent KeyMapFilterButton(int page);
GuiPanelLayout KeyMappingLayout();
// "titlemovie", 1024 x 768, its controls in the top-left 800 x 600: LB_MOVIES (its prototype a button), LBL_TITLE
// and BTN_BACK.
inline constexpr GuiExtent kMovieList{150, 80, 500, 420};
inline constexpr GuiExtent kMovieBackButton{20, 536, 160, 44};
GuiPanelLayout TitleMoviesLayout();

// "BindableKeys": rows "KEY0" (key index 6) to "KEY103" (109), each with its
// key's name ("KeyNameStrRef", 48100 on but 48944 for "KEY44") and whether
// it may be bound ("Bindable": not Escape, left Control, Caps Lock or Print
// Screen).
inline constexpr std::uint32_t kFirstKeyNameStrRef = 48100;
inline constexpr std::uint32_t kMovedKeyNameStrRef = 48944;
TwoDATable BindableKeysTable();

// The demo's movie: a few frames of a raw stream.
inline constexpr const char* kDemoMovieName = "harbourdawn";
std::string DemoMovieBytes();

// The demo's start-up clip, one of the names the program plays before the
// title on a first run: six seconds of the harbour's evening blue.
inline constexpr const char* kStartupClipName = "legal";
inline constexpr int kStartupClipSeconds = 6;
std::string StartupClipBytes();

// The two layouts into the folder.
bool WriteKeysMoviesLayouts(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
