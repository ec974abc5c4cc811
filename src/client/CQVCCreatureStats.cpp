/*
 * Holds a creature's stored values on the client and keeps what is derived from them in step.
 * Plain setters and clearers touch just their own fields; the SetBase and Change setters store a
 * value, then refresh what they cover among the race-adjusted scores, saves, armour class, hit
 * points and combat record. Race, class, skill and power data come from the shared rules through
 * lookups that give null or 0 without rules, so the callers carry on with neutral values. Adjusted
 * scores must be stored before the saves, skills or combat record are recomputed, because those
 * read the adjusted scores.
 */
#include "client/CQVCCreatureStats.h"

#include <algorithm>

#include "client/CQVPortraitName.h"
#include "render/textures/ResourceProviders.h"
#include "resources/C2DA.h"
#include "resources/CExoResourceManager.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVRace.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSkillEntry.h"
#include "server/rules/CQVSpellTable.h"

namespace {

// The armour class without Dexterity or anything worn.
constexpr std::int16_t kBaseArmorClass = 10;
// The server's unarmed damage: a two-sided die below this size category,
// else a one-sided one.
constexpr std::int32_t kUnarmedTwoSidedBelow = 3;
// The portraits table's darker pictures, by GoodEvil up to 10, 20, 30, 40.
constexpr std::int16_t kAlignmentColumnStep = 10;
// GetPortraitResName indexes this with 0 to 3 and stops at four steps of GoodEvil, so that limit
// has to change together with the number of names.
constexpr const char* kAlignmentColumns[] = {"BaseResRefVVVE", "BaseResRefVVE", "BaseResRefVE", "BaseResRefE"};
// The order matters: EnsurePortraitExists takes entry 1 for a nonzero female argument and entry 0
// otherwise.
const CResName kStandInPortraits[] = {CResName("po_hu_m_99_"), CResName("po_hu_f_99_")};

const CQVSpellTable* SpellTable()
{
    const CQVRules* const rules = GetRules();
    return rules != nullptr ? rules->GetSpellTable() : nullptr;
}

// Sizes the three skill arrays at construction. An object built without rules starts with empty
// arrays, for which GetSkillRank gives 0 and SetSkillRank stores nothing.
std::size_t SkillCount()
{
    const CQVRules* const rules = GetRules();
    return rules != nullptr ? rules->GetSkillCount() : 0;
}

} // namespace

// Slot 0 is filled to match ClassCount's default of 1, so a fresh object has total level 1 and
// SetBaseConstitution treats it as a new character. Slot 1 stays at kNoClass, level 0.
CQVCCreatureStats::CQVCCreatureStats()
    : SkillValues(SkillCount(), 0), SkillRanks(SkillCount(), 0), BaseSkillRanks(SkillCount(), 0)
{
    Classes[0].ClassId = 0;
    Classes[0].ClassLevel = 1;
}

CQVCCreatureStats::~CQVCCreatureStats() = default;

// The id is checked against the class count before the rules are asked, so ids such as those left
// in an unset slot can be passed in. Callers must test the result for null.
const CQVClass* CQVCCreatureStats::ClassEntry(std::uint8_t classId)
{
    const CQVRules* const rules = GetRules();
    return rules != nullptr && classId < rules->GetClassCount() ? rules->GetClass(classId) : nullptr;
}

const CQVRace* CQVCCreatureStats::RaceEntry() const
{
    // Race comes from messages and screens: only ids below the count.
    const CQVRules* const rules = GetRules();
    return rules != nullptr && Race < rules->GetRacialTypeCount() ? rules->GetRace(Race) : nullptr;
}

// The pointer to member picks the ability, so one null check on the race serves all six ability
// setters.
std::int8_t CQVCCreatureStats::RaceAdjustment(std::int8_t CQVRace::*adjustment) const
{
    const CQVRace* const race = RaceEntry();
    return race != nullptr ? race->*adjustment : 0;
}

