/*
 * Resolves the base item index on each call, so a changed index or table takes effect at once.
 */
#include "server/combat/CQVItem.h"

#include "server/rules/CQVBaseItemTable.h"
#include "server/rules/CQVRules.h"

const CQVBaseItemEntry* CQVItem::GetBaseItemRow() const
{
    const CQVRules* const rules = GetRules();
    if (rules == nullptr || rules->GetBaseItemTable() == nullptr) {
        return nullptr;
    }
    return rules->GetBaseItemTable()->GetEntry(baseItem);
}
