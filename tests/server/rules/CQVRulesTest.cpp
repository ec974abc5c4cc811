// The rules object's class and racial-type tables, whose names come from the
// talk table, and its dice.
#include "server/rules/CQVRules.h"

#include <gtest/gtest.h>

#include <set>

#include "datatools/TlkBuilder.h"
#include "datatools/TwoDABuilder.h"
#include "platform/WinRuntime.h"
#include "resources/CTlkTable.h"
#include "resources/ResourceManagerFixture.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVRace.h"

namespace {

TEST(CQVRulesDiceTest, SumsOfRolls)
{
    struct Case {
        std::uint32_t count;
        std::int32_t sides;
        std::uint16_t sum;
    };
    const Case cases[] = {
        {0, 6, 0},
        {3, 1, 3},
        // The sum is 16 bits wide and wraps.
        {70000, 1, 70000 - 65536},
        {4, 0, 0},
        {4, -3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CQVRules::RollDice(c.count, c.sides), c.sum) << c.count << "d" << c.sides;
    }

    std::set<std::uint16_t> faces;
    for (int roll = 0; roll < 200; ++roll) {
        faces.insert(CQVRules::RollDice(1, 6));
    }
    EXPECT_EQ(faces, (std::set<std::uint16_t>{1, 2, 3, 4, 5, 6}));

    // Each die advances the platform's generator once.
    Zel::srand(77);
    CQVRules::RollDice(5, 20);
    const int next = Zel::rand();
    Zel::srand(77);
    for (int die = 0; die < 5; ++die) {
        Zel::rand();
    }
    EXPECT_EQ(Zel::rand(), next);
}

class CQVRulesTest : public ResourceManagerFixture {
protected:
    void SetUp() override
    {
        ResourceManagerFixture::SetUp();
        const DataTools::TlkFileSpec texts = {.entries = {{.text = "Unknown"},
                                                          {.text = "Soldier"},
                                                          {.text = "soldier"},
                                                          {.text = "Human"},
                                                          {.text = "human"},
                                                          {.text = "Humans"}}};
        Write("dialog.tlk", DataTools::BuildTlk(texts));
        ASSERT_TRUE(m_table.OpenFile("ARC:dialog", 0));
        SetTlkTable(&m_table);
    }

    void TearDown() override
    {
        SetTlkTable(nullptr);
        ResourceManagerFixture::TearDown();
    }

    void WriteTables()
    {
        const DataTools::TwoDATable classes = {
            .columns = {"Label", "Name", "Lower"},
            .rows = {{"0", {"Soldier", "1", "2"}}, {"1", {"Nameless", "", ""}}},
        };
        const DataTools::TwoDATable races = {
            .columns = {"Label", "Name", "ConverName", "ConverNameLower"},
            .rows = {{"0", {"Human", "5", "3", "4"}}},
        };
        Write("tables/classes.2da", DataTools::BuildTextTwoDA(classes));
        Write("tables/racialtypes.2da", DataTools::BuildBinaryTwoDA(races));
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:tables"));
    }

    CTlkTable m_table;
};

TEST_F(CQVRulesTest, ClassesAndRacesFromTheirTables)
{
    WriteTables();
    const CQVRules rules;
    ASSERT_EQ(rules.GetClassCount(), 2);
    EXPECT_STREQ(rules.GetClass(0)->GetNameText().GetChars(), "Soldier");
    EXPECT_STREQ(rules.GetClass(0)->GetLowerText().GetChars(), "soldier");
    // Empty cells store 0, the reference of the default text.
    EXPECT_STREQ(rules.GetClass(1)->GetNameText().GetChars(), "Unknown");
    EXPECT_EQ(rules.GetClass(2), nullptr);

    ASSERT_EQ(rules.GetRacialTypeCount(), 1);
    const CQVRace* const human = rules.GetRace(0);
    EXPECT_STREQ(human->GetNameText().GetChars(), "Humans");
    EXPECT_STREQ(human->GetConverNameText().GetChars(), "Human");
    EXPECT_STREQ(human->GetConverNameLowerText().GetChars(), "human");
    EXPECT_EQ(rules.GetRace(1), nullptr);
    EXPECT_EQ(rules.GetRace(255), nullptr);
}

TEST_F(CQVRulesTest, MissingTablesGiveNoEntries)
{
    const CQVRules rules;
    EXPECT_EQ(rules.GetClassCount(), 0);
    EXPECT_EQ(rules.GetRacialTypeCount(), 0);
    EXPECT_EQ(rules.GetClass(0), nullptr);
    EXPECT_EQ(rules.GetRace(0), nullptr);
}

} // namespace
