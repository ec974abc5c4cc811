// The party: companions joining and leaving, selectable slots, the galaxy
// map, experience from the pool and the "Plot" table, and played time on
// the test's clock.
#include "server/app/CQVSPartyState.h"

#include <gtest/gtest.h>

#include <limits>

#include "PartyFixture.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"

// Checks the party through what a caller sees: return codes, counts and the answers for bad slots,
// with m_partyLink recording what goes out to the client's side. A slot has to be available before
// a creature can join it, and this helper prepares one for tests that need a slot without a
// member. Tests that involve the player first join a client and give it a creature to steer.
void PartyFixture::MakeAvailable(std::int32_t slot)
{
    CQVSCreature recruit;
    recruit.tag = "recruit";
    // A slot recruits once, so calling this for a slot that is already available answers 0 and
    // fails the test.
    EXPECT_EQ(Party().MakeNPCAvailable(slot, &recruit), 1);
}

namespace {

class CQVSPartyStateTest : public PartyFixture {};

TEST_F(CQVSPartyStateTest, TwoCompanionsFillThePartyAndAThirdIsRefused)
{
    const CQVSCreature& first = Recruit(1);
    const CQVSCreature& second = Recruit(4);
    CQVSCreature& third = MakeCompanion();
    // Slot 6 is made available so that the full party is the one reason left for refusing the
    // third creature.
    MakeAvailable(6);

    EXPECT_EQ(Party().AddPartyMember(6, third.GetId()), 0);
    EXPECT_EQ(Party().GetMemberCount(), 2);
    // GetMemberSlot takes a position in joining order, not a slot: position 0 holds slot 1,
    // position 1 holds slot 4.
    EXPECT_EQ(Party().GetMemberSlot(0), 1);
    EXPECT_EQ(Party().GetMemberSlot(1), 4);
    EXPECT_FALSE(Party().IsSlotInParty(6));
    EXPECT_TRUE(Party().IsNPCPartyMember(second.GetId()));
    EXPECT_TRUE(m_server->IsPartyMember(first.GetId()));
    EXPECT_FALSE(m_server->IsPartyMember(third.GetId()));
    // Each member joined the client's formation under its client id.
    ASSERT_EQ(m_partyLink.joined.size(), 2u);
    EXPECT_EQ(m_partyLink.joined[0].first, ServerToClientObjectId(first.GetId()));
    EXPECT_TRUE(first.IsPlayerControlled());
}

TEST_F(CQVSPartyStateTest, AMemberJoinsOnlyFromAnAvailableSlotWithItsOwnCreature)
{
    const CQVSCreature& member = Recruit(0);
    CQVSCreature& other = MakeCompanion();
    MakeAvailable(3);
    struct Case {
        const char* what;
        std::int32_t slot;
        ObjectId creature;
    };
    // Each row breaks one condition. Where the slot is wrong, the creature is a valid one that
    // could join; where the creature is wrong, slot 3 is available.
    const Case cases[] = {
        {"slot past 8", 9, other.GetId()},
        {"negative slot", -1, other.GetId()},
        {"slot not available", 5, other.GetId()},
        {"no such creature", 3, 0x7FFF},
        {"already a member", 0, other.GetId()},
        {"creature of another slot", 3, member.GetId()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Party().AddPartyMember(c.slot, c.creature), 0) << c.what;
    }
    EXPECT_EQ(Party().GetMemberCount(), 1);
}

TEST_F(CQVSPartyStateTest, RemovingTheOnlyMemberEndsSoloMode)
{
    JoinClient();
    CQVSCreature& player = MakeCompanion();
    // The player has to be sneaking before Recruit, because solo mode is decided when the first
    // companion joins.
    player.SetStealthMode(1, 0);
    Core().GetPlayers().front()->SetControlledCreature(player.GetId());

    Recruit(2);
    // The first companion to join a sneaking player starts solo mode.
    EXPECT_EQ(Party().GetSoloMode(), 1);
    EXPECT_EQ(Party().RemovePartyMember(7), 0);
    EXPECT_EQ(Party().RemovePartyMember(2), 1);
    EXPECT_EQ(Party().GetMemberCount(), 0);
    EXPECT_EQ(Party().GetSoloMode(), 0);
    EXPECT_EQ(Party().RemovePartyMember(2), 0);
}

TEST_F(CQVSPartyStateTest, RemovingAMemberKeepsTheOthersInJoiningOrder)
{
    Recruit(1);
    Recruit(5);
    EXPECT_EQ(Party().RemovePartyMember(1), 1);
    EXPECT_EQ(Party().GetMemberCount(), 1);
    // The members close up: removing slot 1 from {1, 5} moves slot 5 to position 0, and position
    // 1, now past the end, answers -1.
    EXPECT_EQ(Party().GetMemberSlot(0), 5);
    EXPECT_EQ(Party().GetMemberSlot(1), -1);
}

TEST_F(CQVSPartyStateTest, OnlyAvailableSlotsAreSelectable)
{
    MakeAvailable(3);
    EXPECT_EQ(Party().GetNPCSelectable(3), 1);
    Party().SetNPCSelectable(3, 0);
    EXPECT_EQ(Party().GetNPCSelectable(3), 0);
    Party().SetNPCSelectable(4, 0);
    EXPECT_EQ(Party().GetNPCSelectable(4), CQVSPartyState::kNotSelectable);
    // Slots outside 0 to 8 answer 255, so a caller cannot take every non-zero answer to mean
    // selectable.
    EXPECT_EQ(Party().GetNPCSelectable(9), 255);
    EXPECT_EQ(Party().GetNPCSelectable(-1), 255);
    // Slot 3 still counts although it was made unselectable: being available and being selectable
    // are separate states.
    EXPECT_EQ(Party().CountAvailableNPCs(), 1);
    EXPECT_EQ(Party().ClearNPCAvailability(3), 1);
    EXPECT_EQ(Party().ClearNPCAvailability(3), 0);
}

TEST_F(CQVSPartyStateTest, APlanetIsSelectedOnlyWhenAvailableAndSelectable)
{
    Party().SetPlanetAvailable(2, 1);
    Party().SetPlanetSelectable(2, 1);
    Party().SelectGalaxyMapPlanet(2);
    // Planet 5 is available but was never made selectable, so selecting it is ignored and the
    // earlier choice of 2 stands.
    Party().SetPlanetAvailable(5, 1);
    Party().SelectGalaxyMapPlanet(5);
    EXPECT_EQ(Party().GetSelectedPlanet(), 2);
    Party().SetPlanetAvailable(16, 1);
    EXPECT_EQ(Party().GetPlanetAvailable(16), 0);
    Party().SelectGalaxyMapPlanet(16);
    EXPECT_EQ(Party().GetSelectedPlanet(), 2);
}

TEST_F(CQVSPartyStateTest, PlotExperienceRoundsUpAndShowsInTheStatusSummary)
{
    // 33 % of 150 is 49.5.
    Party().AwardPlotXPByRow(1, 33.0f);
    EXPECT_EQ(Party().GetExperiencePool(), 50);
    // 10 % of 150 is 15, which takes the pool from 50 to 65.
    Party().AwardPlotXPByLabel(CExoText("1"), 10.0f);
    EXPECT_EQ(Party().GetExperiencePool(), 65);
    ASSERT_EQ(m_partyLink.summaries.size(), 2u);
    EXPECT_EQ(m_partyLink.summaries[0], (std::pair<std::int32_t, std::int32_t>{CQVSPartyState::kStatusExperience, 50}));
    // No experience, no award.
    Party().AwardPlotXPByRow(0, 100.0f);
    Party().AwardPlotXPByRow(40, 100.0f);
    Party().AwardPlotXPByLabel(CExoText("nowhere"), 100.0f);
    // Still two summaries: an award that comes to nothing sends none.
    EXPECT_EQ(m_partyLink.summaries.size(), 2u);
    EXPECT_EQ(Party().GetExperiencePool(), 65);
}

TEST_F(CQVSPartyStateTest, AnAwardWithTheNoticeTellsThePlayer)
{
    JoinClient();
    Core().GetPlayers().front()->SetControlledCreature(MakeCompanion().GetId());
    // Drops what joining sent, so that the checks below see the messages of the awards alone.
    m_client.received.clear();
    Party().AwardPartyExperience(30, 0);
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorClientSideMessage).empty());
    Party().AwardPlotXPByRow(1, 10.0f);
    const auto messages = m_client.Take(CQVSMessage::kMajorClientSideMessage);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].minor, CQVSMessage::kFeedbackGeneral);
    BodyReader body(messages[0]);
    EXPECT_EQ(body->ReadUInt16(16), CQVSPartyState::kFeedbackExperience);
    // The award without the notice still counted: 30 from it and 15 from the plot row make 45.
    EXPECT_EQ(Party().GetExperiencePool(), 45);
}

