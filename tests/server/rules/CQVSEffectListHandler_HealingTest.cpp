// Healing, hit point and force point effects: heals up to the maximum,
// temporary hit points, drift and bleeding periods, drains and level drain.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSEffectListHandler.h"
#include "server/world/CQVSPlaceable.h"

namespace {

using Handler = CQVSEffectListHandler;

// The tests build effects with Effect, hand them to a creature or object through Apply and then
// read its fields and effect list. Apply gives back the id of an effect that stays on the holder,
// and 0 for one that was refused or did its work at once, so many tests check that value before
// anything else. Feedback() returns the message numbers gathered since its last call and starts
// anew, so a bare call to it drops what came before.
class HealingEffectsTest : public EffectFixture {
protected:
    void SetUp() override
    {
        // The order counts: the base fixture comes first, the appearance row is written before
        // LoadRules, and the area is there before a test makes its creatures.
        EffectFixture::SetUp();
        SetCells("appearance", kRedBlood, {{"LABEL", "red"}, {"BLOODCOLR", "R"}});
        LoadRules();
        MakeArea();
    }

    // The player's creature with hit points left of the maximum.
    CQVSCreature& Patient(std::int32_t left, std::int32_t maximum)
    {
        CQVSCreature& creature = Make<CQVSCreature>(1.0f);
        creature.GetStatistics().IsPC = 0;
        creature.GetStatistics().Appearance_Type = kRedBlood;
        creature.maxHitPoints = static_cast<std::int16_t>(maximum);
        // Taken as given, not clipped, so a test may pass -3 and start with a dead creature.
        creature.hitPoints = left;
        // Feedback is read for the player, so the creature has to be the one the player steers for
        // its heals to show up there.
        Player().SetControlledCreature(creature.GetId());
        // Drops the messages of the set-up, so that a test can compare its first Feedback() with
        // an exact list.
        Feedback();
        return creature;
    }

    static constexpr std::int32_t kRedBlood = 1;
};

TEST_F(HealingEffectsTest, AHealStopsAtTheMaximumAndEndsTemporaryBleeding)
{
    CQVSCreature& creature = Patient(15, 25);
    // Although instant, a bleeding stays on the list and brings a second effect, its running
    // period, which does the ticking.
    const std::uint64_t bleeding = Apply(creature, Effect(Handler::kTypeBleeding, {}, kInstant));
    ASSERT_NE(bleeding, 0u);
    EXPECT_EQ(creature.GetEffectCount(), 2) << "the bleeding and its first period";

    // 15 + 20 would be 35, and the heal stops at 25. The 0 says that the heal itself is not kept.
    EXPECT_EQ(Apply(creature, Effect(Handler::kTypeHeal, {20}, kInstant)), 0u);
    EXPECT_EQ(creature.hitPoints, 25);
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{151});
    ASSERT_EQ(creature.GetEffectCount(), 1) << "the period goes, the instant bleeding stays";
    EXPECT_EQ(creature.GetEffect(0)->id, bleeding);
    EXPECT_EQ(creature.hitPoints, 25) << "a period taken off costs no hit point";
    // A minute on, ten periods of 6 seconds would have cost ten points had the period stayed.
    SetWorldTime(kDay, kTime + 60000);
    creature.UpdateTimedEffects(kDay, kTime + 60000);
    EXPECT_EQ(creature.hitPoints, 25) << "and no period ticks any more";

    // The dead are not healed.
    creature.hitPoints = -5;
    // Healed like the living, the creature would come to 15.
    Apply(creature, Effect(Handler::kTypeHeal, {20}, kInstant));
    EXPECT_EQ(creature.hitPoints, -5);
}

TEST_F(HealingEffectsTest, ABleedingPeriodTicksAndTheNextOneFollows)
{
    CQVSCreature& creature = Patient(15, 25);
    const std::uint64_t bleeding = Apply(creature, Effect(Handler::kTypeBleeding, {}, kInstant));
    ASSERT_NE(bleeding, 0u);
    // Each step passes the end of exactly one period. The first ends at 6 seconds, and the next at
    // 12 or 13, whether it is counted from the due time or from the update at 7, so 14 is past it
    // both ways. The points go from 15 to 14 to 13.
    for (const std::uint32_t seconds : {7u, 14u}) {
        SetWorldTime(kDay, kTime + seconds * 1000);
        creature.UpdateTimedEffects(kDay, kTime + seconds * 1000);
    }
    EXPECT_EQ(creature.hitPoints, 13) << "a point each 6 seconds";
    // The period runs under an id of its own; with a shared id this count would be 2.
    EXPECT_EQ(CountWithId(creature, bleeding), 1);
    EXPECT_EQ(creature.GetEffectCount(), 2) << "the bleeding and its next period";

    // Taken off, the bleeding's period runs out without a tick.
    creature.RemoveGameEffectById(bleeding);
    // The removal by id took only the bleeding. The period is still listed until this update finds
    // it run out, sees no bleeding behind it, and neither ticks nor starts another.
    SetWorldTime(kDay, kTime + 21000);
    creature.UpdateTimedEffects(kDay, kTime + 21000);
    EXPECT_EQ(creature.hitPoints, 13);
    EXPECT_EQ(creature.GetEffectCount(), 0);
}

