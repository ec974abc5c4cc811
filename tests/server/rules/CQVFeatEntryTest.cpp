// Feat, master feat and skill records as the rules read them from "Feat",
// "MasterFeats" and "Skills".
#include "server/rules/CQVFeatEntry.h"

#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "server/rules/CQVSkillEntry.h"

namespace {

class CQVFeatEntryTest : public RulesFixture {};

TEST_F(CQVFeatEntryTest, PresentRowsAndTheValidList)
{
    const CQVRules& rules = LoadRules();
    ASSERT_EQ(rules.GetFeatCount(), 6);
    // Row 3's name cell is empty: it is absent though its other cells hold
    // values.
    EXPECT_EQ(rules.GetFeat(3), nullptr);
    EXPECT_EQ(rules.GetFeat(6), nullptr);
    // This is -1 as an unsigned index, the form a "no feat" number can arrive in; it must give
    // null like any index past the end.
    EXPECT_EQ(rules.GetFeat(0xFFFFFFFF), nullptr);
    ASSERT_EQ(rules.GetValidFeatCount(), 5);
    // The valid list closes the gap left by feat 3, so from position 3 on a position is no longer
    // the feat's own number: position 3 holds feat 4.
    const std::uint16_t valid[] = {0, 1, 2, 4, 5};
    for (std::uint32_t index = 0; index < 5; ++index) {
        EXPECT_EQ(rules.GetValidFeat(index), valid[index]);
    }
    EXPECT_EQ(rules.GetValidFeat(5), CQVFeatEntry::kNone);

    const CQVFeatEntry* const grip = rules.GetFeat(4);
    ASSERT_NE(grip, nullptr);
    EXPECT_STREQ(grip->GetNameText().GetChars(), "Iron Grip");
    EXPECT_STREQ(grip->GetDescriptionText().GetChars(), "About Iron Grip");
    EXPECT_EQ(grip->icon, "if_irongrip");
    EXPECT_EQ(grip->prereqFeat1, 1);
    EXPECT_EQ(grip->minStrength, 15);
    EXPECT_EQ(grip->masterFeat, 0);
    // The whole flag value is compared, so a stray flag set from this row's other cells would fail
    // here.
    EXPECT_EQ(grip->flags, CQVFeatEntry::kRowPresent);
    // Absent cells: "when read" fields keep their defaults, the others 0.
    EXPECT_EQ(grip->prereqFeat2, CQVFeatEntry::kNone);
    EXPECT_EQ(grip->orReqFeats[4], CQVFeatEntry::kNone);
    EXPECT_EQ(grip->requiredSkill, CQVFeatEntry::kNone);
    EXPECT_EQ(grip->successor, -1);
    EXPECT_EQ(grip->spellId, -1);
    EXPECT_EQ(grip->category, 0);

    ASSERT_EQ(rules.GetMasterFeatCount(), 2);
    // The getters return text references, which GetRulesText turns into text. An index past the
    // last master feat gives an unset icon.
    EXPECT_STREQ(GetRulesText(rules.GetMasterFeatName(1)).GetChars(), "Mind Feats");
    EXPECT_STREQ(GetRulesText(rules.GetMasterFeatDescription(0)).GetChars(), "Feats of strength");
    EXPECT_EQ(rules.GetMasterFeatIcon(1), "ifm_mind");
    EXPECT_FALSE(rules.GetMasterFeatIcon(2).IsSet());
}

TEST_F(CQVFeatEntryTest, CellRules)
{
    DataTools::TwoDATable& feats = Table("feat");
    // Row 0 takes the values that can be misread: flag cells other than 1, empty cells whose
    // default isn't 0, and a number too large for its field. Cells not named here keep the
    // fixture's values.
    SetCells(feats, 0,
             {{"GainMultiple", "2"},
              {"TargetSelf", "3"},
              {"MinSpellLvl", "5"},
              {"MASTERFEAT", ""},
              {"PrereqFeat1", ""},
              {"Category", ""},
              {"AllClassesCanUse", "2"},
              {"HostileFeat", "1"},
              {"SUCCESSOR", "2"},
              {"OrReqFeat3", "4"},
              {"UsesPerDay", "258"}});
    SetCells(feats, 1,
             {{"GainMultiple", "1"}, {"TargetSelf", ""}, {"AllClassesCanUse", "3"}, {"Icon", ""}});
    const CQVRules& rules = LoadRules();
    const CQVFeatEntry& first = *rules.GetFeat(0);
    // The expected flags fit a test of the lowest bit, not of "non-zero": 2 (binary 10) leaves a
    // flag clear, while 3 (binary 11) sets it, as "TargetSelf" shows here and "AllClassesCanUse"
    // in the second row.
    EXPECT_EQ(first.flags & CQVFeatEntry::kGainMultiple, 0);
    EXPECT_NE(first.flags & CQVFeatEntry::kTargetSelf, 0);
    EXPECT_EQ(first.flags & CQVFeatEntry::kAllClassesCanUse, 0);
    EXPECT_NE(first.flags & CQVFeatEntry::kHostileFeat, 0);
    EXPECT_EQ(first.minSpellLevel, 0);
    // An empty cell must not become 0 here, because 0 is a real master feat, the one "Iron Grip"
    // belongs to. The same holds for the required feat below, as feat 0 exists.
    EXPECT_EQ(first.masterFeat, CQVFeatEntry::kNoMasterFeat);
    EXPECT_EQ(first.prereqFeat1, CQVFeatEntry::kNone);
    EXPECT_EQ(first.category, 0);
    EXPECT_EQ(first.successor, 2);
    // The column's number is the array index, counted from 0: "OrReqFeat3" fills element 3.
    EXPECT_EQ(first.orReqFeats[3], 4);
    // The count keeps the low 8 bits of the cell: 258 - 256 = 2.
    EXPECT_EQ(first.usesPerDay, 2);

    const CQVFeatEntry& second = *rules.GetFeat(1);
    EXPECT_NE(second.flags & CQVFeatEntry::kGainMultiple, 0);
    EXPECT_EQ(second.flags & CQVFeatEntry::kTargetSelf, 0);
    EXPECT_NE(second.flags & CQVFeatEntry::kAllClassesCanUse, 0);
    EXPECT_FALSE(second.icon.IsSet());
}

TEST_F(CQVFeatEntryTest, OlderTablesNameFeatsInAFeatColumn)
{
    // Renaming the label in place leaves the cells beneath it alone, so the same names are now
    // found under "Feat". The search relies on the fixture having a "Name" column, since its
    // result is dereferenced unchecked.
    DataTools::TwoDATable& feats = Table("feat");
    *std::find(feats.columns.begin(), feats.columns.end(), "Name") = "Feat";
    m_set.tables["feat"].binary = true;
    const CQVRules& rules = LoadRules();
    ASSERT_NE(rules.GetFeat(2), nullptr);
    EXPECT_STREQ(rules.GetFeat(2)->GetNameText().GetChars(), "Swift Step");
    // The rule for absent rows follows the renamed column: row 3's empty cell still makes the feat
    // absent, and the valid count stays 5.
    EXPECT_EQ(rules.GetFeat(3), nullptr);
    EXPECT_EQ(rules.GetValidFeatCount(), 5);
}

TEST_F(CQVFeatEntryTest, SkillsAndTheirKeyAbilities)
{
    struct Case {
        const char* keyAbility;
        std::int32_t number;
    };
    // Only the exact upper-case forms name an ability; anything else is 0.
    const Case cases[] = {{"STR", 0}, {"DEX", 1}, {"CON", 2}, {"INT", 3}, {"WIS", 4},
                          {"CHA", 5}, {"str", 0}, {"Dex", 0}, {"", 0},    {"LUCK", 0}};
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        SetCells(Table("skills"), row, {{"KeyAbility", cases[row].keyAbility}});
    }
    // These cells go to row 0 on top of the key ability from the loop, which stays as written.
    SetCells(Table("skills"), 0,
             {{"HostileSkill", "3"},
              {"Untrained", "0"},
              {"ArmorCheckPenalty", "1"},
              {"AllClassesCanUse", "2"},
              {"NPCCanUse", ""},
              {"TinnikCanUse", "1"},
              {"Icon", ""}});
    const CQVRules& rules = LoadRules();
    ASSERT_EQ(rules.GetSkillCount(), std::size(cases));
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        EXPECT_EQ(rules.GetSkill(static_cast<std::uint32_t>(row))->keyAbility, cases[row].number)
            << cases[row].keyAbility;
    }
    const CQVSkillEntry& first = *rules.GetSkill(0);
    // Comparing the whole value also proves which flags are clear: "AllClassesCanUse" is 2, whose
    // lowest bit is 0, "Untrained" is 0 and "NPCCanUse" is empty. "HostileSkill" is 3, whose
    // lowest bit is 1.
    EXPECT_EQ(first.flags, CQVSkillEntry::kHostileSkill | CQVSkillEntry::kArmorCheckPenalty |
                               CQVSkillEntry::kTinnikCanUse);
    EXPECT_TRUE(first.icon.IsEmpty());
    EXPECT_STREQ(first.GetNameText().GetChars(), "Insight");
    EXPECT_STREQ(first.GetDescriptionText().GetChars(), "Using Insight");
    EXPECT_STREQ(rules.GetSkill(1)->icon.GetChars(), "isk_1");
    // Row 1 had just its key ability changed, so these flags come from the fixture's own cells.
    EXPECT_EQ(rules.GetSkill(1)->flags,
              CQVSkillEntry::kUntrained | CQVSkillEntry::kAllClassesCanUse |
                  CQVSkillEntry::kNPCCanUse | CQVSkillEntry::kTinnikCanUse);
}

} // namespace
