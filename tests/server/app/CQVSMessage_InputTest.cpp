// The player's commands ('p' 6) on the creature the player controls: which
// actions each queues, where and in which group, what it answers, and the
// bodies it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "RecordBytes.h"
#include "ServerCoreFixture.h"
#include "datatools/Archives.h"
#include "datatools/ModuleBuilder.h"
#include "exobase/CExoPathAliases.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVServerInfo.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/ItemFixture.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSQueuedAction.h"

namespace {

using namespace DataTools;

// Commands are sent as the bytes a client would send, and their effect is read from the creature's
// action queue, the items involved or the messages that come back. InputMessagesTest plays in a
// module with one area and looks mainly at the queue; InputOnObjectsTest adds items, containers
// and other creatures; InputCombatStep checks one static function without any server. The
// handler's answer is not a sign of success: some commands answer false and still do their work,
// such as casting a power or sending the character file. For that reason the tests check the
// effect besides, or instead of, the answer.
constexpr const char* kModule = "tst_pier";

// EnterArea() comes first in each test, because the commands act on the creature it puts in the
// area and hands back.
class InputMessagesTest : public PlayerInModuleFixture {
protected:
    // The running module with the player's creature standing in its area.
    CQVSCreature& EnterArea() { return EnterOneAreaModule(kModule); }

    bool Dispatch(std::uint8_t major, std::uint8_t minor, const std::vector<std::uint8_t>& bytes)
    {
        return DispatchFromPlayer(major, minor, bytes);
    }

    // The default empty body serves the commands that carry no fields, such as 33 (stop walking)
    // and 13 (rest).
    bool Input(std::uint8_t minor, const std::vector<std::uint8_t>& body = {})
    {
        return Dispatch(CQVSMessage::kMajorInput, minor, body);
    }

    // Copies only the action types, head of the queue first, so a whole queue can be compared with
    // a short list.
    static std::vector<std::int32_t> Types(const CQVSCreature& creature)
    {
        std::vector<std::int32_t> types;
        for (const CQVSQueuedAction& entry : creature.GetActionQueue()) {
            types.push_back(entry.type);
        }
        return types;
    }

