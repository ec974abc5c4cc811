// What the "Animations" table says of the animations the server plays on an
// object. The rows' traits are worked out once for each load of the table:
// an update looks them up for every creature it moves.
#include "client/CQVCObject.h"

#include <algorithm>
#include <array>
#include <vector>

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

bool CellFlag(const C2DA& table, std::int32_t row, RulesColumn column)
{
    std::int32_t cell = 0;
    return table.GetIntAt(row, GetRulesColumn(column), cell) && cell != 0;
}

// The kinds of object that play some rows in their own way: creatures loop
// rows 1400-1527 and 1600-1727, creatures and placeables play rows
// 1000-1127 and 1200-1327 once. Each kind has its own traits of a row.
constexpr std::size_t kCreatureKind = 0;
constexpr std::size_t kPlaceableKind = 1;
constexpr std::size_t kOtherKind = 2;
using KindTraits = std::array<CQVCObject::AnimationTraits, 3>;

std::size_t KindOf(std::uint8_t type)
{
    return type == kObjectTypeCreature ? kCreatureKind : type == kObjectTypePlaceable ? kPlaceableKind : kOtherKind;
}

// What a row of the table says for each kind; a row the table lacks (or no
// table at all) stands still.
KindTraits RowTraits(const C2DA* table, std::int32_t row)
{
    const bool listed = table != nullptr && row >= 0 && row < table->GetRowCount();
    CQVCObject::AnimationTraits traits;
    traits.stationary = !listed || CellFlag(*table, row, RulesColumn::Animations_Stationary);
    traits.looping = listed && CellFlag(*table, row, RulesColumn::Animations_Looping);
    traits.fireAndForget = listed && CellFlag(*table, row, RulesColumn::Animations_FireForget);
    traits.running = listed && CellFlag(*table, row, RulesColumn::Animations_Running);
    const bool creatureLoop = InRows(row, 1400, 1527) || InRows(row, 1600, 1727);
    const bool playedOnce = InRows(row, 1000, 1127) || InRows(row, 1200, 1327);
    KindTraits kinds{traits, traits, traits};
    kinds[kCreatureKind].looping = traits.looping || creatureLoop;
    kinds[kCreatureKind].fireAndForget = traits.fireAndForget || playedOnce;
    kinds[kPlaceableKind].fireAndForget = traits.fireAndForget || playedOnce;
    return kinds;
}

// Every row's traits of the table as it was last loaded, worked out once
// for each load.
struct KeptRows {
    const C2DA* table = nullptr;
    std::uint64_t serial = 0;
    std::vector<KindTraits> rows;
};
KeptRows g_keptRows;

std::size_t RowCountOf(const C2DA& table)
{
    return static_cast<std::size_t>(std::max(table.GetRowCount(), 0));
}

// Out of the way of the look-ups: a fresh load of the table.
[[gnu::noinline]] void KeepRowsOf(const C2DA& table)
{
    g_keptRows.table = &table;
    g_keptRows.serial = table.GetLoadSerial();
    g_keptRows.rows.clear();
    g_keptRows.rows.reserve(RowCountOf(table));
    for (std::size_t row = 0; row < RowCountOf(table); ++row) {
        g_keptRows.rows.push_back(RowTraits(&table, static_cast<std::int32_t>(row)));
    }
}

// The kept rows of the table, made afresh after each load; null without a
// table.
const KeptRows* RowsOf(const C2DA* table)
{
    if (table == nullptr) {
        return nullptr;
    }
    if (g_keptRows.table != table || g_keptRows.serial != table->GetLoadSerial() ||
        g_keptRows.rows.size() != RowCountOf(*table)) {
        KeepRowsOf(*table);
    }
    return &g_keptRows;
}

// What the table says of the animation on an object of the type.
CQVCObject::AnimationTraits TraitsOf(std::uint8_t type, std::int32_t animation, const KeptRows* kept)
{
    const std::int32_t row = RowOf(animation);
    if (kept != nullptr && row >= 0 && static_cast<std::size_t>(row) < kept->rows.size()) [[likely]] {
        return kept->rows[static_cast<std::size_t>(row)][KindOf(type)];
    }
    return RowTraits(nullptr, row)[KindOf(type)];
}

} // namespace

CQVCObject::AnimationTraits CQVCObject::GetAnimationTraits(std::int32_t animation) const
{
    return TraitsOf(GetObjectType(), animation, RowsOf(GetRulesTable(CQVRulesTableSet::Animations)));
}

void CQVCObject::GetAnimationChangeTraits(const C2DA* animations, std::int32_t from, std::int32_t to,
                                          AnimationTraits& fromTraits, AnimationTraits& toTraits) const
{
    const KeptRows* const kept = RowsOf(animations);
    fromTraits = TraitsOf(GetObjectType(), from, kept);
    toTraits = TraitsOf(GetObjectType(), to, kept);
}
