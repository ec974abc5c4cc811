// Uses and charges of usable items: the cost value of a kind 10 use
// property says how a use is paid for (a unit of the stack, charges, a use
// of the day or a cooldown); a used-up item is destroyed, and the
// possessor's client keeps a compact record of what is usable.
#include <array>

#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/combat/ItemWorld.h"
#include "server/rules/CQVBaseItemEntry.h"

namespace {

// Cost values of kind 10 properties.
constexpr std::uint16_t kSingleUse = 1;
// The cost values form closed ranges: 2 to 6 take charges, 8 to 12 uses of the day, 14 to 18 a
// cooldown. 7 and 13 lie between them and belong to none of the three.
constexpr std::uint16_t kFirstCharges = 2;
constexpr std::uint16_t kLastCharges = 6;
constexpr std::uint16_t kUnlimited = 7;
constexpr std::uint16_t kUnlimitedToo = 13;
constexpr std::uint16_t kFirstPerDay = 8;
constexpr std::uint16_t kLastPerDay = 12;
constexpr std::uint16_t kFirstCooldown = 14;
constexpr std::uint16_t kLastCooldown = 18;
constexpr std::size_t kSentCounts = 8;

bool IsCharges(std::uint16_t cost)
{
    return cost >= kFirstCharges && cost <= kLastCharges;
}
bool IsPerDay(std::uint16_t cost)
{
    return cost >= kFirstPerDay && cost <= kLastPerDay;
}
bool IsCooldown(std::uint16_t cost)
{
    return cost >= kFirstCooldown && cost <= kLastCooldown;
}

// Charges one use of a charge property costs: 5 for cost value 2 down to 1
// for cost value 6.
std::int32_t ChargesPerUse(std::uint16_t cost)
{
    // Callers test IsCharges first, which keeps the result between 1 and 5 and so never zero as
    // the divisor in GetUsesLeft.
    return kLastCharges + 1 - cost;
}

bool IsUseKind(const CQVItemPropertyEntry& entry)
{
    return entry.kind == CQVItemPropertyEntry::kKindUse;
}

} // namespace

// Works out the count from whatever pays for the property: the stack, the item's charges or the
// entry's own daily count. An index out of range, another kind or an entry marked unusable gives
// 0.
std::uint16_t CQVSItem::GetUsesLeft(std::int32_t index) const
{
    if (index < 0 || index >= GetUsePropertyCount()) {
        return 0;
    }
    const CQVItemPropertyEntry& entry = useProperties[static_cast<std::size_t>(index)];
    if (!IsUseKind(entry) || entry.usable == 0) {
        return 0;
    }
    const std::uint16_t cost = entry.costValue;
    if (cost == kSingleUse) {
        return static_cast<std::uint8_t>(stackSize);
    }
    if (cost == kLastCharges) {
        // Cost value 6 takes one charge a use, so the charges are the count; a negative number is
        // reported as 0.
        return static_cast<std::uint16_t>(charges >= 0 ? charges : 0);
    }
    if (IsCharges(cost)) {
        // Whole uses only: 7 charges at cost value 4, which takes 3 a use, give 2 and the odd
        // charge is not counted.
        return static_cast<std::uint16_t>(charges > 0 ? charges / ChargesPerUse(cost) : 0);
    }
    if (IsPerDay(cost)) {
        return entry.usesPerDay;
    }
    if (IsCooldown(cost)) {
        // The usable test above has already turned away an entry that is cooling down, so one use
        // is ready.
        return 1;
    }
    // The unlimited values 7 and 13 also end here; SyncPropertyUses reports them by their mask
    // bit, not by a count.
    return 0;
}

// Rebuilds the mask of usable properties and their counts, compares both with what was recorded
// last time, and sends a message only if something differs. SpendUse calls it after changing an
// item that stays.
void CQVSItem::SyncPropertyUses()
{
    std::uint8_t mask = 0;
    std::array<std::uint8_t, kSentCounts> counts{};
    for (std::size_t position = 0; position < useProperties.size(); ++position) {
        const CQVItemPropertyEntry& entry = useProperties[position];
        const std::uint16_t cost = entry.costValue;
        if (!IsUseKind(entry) || cost < kSingleUse || cost > kLastCooldown) {
            continue;
        }
        const bool counted = (cost == kSingleUse && entry.usable != 0) || (IsCharges(cost) && charges >= 1) ||
                             (IsPerDay(cost) && entry.usesPerDay != 0);
        // These have no count worth sending, so only their bit is set. For a cooldown the bit does
        // not depend on the entry's usable mark.
        const bool markedOnly = cost == kUnlimited || cost == kUnlimitedToo || IsCooldown(cost);
        if (!counted && !markedOnly) {
            continue;
        }
        // The mask has eight bits, one for each position in useProperties, so later positions are
        // not reported. Entries of other kinds still take up a position.
        if (position < kSentCounts) {
            if (counted) {
                counts[position] = static_cast<std::uint8_t>(GetUsesLeft(static_cast<std::int32_t>(position)));
            }
            mask = static_cast<std::uint8_t>(mask | (1u << position));
        }
    }
    // Each bit marks a count that differs from the recorded one. Counts start at 0, so a property
    // that has just run out is marked as well.
    std::uint8_t changed = 0;
    for (std::size_t bit = 0; bit < kSentCounts; ++bit) {
        if (counts[bit] != sentUsesCounts[bit]) {
            changed = static_cast<std::uint8_t>(changed | (1u << bit));
        }
    }
    if (changed == 0 && mask == sentUsableMask) {
        return;
    }
    // The record is renewed before the player is looked up, so it follows the item's state even
    // when nobody controls the possessor.
    sentUsableMask = mask;
    sentUsesCounts = counts;
    CQVSPlayer* const player = FindPlayerControlling(possessor);
    CQVSMessage* const messages = GetServerMessages();
    if (player != nullptr && messages != nullptr) {
        messages->SendItemProperties(player->GetPlayerId(), GetId(), mask, changed, counts.data());
    }
}