    // Only the area, x, y and the run code vary between tests; every other field of the walk is
    // fixed, with the third coordinate 0 and no target object.
    static std::vector<std::uint8_t> Move(ObjectId area, float x, float y, std::uint8_t run = 0)
    {
        return RecordBytes().Id(area).F(x).F(y).F(0.0f).U8(run).B(1).B(0).U8(0).Id(kInvalidObjectId).Take();
    }
};

// One case per command: the body, the answer and the queue it leaves, from
// an empty queue on the commandable creature.
TEST_F(InputMessagesTest, EachCommandQueuesItsActionsAndAnswers)
{
    CQVSCreature& hero = EnterArea();
    const ObjectId self = hero.GetId();
    const ObjectId area = hero.GetAreaId();
    // The area's id serves as an object that isn't the creature, so the door, talk and facing
    // cases need nothing more placed in the world.
    const ObjectId other = area;
    const std::vector<std::int32_t> none;
    struct Case {
        const char* what;
        std::uint8_t minor;
        std::vector<std::uint8_t> body;
        bool answer;
        std::vector<std::int32_t> queue;
    };
    // The body's length must match exactly: a door command with one byte more, or a talk with a
    // single byte, queues nothing. For the animation the object id picks the form: the creature's
    // own id plays it at once, another id turns to that object first, and the invalid id turns to
    // the point that follows. The facing command queues nothing and answers false.
    const Case cases[] = {
        {"a walk", 1, Move(area, 4.0f, 3.0f), true, {kActionMoveToPoint}},
        {"a walk to no area", 1, Move(0x1234, 4.0f, 3.0f), false, none},
        {"a closed door's code opens it", 3, RecordBytes().Id(other).U16(10021).Take(), true, {kActionOpenDoor}},
        {"any other uses the door", 3, RecordBytes().Id(other).U16(10022).Take(), true, {kActionUseObject}},
        {"a door with a byte too many", 3, RecordBytes().Id(other).U16(10022).U8(0).Take(), false, none},
        {"an animation of itself", 4, RecordBytes().U16(5).Id(self).F(0).F(0).F(0).Take(), true,
         {kActionPlayAnimation}},
        {"an animation facing an object", 4, RecordBytes().U16(5).Id(other).F(0).F(0).F(0).Take(), true,
         {kActionFaceObject, kActionPlayAnimation}},
        {"an animation facing a point", 4, RecordBytes().U16(5).Id(kInvalidObjectId).F(1).F(2).F(0).Take(),
         true, {kActionFacePoint, kActionPlayAnimation}},
        {"a talk", 8, RecordBytes().Id(other).Take(), true, {kActionStartConversation}},
        {"a talk cut short", 8, RecordBytes().U8(0).Take(), false, none},
        {"a walk in a direction", 29, RecordBytes().F(1).F(0).U16(0).U8(0).U8(1).Take(), true,
         {kActionMoveInDirection}},
        {"a facing", 28, RecordBytes().F(0).F(1).Take(), false, none},
        {"no effect", 16, RecordBytes().U8(0).U32(0).U8(0).U8(0).U8(0).Take(), false, none},
        {"unused 15", 15, {}, false, none},
        {"unused 19", 19, {}, false, none},
        {"unused 27", 27, {}, false, none},
        {"unused 32", 32, {}, false, none},
        {"past the table", 37, {}, false, none},
        {"the queue cleared", 34, {}, true, none},
    };
    for (const Case& c : cases) {
        // Both are reset for each case. playerMove remembers the last walk, and a walk to the same
        // spot only changes its run code, so a leftover could keep a case from queueing its
        // action.
        hero.RemoveAllActions();
        hero.playerMove = {};
        EXPECT_EQ(Input(c.minor, c.body), c.answer) << c.what;
        EXPECT_EQ(Types(hero), c.queue) << c.what;
    }
    // The animation of the creature itself goes in front of what it does.
    hero.RemoveAllActions();
    // The walk is queued first and the animation second, yet the animation ends up at the head and
    // the walk stays behind it.
    Input(1, Move(area, 4.0f, 3.0f));
    Input(4, RecordBytes().U16(5).Id(self).F(0).F(0).F(0).Take());
    EXPECT_EQ(Types(hero), (std::vector<std::int32_t>{kActionPlayAnimation, kActionMoveToPoint}));
}

TEST_F(InputMessagesTest, AWalkToTheSameSpotChangesOnlyTheRunCodeAndBadCoordinatesCountAsZero)
{
    CQVSCreature& hero = EnterArea();
    const ObjectId area = hero.GetAreaId();
    ASSERT_TRUE(Input(1, Move(area, 4.0f, 3.0f, 1)));
    // 4.05 is only 0.05 from the first goal and counts as the same spot: the queued walk stays and
    // takes run code 2. At 4.2 the walk is replaced. The queue holds one entry both times, so the
    // goal in the action has to tell the two apart.
    EXPECT_TRUE(Input(1, Move(area, 4.05f, 3.0f, 2)));
    EXPECT_EQ(hero.GetQueuedActionCount(), 1);
    EXPECT_EQ(hero.playerMove.runCode, 2);
    EXPECT_TRUE(Input(1, Move(area, 4.2f, 3.0f, 2)));
    ASSERT_EQ(hero.GetQueuedActionCount(), 1) << "the new walk replaces the old";
    float goal = 0.0f;
    ASSERT_TRUE(hero.GetActionQueue().front().GetFloat(0, goal));
    EXPECT_EQ(goal, 4.2f);

    // Without this reset the next walk would be compared with the one to 4.2.
    hero.RemoveAllActions();
    hero.playerMove = {};
    EXPECT_TRUE(
        Input(1, Move(area, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity())));
    ASSERT_EQ(hero.GetQueuedActionCount(), 1);
    // Both start at 1, so the zeros can only come from the queued action: x was sent as NaN and y
    // as infinity.
    float x = 1.0f;
    float y = 1.0f;
    ASSERT_TRUE(hero.GetActionQueue().front().GetFloat(0, x));
    ASSERT_TRUE(hero.GetActionQueue().front().GetFloat(1, y));
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
}

TEST_F(InputMessagesTest, StopWalkingEndsOnlyADirectionWalkAtTheHead)
{
    CQVSCreature& hero = EnterArea();
    ASSERT_TRUE(Input(29, RecordBytes().F(1).F(0).U16(0).U8(0).U8(1).Take()));
    // Stopping doesn't take the walk off the queue. It sets integer 5 of the action to 0 and
    // leaves the new-command flag in integer 6 at 1.
    EXPECT_TRUE(Input(33));
    // -1 is neither of the expected values, so a read that changed nothing would fail the checks.
    std::int32_t keepGoing = -1;
    std::int32_t fresh = -1;
    ASSERT_TRUE(hero.GetActionQueue().front().GetInt(5, keepGoing));
    EXPECT_EQ(keepGoing, 0);
    ASSERT_TRUE(hero.GetActionQueue().front().GetInt(6, fresh)) << "the walk still reads its new-command flag";
    EXPECT_EQ(fresh, 1);

    hero.RemoveAllActions();
    // A walk to a point is left alone by the same command, though the answer is still true.
    Input(1, Move(hero.GetAreaId(), 4.0f, 3.0f));
    EXPECT_TRUE(Input(33));
    EXPECT_EQ(Types(hero), std::vector<std::int32_t>{kActionMoveToPoint});
}

TEST_F(InputMessagesTest, PauseFollowsTheServerOptionAndNeedsNoCreatureToSet)
{
    EnterArea();
    // With the option at 0, command 24 leaves the game running.
    m_server->GetServerOptions()->pauseAndPlay = 0;
    Input(24);
    EXPECT_FALSE(Core().IsPaused(CServerAppCore::kPlayerPause));
    // From here the player controls no creature. Command 25 still sets the pause, with the option
    // still at 0, while the rest command needs a creature and is refused.
    Player().SetControlledCreature(kInvalidObjectId);
    Input(25, RecordBytes().B(1).Take());
    EXPECT_TRUE(Core().IsPaused(CServerAppCore::kPlayerPause));
    EXPECT_FALSE(Input(13)) << "no creature rests";
}

// The step a fighter takes toward a point close by, against the directions
// to the target and to the point.
TEST(InputCombatStep, TheStepFollowsTheAngleBetweenTargetAndPoint)
{
    const Vector origin{0.0f, 0.0f, 0.0f};
    const Vector target{1.0f, 0.0f, 0.0f};
    struct Case {
        Vector point;
        std::int32_t code;
    };
    // The target lies along +x. The point (1,1) is at 45 degrees and still gives 2, toward; (-1,1)
    // is at 135 degrees and already gives 3, away. At right angles the side decides: +y gives 4
    // and -y gives 5.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f}, 2},   {{1.0f, 1.0f, 0.0f}, 2},  // 45 degrees is still toward
        {{-1.0f, 0.0f, 0.0f}, 3},  {{-1.0f, 1.0f, 0.0f}, 3},
        {{0.0f, 1.0f, 0.0f}, 4},   {{0.0f, -1.0f, 0.0f}, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CQVSMessage::CombatStepCode(origin, target, c.point), c.code) << c.point.x << "," << c.point.y;
    }
}

