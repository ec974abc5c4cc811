/*
 * Turns the rule tables into records in memory while CQVRules is constructed, then answers lookups
 * from them. The free functions reach that object through one global pointer, so SetRules must run
 * before FindSkillEntry or FindSpellEntry can give anything but null. Lookups check their index
 * first and answer one out of range with null, zero or another neutral value. The dice and
 * difficulty adjustments are static and read no table; they draw from Zel::rand.
 */
#include "server/rules/CQVRules.h"

#include <algorithm>
#include <limits>

#include "platform/WinRuntime.h"
#include "resources/C2DA.h"
#include "resources/CTlkTable.h"
#include "server/rules/CQVBaseItemTable.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVFeatEntry.h"
#include "server/rules/CQVRace.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSkillEntry.h"
#include "server/rules/CQVSpellTable.h"
#include "server/rules/RuleTableReads.h"

namespace {

// Not an owner: SetRules only stores the pointer, so whoever made the rules deletes them and must
// clear or replace this first.
CQVRules* g_rules = nullptr;

// The row of "Ranges" behind range 5; ranges 0-4 are rows 0-4.
constexpr int kLastRangeRow = 19;
// The dice of one roll: the sum is 16 bits wide, so more dice only wrap.
constexpr std::uint32_t kMaxDice = 0xFFFF;

} // namespace

CQVRules* GetRules()
{
    return g_rules;
}

const CQVSkillEntry* FindSkillEntry(std::uint32_t skill)
{
    const CQVRules* const rules = GetRules();
    return rules != nullptr ? rules->GetSkill(skill) : nullptr;
}

const CQVSpellEntry* FindSpellEntry(std::int32_t spellId)
{
    const CQVRules* const rules = GetRules();
    return rules != nullptr && rules->GetSpellTable() != nullptr ? rules->GetSpellTable()->GetEntry(spellId) : nullptr;
}

void SetRules(CQVRules* rules)
{
    g_rules = rules;
}

CExoText GetRulesText(std::int32_t stringRef)
{
    CTlkTable* const table = GetTlkTable();
    if (table == nullptr) {
        return CExoText();
    }
    CTlkEntry entry;
    // The cast sends an unset reference of -1 on as 0xFFFFFFFF.
    table->FetchVariant(static_cast<std::uint32_t>(stringRef), entry, CTlkTable::kVariantMain);
    return entry.text;
}

// Each step runs whatever the earlier ones gave. The classes read the feats
// and the skill count, so those load first.
CQVRules::CQVRules()
{
    LoadRanges();
    m_tableSet = std::make_unique<CQVRulesTableSet>();
    m_tableSet->Load();
    m_spells = std::make_unique<CQVSpellTable>();
    m_spells->Load();
    LoadFeatTables();
    m_baseItems = std::make_unique<CQVBaseItemTable>();
    m_baseItems->Load();
    LoadExperienceTable();
    LoadSkillTable();
    LoadClassTable();
    LoadRacialTypeTable();
    LoadDifficultySettings();
}

CQVRules::~CQVRules()
{
    // Runs before the members are destroyed, while the set still exists.
    if (m_tableSet) {
        m_tableSet->Unload();
    }
}

void CQVRules::LoadRanges()
{
    const RuleTableReads::LoadedTable table{CResName("Ranges")};
    const int primary = table->FindColumn("PrimaryRange");
    const int secondary = table->FindColumn("SecondaryRange");
    for (int index = 0; index < kRangeCount; ++index) {
        const int row = index < kRangeCount - 1 ? index : kLastRangeRow;
        m_primaryRanges[index] = RuleTableReads::FloatOrZero(*table, row, primary);
        m_secondaryRanges[index] = RuleTableReads::FloatOrZero(*table, row, secondary);
    }
}

void CQVRules::LoadExperienceTable()
{
    const RuleTableReads::LoadedTable table{CResName("EXPTABLE")};
    const int column = table->FindColumn("XP");
    for (int level = 0; level < kExperienceLevels; ++level) {
        m_experience[level] =
            static_cast<std::uint32_t>(RuleTableReads::IntAlways(*table, level, column));
    }
}

void CQVRules::LoadDifficultySettings()
{
    const RuleTableReads::LoadedTable table{CResName("DiffSettings")};
    for (int level = 0; level < kDifficultyLevels; ++level) {
        for (int row = 0; row < kDifficultyRows; ++row) {
            std::int32_t value = 0;
            // Level 0 reads column 1 and level 4 column 5; column 0 is not read. The value is cut
            // to 8 bits, so 256 would be stored as 0.
            m_difficulty[level][row] =
                table->GetIntAt(row, level + 1, value) ? static_cast<std::uint8_t>(value) : 0;
        }
    }
}

std::uint16_t CQVRules::RollDice(std::uint32_t count, std::int32_t sides)
{
    // Rejecting sides of 0 here also keeps the modulo below from dividing by zero.
    if (sides <= 0 ||
        count > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
        return 0;
    }
    const std::uint32_t dice = std::min(count, kMaxDice);
    std::uint16_t sum = 0;
    for (std::uint32_t die = 0; die < dice; ++die) {
        // With 6 sides, draws of 7 and 11 give 2 and 6, a sum of 8.
        sum = static_cast<std::uint16_t>(sum + Zel::rand() % sides + 1);
    }
    return sum;
}

