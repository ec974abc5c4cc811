// The AI events a creature receives: which run its scripts and what they
// leave for the scripts to read, the ones it ignores, and its destruction
// after death.
#include <gtest/gtest.h>

#include <memory>

#include "resources/CResGFF.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CQVSSpellEventData.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/AreaFixture.h"
#include "server/world/CQVSEncounter.h"

namespace {

// Keeps the rumble patterns in the order they arrive, so a test can compare the whole sequence and
// notice one too many as well as one missing.
class RumbleLink : public AreaClientLink {
public:
    void StartRumble(std::int32_t pattern) override { rumbles.push_back(pattern); }
    std::vector<std::int32_t> rumbles;
};

class CQVSCreatureEventsTest : public AreaFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and m_rumble takes over as client link afterwards,
        // before the area and the creatures are made.
        AreaFixture::SetUp();
        SetServerClientLink(&m_rumble);
        MakeArea();
        for (const char* name : {"cr_notice", "cr_spellat", "cr_talk", "k_hen_dialogue01", "cr_user", "cr_disturb",
                                 "cr_blocked", "cr_attacked", "cr_impact"}) {
            AddScript(name);
        }
    }

    void TearDown() override
    {
        // m_rumble is a member of this class and dies before the base's members do. Putting
        // m_areaLink back first keeps the server from holding a pointer to a destroyed link.
        SetServerClientLink(&m_areaLink);
        AreaFixture::TearDown();
    }

    // A creature whose spawn script has run, with the test's scripts.
    CQVSCreature& Creature(float x)
    {
        // The argument is the X coordinate. The projectile test relies on it when it reads 1.0 and
        // 4.0 out of the message for creatures made with those values.
        CQVSCreature& creature = Make<CQVSCreature>(x);
        creature.spawnScriptFired = 1;
        creature.GetStatistics().IsPC = 0;
        // scriptDialogue is deliberately missing from these assignments: the dialogue test needs
        // the value a new creature starts with.
        creature.scriptOnNotice = "cr_notice";
        creature.scriptSpellAt = "cr_spellat";
        creature.scriptUserDefine = "cr_user";
        creature.scriptDisturbed = "cr_disturb";
        creature.scriptOnBlocked = "cr_blocked";
        creature.scriptAttacked = "cr_attacked";
        return creature;
    }

    // Sends one script event straight to the creature, without going through the AI queue. The
    // record is allocated here but not deleted here, because HandleEvent takes it over, so a
    // caller can't look at it afterwards.
    static void Signal(CQVSCreature& creature, std::uint16_t type, ObjectId caller, std::initializer_list<std::int32_t> ints,
                       ObjectId object0 = kInvalidObjectId)
    {
        auto* const event = new CScriptEventData();
        event->eventType = type;
        std::int32_t index = 0;
        // The integers fill the slots from 0 upwards: {6, 1} puts 6 in slot 0 and 1 in slot 1.
        // What a slot means depends on the event type.
        for (const std::int32_t value : ints) {
            event->SetInt(index++, value);
        }
        // Object slot 0 is written on each call, with the invalid id when the caller names no
        // object.
        event->SetObjectId(0, object0);
        creature.HandleEvent(kEventSignalEvent, caller, event, kDay, kTime);
    }

    // Each started script adds its name and a comma, and the text grows until ForgetStarted clears
    // it. Comparing the full text therefore also catches a script that should not have run.
    std::string Started() const { return m_server->GetAIMaster()->GetStartedScripts().GetChars(); }
    void ForgetStarted() { m_server->GetAIMaster()->ClearStartedScripts(); }

    RumbleLink m_rumble;
};

