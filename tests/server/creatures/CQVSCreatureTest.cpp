/*
 * Checks the state a creature keeps about itself and how it changes when areas, players or other
 * creatures act on it. Most tests set public fields directly, make one call and read the fields
 * back, so they fix the exact bits and numbers that call leaves. The area tests also look at the
 * other side: the area's object list, the watcher's perception list and the events queued. The
 * last test needs a started server with a joined client, because moving a controlled creature
 * depends on the player.
 */
#include "server/creatures/CQVSCreature.h"

#include <gtest/gtest.h>

#include "resources/CResGFF.h"
#include "resources/CResGFFStruct.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/ServerCoreFixture.h"
#include "server/world/CQVSArea.h"
#include "support/ServerFixture.h"

namespace {

using Zel::Test::ServerFixture;

class CQVSCreatureTest : public ServerFixture {};

TEST_F(CQVSCreatureTest, NewCreatureStartsDetectingWithDefaultScriptsAndNoWalk)
{
    CQVSCreature creature;
    EXPECT_TRUE(creature.HasActivityFlag(CQVSCreature::kActivityDetect));
    EXPECT_EQ(creature.detectMode, 1);
    // Every script slot starts with the same name, so no slot is empty on a new creature.
    for (CExoText* script : creature.GetScripts()) {
        EXPECT_EQ(*script, CExoText("default"));
    }
    EXPECT_EQ(creature.moveState, -1);
    EXPECT_EQ(creature.pendingAreaDone, 1);
    EXPECT_EQ(creature.GetAttentionTargetId(), kInvalidObjectId);
    EXPECT_EQ(creature.GetFadeDelay(), 8000);
    // The interval is drawn between 3000 and 4199, so the bounds are checked and not one value.
    EXPECT_GE(creature.heartbeatInterval, 3000);
    EXPECT_LT(creature.heartbeatInterval, 4200);
    for (const std::uint8_t roll : creature.perceptionRolls) {
        EXPECT_GE(roll, 1);
        EXPECT_LE(roll, 10);
    }
    EXPECT_EQ(creature.aiLevel, 0) << "enrolled asleep";
    // A creature is in its own perception list from the start, as both seen and heard. Code that
    // walks the list has to expect that entry.
    const CQVSPerceptionEntry* self = creature.FindPerceptionEntry(creature.GetId());
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->flags, CQVSPerceptionEntry::kSeen | CQVSPerceptionEntry::kHeard);
}

TEST_F(CQVSCreatureTest, AnotherIdTakesTheCreaturesOwnPerceptionEntryAlong)
{
    CQVSCreature creature;
    const ObjectId before = creature.GetId();
    // A newcomer with the same id moves the creature to a fresh one.
    CQVSCreature newcomer(before);
    // The id has to be read again, because making the newcomer changed it under the living
    // creature. Ids kept from before now mean the newcomer.
    const ObjectId after = creature.GetId();
    ASSERT_NE(after, before);
    EXPECT_EQ(creature.FindPerceptionEntry(before), nullptr);
    EXPECT_NE(creature.FindPerceptionEntry(after), nullptr);
    // Still one entry: the old one was moved to the new id and not doubled.
    EXPECT_EQ(creature.GetPerceptionList().size(), 1u);
}

TEST_F(CQVSCreatureTest, MovementRateFactorStaysWithinItsRange)
{
    struct Case {
        float factor;
        float stored;
    };
    // The setter holds the factor between 0.125 and 1.5: 2.0 is cut to 1.5, 0.01 is raised to
    // 0.125, and 0.8 passes unchanged.
    for (const Case& c : {Case{2.0f, 1.5f}, Case{0.01f, 0.125f}, Case{0.8f, 0.8f}}) {
        CQVSCreature creature;
        creature.SetMovementRateFactor(c.factor);
        EXPECT_FLOAT_EQ(creature.movementRateFactor, c.stored) << c.factor;
    }
    CQVSCreature loaded;
    // Writing the field directly goes round the setter, so the getter has to apply the limit too.
    loaded.movementRateFactor = 3.0f;
    EXPECT_FLOAT_EQ(loaded.GetMovementRateFactor(), 1.5f) << "readers clamp again";
}

