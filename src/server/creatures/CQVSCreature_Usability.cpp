// Whether a creature may use or equip an item: the item's use limitations
// (alignment, class, race, feat), the base item's race rules, the level of
// player characters, weapon size and proficiency, and how a hand item fits
// beside what the hands already hold.
#include <memory>

#include "server/app/CQVServerInfo.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"

namespace {

// Item property kinds of the use limitations.
constexpr std::uint16_t kPropertyAlignment = 43;
constexpr std::uint16_t kPropertyClass = 44;
constexpr std::uint16_t kPropertyRace = 45;
constexpr std::uint16_t kPropertyFeat = 57;
// A property of kind 10 with this subtype lifts the base item's
// "TinnikOrHuman" rule.
constexpr std::uint16_t kPropertyUse = 10;
constexpr std::uint16_t kSubtypeAnyRace = 129;
// "TinnikOrHuman" values and the races they demand.
constexpr std::uint8_t kTinnikOnly = 1;
constexpr std::uint8_t kHumanOnly = 2;
constexpr std::uint16_t kRaceTinnik = 6;
constexpr std::uint16_t kRaceHuman = 5;
// "WeaponWield" of items that are no weapon in the hand.
constexpr std::uint8_t kWieldNotAWeapon = 8;
// Eighteen slot bits. IsItemUsable asks for proficiency only if EquipableSlots has one of these
// set.
constexpr std::uint32_t kAllSlotsMask = 0x3FFFF;

// Calls f for every active property of the kind; f returns false to stop.
template <typename F>
void ForActiveProperties(const CQVSItem& item, std::uint16_t kind, F f)
{
    // The use properties are walked before the static ones, and a false from f ends both walks,
    // not just the current list. An inactive entry is passed over as if the item did not have it.
    for (const auto* list : {&item.useProperties, &item.staticProperties}) {
        for (const CQVItemPropertyEntry& entry : *list) {
            if (entry.kind == kind && item.IsPropertyActive(entry) && !f(entry)) {
                return;
            }
        }
    }
}

bool HasActiveProperty(const CQVSItem& item, std::uint16_t kind)
{
    bool found = false;
    ForActiveProperties(item, kind, [&found](const CQVItemPropertyEntry&) {
        found = true;
        return false;
    });
    return found;
}

// Gives 0, which leaves the level rule off, when the server, its core or its info is not there.
std::int32_t ItemLevelRestriction()
{
    CServerExoApp* const server = GetServerExoApp();
    const CServerAppCore* const core = server != nullptr ? server->GetCore() : nullptr;
    const CQVServerInfo* const info = core != nullptr ? core->GetServerInfo() : nullptr;
    return info != nullptr ? info->itemLevelRestriction : 0;
}

// Passes a null item through as a null row, so callers can test one pointer for both an empty slot
// and a missing base item.
const CQVBaseItemEntry* RowOf(const CQVSItem* item)
{
    return item != nullptr ? item->GetBaseItemRow() : nullptr;
}

bool IsHandSlot(std::uint32_t slot)
{
    return slot == CQVInventory::kSlotRightHand || slot == CQVInventory::kSlotLeftHand;
}

} // namespace

// Active entries add up: each must name the creature's alignment group, and the first that does
// not ends the walk with a refusal. An item without such entries passes.
std::int32_t CQVSCreature::PassesAlignmentRestriction(const CQVSItem& item) const
{
    if (GetStatistics().HasFeat(kFeatItemMastery)) {
        return 1;
    }
    const std::int32_t group = GetStatistics().GetAlignmentGroup();
    bool passes = true;
    ForActiveProperties(item, kPropertyAlignment, [&](const CQVItemPropertyEntry& entry) {
        passes = entry.subtype == group;
        return passes;
    });
    return passes ? 1 : 0;
}

// One matching class is enough, in contrast to the alignment test. Since passes starts out false,
// the HasActiveProperty test has to come first, or an item with no class entry would be refused to
// everyone.
std::int32_t CQVSCreature::PassesClassRestriction(const CQVSItem& item) const
{
    if (GetStatistics().HasFeat(kFeatItemMastery) || !HasActiveProperty(item, kPropertyClass)) {
        return 1;
    }
    const CQVSCreatureStatistics& statistics = GetStatistics();
    bool passes = false;
    ForActiveProperties(item, kPropertyClass, [&](const CQVItemPropertyEntry& entry) {
        for (std::int32_t slot = 0; slot < statistics.ClassCount; ++slot) {
            if (statistics.GetClassId(slot) == entry.subtype) {
                passes = true;
            }
        }
        return !passes;
    });
    return passes ? 1 : 0;
}

