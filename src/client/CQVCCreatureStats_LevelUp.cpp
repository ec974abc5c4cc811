// The rules of character generation and level-up on the client: the skill
// points of a level and what a rank costs, the feats a level grants on its
// own, how many feats and powers the player picks and what each requires,
// and the recommended picks made for the player on request.
#include "client/CQVCCreatureStats.h"

#include <algorithm>

#include "server/rules/CQVClass.h"
#include "server/rules/CQVFeatEntry.h"
#include "server/rules/CQVRace.h"
#include "server/rules/CQVSkillEntry.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"

namespace {

using Feats = std::vector<std::uint16_t>;

// The racial type whose creatures need "TinnikCanUse" too.
constexpr std::uint16_t kTinnikRace = 5;
// Class skills reach the total level plus this many ranks; cross-class
// skills half of it.
constexpr std::int32_t kRankCapAboveLevel = 3;
// Class levels 1 to 20 index the per-level feat tables; a level outside that range gains no feats.
constexpr std::int32_t kFeatGainLevels = 20;
// Above this GoodEvil a class recommends its good-side powers.
constexpr std::int16_t kGoodSideAbove = 40;

// A null list counts as an empty one, so an optional pending list can be passed straight through.
template <typename Id>
bool Contains(const std::vector<Id>* list, Id id)
{
    return list != nullptr && std::find(list->begin(), list->end(), id) != list->end();
}

} // namespace

bool CQVCCreatureStats::SomeClassCanUseSkill(std::uint32_t skill) const
{
    // The bound is the smaller of ClassCount and the array's size, so a count above the slots
    // cannot read past Classes.
    for (std::uint8_t slot = 0; slot < std::min<std::uint8_t>(ClassCount, kClassSlotCount); ++slot) {
        const CQVClass* const entry = ClassEntry(Classes[slot].ClassId);
        if (entry != nullptr && entry->CanUseSkill(skill)) {
            return true;
        }
    }
    return false;
}

// Gives 1 for a class skill of at least one class, 2 for a skill that can merely be used, and 0
// for one that cannot be bought or has no entry. A zero positive flips the sign, so a cross-class
// skill then gives -2.
std::int32_t CQVCCreatureStats::GetSkillCost(std::uint32_t skill, std::int32_t positive) const
{
    const CQVSkillEntry* const entry = FindSkillEntry(skill);
    if (entry == nullptr) {
        return 0;
    }
    std::int32_t cost = 0;
    // The first class that holds this as a class skill ends the loop, so one such class is enough
    // even when the others treat it as cross-class.
    for (std::uint8_t slot = 0; slot < std::min<std::uint8_t>(ClassCount, kClassSlotCount) && cost == 0; ++slot) {
        const CQVClass* const classEntry = ClassEntry(Classes[slot].ClassId);
        if (classEntry != nullptr && classEntry->CanUseSkill(skill) && classEntry->GetClassSkillValue(skill) != 0) {
            cost = 1;
        }
    }
    if (cost == 0 && (SomeClassCanUseSkill(skill) || (entry->flags & CQVSkillEntry::kAllClassesCanUse) != 0)) {
        cost = 2;
    }
    return positive != 0 ? cost : -cost;
}

// A skill without kUntrained needs at least one rank, whatever the classes allow. One with the
// flag needs no rank, but some class must be able to use it.
bool CQVCCreatureStats::CanUseSkill(std::uint32_t skill) const
{
    const CQVSkillEntry* const entry = FindSkillEntry(skill);
    if (entry == nullptr || skill >= SkillRanks.size()) {
        return false;
    }
    if ((entry->flags & CQVSkillEntry::kUntrained) == 0) {
        return SkillRanks[skill] > 0;
    }
    return SomeClassCanUseSkill(skill);
}

// Reads the total level, so the new level must be counted before the call. Level 1 sets the pool
// afresh; later levels add to the unspent points, so a repeated call there grants them again. With
// base 6 and an Int modifier of 2, level 1 gives (2 + 3) * 4 = 20 points and a later level (6 + 2)
// / 2 = 4. The floor of 1 leaves a low Int with 4 points at level 1 and 1 point afterwards.
void CQVCCreatureStats::RecomputeSkillPoints()
{
    const CQVClass* const entry = ClassEntry(GetCurrentClass());
    const std::int32_t base = entry != nullptr ? entry->skillPointBase : 0;
    const std::int32_t modifier = GetAbilityModifier(Int);
    if (GetTotalLevel() == 1) {
        SkillPoints = static_cast<std::uint16_t>(std::max(1, modifier + base / 2) * 4);
    } else {
        SkillPoints = static_cast<std::uint16_t>(SkillPoints + std::max(1, (base + modifier) / 2));
    }
}

