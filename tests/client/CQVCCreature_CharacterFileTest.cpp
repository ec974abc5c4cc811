// The character being built, written as "TEMP:temp": the server's reader of a
// new player's character takes it back with the choices of every step.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "../server/app/ServerCoreFixture.h"
#include "client/CQVCCreature.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSLevelStats.h"

namespace {

// The save writes into hd0/temp under the fixture's folder, which has to exist beforehand, so the
// override creates it.
class CharacterFileTest : public PlayerWithRulesFixture {
protected:
    void PrepareFolders() override { std::filesystem::create_directories(m_folder / "hd0" / "temp"); }
};

TEST_F(CharacterFileTest, TheNewCharacterReadsBackThroughTheServersReader)
{
    CQVCCreature built;
    CQVCLevelUpStats& stats = built.GetStats();
    built.SetNames(CExoText("Orrin Fenwick"), CExoText());
    stats.SetGender(1);
    stats.SetRace(0);
    // The arguments are slot, class id and level: the first slot holds class 1 at level 1.
    stats.SetClass(0, 1, 1);
    stats.SetBaseStrength(14);
    stats.SetBaseDexterity(16, 0);
    stats.SetBaseConstitution(12);
    stats.SetBaseIntelligence(10);
    stats.SetBaseWisdom(9);
    stats.SetBaseCharisma(8);
    stats.SetPortraitId(5);
    stats.AppearanceType = 2;
    // The ranks are set by index, so a table with fewer than three skills must stop the test here.
    ASSERT_GE(stats.SkillRanks.size(), 3u);
    // Skill 1 is left at 0 between two trained skills, and feat 1 is left out between 0 and 2. A
    // list that was shifted or packed on its way through the file would then show up in the
    // checks.
    stats.SetSkillRank(0, 2);
    stats.SetSkillRank(2, 1);
    stats.FeatList = {0, 2};
    stats.SkillPoints = 1;
    ASSERT_TRUE(built.SaveToTempCharacterFile());
    ASSERT_TRUE(std::filesystem::is_regular_file(m_folder / "hd0" / "temp" / "temp.bic"));

    // The reader looks the character up by the resource name "temp", so the folder has to be a
    // resource source before the read.
    ASSERT_TRUE(Manager().AddDirectorySource("TEMP:"));
    CQVSCreature read;
    // A result of 0 means the character was accepted; any other value ends the test, since the
    // checks below would read a creature that was not filled.
    ASSERT_EQ(Player().ReadCharacterFile(CExoText("temp"), read), 0);
    const CQVSCreatureStatistics& server = read.GetStatistics();
    CExoText first;
    EXPECT_TRUE(server.FirstName.GetLocalString(0, first, 0));
    EXPECT_STREQ(first.GetChars(), "Orrin Fenwick");
    EXPECT_EQ(server.IsPC, 1);
    EXPECT_EQ(server.Gender, 1);
    EXPECT_EQ(server.Race, 0);
    EXPECT_EQ(server.ClassCount, 1);
    EXPECT_EQ(server.Classes[0].ClassId, 1);
    EXPECT_EQ(server.Classes[0].ClassLevel, 1);
    EXPECT_EQ(server.Str, 14);
    EXPECT_EQ(server.Dex, 16);
    EXPECT_EQ(server.Con, 12);
    EXPECT_EQ(server.Int, 10);
    EXPECT_EQ(server.Wis, 9);
    EXPECT_EQ(server.Cha, 8);
    EXPECT_EQ(read.GetPortraitId(), 5);
    EXPECT_EQ(server.Appearance_Type, 2);
    EXPECT_EQ(server.SkillRanks[0], 2);
    EXPECT_EQ(server.SkillRanks[1], 0);
    EXPECT_EQ(server.SkillRanks[2], 1);
    EXPECT_EQ(server.SkillPoints, 1);
    // A new character's hit points are its class's hit die, before Constitution.
    EXPECT_EQ(read.maxHitPoints, GetRules()->GetClass(1)->hitDie);
    // Its first level's record holds the die, which a player character's
    // maximum sums with the Constitution modifier, with the skills and feats
    // taken at it.
    ASSERT_NE(server.GetLevelStats(0), nullptr);
    EXPECT_EQ(server.GetLevelStats(0)->classId, 1);
    EXPECT_EQ(server.GetLevelStats(0)->hitDie, GetRules()->GetClass(1)->hitDie);
    EXPECT_EQ(server.GetLevelStats(0)->GetSkillRank(0), 2);
    // The stored maximum is the bare die, while GetHitPointsMax adds the Constitution modifier
    // when asked. The two therefore differ by ConMod, and a new character starts with the full,
    // adjusted amount.
    EXPECT_EQ(read.GetHitPointsMax(1), GetRules()->GetClass(1)->hitDie + server.ConMod);
    EXPECT_EQ(read.GetHitPointsLeft(0), read.GetHitPointsMax(1));
    EXPECT_TRUE(server.HasFeat(0));
    EXPECT_TRUE(server.HasFeat(2));
    EXPECT_FALSE(server.HasFeat(1));
}

TEST_F(CharacterFileTest, AFileThatCannotBeWrittenIsReportedAndLeavesNone)
{
    // A folder stands where the file goes.
    const std::filesystem::path target = m_folder / "hd0" / "temp" / "temp.bic";
    // A folder of the same name makes the write fail without relying on file permissions, which
    // may not bind the user who runs the tests.
    std::filesystem::create_directories(target);
    CQVCCreature built;
    EXPECT_FALSE(built.SaveToTempCharacterFile());
    EXPECT_TRUE(std::filesystem::is_directory(target));
    // The single entry counted is the folder made above, so a partly written file under another
    // name would raise the count to 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder / "hd0" / "temp"),
                            std::filesystem::directory_iterator()),
              1)
        << "no copy is left beside it";
}

} // namespace
