// The tick's recovery of a downed party, in the walk tests' yard: a party
// all down shows its death; downed members get up where they can stand
// after five quiet seconds, never while a hostile that sees a player
// character stands in the area; members more than 40 units from the leader
// go back to their formation spots unless the party walks apart.
#include <gtest/gtest.h>

#include <map>

#include "server/app/CQVSPartyState.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/AreaFixture.h"
#include "server/world/WalkWorld.h"

namespace {

// Plays the client's part for the recovery. Its answers are plain public fields, so a test can
// change them between two ticks.
class RecoveryLink : public CServerClientLink {
public:
    bool IsLoadingModule() const override { return loading; }
    bool IsBlocking() const override { return blocking; }
    void ChangePauseBit(std::uint8_t, bool, const std::vector<ObjectId>&) override {}
    std::vector<ObjectId> GetPartyMemberIds() const override { return party; }
    // The spots are keyed by client id, not server id. An id without an entry returns false and
    // leaves the caller's vector untouched.
    bool GetFormationSpot(ObjectId clientId, Vector& spot) const override
    {
        const auto found = spots.find(clientId);
        if (found == spots.end()) {
            return false;
        }
        spot = found->second;
        return true;
    }
    void StartPartyDeath() override { ++deaths; }

    bool loading = false;
    bool blocking = false;
    std::vector<ObjectId> party;
    std::map<ObjectId, Vector> spots;
    std::int32_t deaths = 0;
};

class PartyRecoveryTest : public WalkWorldFixture {
protected:
    void SetUp() override
    {
        WalkWorldFixture::SetUp();
        SetServerClientLink(&m_link);
        CQVSArea& yard = Yard();
        m_leader = &Creature(yard, {0.5f, 0.5f, 0.0f}, 0.3f);
        m_follower = &Creature(yard, {6.0f, 1.0f, 0.0f}, 0.3f);
        m_leader->SetPlayerCharacter(1);
        m_link.party = {m_leader->GetId(), m_follower->GetId()};
        // One tick with everybody standing starts the quiet count from the clock as it is now, so
        // the waits in the tests measure from a known moment.
        Tick();
    }

    void TearDown() override
    {
        // The link is a member of this fixture, so the server must let go of it before the fixture
        // is destroyed.
        SetServerClientLink(nullptr);
        WalkWorldFixture::TearDown();
    }

    void Tick() { Server().GetCore()->RecoverDownedParty(); }
    // Moves the clock only. Nothing recovers until the next Tick() looks at it.
    void Wait(std::uint64_t ms) { m_time.microseconds += ms * 1000; }
    static void Down(CQVSCreature& creature) { creature.hitPoints = 0; }

