/*
 * Both getters resolve the entry's stored text number through GetRulesText on each call.
 */
#include "server/rules/CQVSkillEntry.h"

#include "server/rules/CQVRules.h"

CExoText CQVSkillEntry::GetNameText() const
{
    return GetRulesText(name);
}

CExoText CQVSkillEntry::GetDescriptionText() const
{
    return GetRulesText(description);
}
