// The combat round: starting a round, taking animation time out of it,
// pauses, pairing, the end of a round, and its saved form, including saves
// whose counts and lists run past the round's records.
#include "server/combat/CQVSCombatRound.h"

#include <gtest/gtest.h>

#include <string>

#include "exobase/CExoLog.h"
#include "platform/WinRuntime.h"
#include "resources/CResGFF.h"
#include "server/creatures/CQVSCreature.h"
#include "support/ServerFixture.h"
#include "support/WarningsLog.h"

namespace {

// Both hooks remove the warnings log, so a test that searches it can find only text written since
// its own set-up, and nothing is left behind for the next test.
class CQVSCombatRoundTest : public Zel::Test::ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // The log goes after the base set-up, so any line written during that set-up is dropped
        // too.
        Zel::remove(kWarningsLogFileName);
    }
    void TearDown() override
    {
        Zel::remove(kWarningsLogFileName);
        ServerFixture::TearDown();
    }
};

TEST_F(CQVSCombatRoundTest, ANewRoundCountsItsAttacksAndTargets)
{
    CQVSCreature attacker;
    CQVSCreature target;
    CQVSCombatRound& round = attacker.GetCombatRound();
    // These values come from construction alone, since no round has been started yet.
    EXPECT_EQ(round.attackGroup, 255);
    EXPECT_EQ(round.numAOOs, 1);
    EXPECT_EQ(round.GetAttackRecord(0).reactObject, 0u);

    // The two zeros after the target leave the rounds unpaired, the fourth argument can change the
    // number of on-hand attacks, and the last is 1 only for a scripted round.
    round.InitializeNewRound(target.GetId(), 0, 0, 0, 0);
    EXPECT_EQ(round.onHandAttacks, 1);
    EXPECT_EQ(round.GetAttackCount(), 1);
    EXPECT_EQ(round.roundStarted, 1);
    EXPECT_EQ(round.roundLength, 3000);
    EXPECT_EQ(round.roundTarget, target.GetId());
    // An unpaired round names its own target as master, so a valid masterId does not by itself
    // mean that the creature is a slave.
    EXPECT_EQ(round.masterId, target.GetId());
    EXPECT_EQ(round.deflectArrow, 1);
    EXPECT_EQ(round.GetAttackRecord(0).reactionAnimation, 10001);
    EXPECT_EQ(round.GetAttackRecord(0).damage[14], -1);
    // Starting a round also writes to the creature that owns it: its attention turns to the target
    // and its action kind becomes 3, which the end of the round moves to lastCombatActionKind.
    EXPECT_EQ(attacker.GetAttentionTargetId(), target.GetId());
    EXPECT_EQ(attacker.combatActionKind, 3);

    // Kind 11 gives a second on-hand attack. Kind 12 on the same round object then gives one
    // again, so the count is set afresh by each start and does not build up.
    round.InitializeNewRound(target.GetId(), 0, 0, 11, 0);
    EXPECT_EQ(round.onHandAttacks, 2);
    // A creature cannot be the target of its own round: the round starts, but its roundTarget
    // stays invalid.
    round.InitializeNewRound(attacker.GetId(), 0, 0, 12, 0);
    EXPECT_EQ(round.onHandAttacks, 1);
    EXPECT_EQ(round.roundTarget, kInvalidObjectId);
    // An index outside the records falls back to record 0, below as well as above the range, so
    // callers get a usable reference but may write to the first attack.
    EXPECT_EQ(&round.GetAttackRecord(-1), &round.GetAttackRecord(0));
    EXPECT_EQ(&round.GetAttackRecord(7), &round.GetAttackRecord(0));
}

