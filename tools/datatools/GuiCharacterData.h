// The character pages' data for the tests and the demo: the character
// sheet's layout "character", the AI script choice's "ScriptSelect" with its
// table "aiscripts", and the strings they show.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "datatools/GuiLayoutBuilder.h"
#include "datatools/TlkBuilder.h"
#include "datatools/TwoDABuilder.h"

namespace DataTools {

namespace CharacterStrings {
inline constexpr std::uint32_t kAutoLevelUp = 36811;
inline constexpr std::uint32_t kChangeHelp = 38693;
// The "aiscripts" rows' names and descriptions: 49100 + 2 x row and the
// next.
inline constexpr std::uint32_t kFirstScriptText = 49100;
} // namespace CharacterStrings

// The "aiscripts" rows' AISTATE values, row by row.
inline constexpr std::int32_t kAiScriptStates[] = {0, 3, 5};

// Where the sheet's controls lie in "character" (a 1024 x 704 panel under
// the menu bar's 64 pixels, in the panel's own coordinates).
inline constexpr GuiExtent kCharacterModelView{600, 90, 300, 420};
inline constexpr GuiExtent kCharacterTurnButton{600, 520, 300, 40};
inline constexpr GuiExtent kCharacterAutoButton{620, 580, 120, 40};
inline constexpr GuiExtent kCharacterLevelUpButton{760, 580, 120, 40};
inline constexpr GuiExtent kCharacterScriptsButton{620, 640, 260, 40};
inline constexpr GuiExtent kCharacterExitButton{900, 640, 100, 40};
// "ScriptSelect": a 600 x 500 panel centred on the screen; its rows.
inline constexpr GuiExtent kScriptSelectPanel{212, 134, 600, 500};
inline constexpr GuiExtent kScriptRowList{20, 60, 560, 180};
inline constexpr std::int32_t kScriptRowHeight = 50;
inline constexpr GuiExtent kScriptAcceptButton{60, 440, 200, 40};
inline constexpr GuiExtent kScriptBackButton{340, 440, 200, 40};

// "abilities": a 1024 x 704 panel under the menu bar; its tabs and list.
inline constexpr GuiExtent kAbilitiesList{40, 120, 520, 460};
inline constexpr GuiExtent kAbilitiesSkillsTab{40, 60, 160, 40};
inline constexpr GuiExtent kAbilitiesPowersTab{210, 60, 160, 40};
inline constexpr GuiExtent kAbilitiesFeatsTab{380, 60, 160, 40};

GuiPanelLayout CharacterLayout();
GuiPanelLayout InGameAbilitiesLayout();
// "skillinfo": a 500 x 460 box.
GuiPanelLayout SkillInfoLayout();
GuiPanelLayout ScriptSelectLayout();
TwoDATable AiScriptsTable();
void AddCharacterStrings(TlkFileSpec& spec);
// Writes "character.gui", "scriptselect.gui", "abilities.gui",
// "skillinfo.gui" and "aiscripts.2da" into the folder; false, with the
// error, when one cannot be written.
bool WriteCharacterData(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