// The commands on the objects and items around the player's creature.
class InputOnObjectsTest : public ItemFixture {
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        Hero();
        // Cleared after Hero(), so that messages from setting up aren't taken for answers to a
        // command.
        m_client.received.clear();
    }

    bool Input(std::uint8_t minor, const std::vector<std::uint8_t>& body = {})
    {
        // The record is the three bytes 'p', major and minor, followed directly by the body.
        std::vector<std::uint8_t> record{'p', CQVSMessage::kMajorInput, minor};
        record.insert(record.end(), body.begin(), body.end());
        return m_server->GetMessageObject()->HandleClientMessage(Player().GetPlayerId(), record.data(),
                                                                 static_cast<std::uint32_t>(record.size()));
    }

    // A stack the creature carries, kept apart from its other stacks.
    CQVSItem* Carried(std::int32_t baseItem, std::int32_t stack)
    {
        CQVSItem* const item = NewItem(baseItem, stack);
        // StoreItem gets a pointer of its own, so item still names the stack that is returned.
        CQVSItem* stored = item;
        Hero().GetItemRepository(1).StoreItem(stored, 0, 0, 0);
        // Set by hand, since the item goes straight into the repository and not through
        // ReceiveItem.
        item->possessor = Hero().GetId();
        return item;
    }

    CQVSPlaceable& Crate()
    {
        CQVSPlaceable& crate = Make<CQVSPlaceable>(2.0f);
        // Lets the placeable hold items. The player hasn't opened it yet; a test that needs it
        // open calls OpenInventory.
        crate.hasInventory = 1;
        return crate;
    }

    // The first id is the stack that grows, the second the one it takes from.
    static std::vector<std::uint8_t> Merge(ObjectId a, ObjectId b) { return RecordBytes().Id(a).Id(b).Take(); }
};