    RecoveryLink m_link;
    CQVSCreature* m_leader = nullptr;
    CQVSCreature* m_follower = nullptr;
};

TEST_F(PartyRecoveryTest, APartyAllDownShowsItsDeathEachTick)
{
    Down(*m_follower);
    Tick();
    EXPECT_EQ(m_link.deaths, 0) << "the leader still stands";
    Down(*m_leader);
    Tick();
    Tick();
    // One death for each of the two ticks: the death is asked for again as long as the whole party
    // is down.
    EXPECT_EQ(m_link.deaths, 2);
    // A member with no server creature counts as standing.
    m_link.party.push_back(0x7EFFFF00);
    Tick();
    // Both real members are still at 0 hit points, so the unchanged count comes from the added id
    // alone.
    EXPECT_EQ(m_link.deaths, 2);
}

TEST_F(PartyRecoveryTest, ADownedMemberGetsUpWhereItCanStandAfterFiveQuietSeconds)
{
    // Fallen against the pillar, over [2, 3] x [2, 3].
    m_follower->SetPosition({2.5f, 2.5f, 0.0f});
    Down(*m_follower);
    Tick();
    Wait(5000);
    Tick();
    // The limit is exclusive: 5000 ms leaves the member down, and the one further millisecond
    // below raises it.
    EXPECT_EQ(m_follower->raisable, 0) << "five seconds exactly are not enough";
    EXPECT_FLOAT_EQ(m_follower->GetPosition().x, 2.5f);
    Wait(1);
    Tick();
    EXPECT_EQ(m_follower->raisable, 1);
    const Vector up = m_follower->GetPosition();
    EXPECT_FALSE(up.x >= 2.0f && up.x <= 3.0f && up.y >= 2.0f && up.y <= 3.0f) << "moved off the pillar";
}

TEST_F(PartyRecoveryTest, AStandingPartyOrAClientThatHoldsTheGameBackStartsTheCountAgain)
{
    Down(*m_follower);
    Tick();
    Wait(4000);
    Tick();
    m_follower->hitPoints = 5;
    // A single tick that finds everybody standing is enough to drop the 4000 ms gathered so far.
    Tick();
    Down(*m_follower);
    // Had the count gone on, 4000 + 3000 ms would be past the limit here.
    Wait(3000);
    Tick();
    EXPECT_EQ(m_follower->raisable, 0) << "the earlier four seconds were forgotten";
    m_link.blocking = true;
    Wait(3000);
    Tick();
    EXPECT_EQ(m_follower->raisable, 0) << "nothing happens while the client blocks";
    m_link.blocking = false;
    // The clock has not moved since the blocked tick. 3000 + 3000 ms since the party last stood is
    // already more than five seconds.
    Tick();
    EXPECT_EQ(m_follower->raisable, 1) << "the blocked time counts once the client lets go";
}

TEST_F(PartyRecoveryTest, MembersBeyondFortyUnitsGoBackToTheirFormationSpots)
{
    // The link is asked with client ids, so the spot has to be stored under the converted id.
    const ObjectId follower = ServerToClientObjectId(m_follower->GetId());
    m_link.spots[follower] = Vector{6.0f, 3.0f, 0.0f};
    // The leader lies down far off the yard; the follower is 41 units from
    // it, then exactly 40.
    Down(*m_leader);
    // Both stand at y = 1, so the distance is the difference in x: 6 - (-35) = 41.
    m_leader->SetPosition({-35.0f, 1.0f, 0.0f});
    Tick();
    Wait(5001);
    Tick();
    // Within half a unit, since the member is put near its spot and not necessarily on it.
    EXPECT_NEAR(m_follower->GetPosition().x, 6.0f, 0.5f);
    EXPECT_NEAR(m_follower->GetPosition().y, 3.0f, 0.5f) << "pulled back near its spot";

    m_follower->SetPosition({6.0f, 1.0f, 0.0f});
    // 6 - (-34) = 40. The follower is back at y = 1 and its spot is at y = 3, so y shows whether
    // it was moved.
    m_leader->SetPosition({-34.0f, 1.0f, 0.0f});
    Wait(5001);
    Tick();
    EXPECT_FLOAT_EQ(m_follower->GetPosition().y, 1.0f) << "exactly 40 units stays";

    m_leader->SetPosition({-35.0f, 1.0f, 0.0f});
    // The distance is 41 again, which pulled the follower back before, so solo mode is what keeps
    // it in place.
    Server().GetCore()->GetPartyState().SetSoloMode(1, 0);
    Wait(5001);
    Tick();
    EXPECT_FLOAT_EQ(m_follower->GetPosition().y, 1.0f) << "in solo mode the party walks apart";
}

// Hostiles are told by the faction table of a started server.
class PartyRecoveryHostileTest : public AreaFixture {
protected:
    void SetUp() override
    {
        AreaFixture::SetUp();
        SetServerClientLink(&m_recovery);
        MakeArea();
        m_leader = &Make<CQVSCreature>(0.5f);
        m_follower = &Make<CQVSCreature>(6.0f);
        m_leader->SetPlayerCharacter(1);
        m_area->AttachObject(m_leader->GetId(), 0);
        m_area->AttachObject(m_follower->GetId(), 0);
        m_recovery.party = {m_leader->GetId(), m_follower->GetId()};
        Tick();
    }

    void Tick() { Core().RecoverDownedParty(); }
    void Wait(std::uint64_t ms) { AdvanceMicroseconds(ms * 1000); }
    static void Down(CQVSCreature& creature) { creature.hitPoints = 0; }

    RecoveryLink m_recovery;
    CQVSCreature* m_leader = nullptr;
    CQVSCreature* m_follower = nullptr;
};

TEST_F(PartyRecoveryHostileTest, AHostileWatchingAPlayerCharacterKeepsTheMemberDown)
{
    CQVSFactionRegistry& factions = *m_server->GetFactionRegistry();
    // Three factions have the ids 0 to 2, which covers the follower's 1 and the sniper's 2.
    factions.SetFactionCount(3);
    CQVSCreature& sniper = Make<CQVSCreature>(7.0f);
    m_area->AttachObject(sniper.GetId(), 0);
    sniper.GetStatistics().FactionID = 2;
    m_follower->GetStatistics().FactionID = 1;
    factions.SetReputation(2, 1, 10);
    ASSERT_EQ(sniper.GetReputationToward(m_follower->GetId()), 10);
    // Steps the clock one second at a time, with a tick after each, and returns the second in
    // which the follower became raisable, or 0 if twelve seconds were not enough.
    auto secondsUntilUp = [this]() {
        for (int second = 1; second <= 12; ++second) {
            Wait(1000);
            Tick();
            if (m_follower->raisable != 0) {
                return second;
            }
        }
        return 0;
    };

    // Hostile, but it sees no player character.
    sniper.AddPerceptionEntry(m_follower->GetId(), 1, 1, 0, 0);
    Down(*m_follower);
    Tick();
    // Five steps make exactly 5000 ms, which is not yet enough, so the sixth raises the member.
    EXPECT_EQ(secondsUntilUp(), 6);

    m_follower->hitPoints = 5;
    // Cleared by hand, or the next secondsUntilUp() would stop at its first step on the old value.
    // The tick after it sees a standing party and restarts the count.
    m_follower->raisable = 0;
    Tick();
    sniper.AddPerceptionEntry(m_leader->GetId(), 1, 1, 0, 0);
    Down(*m_follower);
    Tick();
    EXPECT_EQ(secondsUntilUp(), 0) << "twelve seconds watched";

    factions.SetReputation(2, 1, 11);
    // A reputation of 10 is hostile and 11 is not. The twelve watched seconds do not count as
    // quiet: if they did, the member would be up after 1 and not after 6.
    EXPECT_EQ(secondsUntilUp(), 6) << "no longer hostile";
}

} // namespace