TEST_F(CQVSCreatureTest, ActivityFlagsKeepTheirGroupsExclusiveAndHonourLocks)
{
    struct Case {
        const char* what;
        std::uint32_t flags;
        std::uint32_t locks;
        std::uint32_t bits;
        std::int32_t on;
        std::uint32_t expected;
        std::uint8_t stealthMode;
    };
    // Setting a bit of a group clears the group's other bits unless they are locked. With 0x10 set
    // and 0x20 switched on the result is 0x20, but with 0x10 locked both stay and give 0x30.
    // Conversation (0x4) and the block (0x8) each stop stealth, and then the stealth mode stays 0
    // as well.
    const Case cases[] = {
        {"a group bit replaces its group", 0x10, 0, 0x20, 1, 0x20, 0},
        {"a locked group bit stays", 0x10, 0x10, 0x20, 1, 0x30, 0},
        {"the high group too", 0x100, 0, 0x400, 1, 0x400, 0},
        {"stealth refused in conversation", 0x4, 0, 0x1, 1, 0x4, 0},
        {"stealth refused while blocked", 0x8, 0, 0x1, 1, 0x8, 0},
        {"stealth starts", 0, 0, 0x1, 1, 0x1, 1},
        {"locked bits are not changed", 0, 0x1, 0x1, 1, 0, 0},
        {"clearing exactly the group clears it", 0x30, 0, 0xF8, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CQVSCreature creature;
        // A new creature already has the detect flag, so the flags are overwritten to start from
        // exactly the row's value.
        creature.activityFlags = c.flags;
        creature.activityLocks = c.locks;
        creature.ChangeActivityFlags(c.bits, c.on, 0);
        EXPECT_EQ(creature.activityFlags, c.expected) << c.what;
        EXPECT_EQ(creature.stealthMode, c.stealthMode) << c.what;
    }
}

TEST_F(CQVSCreatureTest, ClearingStealthQuietlyKeepsTheStealthMode)
{
    CQVSCreature creature;
    creature.activityFlags = 0;
    creature.ChangeActivityFlags(CQVSCreature::kActivityStealth, 1, 0);
    // The second argument has three values: 1 sets the bits, 0 clears them, and 2 clears them but
    // leaves the stealth mode as it was.
    creature.ChangeActivityFlags(CQVSCreature::kActivityStealth, 2, 0);
    EXPECT_FALSE(creature.HasActivityFlag(CQVSCreature::kActivityStealth));
    EXPECT_EQ(creature.stealthMode, 1);
    // Stealth is switched on again first, so that clearing with 0 starts from the same state as
    // clearing with 2 did.
    creature.ChangeActivityFlags(CQVSCreature::kActivityStealth, 1, 0);
    creature.ChangeActivityFlags(CQVSCreature::kActivityStealth, 0, 0);
    EXPECT_EQ(creature.stealthMode, 0);
}

TEST_F(CQVSCreatureTest, InterruptionsClearTheHighGroupUnlessAllOfItIsLocked)
{
    struct Case {
        const char* what;
        std::int32_t kind;
        std::uint32_t flags;
        std::uint32_t locks;
        std::uint32_t expected;
    };
    // The high group is the six bits of 0x3F00. It goes as a whole if even one bit is free, so a
    // lock on 0x0100 alone protects nothing, while the low bits are held by their locks one by
    // one. Kind 4 leaves the high group alone: 0x010F loses 0x1, 0x4 and 0x8, and 0x0102 remains.
    const Case cases[] = {
        {"one free bit clears locked ones too", 2, 0x3F00, 0x0100, 0},
        {"all six locked", 2, 0x3F00, 0x3F00, 0x3F00},
        {"kind 1 also clears the low bits", 1, 0x3F13, 0, 0},
        {"kind 1 keeps locked low bits", 1, 0x0012, 0x0002, 0x0002},
        {"kind 4 ends stealth, conversation and bit 8", 4, 0x010F, 0, 0x0102},
    };
    for (const Case& c : cases) {
        CQVSCreature creature;
        creature.activityFlags = c.flags;
        creature.activityLocks = c.locks;
        creature.InterruptActivities(c.kind);
        EXPECT_EQ(creature.activityFlags, c.expected) << c.what;
    }
}

TEST_F(CQVSCreatureTest, ClearingTheAttentionTargetTurnsTowardTheOldOneButNotTowardItself)
{
    CQVSCreature watcher;
    CQVSCreature other;
    other.SetPosition(Vector{0.0f, 4.0f, 0.0f});
    watcher.SetOrientation(Vector{1.0f, 0.0f, 0.0f});

    // With itself as the old target there is no direction to turn to, so the creature must keep
    // facing along x.
    watcher.SetAttentionTarget(watcher.GetId(), 0);
    watcher.SetAttentionTarget(kInvalidObjectId, 0);
    EXPECT_FLOAT_EQ(watcher.GetOrientation().x, 1.0f);

    watcher.SetAttentionTarget(other.GetId(), 0);
    EXPECT_EQ(watcher.GetAttentionTargetId(), other.GetId());
    // The other creature stands at (0, 4, 0), straight along y, so letting go of it turns the
    // watcher from (1, 0, 0) to (0, 1, 0).
    watcher.SetAttentionTarget(kInvalidObjectId, 0);
    EXPECT_FLOAT_EQ(watcher.GetOrientation().y, 1.0f);
}

TEST_F(CQVSCreatureTest, PriorityFollowsTheMostImportantQueuedAction)
{
    CQVSCreature creature;
    creature.QueueAction(kActionMoveToPoint, CQVSObject::kNewGroup, {});
    // The target is only copied from the action's parameter, so 77 needn't be the id of an
    // existing object.
    creature.QueueAction(kActionAttackObject, CQVSObject::kNewGroup,
                         ActionParameters(CQVSActionParameter::Object(77)));
    creature.RefreshActionPriority();
    // The attack outranks the move queued before it, and its object becomes the priority's target.
    EXPECT_EQ(creature.actionPriority, 2);
    EXPECT_EQ(creature.actionPriorityTarget, 77u);

    creature.QueueAction(kActionOpenDoor, CQVSObject::kNewGroup, {});
    creature.QueueAction(kActionPickUpItem, CQVSObject::kNewGroup, {});
    // The door action stands before the pick-up in the queue. Among object actions the earlier one
    // counts, so the order of queueing matters here and not only the kind.
    creature.RefreshActionPriority();
    EXPECT_EQ(creature.actionPriority, 15) << "the first object action over the plain codes sets it";
}

TEST_F(CQVSCreatureTest, FollowRecordReadsMissingFieldsAsTheirDefaults)
{
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "UTC "));
    CResGFFStruct empty;
    ASSERT_TRUE(file.WriteStruct(empty, root, "FollowInfo", 0));
    CQVSCreature creature;
    // An empty structure still makes a follow record, and its defaults are not all zero: the
    // result reads as 2 and the safety flag as 1.
    creature.LoadFollowInfo(file, empty);
    ASSERT_NE(creature.GetFollowInfo(), nullptr);
    EXPECT_EQ(creature.GetFollowInfo()->result, 2u);
    EXPECT_EQ(creature.GetFollowInfo()->inSafetyRange, 1);

    creature.GetFollowInfo()->followObject = 42;
    creature.GetFollowInfo()->maxSpeed = 3.5f;
    CResGFF saved;
    CResGFFStruct savedRoot;
    ASSERT_TRUE(saved.CreateEmpty(savedRoot, "UTC "));
    // Saving and loading take different levels of the file. SaveFollowInfo gets the parent and
    // adds the FollowInfo structure itself, while LoadFollowInfo expects to be handed that inner
    // structure.
    creature.SaveFollowInfo(saved, savedRoot);
    CResGFFStruct follow;
    ASSERT_TRUE(saved.ReadStruct(follow, savedRoot, "FollowInfo"));
    CQVSCreature copy;
    copy.LoadFollowInfo(saved, follow);
    EXPECT_EQ(copy.GetFollowInfo()->followObject, 42u);
    EXPECT_FLOAT_EQ(copy.GetFollowInfo()->maxSpeed, 3.5f);
}

