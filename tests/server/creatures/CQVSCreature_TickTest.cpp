/*
 * Ticks one creature against a world clock set by hand and checks what an update does to its
 * scripts, timers, regeneration, combat round, AI level and stealth experience. The fixture writes
 * the rule cells, makes the area and the creature, and marks kTime as the moment of its last
 * action. Times given to TickAt are offsets from kTime, not durations, so the elapsed time of a
 * tick is the difference from the tick before. The tests shorten timers by writing the creature's
 * fields and then read the same fields back after the tick.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "datatools/GffBuilder.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFStruct.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/EffectFixture.h"

namespace {

class CreatureTickTest : public EffectFixture {
protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        // Both health rates are 0, so healing seen in these tests comes from the floor rate or
        // from effects. The cells are written before LoadRules, which reads the tables.
        SetCells("regeneration", 0, {{"HealthRegen", "0"}, {"ForceRegen", "0"}});
        SetCells("regeneration", 1, {{"HealthRegen", "0"}, {"ForceRegen", "50"}});
        LoadRules();
        for (const char* script : {"t_spawn", "t_beat", "t_round"}) {
            AddScript(script);
        }
        m_area = &MakeArea();
        m_creature = &Make<CQVSCreature>(1.0f);
        m_creature->scriptSpawn = "t_spawn";
        m_creature->scriptHeartbeat = "t_beat";
        m_creature->scriptEndRound = "t_round";
        m_creature->GetStatistics().IsPC = 0;
        // Marked as already run, so that ordinary ticks have no spawn script to start; the
        // encounter test sets it back to 0.
        m_creature->spawnScriptFired = 1;
        // The base for the first elapsed time: a first tick at kTime + 250 counts 250 ms.
        m_creature->SetLastActionTime(kDay, kTime);
    }

    // Moves the world clock on and ticks the creature.
    void TickAt(std::uint32_t time)
    {
        SetWorldTime(kDay, time);
        // Cleared before the tick, so Started() tells of the latest tick and not of those before
        // it.
        AIMaster().ClearStartedScripts();
        m_creature->RunAiTick();
    }

    // The names come in starting order with a comma after each, as in "t_spawn,t_beat,". Tests
    // that care about one script search for its name instead of comparing the whole text.
    std::string Started() { return AIMaster().GetStartedScripts().GetChars(); }

    CQVSArea* m_area = nullptr;
    CQVSCreature* m_creature = nullptr;
};

TEST_F(CreatureTickTest, ElapsedTimeIsZeroWhenTheClockWentBack)
{
    TickAt(kTime + 250);
    EXPECT_EQ(m_creature->elapsedMs, 250u);
    // From 250 back to 100 is -150 ms, which as an unsigned 32-bit number would be 4294967146 and
    // would run out every timer at once. The tick must count 0 instead.
    TickAt(kTime + 100);
    EXPECT_EQ(m_creature->elapsedMs, 0u);
}

TEST_F(CreatureTickTest, AnEncounterCreatureRunsEverythingOnItsFirstCall)
{
    m_creature->spawnScriptFired = 0;
    // The id of the area serves as the encounter id; no encounter object is made here.
    m_creature->encounterId = m_area->GetId();
    AIMaster().ClearStartedScripts();
    // Called directly instead of through a tick, so the started scripts are cleared by hand and
    // the clock still stands at kTime, which the three stamps below must show.
    m_creature->UpdateScriptTimers(1);
    EXPECT_EQ(Started(), "t_spawn,t_beat,");
    EXPECT_EQ(m_creature->spawnScriptFired, 1);
    EXPECT_EQ(m_creature->lastHeartbeatStamp.time, kTime);
    EXPECT_EQ(m_creature->lastPartyPerceptionStamp.time, kTime);
    EXPECT_EQ(m_creature->lastPerceptionStamp.time, kTime);
    // The new interval is checked as a range, 3000 up to but not including 4200, and not as one
    // fixed value.
    EXPECT_GE(m_creature->heartbeatInterval, 3000);
    EXPECT_LT(m_creature->heartbeatInterval, 4200);
}

TEST_F(CreatureTickTest, ALoadedHeartbeatTimeOfZeroOnlyStartsTheTimer)
{
    // With an interval of 10, a stamp of 0 is at least 20 ms old at the first tick, so a plain
    // comparison would start the script. A time of 0 has to be read as "not started yet".
    m_creature->lastHeartbeatStamp = {kDay, 0};
    m_creature->heartbeatInterval = 10;
    AIMaster().ChangeObjectLevel(m_creature, 3);
    TickAt(kTime + 20);
    EXPECT_EQ(Started().find("t_beat"), std::string::npos);
    EXPECT_EQ(m_creature->lastHeartbeatStamp.time, kTime + 20);
    // Written again because the first tick may have chosen another interval; the 20 ms up to the
    // next tick must exceed it.
    m_creature->heartbeatInterval = 10;
    TickAt(kTime + 40);
    EXPECT_NE(Started().find("t_beat"), std::string::npos);
}

TEST_F(CreatureTickTest, RegenerationNeverStopsAndKeepsItsRemainder)
{
    m_creature->playerControlled = 1;
    m_creature->maxHitPoints = 100;
    m_creature->hitPoints = 10;
    // A rate of 0 still gives 0.0001 points a second. Ticks half a day of
    // game time apart (the elapsed time never spans a day) add up: a point
    // after 10,000 seconds, the fraction kept.
    const std::uint32_t half = m_server->GetMainClock()->GetMsPerDay() / 2;
    const double pointsPerStep = half / 1000.0 * 0.0001;
    std::uint32_t day = kDay;
    std::uint32_t time = kTime;
    // Switches between kTime and kTime + half, going to the next day on the way back, so both
    // moves are half a day long. It runs the tick itself because TickAt stays on kDay.
    const auto step = [&](int count) {
        for (int pass = 0; pass < count; ++pass) {
            time == kTime ? time += half : (time = kTime, ++day);
            SetWorldTime(day, time);
            m_creature->RunAiTick();
        }
    };
    // The cast cuts the fraction and the 1 rounds up. At 0.3 points a step, 1 / 0.3 = 3.33 gives 4
    // steps, 1.2 points: one is healed and 0.2 stays in the remainder.
    const int toFirstPoint = static_cast<int>(1.0 / pointsPerStep) + 1;
    step(toFirstPoint);
    EXPECT_EQ(m_creature->hitPoints, 11);
    EXPECT_NEAR(m_creature->GetStatistics().HitPointRegenRemainder, toFirstPoint * pointsPerStep - 1.0, 0.01);
    // The same number of steps again brings the sum to twice that, 2.4 in the example, so the
    // second point arrives with the fraction carried over.
    step(toFirstPoint);
    EXPECT_EQ(m_creature->hitPoints, 12);

    CQVSCreatureStatistics& statistics = m_creature->GetStatistics();
    // A creature no player builds, of a force-using class: its maximum is
    // its base.
    statistics.IsPC = 0;
    statistics.Classes[0].ClassId = 3;
    statistics.ForcePointsBase = 10;
    statistics.ForcePointsBonus = 2;
    statistics.CurrentForce = 9;
    // The lambda changed day and time by reference, so this is one second after its last step.
    SetWorldTime(day, time + 1000);
    m_creature->RunAiTick();
    // From 9 up to 12, which is the base of 10 plus the bonus of 2.
    EXPECT_EQ(statistics.CurrentForce, 12);
}

TEST_F(CreatureTickTest, EverySavedRegenerationHealsOnceAnUpdateAndAHugeListIsCut)
{
    // A save whose creature holds 4,000 regenerations of a point, due at
    // every update.
    using DataTools::GffField;
    using DataTools::GffStruct;
    constexpr int kSaved = 4000;
    constexpr int kLoaded = 1000;
    const auto intList = [](std::initializer_list<std::int32_t> values) {
        std::vector<GffStruct> elements;
        for (const std::int32_t value : values) {
            elements.push_back(GffStruct{0, {GffField::Int32("Value", value)}});
        }
        return GffField::List("IntList", std::move(elements));
    };
    const auto day = static_cast<std::int32_t>(kDay);
    const auto time = static_cast<std::int32_t>(kTime);
    std::vector<GffStruct> effects;
    for (int index = 0; index < kSaved; ++index) {
        effects.push_back(GffStruct{2,
                                    {GffField::UInt64("Id", static_cast<std::uint64_t>(index + 1)),
                                     GffField::UInt16("Type", 7), GffField::UInt16("SubType", kPermanent),
                                     GffField::Int32("IsExposed", 1), GffField::Int32("NumIntegers", 5),
                                     intList({1, 0, day, time, 0})}});
    }
    GffStruct root;
    root.fields.push_back(GffField::List("EffectList", std::move(effects)));
    AddFolderFiles("saves", ".uti", {{"tw_mender", DataTools::BuildGff("UTI ", root)}});
    CResGFF file(2025, "UTI ", CResName("tw_mender"));
    CResGFFStruct top;
    ASSERT_TRUE(file.GetRootStruct(top));

    // Far above the 3001 points reached after three updates, so the maximum cannot hide a missing
    // or doubled heal.
    m_creature->maxHitPoints = 30000;
    m_creature->hitPoints = 1;
    m_creature->LoadEffectList(file, top);
    ASSERT_EQ(m_creature->GetEffectCount(), kLoaded) << "the list is cut at a sane length";
    const std::string warnings = Warnings();
    const std::string cut = "holds 4000 effects, only the first 1000 are loaded";
    ASSERT_NE(warnings.find(cut), std::string::npos) << warnings;
    // The second search starts one character after the first match, so finding nothing proves a
    // single warning.
    EXPECT_EQ(warnings.find(cut, warnings.find(cut) + 1), std::string::npos) << "warned once";

    // One pass an update: each regeneration heals its point once.
    for (int update = 1; update <= 3; ++update) {
        // Gives 1001, 2001 and 3001 points. Steps of 50 ms are too short for the floor rate to add
        // a point of its own.
        TickAt(kTime + 50 * static_cast<std::uint32_t>(update));
        EXPECT_EQ(m_creature->hitPoints, 1 + kLoaded * update) << update;
    }
}

TEST_F(CreatureTickTest, CombatLapsesOnTheTickAfterItsTimeoutReachesZero)
{
    CQVSCombatRound& round = m_creature->GetCombatRound();
    m_creature->SetCombatState(1, 1);
    EXPECT_EQ(m_creature->combatLingerTimer, 8000);
    // Cut from 8000 so that one tick of 300 ms uses it up exactly. That tick still ends in combat;
    // the next one finds the timer at 0 and leaves.
    m_creature->combatLingerTimer = 300;
    round.roundStarted = 1;
    round.roundLength = CQVSCombatRound::kRoundLength;
    TickAt(kTime + 300);
    EXPECT_EQ(m_creature->inCombat, 1);
    EXPECT_EQ(m_creature->combatLingerTimer, 0);
    TickAt(kTime + 400);
    EXPECT_EQ(m_creature->inCombat, 0);
    EXPECT_EQ(m_creature->combatEngagement, 0);
    EXPECT_EQ(round.roundStarted, 0);
    // Leaving combat ends the round without its end-of-round script.
    EXPECT_EQ(Started().find("t_round"), std::string::npos);
}

TEST_F(CreatureTickTest, TheItemUseDelayRunsDownOnlyInCombat)
{
    // Out of combat the delay stands and does not hold a use.
    m_creature->combatTimer = 3000;
    TickAt(kTime + 300);
    EXPECT_EQ(m_creature->combatTimer, 3000);
    EXPECT_FALSE(m_creature->IsItemUseDelayRunning());
    m_creature->SetCombatState(1, 1);
    EXPECT_TRUE(m_creature->IsItemUseDelayRunning());
    // 2000 ms in combat take 3000 down to 1000. The next 2000 ms would give -1000, so the value
    // has to stop at 0. Both ticks together stay within the 8000 ms combat lasts by itself.
    TickAt(kTime + 2300);
    EXPECT_EQ(m_creature->combatTimer, 1000);
    TickAt(kTime + 4300);
    EXPECT_EQ(m_creature->combatTimer, 0) << "it stops at none";
    EXPECT_FALSE(m_creature->IsItemUseDelayRunning());
}

TEST_F(CreatureTickTest, APauseOverflowReachesMasterAndSlave)
{
    CQVSCreature& slave = Make<CQVSCreature>(2.0f);
    for (CQVSCreature* creature : {m_creature, &slave}) {
        CQVSCombatRound& round = creature->GetCombatRound();
        round.roundStarted = 1;
        round.roundLength = CQVSCombatRound::kRoundLength;
        round.timer = 1000;
        round.SetPaused(1, kInvalidObjectId);
        // Set after SetPaused, so that the 100 ms stand whatever that call writes.
        round.pauseTimer = 100;
    }
    m_creature->GetCombatRound().master = 1;
    m_creature->GetCombatRound().slaveId = slave.GetId();
    // Of the 300 ms, 100 finish the pause and the other 200 go to the round timer: 1000 + 200 =
    // 1200. The slave is not ticked itself, so its change must come from the master's tick.
    TickAt(kTime + 300);
    for (CQVSCreature* creature : {m_creature, &slave}) {
        const CQVSCombatRound& round = creature->GetCombatRound();
        EXPECT_EQ(round.roundPaused, 0);
        EXPECT_EQ(round.pauseTimer, 0);
        EXPECT_EQ(round.timer, 1200);
    }
}

TEST_F(CreatureTickTest, StrikesPlayOneATickAtTheirMomentAndTheRestWhenThePauseEnds)
{
    CQVSCreature& target = Make<CQVSCreature>(2.0f);
    // Makes the target the player's creature, so the attack's feedback has somebody to reach.
    Player().SetControlledCreature(target.GetId());
    CQVSCombatRound& round = m_creature->GetCombatRound();
    round.roundStarted = 1;
    round.roundLength = CQVSCombatRound::kRoundLength;
    round.SetPaused(1, kInvalidObjectId);
    round.pauseTimer = 1000;
    round.masterId = m_creature->GetId();
    CQVSAttackRecord& record = round.GetAttackRecord(round.currentAttack);
    record.animationLength = 1000;
    record.reactObject = target.GetId();
    // A critical blow with feedback for the target, a miss, a hit.
    for (const auto& [result, moment] : {std::pair{2, 100}, std::pair{4, 400}, std::pair{1, 900}}) {
        // The one record is rewritten for each blow and then pushed, so a queued strike has to
        // keep its own result and damage.
        record.attackResult = static_cast<std::uint8_t>(result);
        record.AddDamage(1, 5, 1);
        record.PushMeleeStrike(0, moment);
    }
    record.pendingMessages.push_back(std::make_unique<CQVMessageData>());
    const auto kinds = [this] {
        // A multiset ignores the order of the events but counts repeats.
        std::multiset<std::uint32_t> queued;
        for (const auto& [kind, type] : QueuedEvents()) {
            queued.insert(kind);
        }
        return queued;
    };

    TickAt(kTime + 50);
    EXPECT_EQ(record.strikeQueue.size(), 3u) << "the first blow lands 50 ms on";
    // The pause has run for 250 ms, past the first moment at 100 but short of 400, so one strike
    // leaves the queue.
    TickAt(kTime + 250);
    EXPECT_EQ(record.strikeQueue.size(), 2u);
    EXPECT_EQ(kinds(), (std::multiset<std::uint32_t>{kEventApplyEffect, kEventOnMeleeAttacked,
                                                     kEventFeedbackMessage, kEventControllerRumble}))
        << "its damage and feedback reach the player's creature, told it was attacked, with the critical cue";
    EXPECT_EQ(record.damage[0], 5) << "restored from the strike";
    TickAt(kTime + 300);
    EXPECT_EQ(record.strikeQueue.size(), 2u) << "not yet at 400";
    // 900 ms pass with 700 of the pause left, so it ends and the strikes of 400 and 900 play in
    // this one tick.
    TickAt(kTime + 1200);
    EXPECT_TRUE(record.strikeQueue.empty()) << "the pause is over: the rest play at once";
    EXPECT_EQ(round.roundPaused, 0);
    // The queue still holds the critical blow's event from the earlier tick; the hit adds the
    // second.
    EXPECT_EQ(kinds().count(kEventApplyEffect), 2u) << "the miss applies nothing";
}

TEST_F(CreatureTickTest, AiLevelsFollowPlayersAndCombat)
{
    m_area->AddPlayer();
    m_creature->GetStatistics().IsPC = 1;
    TickAt(kTime + 10);
    EXPECT_EQ(m_creature->aiLevel, 4);

    m_creature->GetStatistics().IsPC = 0;
    // Put down from 4 by hand, so that the 2 after the tick can only come from combat.
    AIMaster().ChangeObjectLevel(m_creature, 1);
    m_creature->SetCombatState(1, 2);
    TickAt(kTime + 20);
    EXPECT_EQ(m_creature->aiLevel, 2);
    m_creature->SetCombatState(0, 0);
    TickAt(kTime + 30);
    EXPECT_EQ(m_creature->aiLevel, 1);
    // Raised first, so that the fall to 0 is a real change made after the last player has gone.
    AIMaster().ChangeObjectLevel(m_creature, 2);
    m_area->RemovePlayer();
    TickAt(kTime + 40);
    EXPECT_EQ(m_creature->aiLevel, 0);
}

TEST_F(CreatureTickTest, StealthExperienceFallsOnceTheCountdownRunsOut)
{
    m_area->SetStealthXPEnabled(1);
    m_area->SetStealthXPMax(100);
    m_area->SetStealthXPCurrent(80);
    m_area->SetStealthXPLoss(30);
    m_creature->spottedPlayerCountdown = 500;
    TickAt(kTime + 300);
    EXPECT_EQ(m_creature->spottedPlayerCountdown, 200);
    EXPECT_EQ(m_area->GetStealthXPCurrent(), 80u);
    // 300 ms against the 200 left end the countdown, which stops at 0, and take the loss once: 80
    // - 30 = 50.
    TickAt(kTime + 600);
    EXPECT_EQ(m_area->GetStealthXPCurrent(), 50u);
    EXPECT_EQ(m_creature->spottedPlayerCountdown, 0);
    m_area->SetStealthXPEnabled(0);
    // With stealth experience switched off, a negative countdown is still brought to 0 but costs
    // nothing.
    m_creature->spottedPlayerCountdown = -1;
    TickAt(kTime + 700);
    EXPECT_EQ(m_creature->spottedPlayerCountdown, 0);
    EXPECT_EQ(m_area->GetStealthXPCurrent(), 50u);
}

} // namespace
