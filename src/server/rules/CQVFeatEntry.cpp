/*
 * Resolves a feat's texts and tests its prerequisites through a predicate the caller supplies, so
 * the record never needs to know who holds the feats.
 */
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

bool CQVFeatEntry::HasPrerequisites(const std::function<bool(std::uint16_t)>& held) const
{
    for (const std::uint16_t required : {prereqFeat1, prereqFeat2}) {
        if (required != kNone && !held(required)) {
            return false;
        }
    }
    // With all five alternatives at kNone the group counts as met, so the result is true.
    bool anySet = false;
    for (const std::uint16_t alternative : orReqFeats) {
        if (alternative != kNone) {
            anySet = true;
            if (held(alternative)) {
                return true;
            }
        }
    }
    return !anySet;
}
