// What placeables (and with them doors and triggers) do alike: the heartbeat
// of their tick, the melee attack that sets off a trap, trap firing and
// disarming, and the shared AI events.
#include <gtest/gtest.h>

#include "PlaceableFixture.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/commands/CQVMessageData.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/FixedObjectEvents.h"

namespace {

// Strangers get this faction by default. It has to differ from the chest's, since an unforced trap
// lets creatures of the chest's own faction pass.
constexpr std::int32_t kOtherFaction = 4;

// Signal hands an event straight to the placeable, so its effects can be checked on the next line.
// Started lists each script run, followed by a comma, and keeps growing until ForgetStarted. A
// later expectation in the same test therefore still contains the earlier runs.
class FixedObjectEventsTest : public PlaceableFixture {
protected:
    // A trapped chest at the origin whose trap script is "tr_darts".
    CQVSPlaceable& TrappedChest(std::int32_t oneShot)
    {
        CQVSPlaceable& chest = Placed(Vector{0.0f, 0.0f, 0.0f});
        chest.trap.trapFlag = 1;
        chest.trap.trapOneShot = oneShot;
        chest.trap.trapScript = "tr_darts";
        // A second script, distinct from the trap's, lets the trace tell being struck apart from
        // the trap going off.
        chest.scripts[CQVSPlaceable::kOnMeleeAttacked] = "pl_struck";
        // The area's list is filled by hand here, so the tests can check which events take the
        // chest off it and which leave it.
        m_area->GetTrappedObjects().push_back(chest.GetId());
        Scripts({"tr_darts", "pl_struck", "pl_disarm"});
        return chest;
    }