// Buys one rank, or returns false and changes nothing. AutoAssignSkills repeats the call until
// that false.
bool CQVCCreatureStats::IncreaseSkillRank(std::uint32_t skill)
{
    const std::int32_t cost = GetSkillCost(skill, 1);
    if (cost == 0 || skill >= SkillRanks.size()) {
        return false;
    }
    const std::int32_t levelCap = GetTotalLevel() + kRankCapAboveLevel;
    // The cost also tells the two kinds of skill apart. At total level 4 a class skill stops at
    // rank 7 and a cross-class skill at 7 / 2 = 3.
    const std::int32_t cap = cost == 1 ? levelCap : levelCap / 2;
    if (SkillPoints < cost || SkillRanks[skill] >= cap) {
        return false;
    }
    SetSkillRank(skill, static_cast<std::uint8_t>(SkillRanks[skill] + 1));
    // The points were checked against the cost above, so the unsigned pool cannot wrap below zero.
    SkillPoints = static_cast<std::uint16_t>(SkillPoints - cost);
    return true;
}

// Takes one rank back and refunds what GetSkillCost charges now. A rank equal to lowestRank stays
// as it is.
void CQVCCreatureStats::DecreaseSkillRank(std::uint32_t skill, std::uint8_t lowestRank)
{
    const std::int32_t cost = GetSkillCost(skill, 1);
    if (cost == 0 || skill >= SkillRanks.size() || SkillRanks[skill] == lowestRank) {
        return;
    }
    SetSkillRank(skill, static_cast<std::uint8_t>(SkillRanks[skill] - 1));
    SkillPoints = static_cast<std::uint16_t>(SkillPoints + cost);
}

// Spends the pool greedily: each recommended skill is raised as far as it goes before the next
// gets a point. At level 1 with 20 points and no ranks yet, class skills cap at 4 ranks, so the
// first five take 4 points each. The order comes from classId, but the costs come from all the
// creature's classes.
void CQVCCreatureStats::AutoAssignSkills(std::uint8_t classId, std::int32_t anySkill)
{
    const CQVClass* const entry = ClassEntry(classId);
    const std::uint32_t count = static_cast<std::uint32_t>(SkillRanks.size());
    for (std::uint32_t order = 1; entry != nullptr && order <= count && SkillPoints != 0; ++order) {
        const std::int32_t skill = entry->GetRecommendedSkill(static_cast<std::int32_t>(order));
        const CQVSkillEntry* const skillEntry = skill >= 0 ? FindSkillEntry(static_cast<std::uint32_t>(skill)) : nullptr;
        if (skillEntry == nullptr) {
            // A place in the order without a usable skill is passed over; later places still get
            // their turn.
            continue;
        }
        const bool others = (skillEntry->flags & CQVSkillEntry::kNPCCanUse) != 0 &&
                            (Race != kTinnikRace || (skillEntry->flags & CQVSkillEntry::kTinnikCanUse) != 0);
        if (anySkill != 0 || others) {
            // The work is done in the condition. Each success uses up points and adds a rank, so
            // the loop must end at the cap or at an empty pool.
            while (IncreaseSkillRank(static_cast<std::uint32_t>(skill))) {
            }
        }
    }
}

// Adds the feats that come without a choice: the race's for a new character at level 1, and the
// current class's for the level just reached. The output also receives feats the creature already
// had, so it lists what the level grants, not what was newly added.
void CQVCCreatureStats::GrantLevelFeats(std::vector<std::int32_t>* output)
{
    const CQVRules* const rules = GetRules();
    const CQVRace* const race = RaceEntry();
    const CQVClass* const current = ClassEntry(GetCurrentClass());
    const bool newCharacter = GetTotalLevel() == 1 && NotNewCharacter == 0;
    for (std::uint32_t feat = 0; rules != nullptr && feat < rules->GetFeatCount(); ++feat) {
        if (rules->GetFeat(feat) == nullptr) {
            continue;
        }
        std::uint8_t level = CQVClass::kNotGranted;
        const bool granted = newCharacter && race != nullptr && race->HasFeat(feat)
                                 ? true
                                 : current != nullptr && current->FindGrantedFeat(feat, level) &&
                                       level == GetCurrentClassLevel();
        if (!granted) {
            continue;
        }
        const auto id = static_cast<std::uint16_t>(feat);
        if (!HasFeatInList(id)) {
            FeatList.push_back(id);
        }
        if (output != nullptr) {
            output->push_back(static_cast<std::int32_t>(feat));
        }
    }
}