TEST_F(CQVSCreatureTest, TakingControlMakesAFollowRecordAndRaisesTheAiLevel)
{
    CQVSCreature creature;
    creature.SetPlayerControlled(1, 1);
    EXPECT_NE(creature.GetFollowInfo(), nullptr);
    EXPECT_EQ(creature.aiLevel, 4);
    // Giving up control drops the follow record, so a pointer to it must not be kept across this
    // call. The level falls to 2, not back to the 0 of a new creature.
    creature.SetPlayerControlled(0, 1);
    EXPECT_EQ(creature.GetFollowInfo(), nullptr);
    EXPECT_EQ(creature.aiLevel, 2);
}

TEST_F(CQVSCreatureTest, PlacingInAnAreaWakesTheCreatureWhereThereArePlayers)
{
    CQVSArea area(kInvalidObjectId);
    // The player is counted before the creature is placed. An area with players lifts it from
    // level 0 to 1.
    area.AddPlayer();
    CQVSCreature creature;
    creature.PlaceInArea(&area, 0, 0, 3.0f, 4.0f, 0.0f);
    EXPECT_EQ(creature.LookUpArea(), &area);
    EXPECT_FLOAT_EQ(creature.GetPosition().x, 3.0f);
    EXPECT_EQ(creature.aiLevel, 1);
    EXPECT_EQ(area.GetObjectIds().size(), 1u);

    // Placing in no area is the way out of the present one: the area's list loses the creature as
    // well.
    creature.PlaceInArea(nullptr, 0, 0, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(creature.LookUpArea(), nullptr);
    EXPECT_TRUE(area.GetObjectIds().empty());
}

TEST_F(CQVSCreatureTest, LeavingAnAreaTellsTheCreaturesThatPerceivedIt)
{
    CQVSArea area(kInvalidObjectId);
    CQVSCreature leaving;
    CQVSCreature watcher;
    leaving.PlaceInArea(&area, 0, 0, 1.0f, 1.0f, 0.0f);
    watcher.PlaceInArea(&area, 0, 0, 2.0f, 1.0f, 0.0f);
    // The watcher is made to both see and hear the other. Each sense it loses gives an event of
    // its own, so two of the three events counted below depend on this line.
    watcher.AddPerceptionEntry(leaving.GetId(), 1, 1, 0, 0);
    // Setting up the areas may already have queued events, so only the growth from here on is
    // compared.
    const std::size_t events = Server().GetAIMaster()->GetEventCount();

    leaving.RemoveFromArea(0);
    EXPECT_EQ(watcher.FindPerceptionEntry(leaving.GetId()), nullptr);
    EXPECT_EQ(Server().GetAIMaster()->GetEventCount(), events + 3)
        << "the area's exit event, then one perception event for sight and one for hearing";
    EXPECT_EQ(leaving.LookUpArea(), nullptr);
}

// Unlike the tests above, this one needs the server core with a player list and a client that
// receives messages.
class CQVSCreatureTransitionTest : public ServerCoreFixture {};

TEST_F(CQVSCreatureTransitionTest, ControlledCreatureWaitsOutsideEveryAreaUntilTheClientHasTheNewOne)
{
    StartServer();
    JoinClient();
    CQVSArea first(kInvalidObjectId);
    CQVSArea second(kInvalidObjectId);
    CQVSCreature hero;
    hero.PlaceInArea(&first, 0, 0, 1.0f, 1.0f, 0.0f);
    ASSERT_FALSE(Core().GetPlayers().empty());
    // Control is what makes the difference: the creature in the earlier area test, which no player
    // controls, enters its area at once.
    Core().GetPlayers().front()->SetControlledCreature(hero.GetId());

    // The creature has left the first area but is not yet in the second one's list. Until the move
    // is finished LookUpArea gives null, and code that handles a controlled creature has to allow
    // for that.
    hero.PlaceInArea(&second, 0, 0, 5.0f, 6.0f, 0.0f);
    EXPECT_EQ(hero.pendingAreaDone, 0);
    EXPECT_EQ(hero.pendingAreaId, second.GetId());
    EXPECT_EQ(hero.LookUpArea(), nullptr);
    EXPECT_TRUE(second.GetObjectIds().empty());
    EXPECT_EQ(m_client.Take(CQVSMessage::kMajorArea).size(), 1u);

    // The repeated call finds the area already noted as pending, so it puts the creature in and
    // doesn't start the wait again.
    hero.PlaceInArea(&second, 0, 0, 5.0f, 6.0f, 0.0f);
    EXPECT_EQ(hero.LookUpArea(), &second) << "a second call for the pending area goes the ordinary way";
    hero.RemoveFromArea(0);
}

} // namespace
