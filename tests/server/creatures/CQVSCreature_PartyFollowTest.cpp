// Party followers walking the leader's trail in the client's formation: the
// leader never follows, the follower's speed rules, the guard on a frame's
// mode steps and the follower moving up behind a walking leader.
#include <gtest/gtest.h>

#include <cmath>

#include "game/CQVParty.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/WalkWorld.h"

namespace {

constexpr std::int32_t kFrameMs = 50;
constexpr std::int32_t kModeRestart = -1;
constexpr std::int32_t kModeToFormation = 4;
constexpr std::int32_t kModeResume = 5;

class PartyLink : public CServerClientLink {
public:
    bool IsLoadingModule() const override { return false; }
    bool IsBlocking() const override { return false; }
    void ChangePauseBit(std::uint8_t, bool, const std::vector<ObjectId>&) override {}
    CQVParty* GetClientParty() override { return &party; }
    std::vector<ObjectId> GetPartyMemberIds() const override
    {
        std::vector<ObjectId> ids;
        for (std::int32_t index = 0; index < party.GetMemberCount(); ++index) {
            ids.push_back(ClientToServerObjectId(party.GetMemberId(index)));
        }
        return ids;
    }

    CQVParty party;
};

// A leader and a follower in the yard: room 0 over [0, 4] x [0, 4] with a
// pillar over [2, 3] x [2, 3], room 1 open floor over [4, 8] x [0, 4]. The
// follower holds the formation's second place, which walks 1.5 behind and
// 1.5 to the right of the trail.
class PartyFollowTest : public WalkWorldFixture {
protected:
    void SetUp() override
    {
        WalkWorldFixture::SetUp();
        m_server->GetCore()->module = std::make_unique<CQVSModule>();
        m_yard = &Yard();
        m_server->GetCore()->module->SetCurrentArea(m_yard);
        m_previousLink = GetServerClientLink();
        SetServerClientLink(&m_link);
        m_leader = &Walker({0.5f, 1.8f, 0.0f});
        m_follower = &Walker({0.5f, 0.3f, 0.0f});
        CQVParty& party = m_link.party;
        party.AddMember(ServerToClientObjectId(m_leader->GetId()));
        party.AddMember(ServerToClientObjectId(m_other));
        party.AddMember(ServerToClientObjectId(m_follower->GetId()));
        party.RestartFollowing(m_leader->GetPosition(), Vector{1.0f, 0.0f, 0.0f});
    }

    void TearDown() override
    {
        SetServerClientLink(m_previousLink);
        m_server->GetCore()->module.reset();
        WalkWorldFixture::TearDown();
    }

    CQVSCreature& Walker(const Vector& position)
    {
        CQVSCreature& creature = Creature(*m_yard, position, 0.3f);
        creature.SetVisibleToPlayer(1);
        creature.GetStatistics().WalkRate = 2.0f;
        creature.GetStatistics().RunRate = 5.0f;
        creature.SetOrientation(Vector{1.0f, 0.0f, 0.0f});
        return creature;
    }

    CQVParty::FormationRecord& FollowerRecord() { return *m_link.party.GetFollowRecord(2); }

    // The world clock moves on a frame and the follower's walk update runs,
    // as the AI master runs it for a creature in sight.
    void Frame()
    {
        m_time.microseconds += std::uint64_t{kFrameMs} * 1000;
        m_worldTime += kFrameMs;
        SetWorldTime(kDay, m_worldTime);
        m_server->GetMainClock()->Advance();
        m_follower->UpdateWalkFine(0);
    }

    PartyLink m_link;
    CServerClientLink* m_previousLink = nullptr;
    CQVSArea* m_yard = nullptr;
    CQVSCreature* m_leader = nullptr;
    CQVSCreature* m_follower = nullptr;
    // A member with no creature holds the first follower's place.
    ObjectId m_other = 0x7000;
    std::uint32_t m_worldTime = kTime;
};

TEST_F(PartyFollowTest, TheLeaderNeverFollowsAndAStrangerOrAStillFrameWaits)
{
    struct Case {
        const char* what;
        CQVSCreature* creature;
        std::int32_t elapsedMs;
        std::int32_t expected;
    };
    CQVSCreature& stranger = Walker({6.0f, 2.0f, 0.0f});
    const Case cases[] = {
        {"the leader", m_leader, kFrameMs, CQVSCreature::kFollowStopped},
        {"a creature outside the party", &stranger, kFrameMs, CQVSCreature::kFollowRunning},
        {"a follower in a frame of no time", m_follower, 0, CQVSCreature::kFollowRunning},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.creature->UpdatePartyFollow(c.elapsedMs), c.expected) << c.what;
    }
    // The follower's first frame took its creature's position.
    EXPECT_EQ(FollowerRecord().reset, 0);
    EXPECT_FLOAT_EQ(FollowerRecord().position.y, 0.3f);
}