// Near its point while fighting, a walk is a half-second step against the
// target; with the target gone nothing happens at all.
TEST_F(InputOnObjectsTest, AWalkCloseByWhileFightingIsAStepOfHalfASecond)
{
    CQVSCreature& hero = Hero();
    CQVSCreature& foe = Make<CQVSCreature>(3.0f);
    const auto walk = [&](float x) {
        return RecordBytes().Id(m_area->GetId()).F(x).F(0.0f).F(0.0f).U8(0).B(1).B(0).U8(0).Id(kInvalidObjectId)
            .Take();
    };
    // Together with a target, this priority puts the creature in the state where a walk to a near
    // point becomes a combat step.
    hero.actionPriority = 2;
    hero.actionPriorityTarget = foe.GetId();
    // The test's area has no walkmesh: the step cannot be taken, and the
    // creature stands ready again, its round going on.
    constexpr std::int32_t kBusy = 10020;
    // The busy animation is a marker: if a step is tried, the creature goes back to standing ready
    // and the animation changes; if nothing happens, it stays.
    hero.ChangeAnimation(kBusy);
    EXPECT_TRUE(Input(CQVSMessage::kInputMoveToPoint, walk(1.5f)));
    EXPECT_EQ(hero.GetQueuedActionCount(), 0) << "no walk";
    EXPECT_NE(hero.GetAnimation(), kBusy);
    EXPECT_EQ(hero.GetCombatRound().roundPaused, 0);

    hero.ChangeAnimation(kBusy);
    // The remembered walk is cleared, so the next command can't be taken for a repeat of the one
    // before.
    hero.playerMove = {};
    hero.actionPriorityTarget = 0x7EFFFFF0u;
    EXPECT_TRUE(Input(CQVSMessage::kInputMoveToPoint, walk(0.5f))) << "the target is gone";
    EXPECT_EQ(hero.GetQueuedActionCount(), 0);
    // This tells the case apart from the one above: there the step was tried and failed, here it
    // wasn't even begun. The queue is empty in both.
    EXPECT_EQ(hero.GetAnimation(), kBusy) << "no step";

    // Far enough away, the fighter walks.
    hero.playerMove = {};
    hero.actionPriorityTarget = foe.GetId();
    // At 6.0 the point is no longer close, so the command queues an ordinary walk although the
    // creature is fighting.
    EXPECT_TRUE(Input(CQVSMessage::kInputMoveToPoint, walk(6.0f)));
    EXPECT_EQ(hero.GetQueuedActionCount(), 1);
}

// A stack joins the creature's own stack from its bags or from the
// container the player has open, never from anywhere else, and never into
// a stack that is not the creature's.
TEST_F(InputOnObjectsTest, StacksMergeFromTheCreaturesItemsOrTheOpenContainerOnly)
{
    CQVSItem* const own = Carried(kGrenade, 2);
    CQVSPlaceable& crate = Crate();
    CQVSItem* boxed = NewItem(kGrenade, 3);
    ASSERT_EQ(crate.TakeItemIntoInventory(boxed, kInvalidObjectId, 0), 1);
    // Taken now because a complete merge destroys the stack. After that the pointer must not be
    // used, and only the id can show that the item is gone.
    const ObjectId boxedId = boxed->GetId();

    EXPECT_FALSE(Input(CQVSMessage::kInputMergeStacks, Merge(own->GetId(), boxedId)));
    EXPECT_EQ(own->stackSize, 2) << "the crate is not open";
    EXPECT_EQ(crate.GetItemRepository().GetCount(), 1);

    // This stack was never given to anyone, so it may not receive the creature's grenades.
    CQVSItem* const loose = NewItem(kGrenade, 4);
    Input(CQVSMessage::kInputMergeStacks, Merge(loose->GetId(), own->GetId()));
    EXPECT_EQ(loose->stackSize, 4) << "the stack merged into is not the creature's";
    EXPECT_EQ(own->stackSize, 2);

    // Opening the crate records it as the player's open container, which is what allows the same
    // merge that was refused above.
    crate.OpenInventory(Hero().GetId(), 0);
    ASSERT_EQ(Player().openInventoryId, crate.GetId());
    Input(CQVSMessage::kInputMergeStacks, Merge(own->GetId(), boxedId));
    // 2 + 3 = 5: the whole boxed stack moves over and the crate is left empty.
    EXPECT_EQ(own->stackSize, 5);
    EXPECT_EQ(crate.GetItemRepository().GetCount(), 0);
    EXPECT_EQ(m_server->FindItem(boxedId), nullptr) << "merged whole, the stack is gone";

    // A stack of the creature's bag joins one it carries.
    CQVSItem* const second = Carried(kGrenade, 1);
    Input(CQVSMessage::kInputMergeStacks, Merge(own->GetId(), second->GetId()));
    // 5 + 1 = 6. No container matters here, as both stacks belong to the creature.
    EXPECT_EQ(own->stackSize, 6);
}