    // With the chest at the origin, x is also the creature's distance from it, which the four
    // metre test relies on.
    CQVSCreature& Stranger(float x, std::int32_t faction = kOtherFaction)
    {
        CQVSCreature& creature = Make<CQVSCreature>(x);
        creature.GetStatistics().FactionID = faction;
        return creature;
    }
};

// The heartbeat script runs once 6000 units have passed since the recorded time. The first tick
// has no earlier beat to measure from, so it only stores the time.
TEST_F(FixedObjectEventsTest, TheFirstTickOnlyRecordsTheHeartbeat)
{
    CQVSPlaceable& lamp = Placed(Vector{1.0f, 1.0f, 0.0f});
    lamp.scripts[CQVSPlaceable::kOnHeartbeat] = "pl_beat";
    Scripts({"pl_beat"});
    lamp.RunAiTick();
    EXPECT_EQ(Started(), "");
    EXPECT_EQ(lamp.heartbeat.time, kTime);

    // One unit short of the interval. This tick must leave the recorded time alone: had it stored
    // kTime + 5999, the tick at kTime + 6000 would see a gap of 1 and stay silent.
    SetWorldTime(kDay, kTime + 5999);
    lamp.RunAiTick();
    EXPECT_EQ(Started(), "");
    SetWorldTime(kDay, kTime + 6000);
    lamp.RunAiTick();
    EXPECT_EQ(Started(), "pl_beat,");

    // A dead placeable keeps its time but runs nothing.
    lamp.hitPoints = 0;
    // A full interval after the last beat, so a living lamp would run its script again. The
    // unchanged trace is down to the zero hit points.
    SetWorldTime(kDay, kTime + 12000);
    lamp.RunAiTick();
    EXPECT_EQ(Started(), "pl_beat,");
    EXPECT_EQ(lamp.heartbeat.time, kTime + 12000);
}

// The reach includes its limit: 4.0 sets the trap off and 4.01 does not. The struck script and the
// last-attack fields do not depend on the distance.
TEST_F(FixedObjectEventsTest, AMeleeAttackerWithinFourMetresSetsOffTheTrap)
{
    struct Case {
        float distance;
        bool fires;
    };
    for (const Case c : {Case{4.0f, true}, Case{4.01f, false}}) {
        // Both cases share one server, so the events and the trace of the first must go before the
        // second is compared.
        ClearEvents();
        ForgetStarted();
        CQVSPlaceable& chest = TrappedChest(1);
        CQVSCreature& attacker = Stranger(c.distance);
        auto* const record = new CQVSAttackRecord();
        record->attackType = 7;
        record->attackResult = kAttackHit;
        chest.HandleEvent(kEventOnMeleeAttacked, attacker.GetId(), record, kDay, kTime);
        EXPECT_EQ(Started(), "pl_struck,");
        EXPECT_EQ(chest.lastMeleeAttacker, attacker.GetId());
        EXPECT_EQ(chest.lastAttackType, 7);
        EXPECT_EQ(chest.lastAttackResult, kAttackHit);
        // The strike does not run the trap script itself; it posts a trap-triggered event from the
        // attacker to the chest. That is why the trace above holds only "pl_struck,".
        const std::vector<PostedEvent> expected =
            c.fires ? std::vector<PostedEvent>{{attacker.GetId(), chest.GetId(), ScriptEventType::kTrapTriggered}}
                    : std::vector<PostedEvent>{};
        EXPECT_EQ(ScriptEvents(), expected) << c.distance;
    }
}

TEST_F(FixedObjectEventsTest, AMeleeAttackWithoutItsRecordStillRunsTheScript)
{
    CQVSPlaceable& chest = TrappedChest(1);
    // Well within four metres, so distance cannot be what keeps the trap quiet.
    CQVSCreature& attacker = Stranger(1.0f);
    chest.HandleEvent(kEventOnMeleeAttacked, attacker.GetId(), nullptr, kDay, kTime);
    EXPECT_EQ(Started(), "pl_struck,");
    EXPECT_EQ(chest.lastMeleeAttacker, attacker.GetId());
    EXPECT_TRUE(ScriptEvents().empty()) << "no trap step without the attack";
}

TEST_F(FixedObjectEventsTest, AReusableTrapFiresEachTimeAndForgetsWhoFoundIt)
{
    CQVSPlaceable& chest = TrappedChest(0);
    CQVSCreature& thief = Stranger(1.0f);
    for (int round = 1; round <= 2; ++round) {
        chest.trap.AddDetector(thief.GetId());
        // Adding the same finder twice keeps one entry.
        chest.trap.AddDetector(thief.GetId());
        EXPECT_EQ(chest.trap.GetDetectedBy().size(), 1u);
        Signal(chest, ScriptEventType::kTrapTriggered, thief.GetId());
        EXPECT_EQ(chest.trap.trapFlag, 1);
        EXPECT_TRUE(chest.trap.GetDetectedBy().empty());
        EXPECT_EQ(chest.lastTrapTriggeredBy, thief.GetId());
    }
    EXPECT_EQ(Started(), "tr_darts,tr_darts,");
    EXPECT_EQ(m_area->GetTrappedObjects(), std::vector<ObjectId>{chest.GetId()});
}

TEST_F(FixedObjectEventsTest, AOneShotTrapEndsAndLeavesTheTrappedList)
{
    CQVSPlaceable& chest = TrappedChest(1);
    CQVSCreature& thief = Stranger(1.0f);
    Hero();
    // The trap feedback reaches the client of the player who controls the triggering creature, so
    // the thief must be under control before the signal.
    Player().SetControlledCreature(thief.GetId());
    // Drops whatever the set-up sent, leaving only the trap's own message to compare.
    m_client.received.clear();
    Signal(chest, ScriptEventType::kTrapTriggered, thief.GetId());
    EXPECT_EQ(chest.trap.trapFlag, 0);
    EXPECT_TRUE(m_area->GetTrappedObjects().empty());
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{FixedObjectEvents::kFeedbackTrapTriggered});
    Signal(chest, ScriptEventType::kTrapTriggered, thief.GetId());
    EXPECT_EQ(Started(), "tr_darts,") << "a spent trap does not fire";
}

