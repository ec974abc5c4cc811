// The message box's data for the tests and the demo: the layout "confirm"
// (a message list over OK and Cancel), the strings the box and its users
// show, a message far longer than the box, and the screen fade's layout.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "datatools/GuiLayoutBuilder.h"
#include "datatools/RuleTableSet.h"
#include "datatools/TlkBuilder.h"

namespace DataTools {

namespace MessageBoxStrings {
inline constexpr std::uint32_t kOk = 1580;
inline constexpr std::uint32_t kCancel = 1581;
inline constexpr std::uint32_t kGameOver = 42351;
inline constexpr std::uint32_t kQuit = 42348;
inline constexpr std::uint32_t kPartyDown = 42628;
inline constexpr std::uint32_t kControllerLost = 48398;
inline constexpr std::uint32_t kSoloOff = 37889;
inline constexpr std::uint32_t kSoloQuery = 37890;
inline constexpr std::uint32_t kSoloOn = 37891;
inline constexpr std::uint32_t kSoloOnFlagged = 37892;
} // namespace MessageBoxStrings

// "confirm": a 320 x 150 panel; LB_MESSAGE at (10, 10), 300 x 80, with a
// label prototype in "dialogfont16x16"; BTN_OK at (110, 94) and BTN_CANCEL
// at (110, 120), each 100 x 24, captioned by strings 1580 and 1581.
GuiPanelLayout ConfirmLayout();
// Adds the strings above to a talk table, growing it as needed.
void AddMessageBoxStrings(TlkFileSpec& spec);
// A message of 3,000 characters in words.
std::string LongMessage();
// Writes "confirm.gui" into the folder; false, with the error, when it
// cannot.
bool WriteConfirmLayout(const std::filesystem::path& folder, std::string* error);

// Rows of the "tutorial" table for the tutorial box: row 5 two messages
// (901, 902) and the icon "tut_pause", row 7 a gap after its first message
// (903, then Message2 904), row 0 one message (905), row 9 an icon without
// messages, row 11 one message (906) and a path for its icon.
namespace TutorialRows {
inline constexpr std::size_t kTwoMessages = 5;
inline constexpr std::size_t kGap = 7;
inline constexpr std::size_t kFeat = 0;
inline constexpr std::size_t kNoMessage = 9;
inline constexpr std::size_t kBadIcon = 11;
} // namespace TutorialRows
void AddTutorialRows(RuleTableSet& set);

// "fade": a 640 x 480 panel whose message label LBL_MSG covers it; the fade
// stretches it over the screen.
GuiPanelLayout FadeLayout();
// Writes "fade.gui" into the folder.
bool WriteFadeLayout(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
