#include "server/app/CharacterSheetWatch.h"

#include "server/rules/CQVCombatInfoData.h"
#include "server/rules/CQVRules.h"

CharacterSheetSnapshot::CharacterSheetSnapshot() : combatInfo(std::make_unique<CQVCombatInfoData>())
{
    effectiveAbilities.fill(kFreshByte);
    baseAbilities.fill(kFreshByte);
    abilityEffectBonuses.fill(kFreshByte);
    dexterityArmourCut = static_cast<std::int8_t>(kFreshValue);
    const CQVRules* const rules = GetRules();
    skillRanks.assign(rules != nullptr ? rules->GetSkillCount() : 0, kFreshByte);
}

CharacterSheetSnapshot::~CharacterSheetSnapshot() = default;

void InventoryPanelWatch::Reset()
{
    slotItems.fill(kInvalidObjectId);
    slotValues.fill(-1);
    items.clear();
}
