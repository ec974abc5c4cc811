#include "server/rules/CQVFeatEntry.h"

#include "server/rules/CQVRules.h"

CExoText CQVFeatEntry::GetNameText() const
{
    return GetRulesText(name);
}

CExoText CQVFeatEntry::GetDescriptionText() const
{
    return GetRulesText(description);
}
