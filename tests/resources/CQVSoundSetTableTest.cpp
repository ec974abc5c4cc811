/*
 * Writes two 2DA files, adds their folder as a resource source and checks what a sound set table
 * created afterwards answers, then repeats this with one file gone.
 */
#include "resources/CQVSoundSetTable.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ResourceManagerFixture.h"
#include "datatools/TwoDABuilder.h"

namespace {

using CQVSoundSetTableTest = ResourceManagerFixture;

TEST_F(CQVSoundSetTableTest, MapsSoundSetNumbersToFiles)
{
    DataTools::TwoDATable soundSets;
    soundSets.columns = {"LABEL", "RESREF", "GENDER", "STRREF"};
    soundSets.rows = {{"0", {"Bandit", "C_Bandit", "0", "1200"}},
                      {"1", {"Guard", "c_guard", "1", "1201"}}};
    DataTools::TwoDATable types;
    types.columns = {"LABEL"};
    types.rows = {{"0", {"Player"}}};
    Write("2da/soundset.2da", DataTools::BuildTextTwoDA(soundSets));
    Write("2da/soundsettype.2da", DataTools::BuildBinaryTwoDA(types));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:2da"));

    const CQVSoundSetTable table;
    ASSERT_EQ(table.GetCount(), 2);
    // Row 0 was written as "C_Bandit", so letter case must not matter here.
    EXPECT_EQ(table.GetResName(0), CResName("c_bandit"));
    EXPECT_EQ(table.GetGender(1), 1);
    EXPECT_EQ(table.GetStringRef(1), 1201);
    // Two rows make 0 and 1 the valid indices; 2 and -1 lie just outside and give an empty name.
    EXPECT_EQ(table.GetResName(2), CResName());
    EXPECT_EQ(table.GetResName(-1), CResName());

    // Without "SoundSetType" the table stays empty.
    ASSERT_TRUE(Manager().DeleteDirectorySource("ARC:2da"));
    // soundset.2da keeps its two rows, so the zero count below comes from the missing type table
    // alone.
    std::filesystem::remove(m_folder / "2da/soundsettype.2da");
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:2da"));
    const CQVSoundSetTable empty;
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.GetResName(0), CResName());
}

} // namespace
