// A creature's faction standing and the party invitations it sends,
// answers and lets lapse.
#include <gtest/gtest.h>

#include "server/app/CServerExoApp.h"
#include "server/combat/ItemFixture.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSFactionRegistry.h"

namespace {

class CreatureFactionTest : public ItemFixture {
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        Registry().LoadForModule();
        m_leader = &Make<CQVSCreature>(1.0f);
        // Leader and hero start in different factions, so an accepted invitation shows as the
        // hero's FactionID going from 1 to 2.
        Registry().GetFactionById(2)->EnrollMember(m_leader->GetId(), 1);
        Registry().GetFactionById(1)->EnrollMember(Hero().GetId(), 1);
        // Drops the messages gathered so far, so the expiry test sees only its own.
        Feedback();
    }

    CQVSFactionRegistry& Registry() { return *m_server->GetFactionRegistry(); }
    // Sets the clock to an offset from the starting time and does not add to the current one:
    // At(30001) after At(30000) is one millisecond later.
    void At(std::uint32_t ms, std::uint32_t days = 0) { SetWorldTime(kDay + days, kTime + ms); }
    void Invite()
    {
        // Each invitation is sent at offset 0, so a later At gives its age directly.
        At(0);
        ASSERT_EQ(Registry().GetFactionById(2)->InviteMember(Hero().GetId(), m_leader->GetId()), 1);
    }

    CQVSCreature* m_leader = nullptr;
};

TEST_F(CreatureFactionTest, AnInvitationCanBeAcceptedForThirtySecondsAndNoLonger)
{
    Invite();
    EXPECT_EQ(Hero().partyInvitationPending, 1);
    // The limit is inclusive: 30000 ms is accepted here and 30001 ms is refused below.
    At(30000);
    EXPECT_EQ(Hero().AnswerPartyInvitation(CQVSCreature::kAnswerAccept, m_leader->GetId()), 1);
    EXPECT_EQ(Hero().GetStatistics().FactionID, 2);
    EXPECT_EQ(Hero().partyInvitationPending, 0);
    EXPECT_EQ(Hero().partyInviterId, kInvalidObjectId);
    EXPECT_EQ(m_leader->GetSentInvitationCount(), 0);

    // Accepting moved the hero to faction 2, so it goes back to 1 before it is invited again.
    Registry().GetFactionById(1)->EnrollMember(Hero().GetId(), 1);
    Invite();
    At(30001);
    EXPECT_EQ(Hero().AnswerPartyInvitation(CQVSCreature::kAnswerAccept, m_leader->GetId()), 0);
    EXPECT_EQ(m_leader->GetSentInvitationCount(), 0) << "the stale entry goes";
    EXPECT_EQ(Hero().GetStatistics().FactionID, 1);

    // A whole day later is not a moment later.
    Invite();
    // The time of day equals that of the invitation. A check that ignored the day would see an age
    // of 0 and accept.
    At(0, 1);
    EXPECT_EQ(Hero().AnswerPartyInvitation(CQVSCreature::kAnswerAccept, m_leader->GetId()), 0);
}

TEST_F(CreatureFactionTest, ADeclineBlocksTheInviterForSixtySeconds)
{
    Invite();
    // A refused answer leaves the invitation open, which is why the decline that follows still
    // succeeds.
    EXPECT_EQ(Hero().AnswerPartyInvitation(7, m_leader->GetId()), 0) << "an unknown answer";
    EXPECT_EQ(Hero().AnswerPartyInvitation(CQVSCreature::kAnswerDecline, m_leader->GetId()), 1);
    EXPECT_EQ(Hero().GetStatistics().FactionID, 1);
    At(60000);
    EXPECT_EQ(Hero().HasDeclinedInviter(m_leader->GetId()), 1);
    At(60001);
    EXPECT_EQ(Hero().HasDeclinedInviter(m_leader->GetId()), 0);
    // The question itself removes the entry once it has run out; no heartbeat is needed.
    EXPECT_TRUE(Hero().declinedInviters.empty());
}

TEST_F(CreatureFactionTest, TheHeartbeatsExpiryTellsTheInviteeItsInvitationLapsed)
{
    Invite();
    At(30000);
    m_leader->ExpirePartyInvitations();
    EXPECT_EQ(m_leader->GetSentInvitationCount(), 1);
    At(30001);
    m_leader->ExpirePartyInvitations();
    EXPECT_EQ(m_leader->GetSentInvitationCount(), 0);
    EXPECT_EQ(Hero().partyInvitationPending, 0);
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{CQVSCreature::kFeedbackInvitationLapsed});
}

TEST_F(CreatureFactionTest, AdjustingMovesTheFactionsViewOfTheOther)
{
    CQVSFactionRegistry& registry = Registry();
    // The setter and the getter take the factions in opposite order. The 50 set with (2, 4) is
    // read with (4, 2), giving 50 - 30 - 5 = 15, and the 90 set with (4, 2) is read with (2, 4).
    registry.SetReputation(2, 4, 50);
    registry.SetReputation(4, 2, 90);
    m_leader->AdjustFactionReputation(4, -30);
    m_leader->AdjustFactionReputation(4, -5);
    EXPECT_EQ(registry.GetReputation(4, 2), 15);
    EXPECT_EQ(registry.GetReputation(2, 4), 90) << "the other direction stays";
    m_leader->AdjustFactionReputation(2, -30);
    m_leader->AdjustFactionReputation(99, -30);
    EXPECT_EQ(registry.GetReputation(2, 2), 100) << "its own faction and unknown ones stay";
}

} // namespace