TEST_F(PartyFollowTest, AFollowerFarBehindGoesAtTheLeadersSpeedOrFasterScaledByHowFarItsTargetMoved)
{
    const float run = m_follower->GetRunSpeed();
    const float walk = m_follower->GetWalkSpeed();
    struct Case {
        const char* what;
        // How far the formation target moved since the last frame and how
        // far the follower is from it, both along x.
        float targetMoved;
        float behind;
        float leaderSpeed;
        float expected;
    };
    const Case cases[] = {
        {"10 behind, the leader standing", 0.0f, 10.0f, 0.0f, run * 0.9f},
        {"10 behind, the leader faster than a run", 0.0f, 10.0f, 7.0f, 7000.0f * 0.9f},
        {"10 behind, the leader slower than a run", 0.0f, 12.0f, 3.0f, run * 0.9f},
        {"a target that jumped 4", 4.0f, 4.0f, 0.0f, run * 1.2f},
        {"a target that jumped 20", 20.0f, 20.0f, 0.0f, run * 1.5f},
        {"close behind a walking leader", 0.5f, 1.0f, 3.0f, 3000.0f * 0.9f},
        {"close behind, the target drifting", 0.5f, 1.0f, 0.0f, walk * 0.9f * 0.9f},
        {"close behind, the target still", 0.0f, 1.0f, 0.0f, run * 0.6f * 0.9f},
        {"a leader's speed that is no number", 0.0f, 1.0f, std::nanf(""), run * 0.6f * 0.9f},
    };
    for (const Case& c : cases) {
        CQVParty::FormationRecord record;
        record.formationTarget = Vector{20.0f, 1.0f, 0.0f};
        record.previousTarget = Vector{20.0f - c.targetMoved, 1.0f, 0.0f};
        record.position = Vector{20.0f - c.behind, 1.0f, 0.0f};
        const float speed = m_follower->ComputeFollowSpeed(record, c.leaderSpeed);
        EXPECT_NEAR(speed, c.expected, 0.01f) << c.what;
        if (c.behind >= 10.0f && std::isfinite(c.leaderSpeed)) {
            EXPECT_GE(speed, 0.9f * c.leaderSpeed * 1000.0f) << c.what;
        }
    }
}

TEST_F(PartyFollowTest, MoreThanFiftyModeStepsStartTheFollowerOverFromMode5)
{
    m_follower->moveState = CQVSCreature::kMoveFollowing;
    CQVParty& party = m_link.party;
    party.SetFollowMode(2, kModeToFormation);
    FollowerRecord().loopCounter = CQVSCreature::kMaxFollowModeSteps;
    m_follower->UpdatePartyFollow(kFrameMs);
    EXPECT_EQ(party.GetFollowMode(2), kModeRestart);
    EXPECT_EQ(FollowerRecord().loopCounter, 0);

    // The next frame starts from the creature's position in mode 5, which
    // waits while the trail is a seed alone.
    m_follower->SetPosition(Vector{1.0f, 0.4f, 0.0f});
    EXPECT_EQ(m_follower->UpdatePartyFollow(kFrameMs), CQVSCreature::kFollowStopped);
    EXPECT_EQ(party.GetFollowMode(2), kModeResume);
    EXPECT_FLOAT_EQ(FollowerRecord().position.x, 1.0f);
}

TEST_F(PartyFollowTest, AFollowerMovesUpBehindAWalkingLeader)
{
    m_follower->moveState = CQVSCreature::kMoveFollowing;
    CQVParty& party = m_link.party;
    party.SetFollowMode(2, kModeResume);
    // The leader walks east along y = 1.8 at 2 m/s and lays its trail.
    for (int step = 1; step <= 12; ++step) {
        m_leader->SetPosition(Vector{0.5f + 0.5f * static_cast<float>(step), 1.8f, 0.0f});
        party.UpdateLeader(m_leader->GetPosition(), m_leader->GetOrientation(), 0.25f);
    }
    EXPECT_EQ(party.GetTrailHead(), 12);
    const float startX = m_follower->GetPosition().x;
    for (int frame = 0; frame < 80; ++frame) {
        Frame();
        const Vector at = m_follower->GetPosition();
        ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << frame;
        ASSERT_GE(at.x, 0.0f);
        ASSERT_LE(at.x, 8.0f);
    }
    // It stands near its place: 1.5 behind the leader and 1.5 to its right.
    EXPECT_GT(m_follower->GetPosition().x, startX + 3.0f);
    EXPECT_NEAR(m_follower->GetPosition().x, 6.5f - 1.5f, 1.0f);
    EXPECT_NEAR(m_follower->GetPosition().y, 0.3f, 0.5f);
    EXPECT_EQ(m_follower->moveState, CQVSCreature::kMoveFollowing);
}

} // namespace