// Items a command names must be the creature's: a stranger's item is not
// used, split or handed on, and a transfer needs at least one item of the
// player's own creature.
TEST_F(InputOnObjectsTest, CommandsTouchOnlyTheCreaturesOwnItems)
{
    CQVSItem* const loose = NewItem(kGrenade, 4);
    // Feedback collected so far is dropped, so the list compared below holds only what the failed
    // use sends.
    Feedback();
    EXPECT_FALSE(Input(CQVSMessage::kInputUseItem,
                       RecordBytes().Id(loose->GetId()).U8(0).B(0).B(0).B(0).Take()));
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{23}) << "the use failed";

    Input(CQVSMessage::kInputSplitStack, RecordBytes().Id(loose->GetId()).U16(2).Take());
    EXPECT_EQ(loose->stackSize, 4);
    CQVSItem* const own = Carried(kGrenade, 4);
    // One of the four is split off, which leaves 3. The transfer at the end of the test relies on
    // that number.
    Input(CQVSMessage::kInputSplitStack, RecordBytes().Id(own->GetId()).U16(1).Take());
    EXPECT_EQ(own->stackSize, 3);

    CQVSPlaceable& crate = Crate();
    CQVSCreature& stranger = Make<CQVSCreature>(1.5f);
    // Empties the queue, sends one transfer to the crate and returns the number of queued actions:
    // 0 means the transfer was refused, 1 that it was accepted.
    const auto give = [&](ObjectId creature, ObjectId item, std::int32_t count) {
        Hero().RemoveAllActions();
        Input(CQVSMessage::kInputTransferItem,
              RecordBytes().Id(creature).Id(item).Id(crate.GetId()).I32(count).Take());
        return Hero().GetQueuedActionCount();
    };
    EXPECT_EQ(give(Hero().GetId(), own->GetId(), 0), 0) << "no item";
    EXPECT_EQ(give(Hero().GetId(), own->GetId(), -3), 0);
    EXPECT_EQ(give(stranger.GetId(), own->GetId(), 1), 0) << "another creature";
    EXPECT_EQ(give(Hero().GetId(), loose->GetId(), 1), 0) << "no one's item";
    // Nine are asked for but the stack holds 3, so the command is accepted and the queued count is
    // lowered to 3.
    ASSERT_EQ(give(Hero().GetId(), own->GetId(), 9), 1);
    std::int32_t count = 0;
    ASSERT_TRUE(Hero().GetActionQueue().front().GetInt(2, count));
    EXPECT_EQ(count, 3) << "cut to the stack";
}

// Minor 30 takes the first removable effect off the player's own creatures
// only.
TEST_F(InputOnObjectsTest, AnEffectIsRemovedFromThePlayersCreaturesOnly)
{
    CQVSCreature& stranger = Make<CQVSCreature>(1.5f);
    // Builds a new effect on each call, because the two creatures each need one of their own.
    const auto removable = [] {
        auto* effect = new CGameEffectData(1);
        effect->type = 62;
        effect->SetDurationType(2);
        return effect;
    };
    ASSERT_EQ(Hero().ApplyGameEffect(removable(), 0, 0), 1);
    ASSERT_EQ(stranger.ApplyGameEffect(removable(), 0, 0), 1);
    // The stranger comes first: the command is well formed and the effect is there to remove, so
    // only the choice of creature can explain why it stays.
    Input(30, RecordBytes().Id(stranger.GetId()).Take());
    EXPECT_TRUE(stranger.HasEffectOfType(62));
    Input(30, RecordBytes().Id(Hero().GetId()).Take());
    EXPECT_FALSE(Hero().HasEffectOfType(62));
}

