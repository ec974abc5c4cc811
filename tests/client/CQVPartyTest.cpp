// The client's party formation: members join once, leave in place, reset
// follow modes go to their default forms, and the places of the formation
// follow the leader's trail.
#include "game/CQVParty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Duplicates and the invalid id are dropped without an error, so the count stays at 2 after four
// calls. When the first member leaves, the second moves up to index 0 and the freed place reads as
// the invalid id.
TEST(CQVPartyTest, MembersJoinOnceAndLeaveInPlace)
{
    CQVParty party;
    party.AddMember(0x80000010);
    party.AddMember(0x80000020);
    party.AddMember(0x80000010);
    party.AddMember(kInvalidObjectId);
    EXPECT_EQ(party.GetMemberCount(), 2);
    EXPECT_EQ(party.IndexOfMember(0x80000020), 1);
    EXPECT_EQ(party.IndexOfMember(kInvalidObjectId), -1);
    party.RemoveMember(0x80000010);
    EXPECT_EQ(party.GetMemberId(0), 0x80000020u);
    EXPECT_EQ(party.GetMemberId(1), kInvalidObjectId);
    party.Clear();
    EXPECT_EQ(party.GetMemberCount(), 0);
}

TEST(CQVPartyTest, ResetFollowModesMapsTheFirstFourToTheirDefaults)
{
    CQVParty party;
    for (ObjectId id = 1; id <= 6; ++id) {
        party.AddMember(id);
    }
    // Modes 1 to 4 turn into 6, 9, 7 and 8 in that order, while 0 and 6 pass through unchanged.
    // Because 6 maps to itself, a member already in that default form is not disturbed by a reset.
    const std::int32_t modes[] = {1, 2, 3, 4, 0, 6};
    for (std::int32_t index = 0; index < 6; ++index) {
        party.SetFollowMode(index, modes[index]);
    }
    party.ResetFollowModes();
    const std::int32_t expected[] = {6, 9, 7, 8, 0, 6};
    for (std::int32_t index = 0; index < 6; ++index) {
        EXPECT_EQ(party.GetFollowMode(index), expected[index]) << index;
    }
    // An index past the last member reads as mode 0.
    EXPECT_EQ(party.GetFollowMode(6), 0);
}