TEST_F(HealingEffectsTest, TemporaryHitPointsComeOffDownToNothingAndDriftIsForPlayersOnly)
{
    CQVSCreature& creature = Patient(10, 10);
    const std::uint64_t extra = Apply(creature, Effect(Handler::kTypeTemporaryHitPoints, {10}));
    EXPECT_EQ(creature.temporaryHitPoints, 10);
    // As if six of the ten points had been used up. Taking the full 10 off again would leave -6,
    // so the removal has to stop at 0.
    creature.temporaryHitPoints = 4;
    creature.RemoveGameEffectById(extra);
    EXPECT_EQ(creature.temporaryHitPoints, 0);
    EXPECT_EQ(creature.IsDead(), 0);

    CGameEffectData* drift = Effect(Handler::kTypeHitPointDrift, {}, kInstant);
    // The first float is the rate of the drift; the last part of this test varies it.
    drift->SetFloat(0, 1.0f);
    EXPECT_EQ(Apply(creature, drift), 0u) << "not a player character";
    creature.GetStatistics().IsPC = 1;
    drift = Effect(Handler::kTypeHitPointDrift, {}, kInstant);
    drift->SetFloat(0, 1.0f);
    EXPECT_NE(Apply(creature, drift), 0u);
    EXPECT_EQ(creature.GetEffectCount(), 2) << "the drift and its first period";

    // A drift below a tenth of a point, or a losing one, is kept without a
    // period.
    for (const float rate : {0.05f, -1.0f}) {
        // These drifts were given no creator, so removing by the invalid id empties the list. The
        // count of 1 below then belongs to the new drift alone, without a period.
        creature.RemoveEffectsByCreator(kInvalidObjectId);
        ASSERT_EQ(creature.GetEffectCount(), 0);
        drift = Effect(Handler::kTypeHitPointDrift, {}, kInstant);
        drift->SetFloat(0, rate);
        EXPECT_NE(Apply(creature, drift), 0u) << rate;
        EXPECT_EQ(creature.GetEffectCount(), 1) << rate;
    }
}

TEST_F(HealingEffectsTest, AResurrectionRaisesOnlyTheRaisableAndEndsTheirDrift)
{
    CQVSCreature& creature = Patient(-3, 20);
    creature.GetStatistics().IsPC = 1;
    CGameEffectData* drift = Effect(Handler::kTypeHitPointDrift, {}, kInstant);
    drift->SetFloat(0, 1.0f);
    // The drift is accepted even though the creature lies at -3.
    const std::uint64_t instant = Apply(creature, drift);
    ASSERT_EQ(creature.GetEffectCount(), 2) << "the drift and its first period";

    creature.raisable = 0;
    EXPECT_EQ(Apply(creature, Effect(Handler::kTypeResurrection, {}, kInstant)), 0u);
    EXPECT_EQ(creature.hitPoints, -3);

    creature.raisable = 1;
    // Cleared by hand so that the checks below can tell that the resurrection sets all three
    // again.
    creature.actionMask = 0;
    creature.commandable = 0;
    creature.listening = 0;
    // The points go from -3 to 1, and ending the drift's period adds one more, which makes 2. Only
    // the period is ended, so the drift keeps its id on the list.
    EXPECT_EQ(Apply(creature, Effect(Handler::kTypeResurrection, {}, kInstant)), 0u);
    EXPECT_EQ(creature.hitPoints, 2) << "up to 1, and the period taken off gives its point";
    EXPECT_EQ(creature.actionMask, 0xFFFF);
    EXPECT_EQ(creature.commandable, 1);
    EXPECT_EQ(creature.listening, 1);
    ASSERT_EQ(creature.GetEffectCount(), 1) << "the period goes, the instant drift stays";
    EXPECT_EQ(creature.GetEffect(0)->id, instant);
}