// The signal's last argument becomes integer 0 of the event, and 1 there forces the trap. Forcing
// overrides the faction check but not immunity.
TEST_F(FixedObjectEventsTest, AForcedTrapFiresForAFriendButNeverForTheImmune)
{
    CQVSPlaceable& chest = TrappedChest(0);
    chest.faction = 2;
    CQVSCreature& friendly = Stranger(1.0f, 2);
    Signal(chest, ScriptEventType::kTrapTriggered, friendly.GetId());
    EXPECT_EQ(Started(), "") << "a creature of the chest's faction passes";
    Signal(chest, ScriptEventType::kTrapTriggered, friendly.GetId(), 1);
    EXPECT_EQ(Started(), "tr_darts,");

    CQVSCreature& immune = Stranger(1.5f);
    auto* const immunity = new CGameEffectData(1);
    immunity->type = 22;
    immunity->SetInt(0, 5);
    immunity->SetInt(1, GetRules()->GetRacialTypeCount());
    immune.ApplyGameEffect(immunity, 0, 0);
    // Confirms the effect took hold. Without this, a wrongly built immunity would show up only as
    // a puzzling extra "tr_darts," below.
    ASSERT_TRUE(immune.GetStatistics().IsImmuneTo(5, nullptr));
    // This creature is of another faction and the trap is forced, so immunity alone stops it. The
    // single "tr_darts," is still the friend's.
    Signal(chest, ScriptEventType::kTrapTriggered, immune.GetId(), 1);
    EXPECT_EQ(Started(), "tr_darts,");
}

// The finders are forgotten even when the trap is already spent, but the script, the flag and the
// disarmer's id need a live trap.
TEST_F(FixedObjectEventsTest, DisarmingForgetsTheFindersAndRunsOnlyForALiveTrap)
{
    CQVSPlaceable& chest = TrappedChest(1);
    chest.trap.disarmScript = "pl_disarm";
    CQVSCreature& expert = Stranger(1.0f);
    chest.trap.trapFlag = 0;
    chest.trap.AddDetector(expert.GetId());
    Signal(chest, ScriptEventType::kDisarmed, expert.GetId());
    EXPECT_EQ(Started(), "");
    EXPECT_TRUE(chest.trap.GetDetectedBy().empty());
    EXPECT_EQ(chest.lastDisarmedBy, kInvalidObjectId);

    chest.trap.trapFlag = 1;
    Signal(chest, ScriptEventType::kDisarmed, expert.GetId());
    EXPECT_EQ(Started(), "pl_disarm,");
    EXPECT_EQ(chest.trap.trapFlag, 0);
    EXPECT_EQ(chest.lastDisarmedBy, expert.GetId());
    // Unlike a one-shot trap that fires, a disarmed one is not taken off the area's list.
    EXPECT_EQ(m_area->GetTrappedObjects(), std::vector<ObjectId>{chest.GetId()}) << "it stays listed";
}

// The terminal has no dialogue script of its own, so the default one runs. Integer 1 is the
// pattern number, integer 2 the heard value and integer 3 the dialogue event's value.
TEST_F(FixedObjectEventsTest, HeardSpeechIsRecordedAndRunsTheDefaultDialogue)
{
    CQVSPlaceable& terminal = Placed(Vector{1.0f, 0.0f, 0.0f});
    Scripts({FixedObjectEvents::kDefaultDialogScript});
    CQVSCreature& speaker = Stranger(2.0f);
    auto* const event = new CScriptEventData();
    event->eventType = ScriptEventType::kHeardSpeech;
    event->SetInt(0, 3);
    event->SetInt(1, 40);
    event->SetInt(2, 7);
    event->SetInt(3, 9);
    event->SetText(0, "open the hatch");
    event->SetText(1, "open");
    event->SetText(2, "hatch");
    terminal.HandleEvent(kEventSignalEvent, speaker.GetId(), event, kDay, kTime);
    EXPECT_EQ(terminal.lastSpeaker, speaker.GetId());
    EXPECT_EQ(terminal.listenPatternNumber, 40);
    EXPECT_EQ(terminal.lastHeardValue, 7);
    EXPECT_STREQ(m_server->GetPendingDialogName().GetChars(), "open the hatch");
    EXPECT_EQ(m_server->GetDialogEventFlag(), 1);
    EXPECT_EQ(m_server->GetDialogEventValue(), 9);
    // Text 0, the whole speech, becomes the pending dialogue name and is not among the heard
    // strings; text 2 therefore sits at index 1.
    ASSERT_EQ(terminal.GetHeardStrings().size(), 2u);
    EXPECT_STREQ(terminal.GetHeardStrings()[1].GetChars(), "hatch");
    EXPECT_EQ(Started(), std::string(FixedObjectEvents::kDefaultDialogScript) + ",");
}