TEST_F(CQVSCombatRoundTest, ShorteningScalesTheTimerAndTheScheduledActions)
{
    // Each row gives the state before the call, the two arguments of ShortenRound and the length
    // and timer that must result.
    struct Case {
        std::int32_t length, timer, overlap, duration, overrun;
        std::int32_t expectedLength, expectedTimer;
    };
    // In the first row 3000 - 1500 leaves 1500, and the timer shrinks in the same ratio: 600 *
    // 1500 / 3000 = 300. In the others the duration exceeds the length. The result is then 1 only
    // with the overrun flag set and no overlap, otherwise 0, and never negative.
    const Case cases[] = {
        {3000, 600, 0, 1500, 0, 1500, 300},
        {1000, 0, 0, 1500, 1, 1, 0},
        {1000, 0, 600, 1500, 1, 0, 0},
        {1000, 0, 600, 1500, 0, 0, 0},
    };
    CQVSCreature creature;
    CQVSCombatRound& round = creature.GetCombatRound();
    for (const Case& c : cases) {
        // The state is written straight into the fields, so every row starts from known numbers
        // and not from what the row before left.
        round.roundStarted = 1;
        round.roundLength = c.length;
        round.timer = c.timer;
        round.overlapAmount = c.overlap;
        round.ShortenRound(c.duration, c.overrun);
        EXPECT_EQ(round.roundLength, c.expectedLength) << c.length << " " << c.overlap;
        EXPECT_EQ(round.timer, c.expectedTimer) << c.length << " " << c.overlap;
    }

    // Actions waiting in the round keep their relative place: halving 3000 to 1500 turns an action
    // timer of 2000 into 1000.
    round.roundLength = 3000;
    round.timer = 600;
    auto action = std::make_unique<CQVSRoundAction>();
    action->actionTimer = 2000;
    round.scheduledActions.push_back(std::move(action));
    round.ShortenRound(1500, 0);
    EXPECT_EQ(round.scheduledActions.front()->actionTimer, 1000);

    // A round that is not running is left alone, so the length stays at the 1500 of the previous
    // call even with the overrun flag set.
    round.roundStarted = 0;
    round.ShortenRound(1000, 1);
    EXPECT_EQ(round.roundLength, 1500);
}

TEST_F(CQVSCombatRoundTest, PauseTimeAddsToWhatIsLeft)
{
    struct Case {
        std::int32_t left, added, infinite, expected;
    };
    // Time left is added to (200 + 500 = 700), but a negative rest counts as zero (-50 + 500 =
    // 500). Adding 0 clears the timer, and an infinite pause replaces the rest: 200 and 900 give
    // 900, not 1100.
    const Case cases[] = {{200, 500, 0, 700}, {-50, 500, 0, 500}, {200, 0, 0, 0}, {200, 900, 1, 900}};
    CQVSCreature creature;
    CQVSCombatRound& round = creature.GetCombatRound();
    for (const Case& c : cases) {
        round.pauseTimer = c.left;
        round.AddPauseTime(c.added, c.infinite);
        EXPECT_EQ(round.pauseTimer, c.expected) << c.left << " + " << c.added;
        EXPECT_EQ(round.infinitePause, c.infinite);
    }
    // The last row left the infinite flag at 1, so this shows that lifting the pause clears it.
    round.SetPaused(0, kInvalidObjectId);
    EXPECT_EQ(round.infinitePause, 0);
}

TEST_F(CQVSCombatRoundTest, AReactionFitsInWhatIsLeftOfTheRound)
{
    CQVSCreature creature;
    CQVSCombatRound& round = creature.GetCombatRound();
    // While no round is running there is nothing to fit into, so even 5000 is accepted.
    EXPECT_EQ(round.CanFitReaction(0x5, 5000, 0), 1);
    round.roundStarted = 1;
    round.roundLength = 3000;
    round.timer = 1000;
    // With 1000 of the 3000 gone the limit is 3000 inclusive, which is more than the plain
    // difference of 2000; 3001 is the first duration refused.
    EXPECT_EQ(round.CanFitReaction(0x5, 3000, 0), 1);
    EXPECT_EQ(round.CanFitReaction(0x5, 3001, 0), 0);
    // While the round is paused, the answer depends on who paused it: the same short reaction is
    // refused for 0x5 and accepted for 0x6, the id given to SetPaused.
    round.SetPaused(1, 0x6);
    round.pauseTimer = 500;
    EXPECT_EQ(round.CanFitReaction(0x5, 10, 100), 0);
    EXPECT_EQ(round.CanFitReaction(0x6, 10, 100), 1);
}

TEST_F(CQVSCombatRoundTest, ASlaveWhoseMasterVanishedEndsItsRoundWithAWarning)
{
    CQVSCreature slave;
    CQVSCombatRound& round = slave.GetCombatRound();
    {
        // The master lives only in this inner scope. Its destruction at the closing brace makes
        // the id held by the slave's round point to nothing.
        CQVSCreature master;
        // The two ones pair the rounds, and the call on the master's round writes masterId into
        // the slave's round.
        master.GetCombatRound().InitializeNewRound(slave.GetId(), 1, 1, 0, 0);
        EXPECT_EQ(round.masterId, master.GetId());
        // The slave's round is put into the running, engaged state by hand, so that its end can be
        // seen later.
        round.roundStarted = 1;
        round.engaged = 1;
        round.SetPaused(1, master.GetId());
        round.pauseTimer = 400;
        // While the master can be found, the pause simply counts down, 400 - 100 = 300, and the
        // round runs on.
        round.DecrementPauseTimer(100);
        EXPECT_EQ(round.pauseTimer, 300);
        EXPECT_EQ(round.roundStarted, 1);
    }
    // There are still 300 on the pause timer, so the round ends because of the lost master and not
    // because the pause ran out.
    round.DecrementPauseTimer(100);
    EXPECT_EQ(round.roundStarted, 0);
    EXPECT_EQ(round.masterId, kInvalidObjectId);
    EXPECT_NE(Zel::Test::ReadWarningsLog().find("Master cannot be found expire the round"), std::string::npos);
}