void CQVCCreatureStats::GetFeatsGainedThisLevel(std::int32_t& ordinary, std::int32_t& bonus) const
{
    // Both are cleared first, so a missing class or a level out of range reports no feats rather
    // than the caller's old values.
    ordinary = bonus = 0;
    const CQVClass* const entry = ClassEntry(GetCurrentClass());
    const std::int32_t level = GetCurrentClassLevel();
    if (entry != nullptr && level >= 1 && level <= kFeatGainLevels) {
        ordinary = entry->regularFeats[static_cast<std::size_t>(level - 1)];
        bonus = entry->bonusFeats[static_cast<std::size_t>(level - 1)];
    }
}

// Checks what the creature must be or have, not whether a pick is left; CanSelectFeat adds that.
// Feats in pending count as held.
bool CQVCCreatureStats::MeetsFeatPrerequisites(std::uint16_t featId, const std::vector<std::uint16_t>* pending) const
{
    const CQVRules* const rules = GetRules();
    const CQVFeatEntry* const feat = rules != nullptr ? rules->GetFeat(featId) : nullptr;
    if (feat == nullptr) {
        return false;
    }
    // Without a used class slot there is no level to choose for.
    const CQVClass* const current = ClassEntry(GetCurrentClass());
    if (current == nullptr) {
        return false;
    }
    // A feat the current class will grant by itself cannot be chosen earlier. If it is granted at
    // 6, a creature of total level 5 is refused here.
    const std::uint8_t granted = current->GetFeatGrantedLevel(featId);
    if (granted != CQVClass::kNotGranted && GetTotalLevel() < granted) {
        return false;
    }
    if (GetTotalLevel() < feat->minCharacterLevel || GetTotalAttackBonus() < feat->minAttackBonus) {
        return false;
    }
    if (Str < feat->minStrength || Dex < feat->minDexterity || Int < feat->minIntelligence || Wis < feat->minWisdom) {
        return false;
    }
    if (!HasRequiredFeats(*feat, pending)) {
        return false;
    }
    // This goes through CanUseSkill, so a required skill that cannot be used untrained needs a
    // rank in it first.
    return feat->requiredSkill == CQVFeatEntry::kNone || CanUseSkill(feat->requiredSkill);
}

bool CQVCCreatureStats::HasRequiredFeats(const CQVFeatEntry& feat, const std::vector<std::uint16_t>* pending) const
{
    return feat.HasPrerequisites([this, pending](std::uint16_t id) { return HasFeat(id, pending); });
}

// Refuses a feat when the level gives no picks, or when it is already held or pending, before the
// class decides whether it fits the picks given. A null pending is handed on as an empty list.
bool CQVCCreatureStats::CanSelectFeat(std::uint16_t feat, std::int32_t ordinary, std::int32_t bonus,
                                      const std::vector<std::uint16_t>* pending) const
{
    const CQVRules* const rules = GetRules();
    if (rules == nullptr || rules->GetFeat(feat) == nullptr || ordinary + bonus == 0 || HasFeatInList(feat) ||
        Contains(pending, feat) || !MeetsFeatPrerequisites(feat, pending)) {
        return false;
    }
    const CQVClass* const current = ClassEntry(GetCurrentClass());
    return current != nullptr && current->FitsFeatChoices(feat, ordinary, bonus, pending != nullptr ? *pending : Feats());
}

// Appends recommended feats to output and returns the picks left unfilled. The use flags limit
// only how many are taken: with 1 ordinary, 1 bonus and useBonus 0, one feat is picked, though
// both counts still go to CanSelectFeat.
std::int32_t CQVCCreatureStats::AutoSelectFeats(std::uint8_t classId, std::vector<std::uint16_t>& output,
                                                std::int32_t useOrdinary, std::int32_t useBonus) const
{
    const CQVRules* const rules = GetRules();
    const CQVClass* const entry = ClassEntry(classId);
    std::int32_t ordinary = 0;
    std::int32_t bonus = 0;
    GetFeatsGainedThisLevel(ordinary, bonus);
    std::int32_t left = (useOrdinary != 0 ? ordinary : 0) + (useBonus != 0 ? bonus : 0);
    for (std::int32_t order = 1; entry != nullptr && order <= rules->GetFeatCount() && left > 0; ++order) {
        const std::int32_t feat = entry->GetRecommendedFeat(order);
        // Output doubles as the pending list, so a feat appended here can meet the requirement of
        // a later one. The walk is made once, so a feat refused before its requirement was picked
        // is not tried again.
        if (feat >= 0 && CanSelectFeat(static_cast<std::uint16_t>(feat), ordinary, bonus, &output)) {
            output.push_back(static_cast<std::uint16_t>(feat));
            --left;
        }
    }
    return left;
}

