/*
 * Checks how near a creature must come to an object before it can act on it, and how fast it
 * moves. The tests place objects at chosen coordinates, ask the creature for an approach point and
 * range, a reach or an attack range, and compare the answer with a sum written out term by term.
 * The first fixture uses the walk world, where standing room matters. The second writes its own
 * rule tables first, because hit radii and weapon ranges are read from their cells. Within a test,
 * objects keep the changes made by earlier checks, so the order of statements matters.
 */
#include <gtest/gtest.h>

#include "datatools/RuleTableSet.h"
#include "server/combat/CQVSItem.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSTrigger.h"
#include "server/world/WalkWorld.h"
#include "support/ScopedRules.h"
#include "support/TestWorld.h"

namespace {

// The yard of the walk tests: a see-through door with use points a metre to
// either side of it and a crate whose use point is its own middle.
class CreatureReachTest : public WalkWorldFixture {
protected:
    void SetUp() override
    {
        // The base builds the world that Yard() hands out, so it has to run first.
        WalkWorldFixture::SetUp();
        m_yard = &Yard();
    }

    CQVSArea* m_yard = nullptr;
};

TEST_F(CreatureReachTest, NoApproachToAnObjectThatIsGoneOrInNoArea)
{
    CQVSCreature& walker = Creature(*m_yard, {5.0f, 1.0f, 0.0f}, 0.3f);
    CQVSCreature& nowhere = Place<CQVSCreature>(*m_yard, {6.0f, 1.0f, 0.0f});
    nowhere.RemoveFromArea(0);
    ObjectId gone = kInvalidObjectId;
    {
        // The creature lives only inside this block, so afterwards its id is well formed but names
        // nothing.
        CQVSCreature destroyed;
        gone = destroyed.GetId();
    }
    for (const ObjectId target : {gone, nowhere.GetId(), kInvalidObjectId}) {
        Vector point{9.0f, 9.0f, 9.0f};
        // Both outputs start with values no answer would give. A failed call still writes the
        // range, the walker's own 0.3, but leaves the point alone, so a caller must test the
        // return value before using the point.
        float range = -1.0f;
        EXPECT_EQ(walker.GetApproachPoint(target, point, range, 0), 0);
        EXPECT_FLOAT_EQ(range, 0.3f);
        EXPECT_EQ(point, (Vector{9.0f, 9.0f, 9.0f}));
    }
    EXPECT_FLOAT_EQ(walker.GetReachTo(gone, 0), 0.0f);
}

TEST_F(CreatureReachTest, ACreatureIsApproachedToTheirPersonalSpacesOrTheRememberedRange)
{
    CQVSCreature& walker = Creature(*m_yard, {5.0f, 1.0f, 0.0f}, 0.3f);
    CQVSCreature& target = Creature(*m_yard, {7.0f, 1.0f, 0.0f}, 0.6f);
    Vector point;
    float range = 0.0f;
    ASSERT_EQ(walker.GetApproachPoint(target.GetId(), point, range, 0), 1);
    EXPECT_EQ(point, target.GetPosition());
    // 1.2 in all: the target's personal space 0.6, the walker's 0.3 and a gap of 0.3.
    EXPECT_FLOAT_EQ(range, 0.6f + 0.3f + 0.3f);

    // A remembered range replaces the 0.3 gap once the remembered id is the target's, giving 2.9.
    // The reach checked after it has no such term and stays at 1.6.
    walker.approachTargetId = target.GetId();
    walker.approachRange = 2.0f;
    walker.GetApproachPoint(target.GetId(), point, range, 0);
    EXPECT_FLOAT_EQ(range, 0.6f + 2.0f + 0.3f);
    EXPECT_FLOAT_EQ(walker.GetReachTo(target.GetId(), 1), 0.3f + 0.5f + 0.6f + 0.2f);
}

TEST_F(CreatureReachTest, PreciseUseNeedsAStandableSpotALockedDoorAndNoAttack)
{
    CQVSCreature& walker = Creature(*m_yard, {6.0f, 0.4f, 0.0f}, 0.3f);
    CQVSDoor& door = Door(*m_yard, {6.0f, 2.0f, 0.0f}, true);
    ASSERT_EQ(door.preciseUse, 1);
    struct Case {
        const char* what;
        std::int32_t locked;
        std::int32_t attack;
        bool remembered;
        float range;
    };
    // The precise range is 0.1, the ordinary one 0.3 + 0.75 = 1.05. The last row meets every
    // condition for precise use and still gets 1.5, so a remembered range goes before the precise
    // one.
    const Case cases[] = {
        {"locked", 1, 0, false, 0.1f},
        {"unlocked", 0, 0, false, 0.3f + 0.75f},
        {"attacked", 1, 1, false, 0.3f + 0.75f},
        {"remembered", 1, 0, true, 1.2f + 0.3f},
    };
    for (const Case& c : cases) {
        door.lock.locked = c.locked;
        walker.approachTargetId = c.remembered ? door.GetId() : kInvalidObjectId;
        // Set in every case, so the rows with an invalid remembered id also show that this range
        // is ignored unless the id matches.
        walker.approachRange = 1.2f;
        Vector point;
        float range = 0.0f;
        ASSERT_EQ(walker.GetApproachPoint(door.GetId(), point, range, c.attack), 1) << c.what;
        EXPECT_NEAR(point.x, 6.0f, 1e-4f) << c.what;
        // The use points lie at y 1 and y 3. From y 0.4 they are 0.6 m and 2.6 m away.
        EXPECT_NEAR(point.y, 1.0f, 1e-4f) << "the nearer use point: " << c.what;
        EXPECT_FLOAT_EQ(range, c.range) << c.what;
    }

    // A crate's use point is its middle: the walker may stand there until
    // another creature does.
    CQVSPlaceable& crate = Crate(*m_yard, {4.8f, 3.0f, 0.0f});
    ASSERT_EQ(crate.preciseUse, 1);
    Vector point;
    float range = 0.0f;
    walker.GetApproachPoint(crate.GetId(), point, range, 0);
    EXPECT_FLOAT_EQ(range, 0.1f);
    walker.GetApproachPoint(crate.GetId(), point, range, 1);
    EXPECT_FLOAT_EQ(range, 0.3f + 0.75f) << "not for an attack";
    // The newcomer takes the very spot the walker would stand on, so the range falls back from 0.1
    // to 1.05.
    Creature(*m_yard, crate.GetPosition(), 0.3f);
    walker.GetApproachPoint(crate.GetId(), point, range, 0);
    EXPECT_FLOAT_EQ(range, 0.3f + 0.75f) << "somebody stands there";
    // A corpse adds 5 m to the ordinary range, 6.05 in all, and GetReachTo agrees with the
    // approach range.
    crate.isCorpse = 1;
    walker.GetApproachPoint(crate.GetId(), point, range, 0);
    EXPECT_FLOAT_EQ(range, 0.3f + 0.75f + 5.0f);
    EXPECT_FLOAT_EQ(walker.GetReachTo(crate.GetId(), 0), 0.3f + 0.75f + 5.0f);
}

TEST_F(CreatureReachTest, TriggersAreApproachedAtTheirEdgeUnlessTheyLeadAway)
{
    CQVSCreature& walker = Creature(*m_yard, {4.5f, 1.0f, 0.0f}, 0.3f);
    CQVSTrigger& trigger = Place<CQVSTrigger>(*m_yard, {6.0f, 1.0f, 0.0f});
    // The corners are area coordinates, not offsets from the trigger's position: a box from x 5.5
    // to 6.5 and y 0 to 2. The walker at (4.5, 1) is therefore sent to (5.5, 1) on the near edge.
    trigger.points = {{5.5f, 0.0f, 0.0f}, {6.5f, 0.0f, 0.0f}, {6.5f, 2.0f, 0.0f}, {5.5f, 2.0f, 0.0f}};
    Vector point;
    float range = 0.0f;
    walker.GetApproachPoint(trigger.GetId(), point, range, 0);
    EXPECT_EQ(point, (Vector{5.5f, 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(range, 0.3f + 0.5f);

    // For a transition the goal is the trigger's position itself and the range shrinks to the
    // walker's personal space, so the walker really enters it.
    trigger.isTransition = 1;
    walker.GetApproachPoint(trigger.GetId(), point, range, 0);
    EXPECT_EQ(point, trigger.GetPosition());
    EXPECT_FLOAT_EQ(range, 0.3f);
    EXPECT_FLOAT_EQ(walker.GetReachTo(trigger.GetId(), 0), 1.5f);
}

TEST_F(CreatureReachTest, SpeedsClampTheFactorAgainAndKeepTheirFloors)
{
    struct Case {
        const char* what;
        float walkRate;
        float runRate;
        float factor;
        float walk;
        float run;
    };
    // Speed is rate times factor times 1000, with the factor held between 0.125 and 1.5. The
    // second row needs a run rate of 16: a rate of 5 would give 625, and the floor of 1000 would
    // hide the clamp. In the last row walking comes to 100 and counts as 0, while running comes to
    // 500 and is raised to 1000.
    const Case cases[] = {
        {"plain", 2.0f, 5.0f, 1.0f, 2000.0f, 5000.0f},
        {"a factor of 0.05 counts as 0.125", 2.0f, 16.0f, 0.05f, 250.0f, 2000.0f},
        {"a factor of 3 counts as 1.5", 2.0f, 5.0f, 3.0f, 3000.0f, 7500.0f},
        {"exactly 100 does not walk", 0.1f, 0.5f, 1.0f, 0.0f, 1000.0f},
    };
    for (const Case& c : cases) {
        CQVSCreature creature;
        creature.GetStatistics().WalkRate = c.walkRate;
        creature.GetStatistics().RunRate = c.runRate;
        creature.movementRateFactor = c.factor;
        EXPECT_FLOAT_EQ(creature.GetWalkSpeed(), c.walk) << c.what;
        EXPECT_FLOAT_EQ(creature.GetRunSpeed(), c.run) << c.what;
    }
}

// Two creatures of appearance rows with hit radii 0.4 and 0.6, and the
// weapons of the rule tables: a baton (row 0), a carbine that reaches 25
// (row 1) and a ranged weapon without a longest range.
class CreatureBodyReachTest : public Zel::Test::TestWorldFixture {
protected:
    static constexpr std::size_t kLongGun = 40;

    // The cells must be changed before the tables are written, and the folder written and served
    // before the rules are created from it.
    void SetUp() override
    {
        TestWorldFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::TwoDATable& appearance = set.tables.at("appearance").table;
        DataTools::SetCells(appearance, 1, {{"HITRADIUS", "0.4"}});
        DataTools::SetCells(appearance, 2, {{"HITRADIUS", "0.6"}});
        DataTools::SetCells(set.tables.at("baseitems").table, kLongGun,
                            {{"label", "long_gun"}, {"RangedWeapon", "1"}, {"MaxAttackRange", "0"}});
        Zel::Test::WriteRuleTables(Folder(), set);
        ServeFolder();
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
    }

    void TearDown() override
    {
        // Left to the fixture's destructor, the rules would outlive the world that the base tears
        // down here.
        m_rules.reset();
        TestWorldFixture::TearDown();
    }

    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
};

TEST_F(CreatureBodyReachTest, HitRadiiReachOneAndSixTenthsApart)
{
    CQVSArea& area = MakeArea();
    CQVSCreature& small = Place<CQVSCreature>(area, {0.0f, 0.0f, 0.0f});
    CQVSCreature& large = Place<CQVSCreature>(area, {1.0f, 0.0f, 0.0f});
    small.GetStatistics().Appearance_Type = 1;
    large.GetStatistics().Appearance_Type = 2;
    // 0.4 + 0.6 + 1.6. With row 99 the second radius drops out and 2.0 remains.
    EXPECT_FLOAT_EQ(small.GetReachTo(large.GetId(), 0), 2.6f);
    large.GetStatistics().Appearance_Type = 99;
    EXPECT_FLOAT_EQ(small.GetReachTo(large.GetId(), 0), 2.0f) << "an unreadable cell counts 0";
}

TEST_F(CreatureBodyReachTest, RangedWeaponsReachAsFarAsTheirRowSays)
{
    CQVSArea& area = MakeArea();
    CQVSCreature& fighter = Place<CQVSCreature>(area, {0.0f, 0.0f, 0.0f});
    CQVSCreature& target = Place<CQVSCreature>(area, {1.0f, 0.0f, 0.0f});
    fighter.GetStatistics().Appearance_Type = 1;
    target.GetStatistics().Appearance_Type = 2;
    struct Case {
        const char* what;
        std::int32_t baseItem;
        float range;
        float shortRange;
    };
    // Melee reaches 3.1, half a metre more than the plain reach between these two bodies. A
    // longest range of 0 in the table means 30, not no reach at all.
    const Case cases[] = {
        {"bare hands", -1, 3.1f, 3.1f},
        {"a baton", 0, 3.1f, 3.1f},
        {"a carbine", 1, 25.0f, 20.0f},
        {"a ranged weapon without a longest range", static_cast<std::int32_t>(kLongGun), 30.0f, 20.0f},
    };
    for (const Case& c : cases) {
        CQVSItem weapon;
        if (c.baseItem >= 0) {
            weapon.baseItem = c.baseItem;
            fighter.GetInventory().SetEquippedItem(CQVInventory::kSlotRightHand, weapon);
        }
        EXPECT_FLOAT_EQ(fighter.GetAttackRange(target.GetId(), 0, 0), c.range) << c.what;
        // The last argument asks for the short range: 20 for both guns, while melee keeps its 3.1.
        EXPECT_FLOAT_EQ(fighter.GetAttackRange(target.GetId(), 0, 1), c.shortRange) << c.what;
        EXPECT_FLOAT_EQ(fighter.GetAttackSearchRange(target.GetId(), 0, 0), c.range + 2.0f) << c.what;
        // The weapon is a local of this loop pass, so it must leave the inventory before it is
        // destroyed. For bare hands nothing was equipped.
        fighter.GetInventory().RemoveItem(&weapon);
    }
}

} // namespace