// ClassCount is a public field and may exceed the array. The loops that index Classes directly use
// this clamped count: a ClassCount of 5 gives 2.
std::uint8_t CQVCCreatureStats::UsedSlotCount() const
{
    return std::min<std::uint8_t>(ClassCount, kClassSlotCount);
}

std::uint8_t CQVCCreatureStats::GetCurrentClass() const
{
    // Unlike UsedSlotCount, a count above the slots is not clamped here: it gives kNoClass, as
    // having no class does.
    if (ClassCount == 0 || ClassCount > kClassSlotCount) {
        return CQVRules::kNoClass;
    }
    return Classes[ClassCount - 1].ClassId;
}

std::int32_t CQVCCreatureStats::GetHitDiceTotal() const
{
    const CQVClass* const entry = ClassEntry(GetCurrentClass());
    return BaseHitPoints + (entry != nullptr ? entry->hitDie : 0);
}

std::uint8_t CQVCCreatureStats::GetCurrentClassLevel() const
{
    if (ClassCount == 0 || ClassCount > kClassSlotCount) {
        return 0;
    }
    return Classes[ClassCount - 1].ClassLevel;
}

CExoText CQVCCreatureStats::GetFullName() const
{
    if (FirstName.IsEmpty()) {
        return LastName;
    }
    if (LastName.IsEmpty()) {
        return FirstName;
    }
    return FirstName + " " + LastName;
}

CExoText CQVCCreatureStats::GetRaceText() const
{
    if (!RaceText.IsEmpty()) {
        return RaceText;
    }
    const CQVRace* const race = RaceEntry();
    return race != nullptr ? race->GetNameText() : CExoText();
}

// Reads the racial type alone. A race text set through SetSubrace changes GetRaceText but not this
// form or the lower-case one.
CExoText CQVCCreatureStats::GetRaceConverNameText() const
{
    const CQVRace* const race = RaceEntry();
    return race != nullptr ? race->GetConverNameText() : CExoText();
}

CExoText CQVCCreatureStats::GetRaceConverNameLowerText() const
{
    const CQVRace* const race = RaceEntry();
    return race != nullptr ? race->GetConverNameLowerText() : CExoText();
}

std::uint8_t CQVCCreatureStats::GetClassId(std::uint8_t slot) const
{
    return slot < kClassSlotCount ? Classes[slot].ClassId : CQVRules::kNoClass;
}

std::uint8_t CQVCCreatureStats::GetClassLevel(std::uint8_t slot) const
{
    return slot < kClassSlotCount ? Classes[slot].ClassLevel : 0;
}

CExoText CQVCCreatureStats::GetClassNameText(std::uint8_t slot) const
{
    const CQVClass* const entry = ClassEntry(GetClassId(slot));
    return entry != nullptr ? entry->GetNameText() : CExoText();
}

CExoText CQVCCreatureStats::GetClassLowerText(std::uint8_t slot) const
{
    const CQVClass* const entry = ClassEntry(GetClassId(slot));
    return entry != nullptr ? entry->GetLowerNameText() : CExoText();
}

CExoText CQVCCreatureStats::GetDefaultTokenText(std::uint8_t) const
{
    return GetPlaceholderText();
}

CExoText CQVCCreatureStats::GetPlaceholderText() const
{
    return GetRulesText(0);
}

std::uint8_t CQVCCreatureStats::GetTotalLevel() const
{
    std::uint8_t total = 0;
    // ClassCount needs no clamping here because GetClassLevel bounds the slot itself.
    for (std::uint8_t slot = 0; slot < ClassCount; ++slot) {
        total = static_cast<std::uint8_t>(total + GetClassLevel(slot));
    }
    return total;
}

// Adds what each used slot's class gives at that slot's own level; a slot whose class has no entry
// adds nothing. UpdateCombatInfo derives the number of attacks from this sum.
std::uint8_t CQVCCreatureStats::GetTotalAttackBonus() const
{
    std::uint8_t total = 0;
    for (std::uint8_t slot = 0; slot < UsedSlotCount(); ++slot) {
        const CQVClass* const entry = ClassEntry(Classes[slot].ClassId);
        if (entry != nullptr) {
            total = static_cast<std::uint8_t>(total + entry->GetAttackBonus(Classes[slot].ClassLevel));
        }
    }
    return total;
}