std::uint8_t CQVRules::GetMetaMagicLevelCost(std::uint32_t flag)
{
    // Flags are matched whole, not bit by bit: 3, which combines flags 1 and 2, costs 0.
    switch (flag) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 4:
        return 3;
    case 8:
        return 4;
    case 16:
    case 32:
        return 1;
    default:
        return 0;
    }
}

std::int32_t CQVRules::AdjustRollForDifficulty(std::int32_t roll, std::int32_t maximum,
                                               std::int32_t raise, std::int32_t lower,
                                               std::int32_t percent)
{
    // Products of data-given percentages and maxima are formed in 64 bits;
    // divisions truncate toward zero.
    const std::int64_t max64 = maximum;
    const std::int64_t percent64 = percent;
    std::int64_t result = roll;
    // Raising wins when both flags are 1; a flag with any value other than 1 counts as off.
    if (raise == 1) {
        if (percent == 0) {
            return roll;
        }
        // At 100 percent this test always holds, which keeps the modulo below from dividing by
        // zero. Truncation lets it hold slightly above 100 too: 105 percent of 10 is also 10.
        if (percent64 * max64 / 100 == max64) {
            return maximum;
        }
        // Below 100 the random share runs from percent to 99. For percent 50, maximum 20 and a
        // draw of 30, the share is 80 and adds 16: a roll of 3 becomes 19, and a roll of 5 stops
        // at 20.
        const std::int64_t raiseBy = Zel::rand() % (100 - percent64) + percent64;
        result = std::min<std::int64_t>(roll + raiseBy * max64 / 100, maximum);
    } else if (lower == 1) {
        // Here 100 means no change, and it must not reach the last branch, whose modulo would then
        // be by zero.
        if (percent == 0 || percent == 100) {
            return roll;
        }
        if (percent < 100) {
            // Percent 75 of maximum 20 takes off 25 * 20 / 100 = 5: a roll of 12 becomes 7, while
            // a roll of 4 stops at 1.
            result = std::max<std::int64_t>(roll - (100 - percent64) * max64 / 100, 1);
        } else {
            // Percent 150, maximum 20 and a draw of 30 add 30 * 20 / 100 = 6.
            result = roll + (Zel::rand() % (percent64 - 100)) * max64 / 100;
        }
    }
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(result, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

std::uint8_t CQVRules::GetDifficultySetting(std::int32_t row, std::int32_t level) const
{
    if (row < 0 || row >= kDifficultyRows || level < 0 || level >= kDifficultyLevels) {
        return 0;
    }
    // The array is indexed level first, the reverse of the parameter order; the bounds differ, as
    // row may be 5 but level ends at 4.
    return m_difficulty[level][row];
}

const CQVFeatEntry* CQVRules::GetFeat(std::uint32_t featId) const
{
    // The count is tested first, so the array is not touched while the count is still 0.
    if (featId >= m_featCount || !m_feats[featId].IsPresent()) {
        return nullptr;
    }
    return &m_feats[featId];
}

const CQVClass* CQVRules::GetClass(std::uint32_t classId) const
{
    // The count has 8 bits and is at most 255, so kNoClass is never below it and gives null.
    return classId < m_classCount ? &m_classes[classId] : nullptr;
}

const CQVRace* CQVRules::GetRace(std::uint32_t raceId) const
{
    return raceId < m_racialTypeCount ? &m_racialTypes[raceId] : nullptr;
}

const CQVSkillEntry* CQVRules::GetSkill(std::uint32_t skillId) const
{
    return skillId < m_skillCount ? &m_skills[skillId] : nullptr;
}

float CQVRules::GetPrimaryRange(int index) const
{
    return index >= 0 && index < kRangeCount ? m_primaryRanges[index] : 0.0f;
}

float CQVRules::GetSecondaryRange(int index) const
{
    return index >= 0 && index < kRangeCount ? m_secondaryRanges[index] : 0.0f;
}

float CQVRules::GetRangeForLetter(char letter) const
{
    // Only capital letters match. The arguments are range indices, not table rows, which differ
    // for the sixth range.
    switch (letter) {
    case 'P':
    case 'T':
        return GetSecondaryRange(1);
    case 'S':
        return GetSecondaryRange(2);
    case 'M':
        return GetSecondaryRange(3);
    case 'L':
        return GetSecondaryRange(4);
    case 'W':
        // Row 19 is the rules' sixth range.
        return GetSecondaryRange(5);
    default:
        return 0.0f;
    }
}

std::uint32_t CQVRules::GetExperienceForLevel(int level) const
{
    return level >= 0 && level < kExperienceLevels ? m_experience[level] : 0;
}

std::uint16_t CQVRules::GetValidFeat(std::uint32_t index) const
{
    // GetFeat answers kNone with null, because a 16-bit feat count cannot exceed 65,535.
    return index < m_validFeats.size() ? m_validFeats[index] : CQVFeatEntry::kNone;
}

std::int32_t CQVRules::GetMasterFeatName(std::uint32_t index) const
{
    return index < m_masterFeatNames.size() ? m_masterFeatNames[index] : -1;
}

std::int32_t CQVRules::GetMasterFeatDescription(std::uint32_t index) const
{
    return index < m_masterFeatDescriptions.size() ? m_masterFeatDescriptions[index] : -1;
}

CResName CQVRules::GetMasterFeatIcon(std::uint32_t index) const
{
    return index < m_masterFeatIcons.size() ? m_masterFeatIcons[index] : CResName();
}

const C2DA* CQVRules::GetPlotTable() const
{
    return m_tableSet != nullptr ? m_tableSet->GetTable(CQVRulesTableSet::Plot) : nullptr;
}
