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

// A row's flags as kept: read, missing (no such row), the four cells, and
// whether the row lies among those creatures loop or those creatures and
// placeables play once.
constexpr std::uint8_t kRead = 0x80;
constexpr std::uint8_t kMissing = 0x01;
constexpr std::uint8_t kStationary = 0x02;
constexpr std::uint8_t kLooping = 0x04;
constexpr std::uint8_t kFireAndForget = 0x08;
constexpr std::uint8_t kCreatureLoop = 0x10;
constexpr std::uint8_t kPlayedOnce = 0x20;
constexpr std::uint8_t kRunning = 0x40;

std::int32_t RowOf(std::int32_t animation)
{
    return animation >= kFirstServerAnimation ? animation - kFirstServerAnimation : animation;
}

bool InRows(std::int32_t row, std::int32_t low, std::int32_t high)
{
    return row >= low && row <= high;
}

std::uint8_t RangeFlags(std::int32_t row)
{
    std::uint8_t flags = 0;
    flags |= InRows(row, 1400, 1527) || InRows(row, 1600, 1727) ? kCreatureLoop : 0;
    flags |= InRows(row, 1000, 1127) || InRows(row, 1200, 1327) ? kPlayedOnce : 0;
    return flags;
}

bool CellFlag(const C2DA& table, std::int32_t row, RulesColumn column)
{
    std::int32_t cell = 0;
    return table.GetIntAt(row, GetRulesColumn(column), cell) && cell != 0;
}

// The rows' flags of the table as it was last loaded, each filled from its
// cells the first time it is asked for. Each fresh set of kept rows has a
// load number of its own, so that traits kept elsewhere can tell which load
// they came from.
struct KeptRows {
    const C2DA* table = nullptr;
    std::uint64_t serial = 0;
    std::uint32_t load = 0;
    std::vector<std::uint8_t> rows;
};
KeptRows g_keptRows;

// Out of the way of the look-ups: a fresh load of the table, and a row read
// for the first time.
[[gnu::noinline]] void KeepRowsOf(const C2DA& table)
{
    g_keptRows.table = &table;
    g_keptRows.serial = table.GetLoadSerial();
    // 0 stands for no load at all.
    if (++g_keptRows.load == 0) {
        g_keptRows.load = 1;
    }
    g_keptRows.rows.assign(static_cast<std::size_t>(table.GetRowCount()), 0);
}

[[gnu::noinline]] std::uint8_t ReadRowFlags(const C2DA& table, std::int32_t row)
{
    std::uint8_t flags = kRead | RangeFlags(row);
    flags |= CellFlag(table, row, RulesColumn::Animations_Stationary) ? kStationary : 0;
    flags |= CellFlag(table, row, RulesColumn::Animations_Looping) ? kLooping : 0;
    flags |= CellFlag(table, row, RulesColumn::Animations_FireForget) ? kFireAndForget : 0;
    flags |= CellFlag(table, row, RulesColumn::Animations_Running) ? kRunning : 0;
    g_keptRows.rows[static_cast<std::size_t>(row)] = flags;
    return flags;
}

// The kept rows of the table, made afresh after each load; null without a
// table.
const KeptRows* RowsOf(const C2DA* table)
{
    if (table == nullptr) {
        return nullptr;
    }
    if (g_keptRows.table != table || g_keptRows.serial != table->GetLoadSerial() ||
        g_keptRows.rows.size() != static_cast<std::size_t>(table->GetRowCount())) {
        KeepRowsOf(*table);
    }
    return &g_keptRows;
}

// The flags of the row among the kept rows.
std::uint8_t RowFlags(const KeptRows* kept, std::int32_t row)
{
    if (kept == nullptr || row < 0 || static_cast<std::size_t>(row) >= kept->rows.size()) {
        return kMissing | RangeFlags(row);
    }
    const std::uint8_t flags = kept->rows[static_cast<std::size_t>(row)];
    return (flags & kRead) != 0 ? flags : ReadRowFlags(*kept->table, row);
}

// What the table says of the animation on an object of the type, with the
// rows the type plays in its own way.
[[gnu::always_inline]] inline CQVCObject::AnimationTraits TraitsOf(std::uint8_t type, std::int32_t animation,
                                                                 const KeptRows* kept)
{
    const std::uint8_t flags = RowFlags(kept, RowOf(animation));
    const bool creature = type == kObjectTypeCreature;
    CQVCObject::AnimationTraits traits;
    traits.stationary = (flags & (kMissing | kStationary)) != 0;
    traits.looping = (flags & kLooping) != 0 || (creature && (flags & kCreatureLoop) != 0);
    traits.fireAndForget = (flags & kFireAndForget) != 0 ||
                           ((creature || type == kObjectTypePlaceable) && (flags & kPlayedOnce) != 0);
    traits.running = (flags & kRunning) != 0;
    return traits;
}

} // namespace

CQVCObject::AnimationTraits CQVCObject::GetAnimationTraits(std::int32_t animation) const
{
    return TraitsOf(GetObjectType(), animation, RowsOf(GetRulesTable(CQVRulesTableSet::Animations)));
}

void CQVCObject::GetAnimationChangeTraits(std::int32_t from, std::int32_t to, AnimationTraits& fromTraits,
                                          AnimationTraits& toTraits) const
{
    const KeptRows* const kept = RowsOf(GetRulesTable(CQVRulesTableSet::Animations));
    const std::uint32_t load = kept != nullptr ? kept->load : 0;
    // The change most often starts from the animation the last one went to.
    const bool startKept = load != 0 && m_keptTraits.load == load && m_keptTraits.animation == from;
    // Worked out in locals and stored once, so that no store to the
    // caller's traits is read back.
    const AnimationTraits fromValue = startKept ? m_keptTraits.traits : TraitsOf(GetObjectType(), from, kept);
    const AnimationTraits toValue = to == from ? fromValue : TraitsOf(GetObjectType(), to, kept);
    m_keptTraits = {to, load, toValue};
    fromTraits = fromValue;
    toTraits = toValue;
}