std::int8_t CQVCCreatureStats::GetAbilityModifier(std::uint8_t score)
{
    // Halving before subtracting makes odd scores round down: 9 gives 4 - 5 = -1, whereas (9 - 10)
    // / 2 would truncate to 0. A score of 8 gives -1, 15 gives 2.
    return static_cast<std::int8_t>(score / 2 - 5);
}

// Returns the shown value from SkillValues, with the key ability's modifier in it, not the bare
// rank kept in SkillRanks.
std::int32_t CQVCCreatureStats::GetSkillRank(std::uint32_t skill) const
{
    return skill < SkillValues.size() ? SkillValues[skill] : 0;
}

std::uint16_t CQVCCreatureStats::GetFeatAt(std::uint32_t index) const
{
    return index < FeatList.size() ? FeatList[index] : kNoFeat;
}

bool CQVCCreatureStats::HasFeatInList(std::uint16_t feat) const
{
    return std::find(FeatList.begin(), FeatList.end(), feat) != FeatList.end();
}

bool CQVCCreatureStats::HasFeat(std::uint16_t feat, const std::vector<std::uint16_t>* pending) const
{
    // kNoFeat is also what GetFeatAt returns past the end, so it must not match even if a list
    // holds that value.
    if (feat == kNoFeat) {
        return false;
    }
    const auto in = [feat](const std::vector<std::uint16_t>& list) {
        return std::find(list.begin(), list.end(), feat) != list.end();
    };
    return in(FeatList) || in(BonusFeatList) || (pending != nullptr && in(*pending));
}

std::int32_t CQVCCreatureStats::GetKnownSpellAt(std::uint8_t slot, std::int32_t level, std::uint32_t index) const
{
    if (slot >= kClassSlotCount || level != 0 || index >= Classes[slot].KnownSpells[0].size()) {
        return -1;
    }
    return Classes[slot].KnownSpells[0][index];
}

std::int32_t CQVCCreatureStats::GetKnownSpellCount(std::uint8_t slot, std::int32_t level) const
{
    // Both lists of a slot can be counted, while GetKnownSpellAt reads from the level-0 list
    // alone.
    if (slot >= kClassSlotCount || level < 0 || level > 1) {
        return 0;
    }
    return static_cast<std::int32_t>(Classes[slot].KnownSpells[static_cast<std::size_t>(level)].size());
}

std::uint8_t CQVCCreatureStats::GetSpellsPerDayLeft(std::uint8_t slot, std::int32_t level) const
{
    return slot < kClassSlotCount && level == 0 ? Classes[slot].SpellsPerDayLeft : 0;
}

CExoText CQVCCreatureStats::GetClassDescription(char separator) const
{
    CExoText description;
    for (std::uint8_t slot = 0; slot < UsedSlotCount(); ++slot) {
        if (slot > 0) {
            // The separator is a single character, so it is made into a terminated string before
            // joining. With '/' and levels 3 and 2 the text has the form "name (3)/name (2)".
            const char text[] = {separator, '\0'};
            description = description + text;
        }
        description = description + GetClassNameText(slot) + " (" +
                      CExoText(std::to_string(Classes[slot].ClassLevel).c_str()) + ")";
    }
    return description;
}

// Stores without recomputing saves, hit points or the combat record; ChangeClass and
// ChangeClassLevel are the variants that do.
void CQVCCreatureStats::SetClass(std::uint8_t slot, std::uint8_t classId, std::uint8_t level)
{
    SetClassId(slot, classId);
    SetClassLevel(slot, level);
}

void CQVCCreatureStats::SetClassId(std::uint8_t slot, std::uint8_t classId)
{
    if (slot < kClassSlotCount) {
        Classes[slot].ClassId = classId;
    }
}

