// How objects regard each other: the reputation from the faction table and
// the attitude it gives.
#include "server/world/CQVSObject.h"

#include <gtest/gtest.h>

#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/AreaFixture.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "server/world/CQVSFactionRegistry.h"

namespace {

// Puts a guard of faction 1 and a smuggler of faction 2 into one area. Each test then writes the
// table cells it depends on.
class CQVSObjectReputationTest : public AreaFixture {
protected:
    void SetUp() override
    {
        AreaFixture::SetUp();
        MakeArea();
        m_table = m_server->GetFactionRegistry();
        ASSERT_NE(m_table, nullptr);
        // Gives the ids 0 to 3. The size has to be set before any reputation, because writes
        // outside the table are dropped.
        m_table->SetFactionCount(4);
        m_guard = &Make<CQVSCreature>(1.0f);
        m_smuggler = &Make<CQVSCreature>(2.0f);
        m_guard->GetStatistics().FactionID = 1;
        m_smuggler->GetStatistics().FactionID = 2;
    }

    CQVSFactionRegistry* m_table = nullptr;
    CQVSCreature* m_guard = nullptr;
    CQVSCreature* m_smuggler = nullptr;
};

TEST_F(CQVSObjectReputationTest, AnObjectRegardsItselfFullyAndAMissingOneHalfway)
{
    EXPECT_EQ(m_guard->GetReputationToward(m_guard->GetId()), 100);
    EXPECT_EQ(m_guard->GetReputationToward(0x7EFFFFF0), 50);
    EXPECT_EQ(m_guard->GetAttitudeTo(0x7EFFFFF0), CQVSObject::kAttitudeNeutral);
}

TEST_F(CQVSObjectReputationTest, AttitudeFollowsTheOthersReputationAtTheThresholds)
{
    // The guard's attitude to the smuggler is how the smuggler's faction
    // regards the guard's.
    const struct {
        std::int32_t reputation;
        std::int32_t attitude;
    } cases[] = {{0, 2}, {10, 2}, {11, 0}, {89, 0}, {90, 1}, {100, 1}};
    for (const auto& each : cases) {
        // Writes how faction 2 regards faction 1. The smuggler reads this cell as its own
        // reputation and the guard as its attitude: up to 10 gives 2, 11 to 89 gives 0, and from
        // 90 on it is 1.
        m_table->SetReputation(2, 1, each.reputation);
        EXPECT_EQ(m_smuggler->GetReputationToward(m_guard->GetId()), each.reputation);
        EXPECT_EQ(m_guard->GetAttitudeTo(m_smuggler->GetId()), each.attitude) << each.reputation;
    }
    m_table->SetReputation(1, 2, 150);
    EXPECT_EQ(m_guard->GetReputationToward(m_smuggler->GetId()), 100) << "cells hold 0..100";
}

TEST_F(CQVSObjectReputationTest, SteeredCreaturesSpeakForThePlayersRowAndRegardEachOtherFully)
{
    m_table->SetReputation(0, 2, 20);
    // Would be the smuggler's answer if the guard still counted as faction 1. Once the guard is
    // steered, the 20 in row 0 has to win in both directions.
    m_table->SetReputation(2, 1, 70);
    m_guard->playerControlled = 1;
    EXPECT_EQ(m_guard->GetReputationToward(m_smuggler->GetId()), 20);
    EXPECT_EQ(m_smuggler->GetReputationToward(m_guard->GetId()), 20) << "faction 0 has no column: its row answers";
    m_smuggler->playerControlled = 1;
    EXPECT_EQ(m_guard->GetReputationToward(m_smuggler->GetId()), 100);
}

TEST_F(CQVSObjectReputationTest, AnAreaOfEffectStandsForItsCreator)
{
    CQVSAreaOfEffectObject& cloud = Make<CQVSAreaOfEffectObject>(3.0f);
    cloud.SetCreatorId(m_smuggler->GetId());
    // The two directions hold different values, so a lookup that swapped the creator's side with
    // the guard's would show.
    m_table->SetReputation(1, 2, 5);
    m_table->SetReputation(2, 1, 60);
    EXPECT_EQ(m_guard->GetReputationToward(cloud.GetId()), 5);
    EXPECT_EQ(cloud.GetReputationToward(m_guard->GetId()), 60);
    cloud.SetCreatorId(0x7EFFFFF0);
    EXPECT_EQ(cloud.GetReputationToward(m_guard->GetId()), 50) << "a creator that is gone";
}

TEST_F(CQVSObjectReputationTest, ObjectsWithoutAFactionAreRegardedHalfwayAndRegardHalfway)
{
    // Items have no faction at all: neither side of the pair can be looked
    // up, so both regards are the neutral middle.
    CQVSItem& crate = Make<CQVSItem>(4.0f);
    // A crate mistaken for a member of faction 0 would read this 0 in both directions, so the 50s
    // below show that row 0 is not used.
    m_table->SetReputation(0, 1, 0);
    EXPECT_EQ(m_guard->GetReputationToward(crate.GetId()), 50);
    EXPECT_EQ(crate.GetReputationToward(m_guard->GetId()), 50);
    EXPECT_EQ(m_guard->GetAttitudeTo(crate.GetId()), CQVSObject::kAttitudeNeutral);
}

TEST(CQVSFactionRegistryTest, ReadsOfFactionZeroUseItsRowAndUnknownPairsAnswerFifty)
{
    CQVSFactionRegistry table;
    table.SetFactionCount(3);
    table.SetReputation(0, 1, 30);
    table.SetReputation(2, 1, 70);
    // Reads name the faction regarded first and the one regarding it second, the reverse of
    // SetReputation: GetReputation(1, 0) reads the cell written as (0, 1).
    EXPECT_EQ(table.GetReputation(1, 0), 30);
    EXPECT_EQ(table.GetReputation(0, 1), 30);
    EXPECT_EQ(table.GetReputation(1, 2), 70);
    EXPECT_EQ(table.GetReputation(3, 1), 50);
    // Zero is not a valid faction id even though its row can be written and read.
    EXPECT_EQ(table.IsValidFactionId(0), 0);
    EXPECT_EQ(table.IsValidFactionId(2), 1);
    // Values below the range are raised to 0 before they are stored.
    table.SetReputation(1, 2, -5);
    EXPECT_EQ(table.GetReputation(2, 1), 0);
    table.SetReputation(3, 1, 40);
    EXPECT_EQ(table.GetReputation(1, 3), 50) << "a cell outside the table is not written";
}

} // namespace
