/*
 * Exercises behaviour that items, creatures and areas share through CQVSObject: ids, positions,
 * hit points, area links, portraits, attackers, enrolment with the AI master and projectile
 * timing. Objects are built against the fixture's server, which files them by id, so effects show
 * up in FindGameObject, in an area's id list or in the AI master's level lists. Tests that need
 * table rows run on a second fixture and follow a fixed order: write the tables, serve the folder,
 * create ScopedRules, and only then touch an object. Within a test the steps build on one another,
 * so the state one check leaves is often the starting point of the next.
 */
#include "server/world/CQVSObject.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/CGameObjectTable.h"
#include "server/app/CQVSAIMaster.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "support/ScopedRules.h"
#include "support/ServerFixture.h"
#include "support/TestWorld.h"

namespace {

using Zel::Test::ServerFixture;

class CQVSObjectTest : public ServerFixture {};

TEST_F(CQVSObjectTest, NewObjectsAreFiledUnderFreshOrGivenIds)
{
    CQVSItem fresh;
    CQVSItem high(kInvalidObjectId);
    ASSERT_NE(fresh.GetId(), kInvalidObjectId);
    EXPECT_EQ(Server().FindGameObject(fresh.GetId()), &fresh);

    auto holder = std::make_unique<CQVSItem>(0x40);
    ASSERT_EQ(holder->GetId(), 0x40u);
    // A constructor given an id that is in use takes it over: newcomer is filed under 0x40 and
    // holder is filed again under another id. Both have to stay findable under the id they report.
    CQVSItem newcomer(0x40);
    EXPECT_EQ(newcomer.GetId(), 0x40u);
    EXPECT_EQ(Server().FindGameObject(0x40), &newcomer);
    EXPECT_NE(holder->GetId(), 0x40u) << "the displaced holder keeps the id it moved to";
    EXPECT_EQ(Server().FindGameObject(holder->GetId()), holder.get());

    // The id is read before the reset because holder is gone afterwards. If holder still counted
    // itself as 0x40, destroying it would take newcomer's entry out of the table.
    const ObjectId moved = holder->GetId();
    holder.reset();
    EXPECT_EQ(Server().FindGameObject(moved), nullptr);
    EXPECT_EQ(Server().FindGameObject(0x40), &newcomer) << "deleting the old holder leaves the newcomer filed";
}

TEST_F(CQVSObjectTest, AnIdOutsideBothRangesTakesAFreshOne)
{
    // An id that cannot be used does not stop the object from being built and filed. Code that
    // passes an id has to read GetId() back instead of assuming it got the one it asked for.
    CQVSItem item(0x01000000);
    EXPECT_NE(item.GetId(), 0x01000000u);
    EXPECT_EQ(Server().FindGameObject(item.GetId()), &item);
}

TEST_F(CQVSObjectTest, PositionAndOrientationChangeFlags)
{
    CQVSItem item;
    item.ClearChangeFlag(CQVSObject::kChangePosition);
    // A new item already stands at the origin, so this call moves it nowhere. The flag is cleared
    // first so that only SetPosition could have set it.
    item.SetPosition(Vector{0.0f, 0.0f, 0.0f});
    EXPECT_EQ(item.TestChangeFlag(CQVSObject::kChangePosition), 0) << "the same position changes nothing";
    item.SetPosition(Vector{1.0f, 2.0f, 3.0f});
    EXPECT_EQ(item.TestChangeFlag(CQVSObject::kChangePosition), 1);
    item.SetOrientation(item.GetOrientation());
    EXPECT_EQ(item.TestChangeFlag(CQVSObject::kChangeOrientation), 1) << "set even when unchanged";
    item.SetChangeFlag(40);
    EXPECT_EQ(item.TestChangeFlag(40), 1);
    item.ClearChangeFlag(40);
    EXPECT_EQ(item.TestChangeFlag(40), 0);
}

TEST_F(CQVSObjectTest, HitPointsDamageAndHealthBands)
{
    CQVSItem item;
    item.maxHitPoints = 100;
    item.hitPoints = 10;
    item.TakeDamage(25);
    EXPECT_EQ(item.hitPoints, -15) << "without Min1HP hit points go below zero";
    // With min1Hp set, both ways of lowering hit points stop at 1: damage of 25 from 10 would give
    // -15, and a direct set to -4 is raised as well.
    item.min1Hp = 1;
    item.hitPoints = 10;
    item.TakeDamage(25);
    EXPECT_EQ(item.hitPoints, 1);
    item.SetHitPointsLeft(-4);
    EXPECT_EQ(item.hitPoints, 1);

    // Argument 0 adds the temporary hit points and 1 leaves them out. The sum of 35000 is past
    // 32767, so a 16-bit result would wrap to -30536 and a healthy object would count as dead.
    item.hitPoints = 30000;
    item.temporaryHitPoints = 5000;
    EXPECT_EQ(item.GetHitPointsLeft(0), 35000) << "whole 32-bit sums: large pools never read as dead";
    EXPECT_EQ(item.GetHitPointsLeft(1), 30000);
    EXPECT_EQ(item.IsDead(), 0);

    struct Case {
        std::int32_t hitPoints;
        std::int32_t band;
    };
    item.temporaryHitPoints = 0;
    // The band climbs from 0 at full health to 5 at no hit points, measured against the maximum of
    // 100 set above. Writing hitPoints directly bypasses the floor of min1Hp, which is how the
    // last case reaches 0.
    for (const Case& c : {Case{100, 0}, Case{80, 1}, Case{50, 2}, Case{25, 3}, Case{1, 4}, Case{0, 5}}) {
        item.hitPoints = c.hitPoints;
        EXPECT_EQ(item.GetHealthBand(), c.band) << c.hitPoints;
    }
}

TEST_F(CQVSObjectTest, PlayerCharactersDieOnlyBelowMinusNine)
{
    CQVSCreature creature;
    // The same -5 gives both answers: the creature is dead until it becomes a player character,
    // and then counts as alive.
    creature.hitPoints = -5;
    EXPECT_EQ(creature.IsDead(), 1);
    creature.SetPlayerCharacter(1);
    EXPECT_EQ(creature.IsDead(), 0);
    creature.hitPoints = -10;
    EXPECT_EQ(creature.IsDead(), 1);
}

TEST_F(CQVSObjectTest, DamageByTypeNeedsASingleFlag)
{
    CQVSItem item;
    // The type is a bit mask. 0x4 returns the stored 7 and 0x1, which was never set, returns -1.
    // 0x5 has two bits and gets 0, as does 0x8000, so a caller must tell -1 from 0.
    item.SetDamageByType(0x4, 7);
    EXPECT_EQ(item.GetDamageByType(0x4), 7);
    EXPECT_EQ(item.GetDamageByType(0x1), -1);
    EXPECT_EQ(item.GetDamageByType(0x5), 0);
    EXPECT_EQ(item.GetDamageByType(0x8000), 0);
}

TEST_F(CQVSObjectTest, AreaLinkAndSortedObjectList)
{
    CQVSArea area(kInvalidObjectId);
    CQVSItem item;
    EXPECT_EQ(item.LookUpArea(), nullptr);
    // This sets only the object's own link to its area. The area's id list is filled by
    // AttachObject further down.
    item.AssignArea(&area);
    EXPECT_EQ(item.LookUpArea(), &area);
    item.AssignArea(nullptr);
    EXPECT_EQ(item.GetAreaId(), kInvalidObjectId);

    CQVSItem west;
    CQVSItem east;
    for (CQVSItem* object : {&item, &west, &east}) {
        object->AssignArea(&area);
    }
    west.SetPosition(Vector{-5.0f, 0.0f, 0.0f});
    item.SetPosition(Vector{1.0f, 0.0f, 0.0f});
    east.SetPosition(Vector{9.0f, 0.0f, 0.0f});
    // The objects are attached from east to west, the reverse of the expected list, so the order
    // by ascending x (-5, 1, 9) must come from the area's sorting and not from the order of the
    // calls.
    for (CQVSItem* object : {&east, &item, &west}) {
        EXPECT_EQ(area.AttachObject(object->GetId(), 0), 1);
    }
    EXPECT_EQ(area.GetObjectIds(), (std::vector<ObjectId>{west.GetId(), item.GetId(), east.GetId()}));
    // By default a move also updates the list: x = 20 carries item past east at 9.
    item.SetPosition(Vector{20.0f, 0.0f, 0.0f});
    EXPECT_EQ(area.GetObjectIds(), (std::vector<ObjectId>{west.GetId(), east.GetId(), item.GetId()}));
    // The 0 switches the list update off, so west stays in front although its x of 30 is now the
    // largest. After such a move the list order no longer matches the positions.
    west.SetPosition(Vector{30.0f, 0.0f, 0.0f}, 0);
    EXPECT_EQ(area.GetObjectIds().front(), west.GetId()) << "a move without the list update keeps its place";
    EXPECT_EQ(area.AttachObject(0x7777, 0), 0);
}

TEST_F(CQVSObjectTest, PortraitIdsWithoutARowLeaveTheNameEmpty)
{
    CQVSItem item;
    // A name is set first so that its clearing can be seen. An id without a row must not leave the
    // previous portrait's name behind, while the id itself is kept.
    item.SetPortraitResName(CResName("po_old"));
    item.SetPortraitId(0xFFFE);
    EXPECT_EQ(item.GetPortraitId(), 0xFFFE);
    EXPECT_EQ(item.GetPortraitResName(), CResName());
}

TEST_F(CQVSObjectTest, AnimationQueries)
{
    CQVSItem item;
    item.ChangeAnimation(10050);
    EXPECT_EQ(item.GetAnimation(), 10050);
    EXPECT_EQ(item.TestChangeFlag(CQVSObject::kChangeAnimation), 1);
    EXPECT_EQ(CQVSObject::IsActiveAnimation(10004), 0);
    EXPECT_EQ(CQVSObject::IsActiveAnimation(10005), 1);
    EXPECT_EQ(CQVSObject::IsFixedPoseAnimation(10093), 1);
    EXPECT_EQ(CQVSObject::IsFixedPoseAnimation(10004), 0);
}

TEST_F(CQVSObjectTest, OnlyACreatureMayHoldItsConversationAgainstInterruption)
{
    // Any object lets a conversation with it be broken into; a creature
    // answers from its statistics.
    CQVSItem item;
    EXPECT_EQ(item.IsConversationInterruptible(), 1);
    CQVSCreature creature;
    creature.GetStatistics().Interruptable = 0;
    EXPECT_EQ(creature.IsConversationInterruptible(), 0);
}

// RecordLastAttacker either stores the attacker, leaves the old one standing or clears it to
// kInvalidObjectId. A faction mate or an unknown actor leaves it; a dead attacker, an actor that
// is no creature, or an area of effect whose creator is the victim or is gone clears it. A second
// argument of 1 lets even an item be recorded.
TEST_F(CQVSObjectTest, LastAttackerRules)
{
    CQVSCreature victim;
    CQVSCreature enemy;
    CQVSCreature friendly;
    CQVSItem thing;
    CQVSArea area(kInvalidObjectId);
    victim.AssignArea(&area);
    victim.GetStatistics().FactionID = 2;
    friendly.GetStatistics().FactionID = 2;
    enemy.GetStatistics().FactionID = 1;

    victim.RecordLastAttacker(enemy.GetId(), 0);
    EXPECT_EQ(victim.GetLastAttacker(), enemy.GetId());
    victim.RecordLastAttacker(friendly.GetId(), 0);
    EXPECT_EQ(victim.GetLastAttacker(), enemy.GetId()) << "a faction mate leaves it unchanged";
    victim.RecordLastAttacker(0x6666, 0);
    EXPECT_EQ(victim.GetLastAttacker(), enemy.GetId()) << "an unknown actor leaves it unchanged";
    CQVSAreaOfEffectObject cloud;
    cloud.SetCreatorId(enemy.GetId());
    // Forcing the invalid id empties the record, so enemy can only return by way of the cloud's
    // creator.
    victim.RecordLastAttacker(kInvalidObjectId, 1);
    victim.RecordLastAttacker(cloud.GetId(), 0);
    EXPECT_EQ(victim.GetLastAttacker(), enemy.GetId()) << "an area of effect stands for its creator";
    cloud.SetCreatorId(victim.GetId());
    victim.RecordLastAttacker(cloud.GetId(), 0);
    EXPECT_EQ(victim.GetLastAttacker(), kInvalidObjectId) << "its own area of effect";
    // The enemy is recorded again so that the invalid id checked next proves a clearing and is not
    // left over from the step before.
    victim.RecordLastAttacker(enemy.GetId(), 0);
    cloud.SetCreatorId(0x6666);
    victim.RecordLastAttacker(cloud.GetId(), 0);
    EXPECT_EQ(victim.GetLastAttacker(), kInvalidObjectId) << "a creator that is gone";
    victim.RecordLastAttacker(thing.GetId(), 0);
    EXPECT_EQ(victim.GetLastAttacker(), kInvalidObjectId) << "not a creature";
    enemy.hitPoints = 0;
    victim.RecordLastAttacker(enemy.GetId(), 0);
    EXPECT_EQ(victim.GetLastAttacker(), kInvalidObjectId) << "a dead attacker";
    victim.RecordLastAttacker(thing.GetId(), 1);
    EXPECT_EQ(victim.GetLastAttacker(), thing.GetId()) << "forced";
    victim.plot = 1;
    victim.RecordLastAttacker(enemy.GetId(), 0);
    EXPECT_EQ(victim.GetLastAttacker(), kInvalidObjectId) << "plot objects record nobody";
}

TEST_F(CQVSObjectTest, ObjectsWithdrawFromTheAIMasterAsTheyGo)
{
    CQVSAIMaster& master = *Server().GetAIMaster();
    auto item = std::make_unique<CQVSItem>();
    // Level 5 is refused. Enrolling twice at level 2 succeeds both times but lists the object
    // once, so a caller may repeat the call.
    EXPECT_EQ(master.EnrollObject(item.get(), 5), 0);
    EXPECT_EQ(master.EnrollObject(item.get(), 2), 1);
    EXPECT_EQ(master.EnrollObject(item.get(), 2), 1);
    EXPECT_EQ(master.GetLevelObjects(2).size(), 1u);
    EXPECT_EQ(master.ChangeObjectLevel(item.get(), 3), 1);
    EXPECT_TRUE(master.GetLevelObjects(2).empty());
    // The object must leave the level it is at now, 3 after the move, and not the 2 it enrolled
    // at. Otherwise the master would go on listing an object that no longer exists.
    item.reset();
    EXPECT_TRUE(master.GetLevelObjects(3).empty());
}

class CQVSObjectRulesTest : public Zel::Test::TestWorldFixture {};

TEST_F(CQVSObjectRulesTest, PortraitIdsNameTheirRowsPortrait)
{
    DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
    DataTools::TwoDATable& portraits = set.tables.at("portraits").table;
    // The portrait name is the row's BaseResRef behind the prefix po_. Row 7 gets no such value
    // here, so selecting it has to clear the name that row 2 gave.
    DataTools::SetCells(portraits, 2, {{"BaseResRef", "tw_sailor"}});
    Zel::Test::WriteRuleTables(Folder(), set);
    ServeFolder();
    Zel::Test::ScopedRules rules;

    CQVSItem item;
    item.SetPortraitId(2);
    EXPECT_EQ(item.GetPortraitResName(), CResName("po_tw_sailor"));
    item.SetPortraitId(7);
    EXPECT_EQ(item.GetPortraitResName(), CResName()) << "a row without a name";
    EXPECT_EQ(item.GetPortraitId(), 7);
}

TEST_F(CQVSObjectRulesTest, FeatsNameTheSpellTheirEffectsCarry)
{
    DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
    // Feat 3 points at spell 17, and the effect below counts as the feat's because its spellId is
    // also 17. Feat 4 finds no match, and 9999 must answer 0 without a row to read.
    DataTools::SetCells(set.tables.at("feat").table, 3, {{"Name", "900"}, {"SpellId", "17"}});
    Zel::Test::WriteRuleTables(Folder(), set);
    ServeFolder();
    Zel::Test::ScopedRules rules;

    CQVSItem item;
    auto* effect = new CGameEffectData(1);
    effect->type = 12;
    effect->subType = 2;
    effect->spellId = 17;
    // The test hands the effect over here and does not delete it itself.
    item.ApplyGameEffect(effect, 0, 0);
    EXPECT_EQ(item.HasEffectOfFeat(3), 1);
    EXPECT_EQ(item.HasEffectOfFeat(4), 0);
    EXPECT_EQ(item.HasEffectOfFeat(9999), 0) << "no such feat";
}

TEST_F(CQVSObjectRulesTest, ProjectilesTakeTheirTimeToTheTarget)
{
    DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
    DataTools::SetCells(set.tables.at("spells").table, 5,
                        {{"Label", "TwBolt"}, {"Name", "901"}, {"Proj", "1"}, {"ProjType", "homing"}});
    Zel::Test::WriteRuleTables(Folder(), set);
    ServeFolder();
    Zel::Test::ScopedRules rules;

    CQVSItem caster;
    caster.castSpellId = 5;
    caster.castTargetLocation = Vector{10.0f, 0.0f, 0.0f};
    struct Case {
        std::int32_t kind;
        std::int32_t delay;
    };
    // Ten metres: speed 3 ln 10 + 2 = 8.9078 m/s, changed by the kind.
    for (const Case& c : {Case{0, 561}, Case{3, 2000}, Case{6, 1122 + 2500}, Case{7, 2000}, Case{8, 2806}}) {
        caster.ComputeSpellImpactDelay(c.kind);
        EXPECT_EQ(caster.castDelayMs, c.delay) << c.kind;
    }
    // A script's place far outside any area takes the longest delay; one
    // that is no point has a speed that is not positive.
    struct Far {
        float x;
        std::int32_t kind;
        std::int32_t delay;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The longest delay still fits a signed 32-bit integer, whereas converting an infinite or far
    // larger float to one is undefined in C++. A NaN distance fails the comparison with zero, so
    // it ends at the minimum of 1 ms.
    for (const Far& c : {Far{1.0e30f, 0, 1000000000}, Far{-inf, 0, 1000000000}, Far{inf, 7, 1000000000},
                         Far{std::numeric_limits<float>::quiet_NaN(), 0, 1}}) {
        caster.castTargetLocation = Vector{c.x, 0.0f, 0.0f};
        caster.ComputeSpellImpactDelay(c.kind);
        EXPECT_EQ(caster.castDelayMs, c.delay) << c.x << " kind " << c.kind;
    }
    CQVSItem target;
    // At 0.5 m the formula gives 3 ln 0.5 + 2, about -0.08; it crosses zero near 0.51 m. Dividing
    // by that speed would make the delay negative, hence the minimum of 1 ms.
    target.SetPosition(Vector{0.5f, 0.0f, 0.0f});
    caster.castTargetId = target.GetId();
    caster.ComputeSpellImpactDelay(2);
    EXPECT_EQ(caster.castDelayMs, 1) << "close enough that the speed is not positive";
    caster.castSpellId = 0;
    caster.ComputeSpellImpactDelay(0);
    EXPECT_EQ(caster.castDelayMs, 0) << "a spell without a projectile";
}

} // namespace