TEST_F(CQVSCreatureEventsTest, ScriptEventsRunTheirScriptsWithWhatTheyCarry)
{
    CQVSCreature& creature = Creature(1.0f);
    CQVSCreature& other = Creature(2.0f);
    struct Case {
        std::uint16_t type;
        const char* script;
    };
    // Types 4 and 12 are script events too, but start nothing, so the expected text is empty.
    const Case cases[] = {{1, "cr_notice,"}, {11, "cr_user,"}, {27, "cr_disturb,"}, {31, "cr_blocked,"},
                          {4, ""},           {12, ""}};
    for (const Case& c : cases) {
        ForgetStarted();
        // One payload serves all the types. The 2 is read as a perception kind by type 1 and as
        // the event number by type 11, while the object id becomes the one perceived, the item
        // disturbed or the thing in the way.
        Signal(creature, c.type, other.GetId(), {2}, other.GetId());
        EXPECT_EQ(Started(), c.script) << c.type;
    }
    // The creature is not reset between the cases, so these checks also show that the later events
    // left alone what the earlier ones had stored.
    EXPECT_EQ(creature.lastPerceivedId, other.GetId());
    EXPECT_EQ(creature.lastPerceptionSeen, 1) << "perception kind 2";
    EXPECT_EQ(creature.lastPerceptionHeard, 0);
    EXPECT_EQ(creature.userDefinedEventNumber, 2);
    EXPECT_EQ(creature.lastDisturber, other.GetId());
    EXPECT_EQ(creature.lastDisturbedItem, other.GetId());
    EXPECT_EQ(creature.blockingObjectId, other.GetId());

    // A creature the player steers notices nothing outside the party.
    creature.playerControlled = 1;
    ForgetStarted();
    // Kind 0 means heard, and lastPerceptionHeard was 0 after the loop. The perception is still
    // recorded for a steered creature; only the script is held back.
    Signal(creature, 1, other.GetId(), {0}, other.GetId());
    EXPECT_EQ(Started(), "");
    EXPECT_EQ(creature.lastPerceptionHeard, 1);
}

TEST_F(CQVSCreatureEventsTest, ADefaultDialogueBecomesTheHenchmanScriptAndIsSaved)
{
    CQVSCreature& creature = Creature(1.0f);
    // The swap to the henchman script depends on this starting value, so the test stops here if a
    // new creature holds anything else.
    ASSERT_EQ(creature.scriptDialogue, CExoText("default"));
    auto* const event = new CScriptEventData();
    event->eventType = 7;
    // Three extra strings claimed, one held.
    event->SetInt(0, 4);
    // Integer 0 counts the strings with the heard line included, so 4 claims 4 - 1 = 3 extras.
    // Integer 1 is the number of the listen pattern that matched.
    event->SetInt(1, 5);
    event->SetText(0, CExoText("hello"));
    // Text slot 0 is the heard line and the extras start at slot 1. With only slot 1 filled, the
    // creature must keep one string whatever the count says.
    event->SetText(1, CExoText("first"));
    creature.HandleEvent(kEventSignalEvent, kInvalidObjectId, event, kDay, kTime);
    EXPECT_EQ(Started(), "k_hen_dialogue01,");
    EXPECT_EQ(creature.lastHeardText, CExoText("hello"));
    EXPECT_EQ(creature.listenPatternNumber, 5);
    EXPECT_EQ(creature.GetHeardStrings().size(), 1u) << "only the strings the record holds";

    // The henchman script has to replace the field itself, not just be run once. Saving the
    // creature and reading the field back shows that the new name lasts.
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "UTC "));
    ASSERT_TRUE(creature.SaveToGff(file, root));
    bool found = false;
    EXPECT_EQ(file.ReadResName(root, "ScriptDialogue", found, CResName()), CResName("k_hen_dialogue01"));
}

TEST_F(CQVSCreatureEventsTest, AHarmlessSpellRunsTheScriptWithoutCombatAndAHarmfulOneMarksTheCaster)
{
    CQVSCreature& creature = Creature(1.0f);
    CQVSCreature& caster = Creature(2.0f);
    caster.GetStatistics().FactionID = 2;
    // The integers are the spell id and the harmful flag. With the flag at 0 the caster and the
    // spell are still stored for the script, but no attacker is set and neither side enters
    // combat.
    Signal(creature, 2, caster.GetId(), {6, 0}, caster.GetId());
    EXPECT_EQ(Started(), "cr_spellat,");
    EXPECT_EQ(creature.lastSpellCaster, caster.GetId());
    EXPECT_EQ(creature.lastSpellId, 6);
    EXPECT_EQ(creature.GetLastAttacker(), kInvalidObjectId);
    EXPECT_EQ(creature.inCombat, 0);
    EXPECT_EQ(caster.inCombat, 0);

    // Only the flag differs from the first call, so the attacker set now comes from the flag
    // alone.
    Signal(creature, 2, caster.GetId(), {6, 1}, caster.GetId());
    EXPECT_EQ(creature.GetLastAttacker(), caster.GetId());
    EXPECT_EQ(creature.lastSpellHarmful, 1);
}

