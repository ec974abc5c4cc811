/*
 * Fills one character class's progression from rule tables and answers questions about it by
 * level, skill, feat or power. The loaders copy table columns into arrays and lists, and the
 * lookups read those without going back to the tables. Order matters among the loaders:
 * LoadSpellGainTable sets the spell level counts by which LoadSpellKnownTable sizes its rows, and
 * LoadFeatTable needs the rules' feats to be present already. Most level lookups count from 1
 * while table rows count from 0, so level 1 reads row 0. Lookups by skill or feat id walk the
 * lists from the front.
 */
#include "server/rules/CQVClass.h"

#include <limits>

#include "server/rules/CQVRules.h"
#include "server/rules/CQVSkillEntry.h"
#include "server/rules/RuleTableReads.h"

using RuleTableReads::IntAlways;
using RuleTableReads::IntWhenRead;
using RuleTableReads::LoadedTable;
using RuleTableReads::RowsThatFit;

namespace {

// The shared tables the per-class loaders read in the class's own columns.
constexpr const char* kFeatGainTable = "featgain";
constexpr const char* kArmorClassTable = "ACBonus";
constexpr const char* kSpellLevelsTable = "CLS_SPGN_VESK";
constexpr const char* kPowerGainTable = "ClassPowerGain";
constexpr const char* kSkillsTable = "skills";
constexpr const char* kFeatTable = "Feat";
constexpr const char* kSpellsTable = "spells";

// The class's lists count their entries in 16 bits.
constexpr int kMaxListEntries = std::numeric_limits<std::uint16_t>::max();

// The "_List" cell's value and the list kind it gives; kSkipFeat leaves the
// feat out of the class's list. Values 5 and above grant the feat.
constexpr std::uint8_t kSkipFeat = 0xFF;
// The kind is a pair of bits that the feat choice methods test: bit 0 for a regular choice, bit 1
// for a bonus choice. So list value 0 gives 1, regular only; 2 gives 2, bonus only; and 1 gives 3,
// both. Kind 0 has neither bit and means the class grants the feat; list value 3 ends there too,
// through the default case.
std::uint8_t ListKindOf(std::uint8_t listValue)
{
    switch (listValue) {
    case 0:
        return 1;
    case 1:
        return 3;
    case 2:
        return 2;
    case 4:
        return kSkipFeat;
    default:
        return 0;
    }
}

// The first entry recommended in place n. While walking, each entry of
// order 0 counts one and becomes the answer while the count differs from n,
// so without an entry of order n the answer is the n-th (counting from
// firstCount) entry of order 0, or the last of them.
template <typename Entries, typename Order, typename Id, typename Considered>
std::int32_t FindRecommended(const Entries& entries, std::int32_t n, std::int32_t firstCount,
                             Order order, Id id, Considered considered)
{
    std::int32_t fallback = -1;
    // With four entries of order 0, ids 10 to 13, and n = 2, a firstCount of -1 steps through 0, 1
    // and 2 and settles on id 12, so n counts from 0. A firstCount of 0 settles on id 11, so n
    // counts from 1.
    std::int32_t count = firstCount;
    for (const auto& entry : entries) {
        if (!considered(entry)) {
            continue;
        }
        // An exact order wins even after the fallback has settled, which is why the walk goes on
        // to the end instead of stopping once count reaches n. If nothing matches and no entry has
        // order 0, the result is -1.
        if (order(entry) == n) {
            return id(entry);
        }
        if (order(entry) == 0 && count != n) {
            ++count;
            fallback = id(entry);
        }
    }
    return fallback;
}

bool InLevelRange(int level, int levels)
{
    return level >= 1 && level <= levels;
}

} // namespace

void CQVClass::LoadAttackBonusTable(const CExoText& tableName)
{
    const LoadedTable table{CResName(tableName)};
    const int column = table->FindColumn("BAB");
    for (int row = 0; row < kMaxLevels; ++row) {
        // The zero is what remains when the cell cannot be read, also when the table is loaded a
        // second time.
        attackBonus[row] = 0;
        IntWhenRead(*table, row, column, attackBonus[row]);
    }
}

