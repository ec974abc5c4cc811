// The demo data's file names: the engine names every file in lower case, so
// the built demo data does too, the files the engine opens by name are found
// there, and the demo data tool refuses sources named otherwise; the
// character generation's pages keep their step buttons inside the smallest
// window.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "datatools/CharGenStatsData.h"
#include "datatools/DataFolder.h"
#include "datatools/GuiFrontEndData.h"
#include "exobase/CExoSystem.h"
#include "platform/DeviceServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/WinRuntime.h"

namespace {

namespace fs = std::filesystem;

TEST(DemoDataTest, EveryBuiltFileIsNamedInLowerCase)
{
    const fs::path demo = Zel::GetBundleResourceFolder();
    ASSERT_TRUE(fs::is_directory(demo)) << demo;
    std::string error;
    EXPECT_TRUE(DataTools::CheckLowerCaseNames(demo, &error)) << error;
}

TEST(DemoDataTest, TheEngineFindsTheAliasFileAndStringTables)
{
    const fs::path previous = fs::current_path();
    ASSERT_TRUE(Zel::ChangeToResourceFolder());
    const std::string aliasFile = std::string(".\\") + kAliasOverrideFileName;
    std::FILE* file = Zel::fopen(aliasFile.c_str(), "r");
    EXPECT_NE(file, nullptr) << aliasFile;
    if (file)
        std::fclose(file);
    fs::current_path(previous);

    // Named in mixed case by the engine, found under their lower-case names.
    for (const char* table : {"ZelCore.strings", "Localizable.strings"})
        EXPECT_TRUE(fs::is_regular_file(Zel::GetBundleFilePath(table))) << table;
}

TEST(DemoDataTest, NamesWithUpperCaseLettersAreRefused)
{
    const fs::path root = fs::path(std::getenv("HOME")) / "demo-names";
    fs::remove_all(root);
    fs::create_directories(root / "archives" / "patch");
    std::ofstream(root / "archives" / "patch" / "notes.txt") << "x";
    std::string error;
    EXPECT_TRUE(DataTools::CheckLowerCaseNames(root, &error)) << error;
    EXPECT_TRUE(DataTools::CheckLowerCaseNames(root / "absent", &error));

    // A file, then a folder, with an upper-case letter.
    std::ofstream(root / "archives" / "patch" / "voVizaz.ini") << "x";
    EXPECT_FALSE(DataTools::CheckLowerCaseNames(root, &error));
    EXPECT_NE(error.find("voVizaz.ini"), std::string::npos) << error;
    fs::remove(root / "archives" / "patch" / "voVizaz.ini");
    fs::create_directories(root / "Textures");
    EXPECT_FALSE(DataTools::CheckLowerCaseNames(root, &error));
    EXPECT_NE(error.find("Textures"), std::string::npos) << error;

    EXPECT_TRUE(DataTools::IsLowerCaseName("data\\base_01.dak"));
    EXPECT_FALSE(DataTools::IsLowerCaseName("Data\\base.dak"));
    fs::remove_all(root);
}

TEST(DemoDataTest, StringTablesAreReadUnderTheirLowerCaseNames)
{
    const fs::path folder = fs::path(std::getenv("HOME")) / "lower-case-tables";
    fs::create_directories(folder);
    std::ofstream(folder / "demonamestest.strings") << "Greeting = hello\n";
    const std::string previous = Zel::GetBundleResourceFolder();
    Zel::SetBundleResourceFolder(folder.string());
    Zel::ForgetLoadedStringTables();
    Zel::RegisterStringTable("DemoNamesTest");
    EXPECT_EQ(Zel::GetLocalizedString("Greeting", "missing"), "hello");
    Zel::SetBundleResourceFolder(previous);
    Zel::ForgetLoadedStringTables();
}

// The class selection's and the custom path's pages lie at the screen's
// corner: their Back, Accept and Recommended buttons are inside an 800 x 600
// window, which shows the GUI's top-left corner.
TEST(DemoDataTest, TheCharacterPagesButtonsAreInsideAnEightHundredBySixHundredWindow)
{
    for (const auto& [page, layout] : {std::pair{"classsel", DataTools::ClassSelectionLayout()},
                                       std::pair{"abchrgen", DataTools::AbilitiesLayout()},
                                       std::pair{"skchrgen", DataTools::SkillsLayout()}}) {
        for (const DataTools::GuiControlLayout& control : layout.controls) {
            if ((control.tag != "BTN_BACK" && control.tag != "BTN_ACCEPT" && control.tag != "BTN_RECOMMENDED") ||
                !control.extent)
                continue;
            EXPECT_LE(control.extent->left + control.extent->width, 800) << page << " " << control.tag;
            EXPECT_LE(control.extent->top + control.extent->height, 600) << page << " " << control.tag;
        }
    }
}

} // namespace
