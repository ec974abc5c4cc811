// The records of what each player's client was last sent: they start
// unsent, walk their lists in the writer's order, and go back to unsent
// when the player's controlled creature or inventory screen changes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ServerCoreFixture.h"
#include "server/app/CQVSLastUpdate.h"
#include "server/app/CQVSPlayer.h"

namespace {

using Items = CQVSLastUpdateItems;

// Each list is walked from the newest entry to the oldest, and an entry with an unknown list type
// is dropped without an error.
TEST(LastUpdateItemsTest, EntriesComeBackInTheReverseOfTheirAddingByType)
{
    Items items;
    // A new record holds no item and a count of -1 in each slot, which marks the slot as unsent.
    for (std::int32_t slot = 0; slot < Items::kEquipmentSlots; ++slot) {
        EXPECT_EQ(items.equippedItem[static_cast<std::size_t>(slot)], kInvalidObjectId);
        EXPECT_EQ(items.equippedCount[static_cast<std::size_t>(slot)], -1);
    }
    items.AddEntry(11, Items::kInventoryList, 1, 50);
    items.AddEntry(12, Items::kInventoryList, 5, 10);
    items.AddEntry(13, Items::kContainerList, 1, 7);
    // Type 3 lies just past the last list and -1 just before the first; neither adds to a list.
    items.AddEntry(14, 3, 1, 7);
    items.AddEntry(15, -1, 1, 7);
    EXPECT_EQ(items.GetCount(Items::kInventoryList), 2u);
    EXPECT_EQ(items.GetCount(Items::kContainerList), 1u);
    EXPECT_EQ(items.GetCount(Items::kThirdList), 0u);
    EXPECT_EQ(items.GetCount(3), 0u) << "type 3 adds nothing";

    std::vector<ObjectId> walked;
    Items::Position position;
    // Despite its name, the head is the entry added last, and the previous one is the next older.
    // The position is filled by the first call and moved by the second, so 12 comes before 11.
    for (Items::Entry* entry = items.GetHeadPosition(Items::kInventoryList, position); entry != nullptr;
         entry = items.GetPrevPosition(Items::kInventoryList, position)) {
        walked.push_back(entry->item);
    }
    EXPECT_EQ(walked, (std::vector<ObjectId>{12, 11}));
    EXPECT_EQ(items.GetHeadPosition(3, position), nullptr);

    // The walk has run off the end, so the position is set again before it is used to remove. That
    // takes out the newest entry, 12, and leaves 11 with its stack size and cost as they were.
    items.GetHeadPosition(Items::kInventoryList, position);
    items.RemoveAt(Items::kInventoryList, position);
    Items::Entry* const left = items.GetHeadPosition(Items::kInventoryList, position);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->item, 11u);
    EXPECT_EQ(left->stackSize, 1);
    EXPECT_EQ(left->cost, 50);
}

// There are two slots, 0 and 1. What is stored for slot 2 is lost, and reading it gives -1 for a
// power and 0 for a caster value, as for something that was not set.
TEST(LastUpdateCreatureTest, PowersAndCasterValuesAnswerOnlyForTheirSlots)
{
    CQVSLastUpdateCreature creature;
    creature.AppendPower(0, 40);
    creature.AppendPower(1, 41);
    creature.AppendPower(2, 42);
    EXPECT_EQ(creature.GetPower(0, 0), 40);
    EXPECT_EQ(creature.GetPower(0, 1), -1) << "past the end";
    EXPECT_EQ(creature.GetPower(1, 0), 41);
    EXPECT_EQ(creature.GetPower(2, 0), -1);
    creature.SetCasterValue(1, 9);
    creature.SetCasterValue(2, 9);
    EXPECT_EQ(creature.GetCasterValue(1), 9);
    EXPECT_EQ(creature.GetCasterValue(0), 0);
    EXPECT_EQ(creature.GetCasterValue(2), 0) << "slot 2";
    creature.ClearKnownPowers();
    EXPECT_EQ(creature.GetPower(0, 0), -1);
}

using LastUpdatePlayerTest = PlayerWithRulesFixture;

TEST_F(LastUpdatePlayerTest, AnotherControlledCreatureStartsTheRecordUnsent)
{
    EXPECT_EQ(Player().GetCharacterSnapshot(), nullptr) << "none before the first character record";
    // Creates the record and hands back a reference to it, so a power can be added at once.
    Player().ResetCharacterSnapshot().AppendPower(0, 5);
    ASSERT_NE(Player().GetCharacterSnapshot(), nullptr);
    // The record describes the creature controlled before. Dropping it makes the next comparison
    // start from nothing, not from another creature's values.
    Player().SetControlledCreature(78);
    EXPECT_EQ(Player().GetCharacterSnapshot(), nullptr);
}

// What counts is the change of the flag from 1 to 0, not the value 0 itself.
TEST_F(LastUpdatePlayerTest, ClosingTheInventorySendsItAndTheEquipmentInFull)
{
    Items& items = Player().GetLastUpdateItems();
    items.equippedItem[2] = 40;
    items.AddEntry(41, Items::kInventoryList, 1, 1);
    items.AddEntry(42, Items::kContainerList, 1, 1);
    Player().SetInventoryFlag(0);
    EXPECT_EQ(items.equippedItem[2], 40u) << "clear to clear changes nothing";
    // Now the flag really goes up and down. Closing forgets the equipment and the inventory list,
    // so both count as unsent again.
    Player().SetInventoryFlag(1);
    Player().SetInventoryFlag(0);
    EXPECT_EQ(items.equippedItem[2], kInvalidObjectId);
    EXPECT_EQ(items.GetCount(Items::kInventoryList), 0u);
    EXPECT_EQ(items.GetCount(Items::kContainerList), 1u) << "the open container's list stays";

    // A sent object's record is found by its id until it goes.
    EXPECT_EQ(Player().FindSentObjectState(9), nullptr);
    CQVSLastUpdateObject& record = Player().AddSentObjectState(9);
    EXPECT_EQ(record.objectId, 9u);
    EXPECT_EQ(record.area, kInvalidObjectId);
    // Adding an id a second time returns the same record, not a fresh one, so what was noted as
    // sent is not lost and no id has two records.
    EXPECT_EQ(&Player().AddSentObjectState(9), &record);
    EXPECT_EQ(Player().FindSentObjectState(9), &record);
    Player().RemoveSentObjectState(9);
    EXPECT_EQ(Player().FindSentObjectState(9), nullptr);
}

} // namespace