TEST_F(CQVSCreatureEventsTest, AnOnHitImpactIsActiveOnlyWhileItsScriptRuns)
{
    CQVSCreature& creature = Creature(1.0f);
    CQVSCreature& target = Creature(4.0f);
    // Builds a new record for each use, since HandleEvent takes over the one it is given and a
    // shared one could not be passed twice.
    const auto impact = [&](ObjectId caster) {
        auto* const record = new CQVSSpellEventData();
        record->spellId = 12;
        record->casterId = caster;
        record->targetId = target.GetId();
        record->script = "cr_impact";
        // 7 differs from the -1 expected after the script and from the 0 expected after loading,
        // so neither check can pass on a value that was simply left behind.
        record->extraValue = 7;
        return record;
    };
    // The record names the creature as caster but the event comes from the target. The two ids
    // must agree before the script may run.
    creature.HandleEvent(kEventItemOnHitSpellImpact, target.GetId(), impact(creature.GetId()), kDay, kTime);
    EXPECT_EQ(Started(), "") << "a caster that is not the caller runs nothing";
    creature.HandleEvent(kEventItemOnHitSpellImpact, creature.GetId(), impact(creature.GetId()), kDay, kTime);
    EXPECT_EQ(Started(), "cr_impact,");
    // The spell id and the target's position stay readable after the script, whereas the on-hit
    // state below goes back to idle: the flag to 0 and the value and event spell to -1.
    EXPECT_EQ(creature.spellImpactSpellId, 12);
    EXPECT_EQ(creature.spellImpactTargetPosition, target.GetPosition());
    EXPECT_EQ(creature.onHitSpellActive, 0);
    EXPECT_EQ(creature.onHitSpellValue, -1);
    EXPECT_EQ(creature.eventSpellId, -1);
    EXPECT_EQ(creature.GetCastSpellId(), -1);

    // Saved with the queue, the record keeps its fields but not the extra
    // value.
    CQVSAIMaster& master = AIMaster();
    // Anything queued earlier would be saved along with the record and upset the count of exactly
    // one event below.
    master.ClearEventQueue();
    master.AddEvent(kDay + 1, 0, creature.GetId(), creature.GetId(), kEventItemOnHitSpellImpact,
                    impact(creature.GetId()));
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "IFO "));
    master.SaveEventQueue(file, root);
    // Emptied between saving and loading, so the one event counted afterwards can only have come
    // from the file.
    master.ClearEventQueue();
    master.LoadEventQueue(file, root);
    ASSERT_EQ(master.GetEventCount(), 1u);
    // The cast depends on the queue holding just this event, whose data is a spell record. The
    // count is asserted first for that reason.
    const auto* const loaded = static_cast<const CQVSSpellEventData*>(master.GetQueuedEvents().front()->GetData());
    EXPECT_EQ(loaded->spellId, 12);
    EXPECT_EQ(loaded->script, CExoText("cr_impact"));
    EXPECT_EQ(loaded->extraValue, 0);
    master.ClearEventQueue();
}