TEST_F(CQVSCombatRoundTest, TheRoundEndsOnTimeAndItsTargetsAreForgottenWhenDead)
{
    CQVSCreature fighter;
    CQVSCombatRound& round = fighter.GetCombatRound();
    {
        CQVSCreature target;
        round.InitializeNewRound(target.GetId(), 0, 0, 0, 0);
        fighter.attackTarget = target.GetId();
        fighter.combatMode = 1;
        // The count is used up here so that its return to 1 at the end of the round can be seen.
        round.numAOOs = 0;
        // One short of the 3000 length the round still runs; the next single unit reaches the
        // length exactly and ends it.
        round.IncrementTimer(2999);
        EXPECT_EQ(round.roundStarted, 1);
    }
    // The target has been destroyed by now, so the end of the round finds no object for its id and
    // clears it from both the round and the creature.
    round.IncrementTimer(1);
    EXPECT_EQ(round.roundStarted, 0);
    EXPECT_EQ(round.roundTarget, kInvalidObjectId);
    EXPECT_EQ(fighter.attackTarget, kInvalidObjectId);
    // The creature out of combat stands in its plain ready animation.
    EXPECT_EQ(fighter.GetAnimation(), 10000);
    EXPECT_EQ(fighter.combatMode, 0);
    EXPECT_EQ(round.numAOOs, 1);
    EXPECT_EQ(fighter.lastCombatActionKind, 3);

    // The round has just ended, so it is set running again by hand for the negative step.
    round.roundStarted = 1;
    round.timer = 0;
    round.roundLength = 3000;
    // A timer that falls below zero ends the round at once and leaves a warning with the value, 0
    // - 5 = -5.
    round.IncrementTimer(-5);
    EXPECT_EQ(round.roundStarted, 0);
    EXPECT_NE(Zel::Test::ReadWarningsLog().find("Timer is negative at -5"), std::string::npos);
}

