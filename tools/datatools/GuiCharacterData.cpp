/*
 * Builds the character pages' panels as control lists in memory, along with one table and its
 * strings. Each layout function starts with no controls and pushes page parts in a fixed order,
 * numbering them as it goes. WriteCharacterData passes the layouts and the table through their
 * builders and writes the results one by one. The table and the strings meet through the same
 * formula on kFirstScriptText, used in AiScriptsTable and again in AddCharacterStrings, so the two
 * must change together. The strings go into the caller's spec and are not among the files written.
 */
#include "datatools/GuiCharacterData.h"

#include <utility>

#include "datatools/DataFolder.h"
#include "datatools/GuiPageParts.h"

namespace DataTools {

namespace {

// Row by row these belong to kAiScriptStates: the first pair to state 0, the second to 3, the
// third to 5. Extend both arrays together, or a table row will name string numbers that
// AddCharacterStrings does not set.
const char* const kScriptNames[][2] = {
    {"Stand and fight", "Meets every foe head on and keeps to the leader's target."},
    {"Keep my distance", "Fights from range and steps back from those who close in."},
    {"Guard the leader", "Stays by the leader and strikes whoever attacks them."},
};

// A list of entries in the style of a highlighting label.
GuiControlLayout EntryList(const char* tag, std::int32_t id, GuiExtent extent)
{
    // The prototype is 20 narrower than its list, so kAbilitiesList with its 520 gets entries 500
    // wide.
    GuiControlLayout entry = PageButton("", -1, GuiExtent{0, 0, extent.width - 20, 42});
    // Overwrites the first field PageButton made instead of appending one, so PageButton must
    // leave at least one field, and the order of its fields matters here.
    entry.fields[0] = GuiTextField("TEXT", GuiTextLayout{.font = kPageFont, .colour = kPageBlue, .alignment = 17});
    return GuiControlLayout{
        tag,
        extent,
        id,
        {},
        {},
        {GuiBorderField("BORDER", GuiBorderLayout{.edge = "lbl_equip_edge", .dimension = 2, .colour = kPageBlue}),
         GffField::Int32("PADDING", 4), GuiProtoItemField(GuiControlType::kLabelHilight, entry)}};
}

} // namespace

// Ids follow the order of the pushes: captions take 0 to 17, values 18 to 42, LBL_MORE 43, the
// icons 44 to 53, and BTN_CHARRIGHT ends the list with 67. A control added in the middle shifts
// the id of each one after it.
GuiPanelLayout CharacterLayout()
{
    GuiPanelLayout layout{GuiExtent{0, 64, 1024, 704},
                          {GuiBorderField("BORDER", GuiBorderLayout{.fill = "gui_panel", .fillStyle = 2})},
                          {}};
    std::int32_t id = 0;
    // Each entry nests the extent and the text. A caption and its value repeat the same y in two
    // tables, such as 280 for LBL_STRENGTH, LBL_STR and LBL_STR_MOD, so a row must be moved in
    // both.
    const std::pair<const char*, std::pair<GuiExtent, const char*>> captions[] = {
        {"LBL_CLASS", {{40, 70, 200, 24}, "Class"}},
        {"LBL_LEVEL", {{260, 70, 80, 24}, "Level"}},
        {"LBL_VITALITY", {{40, 170, 140, 24}, "Vitality"}},
        {"LBL_DEFENSE", {{40, 200, 140, 24}, "Defence"}},
        {"LBL_FORCE", {{40, 230, 140, 24}, "Force"}},
        {"LBL_STRENGTH", {{40, 280, 160, 24}, "Strength"}},
        {"LBL_DEXTERITY", {{40, 310, 160, 24}, "Dexterity"}},
        {"LBL_CONSTITUTION", {{40, 340, 160, 24}, "Constitution"}},
        {"LBL_INTELLIGENCE", {{40, 370, 160, 24}, "Intelligence"}},
        {"LBL_WISDOM", {{40, 400, 160, 24}, "Wisdom"}},
        {"LBL_CHARISMA", {{40, 430, 160, 24}, "Charisma"}},
        {"LBL_FORTITUDE", {{330, 280, 120, 24}, "Fortitude"}},
        {"LBL_REFLEX", {{330, 310, 120, 24}, "Reflex"}},
        {"LBL_WILL", {{330, 340, 120, 24}, "Will"}},
        {"LBL_EXPERIENCE", {{40, 480, 160, 24}, "Experience"}},
        {"LBL_NEXT_LEVEL", {{40, 510, 160, 24}, "Next level"}},
        {"LBL_LIGHT", {{330, 400, 60, 24}, "Light"}},
        {"LBL_DARK", {{500, 400, 60, 24}, "Dark"}},
    };
    for (const auto& [tag, place] : captions)
        layout.controls.push_back(PageLabel(tag, id++, place.first, place.second));
    // No text is given for these. The ability rows keep gaps of 10 between their columns: the
    // caption ends at 200, the score runs from 210 to 250 and the modifier from 260 to 310.
    const std::pair<const char*, GuiExtent> values[] = {
        {"LBL_NAME", {40, 20, 500, 30}},
        {"LBL_CLASS1", {40, 100, 200, 24}},
        {"LBL_LEVEL1", {260, 100, 80, 24}},
        {"LBL_CLASS2", {40, 130, 200, 24}},
        {"LBL_LEVEL2", {260, 130, 80, 24}},
        {"LBL_VITALITY_STAT", {190, 170, 120, 24}},
        {"LBL_DEFENSE_STAT", {190, 200, 120, 24}},
        {"LBL_FORCE_STAT", {190, 230, 120, 24}},
        {"LBL_STR", {210, 280, 40, 24}},
        {"LBL_DEX", {210, 310, 40, 24}},
        {"LBL_CON", {210, 340, 40, 24}},
        {"LBL_INT", {210, 370, 40, 24}},
        {"LBL_WIS", {210, 400, 40, 24}},
        {"LBL_CHA", {210, 430, 40, 24}},
        {"LBL_STR_MOD", {260, 280, 50, 24}},
        {"LBL_DEX_MOD", {260, 310, 50, 24}},
        {"LBL_CON_MOD", {260, 340, 50, 24}},
        {"LBL_INT_MOD", {260, 370, 50, 24}},
        {"LBL_WIS_MOD", {260, 400, 50, 24}},
        {"LBL_CHA_MOD", {260, 430, 50, 24}},
        {"LBL_FORTITUDE_STAT", {460, 280, 60, 24}},
        {"LBL_REFLEX_STAT", {460, 310, 60, 24}},
        {"LBL_WILL_STAT", {460, 340, 60, 24}},
        {"LBL_EXPERIENCE_STAT", {210, 480, 120, 24}},
        {"LBL_NEEDED_XP", {210, 510, 120, 24}},
    };
    for (const auto& [tag, extent] : values)
        layout.controls.push_back(PageLabel(tag, id++, extent));
    layout.controls.push_back(PageLabel("LBL_MORE", id++, GuiExtent{540, 600, 40, 24}, "..."));
    // Tags count from 1 but places from 0: the first icon is LBL_GOOD1 at x 40, the last
    // LBL_GOOD10 at 40 + 48 x 9 = 472. That one ends at 512, short of LBL_MORE at 540; an eleventh
    // would reach 560 and overlap it.
    for (std::int32_t icon = 0; icon < 10; ++icon) {
        const std::string tag = "LBL_GOOD" + std::to_string(icon + 1);
        layout.controls.push_back(PagePicture(tag.c_str(), id++, GuiExtent{40 + 48 * icon, 600, 40, 40}));
    }
    // The first entry spells out its pair type because the loop's brace list needs one element
    // type to deduce; the other two convert to it.
    for (const auto& [tag, extent] : {std::pair<const char*, GuiExtent>{"LBL_BEVEL", {30, 60, 530, 480}},
                                      {"LBL_BEVEL2", {590, 80, 320, 440}},
                                      {"LBL_ADORN", {30, 590, 530, 60}}})
        layout.controls.push_back(PagePicture(tag, id++, extent));
    // Fills the gap between two captions exactly: LBL_LIGHT ends at 330 + 60 = 390 and LBL_DARK
    // begins at 390 + 110 = 500.
    layout.controls.push_back(GuiControlLayout{"SLD_ALIGN", GuiExtent{390, 400, 110, 24}, id++, {}, {}, {}});
    layout.controls.push_back(GuiControlLayout{"LBL_3DCHAR", kCharacterModelView, id++, {}, {}, {}});
    layout.controls.push_back(PageButton("BTN_3DCHAR", id++, kCharacterTurnButton, "Turn"));
    // The first four take their extents from the header's constants, so a change there moves the
    // button here as well. The other four have their places written here and carry no text.
    const std::pair<const char*, std::pair<GuiExtent, const char*>> buttons[] = {
        {"BTN_AUTO", {kCharacterAutoButton, "Auto level"}},
        {"BTN_LEVELUP", {kCharacterLevelUpButton, "Level up"}},
        {"BTN_SCRIPTS", {kCharacterScriptsButton, "Behaviour"}},
        {"BTN_EXIT", {kCharacterExitButton, "Back"}},
        {"BTN_CHANGE1", {{920, 100, 64, 64}, ""}},
        {"BTN_CHANGE2", {{920, 180, 56, 56}, ""}},
        {"BTN_CHARLEFT", {{916, 250, 30, 30}, ""}},
        {"BTN_CHARRIGHT", {{960, 250, 30, 30}, ""}},
    };
    for (const auto& [tag, place] : buttons)
        layout.controls.push_back(PageButton(tag, id++, place.first, place.second));
    return layout;
}

// Ids are written out as 0 to 4 in push order, so a new control needs a number of its own. The
// panel's corner follows from centring on 1024 x 768: (1024 - 600) / 2 = 212 and (768 - 500) / 2 =
// 134.
GuiPanelLayout ScriptSelectLayout()
{
    GuiPanelLayout layout{kScriptSelectPanel,
                          {GuiBorderField("BORDER", GuiBorderLayout{.fill = "gui_panel", .fillStyle = 2})},
                          {}};
    // Rows are 560 - 20 = 540 wide. The three rows of kAiScriptStates take 3 x 50 = 150 of the
    // list's height of 180, which leaves 30 for padding.
    GuiControlLayout toggle = PageButton("", -1, GuiExtent{0, 0, kScriptRowList.width - 20, kScriptRowHeight});
    // Appended behind the fields PageButton made, which stay in place. SELECTED and
    // HILIGHTSELECTED get the same yellow edge, so a chosen row looks alike in both states.
    toggle.fields.push_back(
        GuiBorderField("SELECTED", GuiBorderLayout{.edge = "lbl_equip_edge", .dimension = 2, .colour = kPageYellow}));
    toggle.fields.push_back(GuiBorderField(
        "HILIGHTSELECTED", GuiBorderLayout{.edge = "lbl_equip_edge", .dimension = 2, .colour = kPageYellow}));
    layout.controls.push_back(GuiControlLayout{"LST_AIState",
                                               kScriptRowList,
                                               0,
                                               {},
                                               {},
                                               {GffField::Int32("PADDING", 4),
                                                GuiProtoItemField(GuiControlType::kToggle, toggle)}});
    // The parts are stacked with gaps of 20: the list ends at 240, this text runs from 260 to 420,
    // and the buttons start at 440.
    layout.controls.push_back(PageTextList("LB_DESC", 1, GuiExtent{20, 260, 560, 160}));
    layout.controls.push_back(PageLabel("LBL_TITLE", 2, GuiExtent{20, 16, 560, 30}, "How this companion fights"));
    layout.controls.push_back(PageButton("BTN_Accept", 3, kScriptAcceptButton, "Accept"));
    layout.controls.push_back(PageButton("BTN_Back", 4, kScriptBackButton, "Back"));
    return layout;
}

// Ids run from 0 to 18 in push order. The six rank labels lie inside LBL_INFOBG, which spans x 600
// to 980 and y 180 to 300, so they must move with that picture.
GuiPanelLayout InGameAbilitiesLayout()
{
    GuiPanelLayout layout{GuiExtent{0, 64, 1024, 704},
                          {GuiBorderField("BORDER", GuiBorderLayout{.fill = "gui_panel", .fillStyle = 2})},
                          {}};
    std::int32_t id = 0;
    layout.controls.push_back(PagePicture("LBL_INFOBG", id++, GuiExtent{600, 180, 380, 120}));
    layout.controls.push_back(PagePicture("LBL_PORTRAIT", id++, GuiExtent{600, 40, 96, 120}));
    layout.controls.push_back(EntryList("LB_ABILITY", id++, kAbilitiesList));
    layout.controls.push_back(PageTextList("LB_DESC", id++, GuiExtent{600, 320, 380, 260}));
    const std::pair<const char*, GuiExtent> labels[] = {
        {"LBL_NAME", {720, 60, 260, 30}},     {"LBL_SKILLRANK", {610, 190, 240, 24}},
        {"LBL_BONUS", {610, 220, 240, 24}},   {"LBL_TOTAL", {610, 250, 240, 24}},
        {"LBL_RANKVAL", {870, 190, 80, 24}},  {"LBL_BONUSVAL", {870, 220, 80, 24}},
        {"LBL_TOTALVAL", {870, 250, 80, 24}},
    };
    for (const auto& [tag, extent] : labels)
        layout.controls.push_back(PageLabel(tag, id++, extent));
    const std::pair<const char*, std::pair<GuiExtent, const char*>> buttons[] = {
        {"BTN_SKILLS", {kAbilitiesSkillsTab, "Skills"}},
        {"BTN_POWERS", {kAbilitiesPowersTab, "Powers"}},
        {"BTN_FEATS", {kAbilitiesFeatsTab, "Feats"}},
        {"BTN_EXIT", {{880, 640, 100, 40}, "Back"}},
        {"BTN_CHANGE1", {{720, 100, 48, 48}, ""}},
        {"BTN_CHANGE2", {{780, 100, 48, 48}, ""}},
        {"BTN_CHARLEFT", {{840, 110, 30, 30}, ""}},
        {"BTN_CHARRIGHT", {{880, 110, 30, 30}, ""}},
    };
    for (const auto& [tag, place] : buttons)
        layout.controls.push_back(PageButton(tag, id++, place.first, place.second));
    return layout;
}

// The message and the list leave 20 on either side of the 500 wide panel, and the button is
// centred at (500 - 140) / 2 = 180. EntryList makes the rows 440 wide here.
GuiPanelLayout SkillInfoLayout()
{
    GuiPanelLayout layout{GuiExtent{0, 0, 500, 460},
                          {GuiBorderField("BORDER", GuiBorderLayout{.fill = "gui_panel", .fillStyle = 2})},
                          {}};
    layout.controls.push_back(PageLabel("LBL_MESSAGE", 0, GuiExtent{20, 16, 460, 40}));
    layout.controls.push_back(EntryList("LB_SKILLS", 1, GuiExtent{20, 70, 460, 310}));
    layout.controls.push_back(PageButton("BTN_OK", 2, GuiExtent{180, 400, 140, 40}, {}, 1580));
    return layout;
}

// Each row takes two string numbers, the name's and then the description's. Row 1 gives 49100 + 2
// x 1 = 49102, then 49103, and state 3 from kAiScriptStates.
TwoDATable AiScriptsTable()
{
    TwoDATable table{{"NAME_STRREF", "DESCRIPTION_STRREF", "AISTATE"}, {}, {}};
    for (std::size_t row = 0; row < std::size(kAiScriptStates); ++row) {
        const std::uint32_t name = CharacterStrings::kFirstScriptText + 2 * static_cast<std::uint32_t>(row);
        table.rows.push_back({std::to_string(row),
                              {std::to_string(name), std::to_string(name + 1), std::to_string(kAiScriptStates[row])}});
    }
    return table;
}

void AddCharacterStrings(TlkFileSpec& spec)
{
    // The two <CUSTOM> marks are stored as they stand; nothing here replaces them with levels.
    SetTlkString(spec, CharacterStrings::kAutoLevelUp,
                 "Your experience takes you from level <CUSTOM0> to level <CUSTOM1>. Level up at once?");
    SetTlkString(spec, CharacterStrings::kChangeHelp, "Look at another of your company");
    for (std::size_t row = 0; row < std::size(kScriptNames); ++row) {
        // Must give the same numbers as AiScriptsTable: row 2 puts its name at 49104 and its
        // description at 49105.
        const std::uint32_t name = CharacterStrings::kFirstScriptText + 2 * static_cast<std::uint32_t>(row);
        SetTlkString(spec, name, kScriptNames[row][0]);
        SetTlkString(spec, name + 1, kScriptNames[row][1]);
    }
}

// The && chain stops at the first failure, so later files are not attempted while those already
// written stay in the folder. The error text is left to WriteDataFile.
bool WriteCharacterData(const std::filesystem::path& folder, std::string* error)
{
    return WriteDataFile(folder / "character.gui", BuildGuiLayout(CharacterLayout()), error) &&
           WriteDataFile(folder / "scriptselect.gui", BuildGuiLayout(ScriptSelectLayout()), error) &&
           WriteDataFile(folder / "abilities.gui", BuildGuiLayout(InGameAbilitiesLayout()), error) &&
           WriteDataFile(folder / "skillinfo.gui", BuildGuiLayout(SkillInfoLayout()), error) &&
           WriteDataFile(folder / "aiscripts.2da", BuildTextTwoDA(AiScriptsTable()), error);
}

} // namespace DataTools