// The item mastery feat is not consulted here, though it waives the alignment, class and feat
// tests. A missing base item row counts as a refusal.
std::int32_t CQVSCreature::PassesRaceRestriction(const CQVSItem& item) const
{
    const CQVBaseItemEntry* const row = item.GetBaseItemRow();
    if (row == nullptr) {
        return 0;
    }
    const CQVSCreatureStatistics& statistics = GetStatistics();
    // The lifting property covers just the three TinnikOrHuman tests. The subrace mask and the
    // item's own race entries below still apply.
    if (item.HasProperty(kPropertyUse, kSubtypeAnyRace) == 0) {
        if (row->TinnikOrHuman == kTinnikOnly && statistics.Race != kRaceTinnik) {
            return 0;
        }
        if (row->TinnikOrHuman == kHumanOnly && statistics.Race != kRaceHuman) {
            return 0;
        }
        // Values above 2 match no race, so a row holding 3 shuts out everybody unless the property
        // lifts the rule.
        if (row->TinnikOrHuman > kHumanOnly) {
            return 0;
        }
    }
    // Bit n of DenySubrace bars subrace n: index 3 is refused when the mask contains 8. The bound
    // keeps the shift count below 32, and a higher index is not refused by this mask.
    if (statistics.SubraceIndex < 32 && ((row->DenySubrace >> statistics.SubraceIndex) & 1u) != 0) {
        return 0;
    }
    if (!HasActiveProperty(item, kPropertyRace)) {
        return 1;
    }
    bool passes = false;
    ForActiveProperties(item, kPropertyRace, [&](const CQVItemPropertyEntry& entry) {
        passes = entry.subtype == statistics.Race;
        return !passes;
    });
    return passes ? 1 : 0;
}

// Every active entry's feat must have uses remaining. The test is on the uses left, so a feat
// whose count has reached 0 refuses the item even though the creature has it.
std::int32_t CQVSCreature::PassesFeatRestriction(const CQVSItem& item) const
{
    if (GetStatistics().HasFeat(kFeatItemMastery)) {
        return 1;
    }
    bool passes = true;
    ForActiveProperties(item, kPropertyFeat, [&](const CQVItemPropertyEntry& entry) {
        passes = GetStatistics().GetRemainingFeatUses(entry.subtype) != 0;
        return passes;
    });
    return passes ? 1 : 0;
}

// The slot test precedes the mastery feat, so an item that fits no slot gives 0 even for a
// creature with that feat. Otherwise all the row's required feats are needed, and a row that lists
// none passes.
std::int32_t CQVSCreature::HasItemProficiency(const CQVSItem* item) const
{
    const CQVBaseItemEntry* const row = RowOf(item);
    if (row == nullptr || row->EquipableSlots == 0) {
        return 0;
    }
    if (GetStatistics().HasFeat(kFeatItemMastery)) {
        return 1;
    }
    for (std::uint8_t index = 0; index < row->GetRequiredFeatCount(); ++index) {
        if (!GetStatistics().HasFeat(row->GetRequiredFeat(index))) {
            return 0;
        }
    }
    return 1;
}

std::int32_t CQVSCreature::IsItemUsable(const CQVSItem* item)
{
    const CQVBaseItemEntry* const row = RowOf(item);
    if (row == nullptr) {
        return 0;
    }
    const bool restrictions = PassesAlignmentRestriction(*item) != 0 && PassesClassRestriction(*item) != 0 &&
                              PassesRaceRestriction(*item) != 0 && PassesFeatRestriction(*item) != 0;
    bool usable = restrictions;
    // Too low a level matters for player characters alone, and then only while the server's level
    // restriction is switched on.
    if (IsPlayerCharacter() && GetStatistics().GetTotalLevel(0) < item->GetRequiredLevel()) {
        usable = restrictions && ItemLevelRestriction() == 0;
    }
    if (!usable) {
        return 0;
    }
    // A weapon may be one size above the creature but not two: size 3 passes for a creature of
    // size 2, size 4 does not.
    if (row->WeaponType != 0 && row->WeaponWield != kWieldNotAWeapon &&
        static_cast<std::int32_t>(row->WeaponSize) - creatureSize >= 2) {
        return 0;
    }
    // Items with no slot must skip this call, because HasItemProficiency returns 0 for them and
    // they could then never be used.
    if ((row->EquipableSlots & kAllSlotsMask) != 0 && HasItemProficiency(item) == 0) {
        return 0;
    }
    return 1;
}