std::int32_t CQVCCreatureStats::GetPowersGainedThisLevel() const
{
    const std::uint8_t current = GetCurrentClass();
    const CQVClass* const entry = ClassEntry(current);
    if (entry == nullptr || !IsSpellcasterClassId(current)) {
        return 0;
    }
    const std::uint8_t gain = entry->GetSpellGain(GetCurrentClassLevel(), 0);
    // The table's marker for no gain must become 0 here, or callers would take it as a number of
    // picks.
    return gain == CQVClass::kNoSpellGain ? 0 : gain;
}

bool CQVCCreatureStats::MeetsPowerPrerequisites(const CQVSpellEntry& power, const std::vector<std::int32_t>* pending) const
{
    // Searches the known powers of all used classes, not just the current one, and then the
    // pending picks.
    const auto known = [this, pending](std::int32_t id) {
        for (std::uint8_t slot = 0; slot < std::min<std::uint8_t>(ClassCount, kClassSlotCount); ++slot) {
            if (Contains(&Classes[slot].KnownSpells[0], id)) {
                return true;
            }
        }
        return Contains(pending, id);
    };
    for (const auto* list : {&power.prerequisiteSpells, &power.masterSpells}) {
        for (const std::int32_t required : *list) {
            // A -1 ends the list; anything after it is not looked at.
            if (required == -1) {
                break;
            }
            if (!known(required)) {
                return false;
            }
        }
    }
    const std::uint8_t current = GetCurrentClass();
    const std::uint8_t level = current == CQVRules::kNoClass ? CQVSpellEntry::kNoLevel : power.GetLevelForClass(current);
    // The level the power sets for the current class is compared with the total level, not with
    // the level in that class.
    return GetTotalLevel() >= level;
}

bool CQVCCreatureStats::CanSelectPower(std::int32_t power, std::int32_t allowed,
                                       const std::vector<std::int32_t>* pending) const
{
    const CQVSpellEntry* const entry = FindSpellEntry(power);
    if (entry == nullptr || allowed == 0 || (entry->UserType != 1 && entry->UserType != 5)) {
        return false;
    }
    // Looks at the last used class slot alone; a power known through another class does not rule
    // itself out here.
    if (ClassCount >= 1 && ClassCount <= kClassSlotCount && Contains(&Classes[ClassCount - 1].KnownSpells[0], power)) {
        return false;
    }
    if (Contains(pending, power)) {
        return false;
    }
    // The pending picks use up the allowance: with 2 allowed, one pending leaves room and two do
    // not.
    const std::size_t chosen = pending != nullptr ? pending->size() : 0;
    return MeetsPowerPrerequisites(*entry, pending) && chosen < static_cast<std::size_t>(allowed);
}

// Returns the number of powers the level gains, not how many were appended, so unlike
// AutoSelectFeats it does not tell what is still to choose.
std::int32_t CQVCCreatureStats::AutoSelectPowers(std::vector<std::int32_t>& output) const
{
    const std::int32_t number = GetPowersGainedThisLevel();
    const CQVClass* const entry = ClassEntry(GetCurrentClass());
    const CQVRules* const rules = GetRules();
    if (entry == nullptr || !entry->spellCaster || number <= 0 || rules->GetSpellTable() == nullptr) {
        return number;
    }
    std::int32_t appended = 0;
    for (std::int32_t order = 1; order <= rules->GetSpellTable()->GetCount() && appended < number; ++order) {
        const std::int32_t power = entry->GetRecommendedSpell(GoodEvil > kGoodSideAbove, order);
        // Powers already in output count against number as well: if 2 are gained and output starts
        // with 1, a single power is added.
        if (CanSelectPower(power, number, &output)) {
            output.push_back(power);
            ++appended;
        }
    }
    return number;
}
