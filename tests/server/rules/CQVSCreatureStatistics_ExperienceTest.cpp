// Experience and levels: experience only grows, levels need the table's
// entry, a level record applies in full and heals, stored records replay,
// and creatures level up by themselves in their last class.
#include "server/rules/CQVSCreatureStatistics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "datatools/RuleTableSet.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CreatureEffectsFixture.h"
#include "server/rules/CQVSLevelStats.h"

namespace {

// Drives a creature's statistics through gaining experience, levelling up, replaying stored
// records, automatic level-ups and losing a level. SetUp fills the experience table and loads the
// rules; each test then takes a level 1 soldier, sets its experience and passes in or stores level
// records, and checks the totals. Experience comes first in each flow, because a record is applied
// only when the table's entry for the current level is reached. The statistics' LevelStats list is
// the shared state: it begins with one record for the first level and grows or shrinks with the
// levels. The last two tests cover powers, feats and abilities, and the signal sent to the module.
class CQVSCreatureStatisticsExperienceTest : public CreatureEffectsFixture {
protected:
    void SetUp() override
    {
        CreatureEffectsFixture::SetUp();
        // Entry n is what level n needs for level n + 1: 1000, 3000, 6000...
        for (int level = 0; level <= 20; ++level) {
            // Entry 0 comes out as 0 and entry 20 as 500 * 20 * 21 = 210000, so even the highest
            // level has an entry.
            DataTools::SetCells(Table("exptable"), static_cast<std::size_t>(level),
                                {{"XP", std::to_string(500 * level * (level + 1))}});
        }
        // Loading comes after the cells are set, so that the rules are built from these experience
        // values.
        LoadRules();
    }

    // A soldier of the level with every ability 10 and 10 hit points.
    CQVSCreature& MakeSoldier(std::uint8_t level)
    {
        // The fixture's creature already holds class 0 in its first slot and one level record;
        // only the level, the abilities and the hit points are set here.
        CQVSCreature& creature = MakeCreature();
        CQVSCreatureStatistics& stats = creature.GetStatistics();
        stats.Classes[0].ClassLevel = level;
        // These are plain field writes, which leave the modifiers as they are. A test that moves
        // an ability away from 10 this way has to refresh the modifier itself.
        stats.Str = stats.Dex = stats.Con = stats.Int = stats.Wis = stats.Cha = 10;
        stats.IsPC = 0;
        creature.maxHitPoints = 10;
        creature.hitPoints = 10;
        return creature;
    }

