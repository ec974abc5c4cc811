// Whether a creature may use a skill at all, and the force points a power
// costs it.
#include <algorithm>

#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSkillEntry.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"

namespace {

// The three forms of the trap skill.
constexpr std::uint32_t kFirstTrapSkillForm = 100;
constexpr std::uint32_t kLastTrapSkillForm = 102;
constexpr std::uint32_t kTrapSkill = 1;

} // namespace

// Two different rules apply. A skill that needs training asks only for a stored rank above 0,
// while one usable untrained asks whether a class of the creature allows it. Effect and feat
// bonuses play no part, unlike in GetSkillRank.
bool CQVSCreatureStatistics::CanUseSkill(std::uint32_t skill) const
{
    // Numbers 100 to 102 share the entry and the stored rank of skill 1, but the class test below
    // still gets the number as passed.
    const std::uint32_t base = skill >= kFirstTrapSkillForm && skill <= kLastTrapSkillForm ? kTrapSkill : skill;
    const CQVSkillEntry* const entry = FindSkillEntry(base);
    if (entry == nullptr) {
        return false;
    }
    if ((entry->flags & CQVSkillEntry::kUntrained) == 0) {
        return base < SkillRanks.size() && SkillRanks[base] > 0;
    }
    const CQVRules* const rules = GetRules();
    for (std::int32_t slot = 0; slot < ClassCount && slot < kClassSlots; ++slot) {
        const CQVClass* const entryClass = rules->GetClass(Classes[static_cast<std::size_t>(slot)].ClassId);
        // The forms of the trap skill are no skills of any class.
        if (entryClass != nullptr && entryClass->CanUseSkill(skill)) {
            return true;
        }
    }
    return false;
}

// An unknown skill or one beyond the list is ignored; the list is never lengthened here.
void CQVSCreatureStatistics::SetSkillRank(std::uint8_t skill, std::int8_t rank)
{
    if (FindSkillEntry(skill) != nullptr && skill < SkillRanks.size()) {
        SkillRanks[skill] = rank;
    }
}

std::int32_t CQVSCreatureStatistics::GetForcePointCost(std::int32_t spellId) const
{
    const CQVSpellEntry* const spell = FindSpellEntry(spellId);
    if (spell == nullptr) {
        return 0;
    }
    const bool controlled = Creature != nullptr && Creature->IsPlayerControlled();
    // A negative GoodEvil is raised to 0 first, since as an unsigned number -1 would become
    // 4294967295.
    return spell->GetForcePointCost(static_cast<std::uint32_t>(std::max<std::int16_t>(GoodEvil, 0)), controlled);
}

bool CQVSCreatureStatistics::HasPointsForSpell(std::int32_t spellId, std::int32_t slot) const
{
    // An unknown spell costs 0 and would seem affordable, so it has to be refused before the costs
    // are compared.
    if (UsedSlot(slot) == nullptr || FindSpellEntry(spellId) == nullptr) {
        return false;
    }
    const auto spendable = static_cast<std::int16_t>(CurrentForce + ForcePointsBonus);
    return spendable >= GetForcePointCost(spellId);
}

// Bonus points are spent before the creature's own. A cost of 12 with 5 bonus points and 20
// current ones leaves 0 and 13. A shortfall is not refused: CurrentForce stops at 0 and the result
// is still true, so HasPointsForSpell has to be asked beforehand.
bool CQVSCreatureStatistics::SpendForcePoints(std::int32_t spellId)
{
    if (FindSpellEntry(spellId) == nullptr) {
        return false;
    }
    const std::int32_t cost = GetForcePointCost(spellId);
    if (ForcePointsBonus >= cost) {
        ForcePointsBonus = static_cast<std::int16_t>(ForcePointsBonus - cost);
        return true;
    }
    const std::int32_t rest = cost - ForcePointsBonus;
    ForcePointsBonus = 0;
    CurrentForce = static_cast<std::int16_t>(std::max(CurrentForce - rest, 0));
    return true;
}
