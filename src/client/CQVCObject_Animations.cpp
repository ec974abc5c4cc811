// What the "Animations" table says of the animations the server plays on an
// object. The rows' flags are read once for each load of the table: an
// update reads them for every creature it moves.
#include "client/CQVCObject.h"

#include <vector>

#include "resources/C2DA.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

// The server numbers its animations from 10000; the table's rows count
// from 0.
constexpr std::int32_t kFirstServerAnimation = 10000;

// A row's flags as kept: read, missing (no such row), and the three cells.
constexpr std::uint8_t kRead = 0x80;
constexpr std::uint8_t kMissing = 0x01;
constexpr std::uint8_t kStationary = 0x02;
constexpr std::uint8_t kLooping = 0x04;
constexpr std::uint8_t kFireAndForget = 0x08;

std::int32_t RowOf(std::int32_t animation)
{
    return animation >= kFirstServerAnimation ? animation - kFirstServerAnimation : animation;
}

bool InRows(std::int32_t row, std::int32_t low, std::int32_t high)
{
    return row >= low && row <= high;
}

bool CellFlag(const C2DA& table, std::int32_t row, RulesColumn column)
{
    std::int32_t cell = 0;
    return table.GetIntAt(row, GetRulesColumn(column), cell) && cell != 0;
}

// The flags of the row, from the table as it was last loaded.
std::uint8_t RowFlags(const C2DA* table, std::int32_t row)
{
    struct Kept {
        const C2DA* table = nullptr;
        std::uint64_t serial = 0;
        std::vector<std::uint8_t> rows;
    };
    static Kept kept;
    if (table == nullptr || row < 0 || row >= table->GetRowCount()) {
        return kMissing;
    }
    if (kept.table != table || kept.serial != table->GetLoadSerial() ||
        kept.rows.size() != static_cast<std::size_t>(table->GetRowCount())) {
        kept.table = table;
        kept.serial = table->GetLoadSerial();
        kept.rows.assign(static_cast<std::size_t>(table->GetRowCount()), 0);
    }
    std::uint8_t& flags = kept.rows[static_cast<std::size_t>(row)];
    if ((flags & kRead) == 0) {
        flags = kRead;
        flags |= CellFlag(*table, row, RulesColumn::Animations_Stationary) ? kStationary : 0;
        flags |= CellFlag(*table, row, RulesColumn::Animations_Looping) ? kLooping : 0;
        flags |= CellFlag(*table, row, RulesColumn::Animations_FireForget) ? kFireAndForget : 0;
    }
    return flags;
}

// What the table says of the animation on an object of the type, with the
// rows the type plays in its own way.
CQVCObject::AnimationTraits TraitsOf(std::uint8_t type, std::int32_t animation, const C2DA* table)
{
    const std::int32_t row = RowOf(animation);
    const std::uint8_t flags = RowFlags(table, row);
    CQVCObject::AnimationTraits traits;
    traits.stationary = (flags & (kMissing | kStationary)) != 0;
    traits.looping = (flags & kLooping) != 0;
    traits.fireAndForget = (flags & kFireAndForget) != 0;
    if (type == kObjectTypeCreature && (InRows(row, 1400, 1527) || InRows(row, 1600, 1727))) {
        traits.looping = true;
    }
    if ((type == kObjectTypeCreature || type == kObjectTypePlaceable) &&
        (InRows(row, 1000, 1127) || InRows(row, 1200, 1327))) {
        traits.fireAndForget = true;
    }
    return traits;
}

} // namespace

CQVCObject::AnimationTraits CQVCObject::GetAnimationTraits(std::int32_t animation) const
{
    return TraitsOf(GetObjectType(), animation, GetRulesTable(CQVRulesTableSet::Animations));
}

void CQVCObject::GetAnimationChangeTraits(std::int32_t from, std::int32_t to, AnimationTraits& fromTraits,
                                          AnimationTraits& toTraits) const
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::Animations);
    fromTraits = TraitsOf(GetObjectType(), from, table);
    toTraits = to == from ? fromTraits : TraitsOf(GetObjectType(), to, table);
}
