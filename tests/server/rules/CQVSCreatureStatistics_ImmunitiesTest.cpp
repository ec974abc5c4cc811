// Immunities against kinds of effects, the immunity test of whole effects
// and the class part of the saving throws.
#include "server/rules/CQVSCreatureStatistics.h"

#include <gtest/gtest.h>

#include <memory>

#include "datatools/RuleTableSet.h"
#include "server/creatures/CreatureEffectsFixture.h"
#include "server/rules/CQVClass.h"

namespace {

using DataTools::SetCells;

// Tests whether a creature's statistics block a kind of effect or a whole effect, and what class
// levels and feats add to the saving throws. Immunities are themselves effects of this type,
// applied through the fixture with a kind, a race and a group. A whole effect is first mapped to a
// row of the gameeffects table, whose Immunity columns name the kinds that block it.
constexpr std::uint16_t kImmunity = 22;

// Without a SetUp of its own, each test calls LoadRules itself, after the table changes it needs.
class CQVSCreatureStatisticsImmunitiesTest : public CreatureEffectsFixture {};

TEST_F(CQVSCreatureStatisticsImmunitiesTest, ClassSavesAddTheBestSaveFeatOnce)
{
    DataTools::AddFeatRows(m_tables, {13, 21});
    LoadRules();
    CQVSCreatureStatistics& stats = MakeCreature().GetStatistics();
    // The slots are written directly, so the count has to be set by hand for the second class to
    // be included.
    stats.ClassCount = 2;
    stats.Classes[0] = CQVSClassSlot{.ClassId = 0, .ClassLevel = 4};
    stats.Classes[1] = CQVSClassSlot{.ClassId = 1, .ClassLevel = 2};
    const CQVClass& soldier = *GetRules()->GetClass(0);
    const CQVClass& scout = *GetRules()->GetClass(1);
    // Expected values come from the same class objects, so the test checks the summing over the
    // classes and not the numbers in the tables.
    const std::int32_t fortitude = soldier.GetFortitudeSave(4) + scout.GetFortitudeSave(2);
    const std::int32_t reflex = soldier.GetReflexSave(4) + scout.GetReflexSave(2);
    const std::int32_t will = soldier.GetWillSave(4) + scout.GetWillSave(2);
    EXPECT_EQ(stats.GetClassFortitudeSave(), fortitude);
    stats.AddFeat(13);
    // Bonus feats count like the creature's own. With 13 and 22 held, each save rises by 3.
    stats.BonusFeatList.push_back(22);
    EXPECT_EQ(stats.GetClassFortitudeSave(), fortitude + 3);
    EXPECT_EQ(stats.GetClassReflexSave(), reflex + 3);
    EXPECT_EQ(stats.GetClassWillSave(), will + 3);
    stats.BonusFeatList.clear();
    stats.AddFeat(21);
    // Feat 13 is still held and 21 joins it, but the bonus is 2: the best feat counts and the
    // others are not added.
    EXPECT_EQ(stats.GetClassWillSave(), will + 2);
}

TEST_F(CQVSCreatureStatisticsImmunitiesTest, ImmunitiesHoldAgainstTheirRaceAndGroup)
{
    LoadRules();
    // The number of races is one past the last valid race, and as an effect's race it stands for
    // no limit.
    const std::int32_t anyRace = GetRules()->GetRacialTypeCount();
    CQVSCreature& creature = MakeCreature();
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    CQVSCreature& android = MakeCreature();
    android.GetStatistics().Race = 1;
    android.GetStatistics().GoodEvil = 30;
    CQVSCreature& human = MakeCreature();
    human.GetStatistics().Race = 0;
    human.GetStatistics().GoodEvil = 70;

    EXPECT_FALSE(stats.IsImmuneTo(3, nullptr));
    Apply(creature, {Effect(kImmunity, {3, 1, 0})});
    // The race is open but group 3 still limits the immunity. It holds against the android at 30
    // on the good-evil scale and not against the human at 70, nor without an opponent.
    Apply(creature, {Effect(kImmunity, {4, anyRace, 3})});
    EXPECT_FALSE(stats.IsImmuneTo(3, nullptr)) << "a race-limited immunity needs such an opponent";
    EXPECT_TRUE(stats.IsImmuneTo(3, &android));
    EXPECT_FALSE(stats.IsImmuneTo(3, &human));
    EXPECT_TRUE(stats.IsImmuneTo(4, &android)) << "the evil android";
    EXPECT_FALSE(stats.IsImmuneTo(4, &human));
    EXPECT_FALSE(stats.IsImmuneTo(4, nullptr));
    // With neither race nor group limited, no opponent is needed.
    Apply(creature, {Effect(kImmunity, {0, anyRace, 0})});
    for (std::int32_t kind : {1, 7, 32}) {
        EXPECT_TRUE(stats.IsImmuneTo(kind, nullptr)) << "kind 0 blocks kind " << kind;
    }
}

TEST_F(CQVSCreatureStatisticsImmunitiesTest, AnEffectIsBlockedWhenItOrALinkedEffectIs)
{
    // Row 4 (attack decreases) is blocked by kind 5; row 22 (condition kind
    // 1) by kind 9.
    SetCells(Table("gameeffects"), 4, {{"Immunity05", "1"}});
    SetCells(Table("gameeffects"), 22, {{"Immunity09", "1"}});
    LoadRules();
    CQVSCreature& creature = MakeCreature();
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    const std::int32_t anyRace = GetRules()->GetRacialTypeCount();

    struct Case {
        std::int32_t type;
        std::int32_t parameter;
        std::int32_t row;
    };
    // For type 8 the parameter decides the row, so 1 and 8 lead to different ones. Row 0 is the
    // answer when nothing fits, as for type 38.
    for (const Case& c : {Case{8, 1, 22}, Case{8, 8, 13}, Case{8, 9, 0}, Case{11, 0, 4}, Case{100, 0, 17},
                          Case{38, 0, 0}}) {
        EXPECT_EQ(CQVSCreatureStatistics::GetImmunityRow(c.type, c.parameter), c.row) << c.type;
    }

    // Builds a fresh linked effect for each check. Neither the outer type 40 nor the first linked
    // effect is blocked by kind 5; the penalty of type 11 is, through row 4.
    auto link = [] {
        auto made = std::make_unique<CGameEffectData>(1);
        made->type = 40;
        auto* visual = new CGameEffectData(1);
        visual->type = 30;
        auto* penalty = new CGameEffectData(1);
        penalty->type = 11;
        made->SetLinkedEffects(visual, penalty);
        return made;
    };
    auto condition = std::make_unique<CGameEffectData>(1);
    condition->type = 8;
    // Integer 0 is the parameter that selects the row: 1 leads to row 22 and so to kind 9.
    condition->SetInt(0, 1);

    // The temporary owner lives until the call has returned, so the plain pointer stays valid for
    // it.
    EXPECT_FALSE(stats.CheckEffectImmunity(link().get()));
    Apply(creature, {Effect(kImmunity, {5, anyRace, 0})});
    EXPECT_TRUE(stats.CheckEffectImmunity(link().get())) << "the second linked effect is blocked";
    // Kind 5 is not set in row 22, so the condition passes until the immunity of kind 9 is
    // applied.
    EXPECT_FALSE(stats.CheckEffectImmunity(condition.get()));
    Apply(creature, {Effect(kImmunity, {9, anyRace, 0})});
    EXPECT_TRUE(stats.CheckEffectImmunity(condition.get()));
}

} // namespace