void CQVCCreatureStats::SetClassLevel(std::uint8_t slot, std::uint8_t level)
{
    if (slot < kClassSlotCount) {
        Classes[slot].ClassLevel = level;
    }
}

// Overwrites the feat's record if there is one, so repeated calls do not add duplicates. Zero uses
// are stored like any other count and do not remove the record.
void CQVCCreatureStats::SetFeatUses(std::uint16_t feat, std::uint16_t uses)
{
    for (const auto& record : FeatUses) {
        if (record->featId == feat) {
            record->uses = uses;
            return;
        }
    }
    FeatUses.push_back(std::make_unique<CQVCFeatUses>(CQVCFeatUses{feat, uses}));
}

void CQVCCreatureStats::AddKnownSpell(std::uint8_t slot, std::int32_t power)
{
    const CQVSpellTable* const spells = SpellTable();
    if (slot >= kClassSlotCount || spells == nullptr || spells->GetEntry(power) == nullptr) {
        return;
    }
    std::vector<std::int32_t>& known = Classes[slot].KnownSpells[0];
    // A power already in the list is not added again, which is why RemoveKnownSpell can stop at
    // the first match. New powers go to the end, keeping earlier indexes valid.
    if (std::find(known.begin(), known.end(), power) == known.end()) {
        known.push_back(power);
    }
}

void CQVCCreatureStats::RemoveKnownSpell(std::uint8_t slot, std::int32_t power)
{
    const CQVSpellTable* const spells = SpellTable();
    if (slot >= kClassSlotCount || spells == nullptr || spells->GetEntry(power) == nullptr) {
        return;
    }
    std::vector<std::int32_t>& known = Classes[slot].KnownSpells[0];
    const auto found = std::find(known.begin(), known.end(), power);
    if (found != known.end()) {
        // Erasing moves later powers down by one, so an index used with GetKnownSpellAt must be
        // looked up again afterwards.
        known.erase(found);
    }
}

void CQVCCreatureStats::ClearKnownSpells(std::uint8_t slot)
{
    if (slot < kClassSlotCount) {
        Classes[slot].KnownSpells[0].clear();
    }
}

// Covers the used slots; a slot at or beyond ClassCount keeps its list.
void CQVCCreatureStats::ClearAllKnownSpells()
{
    for (std::uint8_t slot = 0; slot < UsedSlotCount(); ++slot) {
        ClearKnownSpells(slot);
    }
}

void CQVCCreatureStats::ClearFeatLists()
{
    FeatList.clear();
    BonusFeatList.clear();
    // The list owns its records, so pointers taken to them are invalid after this.
    FeatUses.clear();
}

// Zeroes the elements instead of emptying the arrays: their size is the bound SetSkillRank checks,
// and empty arrays would make it ignore later ranks.
void CQVCCreatureStats::ClearSkills()
{
    std::fill(SkillValues.begin(), SkillValues.end(), 0);
    std::fill(SkillRanks.begin(), SkillRanks.end(), 0);
    std::fill(BaseSkillRanks.begin(), BaseSkillRanks.end(), 0);
}

void CQVCCreatureStats::SetCombatInfo(std::unique_ptr<CQVCombatInfoData> record)
{
    // Ownership moves here and the previous record is destroyed. A null record is accepted and
    // still counts as received; UpdateCombatInfo then does nothing.
    CombatInfo = std::move(record);
    CombatInfoReceived = 1;
}

// The pointer to member chooses which save is read from each used slot's class at that slot's
// level. The sum is kept in 32 bits and narrowed once at the end.
std::int8_t CQVCCreatureStats::SumClassSave(std::uint8_t (CQVClass::*save)(int) const) const
{
    std::int32_t total = 0;
    for (std::uint8_t slot = 0; slot < UsedSlotCount(); ++slot) {
        const CQVClass* const entry = ClassEntry(Classes[slot].ClassId);
        if (entry != nullptr) {
            total += (entry->*save)(Classes[slot].ClassLevel);
        }
    }
    return static_cast<std::int8_t>(total);
}