// Non-finite coordinates count as 0 wherever a command carries them.
TEST_F(InputOnObjectsTest, CoordinatesThatAreNotFiniteCountAsZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    ASSERT_TRUE(Input(CQVSMessage::kInputAnimation,
                      RecordBytes().U16(5).Id(kInvalidObjectId).F(nan).F(inf).F(-inf).Take()));
    // With no object to face, the command queues a turn toward the point and then the animation.
    // The turn is at the head, so the three coordinates are read from there.
    ASSERT_EQ(Hero().GetQueuedActionCount(), 2);
    for (std::uint32_t index = 0; index < 3; ++index) {
        float value = 1.0f;
        ASSERT_TRUE(Hero().GetActionQueue().front().GetFloat(index, value));
        EXPECT_EQ(value, 0.0f) << index;
    }
    Hero().RemoveAllActions();
    // The direction sent is NaN and infinity; the walk is queued all the same, with a direction of
    // (0,0).
    ASSERT_TRUE(Input(CQVSMessage::kInputMoveInDirection, RecordBytes().F(nan).F(inf).U16(0).U8(0).U8(1).Take()));
    ASSERT_EQ(Hero().GetQueuedActionCount(), 1);
    for (std::uint32_t index = 0; index < 2; ++index) {
        float value = 1.0f;
        ASSERT_TRUE(Hero().GetActionQueue().front().GetFloat(index, value));
        EXPECT_EQ(value, 0.0f) << index;
    }
    // Kept only for the failure message, to show which way the creature faced before.
    const Vector facing = Hero().GetOrientation();
    Input(CQVSMessage::kInputFacing, RecordBytes().F(nan).F(inf).Take());
    // Two zeros give no direction to turn to, and the creature ends up facing along +x.
    EXPECT_EQ(Hero().GetOrientation(), (Vector{1.0f, 0.0f, 0.0f})) << "from " << facing.x << "," << facing.y;
}

// Minor 35 casts a power by its id on a target or toward a point; a body
// with a byte too many or too few does nothing.
TEST_F(InputOnObjectsTest, APowerByIdIsCastOnItsTargetOrTowardItsPoint)
{
    // The creature needs the power ready before it can cast it, so the ability is added before any
    // command is sent.
    CQVSSpecialAbility ability;
    ability.spellId = 0;
    ability.ready = 1;
    Hero().GetStatistics().SpecialAbilities.push_back(ability);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> body;
        bool cast;
    };
    // The byte before the target picks its form: 1 is followed by an object id, 2 by three
    // coordinates. The NaN in the second case doesn't stop the cast. In the last case four bytes
    // stand where the object id should be, and nothing is cast.
    const Case cases[] = {
        {"on itself", RecordBytes().U32(0).U8(2).U8(1).Id(Hero().GetId()).Take(), true},
        {"toward a point", RecordBytes().U32(0).U8(2).U8(2).F(2.0f).F(nan).F(0.0f).Take(), true},
        {"a byte too many", RecordBytes().U32(0).U8(2).U8(1).Id(Hero().GetId()).U8(0).Take(), false},
        {"its target cut short", RecordBytes().U32(0).U8(2).U8(1).U32(0).Take(), false},
    };
    for (const Case& c : cases) {
        Hero().RemoveAllActions();
        // The answer is false in all four cases, cast or not, so only the queue shows which bodies
        // were accepted.
        EXPECT_FALSE(Input(CQVSMessage::kInputCastPower, c.body)) << c.what;
        // Searches the queue for the cast and doesn't look at the head alone, so other actions
        // queued in front of it make no difference.
        const CQVSQueuedAction* const cast = Hero().FindQueuedAction(kActionCastSpell);
        EXPECT_EQ(cast != nullptr, c.cast) << c.what;
        std::int32_t slot = 0;
        if (cast != nullptr && cast->GetInt(1, slot)) {
            EXPECT_EQ(slot, 254) << c.what;
        }
    }
}

// The player's character goes back to the client as its character file
// for the local vault.
TEST_F(InputOnObjectsTest, TheCharacterFileIsSentToTheClient)
{
    // The name is set before the request, so finding it in the reply shows that the file was made
    // from the creature as it is now.
    Hero().GetStatistics().FirstName.SetString(0, CExoText("Ansel"), 0);
    // Module messages sent earlier are dropped, so that exactly one is expected after the command.
    m_client.Take(CQVSMessage::kMajorModule);
    // The command answers false although the file is sent; the message that arrives is the real
    // result.
    EXPECT_FALSE(Input(CQVSMessage::kInputCharacterFile));
    const auto sent = m_client.Take(CQVSMessage::kMajorModule);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].minor, 10);
    const std::string body(sent[0].body.begin(), sent[0].body.end());
    // The file is only searched for the name and for its "BIC " mark; its layout is not checked
    // here.
    EXPECT_NE(body.find("Ansel"), std::string::npos);
    EXPECT_NE(body.find("BIC "), std::string::npos);
}

} // namespace
