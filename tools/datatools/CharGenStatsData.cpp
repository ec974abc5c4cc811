/*
 * Builds the abilities and skills pages as lists of controls, writes them out as two .gui files
 * and fills a talk table with the screens' strings. Both pages come from StatsPage, which lays
 * down the fixed controls, then the screen's own labels, then four controls for each row. NameRows
 * runs on the finished page and finds the name labels by tag, so both calls need the same row
 * list. Row order ties tags, shown names and the focus links together.
 */
#include "datatools/CharGenStatsData.h"

#include <utility>
#include <vector>

#include "datatools/DataFolder.h"

namespace DataTools {

namespace {

constexpr const char* kFont = "dialogfont16x16";
// The rows' IDs start here, four a row (name, minus, points, plus); the
// page's other controls take the IDs below.
constexpr std::int32_t kFirstRowId = 20;

GuiControlLayout Label(const char* tag, std::int32_t id, const GuiExtent& extent, const char* text = "")
{
    return GuiControlLayout{tag, extent, id, {}, {}, {GuiTextField("TEXT", GuiTextLayout{.font = kFont, .text = text})}};
}

// A button that keeps the focus where the page put it: no neighbour to the
// left or right, so that the step keys only step.
GuiControlLayout Button(const char* tag, std::int32_t id, const GuiExtent& extent, const char* text,
                        const char* fill, const GuiMoveTo& moveTo)
{
    // With a null fill the border keeps just its inner offset; the fill style is set only together
    // with a fill name.
    GuiBorderLayout border{.innerOffset = 2};
    if (fill != nullptr) {
        border.fill = fill;
        border.fillStyle = 2;
    }
    return GuiControlLayout{tag,
                            extent,
                            id,
                            {},
                            moveTo,
                            {GuiTextField("TEXT", GuiTextLayout{.font = kFont, .text = text, .alignment = 18}),
                             GuiBorderField("BORDER", border)}};
}

// Owns its strings because the ability tags are joined at run time; the skill tags are copied in
// from the header's table.
struct RowTags {
    std::string name;
    std::string minus;
    std::string points;
    std::string plus;
};

// The page both screens share, with the rows named by the tags and the
// labels the screen adds.
GuiPanelLayout StatsPage(const char* title, const std::vector<RowTags>& rows, std::vector<GuiControlLayout> extra)
{
    const GuiMoveTo still{.left = -1, .right = -1};
    std::vector<GuiControlLayout> controls = {
        Label("MAIN_TITLE_LBL", 0, {40, 20, 600, 32}, title),
        Label("SUB_TITLE_LBL", 1, {40, 56, 600, 24}),
        Label("REMAINING_BOX_LBL", 2, {560, 110, 240, 90}),
        Label("REMAINING_SELECTIONS_LBL", 3, {570, 120, 220, 32}),
        Label("SELECTIONS_REMAINING_LBL", 4, {570, 160, 220, 24}, "Points left"),
        Label("COST_LBL", 5, {560, 220, 120, 24}, "Cost"),
        Label("COST_POINTS_LBL", 6, {690, 220, 80, 24}),
        Label("DESC_LBL", 7, {560, 320, 200, 24}, "Description"),
    };
    // The list's pattern for its items has no tag or ID of its own, and is 20 narrower than the
    // 440-wide list.
    GuiControlLayout prototype{"", GuiExtent{0, 0, 420, 16}, {}, {}, {},
                               {GuiTextField("TEXT", GuiTextLayout{.font = kFont})}};
    controls.push_back(GuiControlLayout{"LB_DESC", GuiExtent{560, 350, 440, 300}, 8, {}, {},
                                        {GuiProtoItemField(GuiControlType::kLabel, prototype)}});
    // The page's buttons below the last row, inside an 800 x 600 window.
    controls.push_back(Button("BTN_BACK", 9, {560, 550, 200, 44}, "Back", nullptr, {}));
    controls.push_back(Button("BTN_RECOMMENDED", 10, {300, 550, 200, 44}, "Recommended", nullptr, {}));
    controls.push_back(Button("BTN_ACCEPT", 11, {40, 550, 200, 44}, "Accept", nullptr, {}));
    // The added labels must use IDs from 12 to 19: the page itself takes 0 to 11 and the rows
    // begin at 20. The two screens use 12 and 13.
    for (GuiControlLayout& control : extra)
        controls.push_back(std::move(control));
    // With no rows the loop never runs, so the remainders below never divide by zero.
    const auto count = static_cast<std::int32_t>(rows.size());
    for (std::int32_t row = 0; row < count; ++row) {
        // Eight rows are the most that fit: row 7 starts at 110 + 7 * 56 = 502 and ends at 542,
        // just above the foot buttons at 550.
        const std::int32_t top = kRowTop + row * kRowStep;
        const std::int32_t id = kFirstRowId + 4 * row;
        // The points buttons step up and down through the rows.
        GuiMoveTo points = still;
        // Adding count before the remainder keeps it from going negative on row 0. With six rows,
        // row 0 goes up to 20 + 4 * 5 + 2 = 42, the points button of the last row, and down to 26,
        // that of row 1. The + 2 must match the offset the points button gets below.
        points.up = kFirstRowId + 4 * ((row + count - 1) % count) + 2;
        points.down = kFirstRowId + 4 * ((row + 1) % count) + 2;
        const RowTags& tags = rows[static_cast<std::size_t>(row)];
        controls.push_back(Label(tags.name.c_str(), id, {40, top, 250, kRowHeight}));
        controls.push_back(Button(tags.minus.c_str(), id + 1, {kMinusLeft, top, kStepButtonSize, kStepButtonSize},
                                  "-", kMinusFill, still));
        controls.push_back(Button(tags.points.c_str(), id + 2, {kPointsLeft, top, kPointsWidth, kRowHeight}, "",
                                  nullptr, points));
        controls.push_back(Button(tags.plus.c_str(), id + 3, {kPlusLeft, top, kStepButtonSize, kStepButtonSize}, "+",
                                  kPlusFill, still));
    }
    return GuiPanelLayout{GuiExtent{0, 0, 1024, 768}, {}, std::move(controls)};
}

// The rows' name labels show the names, in row order.
void NameRows(GuiPanelLayout& layout, const std::vector<RowTags>& rows, const char* const* names)
{
    // Matches by tag, not position, since the fixed and added controls come before the rows.
    // Replacing the whole field list loses nothing, because a label holds only its text field. The
    // names array carries no length, so it must have at least one entry per row.
    for (GuiControlLayout& control : layout.controls) {
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (control.tag == rows[row].name)
                control.fields = {GuiTextField("TEXT", GuiTextLayout{.font = kFont, .text = names[row]})};
        }
    }
}

} // namespace