// Reads AdjustedCon, so it has to run after that score is stored, and again whenever a class or
// level changes.
void CQVCCreatureStats::RecomputeFortitude()
{
    Fortitude = static_cast<std::int8_t>(GetAbilityModifier(AdjustedCon) + SumClassSave(&CQVClass::GetFortitudeSave));
}

void CQVCCreatureStats::RecomputeWill()
{
    Will = static_cast<std::int8_t>(GetAbilityModifier(AdjustedWis) + SumClassSave(&CQVClass::GetWillSave));
}

// Dexterity counts here as in DexterityPart, with DexModBonus added to the modifier, so a change
// to that bonus also calls for a new Reflex.
void CQVCCreatureStats::RecomputeReflex()
{
    Reflex = static_cast<std::int8_t>(DexModBonus + SumClassSave(&CQVClass::GetReflexSave) +
                                      GetAbilityModifier(AdjustedDex));
}

std::int8_t CQVCCreatureStats::DexterityPart() const
{
    return static_cast<std::int8_t>(DexModBonus + GetAbilityModifier(AdjustedDex));
}

void CQVCCreatureStats::SetBaseStrength(std::uint8_t value)
{
    Str = value;
    // Must precede UpdateCombatInfo, which takes the attack and damage modifiers from AdjustedStr.
    // A value of 14 with a race adjustment of -2 gives 12, a modifier of 1.
    AdjustedStr = static_cast<std::uint8_t>(value + RaceAdjustment(&CQVRace::strengthAdjust));
    UpdateCombatInfo();
}

void CQVCCreatureStats::SetBaseDexterity(std::uint8_t value, std::int32_t keepOtherArmorClass)
{
    // Dexterity's old share must be taken before the score changes, or it could not be removed
    // from ArmorClass. With an armour class of 15, an old share of 1 and a new one of 3, the rest
    // is 14 and the result 17; without keepOtherArmorClass it is 13.
    const std::int8_t before = DexterityPart();
    Dex = value;
    AdjustedDex = static_cast<std::uint8_t>(value + RaceAdjustment(&CQVRace::dexterityAdjust));
    RecomputeReflex();
    const std::int8_t after = DexterityPart();
    const std::int32_t other = keepOtherArmorClass != 0 ? ArmorClass - before : kBaseArmorClass;
    ArmorClass = static_cast<std::int16_t>(after + other);
    UpdateCombatInfo();
}

void CQVCCreatureStats::SetBaseConstitution(std::uint8_t value)
{
    Con = value;
    AdjustedCon = static_cast<std::uint8_t>(value + RaceAdjustment(&CQVRace::constitutionAdjust));
    // Past the first level, or once NotNewCharacter is set, hit points are left alone and only
    // Fortitude follows the new score.
    if (GetTotalLevel() == 1 && NotNewCharacter == 0) {
        // The floor of 1 keeps a poor Constitution from giving zero or fewer points: a base of 6
        // with an adjusted score of 8 gives 5, while a base of 0 would give -1 and becomes 1.
        const auto points = static_cast<std::int16_t>(std::max(BaseHitPoints + GetAbilityModifier(AdjustedCon), 1));
        CurrentHitPoints = MaxHitPoints = points;
    }
    RecomputeFortitude();
}

// Leaves SkillValues as they are; RecomputeSkillValues brings skills keyed to this ability up to
// date.
void CQVCCreatureStats::SetBaseIntelligence(std::uint8_t value)
{
    Int = value;
    AdjustedInt = static_cast<std::uint8_t>(value + RaceAdjustment(&CQVRace::intelligenceAdjust));
}

void CQVCCreatureStats::SetBaseWisdom(std::uint8_t value)
{
    Wis = value;
    AdjustedWis = static_cast<std::uint8_t>(value + RaceAdjustment(&CQVRace::wisdomAdjust));
    RecomputeWill();
}