TEST_F(CQVSPartyStateTest, TheExperiencePoolSaturates)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    Party().AwardPlotXPByRow(2, 200.0f);
    EXPECT_EQ(Party().GetExperiencePool(), kMax);
    // The pool is already full, so a plain signed addition here would overflow; the sum has to be
    // limited instead.
    Party().AwardPartyExperience(kMax, 0);
    EXPECT_EQ(Party().GetExperiencePool(), kMax);
    // A negative award is ignored and does not take experience back out of the pool.
    Party().AwardPartyExperience(-5, 0);
    EXPECT_EQ(Party().GetExperiencePool(), kMax);
}

TEST_F(CQVSPartyStateTest, TheNpcTableGivesEachSlotItsShareOfExperience)
{
    EXPECT_DOUBLE_EQ(CQVSPartyState::GetExperienceFraction(2), 0.5);
    EXPECT_DOUBLE_EQ(CQVSPartyState::GetExperienceFraction(CQVSPartyState::kPlayerXPRow), 1.0);
    // A missing row counts in full.
    EXPECT_DOUBLE_EQ(CQVSPartyState::GetExperienceFraction(30), 1.0);
}

TEST_F(CQVSPartyStateTest, PlayedTimeRoundsToTheNearestSecond)
{
    struct Case {
        std::uint64_t microseconds;
        std::int32_t seconds;
    };
    for (const Case c : {Case{1500000, 2}, Case{1400000, 1}, Case{0, 0}}) {
        // The test's clock keeps running from one case to the next. Without the reset the second
        // case would measure 1.5 + 1.4 = 2.9 seconds and read 3 instead of 1.
        Party().ResetPlayTimer();
        AdvanceMicroseconds(c.microseconds);
        EXPECT_EQ(Party().GetPlayedSeconds(), c.seconds) << c.microseconds;
    }
}