// A request to talk (no pattern's piece count) whose dialogue script begins
// nothing, or that has no script, leaves no conversation pending; text heard
// against a pattern leaves the flag and the pending conversation as they are.
TEST_F(FixedObjectEventsTest, ATalkRequestTheDialogueDoesNotBeginIsPendingNoMore)
{
    // Keeps the last value the server set, so the test can see whether the conversation was called
    // off.
    class PendingLink : public ItemClientLink {
    public:
        void SetConversationPending(bool value) override { pending = value; }
        bool pending = false;
    } link;
    SetServerClientLink(&link);
    struct Case {
        const char* what;
        std::int32_t pieces;
        bool script;
        bool pendingAfter;
    };
    // The first and third cases both have a script and differ in the piece count, which decides
    // whether the pending conversation is dropped.
    for (const Case& c : {Case{"a talk the script does not begin", FixedObjectEvents::kTalkRequestPieces, true, false},
                          Case{"a talk without a script", FixedObjectEvents::kTalkRequestPieces, false, false},
                          Case{"heard text", 2, true, true}}) {
        CQVSPlaceable& terminal = Placed(Vector{1.0f, 0.0f, 0.0f});
        // The first case has already written "pl_talk", so the case without a script needs a name
        // that is never written.
        terminal.scripts[CQVSPlaceable::kOnDialog] = c.script ? "pl_talk" : "pl_absent";
        if (c.script)
            Scripts({"pl_talk"});
        CQVSCreature& speaker = Stranger(2.0f);
        // Starts out true each time, so a false afterwards can only come from handling the event.
        link.pending = true;
        auto* const event = new CScriptEventData();
        event->eventType = ScriptEventType::kHeardSpeech;
        event->SetInt(0, c.pieces);
        event->SetInt(1, -1);
        terminal.HandleEvent(kEventSignalEvent, speaker.GetId(), event, kDay, kTime);
        EXPECT_EQ(link.pending, c.pendingAfter) << c.what;
        EXPECT_EQ(m_server->GetDialogEventFlag(), c.pendingAfter ? 1 : 0) << c.what;
        // The flag lives on the server and the heard-text case leaves it at 1, so it is reset
        // rather than carried onward.
        m_server->SetDialogEventFlag(0);
    }
    // The link is a local object that ends with this test, while TearDown still runs afterwards,
    // so the fixture's link is put back.
    SetServerClientLink(&m_itemLink);
}

TEST_F(FixedObjectEventsTest, SharedEventsAnimateApplyAndForwardFeedback)
{
    CQVSPlaceable& lamp = Placed(Vector{1.0f, 0.0f, 0.0f});
    lamp.HandleEvent(kEventPlayAnimation, lamp.GetId(), CQVSEvent::SmallIntegerData(10073), kDay, kTime);
    EXPECT_EQ(lamp.GetAnimation(), 10073);

    auto* const resistance = new CGameEffectData(1);
    resistance->type = 2;
    resistance->SetDurationType(2);
    lamp.HandleEvent(kEventApplyEffect, lamp.GetId(), resistance, kDay, kTime);
    EXPECT_EQ(lamp.GetEffectCount(), 1);

    CQVSCreature& hero = Hero();
    m_client.received.clear();
    auto* const message = new CQVMessageData();
    // 0x10000 + 44 is 65580; cut to 16 bits it is 44, so the high bit must not reach the client.
    message->SetInt(0, 0x10000 + 44);
    lamp.HandleEvent(kEventFeedbackMessage, hero.GetId(), message, kDay, kTime);
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{44}) << "the low 16 bits name the message";
    // Events without their data do nothing.
    for (const std::uint32_t kind : {kEventTimedEvent, kEventApplyEffect, kEventFeedbackMessage}) {
        lamp.HandleEvent(kind, hero.GetId(), nullptr, kDay, kTime);
    }
    // Still the one resistance applied above: the apply event without data added nothing.
    EXPECT_EQ(lamp.GetEffectCount(), 1);
}

} // namespace