TEST_F(CQVSCombatRoundTest, ARunningRoundSavesFiveRecordsOfFifteenDamageEntries)
{
    CQVSCreature fighter;
    CQVSCreature target;
    CQVSCombatRound& round = fighter.GetCombatRound();

    // The creature's own writer always carries the round's struct.
    CResGFF idleFile;
    CResGFFStruct idleRoot;
    ASSERT_TRUE(idleFile.CreateEmpty(idleRoot, "UTC "));
    ASSERT_TRUE(fighter.SaveToGff(idleFile, idleRoot));
    CResGFFStruct idle;
    ASSERT_TRUE(idleFile.ReadStruct(idle, idleRoot, "CombatRoundData"));
    EXPECT_EQ(idleFile.GetStructId(idle), CQVSCombatRound::kSaveStructId);
    // A round that is not running is saved as an empty struct, so a reader finds the struct but
    // must cope with none of its fields being there.
    EXPECT_EQ(idleFile.GetFieldCount(idle), 0);

    round.InitializeNewRound(target.GetId(), 0, 0, 0, 0);
    // These two are set away from zero because they do not survive the save: both read 0 after
    // loading.
    round.infinitePause = 1;
    round.effectAttacks = 2;
    round.timer = 1234;
    round.GetAttackRecord(1).damage[3] = 17;
    round.GetAttackRecord(1).attackDebugText = "roll 14 + 3";
    auto action = std::make_unique<CQVSRoundAction>();
    action->actionType = CQVSRoundAction::kCastSpell;
    // The spell argument is likewise lost, while the action's type and timer come back.
    action->spellArguments[0] = 99;
    action->actionTimer = 700;
    round.scheduledActions.push_back(std::move(action));
    round.specialAttacks = {40, 41};
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "UTC "));
    ASSERT_TRUE(fighter.SaveToGff(file, root));
    CResGFFStruct saved;
    ASSERT_TRUE(file.ReadStruct(saved, root, "CombatRoundData"));

    CResGFFList attacks;
    ASSERT_TRUE(file.ReadList(attacks, saved, "AttackList"));
    ASSERT_EQ(file.GetListSize(attacks), 5u);
    CResGFFStruct second;
    ASSERT_TRUE(file.GetListItem(second, attacks, 1));
    CResGFFList damage;
    ASSERT_TRUE(file.ReadList(damage, second, "DamageList"));
    EXPECT_EQ(file.GetListSize(damage), 15u);

    CQVSCreature reloaded;
    CQVSCombatRound& back = reloaded.GetCombatRound();
    // Only records 0 to 4 are saved. The mark in record 5 shows that loading does not touch it.
    back.GetAttackRecord(5).attackType = 77;
    // Loading the empty struct leaves the round stopped.
    back.Load(idleFile, idle);
    EXPECT_EQ(back.roundStarted, 0);
    back.Load(file, saved);
    EXPECT_EQ(back.roundStarted, 1);
    EXPECT_EQ(back.timer, 1234);
    EXPECT_EQ(back.infinitePause, 0);
    EXPECT_EQ(back.effectAttacks, 0);
    // The target is still alive, yet the loaded round does not take it up again.
    EXPECT_EQ(back.roundTarget, kInvalidObjectId);
    EXPECT_EQ(back.GetAttackRecord(1).damage[3], 17);
    // Damage entries that were never set keep their -1 through the save, so unused stays distinct
    // from zero damage.
    EXPECT_EQ(back.GetAttackRecord(1).damage[0], -1);
    EXPECT_STREQ(back.GetAttackRecord(1).attackDebugText.GetChars(), "roll 14 + 3");
    EXPECT_EQ(back.GetAttackRecord(5).attackType, 77);
    EXPECT_EQ(back.specialAttacks, (std::vector<std::uint16_t>{40, 41}));
    ASSERT_EQ(back.scheduledActions.size(), 1u);
    EXPECT_EQ(back.scheduledActions.front()->actionTimer, 700);
    EXPECT_EQ(back.scheduledActions.front()->actionType, CQVSRoundAction::kCastSpell);
    EXPECT_EQ(back.scheduledActions.front()->spellArguments[0], 0);
}

TEST_F(CQVSCombatRoundTest, SavedCountsAndListsPastTheRecordsAreHeldToThem)
{
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "BIC "));
    // The fields are written by hand straight into the root, which is then loaded as the round's
    // own struct.
    file.WriteUInt8(root, 1, "RoundStarted");
    file.WriteUInt8(root, 200, "CurrentAttack");
    file.WriteInt32(root, 250, "OnHandAttacks");
    file.WriteInt32(root, 5, "OffHandAttacks");
    CResGFFList attacks;
    ASSERT_TRUE(file.WriteList(attacks, root, "AttackList"));
    // Nine records with twenty damage entries each, against the five and fifteen that a load takes
    // in. Attack types run from 100 to 108 and damage values from 0 to 19, so each value tells its
    // index.
    for (int i = 0; i < 9; ++i) {
        CResGFFStruct record;
        ASSERT_TRUE(file.AppendListItem(record, attacks, 0xAAEE));
        file.WriteUInt16(record, static_cast<std::uint16_t>(100 + i), "AttackType");
        CResGFFList damage;
        ASSERT_TRUE(file.WriteList(damage, record, "DamageList"));
        for (int d = 0; d < 20; ++d) {
            CResGFFStruct entry;
            ASSERT_TRUE(file.AppendListItem(entry, damage, 0xDAEE));
            file.WriteInt16(entry, static_cast<std::int16_t>(d), "DamageValue");
        }
    }

    CQVSCreature creature;
    CQVSCombatRound& round = creature.GetCombatRound();
    round.Load(file, root);
    // An attack index of 200 has no record and is read as 0.
    EXPECT_EQ(round.currentAttack, 0);
    // Record 4 is the last one filled, with 100 + 4 = 104, and entry 14 its last damage value.
    // Record 5 stays at 0 and does not become 105.
    EXPECT_EQ(round.GetAttackRecord(4).attackType, 104);
    EXPECT_EQ(round.GetAttackRecord(4).damage[14], 14);
    EXPECT_EQ(round.GetAttackRecord(5).attackType, 0);
    // The attack counts are not cut to the number of records: 250 + 5 gives 255, so the count must
    // not be used as a record index unchecked.
    EXPECT_EQ(round.GetAttackCount(), 255);
    round.ClearPendingAttacks();
    EXPECT_EQ(round.GetAttackRecord(4).attackType, 0);
}

} // namespace
