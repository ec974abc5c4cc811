// What the "Animations" table says of the animations the server plays on an
// object.
#include "client/CQVCObject.h"

#include "resources/C2DA.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

// The server numbers its animations from 10000; the table's rows count
// from 0.
constexpr std::int32_t kFirstServerAnimation = 10000;

std::int32_t RowOf(std::int32_t animation)
{
    return animation >= kFirstServerAnimation ? animation - kFirstServerAnimation : animation;
}

bool InRows(std::int32_t row, std::int32_t low, std::int32_t high)
{
    return row >= low && row <= high;
}

// The cell of the row as a flag; missing when the table or the row is.
bool ReadFlag(std::int32_t row, RulesColumn column, bool& value)
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::Animations);
    if (table == nullptr || row < 0 || row >= table->GetRowCount()) {
        return false;
    }
    std::int32_t cell = 0;
    value = table->GetIntAt(row, GetRulesColumn(column), cell) && cell != 0;
    return true;
}

} // namespace

bool CQVCObject::IsStationaryAnimation(std::int32_t animation) const
{
    bool stationary = true;
    return !ReadFlag(RowOf(animation), RulesColumn::Animations_Stationary, stationary) || stationary;
}

bool CQVCObject::IsLoopingAnimation(std::int32_t animation) const
{
    const std::int32_t row = RowOf(animation);
    if (GetObjectType() == kObjectTypeCreature && (InRows(row, 1400, 1527) || InRows(row, 1600, 1727))) {
        return true;
    }
    bool looping = false;
    return ReadFlag(row, RulesColumn::Animations_Looping, looping) && looping;
}

bool CQVCObject::IsFireAndForgetAnimation(std::int32_t animation) const
{
    const std::int32_t row = RowOf(animation);
    if ((GetObjectType() == kObjectTypeCreature || GetObjectType() == kObjectTypePlaceable) &&
        (InRows(row, 1000, 1127) || InRows(row, 1200, 1327))) {
        return true;
    }
    bool fireAndForget = false;
    return ReadFlag(row, RulesColumn::Animations_FireForget, fireAndForget) && fireAndForget;
}
