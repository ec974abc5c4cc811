/*
 * Pins down the slot rules of an inventory: which masks accept an item, which slot wins when one
 * item sits in two, and what counts as worn. Each test starts from a new inventory and local
 * items. A lookup or removal that finds nothing answers zero or a null pointer.
 */
#include "server/world/CQVInventory.h"

#include <gtest/gtest.h>

#include "server/combat/CQVSItem.h"
#include "support/ServerFixture.h"

namespace {

using Zel::Test::ServerFixture;

class CQVInventoryTest : public ServerFixture {};

TEST_F(CQVInventoryTest, OnlyTheFifteenItemSlotsHoldItems)
{
    CQVSItem item;
    CQVInventory slots;
    // A refused mask leaves no trace in the inventory: 0x30 has two bits set and 0 has none, so
    // neither names a single slot.
    for (const std::uint32_t empty : {0x800u, 0x1000u, 0x2000u, 0x30u, 0u, 0x40000u}) {
        slots.SetEquippedItem(empty, item);
        EXPECT_EQ(slots.GetEquippedItem(empty), nullptr) << empty;
    }
    EXPECT_EQ(slots.HasItemEquipped(&item), 0);
    slots.SetEquippedItem(0x4000, item);
    EXPECT_EQ(slots.GetEquippedItem(0x4000), &item);
    EXPECT_EQ(slots.FindSlotOfItem(&item), 0x4000u);
    EXPECT_EQ(slots.RemoveItem(&item), 1);
    EXPECT_EQ(slots.FindSlotOfItem(&item), 0u);
    EXPECT_EQ(slots.RemoveItem(&item), 0);
}

TEST_F(CQVInventoryTest, AnItemInTwoSlotsIsFoundAndRemovedInTheLowerOneFirst)
{
    CQVSItem item;
    CQVInventory slots;
    // The left hand is filled first, so the right hand wins by its lower slot bit and not by the
    // order of equipping.
    slots.SetEquippedItem(CQVInventory::kSlotLeftHand, item);
    slots.SetEquippedItem(CQVInventory::kSlotRightHand, item);
    EXPECT_EQ(slots.FindSlotOfItem(&item), CQVInventory::kSlotRightHand);
    slots.RemoveItem(&item);
    EXPECT_EQ(slots.GetEquippedItem(CQVInventory::kSlotRightHand), nullptr);
    EXPECT_EQ(slots.GetEquippedItem(CQVInventory::kSlotLeftHand), &item);
}

TEST_F(CQVInventoryTest, ANewInventoryWearsNothingEvenWhenAnItemHasIdZero)
{
    // An empty slot must not be taken for an item whose id is 0.
    CQVSItem item(0);
    ASSERT_EQ(item.GetId(), 0u);
    CQVInventory slots;
    EXPECT_EQ(slots.GetEquippedItem(CQVInventory::kSlotHead), nullptr);
    EXPECT_EQ(slots.HasItemEquipped(&item), 0);
}

TEST_F(CQVInventoryTest, NullIsNeverEquippedEvenAfterASlotWasEmptied)
{
    CQVSItem item;
    CQVInventory slots;
    slots.SetEquippedItem(CQVInventory::kSlotBody, item);
    ASSERT_EQ(slots.RemoveItem(&item), 1);
    EXPECT_EQ(slots.HasItemEquipped(nullptr), 0);
    EXPECT_EQ(slots.FindSlotOfItem(nullptr), 0u);
    EXPECT_EQ(slots.RemoveItem(nullptr), 0);
}

} // namespace