// Returns 0 for a refusal, 1 when the item fits, 2 when the slot is occupied, and 3 as
// GetHandSlotFit describes. The slot is in and out: a hand item may come back redirected to the
// right hand, so callers must read it again afterwards.
std::int32_t CQVSCreature::CanEquipItem(const CQVSItem* item, std::uint32_t& slot, std::int32_t fromPlayer,
                                        std::int32_t skipLevel, std::int32_t feedback)
{
    const CQVBaseItemEntry* const row = RowOf(item);
    if (row == nullptr) {
        return 0;
    }
    const bool tell = fromPlayer != 0 && feedback != 0;
    if (fromPlayer != 0 && skipLevel == 0 && GetStatistics().IsPC != 0 &&
        GetStatistics().GetTotalLevel(0) < item->GetRequiredLevel() && ItemLevelRestriction() != 0) {
        if (feedback != 0) {
            NotifyFeedback(kFeedbackLevelTooLow, nullptr);
        }
        return 0;
    }
    if (item->HasFlag(CQVSItem::kFlagNonEquippable) || HasItemProficiency(item) == 0) {
        return 0;
    }
    struct Test {
        std::int32_t (CQVSCreature::*passes)(const CQVSItem&) const;
        std::int32_t feedback;
    };
    // The order decides the message: the first failing test reports and ends the check, so a
    // player hears one reason even if several apply.
    static constexpr Test kTests[] = {
        {&CQVSCreature::PassesAlignmentRestriction, kFeedbackAlignmentRestricted},
        {&CQVSCreature::PassesClassRestriction, kFeedbackClassRestricted},
        {&CQVSCreature::PassesRaceRestriction, kFeedbackRaceRestricted},
        {&CQVSCreature::PassesFeatRestriction, kFeedbackFeatRestricted},
    };
    for (const Test& test : kTests) {
        if ((this->*test.passes)(*item) == 0) {
            if (tell) {
                NotifyFeedback(test.feedback, nullptr);
            }
            return 0;
        }
    }
    std::int32_t result = 1;
    if (IsHandSlot(slot)) {
        result = GetHandSlotFit(item, slot);
    } else if (GetInventory().GetEquippedItem(slot) != nullptr) {
        result = 2;
        if (tell) {
            NotifyFeedback(kFeedbackSlotOccupied, nullptr);
        }
    }
    // Tested last because GetHandSlotFit may have changed the slot; the mask has to allow the slot
    // finally chosen, not the one asked for.
    return (row->EquipableSlots & slot) != 0 ? result : 0;
}

// Gives 1 for a free hand, 2 when a held item is in the way, and 3 when a two-handed item meets a
// held right-hand one or when both hands are full and the new item does not pair with the right. A
// 0 leaves the slot as it was.
std::int32_t CQVSCreature::GetHandSlotFit(const CQVSItem* item, std::uint32_t& slot) const
{
    if (!IsHandSlot(slot)) {
        return 0;
    }
    const CQVBaseItemEntry* const row = RowOf(item);
    const CQVSItem* const right = GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand);
    const CQVSItem* const left = GetInventory().GetEquippedItem(CQVInventory::kSlotLeftHand);
    const CQVBaseItemEntry* const rightRow = RowOf(right);
    // The new item may go beside the right-hand one: both one-handed, both
    // ranged or both not.
    const bool newOneHand = row != nullptr && row->IsOneHanded();
    // Covers the new item's grip and the ranged match, but not whether the right-hand item is
    // one-handed. It is false without a right-hand row, which the use of rightRow below relies on.
    const bool agrees = newOneHand && rightRow != nullptr && (row->RangedWeapon != 0) == (rightRow->RangedWeapon != 0);
    if (right == nullptr && left == nullptr) {
        slot = CQVInventory::kSlotRightHand;
        return 1;
    }
    if (right == nullptr) {
        return 0;
    }
    if (left == nullptr) {
        if (row != nullptr && row->IsTwoHanded()) {
            slot = CQVInventory::kSlotRightHand;
            return 3;
        }
        // With a one-handed melee weapon on the right, a second one asked for on the left gives 1,
        // and asked for on the right gives 2. A one-handed ranged weapon does not agree and is
        // sent to the right hand with 2.
        if (agrees && rightRow->IsOneHanded()) {
            return slot == CQVInventory::kSlotLeftHand ? 1 : 2;
        }
        slot = CQVInventory::kSlotRightHand;
        return 2;
    }
    // Both hands are full and the new item pairs with the right one, so it contends only for the
    // slot asked for, which stays unchanged.
    if (agrees) {
        return 2;
    }
    slot = CQVInventory::kSlotRightHand;
    return 3;
}

// Looks at the right hand alone; an empty hand has no row and gives 0.
std::int32_t CQVSCreature::IsWieldingRangedWeapon() const
{
    const CQVBaseItemEntry* const row = RowOf(GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand));
    return row != nullptr && row->RangedWeapon != 0 ? 1 : 0;
}
