// The object action handlers: timed animations, waiting, speech and
// conversations, and items given and taken.
#include "server/world/CQVSObject.h"

#include <gtest/gtest.h>

#include "server/app/CQVSMessage.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/ObjectActionFixture.h"

namespace {

using P = CQVSActionParameter;

class ObjectActionHandlersTest : public ObjectActionFixture {
protected:
    // The parameters go in the order the handler reads them: animation, speed, duration in
    // seconds, then three ints that stay the same in these tests. A duration of 0 leaves the
    // length to the handler.
    static std::vector<CQVSActionParameter> Animation(std::int32_t id, float speed, float seconds)
    {
        return ActionParameters(P::Int(id), P::Float(speed), P::Float(seconds), P::Int(1), P::Int(0), P::Int(0));
    }
};

TEST_F(ObjectActionHandlersTest, AnAnimationWithoutDurationLastsTheClientsLengthOverItsSpeed)
{
    CQVSPlaceable& console = Make<CQVSPlaceable>(2.0f);
    // The client's length is in milliseconds: 1200 at speed 2 makes 600, so the entry is still
    // queued at 599 and gone at 600.
    m_actionLink.lengths[10075] = 1200.0f;
    console.QueueAction(kActionPlayAnimation, CQVSObject::kNewGroup, Animation(10075, 2.0f, 0.0f));
    // The first run starts the animation and leaves the entry in the queue. Later runs only
    // compare the clock with the start, so each At needs a Run after it before the queue can
    // change.
    Run(console);
    EXPECT_EQ(console.GetAnimation(), 10075);
    EXPECT_FLOAT_EQ(console.animationParameter, 2.0f);
    At(599);
    Run(console);
    EXPECT_EQ(console.GetQueuedActionCount(), 1);
    At(600);
    Run(console);
    EXPECT_EQ(console.GetQueuedActionCount(), 0);

    // Unknown to the client: a second, whatever the speed says of it.
    console.QueueAction(kActionPlayAnimation, CQVSObject::kNewGroup, Animation(10076, -4.0f, 0.0f));
    Run(console);
    // No length was set for 10076, so 1000 ms is assumed and still divided by the speed, whose
    // sign does not count: 1000 / 4 = 250, counted from the start at 600.
    At(600 + 249);
    Run(console);
    EXPECT_EQ(console.GetQueuedActionCount(), 1);
    At(600 + 250);
    Run(console);
    EXPECT_EQ(console.GetQueuedActionCount(), 0);
}

TEST_F(ObjectActionHandlersTest, ALongAnimationDropsItsDuplicatesQueuedBehindIt)
{
    CQVSCreature& dancer = Make<CQVSCreature>(2.0f);
    // Five equal entries and one at speed 1.5 make six. The first run starts the head and removes
    // the four equal ones behind it, which leaves two.
    for (int index = 0; index < 5; ++index) {
        dancer.QueueAction(kActionPlayAnimation, CQVSObject::kNewGroup, Animation(10040, 1.0f, 30.0f));
    }
    dancer.QueueAction(kActionPlayAnimation, CQVSObject::kNewGroup, Animation(10040, 1.5f, 30.0f));
    Run(dancer);
    EXPECT_EQ(Types(dancer), (std::vector<std::int32_t>{kActionPlayAnimation, kActionPlayAnimation}))
        << "the one at another speed stays";
    // At 30 seconds the first animation ends, and the entry at speed 1.5 is the one still in the
    // queue.
    At(30000);
    Run(dancer);
    EXPECT_EQ(dancer.GetQueuedActionCount(), 1) << "the first is over";
}

TEST_F(ObjectActionHandlersTest, AOneShotAnimationIgnoresItsDuration)
{
    CQVSPlaceable& lamp = Make<CQVSPlaceable>(2.0f);
    // The length of 400 ms at speed 1 decides the end, although the entry asks for 5 seconds.
    m_actionLink.lengths[1010] = 400.0f;
    lamp.QueueAction(kActionPlayAnimation, CQVSObject::kNewGroup, Animation(1010, 1.0f, 5.0f));
    Run(lamp);
    At(400);
    Run(lamp);
    EXPECT_EQ(lamp.GetQueuedActionCount(), 0);
}

TEST_F(ObjectActionHandlersTest, TheLockpickSoundPlaysForThePlayersCreatureAfterItsDelay)
{
    CQVSCreature& hero = Hero();
    // The animation lasts 1500 ms, so every run below falls inside it and the entry is still there
    // to play the sound.
    hero.QueueAction(kActionPlayAnimation, CQVSObject::kNewGroup, Animation(10128, 1.0f, 1.5f));
    Run(hero);
    At(249);
    Run(hero);
    EXPECT_TRUE(m_actionLink.sounds.empty());
    At(250);
    Run(hero);
    // A further run after the delay must not play the sound a second time; the list below has to
    // hold exactly one name.
    At(1000);
    Run(hero);
    EXPECT_EQ(m_actionLink.sounds, (std::vector<std::string>{"gui_lockpick"}));
}

TEST_F(ObjectActionHandlersTest, WaitingEndsWhenItsSecondsHavePassed)
{
    CQVSPlaceable& post = Make<CQVSPlaceable>(2.0f);
    post.QueueAction(kActionWait, CQVSObject::kNewGroup, ActionParameters(P::Float(0.0f)));
    Run(post);
    EXPECT_EQ(post.GetQueuedActionCount(), 0) << "a wait of 0 ends on its first run";
    post.QueueAction(kActionWait, CQVSObject::kNewGroup, ActionParameters(P::Float(1.5f)));
    Run(post);
    // 1.5 seconds are 1500 ms, and the end is inclusive: the entry stays at 1499 and goes at 1500.
    At(1499);
    Run(post);
    EXPECT_EQ(post.GetQueuedActionCount(), 1);
    At(1500);
    Run(post);
    EXPECT_EQ(post.GetQueuedActionCount(), 0);
    // With no hit points left the wait ends on its first run, although 5 seconds were asked for
    // and the clock has not moved.
    post.hitPoints = 0;
    post.QueueAction(kActionWait, CQVSObject::kNewGroup, ActionParameters(P::Float(5.0f)));
    Run(post);
    EXPECT_EQ(post.GetQueuedActionCount(), 0) << "the dead do not wait";
}

TEST_F(ObjectActionHandlersTest, ChannelCodesReachPlayersByChannelAndDistance)
{
    CQVSCreature& hero = Hero();
    CQVSPlaceable& beacon = Make<CQVSPlaceable>(1.0f + 31.0f);
    const auto heard = [&](std::int32_t channel) {
        // Messages left from an earlier call are taken out first, so the count returned belongs to
        // this one run only.
        m_client.Take(9);
        beacon.QueueAction(kActionSendChannelCode, CQVSObject::kNewGroup,
                           ActionParameters(P::Int(77), P::Int(channel)));
        Run(beacon);
        return m_client.Take(9).size();
    };
    // The distance is compared squared: 31 * 31 = 961, which is below 1000. The same distance is
    // too far for channel 10, which hears the beacon only after it moves to 1.5 m.
    EXPECT_EQ(heard(8), 1u) << "31 m lies within the 1000 squared";
    EXPECT_EQ(heard(10), 0u);
    EXPECT_EQ(heard(0x109), 1u) << "only the low byte names the channel";
    // Channel 3 reaches nobody, although the beacon stands where channel 8 was heard.
    EXPECT_EQ(heard(3), 0u);
    beacon.SetPosition(Vector{hero.GetPosition().x + 1.5f, 0.0f, 0.0f}, 0, 1);
    EXPECT_EQ(heard(10), 1u);
}

TEST_F(ObjectActionHandlersTest, PausingAConversationLocksTheConversationActivity)
{
    CQVSCreature& talker = Make<CQVSCreature>(2.0f);
    // Pausing sets bit 0x4 of the activity locks along with the flag, and resuming clears both.
    // The mask keeps the other lock bits out of the check.
    talker.QueueAction(kActionPauseConversation, CQVSObject::kNewGroup, {});
    Run(talker);
    EXPECT_EQ(talker.conversationPaused, 1);
    EXPECT_EQ(talker.activityLocks & 0x4u, 0x4u);
    talker.QueueAction(kActionResumeConversation, CQVSObject::kNewGroup, {});
    Run(talker);
    EXPECT_EQ(talker.conversationPaused, 0);
    EXPECT_EQ(talker.activityLocks & 0x4u, 0u);
}

TEST_F(ObjectActionHandlersTest, GivingPartOfAStackGivesANewStackOfThatCount)
{
    CQVSPlaceable& locker = Make<CQVSPlaceable>(2.0f);
    CQVSCreature& smuggler = Make<CQVSCreature>(3.0f);
    // A placeable takes items only with this set, so without it the locker could not be filled in
    // the first place.
    locker.hasInventory = 1;
    CQVSItem* grenades = NewItem(kGrenade, 10);
    ASSERT_EQ(locker.TakeItemIntoInventory(grenades, kInvalidObjectId, 0), 1);
    // The parameters are the item, the receiver, the count and one more int that is 0 throughout.
    locker.QueueAction(kActionGiveItem, CQVSObject::kNewGroup,
                       ActionParameters(P::Object(grenades->GetId()), P::Object(smuggler.GetId()), P::Int(3),
                                        P::Int(0)));
    Run(locker);
    // The original item keeps its id and its holder and shrinks from 10 to 7, while the receiver
    // gets a separate item of 3. Code that holds the id of the stack therefore still points at the
    // giver's part.
    EXPECT_EQ(grenades->stackSize, 7);
    EXPECT_EQ(grenades->possessor, locker.GetId());
    ASSERT_EQ(smuggler.GetItemRepository().GetCount(), 1);
    const CQVSItem* const given = smuggler.GetItemRepository().GetItemAt(0);
    EXPECT_EQ(given->stackSize, 3);
    EXPECT_NE(given->GetId(), grenades->GetId());
    EXPECT_EQ(given->possessor, smuggler.GetId());
}

TEST_F(ObjectActionHandlersTest, GivingRefusesMissingReceiversItemsAndCounts)
{
    CQVSPlaceable& locker = Make<CQVSPlaceable>(2.0f);
    CQVSCreature& smuggler = Make<CQVSCreature>(3.0f);
    CQVSItem* grenades = NewItem(kGrenade, 10);
    // Each case breaks one thing and keeps the rest valid: an unknown receiver, an unknown item,
    // then a count of 0. A refusal can thus be traced to that one value.
    const struct {
        ObjectId item;
        ObjectId receiver;
        std::int32_t count;
    } cases[] = {
        {grenades->GetId(), 0x7EFFFFF0, -1},
        {0x7EFFFFF0, smuggler.GetId(), -1},
        {grenades->GetId(), smuggler.GetId(), 0},
    };
    for (const auto& each : cases) {
        locker.QueueAction(kActionGiveItem, CQVSObject::kNewGroup,
                           ActionParameters(P::Object(each.item), P::Object(each.receiver), P::Int(each.count),
                                            P::Int(0)));
        Run(locker);
    }
    // All cases share one stack, so these checks after the loop cover the three of them together.
    EXPECT_EQ(grenades->stackSize, 10);
    EXPECT_EQ(smuggler.GetItemRepository().GetCount(), 0);
}

TEST_F(ObjectActionHandlersTest, ACreatureGivingCreditsIsChargedOnlyTheCountGiven)
{
    CQVSCreature& broker = Make<CQVSCreature>(2.0f);
    CQVSCreature& pilot = Make<CQVSCreature>(2.5f);
    // Credits are counted twice, as the creature's gold and as the item's stack. Giving 3 must
    // lower the gold from 100 to 97 and the stack from 10 to 7, not charge the whole stack of 10.
    broker.goldHeld = 100;
    CQVSItem* credits = NewItem(kCredits, 10);
    broker.QueueAction(kActionGiveItem, CQVSObject::kNewGroup,
                       ActionParameters(P::Object(credits->GetId()), P::Object(pilot.GetId()), P::Int(3),
                                        P::Int(0)));
    Run(broker);
    // This is an assertion because a queued walk would mean that nothing had been given yet, and
    // the sums below would then fail for the wrong reason.
    ASSERT_EQ(broker.GetQueuedActionCount(), 0) << "standing at the receiver: no walk";
    EXPECT_EQ(broker.goldHeld, 97);
    EXPECT_EQ(pilot.goldHeld, 3);
    EXPECT_EQ(credits->stackSize, 7);
}

TEST_F(ObjectActionHandlersTest, NothingChangesHandsWhenTheReceiverRefuses)
{
    // A placeable without an inventory takes nothing.
    CQVSCreature& broker = Make<CQVSCreature>(2.0f);
    CQVSPlaceable& statue = Make<CQVSPlaceable>(2.5f);
    broker.goldHeld = 100;
    struct Case {
        std::int32_t baseItem;
        std::int32_t count;
    };
    // Credits and an ordinary item are both tried, and credits with a count of -1 as well, because
    // gold, stack and split part must each stay as they were.
    for (const Case& c : {Case{kCredits, 3}, Case{kCredits, -1}, Case{kGrenade, 3}}) {
        CQVSItem* const stack = NewItem(c.baseItem, 10);
        const ObjectId before = stack->GetId();
        broker.QueueAction(kActionGiveItem, CQVSObject::kNewGroup,
                           ActionParameters(P::Object(stack->GetId()), P::Object(statue.GetId()), P::Int(c.count),
                                            P::Int(0)));
        Run(broker);
        EXPECT_EQ(broker.GetQueuedActionCount(), 0);
        EXPECT_EQ(broker.goldHeld, 100) << c.baseItem << " x" << c.count;
        EXPECT_EQ(stack->stackSize, 10) << c.baseItem << " x" << c.count;
        // No split part was left in the world held by nothing.
        const ObjectId after = NewItem(kMedpack)->GetId();
        // Item ids are taken to rise with each new item, so the fresh medpack marks the upper end.
        // Anything the refused gift had split off would have an id between the two.
        for (ObjectId id = before + 1; id < after; ++id) {
            EXPECT_EQ(m_server->FindItem(id), nullptr) << c.baseItem << " x" << c.count;
        }
    }
}

TEST_F(ObjectActionHandlersTest, ACreatureWalksToTheReceiverBeforeGiving)
{
    CQVSCreature& broker = Make<CQVSCreature>(2.0f);
    CQVSCreature& pilot = Make<CQVSCreature>(20.0f);
    CQVSItem* credits = NewItem(kCredits, 10);
    // The group is given as 7 rather than a new one, so that the check below can show the walk
    // joining the group of the gift.
    broker.QueueAction(kActionGiveItem, 7,
                       ActionParameters(P::Object(credits->GetId()), P::Object(pilot.GetId()), P::Int(3),
                                        P::Int(0)));
    Run(broker);
    // The handler puts three walking entries ahead of its own and keeps the gift last, so giving
    // is tried again once the walk is over. Cancelling group 7 would cover the walk and the gift
    // together.
    EXPECT_EQ(Queue(broker), (std::vector<std::pair<std::int32_t, std::uint16_t>>{{kActionMoveToPoint, 7},
                                                                                 {kActionMoveToObjectInRange, 7},
                                                                                 {kActionFacePoint, 7},
                                                                                 {kActionGiveItem, 7}}));
    std::int32_t run = 0;
    // The second entry is the move to the object, and its parameter 1 says whether to run. The
    // receiver is 18 m away, well beyond the 5 m.
    ASSERT_TRUE(std::next(broker.GetActionQueue().begin())->GetInt(1, run));
    EXPECT_EQ(run, 1) << "farther than 5 m: running";
    EXPECT_EQ(credits->stackSize, 10) << "nothing is given before the walk";
}

TEST_F(ObjectActionHandlersTest, TakingAnItemTellsThePlayerItWasTaken)
{
    CQVSCreature& hero = Make<CQVSCreature>(1.0f);
    CQVSCreature& thief = Make<CQVSCreature>(2.0f);
    CQVSItem* stim = NewItem(kMedpack, 1);
    hero.ReceiveItem(stim, kInvalidObjectId, kInvalidObjectId, 0);
    ASSERT_EQ(stim->possessor, hero.GetId());
    // The hero becomes player-controlled only after holding the stim, so receiving it happens
    // before there is a player to tell.
    hero.playerControlled = 1;
    thief.QueueAction(kActionTakeItem, CQVSObject::kNewGroup,
                      ActionParameters(P::Object(stim->GetId()), P::Object(hero.GetId()), P::Int(1)));
    // The two stand 1 m apart, so a single run is enough to take the item.
    Run(thief);
    EXPECT_EQ(stim->possessor, thief.GetId());
    EXPECT_EQ(m_actionLink.statusEvents.back().first, 8);
}

} // namespace