void CQVClass::LoadSavingThrowTable(const CExoText& tableName)
{
    const LoadedTable table{CResName(tableName)};
    const int fortitude = table->FindColumn("FortSave");
    const int will = table->FindColumn("WillSave");
    const int reflex = table->FindColumn("RefSave");
    for (int row = 0; row < kMaxLevels; ++row) {
        fortitudeSave[row] = static_cast<std::uint8_t>(IntAlways(*table, row, fortitude));
        willSave[row] = static_cast<std::uint8_t>(IntAlways(*table, row, will));
        reflexSave[row] = static_cast<std::uint8_t>(IntAlways(*table, row, reflex));
    }
}

// Each class has two columns in the shared table, named from its prefix: "abc" reads "abc_REG" and
// "abc_BON". Nothing is cleared first, so a cell that cannot be read leaves the value the array
// already had.
void CQVClass::LoadFeatGain(const CExoText& prefix)
{
    const LoadedTable table{CResName(kFeatGainTable)};
    const int regular = table->FindColumn(prefix + "_REG");
    const int bonus = table->FindColumn(prefix + "_BON");
    for (int row = 0; row < kPowerLevels; ++row) {
        IntWhenRead(*table, row, regular, regularFeats[row]);
        IntWhenRead(*table, row, bonus, bonusFeats[row]);
    }
}

void CQVClass::LoadArmorClassTable(const CExoText& column)
{
    const LoadedTable table{CResName(kArmorClassTable)};
    const int index = table->FindColumn(column);
    // The array exists only once this loader has run; until then GetArmorClassBonus finds a null
    // pointer and gives 0. Loading again replaces the whole array.
    armorClassBonus = std::make_unique<std::array<std::int8_t, kArmorClassLevels>>();
    for (int row = 0; row < kArmorClassLevels; ++row) {
        (*armorClassBonus)[row] = 0;
        IntWhenRead(*table, row, index, (*armorClassBonus)[row]);
    }
}

void CQVClass::LoadSpellGainTable(const CExoText& column)
{
    // Without a column name the spell level counts and gains stay as they were.
    if (column.IsEmpty()) {
        return;
    }
    const LoadedTable levels{CResName(kSpellLevelsTable)};
    const LoadedTable gain{CResName(kPowerGainTable)};
    const int levelsColumn = levels->FindColumn("NumSpellLevels");
    const int gainColumn = gain->FindColumn(column);
    for (int row = 0; row < kPowerLevels; ++row) {
        spellLevels[row] = static_cast<std::uint8_t>(IntAlways(*levels, row, levelsColumn));
        // A row without spell levels needs no gain, because GetSpellGain refuses every spell level
        // of such a row before it reads the array.
        if (spellLevels[row] != 0) {
            spellGain[row] = kNoSpellGain;
            IntWhenRead(*gain, row, gainColumn, spellGain[row]);
        }
    }
}

void CQVClass::LoadSpellKnownTable(const CExoText& tableName)
{
    const LoadedTable table{CResName(tableName)};
    // One row for each level, each as long as that level's spell level count, so spellLevels must
    // be filled before this runs. A count of 3 makes a row of three, read from "SpellLevel0" to
    // "SpellLevel2".
    spellsKnown.assign(kPowerLevels, {});
    for (int row = 0; row < kPowerLevels; ++row) {
        const int count = spellLevels[row];
        spellsKnown[row].resize(static_cast<std::size_t>(count));
        for (int spellLevel = 0; spellLevel < count; ++spellLevel) {
            CExoText label;
            label.Format("SpellLevel%d", spellLevel);
            spellsKnown[row][spellLevel] = 0;
            IntWhenRead(*table, row, table->FindColumn(label), spellsKnown[row][spellLevel]);
        }
    }
}

