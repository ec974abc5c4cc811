// A walker pushing an idle creature off its path, the look of a creature's
// body bag, and the one stealth marker stealth mode keeps.
#include <gtest/gtest.h>

#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CreatureEffectsFixture.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/AreaFixture.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSQueuedAction.h"
#include "server/world/WalkWorld.h"

namespace {

// Walkers in the lane, whose floor runs [0, 10] x [0, 3].
class BumpingTest : public WalkWorldFixture {
protected:
    void SetUp() override
    {
        WalkWorldFixture::SetUp();
        m_lane = &LoadArea("tw_lane");
    }

    void TearDown() override
    {
        // The switch is static and shared by all creatures, so it outlives the fixture. Left at 0,
        // it would turn bumping on for tests that expect the default.
        CQVSCreature::bumpingSwitch = 1;
        WalkWorldFixture::TearDown();
    }

    CQVSCreature& Standing(const Vector& position)
    {
        // The 0.3 is the creature's radius, which enters the push distance checked below: 0.3 +
        // 0.3 and a gap of 0.1 make 0.7.
        CQVSCreature& creature = Creature(*m_lane, position, 0.3f);
        creature.SetOrientation(Vector{1.0f, 0.0f, 0.0f});
        return creature;
    }

    // Set by SetUp before a test body runs; the fixture does not own the area.
    CQVSArea* m_lane = nullptr;
};

TEST_F(BumpingTest, NoneIsBumpedAtTheDefaultSwitch)
{
    CQVSCreature& walker = Standing(Vector{1.0f, 1.5f, 0.0f});
    // The idler stands 0.1 beside the walker's path, at the same spot as the creature pushed in
    // the next test. The switch is what makes the outcomes differ.
    CQVSCreature& idler = Standing(Vector{3.0f, 1.6f, 0.0f});
    EXPECT_EQ(walker.CanBump(idler), 0);
    EXPECT_EQ(walker.BumpCreature(idler, Vector{1.0f, 1.5f, 0.0f}, Vector{5.0f, 1.5f, 0.0f}), 0);
    EXPECT_EQ(idler.GetPosition(), (Vector{3.0f, 1.6f, 0.0f}));
}

TEST_F(BumpingTest, AnIdleCreatureIsPushedOffThePathOnItsOwnSide)
{
    // The switch works in reverse: 0 lets walkers bump, and the default 1 stops them.
    CQVSCreature::bumpingSwitch = 0;
    const Vector start{1.0f, 1.5f, 0.0f};
    const Vector end{5.0f, 1.5f, 0.0f};
    CQVSCreature& walker = Standing(start);
    // The path runs along y = 1.5. One creature stands 0.1 above it and the other 0.1 below, so
    // the side each leaves by can be told from the sign of its move.
    CQVSCreature& above = Standing(Vector{3.0f, 1.6f, 0.0f});
    CQVSCreature& below = Standing(Vector{4.0f, 1.4f, 0.0f});

    // The push reaches both radii and the gap from the nearest point of the
    // path.
    ASSERT_EQ(walker.BumpCreature(above, start, end), 1);
    // The nearest point of the path is (3, 1.5), so the push goes straight across the path: x
    // stays and y becomes 2.2, which is still within the lane's width of 3.
    EXPECT_NEAR(above.GetPosition().x, 3.0f, 1e-4f);
    EXPECT_NEAR(above.GetPosition().y, 1.5f + 0.7f, 1e-4f);
    ASSERT_EQ(walker.BumpCreature(below, start, end), 1);
    EXPECT_NEAR(below.GetPosition().y, 1.5f - 0.7f, 1e-4f);
    // The comparison is exact, without a tolerance, so even a slight shift of the walker during
    // the two bumps would show.
    EXPECT_EQ(walker.GetPosition(), start) << "the walker is back where it was";

    // A creature busy, in combat or under a player's control stays put.
    CQVSCreature& busy = Standing(Vector{2.0f, 1.5f, 0.0f});
    // The flags are set and cleared one at a time, so each refusal has a single cause. The last
    // check, with both cleared, shows that nothing else about this creature forbids the push.
    busy.inCombat = 1;
    EXPECT_EQ(walker.CanBump(busy), 0);
    busy.inCombat = 0;
    busy.SetPlayerControlled(1, 0);
    EXPECT_EQ(walker.CanBump(busy), 0);
    busy.SetPlayerControlled(0, 0);
    EXPECT_EQ(walker.CanBump(busy), 1);
    // CanBump has just allowed this creature, so the refusal comes from the path. Comparisons with
    // a NaN are false, so a distance worked out from it could slip past a plain range test.
    EXPECT_EQ(walker.BumpCreature(busy, start, Vector{start.x, start.y, std::nanf("")}), 0)
        << "a path that is no number moves nothing";
}

// Whom a walker regards well enough to push, on a started server whose
// factions have their standing table.
class BumpRegardTest : public AreaFixture {
protected:
    void TearDown() override
    {
        // As in BumpingTest, the shared switch must be put back for the tests that run later.
        CQVSCreature::bumpingSwitch = 1;
        AreaFixture::TearDown();
    }
};

TEST_F(BumpRegardTest, AWalkerPushesNoCreatureItsFactionHoldsBelowTen)
{
    constexpr std::int32_t kWalkerFaction = 1;
    constexpr std::int32_t kIdlerFaction = 2;
    // With the switch at its default, CanBump would return 0 for both cases, and the refusal at 9
    // would prove nothing about standing.
    CQVSCreature::bumpingSwitch = 0;
    CQVSFactionRegistry& factions = *m_server->GetFactionRegistry();
    // Three factions give the numbers 0 to 2, enough for the two used here.
    factions.SetFactionCount(3);
    MakeArea();
    CQVSCreature& walker = Make<CQVSCreature>(0.0f);
    CQVSCreature& idler = Make<CQVSCreature>(2.0f);
    factions.GetFactionById(kWalkerFaction)->EnrollMember(walker.GetId(), 1);
    factions.GetFactionById(kIdlerFaction)->EnrollMember(idler.GetId(), 1);
    walker.GetStatistics().FactionID = kWalkerFaction;
    idler.GetStatistics().FactionID = kIdlerFaction;
    struct Case {
        std::int32_t reputation;
        std::int32_t bumps;
    };
    // The two values sit on either side of the limit, which is itself included: 9 refuses and 10
    // allows.
    for (const Case c : {Case{9, 0}, Case{10, 1}}) {
        // The walker's faction comes first. The standing the other way round is left as it was.
        factions.SetReputation(kWalkerFaction, kIdlerFaction, c.reputation);
        EXPECT_EQ(walker.CanBump(idler), c.bumps) << c.reputation;
    }
}

class BodyBagAndStealthTest : public CreatureEffectsFixture {
protected:
    static constexpr std::uint16_t kTypeSpeedDecrease = 29;
    static constexpr std::uint16_t kTypeWalkOnly = 59;

