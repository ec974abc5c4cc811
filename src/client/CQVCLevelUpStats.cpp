/*
 * Sets the starting abilities and points, and clears level-up choices for a fresh start.
 */
#include "client/CQVCLevelUpStats.h"

CQVCLevelUpStats::CQVCLevelUpStats()
{
    AbilityPoints = kStartingAbilityPoints;
    SkillPoints = 0;
    SetBaseStrength(kStartingAbility);
    SetBaseDexterity(kStartingAbility, 0);
    SetBaseIntelligence(kStartingAbility);
    SetBaseWisdom(kStartingAbility);
    SetBaseCharisma(kStartingAbility);
    SetBaseConstitution(kStartingAbility);
}

void CQVCLevelUpStats::ResetChoices()
{
    SkillPoints = 0;
    ClearSkills();
    RecomputeSkillValues();
    ClearFeatLists();
    ClearAllKnownSpells();
    // Must come after ClearFeatLists, which would otherwise wipe the feats granted here.
    GrantLevelFeats(nullptr);
}
