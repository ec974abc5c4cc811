// A creature written into a struct and read back as a saved instance keeps
// what it wears, what it carries, what it perceives and the round of the
// fight it was in.
#include <gtest/gtest.h>

#include "resources/CResGFF.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/EquipFixture.h"
#include "support/WarningsLog.h"

namespace {

class CreatureFilesTest : public EquipFixture {
protected:
    CQVSCreature& Companion(float x)
    {
        CQVSCreature& creature = Make<CQVSCreature>(x);
        creature.GetStatistics().Classes[0].ClassId = 0;
        creature.GetStatistics().Classes[0].ClassLevel = 1;
        return creature;
    }
};

TEST_F(CreatureFilesTest, ASavedCreatureKeepsItsItemsAndItsRoundInProgress)
{
    CQVSCreature& fighter = Companion(1.0f);
    CQVSCreature& foe = Companion(2.0f);
    CQVSItem* const sword = NewItem(kSword);
    sword->possessor = fighter.GetId();
    ASSERT_EQ(fighter.EquipItem(CQVInventory::kSlotRightHand, sword, 0, 1, 1), 1);
    CQVSItem* grenades = NewItem(kGrenade, 3);
    ASSERT_EQ(fighter.ReceiveItem(grenades, kInvalidObjectId, kInvalidObjectId, 0), 1);
    fighter.GetCombatRound().InitializeNewRound(foe.GetId(), 0, 0, 0, 0);
    fighter.GetCombatRound().timer = 1200;
    fighter.AddPerceptionEntry(foe.GetId(), 1, 0, 2, 1);

    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "UTC "));
    ASSERT_TRUE(fighter.SaveToGff(file, root));

    CQVSCreature& copy = Make<CQVSCreature>(5.0f);
    ASSERT_EQ(copy.LoadInstance(file, root, 1), 1);
    const CQVSItem* const worn = copy.GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand);
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->baseItem, kSword);
    EXPECT_NE(worn->GetId(), sword->GetId()) << "a saved id a live item holds is not taken";
    EXPECT_EQ(worn->possessor, copy.GetId());
    const CQVItemRepository& carried = copy.GetItemRepository(0);
    ASSERT_EQ(carried.GetCount(), 1);
    EXPECT_EQ(carried.GetItemAt(0)->baseItem, kGrenade);
    EXPECT_EQ(carried.GetItemAt(0)->stackSize, 3);
    EXPECT_EQ(carried.GetItemAt(0)->possessor, copy.GetId());
    const CQVSCombatRound& round = copy.GetCombatRound();
    EXPECT_EQ(round.roundStarted, 1) << "the fight goes on";
    EXPECT_EQ(round.timer, 1200);
    EXPECT_EQ(round.dodgeTarget, foe.GetId());
    const CQVSPerceptionEntry* const seen = copy.FindPerceptionEntry(foe.GetId());
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->flags, fighter.FindPerceptionEntry(foe.GetId())->flags);

    // A creature out of combat keeps an empty round struct and loads idle.
    CResGFF idleFile;
    CResGFFStruct idleRoot;
    ASSERT_TRUE(idleFile.CreateEmpty(idleRoot, "UTC "));
    ASSERT_TRUE(foe.SaveToGff(idleFile, idleRoot));
    CResGFFStruct idleRound;
    ASSERT_TRUE(idleFile.ReadStruct(idleRound, idleRoot, "CombatRoundData"));
    EXPECT_EQ(idleFile.GetFieldCount(idleRound), 0);
    CQVSCreature& idle = Make<CQVSCreature>(6.0f);
    ASSERT_EQ(idle.LoadInstance(idleFile, idleRoot, 1), 1);
    EXPECT_EQ(idle.GetCombatRound().roundStarted, 0);
    EXPECT_EQ(idle.GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand), nullptr);
}

TEST_F(CreatureFilesTest, AnOverlongPerceptionListIsCutWithAWarning)
{
    CQVSCreature& creature = Companion(1.0f);
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "UTC "));
    CResGFFList list;
    ASSERT_TRUE(file.WriteList(list, root, "PerceptionList"));
    for (std::uint32_t id = 1; id <= 1100; ++id) {
        CResGFFStruct element;
        ASSERT_TRUE(file.AppendListItem(element, list, 0));
        file.WriteUInt32(element, 0x10000 + id, "ObjectId");
        file.WriteUInt8(element, 1, "PerceptionData");
    }
    ASSERT_EQ(creature.GetStatistics().Load(file, root), CQVSCreatureStatistics::kLoadOk);
    EXPECT_NE(creature.FindPerceptionEntry(0x10000 + 1024), nullptr);
    EXPECT_EQ(creature.FindPerceptionEntry(0x10000 + 1025), nullptr);
    EXPECT_NE(Zel::Test::ReadWarningsLog().find("\"PerceptionList\" is cut at 1024 entries"), std::string::npos);
}

} // namespace