    static std::int32_t CountOfType(const CQVSCreature& creature, std::uint16_t type)
    {
        std::int32_t count = 0;
        for (std::int32_t index = 0; index < creature.GetEffectCount(); ++index) {
            // Effects are counted by type alone, whoever created them, so callers must allow for
            // unrelated effects of the same type.
            count += creature.GetEffect(index)->type == type ? 1 : 0;
        }
        return count;
    }
};

TEST_F(BodyBagAndStealthTest, TheCreaturesBagFallsBackToTheAppearancesBagThenToThree)
{
    DataTools::SetCells(Table("bodybag"), 1, {{"Label", "Crate"}, {"Appearance", "40"}});
    // Row 2 exists but has no Appearance cell, which is a different case from a row that is
    // missing. The rows must be written before LoadRules reads the tables.
    DataTools::SetCells(Table("bodybag"), 2, {{"Label", "Nameless"}});
    DataTools::SetCells(Table("appearance"), 5, {{"LABEL", "Tallfolk"}, {"Body_Bag", "1"}});
    DataTools::SetCells(Table("appearance"), 6, {{"LABEL", "Shade"}, {"Body_Bag", "2"}});
    LoadRules();
    CQVSCreature& creature = MakeCreature();
    struct Case {
        std::uint8_t bag;
        std::uint16_t appearance;
        std::uint8_t expected;
    };
    // For {2, 5}, bag row 2 has no look, appearance 5 names bag row 1, and that row gives 40. For
    // {2, 6}, the appearance leads back to row 2, so 3 is left.
    const Case cases[] = {
        {1, 6, 40},  // the creature's own bag row
        {2, 5, 40},  // its row has no look: the appearance's bag row
        {2, 6, 3},   // neither has one
        {9, 0, 3},   // no such rows at all
    };
    for (const Case& c : cases) {
        creature.bodyBag = c.bag;
        creature.GetStatistics().Appearance_Type = c.appearance;
        // The bag is widened to int for the message because a stream would print an 8-bit value as
        // a character.
        EXPECT_EQ(creature.GetBodyBagAppearance(), c.expected) << int{c.bag} << " " << c.appearance;
    }
}

TEST_F(BodyBagAndStealthTest, StealthTwiceLeavesOneMarker)
{
    LoadRules();
    CQVSCreature& creature = MakeCreature();
    CQVSCreature& other = MakeCreature();
    // The creature's own innate slowing goes with the marker; another's
    // stays, as does a walk-only effect that is no marker.
    CGameEffectData* ownSlowing = Effect(kTypeSpeedDecrease, {50});
    // The two slowings have the same type, amount and duration type and differ in their creator,
    // so it is the creator that decides which one goes.
    ownSlowing->SetDurationType(4);
    ownSlowing->SetCreator(creature.GetId());
    CGameEffectData* othersSlowing = Effect(kTypeSpeedDecrease, {50});
    othersSlowing->SetDurationType(4);
    othersSlowing->SetCreator(other.GetId());
    Apply(creature, {ownSlowing, othersSlowing, Effect(kTypeWalkOnly, {0})});

    // The second call is the point of the test: were the first marker not replaced or kept as the
    // one, three walk-only effects would be counted instead of two.
    creature.SetStealthMode(1, 0);
    creature.SetStealthMode(1, 0);
    EXPECT_EQ(CountOfType(creature, kTypeWalkOnly), 2) << "one marker beside the other walk-only effect";
    EXPECT_EQ(CountOfType(creature, kTypeSpeedDecrease), 1);
    const CGameEffectData* marker = nullptr;
    for (std::int32_t index = 0; index < creature.GetEffectCount(); ++index) {
        const CGameEffectData* const effect = creature.GetEffect(index);
        // A first integer of 1 tells the marker from the walk-only effect applied above, which
        // carries 0.
        if (effect->type == kTypeWalkOnly && effect->GetInt(0) == 1) {
            marker = effect;
        }
    }
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetDurationType(), 4);
    EXPECT_EQ(marker->creatorId, creature.GetId());
    EXPECT_EQ(marker->isExposed, 0);

    creature.SetStealthMode(0, 0);
    // Leaving stealth takes the marker away by more than its type, since the other walk-only
    // effect is still there.
    EXPECT_EQ(CountOfType(creature, kTypeWalkOnly), 1);
}

} // namespace
