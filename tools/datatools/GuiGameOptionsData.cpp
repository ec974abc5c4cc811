/*
 * Makes the data behind two options screens: their panel layouts, the rows of the difficulty table
 * and the strings that describe the options. Both layouts wrap their buttons so that the gamepad's
 * moves are always stated, and both end in the same full-screen panel. The difficulty rows refer
 * to their names by number, so a table filled here needs the strings added here for those names to
 * resolve.
 */
#include "datatools/GuiGameOptionsData.h"

#include <utility>

#include "datatools/DataFolder.h"
#include "datatools/GuiPageParts.h"

namespace DataTools {

namespace {

// Takes the controls by value and moves them on, so callers hand over their vector with std::move
// and must not use it afterwards.
GuiPanelLayout Screen(std::vector<GuiControlLayout> controls)
{
    return GuiPanelLayout{GuiExtent{0, 0, 1024, 768},
                          {GuiBorderField("BORDER", GuiBorderLayout{.fill = "gui_panel", .fillStyle = 2})},
                          std::move(controls)};
}

// A control's MOVETO naming no neighbour: without one every direction
// would lead to the control of ID 0.
GuiControlLayout Unlinked(GuiControlLayout control, std::int32_t up = -1, std::int32_t down = -1)
{
    // Left and right are always closed with -1; up and down are closed too unless the caller names
    // a control ID for them.
    control.moveTo = GuiMoveTo{.left = -1, .right = -1, .up = up, .down = down};
    return control;
}

} // namespace

// The title is 0, the column 1 to 8, LB_DESC 9 and BTN_EXIT 10. The column's links are worked out
// from the IDs, so the title must stay the only control numbered before it.
GuiPanelLayout InGameOptionsLayout()
{
    const std::pair<const char*, const char*> buttons[] = {
        {"BTN_LOADGAME", "Load Game"}, {"BTN_SAVEGAME", "Save Game"}, {"BTN_GAMEPLAY", "Gameplay"},
        {"BTN_FEEDBACK", "Feedback"},  {"BTN_AUTOPAUSE", "Auto-pause"}, {"BTN_GRAPHICS", "Graphics"},
        {"BTN_SOUND", "Sound"},        {"BTN_QUIT", "Quit Game"},
    };
    std::vector<GuiControlLayout> controls{PageLabel("LBL_TITLE", 0, GuiExtent{80, 40, 400, 40}, "Options")};
    // The column's IDs are 1 to 8, its ends linked to each other.
    constexpr std::int32_t kCount = static_cast<std::int32_t>(std::size(buttons));
    std::int32_t id = 1;
    for (const auto& [tag, caption] : buttons) {
        // The ID sets both the place and the links. Button 1 lies at 40 + 60 = 100 and button 8 at
        // 520. Up from 1 leads to 8 and down from 8 to 1, while button 3 has 2 above and 4 below.
        // A button added to the table joins this ring by itself, because kCount is taken from the
        // table's size.
        controls.push_back(Unlinked(PageButton(tag, id, GuiExtent{80, 40 + 60 * id, 340, 50}, caption),
                                    id == 1 ? kCount : id - 1, id == kCount ? 1 : id + 1));
        ++id;
    }
    // Runs from 100 to 570, level with the top of the first button and the bottom of the eighth; a
    // ninth button would reach past it.
    controls.push_back(PageTextList("LB_DESC", id++, GuiExtent{480, 100, 480, 470}));
    // Stands outside the ring: no button of the column leads here, and no direction leads away.
    controls.push_back(Unlinked(PageButton("BTN_EXIT", id, GuiExtent{40, 680, 160, 44}, "Back")));
    return Screen(std::move(controls));
}

// IDs run without a gap from 0 to 16: the title, the difficulty row 1 to 3, the boxes 4 to 9, the
// sensitivity's label and slider 10 and 11, LB_DESC 12 and the bottom buttons 13 to 16. A box
// added to the table shifts all IDs from 10 on.
GuiPanelLayout GameplayOptionsLayout()
{
    std::vector<GuiControlLayout> controls{
        PageLabel("LBL_TITLE", 0, GuiExtent{60, 30, 400, 40}, "Gameplay"),
        Unlinked(PageButton("BTN_DIFFLEFT", 1, GuiExtent{60, 90, 44, 44}, "<")),
        Unlinked(PageButton("BTN_DIFFICULTY", 2, GuiExtent{114, 90, 292, 44})),
        Unlinked(PageButton("BTN_DIFFRIGHT", 3, GuiExtent{416, 90, 44, 44}, ">")),
    };
    const std::pair<const char*, const char*> boxes[] = {
        {"CB_LEVELUP", "Level up companions"}, {"CB_INVERTCAM", "Mouse look"},
        {"CB_AUTOSAVE", "Autosave"},           {"CB_REVERSE", "Reverse mini-game Y axis"},
        {"CB_DISABLEMOVE", "Combat movement"}, {"CB_AUTORUN", "Auto run"},
    };
    std::int32_t id = 4;
    // Six boxes at a step of 50 have their tops at 160 to 410 and end at 450. The sensitivity
    // label, laid out at 140, shows at 140 + 330 = 470, so a seventh box would run into it.
    std::int32_t top = 160;
    for (const auto& [tag, caption] : boxes) {
        controls.push_back(Unlinked(PageCheckbox(tag, id++, GuiExtent{60, top, 400, 40}, caption)));
        top += 50;
    }
    // The panel moves the sensitivity 330 pixels down, below the boxes.
    controls.push_back(PageLabel("LBL_MOUSESEN", id++, GuiExtent{60, 140, 400, 30}, "Pointer sensitivity"));
    // Shows at 180 + 330 = 510. Where it is laid out, at 180 to 210, it would cover part of the
    // first check box if the panel did not move it.
    controls.push_back(Unlinked(PageSlider("SLI_MOUSESEN", id++, GuiExtent{60, 180, 400, 30}, 100)));
    controls.push_back(PageTextList("LB_DESC", id++, GuiExtent{520, 90, 460, 480}));
    controls.push_back(Unlinked(PageButton("BTN_BACK", id++, GuiExtent{40, 680, 160, 44}, "Back")));
    controls.push_back(Unlinked(PageButton("BTN_DEFAULT", id++, GuiExtent{220, 680, 180, 44}, "Default")));
    controls.push_back(Unlinked(PageButton("BTN_KEYMAP", id++, GuiExtent{560, 680, 200, 44}, "Keys")));
    controls.push_back(Unlinked(PageButton("BTN_MOUSE", id, GuiExtent{780, 680, 200, 44}, "Mouse")));
    return Screen(std::move(controls));
}

void SetDifficultyRows(RuleTableSet& set, std::size_t rows)
{
    TwoDATable& table = set.tables["difficultyopt"].table;
    // Drops the rows of an earlier call, so asking for fewer rows leaves none of the old ones
    // behind. A count of 0 leaves the table without rows.
    table.rows.clear();
    static const char* const kLabels[] = {"Calm", "Steady", "Stormy", "Unused"};
    for (std::size_t row = 0; row < rows; ++row) {
        // Rows past the four known labels get a made-up one, so row 4 is "Row4".
        const std::string label = row < std::size(kLabels) ? kLabels[row] : "Row" + std::to_string(row);
        // Row 2 gets the name 49720 + 2 = 49722, for which AddGameOptionsStrings holds "Stormy".
        // Rows from 4 on point past the four names added there.
        SetCells(table, row,
                 {{"Label", label},
                  {"MULTIPLIER", "1.0"},
                  {"NAME", std::to_string(GameOptionsStrings::kFirstDifficultyName + row)}});
    }
}

// The difficulty names must keep the order of kLabels in SetDifficultyRows, since both count up
// from kFirstDifficultyName. Reference 48014 is also GuiStrings::kCommandKey, the string whose
// "CTRL" reads "CMD", so its text here contains that word.
void AddGameOptionsStrings(TlkFileSpec& spec)
{
    const std::pair<std::uint32_t, const char*> strings[] = {
        // The in-game options page.
        {42300, "Load a game you saved before."},
        {42301, "Save the voyage so far."},
        {48006, "Difficulty and the switches of play."},
        {48537, "What the game tells you as you play."},
        {48572, "When the game pauses by itself."},
        {48010, "Shadows, grass and the picture."},
        {48012, "Music, voices and effects."},
        {42302, "Leave this game for the title."},
        {42348, "Leave the harbour and end the game?"},
        // The gameplay panel.
        {42265, "How hard the harbour's foes strike."},
        {42266, "Companions take their new levels by themselves."},
        {48014, "The view follows the pointer; hold CTRL to look while it is off."},
        {38038, "The game saves itself as you travel."},
        {48213, "Up and down swap in the mini-games."},
        {42484, "Your character moves to strike in combat."},
        {48013, "How far the view turns as the pointer moves."},
        {49071, "The mouse's own options."},
        {49072, "Choose the keys of every action."},
        {GameOptionsStrings::kFirstDifficultyName, "Calm"},
        {GameOptionsStrings::kFirstDifficultyName + 1, "Steady"},
        {GameOptionsStrings::kFirstDifficultyName + 2, "Stormy"},
        {GameOptionsStrings::kFirstDifficultyName + 3, "Unused"},
    };
    for (const auto& [reference, text] : strings)
        SetTlkString(spec, reference, text);
}

bool WriteGameOptionsLayouts(const std::filesystem::path& folder, std::string* error)
{
    // The second layout is not attempted when the first fails, and a first file already written
    // stays when the second fails.
    return WriteDataFile(folder / "optionsingame.gui", BuildGuiLayout(InGameOptionsLayout()), error) &&
           WriteDataFile(folder / "optgameplay.gui", BuildGuiLayout(GameplayOptionsLayout()), error);
}

} // namespace DataTools