void CQVClass::LoadSkillsTable(const CExoText& prefix)
{
    const LoadedTable table{CResName(kSkillsTable)};
    const int value = table->FindColumn(prefix + "_Class");
    const int order = table->FindColumn(prefix + "_Reco");
    // The limit of 65535 rows keeps every row number within the 16-bit skill id it is stored as.
    const int rows = RowsThatFit(*table, kMaxListEntries);
    classSkills.assign(static_cast<std::size_t>(rows), {});
    for (int row = 0; row < rows; ++row) {
        CQVClassSkill& skill = classSkills[row];
        skill.skillId = static_cast<std::uint16_t>(row);
        // Every row gets an entry, whatever its value, so being in the list does not by itself
        // mean a non-zero class skill value.
        skill.classSkillValue = IntAlways(*table, row, value);
        IntWhenRead(*table, row, order, skill.recommendedOrder);
    }
}

void CQVClass::LoadFeatTable(const CExoText& prefix, const CQVRules& rules)
{
    const LoadedTable table{CResName(kFeatTable)};
    const int list = table->FindColumn(prefix + "_List");
    const int granted = table->FindColumn(prefix + "_Granted");
    const int order = table->FindColumn(prefix + "_Recom");
    const int rows = RowsThatFit(*table, kMaxListEntries);
    classFeats.clear();
    classFeats.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        // Rows for which the rules hold no feat are left out, as are those with kSkipFeat below.
        // An entry's position is therefore not its feat id, and a feat has to be searched for by
        // id.
        if (rules.GetFeat(static_cast<std::uint32_t>(row)) == nullptr) {
            continue;
        }
        const std::uint8_t kind =
            ListKindOf(static_cast<std::uint8_t>(IntAlways(*table, row, list)));
        if (kind == kSkipFeat) {
            continue;
        }
        classFeats.push_back(
            {.featId = static_cast<std::uint16_t>(row),
             .grantedLevel = static_cast<std::uint8_t>(IntAlways(*table, row, granted)),
             .listKind = kind,
             .recommendedOrder = IntAlways(*table, row, order)});
    }
}

// The columns carry no class prefix and no row is filtered out, so the list holds all powers that
// fit; GetRecommendedSpell does the selecting by user type.
void CQVClass::LoadSpellsTable()
{
    const LoadedTable table{CResName(kSpellsTable)};
    const int good = table->FindColumn("Light_Recom");
    const int evil = table->FindColumn("Dark_Recom");
    const int userType = table->FindColumn("UserType");
    const int rows = RowsThatFit(*table, kMaxListEntries);
    classSpells.assign(static_cast<std::size_t>(rows), {});
    for (int row = 0; row < rows; ++row) {
        classSpells[row] = {.spellId = static_cast<std::uint16_t>(row),
                            .goodOrder = IntAlways(*table, row, good),
                            .evilOrder = IntAlways(*table, row, evil),
                            .userType =
                                static_cast<std::uint8_t>(IntAlways(*table, row, userType))};
    }
}

std::uint8_t CQVClass::GetAttackBonus(int level) const
{
    return InLevelRange(level, kMaxLevels) ? attackBonus[level - 1] : 0;
}

std::uint8_t CQVClass::GetFortitudeSave(int level) const
{
    return InLevelRange(level, kMaxLevels) ? fortitudeSave[level - 1] : 0;
}

std::uint8_t CQVClass::GetReflexSave(int level) const
{
    return InLevelRange(level, kMaxLevels) ? reflexSave[level - 1] : 0;
}

std::uint8_t CQVClass::GetWillSave(int level) const
{
    return InLevelRange(level, kMaxLevels) ? willSave[level - 1] : 0;
}

std::uint8_t CQVClass::GetSpellGain(int level, int spellLevel) const
{
    // The gain is stored once per level, not per spell level; the spell level only decides whether
    // there is an answer. If level 5 has 3 spell levels, 0 to 2 all give the same number and 3
    // gives kNoSpellGain.
    if (!InLevelRange(level, kPowerLevels) || spellLevel < 0 ||
        spellLevel >= spellLevels[level - 1]) {
        return kNoSpellGain;
    }
    return spellGain[level - 1];
}