void CQVCCreatureStats::SetBaseCharisma(std::uint8_t value)
{
    Cha = value;
    AdjustedCha = static_cast<std::uint8_t>(value + RaceAdjustment(&CQVRace::charismaAdjust));
}

void CQVCCreatureStats::ChangeClass(std::uint8_t slot, std::uint8_t classId)
{
    if (slot >= kClassSlotCount) {
        return;
    }
    Classes[slot].ClassId = classId;
    RecomputeReflex();
    RecomputeWill();
    RecomputeFortitude();
    const CQVClass* const entry = ClassEntry(classId);
    // A BaseHitPoints of 0 means no hit die has been taken yet. Once it is set, later class
    // changes, including those for the second slot, leave the hit points alone.
    if (BaseHitPoints == 0 && entry != nullptr) {
        BaseHitPoints = entry->hitDie;
        const auto points = static_cast<std::int16_t>(std::max(BaseHitPoints + GetAbilityModifier(AdjustedCon), 1));
        CurrentHitPoints = MaxHitPoints = points;
    }
    UpdateCombatInfo();
}

// Saves and the combat record depend on the level and are refreshed; hit points are not touched.
void CQVCCreatureStats::ChangeClassLevel(std::uint8_t slot, std::uint8_t level)
{
    if (slot >= kClassSlotCount) {
        return;
    }
    Classes[slot].ClassLevel = level;
    RecomputeReflex();
    RecomputeWill();
    RecomputeFortitude();
    UpdateCombatInfo();
}

void CQVCCreatureStats::UpdateCombatInfo()
{
    if (CombatInfo == nullptr) {
        return;
    }
    const std::uint8_t attackBonus = GetTotalAttackBonus();
    // One attack for every five points of bonus begun: 1 to 5 give 1, 6 gives (6 + 4) / 5 = 2, 11
    // gives 3. Zero is handled apart because the division would give no attack.
    CombatInfo->numAttacks = attackBonus == 0 ? 1 : static_cast<std::uint8_t>((attackBonus + 4) / 5);
    CombatInfo->onHandAttackMod = CombatInfo->onHandDamageMod = GetAbilityModifier(AdjustedStr);
    // The unarmed die follows the race's size category, as the server's.
    std::int32_t size = 0;
    const CQVRace* const race = RaceEntry();
    const CQVRules* const rules = GetRules();
    const C2DA* const appearances = rules != nullptr && rules->GetTableSet() != nullptr
                                        ? rules->GetTableSet()->GetTable(CQVRulesTableSet::Appearance)
                                        : nullptr;
    // Without a race entry or an appearance table the size stays 0, which selects the two-sided
    // die below.
    if (race != nullptr && appearances != nullptr) {
        appearances->GetIntAt(race->appearance, GetRulesColumn(RulesColumn::Appearance_SIZECATEGORY), size);
    }
    CombatInfo->unarmedDamDice = 1;
    CombatInfo->unarmedDamDie = size < kUnarmedTwoSidedBelow ? 2 : 1;
    CombatInfo->onHandCritRng = 1;
}

std::int32_t CQVCCreatureStats::KeyAbilityModifier(std::int32_t ability) const
{
    switch (ability) {
    case 0:
        return GetAbilityModifier(AdjustedStr);
    case 1:
        return GetAbilityModifier(AdjustedDex) + DexModBonus;
    case 2:
        return GetAbilityModifier(AdjustedCon);
    case 3:
        return GetAbilityModifier(AdjustedInt);
    case 4:
        return GetAbilityModifier(AdjustedWis);
    case 5:
        return GetAbilityModifier(AdjustedCha);
    // An unknown key ability adds nothing, so SetSkillRank shows the bare rank.
    default:
        return 0;
    }
}

