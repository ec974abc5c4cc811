// Uses and charges: what one use costs, when a used-up item goes, and the
// compact uses update the possessor's player receives.
#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "net/CQVMessage.h"

namespace {

// Spends uses of items belonging to the player's creature and checks three results: the item's own
// counters, whether its destruction was queued, and the bytes of the uses update sent to the
// client. Items come from Usable, change through SpendUse or SyncPropertyUses, and are then read
// directly or through UsesUpdates. Taking the updates empties what was received, so a check for
// silence must follow a call that took the earlier ones. The cost value given to UseProperty
// decides which counter pays: stack, charges or uses per day.
class ItemUsesTest : public ItemFixture {
protected:
    // An item of the player's creature with the use properties.
    CQVSItem* Usable(std::int32_t baseItem, std::vector<CQVItemPropertyEntry> uses, std::int32_t stack = 1)
    {
        CQVSItem* const item = NewItem(baseItem, stack);
        item->useProperties = std::move(uses);
        // Only the possessor id is set; the item is not put into the hero's repository. The id
        // ties it to the player who receives the updates.
        item->possessor = Hero().GetId();
        return item;
    }

    bool DestructionQueued(const CQVSItem& item) const
    {
        const std::vector<std::uint32_t> kinds = EventKindsFor(item.GetId());
        // Both the flag and the event are required, so false means at least one is absent. The
        // event is only looked up in the queue, not delivered, so tests can still read the item
        // afterwards.
        return item.HasFlag(CQVSItem::kFlagDeleting) &&
               std::find(kinds.begin(), kinds.end(), kEventDestroyObject) != kinds.end();
    }

    // The bodies of the uses updates sent since the last call.
    std::vector<std::vector<std::uint8_t>> UsesUpdates()
    {
        std::vector<std::vector<std::uint8_t>> bodies;
        for (const auto& message : m_client.Take(CQVSMessage::kMajorItemUses)) {
            bodies.push_back(message.body);
        }
        return bodies;
    }
};

TEST_F(ItemUsesTest, ChargesPayForUsesUntilNoChargePropertyIsLeft)
{
    CQVSItem* const rifle = Usable(kMedpack, {UseProperty(2)});
    rifle->charges = 7;
    EXPECT_EQ(rifle->GetUsesLeft(0), 1);
    // Cost 2 takes five charges: 7 hold one whole use, and spending it leaves 2. That is too few
    // for another, so the property stops being usable.
    rifle->SpendUse(0, Hero().GetId());
    EXPECT_EQ(rifle->charges, 2);
    EXPECT_EQ(rifle->useProperties[0].usable, 0);
    EXPECT_TRUE(DestructionQueued(*rifle));

    // Another charge property still usable keeps the item; charges below
    // one use stay as they are.
    CQVSItem* const pistol = Usable(kMedpack, {UseProperty(2), UseProperty(6)});
    pistol->charges = 3;
    pistol->SpendUse(0, Hero().GetId());
    EXPECT_EQ(pistol->charges, 3);
    EXPECT_EQ(pistol->useProperties[0].usable, 0);
    EXPECT_EQ(pistol->useProperties[1].usable, 1);
    EXPECT_FALSE(DestructionQueued(*pistol));
    // Cost 6 takes one charge a use, so 3 charges count as three uses.
    EXPECT_EQ(pistol->GetUsesLeft(1), 3);
}

TEST_F(ItemUsesTest, ASingleUseStackLastsOneUsePerUnit)
{
    CQVSItem* const stack = Usable(kMedpack, {UseProperty(1)}, 3);
    for (std::int32_t use = 0; use < 2; ++use) {
        stack->SpendUse(0, Hero().GetId());
        EXPECT_FALSE(DestructionQueued(*stack));
    }
    EXPECT_EQ(stack->stackSize, 1);
    EXPECT_EQ(stack->GetUsesLeft(0), 1);
    stack->SpendUse(0, Hero().GetId());
    EXPECT_TRUE(DestructionQueued(*stack));
    EXPECT_EQ(stack->useProperties[0].usable, 0);

    // An item of a type used up with its use goes at once, stack or not.
    CQVSItem* const grenades = Usable(kGrenade, {UseProperty(1)}, 2);
    grenades->SpendUse(0, Hero().GetId());
    EXPECT_EQ(grenades->stackSize, 1);
    EXPECT_TRUE(DestructionQueued(*grenades));
}

TEST_F(ItemUsesTest, UsesPerDayAndUnlimitedUses)
{
    CQVItemPropertyEntry daily = UseProperty(8);
    daily.usesPerDay = 1;
    CQVSItem* const kit = Usable(kGrenade, {daily, UseProperty(7)});
    kit->SpendUse(0, Hero().GetId());
    EXPECT_EQ(kit->useProperties[0].usesPerDay, 0);
    EXPECT_EQ(kit->useProperties[0].usable, 0);
    EXPECT_FALSE(DestructionQueued(*kit)) << "the last daily use keeps the item";

    kit->SpendUse(1, Hero().GetId());
    EXPECT_FALSE(DestructionQueued(*kit));
    // Zero does not mean used up here: cost 7 has no counter to report.
    EXPECT_EQ(kit->GetUsesLeft(1), 0);
}

TEST_F(ItemUsesTest, InfiniteUsesChangeNothing)
{
    m_itemLink.infiniteUses = true;
    CQVSItem* const stack = Usable(kGrenade, {UseProperty(1), UseProperty(15)}, 1);
    // Discards anything sent during setup, so the empty check at the end covers just the two
    // SpendUse calls.
    UsesUpdates();
    stack->SpendUse(0, Hero().GetId());
    stack->SpendUse(1, Hero().GetId());
    EXPECT_EQ(stack->stackSize, 1);
    EXPECT_EQ(stack->useProperties[1].usable, 1);
    EXPECT_FALSE(DestructionQueued(*stack));
    EXPECT_TRUE(UsesUpdates().empty());
}

TEST_F(ItemUsesTest, TheUsesUpdateSendsOnlyChangedCounts)
{
    std::vector<CQVItemPropertyEntry> uses(7, UseProperty(7));
    // This eighth property has index 7 and so owns bit 7 of both masks.
    uses.push_back(UseProperty(6));
    CQVSItem* const device = Usable(kMedpack, uses);
    device->charges = 5;
    device->SyncPropertyUses();
    const std::vector<std::vector<std::uint8_t>> first = UsesUpdates();
    ASSERT_EQ(first.size(), 1u);
    device->SyncPropertyUses();
    EXPECT_TRUE(UsesUpdates().empty()) << "nothing changed";

    device->charges = 4;
    device->SyncPropertyUses();
    const std::vector<std::vector<std::uint8_t>> second = UsesUpdates();
    ASSERT_EQ(second.size(), 1u);
    CQVMessage reader;
    // The body holds eight bytes of client object id, a byte of usable bits, a byte of
    // changed-count bits, then the changed count: 4 charges at one a use.
    reader.BeginRead(second[0].data(), static_cast<std::uint32_t>(second[0].size()), 0, 0);
    EXPECT_EQ(reader.ReadUInt64(), ServerToClientObjectId(device->GetId()));
    EXPECT_EQ(reader.ReadUInt8(8), 0xFF) << "every property usable";
    EXPECT_EQ(reader.ReadUInt8(8), 0x80) << "only count 7 changed";
    EXPECT_EQ(reader.ReadUInt8(8), 4);
    EXPECT_EQ(device->sentUsesCounts[7], 4);
}

} // namespace

