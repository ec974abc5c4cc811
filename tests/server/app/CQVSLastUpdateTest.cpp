// The records of what each player's client was last sent: they start
// unsent, walk their lists in the writer's order, and go back to unsent
// when the player's controlled creature or inventory screen changes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ServerCoreFixture.h"
#include "server/app/CQVSLastUpdate.h"
#include "server/app/CQVSPlayer.h"
#include "server/rules/CQVCombatInfoData.h"
#include "server/rules/CQVRules.h"

namespace {

using Items = CQVSLastUpdateItems;

TEST(LastUpdateItemsTest, EntriesComeBackInTheReverseOfTheirAddingByType)
{
    Items items;
    for (std::int32_t slot = 0; slot < Items::kEquipmentSlots; ++slot) {
        EXPECT_EQ(items.equippedItem[static_cast<std::size_t>(slot)], kInvalidObjectId);
        EXPECT_EQ(items.equippedCount[static_cast<std::size_t>(slot)], -1);
    }
    items.AddEntry(11, Items::kInventoryList, 1, 50);
    items.AddEntry(12, Items::kInventoryList, 5, 10);
    items.AddEntry(13, Items::kContainerList, 1, 7);
    items.AddEntry(14, 3, 1, 7);
    items.AddEntry(15, -1, 1, 7);
    EXPECT_EQ(items.GetCount(Items::kInventoryList), 2u);
    EXPECT_EQ(items.GetCount(Items::kContainerList), 1u);
    EXPECT_EQ(items.GetCount(Items::kThirdList), 0u);
    EXPECT_EQ(items.GetCount(3), 0u) << "type 3 adds nothing";

    std::vector<ObjectId> walked;
    Items::Position position;
    for (Items::Entry* entry = items.GetHeadPosition(Items::kInventoryList, position); entry != nullptr;
         entry = items.GetPrevPosition(Items::kInventoryList, position)) {
        walked.push_back(entry->item);
    }
    EXPECT_EQ(walked, (std::vector<ObjectId>{12, 11}));
    EXPECT_EQ(items.GetHeadPosition(3, position), nullptr);

    items.GetHeadPosition(Items::kInventoryList, position);
    items.RemoveAt(Items::kInventoryList, position);
    Items::Entry* const left = items.GetHeadPosition(Items::kInventoryList, position);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->item, 11u);
    EXPECT_EQ(left->stackSize, 1);
    EXPECT_EQ(left->cost, 50);
}

TEST(LastUpdateCreatureTest, PowersAndClassBytesAnswerOnlyForTheirSlots)
{
    CQVSLastUpdateCreature creature;
    creature.AppendPower(0, 40);
    creature.AppendPower(1, 41);
    creature.AppendPower(2, 42);
    EXPECT_EQ(creature.GetPower(0, 0), 40);
    EXPECT_EQ(creature.GetPower(0, 1), -1) << "past the end";
    EXPECT_EQ(creature.GetPower(1, 0), 41);
    EXPECT_EQ(creature.GetPower(2, 0), -1);
    creature.SetClassByte(1, 0, 9);
    creature.SetClassByte(0, 1, 9);
    creature.SetClassByte(2, 0, 9);
    EXPECT_EQ(creature.GetClassByte(1, 0), 9);
    EXPECT_EQ(creature.GetClassByte(1, 1), 0) << "the flag set";
    EXPECT_EQ(creature.GetClassByte(0, 0), 0);
    EXPECT_EQ(creature.GetClassByte(2, 0), 0) << "slot 2";
    creature.actionSlots[3].type = 5;
    creature.ResetAll();
    EXPECT_EQ(creature.GetPower(0, 0), -1);
    EXPECT_EQ(creature.GetClassByte(1, 0), 0);
    EXPECT_EQ(creature.actionSlots[3].type, -1);
    EXPECT_EQ(creature.actionSlots[3].target, kInvalidObjectId);
}

using LastUpdatePlayerTest = PlayerWithRulesFixture;

