/*
 * Gives a new sheet snapshot its starting figures and sizes the skill ranks by the rules, leaving
 * that list empty when no rules are loaded.
 */
#include "server/app/CharacterSheetWatch.h"

#include "server/rules/CQVCombatInfoData.h"
#include "server/rules/CQVRules.h"

CharacterSheetSnapshot::CharacterSheetSnapshot() : combatInfo(std::make_unique<CQVCombatInfoData>())
{
    figures.effectiveAbilities.fill(kFreshByte);
    figures.baseAbilities.fill(kFreshByte);
    figures.abilityEffectBonuses.fill(kFreshByte);
    figures.dexterityArmourCut = static_cast<std::int8_t>(kFreshValue);
    figures.fortitude = kFreshByte;
    figures.will = kFreshByte;
    figures.reflex = kFreshByte;
    figures.experience = kFreshValue;
    figures.secondAttackFlag = kFreshValue;
    figures.baseAttackBonus = kFreshByte;
    figures.armourClass = static_cast<std::uint16_t>(kFreshValue);
    const CQVRules* const rules = GetRules();
    skillRanks.assign(rules != nullptr ? rules->GetSkillCount() : 0, kFreshByte);
}

// Defined here because deleting combatInfo needs the complete CQVCombatInfoData, which the header
// only forward declares.
CharacterSheetSnapshot::~CharacterSheetSnapshot() = default;