    // Builds a record with just the fields most tests vary; skills, feats, points and force die
    // are added by the caller. The unique_ptr return lets it be handed straight to LevelUp, which
    // takes the record over.
    static std::unique_ptr<CQVSLevelStats> Record(std::uint8_t classId, std::uint8_t hitDie, std::uint8_t ability)
    {
        auto record = std::make_unique<CQVSLevelStats>();
        record->classId = classId;
        record->hitDie = hitDie;
        record->ability = ability;
        return record;
    }
};

TEST_F(CQVSCreatureStatisticsExperienceTest, ExperienceOnlyGrowsAndLevelsNeedTheirEntry)
{
    CQVSCreature& creature = MakeSoldier(1);
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    stats.SetExperience(900, 0);
    // The lower value is ignored whole: the total stays at 900 and is neither replaced by 400 nor
    // raised to 1300.
    stats.SetExperience(400, 1);
    EXPECT_EQ(stats.Experience, 900u) << "a lower value changes nothing";
    EXPECT_FALSE(stats.CanLevelUp());
    EXPECT_EQ(stats.GetExperienceForNextLevel(), 1000u);
    EXPECT_EQ(stats.GetNextLevelThreshold(), 1000u);
    // 900 + 100 meets entry 1 exactly, so the comparison with the threshold is inclusive.
    stats.AddExperience(100);
    EXPECT_TRUE(stats.CanLevelUp());

    creature.hitPoints = -20;
    EXPECT_FALSE(stats.CanLevelUp()) << "the dead cannot level up";
    creature.hitPoints = 5;
    EXPECT_TRUE(stats.CanLevelUp());

    // The creature is still level 1 here, yet the threshold becomes 0. GetNextLevelThreshold
    // therefore goes by the experience held, and 0 means that no entry lies above it.
    stats.SetExperience(UINT32_MAX, 0);
    EXPECT_EQ(stats.GetNextLevelThreshold(), 0u) << "past the table's last entry";
    // Entry 20 asks for 210000 and the creature holds far more, so the refusal comes from the
    // level cap and not from missing experience.
    stats.Classes[0].ClassLevel = 20;
    EXPECT_FALSE(stats.CanLevelUp()) << "level 20 is the highest";
}

TEST_F(CQVSCreatureStatisticsExperienceTest, ALevelRecordAppliesInFullAndHeals)
{
    CQVSCreature& creature = MakeSoldier(1);
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    // Seven points of damage before the level-up make the full heal visible below.
    creature.hitPoints = 3;
    // The experience is still 0 here. The refused call must leave the creature at level 1, which
    // the total of 2 after the accepted call confirms.
    EXPECT_FALSE(stats.LevelUp(Record(0, 8, CQVSCreatureStatistics::kStrength))) << "without the experience";
    stats.SetExperience(1000, 0);

    // A named record is needed because the helper doesn't set these extra fields. They must be
    // filled in before the move, after which the pointer is null.
    auto record = Record(0, 8, CQVSCreatureStatistics::kStrength);
    record->forceDie = 2;
    record->skillPoints = 3;
    record->feats = {5};
    record->SetSkillRank(1, 2);
    ASSERT_TRUE(stats.LevelUp(std::move(record)));
    EXPECT_EQ(stats.GetTotalLevel(0), 2);
    EXPECT_EQ(stats.LevelStats.size(), 2u);
    // The old maximum of 10 plus the hit die of 8; Constitution 10 adds nothing.
    EXPECT_EQ(creature.maxHitPoints, 18);
    EXPECT_EQ(creature.GetHitPointsLeft(1), 18) << "a level-up heals fully";
    EXPECT_EQ(stats.ForcePointsBase, 2);
    EXPECT_EQ(stats.Str, 11);
    EXPECT_EQ(stats.SkillRanks[1], 2);
    EXPECT_EQ(stats.SkillPoints, 3);
    EXPECT_TRUE(stats.HasFeat(5));

    // A new class takes the next slot; a record with ability 6 raises none.
    stats.SetExperience(3000, 0);
    // 3000 is what level 2 needs for level 3. The threshold follows the total level, although the
    // level gained is the first of class 2.
    ASSERT_TRUE(stats.LevelUp(Record(2, 4, CQVSLevelStats::kNoAbility)));
    EXPECT_EQ(stats.ClassCount, 2);
    EXPECT_EQ(stats.GetClassId(1), 2);
    EXPECT_EQ(stats.GetClassLevel(1, 0), 1);
    // Six abilities of 10 make 60, and the 1 on top is the Strength point from the first record.
    EXPECT_EQ(stats.Str + stats.Dex + stats.Con + stats.Int + stats.Wis + stats.Cha, 61);
}

TEST_F(CQVSCreatureStatisticsExperienceTest, StoredRecordsReplayAsTheExperienceAllows)
{
    CQVSCreature& creature = MakeSoldier(1);
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    // Records of levels two and three kept from an earlier save.
    stats.LevelStats.push_back(Record(0, 6, CQVSLevelStats::kNoAbility));
    stats.LevelStats.push_back(Record(0, 6, CQVSLevelStats::kNoAbility));
    // 1500 lies between the entries 1000 and 3000, so one stored record is applied and the second
    // waits. The maximum below is 10 + 6 = 16.
    stats.SetExperience(1500, 1);
    EXPECT_EQ(stats.GetTotalLevel(0), 2);
    EXPECT_EQ(creature.maxHitPoints, 16);
    // The total of 6500 also passes entry 3, 6000, which would allow level 4. The replay ends at
    // level 3 because the three records are used up.
    stats.AddExperience(5000);
    EXPECT_EQ(stats.GetTotalLevel(0), 3) << "no record is made up for a fourth level";
    EXPECT_EQ(stats.LevelStats.size(), 3u);
}

TEST_F(CQVSCreatureStatisticsExperienceTest, AutomaticLevelUpsFollowTheLastClass)
{
    CQVSCreature& creature = MakeSoldier(1);
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    stats.Int = 12;
    // Needed after the direct write to Int: 12 gives +1, which the statistics don't take up until
    // the modifier is refreshed.
    stats.RefreshAbilityModifier(CQVSCreatureStatistics::kIntelligence);
    stats.AutoLevelUp(1);
    EXPECT_EQ(stats.GetTotalLevel(0), 1) << "nothing beyond the level's entry";

    // 3000 meets entry 1 and entry 2, so the call goes on from level 1 to level 3 and adds a
    // record for each level.
    stats.SetExperience(3000, 0);
    stats.AutoLevelUp(1);
    EXPECT_EQ(stats.GetTotalLevel(0), 3) << "two levels in one call";
    ASSERT_EQ(stats.LevelStats.size(), 3u);
    const CQVSLevelStats& second = *stats.LevelStats[1];
    EXPECT_EQ(second.classId, 0);
    EXPECT_EQ(second.hitDie, 10) << "the soldier's hit die";
    EXPECT_EQ(second.forceDie, 4);
    EXPECT_EQ(second.ability, CQVSLevelStats::kNoAbility);
    // The first 10 points plus two hit dice of 10.
    EXPECT_EQ(creature.maxHitPoints, 30);

    stats.SetExperience(6000, 0);
    // 6000 meets entry 3 and brings the fourth class level, whose record carries an ability,
    // unlike the one for level 2 above.
    stats.AutoLevelUp(0);
    EXPECT_EQ(stats.LevelStats.back()->ability, CQVSCreatureStatistics::kStrength) << "class level 4 raises it";
}

TEST_F(CQVSCreatureStatisticsExperienceTest, RemovingALevelKeepsTheDamageAndTakesBackWhatItGave)
{
    CQVSCreature& creature = MakeSoldier(1);
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    stats.SetExperience(1000, 0);
    auto record = Record(0, 8, CQVSCreatureStatistics::kWisdom);
    record->feats = {2};
    record->SetSkillRank(3, 2);
    ASSERT_TRUE(stats.LevelUp(std::move(record)));
    // The maximum is now 10 + 8 = 18, so 12 left means 6 points of damage. After the removal the
    // maximum is 10 and 4 are left.
    creature.hitPoints = 12;

    // The record to remove is named by a plain pointer while the list keeps ownership. The pointer
    // must not be used afterwards, since the record leaves the list.
    stats.RemoveLevel(stats.LevelStats.back().get());
    EXPECT_EQ(stats.GetTotalLevel(0), 1);
    EXPECT_EQ(stats.LevelStats.size(), 1u);
    EXPECT_EQ(creature.maxHitPoints, 10);
    EXPECT_EQ(creature.GetHitPointsLeft(1), 4) << "six points of damage before, six after";
    EXPECT_EQ(stats.Wis, 10);
    EXPECT_EQ(stats.SkillRanks[3], 0);
    EXPECT_FALSE(stats.HasFeat(2));
    EXPECT_TRUE(stats.FeatUses.empty()) << "the feat's use record goes with it";

    // A slot already at level 0 stays there rather than wrapping.
    stats.Classes[0].ClassLevel = 0;
    // A hit die of 0, no ability, skills or feats: the record leaves only the class level to take
    // back. In 8 bits, 0 - 1 would give 255.
    stats.LevelStats.push_back(Record(0, 0, CQVSLevelStats::kNoAbility));
    stats.RemoveLevel(stats.LevelStats.back().get());
    EXPECT_EQ(stats.Classes[0].ClassLevel, 0);
    EXPECT_EQ(stats.GetClassId(0), 0) << "the slot keeps its class";
}

TEST_F(CQVSCreatureStatisticsExperienceTest, ARecordOfAThirdClassIsRefusedAndEndsTheReplay)
{
    CQVSCreature& creature = MakeSoldier(1);
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    // Fills the second slot and raises the total to 2 without adding a level record, so the list
    // still holds one.
    stats.AddClass(2, 1);
    ASSERT_EQ(stats.ClassCount, 2);
    // 6000 is more than the 3000 that level 2 needs, which leaves the class as the reason for the
    // refusal.
    stats.SetExperience(6000, 0);
    EXPECT_FALSE(stats.LevelUp(Record(1, 6, CQVSLevelStats::kNoAbility))) << "both slots hold other classes";
    EXPECT_EQ(stats.LevelStats.size(), 1u) << "the refused record is not kept";
    EXPECT_EQ(stats.GetTotalLevel(0), 2);

    // Stored records beyond the two levels held: a third class, then a
    // level of the first.
    stats.LevelStats.push_back(Record(0, 6, CQVSLevelStats::kNoAbility));
    stats.LevelStats.push_back(Record(1, 6, CQVSLevelStats::kNoAbility));
    stats.LevelStats.push_back(Record(0, 6, CQVSLevelStats::kNoAbility));
    // 20000 would be enough for level 6, entry 5 being 15000. The class 1 record stops the replay,
    // and the class 0 record behind it is not tried.
    stats.SetExperience(20000, 1);
    EXPECT_EQ(stats.GetTotalLevel(0), 2) << "the replay stops at the record no slot takes";
    EXPECT_EQ(creature.maxHitPoints, 10);
}

TEST_F(CQVSCreatureStatisticsExperienceTest, PowersFeatsAndAbilitiesOfACreature)
{
    CQVSCreature& creature = MakeSoldier(1);
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    // Class 0 is no force-using class: a player character learns nothing in
    // it; a creature no player builds learns what it is given.
    stats.IsPC = 1;
    // The same call succeeds below once IsPC is 0, so the refusal depends on IsPC and not on the
    // power or the slot.
    stats.AddKnownSpell(0, 1);
    EXPECT_EQ(stats.GetKnownSpellCount(0, 0), 0);
    stats.IsPC = 0;
    stats.AddKnownSpell(0, 1);
    stats.AddKnownSpell(0, 1);
    stats.AddKnownSpell(0, 999);
    stats.AddKnownSpell(1, 2);
    EXPECT_EQ(stats.GetKnownSpellCount(0, 0), 1) << "no duplicate, no unknown power, no unused slot";
    EXPECT_EQ(stats.GetKnownSpell(0, 0, 0), 1);
    EXPECT_EQ(stats.GetKnownSpell(0, 0, 1), -1);
    EXPECT_EQ(stats.GetKnownSpell(0, 1, 0), -1);
    EXPECT_TRUE(stats.HasKnownSpell(0, 1, 0));
    EXPECT_FALSE(stats.HasKnownSpell(0, 2, 0));

    stats.AddSpecialAbility(2, 0, 5);
    stats.AddSpecialAbility(2, 1, 7);
    EXPECT_TRUE(stats.HasReadySpecialAbility(2));
    EXPECT_EQ(stats.GetSpecialAbilityCasterLevel(2), 5) << "the first entry's";
    // Power 1 has no entry, and 255 is the answer for that, so callers must not take it for a real
    // level.
    EXPECT_EQ(stats.GetSpecialAbilityCasterLevel(1), 255);
    stats.SetSpecialAbilityReady(2, 0, 7);
    EXPECT_FALSE(stats.HasReadySpecialAbility(2));

    // Removing a feat not held leaves the list as it was.
    stats.AddFeat(2);
    stats.AddFeat(0);
    stats.RemoveFeat(5);
    // The list keeps the order in which feats were added and is not sorted by number.
    EXPECT_EQ(stats.FeatList, (std::vector<std::uint16_t>{2, 0}));
    stats.RemoveFeat(2);
    EXPECT_EQ(stats.FeatList, (std::vector<std::uint16_t>{0}));

    // Constitution with the hit-point flag keeps the damage taken.
    creature.hitPoints = 7;
    // Taken as a difference, since Constitution moves both the maximum and the hit points left:
    // here 10 - 7 = 3.
    const std::int32_t damage = creature.GetHitPointsMax(1) - creature.GetHitPointsLeft(1);
    stats.SetCon(16, 1);
    EXPECT_EQ(stats.ConMod, 3);
    EXPECT_EQ(creature.GetHitPointsMax(1) - creature.GetHitPointsLeft(1), damage);
    stats.SetLostLevels(0, 1);
    stats.SetLostLevels(1, 1);
    EXPECT_EQ(stats.GetLostLevels(0), 1);
    EXPECT_EQ(stats.GetLostLevels(1), 0) << "no second slot in use";
}

TEST_F(CQVSCreatureStatisticsExperienceTest, APlayerCharactersLevelUpIsSignalledToTheModule)
{
    // The module is put in place before any level-up, as it is what the signal is addressed to.
    Server().GetCore()->module = std::make_unique<CQVSModule>();
    const auto levelUpSignals = [this](ObjectId creature) {
        int count = 0;
        for (const CQVSEvent* event : Server().GetAIMaster()->GetQueuedEvents()) {
            const auto* const data = static_cast<const CScriptEventData*>(event->GetData());
            // The kind is tested first because the cast above holds just for script event data;
            // the short circuit keeps other events' data from being read through it. The result
            // counts as 0 or 1.
            count += event->kind == kEventSignalEvent && data->eventType == 37 && data->GetObjectId(0) == creature;
        }
        return count;
    };
    for (const std::int32_t isPC : {0, 1}) {
        CQVSCreature& creature = MakeSoldier(1);
        // Set after MakeSoldier, which puts IsPC to 0.
        creature.GetStatistics().IsPC = isPC;
        creature.GetStatistics().SetExperience(1000, 0);
        ASSERT_TRUE(creature.GetStatistics().LevelUp(Record(0, 8, CQVSLevelStats::kNoAbility)));
        // Doubles as the expected count: none for 0, exactly one for 1. Counting by creature id
        // keeps the two rounds apart, as they share one queue.
        EXPECT_EQ(levelUpSignals(creature.GetId()), isPC) << isPC;
    }
}

} // namespace