TEST_F(CQVSCreatureEventsTest, IgnoredKindsFreeTheirDataAndRumbleReachesTheController)
{
    CQVSCreature& creature = Creature(1.0f);
    // These kinds arrive without data here. The creature must get through them with a null pointer
    // and start no script.
    const std::uint32_t ignored[] = {2, 3, 6, 7, 12, 13, 16, 20, 23, 25};
    for (const std::uint32_t kind : ignored) {
        creature.HandleEvent(kind, kInvalidObjectId, nullptr, kDay, kTime);
    }
    // Each kind gets the record type that goes with it. Nothing keeps the pointers, so a record
    // that HandleEvent did not free would leak even though the event is ignored.
    creature.HandleEvent(kEventSummonCreature, kInvalidObjectId, new CScriptEventData(), kDay, kTime);
    creature.HandleEvent(kEventAreaTransition, kInvalidObjectId, new CScriptEventData(), kDay, kTime);
    creature.HandleEvent(kEventSpawnBodyBag, kInvalidObjectId, new CQVSBodyBagEventData(), kDay, kTime);
    creature.HandleEvent(kEventBroadcastSafeProjectile, kInvalidObjectId, new CQVSAttackRecord(), kDay, kTime);
    // Feedback for a caller that is gone is dropped.
    auto* const feedback = new CQVMessageData();
    feedback->type = 3;
    creature.HandleEvent(kEventFeedbackMessage, 0x7EEEEEEE, feedback, kDay, kTime);
    creature.HandleEvent(kEventControllerRumble, kInvalidObjectId, CQVSEvent::SmallIntegerData(3), kDay, kTime);
    // Comparing the whole list shows that one rumble arrived and that none of the ignored events
    // caused another.
    EXPECT_EQ(m_rumble.rumbles, std::vector<std::int32_t>{3});
    EXPECT_EQ(Started(), "");
}

TEST_F(CQVSCreatureEventsTest, ASafeProjectileIsShownFromTheShooterToItsTargetWithItsAmmunition)
{
    CQVSCreature& shooter = Creature(1.0f);
    CQVSCreature& target = Creature(4.0f);
    Player().SetControlledCreature(shooter.GetId());
    auto* const bolt = new CQVSItem();
    // The three ids can be varied one at a time, which lets the refusals below each differ from
    // the good shot in a single point.
    const auto shoot = [&](ObjectId caller, ObjectId aimed, ObjectId ammunition) {
        auto* const record = new CQVSAttackRecord();
        record->reactObject = aimed;
        record->attackResult = 1;
        record->ammoItem = ammunition;
        // Discards messages that are already waiting, so the ones returned come from this shot
        // alone.
        m_client.Take(CQVSMessage::kMajorSafeProjectile);
        // The target handles the event and the shooter is its caller. Whom the shot is aimed at
        // comes from reactObject in the record, not from the creature handling it.
        target.HandleEvent(kEventBroadcastSafeProjectile, caller, record, kDay, kTime);
        return m_client.Take(CQVSMessage::kMajorSafeProjectile);
    };
    const auto shown = shoot(shooter.GetId(), target.GetId(), bolt->GetId());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].minor, 2) << "a weapon's shot";
    // The reads follow the layout of the message: two ids, two positions of three floats, the
    // delay, the path, the hand, the ammunition and two closing fields. Each must use the right
    // width, as one wrong read shifts all those after it.
    BodyReader body(shown[0]);
    EXPECT_EQ(body->ReadUInt64(), ServerToClientObjectId(shooter.GetId()));
    EXPECT_EQ(body->ReadUInt64(), ServerToClientObjectId(target.GetId()));
    EXPECT_FLOAT_EQ(body->ReadFloat(32), 1.0f) << "from the shooter";
    // Y and Z are read only to move on; X is the coordinate the test chose.
    body->ReadFloat(32);
    body->ReadFloat(32);
    EXPECT_FLOAT_EQ(body->ReadFloat(32), 4.0f) << "to the target";
    body->ReadFloat(32);
    body->ReadFloat(32);
    EXPECT_EQ(body->ReadUInt32(32), 0u) << "landing at once";
    EXPECT_EQ(body->ReadUInt8(8), CQVSCreature::kShotPathHit);
    EXPECT_EQ(body->ReadInt32(32), 0) << "from the right hand";
    // The bolt was made without choosing a base item, so it may have no row. The expected byte
    // then falls back to kNoAmmunition.
    const CQVBaseItemEntry* const row = bolt->GetBaseItemRow();
    EXPECT_EQ(body->ReadUInt8(8), row != nullptr ? row->AmmunitionType : CQVSCreature::kNoAmmunition);
    // Read without a check, to reach the end of the body. The two checks that follow then show
    // that the message is neither longer nor shorter than this layout.
    body->ReadUInt8(8);
    body->ReadInt32(32);
    EXPECT_FALSE(body->HasUnreadData());
    EXPECT_FALSE(body->IsReadPastEnd());

    EXPECT_TRUE(shoot(shooter.GetId(), target.GetId(), 0x7E000123).empty()) << "no ammunition";
    // The bolt's id belongs to a real object, so what stops the shot is that the object is not a
    // creature.
    EXPECT_TRUE(shoot(bolt->GetId(), target.GetId(), bolt->GetId()).empty()) << "no creature shoots";
    EXPECT_TRUE(shoot(shooter.GetId(), bolt->GetId(), bolt->GetId()).empty()) << "no creature is aimed at";
    // Nothing is expected beyond returning normally with a null record.
    target.HandleEvent(kEventBroadcastSafeProjectile, shooter.GetId(), nullptr, kDay, kTime);
}

