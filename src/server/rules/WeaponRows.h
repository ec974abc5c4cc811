// What the weapon rules ask of an item's base item row: is it a weapon,
// does it shoot, does it fill both hands. A missing item or row answers
// no.
#pragma once

#include "server/combat/CQVSItem.h"
#include "server/rules/CQVBaseItemEntry.h"

namespace WeaponRows {

// A weapon that fills both hands strikes with the off hand too.
inline constexpr std::uint8_t kWieldBothHands = 3;

inline const CQVBaseItemEntry* BaseItemOf(const CQVSItem* item)
{
    return item != nullptr ? item->GetBaseItemRow() : nullptr;
}

inline bool IsRanged(const CQVSItem* item)
{
    const CQVBaseItemEntry* const row = BaseItemOf(item);
    return row != nullptr && row->RangedWeapon != 0;
}

inline bool IsWeapon(const CQVSItem* item)
{
    const CQVBaseItemEntry* const row = BaseItemOf(item);
    return row != nullptr && row->WeaponType != 0;
}

inline bool FillsBothHands(const CQVSItem* item)
{
    const CQVBaseItemEntry* const row = BaseItemOf(item);
    return row != nullptr && row->WeaponWield == kWieldBothHands;
}

} // namespace WeaponRows