std::uint8_t CQVClass::GetSpellsKnown(int level, int spellLevel) const
{
    // spellsKnown stays empty for a class whose known table was never loaded, even when it has
    // spell levels, so it is checked before it is indexed.
    if (!InLevelRange(level, kPowerLevels) || spellLevel < 0 ||
        spellLevel >= spellLevels[level - 1] || spellsKnown.empty()) {
        return 0;
    }
    // The row was sized when the known table was loaded; checking its own length keeps the read
    // inside it should spellLevels have changed since.
    const std::vector<std::uint8_t>& row = spellsKnown[level - 1];
    return static_cast<std::size_t>(spellLevel) < row.size() ? row[spellLevel] : 0;
}

std::int8_t CQVClass::GetArmorClassBonus(int level) const
{
    // Levels come from options, saves and creature files: outside the table
    // they give no bonus.
    if (!armorClassBonus || level < 0 || level >= kArmorClassLevels) {
        return 0;
    }
    // The level itself is the row here, without the step down by one of the other level lookups,
    // so level 0 is valid and reads row 0.
    return (*armorClassBonus)[level];
}

std::int32_t CQVClass::GetClassSkillValue(std::uint32_t skillId) const
{
    const CQVRules* const rules = GetRules();
    if (rules == nullptr || skillId >= rules->GetSkillCount()) {
        return 0;
    }
    // A result of 0 can mean a skill missing from the list as well as one listed with the value 0.
    for (const CQVClassSkill& skill : classSkills) {
        if (skill.skillId == skillId) {
            return skill.classSkillValue;
        }
    }
    return 0;
}

bool CQVClass::CanUseSkill(std::uint32_t skillId) const
{
    const CQVRules* const rules = GetRules();
    if (rules == nullptr || skillId >= rules->GetSkillCount()) {
        return false;
    }
    // GetSkill's result is used without a null check, relying on the count check above.
    if ((rules->GetSkill(skillId)->flags & CQVSkillEntry::kAllClassesCanUse) != 0) {
        return true;
    }
    // Being listed is enough here; the class skill value is not looked at, unlike in
    // GetClassSkillValue.
    for (const CQVClassSkill& skill : classSkills) {
        if (skill.skillId == skillId) {
            return true;
        }
    }
    return false;
}

// The pointer leads into classFeats and becomes invalid when LoadFeatTable runs again.
const CQVClassFeat* CQVClass::FindClassFeat(std::uint32_t featId) const
{
    for (const CQVClassFeat& feat : classFeats) {
        if (feat.featId == featId) {
            return &feat;
        }
    }
    return nullptr;
}

std::uint8_t CQVClass::GetFeatGrantedLevel(std::uint32_t featId) const
{
    for (const CQVClassFeat& feat : classFeats) {
        if (feat.featId == featId && feat.listKind == 0) {
            return feat.grantedLevel;
        }
    }
    return kNotGranted;
}

bool CQVClass::FindGrantedFeat(std::uint32_t featId, std::uint8_t& level) const
{
    // Set before any return, so the caller has a defined level even when the result is false.
    level = kNotGranted;
    const CQVClassFeat* const feat = FindClassFeat(featId);
    if (feat == nullptr || feat->listKind != 0) {
        return false;
    }
    level = feat->grantedLevel;
    return true;
}

bool CQVClass::IsNormalFeatChoice(std::uint32_t featId) const
{
    const CQVClassFeat* const feat = FindClassFeat(featId);
    // A feat of kind 3 passes both this test and the bonus one; a granted feat, kind 0, passes
    // neither.
    return feat != nullptr && (feat->listKind & 0x01) != 0;
}

bool CQVClass::IsBonusFeatChoice(std::uint32_t featId) const
{
    const CQVClassFeat* const feat = FindClassFeat(featId);
    return feat != nullptr && (feat->listKind & 0x02) != 0;
}

bool CQVClass::HasFeatInList(std::uint32_t featId) const
{
    // Besides the class's list, the rules must still know the feat, so without a rules object the
    // answer is false.
    const CQVRules* const rules = GetRules();
    return rules != nullptr && rules->GetFeat(featId) != nullptr &&
           FindClassFeat(featId) != nullptr;
}