GuiPanelLayout AbilitiesLayout()
{
    // Must follow kAbilityRowTags, where WIS comes before INT; the pairing is by index alone, so
    // another order would put a name on the wrong row.
    const char* const names[] = {"Strength", "Dexterity", "Constitution", "Wisdom", "Intelligence", "Charisma"};
    std::vector<RowTags> rows;
    for (std::size_t row = 0; row < std::size(kAbilityRowTags); ++row) {
        const std::string tag = kAbilityRowTags[row];
        rows.push_back({tag + "_LBL", tag + "_MINUS_BTN", tag + "_POINTS_BTN", tag + "_PLUS_BTN"});
    }
    std::vector<GuiControlLayout> extra = {Label("LBL_MODIFIER", 12, {560, 256, 120, 24}, "Modifier"),
                                           Label("LBL_ABILITY_MOD", 13, {690, 256, 80, 24})};
    GuiPanelLayout layout = StatsPage("Abilities", rows, std::move(extra));
    NameRows(layout, rows, names);
    return layout;
}

GuiPanelLayout SkillsLayout()
{
    // The names of the rule tables' skills, in table order.
    const char* const names[] = {"Insight",        "Tinkering", "Sneaking", "Awareness", "Persuasion",
                                 "Field Medicine", "Lockwork",  "Salvage"};
    std::vector<RowTags> rows;
    // The two structs order their members differently: SkillRowTags starts with the points tag,
    // RowTags with the name. Tags and shown names need not agree either: DEMOLITIONS_LBL in row 1
    // shows "Tinkering".
    for (const SkillRowTags& tags : kSkillRowTags)
        rows.push_back({tags.name, tags.minus, tags.points, tags.plus});
    std::vector<GuiControlLayout> extra = {Label("CLASSSKL_LBL", 12, {560, 256, 300, 24})};
    GuiPanelLayout layout = StatsPage("Skills", rows, std::move(extra));
    NameRows(layout, rows, names);
    return layout;
}

void AddCharGenStatsStrings(TlkFileSpec& spec)
{
    namespace S = CharGenStatsStrings;
    const std::pair<std::uint32_t, const char*> strings[] = {
        {S::kFirstAbilityDescription, "Strength: how hard you pull an oar and swing a cudgel."},
        {S::kFirstAbilityDescription + 1, "Dexterity: sure feet on a wet deck, quick hands at a lock."},
        {S::kFirstAbilityDescription + 2, "Constitution: how long you last in the cold and in a fight."},
        {S::kFirstAbilityDescription + 3, "Wisdom: reading the tide and the people on the quay."},
        {S::kFirstAbilityDescription + 4, "Intelligence: charts, ledgers and the tricks of a trade."},
        {S::kFirstAbilityDescription + 5, "Charisma: how far your word carries in a harbour tavern."},
        {S::kLevelUpTitle, "Level Up"},
        {S::kClassSkill, "Class skill"},
        {S::kCrossClassSkill, "Cross-class skill"},
        {S::kUnspentSkillPoints, "You have skill points left. Keep them for later?"},
        {S::kClassSkillAtMaximum, "A class skill goes no higher than <CUSTOM0> ranks."},
        {S::kCrossClassSkillAtMaximum, "A cross-class skill goes no higher than <CUSTOM0> ranks."},
        {S::kAbilityAtMinimum, "An ability goes no lower than 8."},
        {S::kAbilityAtMaximum, "An ability goes no higher than 18."},
        {S::kNotEnoughSkillPoints, "Not enough skill points for that rank."},
        {S::kOnlyYouPersuade, "Only your own character can raise this skill."},
        {S::kRaceCannotUseSkill, "Your kind cannot learn this skill."},
        {S::kUnspentAbilityPoints, "Spend all your ability points first."},
    };
    for (const auto& [reference, text] : strings) {
        // The reference is the index into the entries, so the table must reach one past it. An
        // empty table grows to 223 entries for reference 222, with 0 to 221 marked absent. A
        // longer table is never cut, and an entry already at the reference is replaced whole.
        if (spec.entries.size() <= reference)
            spec.entries.resize(reference + 1, TlkEntry{.absent = true});
        spec.entries[reference] = TlkEntry{.text = text};
    }
}

bool WriteCharGenStatsLayouts(const std::filesystem::path& folder, std::string* error)
{
    // The skills page is built and written only after the abilities file succeeds. If the second
    // write fails, the first file stays in the folder.
    return WriteDataFile(folder / "abchrgen.gui", BuildGuiLayout(AbilitiesLayout()), error) &&
           WriteDataFile(folder / "skchrgen.gui", BuildGuiLayout(SkillsLayout()), error);
}

} // namespace DataTools