TEST_F(CQVSCreatureEventsTest, AMeleeAttackRecordsTheAttackAndRunsTheScript)
{
    CQVSCreature& creature = Creature(1.0f);
    CQVSCreature& attacker = Creature(2.0f);
    auto* const record = new CQVSAttackRecord();
    // The type, mode and weapon values 5, 2 and 1 all differ, so a mix-up between the fields would
    // show.
    record->attackType = 5;
    record->attackMode = 2;
    record->weaponAttackType = 1;
    creature.HandleEvent(kEventOnMeleeAttacked, attacker.GetId(), record, kDay, kTime);
    EXPECT_EQ(creature.lastAttackType, 5);
    EXPECT_EQ(creature.lastAttackMode, 2);
    EXPECT_EQ(creature.lastMeleeAttacker, attacker.GetId());
    // The weapon is noted on the attacker, not on the creature attacked. This attacker was given
    // nothing to hold, so the invalid id stands.
    EXPECT_EQ(attacker.lastWeaponUsed, kInvalidObjectId) << "no weapon in the hand";
    EXPECT_EQ(Started(), "cr_attacked,");
}

TEST_F(CQVSCreatureEventsTest, DestroyLeavesPlayerCharactersAndKeepsTheEncounterToldOnce)
{
    CQVSCreature& hero = Creature(1.0f);
    // Two separate reasons spare a creature: hero is a player character, and keeper has
    // destroyable at 0. Both must still be found by id after the event.
    hero.SetPlayerCharacter(1);
    hero.HandleEvent(kEventDestroyObject, kInvalidObjectId, nullptr, kDay, kTime);
    CQVSCreature& keeper = Creature(2.0f);
    keeper.destroyable = 0;
    keeper.HandleEvent(kEventDestroyObject, kInvalidObjectId, nullptr, kDay, kTime);
    EXPECT_NE(m_server->FindCreature(hero.GetId()), nullptr);
    EXPECT_NE(m_server->FindCreature(keeper.GetId()), nullptr);

    // A dead creature with credits leaves a bag; its encounter hears of it
    // once.
    CQVSEncounter encounter;
    encounter.numberSpawned = 3;
    // Made with plain new because the destroy event disposes of it. Nothing here may delete it or
    // touch it afterwards.
    auto* const dead = new CQVSCreature();
    dead->SetPosition(Vector{5.0f, 0.0f, 0.0f}, 0, 1);
    dead->AssignArea(m_area.get());
    dead->spawnScriptFired = 1;
    dead->GetStatistics().IsPC = 0;
    dead->hitPoints = -11;
    dead->SetGoldHeld(25);
    dead->encounterId = encounter.GetId();
    // This call already brings the encounter from 3 to 2. Destroying the creature would report it
    // again, and a second count would leave 1.
    dead->NotifySpawningEncounter();
    // Copied beforehand, because the pointer is no longer valid once the event has been handled.
    const ObjectId deadId = dead->GetId();
    dead->HandleEvent(kEventDestroyObject, kInvalidObjectId, nullptr, kDay, kTime);
    EXPECT_EQ(m_server->FindCreature(deadId), nullptr);
    EXPECT_EQ(encounter.numberSpawned, 2);
    std::int32_t bags = 0;
    // The bag does not appear at once: destroying the creature queues an event for it, so the
    // queue is where to look.
    for (const CQVSEvent* event : AIMaster().GetQueuedEvents()) {
        bags += event->kind == kEventSpawnBodyBag ? 1 : 0;
    }
    EXPECT_EQ(bags, 1);
}

} // namespace