TEST_F(HealingEffectsTest, AForceHealAtTheMaximumReportsNothingGained)
{
    CQVSCreature& creature = Patient(10, 10);
    // A creature without a casting class has no force points to fill.
    const std::int32_t maximum = creature.ComputeMaxForcePoints();
    creature.GetStatistics().CurrentForce = static_cast<std::int16_t>(maximum);
    // Nothing can be gained here, yet message 228 is still sent, where a heal of hit points sends
    // 151.
    Apply(creature, Effect(Handler::kTypeHeal, {5, 54}, kInstant));
    EXPECT_EQ(creature.GetStatistics().CurrentForce, maximum);
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{228});
    // Eight points over the maximum, to show that a drain subtracts from what is there and does
    // not first clip the pool to its maximum.
    creature.GetStatistics().CurrentForce = static_cast<std::int16_t>(maximum + 8);

    // Drain, damage and restore are never kept; a bonus is, until it goes.
    struct Case {
        std::uint16_t type;
        std::int32_t amount;
        std::int32_t expected;
    };
    // The cases build on each other, so their order matters: maximum + 8 less 4 is maximum + 4, a
    // damage of 1000 stops at 0, and a restore of 1000 stops at the maximum.
    const Case cases[] = {
        {Handler::kTypeForcePointDrain, 4, maximum + 4},
        {Handler::kTypeForcePointDamage, 1000, 0},
        {Handler::kTypeForcePointRestore, 1000, maximum},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Apply(creature, Effect(c.type, {c.amount}, kInstant)), 0u) << c.type;
        EXPECT_EQ(creature.GetStatistics().CurrentForce, c.expected) << c.type;
    }
    const std::uint64_t bonus = Apply(creature, Effect(Handler::kTypeForcePointBonus, {7}));
    EXPECT_EQ(creature.GetStatistics().ForcePointsBonus, 7);
    creature.RemoveGameEffectById(bonus);
    EXPECT_EQ(creature.GetStatistics().ForcePointsBonus, 0);
}

TEST_F(HealingEffectsTest, LevelDrainTakesTheHighestClassAndFeedsTheCreator)
{
    CQVSCreature& creature = Patient(10, 10);
    CQVSCreatureStatistics& statistics = creature.GetStatistics();
    statistics.ClassCount = 2;
    // Slot 0 has the higher level, 5 against 3, so both drained levels have to come from it and
    // none from slot 1.
    statistics.Classes[0].ClassLevel = 5;
    statistics.Classes[1].ClassLevel = 3;
    CQVSCreature& drainer = Make<CQVSCreature>(2.0f);

    CGameEffectData* drain = Effect(Handler::kTypeLevelDrain, {2});
    // The creator is the one who gains: the two levels taken give it 10 temporary hit points.
    drain->SetCreator(drainer.GetId());
    const std::uint64_t id = Apply(creature, drain);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(statistics.GetLostLevels(0), 2);
    EXPECT_EQ(statistics.GetLostLevels(1), 0);
    // All four share the drain's id, so that one removal takes the penalties off and gives the
    // levels back.
    EXPECT_EQ(CountWithId(creature, id), 4) << "the drain and its three penalties";
    EXPECT_EQ(drainer.temporaryHitPoints, 10);

    creature.RemoveGameEffectById(id);
    EXPECT_EQ(statistics.GetLostLevels(0), 0);
    EXPECT_EQ(creature.GetEffectCount(), 0);

    // No level, or more than a hundred, drains nothing.
    for (const std::int32_t levels : {0, -4, 101}) {
        EXPECT_EQ(Apply(creature, Effect(Handler::kTypeLevelDrain, {levels})), 0u) << levels;
    }
    EXPECT_EQ(statistics.GetLostLevels(0), 0);

    // The lost levels of a slot stop at 255.
    statistics.SetLostLevels(0, 250);
    // 250 + 10 would be 260. The drain is still accepted, and the count is held at 255.
    EXPECT_NE(Apply(creature, Effect(Handler::kTypeLevelDrain, {10})), 0u);
    EXPECT_EQ(statistics.GetLostLevels(0), 255);
}

TEST_F(HealingEffectsTest, DrainToCreatorHealsTheCreatorByTheSmallerAmount)
{
    CQVSCreature& creature = Patient(5, 30);
    CQVSPlaceable& crate = Make<CQVSPlaceable>(3.0f);
    // Of 6 and 4 the smaller counts, so 5 becomes 9 and not 11. The crate is only the target; the
    // points go to the creator.
    CGameEffectData* drain = Effect(Handler::kTypeDrainToCreator, {6, 4}, kInstant);
    drain->SetCreator(creature.GetId());
    EXPECT_EQ(Apply(crate, drain), 0u);
    EXPECT_EQ(creature.hitPoints, 9);
}

