/*
 * Checks what a creature derives from its effect list and statistics: where each effect type
 * starts, how ability changes carry over to hit points and force points, the maximum of force
 * points, and which effects end when it acts. Most tests build a creature, apply effects through
 * the fixture and then read the statistics those effects changed. Rules are loaded once per test
 * during set-up, after the tables have been filled. Events collect in one queue of the server, so
 * they are counted as a difference around the step under test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "server/app/CQVSAIMaster.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSLevelStats.h"
#include "server/creatures/CreatureEffectsFixture.h"

namespace {

constexpr std::uint16_t kAbilityUp = 36;
constexpr std::uint16_t kAbilityDown = 37;
constexpr std::uint16_t kConcealment = 47;
constexpr std::uint16_t kSanctuary = 63;

// Maximum hit points that follow the Constitution modifier, as a
// creature's own maximum does.
class HardyCreature : public CQVSCreature {
public:
    // Read afresh on each call, so a changed modifier shows at once: 12 at a modifier of 1, 8 at
    // -1.
    std::int32_t GetHitPointsMax(std::int32_t) const override { return 10 + 2 * GetStatistics().ConMod; }
};

class CQVSCreatureEffectIndexTest : public CreatureEffectsFixture {
protected:
    void SetUp() override
    {
        CreatureEffectsFixture::SetUp();
        // Feat 116 must be in the tables before LoadRules runs, as the force feat test relies on
        // the loaded rules knowing it.
        DataTools::AddFeatRows(m_tables, {116});
        LoadRules();
    }

    // A creature of one class at a level, each ability 10.
    template <typename Creature = CQVSCreature>
    Creature& MakeCaster(std::uint8_t classId, std::uint8_t level, std::int32_t isPC)
    {
        Creature& creature = MakeCreature<Creature>();
        CQVSCreatureStatistics& stats = creature.GetStatistics();
        stats.IsPC = isPC;
        stats.Classes[0].ClassId = classId;
        stats.Classes[0].ClassLevel = level;
        // Only the scores are written here, not the modifiers. Tests that depend on a modifier set
        // it themselves or apply an effect that changes it.
        stats.Str = stats.Dex = stats.Con = stats.Int = stats.Wis = stats.Cha = 10;
        return creature;
    }

    // Counts the events of the whole server, not of one creature, so only the difference between
    // two readings means anything.
    std::size_t QueuedEvents() const { return Server().GetAIMaster()->GetEventCount(); }
};

TEST_F(CQVSCreatureEffectIndexTest, EveryIndexedTypeStartsWhereItsTypeOrAHigherOneBegins)
{
    CQVSCreature& creature = MakeCreature();
    // The list positions are 0 for type 1, 1 and 2 for the two of type 12, 3 for type 63 and 4 for
    // type 90. A type that is absent gets the position of the next higher one: 13 and 47 both give
    // 3, and 65 gives 4.
    Apply(creature, {Effect(1, {}), Effect(12, {}), Effect(12, {}), Effect(kSanctuary, {}), Effect(90, {})});
    const CQVSCreatureStatistics& stats = creature.GetStatistics();
    struct Case {
        std::uint16_t type;
        std::uint16_t start;
    };
    for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{10, 1}, Case{12, 1}, Case{13, 3}, Case{47, 3}, Case{63, 3},
                          Case{65, 4}, Case{76, 4}}) {
        EXPECT_EQ(stats.GetEffectListStart(c.type), c.start) << c.type;
    }
}

TEST_F(CQVSCreatureEffectIndexTest, AConstitutionDropThatKillsQueuesOneDeath)
{
    for (const std::int32_t hitPoints : {1, -5}) {
        HardyCreature& creature = MakeCaster<HardyCreature>(0, 1, 0);
        creature.GetStatistics().Con = 12;
        creature.GetStatistics().ConMod = 1;
        creature.hitPoints = hitPoints;
        const std::size_t before = QueuedEvents();
        // Takes 4 from Constitution, 12 to 8, so the modifier goes from 1 to -1 and the maximum
        // from 12 to 8. Current hit points fall by the same 4: 1 becomes -3 and -5 becomes -9.
        // Only the first crosses from alive to dead, so only it queues an event.
        Apply(creature, {Effect(kAbilityDown, {2, 4})});
        EXPECT_EQ(creature.GetStatistics().ConMod, -1);
        EXPECT_EQ(creature.hitPoints, hitPoints - 4) << "the damage taken stays";
        EXPECT_EQ(QueuedEvents() - before, hitPoints > 0 ? 1u : 0u) << "from " << hitPoints;
    }
}

TEST_F(CQVSCreatureEffectIndexTest, WisdomAndCharismaCarryTheForcePointsWithThem)
{
    CQVSCreature& creature = MakeCaster(4, 2, 0);
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    stats.ForcePointsBase = 10;
    stats.CurrentForce = 5;
    // Wisdom 14 gives a modifier of 2, and each point of modifier is worth one force point per
    // level. At level 2 that adds 4, taking the current points from 5 to 9.
    Apply(creature, {Effect(kAbilityUp, {4, 4})});
    EXPECT_EQ(stats.WisMod, 2);
    EXPECT_EQ(stats.CurrentForce, 5 + 2 * 2);
    Apply(creature, {Effect(kAbilityDown, {5, 2})});
    EXPECT_EQ(stats.ChaMod, -1);
    EXPECT_EQ(stats.CurrentForce, 9 - 2);
    // Strength has no part in force points; its change shows in the modifier and marks the
    // statistics dirty.
    Apply(creature, {Effect(kAbilityUp, {0, 6})});
    EXPECT_EQ(stats.StrMod, 3);
    EXPECT_EQ(creature.statsDirty, 1);
}

TEST_F(CQVSCreatureEffectIndexTest, MaximumForcePoints)
{
    struct Case {
        const char* what;
        std::int32_t isPC;
        std::uint8_t firstClass;
        std::uint8_t lastClass;
        std::uint8_t forceRoll;
        std::int8_t wisMod;
        std::int8_t chaMod;
        std::int16_t base;
        std::uint16_t race;
        std::int32_t expected;
    };
    // A player adds roll and modifiers per level with a minimum of 1: 5 + 1 + 2 is 8, twice 16,
    // while 1 - 3 is raised to 1 and gives 2. A creature has no rolls: level 2 times Wisdom 1,
    // plus base 7, plus level 2 times Charisma 1 is 11. With a Wisdom modifier of -3 the sum would
    // be -6, so the level, 2, stands instead.
    const Case cases[] = {
        {"a player's rolls with their modifiers", 1, 4, 255, 5, 1, 2, 0, 6, 2 * 8},
        {"a roll of 1 with modifiers of -3 still adds 1", 1, 4, 255, 1, -2, -1, 0, 6, 2},
        {"a player whose last class uses no force", 1, 3, 0, 5, 1, 1, 0, 6, 0},
        {"a creature's modifiers by level and base", 0, 5, 255, 0, 1, 1, 7, 6, 2 + 7 + 2},
        {"at least the level", 0, 5, 255, 0, -3, 0, 0, 6, 2},
        {"no force class", 0, 0, 255, 0, 3, 3, 10, 6, 0},
        {"a race without force", 0, 5, 255, 0, 3, 3, 10, 5, 0},
    };
    for (const Case& c : cases) {
        CQVSCreature& creature = MakeCaster(c.firstClass, 1, c.isPC);
        CQVSCreatureStatistics& stats = creature.GetStatistics();
        // A last class of 255 marks a creature of one class at level 2. Otherwise a second class
        // of level 1 is added, so the total level is 2 in every case.
        if (c.lastClass != 255) {
            stats.ClassCount = 2;
            stats.Classes[1].ClassId = c.lastClass;
            stats.Classes[1].ClassLevel = 1;
        } else {
            stats.Classes[0].ClassLevel = 2;
        }
        stats.LevelStats.push_back(std::make_unique<CQVSLevelStats>());
        for (const auto& record : stats.LevelStats) {
            record->forceDie = c.forceRoll;
        }
        stats.WisMod = c.wisMod;
        stats.ChaMod = c.chaMod;
        stats.ForcePointsBase = c.base;
        stats.Race = c.race;
        EXPECT_EQ(creature.ComputeMaxForcePoints(), c.expected) << c.what;
    }
}

TEST_F(CQVSCreatureEffectIndexTest, TheForceFeatAndTheDarkBundleAddTheirPoints)
{
    CQVSCreature& player = MakeCaster(4, 3, 1);
    player.GetStatistics().AddFeat(116);
    EXPECT_EQ(player.ComputeMaxForcePoints(), 40) << "no rolls recorded: the feat alone";

    CQVSCreature& creature = MakeCaster(4, 3, 0);
    creature.GetStatistics().ForcePointsBase = 12;
    creature.GetStatistics().AddFeat(116);
    EXPECT_EQ(creature.ComputeMaxForcePoints(), 12 + 40);
    // The effect's 50 points come on top of the feat's 40 and the base of 12, 102 in all.
    Apply(creature, {Effect(109, {})});
    EXPECT_EQ(creature.ComputeMaxForcePoints(), 12 + 40 + 50);
}

TEST_F(CQVSCreatureEffectIndexTest, ActingEndsSanctuaryAndTheConcealmentThatBreaksOnAction)
{
    CQVSCreature& creature = MakeCreature();
    CGameEffectData* kept = Effect(kConcealment, {2});
    CGameEffectData* marker = Effect(50, {});
    // The effects are given out of type order on purpose. Both concealments whose first value is 1
    // and both sanctuaries go, which leaves type 12, the kept concealment, the marker and type 70.
    // Matches stand next to each other here, so a removal that skipped the following entry would
    // fail.
    Apply(creature, {Effect(12, {}), Effect(kConcealment, {1}), kept, Effect(kSanctuary, {}), marker,
                     Effect(kSanctuary, {}), Effect(kConcealment, {1}), Effect(70, {})});
    creature.BreakConcealment();
    ASSERT_EQ(creature.GetEffectCount(), 4);
    EXPECT_EQ(creature.GetEffect(1), kept);
    EXPECT_EQ(creature.GetEffect(2), marker);

    CQVSCreature& other = MakeCreature();
    Apply(other, {Effect(12, {}), Effect(kSanctuary, {})});
    other.BreakConcealment();
    EXPECT_EQ(other.GetEffectCount(), 1) << "a sanctuary without any concealment before it";
}

TEST_F(CQVSCreatureEffectIndexTest, OnlyPartyMembersGoDown)
{
    CQVSCreature& member = MakeCreature();
    CQVSCreature& stranger = MakeCreature();
    m_party.party = {member.GetId()};
    for (CQVSCreature* creature : {&member, &stranger}) {
        creature->hitPoints = 0;
    }
    EXPECT_EQ(CQVSCreature::IsDownedPartyMember(&member), 1);
    EXPECT_EQ(CQVSCreature::IsDownedPartyMember(&stranger), 0);
    // The hit points are still 0; the 3 temporary ones alone are enough to keep the member from
    // counting as down.
    member.temporaryHitPoints = 3;
    EXPECT_EQ(CQVSCreature::IsDownedPartyMember(&member), 0) << "temporary hit points hold it up";
    EXPECT_EQ(CQVSCreature::IsDownedPartyMember(nullptr), 0);
}

} // namespace
