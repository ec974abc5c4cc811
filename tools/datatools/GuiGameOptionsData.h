// The gameplay options' data for the tests and the demo: the in-game options
// page ("optionsingame"), the gameplay panel ("optgameplay"), the rows of
// "difficultyopt" with their names, and the strings the two panels show.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "datatools/GuiLayoutBuilder.h"
#include "datatools/RuleTableSet.h"
#include "datatools/TlkBuilder.h"

namespace DataTools {

namespace GameOptionsStrings {
// The difficulty names "difficultyopt"'s rows give, one a row.
inline constexpr std::uint32_t kFirstDifficultyName = 49720;
} // namespace GameOptionsStrings

// "optionsingame": a 1024 x 768 page: LBL_TITLE, the column of BTN_LOADGAME,
// BTN_SAVEGAME, BTN_GAMEPLAY, BTN_FEEDBACK, BTN_AUTOPAUSE, BTN_GRAPHICS,
// BTN_SOUND and BTN_QUIT on the left, LB_DESC on the right and BTN_EXIT
// at the bottom.
GuiPanelLayout InGameOptionsLayout();
// "optgameplay": a 1024 x 768 panel: the difficulty with its arrows, the
// six check boxes, the sensitivity slider (100 steps) and its label (both
// laid out 330 pixels above where they show), LB_DESC, and BTN_BACK,
// BTN_DEFAULT, BTN_KEYMAP and BTN_MOUSE along the bottom.
GuiPanelLayout GameplayOptionsLayout();

// "difficultyopt" with rows 0 to rows - 1, each a label, a multiplier and a
// NAME from kFirstDifficultyName on; the demo's four are "Calm", "Steady",
// "Stormy" and "Unused".
void SetDifficultyRows(RuleTableSet& set, std::size_t rows);
// The two panels' descriptions, the quit question and the difficulty names.
void AddGameOptionsStrings(TlkFileSpec& spec);

// The two layouts into the folder.
bool WriteGameOptionsLayouts(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