TEST_F(HealingEffectsTest, ARegenerationTickHeals)
{
    CQVSCreature& creature = Patient(5, 30);
    // Set before the effect is applied, so that its first tick falls due at 1000 + 6000 = 7000,
    // the very time handed to the update.
    SetWorldTime(3, 1000);
    Apply(creature, Effect(Handler::kTypeRegeneration, {4, 6000}));
    creature.UpdateTimedEffects(3, 7000);
    EXPECT_EQ(creature.hitPoints, 9);
}

TEST_F(HealingEffectsTest, AnUpdatesRegenerationsHealAsFarAsTheMaximumInOneHeal)
{
    // Only 6 points are missing, fewer than the eight regenerations of 1 point offer.
    CQVSCreature& creature = Patient(19, 25);
    // A bleeding whose period the heal takes off: the list changes under
    // the update, which scans it again without ticking anything twice.
    Apply(creature, Effect(Handler::kTypeBleeding, {}, kInstant));
    SetWorldTime(kDay, kTime);
    std::vector<const CGameEffectData*> regenerations;
    for (int n = 0; n < 8; ++n) {
        // One point with an interval of 0, so each update at a later time finds it due.
        CGameEffectData* const regeneration = Effect(Handler::kTypeRegeneration, {1, 0});
        regenerations.push_back(regeneration);
        Apply(creature, regeneration);
    }
    Feedback();
    creature.UpdateTimedEffects(kDay, kTime + 50);
    EXPECT_EQ(creature.hitPoints, 25);
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{151}) << "one heal of what the six gave";
    EXPECT_EQ(creature.GetEffectCount(), 9) << "the bleeding and the regenerations";
    // Those the maximum left nothing to heal did not tick.
    for (std::size_t n = 0; n < regenerations.size(); ++n) {
        // The integer at index 3 holds the time of the last tick. The first six moved on to the
        // update's time; the last two still have the time at which they were applied.
        EXPECT_EQ(regenerations[n]->GetInt(3), static_cast<std::int32_t>(n < 6 ? kTime + 50 : kTime)) << n;
    }

    // A run of another creator's regenerations is a heal of its own.
    CQVSCreature& healer = Make<CQVSCreature>(2.0f);
    for (int n = 0; n < 2; ++n) {
        CGameEffectData* const regeneration = Effect(Handler::kTypeRegeneration, {2, 0});
        regeneration->SetCreator(healer.GetId());
        Apply(creature, regeneration);
    }
    // 10 + 8 x 1 + 2 x 2 = 22 stays under 25, so nobody is cut short, and the two creators make
    // two heals with a message each.
    creature.hitPoints = 10;
    Feedback();
    creature.UpdateTimedEffects(kDay, kTime + 100);
    EXPECT_EQ(creature.hitPoints, 22) << "8 points and 2 of 2";
    EXPECT_EQ(Feedback(), (std::vector<std::uint16_t>{151, 151}));
}

TEST_F(HealingEffectsTest, AForceRegenerationTicksWhileTheForcePoolIsShort)
{
    CQVSCreature& creature = Patient(25, 25);
    // Of a force-using class, no player's: its maximum is its base.
    CQVSCreatureStatistics& statistics = creature.GetStatistics();
    statistics.Classes[0].ClassId = 3;
    statistics.ForcePointsBase = 10;
    statistics.CurrentForce = 4;
    SetWorldTime(kDay, kTime);
    // Index 0 is the amount, 1 the interval, 3 the time of the last tick, and 4 picks the pool
    // that is refilled.
    CGameEffectData* const regeneration =
        Effect(Handler::kTypeRegeneration, {3, 0, 0, 0, Handler::kForcePointsKind});
    Apply(creature, regeneration);
    Feedback();
    // At full hit points the force comes back.
    creature.UpdateTimedEffects(kDay, kTime + 50);
    EXPECT_EQ(statistics.CurrentForce, 7);
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{228});
    EXPECT_EQ(regeneration->GetInt(3), static_cast<std::int32_t>(kTime + 50));

    // With a full pool it waits, wounded or not.
    statistics.CurrentForce = 10;
    // Wounded on purpose: the regeneration must not turn to the hit points when its own pool is
    // full, and its last tick must stay at the earlier update.
    creature.hitPoints = 5;
    creature.UpdateTimedEffects(kDay, kTime + 100);
    EXPECT_EQ(regeneration->GetInt(3), static_cast<std::int32_t>(kTime + 50));
    EXPECT_EQ(creature.hitPoints, 5);
    EXPECT_TRUE(Feedback().empty());
}

} // namespace