namespace {

TEST_F(ItemUsesTest, EachKindOfCostReadiesItsPropertyAndAMaskAloneIsTenBytes)
{
    // Cost 1 by its Useable flag, 2-6 by the charges, 8-12 by the uses per
    // day, 7 and 13-18 always; 19 and another kind of property never.
    CQVItemPropertyEntry other = UseProperty(7);
    other.kind = 0;
    CQVItemPropertyEntry perDay = UseProperty(8);
    perDay.usesPerDay = 2;
    const std::vector<CQVItemPropertyEntry> uses = {UseProperty(1), UseProperty(3), perDay,        UseProperty(7),
                                                    UseProperty(13), UseProperty(18), UseProperty(19), other};
    CQVSItem* const device = Usable(kMedpack, uses);
    device->charges = 1;
    device->SyncPropertyUses();
    const auto first = UsesUpdates();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_GE(first[0].size(), 10u);
    // Byte 8 follows the id. Properties 0 to 5 are ready, giving binary 00111111; indexes 6 and 7
    // stay clear. One charge is enough to ready cost 3.
    EXPECT_EQ(first[0][8], 0x3F);

    // Only property 3 (cost 7) left: its bit goes, no count changes.
    CQVSItem* const lamp = Usable(kMedpack, {UseProperty(7)});
    lamp->SyncPropertyUses();
    const auto lit = UsesUpdates();
    ASSERT_EQ(lit.size(), 1u);
    // The update is sent because the usable bit is new, but the count stays 0, so no count byte
    // follows: 8 + 1 + 1 = 10.
    EXPECT_EQ(lit[0].size(), 10u) << "the id and the two masks";
    EXPECT_EQ(lit[0][8], 0x01);
    EXPECT_EQ(lit[0][9], 0x00);
}

} // namespace
