// The server item as an object: its accessors through the base item, its
// events and the cooldowns its per-tick update ends.
#include "server/combat/CQVSItem.h"

#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "server/app/CQVWorldClock.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVInventory.h"

namespace {

// Adds to the item fixture a way to run queued events without advancing the clock, so that only
// what is already due takes effect.
class ItemTest : public ItemFixture {
protected:
    // Delivers the events due now (the clock does not move).
    void Deliver() { RunDueEvents(); }
};

TEST_F(ItemTest, IconNamesAndDamageFlagsComeFromTheBaseItem)
{
    struct Case {
        std::int32_t baseItem;
        std::uint8_t modelVariation;
        std::uint8_t textureVariation;
        const char* icon;
    };
    // The two variations differ, 3 and 9, so the number at the end of the name tells which was
    // used; it is padded to three digits.
    const Case cases[] = {
        {kVest, 3, 9, "ia_vest_m_003"},   // gender-specific, ModelType 0: the model variation
        {kMedpack, 3, 9, "ii_medpack_003"},
        {kArmour, 3, 9, "ia_plate_009"}, // armour: the texture variation
    };
    for (const Case& c : cases) {
        CQVSItem* const item = NewItem(c.baseItem);
        item->modelVariation = c.modelVariation;
        item->textureVariation = c.textureVariation;
        EXPECT_EQ(item->GetIconResName(), CResName(c.icon)) << c.icon;
    }
    EXPECT_EQ(NewItem(kMedpack)->GetDamageFlags(), 8u) << "DamageFlags 0 gives 8";
    EXPECT_EQ(NewItem(1)->GetDamageFlags(), 0x80u);
}

TEST_F(ItemTest, UsingUpAUnitOfAStackOfOneQueuesItsDestruction)
{
    // A stack of two lets the same event show both outcomes: the first takes a unit off, the
    // second meets the last unit.
    CQVSItem* const pair = NewItem(kGrenade, 2);
    pair->possessor = Hero().GetId();
    Hero().GetInventory().SetEquippedItem(CQVInventory::kSlotRightHand, *pair);
    // The total is set by hand so that the change stands out: 100 - 97 leaves 3 as the weight of
    // one unit.
    Hero().equippedWeight = 100;
    pair->HandleEvent(kEventDecrementStackSize, pair->GetId(), nullptr, kDay, kTime);
    EXPECT_EQ(pair->stackSize, 1);
    EXPECT_EQ(Hero().equippedWeight, 97) << "the unit's weight comes off the equipped total";
    EXPECT_TRUE(EventKindsFor(pair->GetId()).empty());

    // The last unit is not subtracted. The item queues its own destruction and lives on until the
    // events are delivered.
    pair->HandleEvent(kEventDecrementStackSize, pair->GetId(), nullptr, kDay, kTime);
    EXPECT_EQ(pair->stackSize, 1) << "never 0";
    EXPECT_EQ(EventKindsFor(pair->GetId()), std::vector<std::uint32_t>{kEventDestroyObject});
    // The id is copied first, because delivering the event destroys the item and the pointer must
    // not be used after that.
    const ObjectId id = pair->GetId();
    Deliver();
    EXPECT_EQ(m_server->FindItem(id), nullptr);
}

TEST_F(ItemTest, OnlyAScriptDestroyOfAPlayersItemIsRecordedInTheSummary)
{
    // Both passes destroy a carried item in the same way and differ only in the event's data, 0 or
    // the script mark.
    for (const std::intptr_t data : {std::intptr_t{0}, CQVSItem::kScriptDestroy}) {
        CQVSItem* item = NewItem(kMedpack);
        Hero().ReceiveItem(item, kInvalidObjectId, kInvalidObjectId, 1);
        ASSERT_EQ(item->possessor, Hero().GetId());
        // Receiving the item may queue events or be reported, so both are cleared away before the
        // destruction.
        ClearEvents();
        const ObjectId id = item->GetId();
        // A delay of 0 days and 0 milliseconds makes the event due at once, so the clock need not
        // move.
        AIMaster().ScheduleEventAfter(0, 0, id, id, kEventDestroyObject, reinterpret_cast<void*>(data));
        Deliver();
        EXPECT_EQ(m_server->FindItem(id), nullptr);
        EXPECT_EQ(Hero().GetItemRepository(1).GetCount(), 0);
    }
    // Two items were destroyed but one entry was made, the one for the pass with the script mark.
    ASSERT_EQ(m_itemLink.statusEvents.size(), 1u);
    EXPECT_EQ(m_itemLink.statusEvents[0], std::make_pair(CQVSItem::kStatusItemDestroyed, 0));

    // An item that may not be destroyed stays.
    CQVSItem* const kept = NewItem(kMedpack);
    kept->destroyable = 0;
    // The event is handled directly, so the item would be gone at the next line if the flag were
    // ignored.
    kept->HandleEvent(kEventDestroyObject, kept->GetId(), nullptr, kDay, kTime);
    EXPECT_EQ(m_server->FindItem(kept->GetId()), kept);
}

TEST_F(ItemTest, ACooldownEndsAfterItsMinutesDaysIncluded)
{
    CQVSItem* const shield = NewItem(kMedpack);
    shield->useProperties = {UseProperty(15)};  // two minutes
    // Spending the use starts the cooldown: the property becomes unusable and the current day is
    // noted as its start.
    shield->SpendUse(0, Hero().GetId());
    EXPECT_EQ(shield->useProperties[0].usable, 0);
    EXPECT_EQ(shield->useProperties[0].cooldownDay, static_cast<std::int32_t>(kDay));

    struct Case {
        std::uint32_t day;
        std::uint32_t time;
        std::int32_t usable;
    };
    const std::uint32_t msPerDay = m_server->GetMainClock()->GetMsPerDay();
    // Two minutes are 120000 ms: one millisecond short the property stays blocked, at 120000 it is
    // free. The days count too, or the third row, with its smaller time of day, would seem not to
    // have passed.
    const Case cases[] = {
        {kDay, kTime + 119999, 0},
        {kDay, kTime + 120000, 1},
        {kDay + 1, 0, 1},       // a day later, with a smaller time of day
        {kDay - 1, kTime, 0},   // a start later than now has not passed
    };
    for (const Case& c : cases) {
        ASSERT_LT(c.time, msPerDay);
        // Only the usable flag is reset; every row is measured against the start noted by the one
        // SpendUse above.
        shield->useProperties[0].usable = 0;
        SetWorldTime(c.day, c.time);
        shield->RunAiTick();
        EXPECT_EQ(shield->useProperties[0].usable, c.usable) << c.day << " " << c.time;
    }

    // An item whose only use property sits in an uninstalled upgrade slot
    // does nothing.
    shield->useProperties[0].usable = 0;
    shield->useProperties[0].upgradeSlot = 3;
    // Two days later the cooldown has long run out, so the uninstalled slot is the only thing that
    // keeps the flag at 0.
    SetWorldTime(kDay + 2, 0);
    shield->RunAiTick();
    EXPECT_EQ(shield->useProperties[0].usable, 0);
}

TEST_F(ItemTest, PlacingInAnAreaAttachesAndRemovingDetaches)
{
    CQVSItem* const item = NewItem(kMedpack);
    item->PlaceInArea(m_area.get(), 0, Vector{3.0f, 4.0f, 0.0f});
    EXPECT_EQ(item->GetAreaId(), m_area->GetId());
    EXPECT_FLOAT_EQ(item->GetPosition().x, 3.0f);
    // A null area takes the item out of its area, and the position is then the one passed along,
    // here the origin.
    item->PlaceInArea(nullptr, 0, Vector{});
    EXPECT_EQ(item->GetAreaId(), kInvalidObjectId);
    EXPECT_FLOAT_EQ(item->GetPosition().x, 0.0f);
}

} // namespace