TEST_F(CQVSPartyStateTest, ResettingTheFollowStateResetsTheClientFormation)
{
    Party().SetFollowState(3);
    Party().ResetFollowState();
    EXPECT_EQ(Party().GetFollowState(), 0);
    EXPECT_EQ(m_partyLink.followResets, 1);
}

TEST_F(CQVSPartyStateTest, LeaderAndCreatureLookUpsFollowTheSlots)
{
    const CQVSCreature& member = Recruit(7);
    EXPECT_EQ(Party().GetNPCSlotOfCreature(member.GetId()), 7);
    // Slots without a creature hold kInvalidObjectId themselves, so a plain comparison would match
    // one of them; the look-up has to turn this id away first.
    EXPECT_EQ(Party().GetNPCSlotOfCreature(kInvalidObjectId), -1);
    EXPECT_FALSE(Party().IsLeaderNPC(member.GetId()));
    Party().SetLeaderByCreature(member.GetId());
    EXPECT_TRUE(Party().IsLeaderNPC(member.GetId()));
    EXPECT_FALSE(Party().IsLeaderNPC(kInvalidObjectId));
    // This forgets the slots' ids but must not destroy the creatures, since member is read again
    // below.
    Party().ClearNPCCreatureIds();
    EXPECT_FALSE(Party().IsNPCCreature(member.GetId()));
}

} // namespace
