// Racial types and their feat tables.
#include "server/rules/CQVRace.h"

#include <gtest/gtest.h>

#include "RulesFixture.h"

namespace {

class CQVRaceTest : public RulesFixture {};

TEST_F(CQVRaceTest, RowsAndRacialFeats)
{
    SetCells(Table("racialtypes"), 0, {{"Age", ""}});
    SetCells(Table("racialtypes"), 1, {{"STRAdjust", "-2"}});
    SetCells(Table("race_feat_andr"), 2, {{"FeatIndex", ""}});
    const CQVRules& rules = LoadRules();
    ASSERT_EQ(rules.GetRacialTypeCount(), 2);
    EXPECT_EQ(rules.GetRace(2), nullptr);

    const CQVRace& human = *rules.GetRace(0);
    EXPECT_STREQ(human.GetNameText().GetChars(), "Humans");
    EXPECT_STREQ(human.GetConverNameText().GetChars(), "Human");
    EXPECT_STREQ(human.GetConverNameLowerText().GetChars(), "human");
    // Empty cells: the favoured class and biography keep their defaults.
    EXPECT_EQ(human.favoredClass, CQVRace::kAnyClass);
    EXPECT_EQ(human.biography, -1);
    EXPECT_EQ(human.age, 0);
    EXPECT_TRUE(human.playerRace);
    // No racial feat table: no feat, not even 0.
    EXPECT_EQ(human.GetRacialFeatCount(), 0);
    EXPECT_FALSE(human.HasFeat(0));

    const CQVRace& android = *rules.GetRace(1);
    EXPECT_EQ(android.favoredClass, 1);
    EXPECT_FALSE(android.playerRace);
    EXPECT_EQ(android.intelligenceAdjust, -2);
    EXPECT_EQ(android.endurance, 4);
    EXPECT_EQ(android.appearance, 1);
    // Scores take adjustments in 8-bit arithmetic.
    EXPECT_EQ(static_cast<std::uint8_t>(14 + android.strengthAdjust), 12);
    ASSERT_EQ(android.GetRacialFeatCount(), 3);
    EXPECT_TRUE(android.HasFeat(2));
    EXPECT_TRUE(android.HasFeat(5));
    // The row with an empty "FeatIndex" cell gives feat 0.
    EXPECT_TRUE(android.HasFeat(0));
    EXPECT_FALSE(android.HasFeat(1));
}

TEST_F(CQVRaceTest, AMissingFeatTableGivesNoFeats)
{
    Remove("race_feat_andr");
    const CQVRules& rules = LoadRules();
    EXPECT_EQ(rules.GetRace(1)->GetRacialFeatCount(), 0);
    EXPECT_FALSE(rules.GetRace(1)->HasFeat(2));
}

} // namespace
