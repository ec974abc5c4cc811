// The abilities and skills screens of character generation, for the tests
// and the demo: their layouts "ABCHRGEN" and "SKCHRGEN" (a 1024 x 768 page
// of rows, each a name, a minus button, the points and a plus button, beside
// the remaining points, the cost and a description list) and the strings the
// two screens show.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "datatools/GuiLayoutBuilder.h"
#include "datatools/TlkBuilder.h"

namespace DataTools {

namespace CharGenStatsStrings {
// The six ability descriptions, Strength to Charisma in the screen's order.
inline constexpr std::uint32_t kFirstAbilityDescription = 222;
inline constexpr std::uint32_t kLevelUpTitle = 1071;
inline constexpr std::uint32_t kClassSkill = 38152;
inline constexpr std::uint32_t kCrossClassSkill = 38153;
inline constexpr std::uint32_t kUnspentSkillPoints = 41815;
inline constexpr std::uint32_t kClassSkillAtMaximum = 42178;
inline constexpr std::uint32_t kCrossClassSkillAtMaximum = 42179;
inline constexpr std::uint32_t kAbilityAtMinimum = 42180;
inline constexpr std::uint32_t kAbilityAtMaximum = 42181;
inline constexpr std::uint32_t kNotEnoughSkillPoints = 42464;
inline constexpr std::uint32_t kOnlyYouPersuade = 42469;
inline constexpr std::uint32_t kRaceCannotUseSkill = 42471;
inline constexpr std::uint32_t kUnspentAbilityPoints = 48217;
} // namespace CharGenStatsStrings

// The rows' tags, in each screen's row order.
inline constexpr const char* kAbilityRowTags[] = {"STR", "DEX", "CON", "WIS", "INT", "CHA"};
struct SkillRowTags {
    const char* points;
    const char* name;
    const char* minus;
    const char* plus;
};
inline constexpr SkillRowTags kSkillRowTags[] = {
    {"COMPUTER_USE_POINTS_BTN", "COMPUTER_USE_LBL", "COM_MINUS_BTN", "COM_PLUS_BTN"},
    {"DEMOLITIONS_POINTS_BTN", "DEMOLITIONS_LBL", "DEM_MINUS_BTN", "DEM_PLUS_BTN"},
    {"STEALTH_POINTS_BTN", "STEALTH_LBL", "STE_MINUS_BTN", "STE_PLUS_BTN"},
    {"AWARENESS_POINTS_BTN", "AWARENESS_LBL", "AWA_MINUS_BTN", "AWA_PLUS_BTN"},
    {"PERSUADE_POINTS_BTN", "PERSUADE_LBL", "PER_MINUS_BTN", "PER_PLUS_BTN"},
    {"REPAIR_POINTS_BTN", "REPAIR_LBL", "REP_MINUS_BTN", "REP_PLUS_BTN"},
    {"SECURITY_POINTS_BTN", "SECURITY_LBL", "SEC_MINUS_BTN", "SEC_PLUS_BTN"},
    {"TREAT_INJURY_POINTS_BTN", "TREAT_INJURY_LBL", "TRE_MINUS_BTN", "TRE_PLUS_BTN"},
};

// Where the screens put things, for tests that click them: row r's name at
// (40, kRowTop + r * kRowStep), its minus button at kMinusLeft, its points at
// kPointsLeft and its plus button at kPlusLeft, each kRowHeight high.
inline constexpr std::int32_t kRowTop = 110;
inline constexpr std::int32_t kRowStep = 56;
inline constexpr std::int32_t kRowHeight = 40;
inline constexpr std::int32_t kMinusLeft = 300;
inline constexpr std::int32_t kPointsLeft = 350;
inline constexpr std::int32_t kPlusLeft = 430;
inline constexpr std::int32_t kStepButtonSize = 40;
inline constexpr std::int32_t kPointsWidth = 70;
// The plus and minus buttons' fills: a bright green and a bright red.
inline constexpr const char* kPlusFill = "gui_cg_plus";
inline constexpr const char* kMinusFill = "gui_cg_minus";

// "ABCHRGEN" and "SKCHRGEN": the rows, then REMAINING_BOX_LBL,
// REMAINING_SELECTIONS_LBL, SELECTIONS_REMAINING_LBL, COST_LBL,
// COST_POINTS_LBL, DESC_LBL, LB_DESC and the three buttons along the foot:
// BTN_BACK at the right, BTN_RECOMMENDED in the middle, BTN_ACCEPT at the
// left (the screens swap accept and back). The abilities page adds
// LBL_MODIFIER and LBL_ABILITY_MOD, the skills page CLASSSKL_LBL.
GuiPanelLayout AbilitiesLayout();
GuiPanelLayout SkillsLayout();
// Adds the strings above to a talk table, growing it as needed.
void AddCharGenStatsStrings(TlkFileSpec& spec);
// Writes "abchrgen.gui" and "skchrgen.gui" into the folder; false, with the
// error, when it cannot.
bool WriteCharGenStatsLayouts(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
