// The base item table: rows of "BASEITEMS", their cell rules and the names
// built from them.
#include "server/rules/CQVBaseItemTable.h"

#include <gtest/gtest.h>

#include "RulesFixture.h"

namespace {

class CQVBaseItemTableTest : public RulesFixture {};

TEST_F(CQVBaseItemTableTest, EntriesByIndex)
{
    // LoadRules reads the fixture's tables as they stand when it is called, so a test that changes
    // cells must do so first.
    const CQVRules& rules = LoadRules();
    const CQVBaseItemTable& items = *rules.GetBaseItemTable();
    ASSERT_EQ(items.GetCount(), 5);
    // Indexes are signed and both ends are probed: with 5 rows the entries are 0 to 4, so -1 and 5
    // give null.
    EXPECT_EQ(items.GetEntry(-1), nullptr);
    EXPECT_EQ(items.GetEntry(5), nullptr);
    ASSERT_NE(items.GetEntry(3), nullptr);
    EXPECT_EQ(items.GetEntry(3)->Stacking, 10);

    const CQVBaseItemEntry& baton = *items.GetEntry(0);
    EXPECT_STREQ(baton.GetNameText().GetChars(), "Baton");
    EXPECT_EQ(baton.EquipableSlots, 0x30u);
    EXPECT_EQ(baton.DieToRoll, 6);
    EXPECT_FLOAT_EQ(baton.MaxAttackRange, 2.5f);
    EXPECT_EQ(baton.InvSoundType, 3);
    EXPECT_TRUE(baton.IsOneHanded());
    EXPECT_FALSE(baton.IsTwoHanded());
    // Empty cells with values of their own.
    EXPECT_EQ(baton.RangedWeapon, 0);
    EXPECT_EQ(baton.BaseItemStatRef, -1);
    EXPECT_EQ(baton.AC_Enchant, 255);
    EXPECT_EQ(baton.DEXBONUS, 255);
    EXPECT_EQ(baton.TinnikOrHuman, 0);
    EXPECT_FLOAT_EQ(baton.CostMultiplier, 1.0f);

    const CQVBaseItemEntry& carbine = *items.GetEntry(1);
    EXPECT_TRUE(carbine.IsTwoHanded());
    EXPECT_EQ(carbine.BaseItemStatRef, 12);
    EXPECT_STREQ(carbine.PoweredSnd.GetChars(), "wpn_hum");
    // Required feats from columns 0 and 2, in column order.
    ASSERT_EQ(carbine.GetRequiredFeatCount(), 2);
    EXPECT_EQ(carbine.GetRequiredFeat(0), 1);
    EXPECT_EQ(carbine.GetRequiredFeat(1), 4);
    // Index 2 equals the count, so the answer is kNoFeat, a value that can be told apart from a
    // feat number.
    EXPECT_EQ(carbine.GetRequiredFeat(2), CQVBaseItemEntry::kNoFeat);

    const CQVBaseItemEntry& vest = *items.GetEntry(2);
    EXPECT_EQ(vest.AC_Enchant, 1);
    EXPECT_EQ(vest.DEXBONUS, 4);
    EXPECT_STREQ(vest.ArmorType.GetChars(), "light");
}

TEST_F(CQVBaseItemTableTest, BodyVariationsItemClassesAndNames)
{
    struct Case {
        const char* bodyVar;
        std::uint8_t variation;
    };
    // A single letter from A to J, in either case, gives its place in the alphabet: "b" is 2 and
    // "J" is 10. The other texts here fall back to 1: "K" lies past the range, "AB" has two
    // letters, and the last two are an empty cell and a digit.
    const Case cases[] = {{"b", 2}, {"B", 2},  {"J", 10}, {"a", 1},
                          {"K", 1}, {"AB", 1}, {"", 1},   {"3", 1}};
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        SetCells(Table("baseitems"), row, {{"BodyVar", cases[row].bodyVar}});
    }
    SetCells(Table("baseitems"), 0, {{"ItemClass", "abcdefghijklmn"}});
    SetCells(Table("baseitems"), 1, {{"ItemClass", "abc"}, {"GenderSpecific", "1"}});
    SetCells(Table("baseitems"), 2, {{"ItemClass", "abc"}, {"GenderSpecific", "0"}});
    const CQVRules& rules = LoadRules();
    const CQVBaseItemTable& items = *rules.GetBaseItemTable();
    // SetCells adds the rows it needs: the fixture has 5 base items and the loop writes 8. The
    // assertion stops the test before a missing row is dereferenced.
    ASSERT_EQ(items.GetCount(), static_cast<std::int32_t>(std::size(cases)));
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        EXPECT_EQ(items.GetEntry(static_cast<std::int32_t>(row))->BodyVar, cases[row].variation)
            << cases[row].bodyVar;
    }
    // Of the 14 letters written, 11 are kept and "lmn" is dropped. The string comparison also
    // needs the terminator right after the "k".
    EXPECT_STREQ(items.GetEntry(0)->ItemClass, "abcdefghijk");

    const CQVBaseItemEntry& gendered = *items.GetEntry(1);
    const CQVBaseItemEntry& plain = *items.GetEntry(2);
    // Numbers are padded to three digits, so 7 becomes "007". The gender part appears when the row
    // is gender-specific and the letter is not 0, and the model name below carries 'M' in lower
    // case.
    EXPECT_EQ(gendered.GetIconName(7, 0), "iabc_007");
    EXPECT_EQ(gendered.GetIconName(7, 'a'), "iabc_a_007");
    EXPECT_EQ(plain.GetIconName(7, 'a'), "iabc_007");
    EXPECT_EQ(gendered.GetModelResName(12, 'M'), "abc_m_012");
    EXPECT_EQ(plain.GetModelResName(12, 'M'), "abc_012");
}

} // namespace