// A missing base item row counts as type 0, which is not in the list, so such an item is not
// destroyed by its type.
bool CQVSItem::DestroysWhenUsedUp() const
{
    const CQVBaseItemEntry* const row = GetBaseItemRow();
    const std::uint8_t type = row == nullptr ? 0 : row->ItemType;
    return type == 25 || type == 45 || type == 47;
}

// Announces the destruction, marks the item as being deleted, and leaves the destruction itself to
// an event with no delay. Without a server or AI master no event is queued, though the message and
// the mark still happen.
void CQVSItem::QueueDestruction(ObjectId user)
{
    ItemWorld::SendDestroyItem(user, GetId());
    SetFlag(kFlagDeleting, true);
    CServerExoApp* const server = GetServerExoApp();
    if (CQVSAIMaster* const master = server == nullptr ? nullptr : server->GetAIMaster()) {
        master->ScheduleEventAfter(0, 0, user, GetId(), kEventDestroyObject, nullptr);
    }
}

// Pays for one use of the property at index, in the way its cost value sets, then either
// synchronises the client or queues the item's destruction. With infinite uses on, nothing is
// spent, marked or sent.
void CQVSItem::SpendUse(std::int32_t index, ObjectId user)
{
    if (ItemWorld::IsInfiniteUsesOn()) {
        return;
    }
    CQVItemPropertyEntry* const entry = GetUseProperty(index);
    if (entry == nullptr) {
        return;
    }
    const std::uint16_t cost = entry->costValue;
    // Rule A: an item whose type is used up with its last use goes; any
    // other keeps its place and the client is told.
    const auto ruleA = [this, user] {
        if (DestroysWhenUsedUp()) {
            QueueDestruction(user);
        } else {
            SyncPropertyUses();
        }
    };
    if (cost == kSingleUse) {
        // A stack of 3 becomes 2. With a single unit left the count is not lowered: the property
        // is marked unusable and the item goes whatever its type.
        if (stackSize > 1) {
            --stackSize;
            ruleA();
        } else {
            entry->usable = 0;
            QueueDestruction(user);
        }
        return;
    }
    if (IsCharges(cost)) {
        // A use the charges can't cover takes nothing, so the charges never drop below zero here.
        if (charges >= ChargesPerUse(cost)) {
            charges -= ChargesPerUse(cost);
        }
        bool anyUsable = false;
        // All charge properties draw on the same charges, so spending through one can disable
        // others. With 5 charges, a use at cost value 4 takes 3 and leaves 2: that property is now
        // unusable, while one at cost value 5, which needs 2, still works and keeps anyUsable
        // true.
        for (CQVItemPropertyEntry& other : useProperties) {
            if (!IsUseKind(other) || !IsCharges(other.costValue)) {
                continue;
            }
            if (charges < ChargesPerUse(other.costValue)) {
                other.usable = 0;
            }
            anyUsable = anyUsable || other.usable != 0;
        }
        // Rule B: the item goes when its type says so or no charge
        // property can be used any more.
        if (entry->usable != 0) {
            SyncPropertyUses();
        } else if (DestroysWhenUsedUp() || !anyUsable) {
            QueueDestruction(user);
        } else {
            SyncPropertyUses();
        }
        return;
    }
    if (IsPerDay(cost)) {
        // The test keeps a count that is already 0 from being lowered further.
        if (entry->usesPerDay != 0) {
            --entry->usesPerDay;
        }
        if (entry->usesPerDay == 0) {
            // Running out for the day only disables the property; the item stays, whatever its
            // type.
            entry->usable = 0;
        }
        SyncPropertyUses();
        return;
    }
    if (IsCooldown(cost)) {
        CServerExoApp* const server = GetServerExoApp();
        // The stamp records when the cooldown began. Without a clock the old stamp remains, but
        // the property is disabled all the same.
        if (CQVWorldClock* const clock = server == nullptr ? nullptr : server->GetClockForObject(this)) {
            std::uint32_t day = 0;
            std::uint32_t time = 0;
            clock->CurrentDayAndTime(day, time);
            entry->cooldownDay = static_cast<std::int32_t>(day);
            entry->cooldownTime = static_cast<std::int32_t>(time);
        }
        entry->usable = 0;
        SyncPropertyUses();
        return;
    }
    // Cost values outside the groups above, such as 7 and 13, arrive here with nothing deducted.
    if (entry->usable != 0) {
        SyncPropertyUses();
    } else {
        ruleA();
    }
}