void CQVCCreatureStats::SetSkillRank(std::uint32_t skill, std::uint8_t rank)
{
    const CQVRules* const rules = GetRules();
    const CQVSkillEntry* const entry = rules != nullptr && skill < rules->GetSkillCount() ? rules->GetSkill(skill) : nullptr;
    // Two bounds apply: the rules' count guards the entry lookup, and the array size guards the
    // writes, since the arrays were sized at construction and may be shorter.
    if (entry == nullptr || skill >= SkillRanks.size()) {
        return;
    }
    SkillRanks[skill] = rank;
    // Rank 4 with a modifier of 2 shows 6. Rank 0 with a modifier of -1 shows -1 if the skill is
    // usable untrained, else 0.
    const bool shown = (entry->flags & CQVSkillEntry::kUntrained) != 0 || rank != 0;
    SkillValues[skill] = static_cast<std::int8_t>(shown ? rank + KeyAbilityModifier(entry->keyAbility) : 0);
}

// Sets each skill to the rank it already has, so ranks stay and the shown values pick up the
// current ability modifiers. Needed after an ability setter, as those do not refresh skills.
void CQVCCreatureStats::RecomputeSkillValues()
{
    for (std::uint32_t skill = 0; skill < SkillRanks.size(); ++skill) {
        SetSkillRank(skill, SkillRanks[skill]);
    }
}

// Stores the values unchecked. The four share one type, so swapped arguments compile unnoticed;
// the two base values stand between current and maximum.
void CQVCCreatureStats::SetHitPoints(std::int16_t current, std::int16_t base, std::int16_t baseCurrent,
                                     std::int16_t maximum)
{
    CurrentHitPoints = current;
    BaseHitPoints = static_cast<std::uint16_t>(base);
    BaseCurrentHitPoints = baseCurrent;
    MaxHitPoints = maximum;
}

void CQVCCreatureStats::SetForcePoints(std::int16_t current, std::int16_t base, std::int16_t bonus,
                                       std::int16_t maximum)
{
    CurrentForcePoints = current;
    BaseForcePoints = base;
    BonusForcePoints = bonus;
    MaxForcePoints = maximum;
}

void CQVCCreatureStats::SetPortraitId(std::uint16_t id)
{
    CQVPortraitName name;
    // If the id gives no name, Portrait keeps its previous one while PortraitId still takes the
    // new id, so the two need not agree.
    if (name.SetFromPortraitId(id)) {
        Portrait = name.GetBaseName();
    }
    PortraitId = id;
}

CResName CQVCCreatureStats::GetPortraitResName(std::int32_t alignmentVariant) const
{
    const CQVRules* const rules = GetRules();
    const C2DA* const table = rules != nullptr && rules->GetTableSet() != nullptr
                                  ? rules->GetTableSet()->GetTable(CQVRulesTableSet::Portraits)
                                  : nullptr;
    if (alignmentVariant == 0 || table == nullptr || GoodEvil > kAlignmentColumnStep * 4) {
        return Portrait;
    }
    // Subtracting 1 keeps each upper limit in its own step: 10 gives column 0, 11 gives 1, 40
    // gives 3. Values of 0 or less are handled apart, since -10 would otherwise give index -1.
    const std::int32_t column = GoodEvil <= 0 ? 0 : (GoodEvil - 1) / kAlignmentColumnStep;
    CExoText cell;
    // A row or column that cannot be read falls back to the ordinary portrait.
    if (!table->GetString(PortraitId, kAlignmentColumns[column], cell)) {
        return Portrait;
    }
    return CResName(cell);
}

bool CQVCCreatureStats::EnsurePortraitExists(CResName& name, std::int32_t female)
{
    // The size letter goes on a copy, so the caller's name stays a base name when the picture is
    // found. Without a resource manager the picture counts as absent and the name is replaced.
    CResName medium = name;
    medium.AppendText("M");
    const CExoResourceManager* const manager = GetExoResourceManager();
    if (manager != nullptr && manager->HasResource(medium, kResourceTypeTGA)) {
        return true;
    }
    name = kStandInPortraits[female != 0 ? 1 : 0];
    return false;
}
