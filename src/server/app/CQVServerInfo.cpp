/*
 * Maps option lines to stored values and applies the rules for the module flag and the difficulty.
 * One constant table names the options by category and option text, and a row's position in it is
 * the key the methods share: FindOption turns two texts into a row, SetOptionFromText parses the
 * value by the row's kind, and GetOptionValue picks the place it is stored. Four rows live in
 * named members, the others in an array indexed by row. Row 0 means not found and leads to no
 * storage, so an unknown option is dropped without a separate check.
 */
#include "server/app/CQVServerInfo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "resources/C2DA.h"
#include "resources/CResName.h"

namespace {

struct OptionRow {
    const char* category;
    const char* option;
    std::int32_t kind;
};

constexpr std::int32_t kSwitch = CQVServerInfo::kKindSwitch;
constexpr std::int32_t kNumber = CQVServerInfo::kKindNumber;
constexpr std::int32_t kNone = CQVServerInfo::kKindNone;

// The position is the row number, so inserting or removing a row also means changing the kRow
// constants below and the default levels in the header, 27 for MinLevel and 28 for MaxLevel. Row
// 48 repeats the texts of row 0, so FindOption returns 48 for them, but its kind leaves it without
// a value.
constexpr OptionRow kOptionTable[CQVServerInfo::kOptionRows] = {
    {"Undefined", "UndefinedOption", kNone},
    {"JoiningRestrictions", "AllowLocal", kSwitch},
    {"JoiningRestrictions", "AllowServer", kSwitch},
    {"JoiningRestrictions", "AllowVault", kSwitch},
    {"JoiningRestrictions", "FixedParties", kSwitch},
    {"JoiningRestrictions", "AllowFighter", kSwitch},
    {"JoiningRestrictions", "AllowBarbarian", kSwitch},
    {"JoiningRestrictions", "AllowRanger", kSwitch},
    {"JoiningRestrictions", "AllowPaladin", kSwitch},
    {"JoiningRestrictions", "AllowWizard", kSwitch},
    {"JoiningRestrictions", "AllowSorcerer", kSwitch},
    {"JoiningRestrictions", "AllowCleric", kSwitch},
    {"JoiningRestrictions", "AllowDruid", kSwitch},
    {"JoiningRestrictions", "AllowRogue", kSwitch},
    {"JoiningRestrictions", "AllowBard", kSwitch},
    {"JoiningRestrictions", "AllowMonk", kSwitch},
    {"JoiningRestrictions", "AllowHuman", kSwitch},
    {"JoiningRestrictions", "AllowElf", kSwitch},
    {"JoiningRestrictions", "AllowDwarf", kSwitch},
    {"JoiningRestrictions", "AllowGnome", kSwitch},
    {"JoiningRestrictions", "AllowHalfling", kSwitch},
    {"JoiningRestrictions", "AllowHalfOrc", kSwitch},
    {"JoiningRestrictions", "AllowHalfElf", kSwitch},
    {"JoiningRestrictions", "MaxPlayers", kNumber},
    {"JoiningRestrictions", "MaxParties", kNumber},
    {"JoiningRestrictions", "MaxItemPoints", kNumber},
    {"JoiningRestrictions", "MaxStatTotal", kNumber},
    {"JoiningRestrictions", "MinLevel", kNumber},
    {"JoiningRestrictions", "MaxLevel", kNumber},
    {"PlayOptions", "AllKillable", kSwitch},
    {"PlayOptions", "NonPartyKillable", kSwitch},
    {"PlayOptions", "RequireResurrection", kSwitch},
    {"PlayOptions", "LoseStolenItems", kSwitch},
    {"PlayOptions", "LoseItems", kSwitch},
    {"PlayOptions", "LoseExp", kSwitch},
    {"PlayOptions", "LoseGold", kSwitch},
    {"PlayOptions", "LoseGoldNum", kNumber},
    {"PlayOptions", "LoseExpNum", kNumber},
    {"PlayOptions", "LoseItemsNum", kNumber},
    {"ResetOption", "OnVacant", kSwitch},
    {"ResetOption", "OnVictory", kSwitch},
    {"ResetOption", "OnFailure", kSwitch},
    {"ResetOption", "OnDeath", kSwitch},
    {"ResetOption", "OnPartyDeath", kSwitch},
    {"AutoSave", "AtIntervals", kSwitch},
    {"AutoSave", "AtSavePoints", kSwitch},
    {"AutoSave", "OnPlayerChange", kSwitch},
    {"AutoSave", "Interval", kNumber},
    {"Undefined", "UndefinedOption", kNone},
    {"PlayOptions", "PauseAndPlay", kSwitch},
};

// Rows whose values the record keeps in named members.
constexpr std::int32_t kRowMaxPlayers = 23;
constexpr std::int32_t kRowAutoSaveAtIntervals = 44;
constexpr std::int32_t kRowAutoSaveInterval = 47;
constexpr std::int32_t kRowPauseAndPlay = 49;

} // namespace