// Compares each component within 1e-4, since the places come from float arithmetic. The label
// tells which of a test's many checks failed.
void ExpectNear(const Vector& actual, const Vector& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(CQVPartyTest, FollowersStandBehindTheLeaderOneToEachSide)
{
    CQVParty party;
    const Vector leader{4.0f, 5.0f, 1.0f};
    // Facing +x, left is +y.
    const Vector east{1.0f, 0.0f, 0.0f};
    ExpectNear(party.GetFormationPosition(leader, east, 0), leader, "the leader's own place");
    // A follower stands one spacing back and one to the side. With a spacing of 1.5, facing +x,
    // that is x = 4 - 1.5 = 2.5 and y = 5 + 1.5 = 6.5; the second follower mirrors it at y = 3.5.
    // The height is the leader's.
    ExpectNear(party.GetFormationPosition(leader, east, 1), Vector{2.5f, 6.5f, 1.0f}, "behind, to the left");
    ExpectNear(party.GetFormationPosition(leader, east, 2), Vector{2.5f, 3.5f, 1.0f}, "behind, to the right");
    // The formation has places 0 to 2. Other indices give the zero vector, which looks like a real
    // position, so a caller has to check the index itself.
    ExpectNear(party.GetFormationPosition(leader, east, 3), Vector{}, "no fourth place");
    ExpectNear(party.GetFormationPosition(leader, east, -1), Vector{}, "no place before the leader");
    EXPECT_FLOAT_EQ(party.GetSpacing(), 1.5f);
}

TEST(CQVPartyTest, RestartingSeedsTheTrailAndEveryMembersSpot)
{
    CQVParty party;
    party.AddMember(0x80000001);
    party.AddMember(0x80000002);
    Vector point;
    // Place 2 exists in the formation, but the party has two members, at 0 and 1, so the call
    // reports false.
    EXPECT_FALSE(party.GetFormationPoint(2, point)) << "only members have a formation point";

    // Facing +y: the first follower's place is behind and to the left (-x).
    party.RestartFollowing(Vector{10.0f, 20.0f, 1.0f}, Vector{0.0f, 3.0f, 0.0f});
    // Trail headings are in degrees with 0 along +y; the walking test below gets 90 for +x, so
    // they grow clockwise.
    EXPECT_FLOAT_EQ(party.GetTrailPoint(0).heading, 0.0f);
    // Index 99 is the last slot of the ring. Seeding all the slots means a lookup far behind the
    // head finds the restart position and not an old or empty point.
    ExpectNear(party.GetTrailPoint(99).position, Vector{10.0f, 20.0f, 1.0f}, "the whole trail is seeded");
    ASSERT_TRUE(party.GetFormationPoint(1, point));
    ExpectNear(point, Vector{8.5f, 18.5f, 1.0f}, "formation point");
    Vector spot;
    ASSERT_TRUE(party.GetFormationSpot(1, spot));
    ExpectNear(spot, point, "the spot starts at the formation point");
    ASSERT_TRUE(party.GetFormationPoint(0, point));
    ExpectNear(point, Vector{10.0f, 20.0f, 1.0f}, "the leader's point is the trail's");

    // A spot written back after placement is kept apart from the trail.
    party.SetFormationSpot(1, Vector{7.0f, 19.0f, 1.0f});
    ASSERT_TRUE(party.GetFormationSpot(1, spot));
    ExpectNear(spot, Vector{7.0f, 19.0f, 1.0f}, "recorded spot");
    ASSERT_TRUE(party.GetFormationPoint(1, point));
    ExpectNear(point, Vector{8.5f, 18.5f, 1.0f}, "formation point unchanged");
    // There is no member at index 5, so the write is dropped and the read that follows reports
    // false.
    party.SetFormationSpot(5, Vector{1.0f, 1.0f, 1.0f});
    EXPECT_FALSE(party.GetFormationSpot(5, spot));
}

TEST(CQVPartyTest, TheTrailGrowsAsTheLeaderWalksAndWrapsFrom99To0)
{
    CQVParty party;
    party.RestartFollowing({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    // Steps shorter than the spacing lay no point but still give a speed.
    party.UpdateLeader({0.0f, 0.2f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.1f);
    EXPECT_EQ(party.GetTrailHead(), 0);
    EXPECT_NEAR(party.GetLeaderSpeed(), 2.0f, 1e-4f);
    // Each step covers 1 unit in 0.5 seconds, enough to lay one point per call, and the speed is
    // again 2. Step 100 wraps the head round to slot 0 and overwrites the point seeded by the
    // restart.
    for (int step = 1; step <= 100; ++step) {
        party.UpdateLeader({static_cast<float>(step), 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.5f);
        EXPECT_EQ(party.GetTrailHead(), step % CQVParty::kTrailPoints) << step;
    }
    EXPECT_EQ(party.GetTrailCount(), CQVParty::kTrailPoints);
    // After the wrap, slots 1 to 99 hold x equal to their index and slot 0 holds x = 100. Slot 99
    // is thus one step behind the head, and the slot nearest to x = 97.2 is 97.
    EXPECT_FLOAT_EQ(party.GetTrailPoint(0).position.x, 100.0f);
    EXPECT_FLOAT_EQ(party.GetTrailPoint(99).position.x, 99.0f);
    EXPECT_NEAR(party.GetTrailPoint(0).heading, 90.0f, 1e-3f);
    EXPECT_NEAR(party.GetLeaderSpeed(), 2.0f, 1e-4f);
    EXPECT_EQ(party.StepsBehindHead(99), 1);
    EXPECT_EQ(party.FindNearestTrailPosition({97.2f, 0.5f, 0.0f}), 97);

    // A position or a step that is no number leaves trail and speed alone.
    const float nan = std::nanf("");
    party.UpdateLeader({nan, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.5f);
    // The position is valid and far enough away to lay a point, so only the infinite time step can
    // be what stops the update.
    party.UpdateLeader({200.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, std::numeric_limits<float>::infinity());
    EXPECT_EQ(party.GetTrailHead(), 0);
    EXPECT_NEAR(party.GetLeaderSpeed(), 2.0f, 1e-4f);
}

// The party has four members but the formation has three places, so index 3 gives a null record
// although a member stands there. Callers have to check for null before using a record.
TEST(CQVPartyTest, FollowRecordsBelongToTheFormationsPlacesOnly)
{
    CQVParty party;
    for (ObjectId id = 1; id <= 4; ++id) {
        party.AddMember(id);
    }
    party.RestartFollowing({3.0f, 4.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    CQVParty::FormationRecord* const first = party.GetFollowRecord(1);
    ASSERT_NE(first, nullptr);
    // A restart marks the record as reset, anchors it at the leader's position and sets its target
    // to the formation place: facing +y from x = 3, the first follower's target is at x = 3 - 1.5
    // = 1.5.
    EXPECT_EQ(first->reset, 1);
    EXPECT_FLOAT_EQ(first->anchorPoint.x, 3.0f);
    EXPECT_FLOAT_EQ(first->formationTarget.x, 1.5f);
    EXPECT_EQ(party.GetFollowRecord(3), nullptr);
    EXPECT_EQ(party.GetFollowRecord(-1), nullptr);
}

} // namespace

namespace {

TEST(CQVPartyTest, ALeaderHandsTheLeadToAMember)
{
    CQVParty party;
    party.AddMember(0x80000010);
    party.AddMember(0x80000020);
    party.AddMember(0x80000030);
    party.SetFollowMode(2, 7);
    // The old and the new leader swap places and the member between them keeps its own. The follow
    // mode of 7 moves from index 2 to index 0 along with its owner.
    EXPECT_TRUE(party.HandLeadership(2));
    EXPECT_EQ(party.GetMemberId(0), 0x80000030u);
    EXPECT_EQ(party.GetMemberId(1), 0x80000020u);
    EXPECT_EQ(party.GetMemberId(2), 0x80000010u);
    EXPECT_EQ(party.GetFollowMode(0), 7) << "each keeps its own record";
    // Index 0 already leads, and 3 and -3 are outside the party. Each is refused, and the order
    // stays as the first hand-over left it.
    for (const std::int32_t index : {0, 3, -3}) {
        EXPECT_FALSE(party.HandLeadership(index)) << index;
    }
    EXPECT_EQ(party.GetMemberId(0), 0x80000030u);
}

// A companion the server adds reaches the client before the player's own
// creature: whether the player's creature is named before or after it
// joins, it leads, the companion behind it, and the trail starts again
// from it.
TEST(CQVPartyTest, ThePlayersCreatureLeadsAnyCompanionThatJoinedBeforeIt)
{
    constexpr ObjectId kCompanion = 0x80000020;
    constexpr ObjectId kPlayer = 0x80000010;
    for (const bool namedFirst : {false, true}) {
        SCOPED_TRACE(namedFirst ? "named before it joins" : "named after it joins");
        CQVParty party;
        // The companion joins first and so leads for the moment. The two updates, 2 units apart,
        // lay the two trail points that the change of leader has to discard.
        party.AddMember(kCompanion);
        party.UpdateLeader(Vector{5.0f, 5.0f, 0.0f}, Vector{0.0f, 1.0f, 0.0f}, 0.1f);
        party.UpdateLeader(Vector{5.0f, 7.0f, 0.0f}, Vector{0.0f, 1.0f, 0.0f}, 0.1f);
        ASSERT_EQ(party.GetTrailCount(), 2);
        if (namedFirst) {
            // The id is kept although nobody in the party has it yet; the later AddMember acts on
            // it and moves the player to the front.
            party.SetPlayerCreatureId(kPlayer);
            EXPECT_EQ(party.GetMemberId(0), kCompanion) << "not a member yet";
        }
        party.AddMember(kPlayer);
        if (!namedFirst) {
            party.SetPlayerCreatureId(kPlayer);
        }
        EXPECT_EQ(party.GetMemberId(0), kPlayer);
        EXPECT_EQ(party.GetMemberId(1), kCompanion);
        // A count of 1 shows that the companion's points are gone. Had they stayed, followers
        // would walk a path that their new leader did not take.
        party.UpdateLeader(Vector{1.0f, 2.0f, 0.0f}, Vector{0.0f, 1.0f, 0.0f}, 0.1f);
        EXPECT_EQ(party.GetTrailCount(), 1);
        EXPECT_FLOAT_EQ(party.GetTrailPoint(party.GetTrailHead()).position.x, 1.0f);
    }
    // Naming a member that already leads, or no member, changes nothing.
    CQVParty party;
    party.AddMember(kPlayer);
    party.AddMember(kCompanion);
    party.UpdateLeader(Vector{5.0f, 5.0f, 0.0f}, Vector{0.0f, 1.0f, 0.0f}, 0.1f);
    party.UpdateLeader(Vector{5.0f, 7.0f, 0.0f}, Vector{0.0f, 1.0f, 0.0f}, 0.1f);
    // The player already leads, so the trail must survive. Naming an unknown id and then the
    // player again must not restart it either, hence the final count of 2.
    party.SetPlayerCreatureId(kPlayer);
    party.SetPlayerCreatureId(0x80000099);
    party.SetPlayerCreatureId(kPlayer);
    EXPECT_EQ(party.GetMemberId(0), kPlayer);
    EXPECT_EQ(party.GetTrailCount(), 2);
}

} // namespace