// Tells whether featId can still be taken once the chosen feats have used up their slots. Both
// counts are passed by value and counted down here. Feats that fit just one kind are charged
// before those that fit either, so a flexible feat does not take a slot that a strict one needs.
// With one slot of each kind, a flexible feat chosen earlier and a regular-only featId, the
// earlier feat waits, featId takes the regular slot, the earlier one moves to the bonus slot, and
// the answer is true.
bool CQVClass::FitsFeatChoices(std::uint32_t featId, std::int32_t regular, std::int32_t bonus,
                               const std::vector<std::uint16_t>& chosen) const
{
    const auto onlyRegular = [this](std::uint32_t feat) { return IsNormalFeatChoice(feat) && !IsBonusFeatChoice(feat); };
    const auto onlyBonus = [this](std::uint32_t feat) { return IsBonusFeatChoice(feat) && !IsNormalFeatChoice(feat); };
    if (!IsNormalFeatChoice(featId) && !IsBonusFeatChoice(featId)) {
        return false;
    }
    // The earlier feats of one kind first; the rest wait.
    std::int32_t waiting = 0;
    for (const std::uint16_t earlier : chosen) {
        if (onlyBonus(earlier) && bonus > 0) {
            --bonus;
        } else if (onlyRegular(earlier)) {
            if (regular == 0) {
                return false;
            }
            --regular;
        } else {
            ++waiting;
        }
    }
    bool placed = false;
    if (onlyBonus(featId) || onlyRegular(featId)) {
        // A reference, so that the slot is taken from the real count and the waiting feats below
        // see it gone.
        std::int32_t& left = onlyBonus(featId) ? bonus : regular;
        if (left == 0) {
            return false;
        }
        --left;
        placed = true;
    }
    // The waiting feats take whatever remains, regular slots first. If one finds none, the
    // combination does not fit, even though featId itself was placed.
    for (; waiting > 0; --waiting) {
        if (regular > 0) {
            --regular;
        } else if (bonus > 0) {
            --bonus;
        } else {
            return false;
        }
    }
    // A featId that fits both kinds was not charged above and needs one slot left over: with 1
    // regular, 0 bonus and one flexible feat already chosen, nothing is left and the answer is
    // false.
    return placed || regular > 0 || bonus > 0;
}

std::int32_t CQVClass::GetRecommendedFeat(std::int32_t n) const
{
    // Starting from -1 makes n count from 0: n = 0 gives the first feat of order 0.
    return FindRecommended(
        classFeats, n, -1, [](const CQVClassFeat& feat) { return feat.recommendedOrder; },
        [](const CQVClassFeat& feat) { return feat.featId; },
        [](const CQVClassFeat&) { return true; });
}

std::int32_t CQVClass::GetRecommendedSkill(std::int32_t n) const
{
    // Counts like GetRecommendedFeat, with n from 0.
    return FindRecommended(
        classSkills, n, -1, [](const CQVClassSkill& skill) { return skill.recommendedOrder; },
        [](const CQVClassSkill& skill) { return skill.skillId; },
        [](const CQVClassSkill&) { return true; });
}

std::int32_t CQVClass::GetRecommendedSpell(bool goodSide, std::int32_t n) const
{
    // Only powers of user types 1 and 5 are recommended.
    return FindRecommended(
        classSpells, n, 0,
        [goodSide](const CQVClassSpell& spell) {
            // The side chooses which of the two orders is compared, so the same n can give a
            // different power for each.
            return goodSide ? spell.goodOrder : spell.evilOrder;
        },
        [](const CQVClassSpell& spell) { return spell.spellId; },
        [](const CQVClassSpell& spell) { return spell.userType == 1 || spell.userType == 5; });
}

CExoText CQVClass::GetNameText() const
{
    return GetRulesText(name);
}

CExoText CQVClass::GetLowerNameText() const
{
    return GetRulesText(lowerName);
}

bool IsSpellcasterClassId(std::uint32_t classId)
{
    // Ids 3, 4 and 5 only; a negative id converted to the unsigned parameter becomes a large
    // number and gives false.
    return classId >= 3 && classId <= 5;
}
