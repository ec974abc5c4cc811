/*
 * Compares two properties field by field for stacking, so a single difference, even in the uses
 * per day, makes them unequal.
 */
#include "server/combat/CQVItemPropertyEntry.h"

bool CQVItemPropertyEntry::SameForStacking(const CQVItemPropertyEntry& other) const
{
    return kind == other.kind && subtype == other.subtype && costTable == other.costTable &&
           costValue == other.costValue && parameter == other.parameter && parameterValue == other.parameterValue &&
           usesPerDay == other.usesPerDay && upgradeSlot == other.upgradeSlot;
}