TEST_F(LastUpdatePlayerTest, AFreshStatisticsRecordSendsEveryGroup)
{
    CQVSLastUpdateStats& stats = Player().GetLastUpdateStats();
    const std::size_t skills = GetRules()->GetSkillCount();
    ASSERT_GT(skills, 0u);
    EXPECT_EQ(stats.skillRanks, std::vector<std::int8_t>(skills, CQVSLastUpdateStats::kUnsent))
        << "one rank per row of the skills table";

    // Real statistics, the combat figures apart from their defaults.
    CQVSLastUpdateStats::Live live;
    live.abilities.fill(10);
    live.abilityBytes.fill(0);
    live.values.fill(0);
    live.saves = {2, 1, 3};
    live.maxValue = 12;
    live.baseAttack = 1;
    CQVCombatInfoData combat;
    CQVCombatInfoData defaults;
    combat.onHandAttackMod = 3;
    live.combatInfo = &combat;
    live.skillRanks.assign(skills, 0);
    const std::uint32_t all = CQVSLastUpdateStats::kGroupAbilities | CQVSLastUpdateStats::kGroupFortitude |
                              CQVSLastUpdateStats::kGroupWill | CQVSLastUpdateStats::kGroupReflex |
                              CQVSLastUpdateStats::kGroupMaxValue | CQVSLastUpdateStats::kGroupBaseAttack |
                              CQVSLastUpdateStats::kGroupCombatInfo | CQVSLastUpdateStats::kGroupSkills |
                              CQVSLastUpdateStats::kGroupFeats;
    EXPECT_EQ(stats.Compare(live, 255), all);
    EXPECT_EQ(stats.changedSkills, static_cast<std::int32_t>((1u << skills) - 1));
    // The selector narrows the comparison to one part.
    EXPECT_EQ(stats.Compare(live, 2), CQVSLastUpdateStats::kGroupFeats);

    // Stored back, nothing differs; a copy of the combat figures is kept.
    stats.abilities = live.abilities;
    stats.saves = live.saves;
    stats.SetCombatInfo(combat);
    EXPECT_EQ(stats.Compare(live, 0) & (CQVSLastUpdateStats::kGroupFortitude | CQVSLastUpdateStats::kGroupCombatInfo),
              0u);
    EXPECT_EQ(defaults.Differs(*stats.combatInfo), 1);

    // Another controlled creature starts the records unsent again.
    Player().statsCreature = 77;
    Player().GetLastUpdateCreature().AppendPower(0, 5);
    Player().SetControlledCreature(78);
    EXPECT_EQ(Player().statsCreature, kInvalidObjectId);
    EXPECT_EQ(Player().GetLastUpdateStats().saves[0], CQVSLastUpdateStats::kUnsent);
    EXPECT_EQ(Player().GetLastUpdateCreature().GetPower(0, 0), -1);
}

TEST_F(LastUpdatePlayerTest, ClosingTheInventorySendsItAndTheEquipmentInFull)
{
    Items& items = Player().GetLastUpdateItems();
    items.equippedItem[2] = 40;
    items.AddEntry(41, Items::kInventoryList, 1, 1);
    items.AddEntry(42, Items::kContainerList, 1, 1);
    Player().SetInventoryFlag(0);
    EXPECT_EQ(items.equippedItem[2], 40u) << "clear to clear changes nothing";
    Player().SetInventoryFlag(1);
    Player().SetInventoryFlag(0);
    EXPECT_EQ(items.equippedItem[2], kInvalidObjectId);
    EXPECT_EQ(items.GetCount(Items::kInventoryList), 0u);
    EXPECT_EQ(items.GetCount(Items::kContainerList), 1u) << "the open container's list stays";

    // A sent object's record is found by its id until it goes.
    EXPECT_EQ(Player().FindSentObjectState(9), nullptr);
    CQVSLastUpdateObject& record = Player().AddSentObjectState(9);
    EXPECT_EQ(record.made, 1);
    EXPECT_EQ(record.lastValue, -1);
    EXPECT_EQ(&Player().AddSentObjectState(9), &record);
    EXPECT_EQ(Player().FindSentObjectState(9), &record);
    Player().RemoveSentObjectState(9);
    EXPECT_EQ(Player().FindSentObjectState(9), nullptr);
}

} // namespace