void CQVServerInfo::SetModuleName(const CExoText& name)
{
    moduleName = name;
    // Cleared before the lookup, so that each early return below leaves it clear; the other bits
    // keep their values.
    moduleFlags = static_cast<std::uint8_t>(moduleFlags & ~kModuleShowsPartyMembers);
    C2DA table(CResName("browsemodules"), false);
    if (name.IsEmpty() || !table.LoadTable()) {
        return;
    }
    for (std::int32_t row = 0; row < table.GetRowCount(); ++row) {
        CExoText listed;
        if (table.GetString(row, CExoText("ModuleName"), listed) && listed.EqualsNoCase(name.GetChars())) {
            moduleFlags |= kModuleShowsPartyMembers;
            return;
        }
    }
}

void CQVServerInfo::SetDifficultyLevel(std::int32_t level)
{
    m_difficulty = std::clamp(level, 0, kMaxDifficulty);
}

std::int32_t CQVServerInfo::FindOption(const CExoText& category, const CExoText& option)
{
    for (std::int32_t row = 1; row < kOptionRows; ++row) {
        if (std::strcmp(kOptionTable[row].category, category.GetChars()) == 0 &&
            std::strcmp(kOptionTable[row].option, option.GetChars()) == 0) {
            return row;
        }
    }
    return 0;
}

std::int32_t CQVServerInfo::GetOptionKind(std::int32_t row)
{
    // The range test comes first, so a row below 0 or above 49 does not index the table.
    return row > 0 && row < kOptionRows ? kOptionTable[row].kind : kKindNone;
}

std::int32_t* CQVServerInfo::GetOptionValue(std::int32_t row)
{
    // This is also the bounds check for the array below: only rows 1 to 49 that have a kind get
    // past it.
    if (GetOptionKind(row) == kKindNone) {
        return nullptr;
    }
    switch (row) {
    case kRowMaxPlayers:
        return &maxPlayers;
    case kRowAutoSaveAtIntervals:
        return &autoSaveAtIntervals;
    case kRowAutoSaveInterval:
        return &autoSaveInterval;
    case kRowPauseAndPlay:
        return &pauseAndPlay;
    default:
        // Slots 23, 44, 47 and 49 of the array are never handed out, because the named members
        // above take their place.
        return &m_optionValues[static_cast<std::size_t>(row)];
    }
}

void CQVServerInfo::SetOptionFromText(std::int32_t row, const std::string& value)
{
    std::int32_t* const stored = GetOptionValue(row);
    if (stored == nullptr) {
        return;
    }
    // Only the first character decides a switch: "10" gives 1, while "0" and "true" give 0. For a
    // number, atoi stops at the first character that does not fit, so "12x" gives 12 and "x" gives
    // 0.
    if (GetOptionKind(row) == kKindSwitch) {
        *stored = value.rfind('1', 0) == 0 ? 1 : 0;
    } else if (GetOptionKind(row) == kKindNumber) {
        *stored = std::atoi(value.c_str());
    }
}
