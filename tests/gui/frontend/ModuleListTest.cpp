// The warp's module list: module archives and resource images merged into
// one list of base names, and the names a command line may carry.
#include "gui/frontend/ModuleList.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../GuiFixture.h"

namespace {

// Two tables of cases check the merging and the name test on plain values, and a fixture test
// checks the listing against real files. The listing finds its folders through the system's path
// aliases, so that test makes all the files first and then defines the aliases one at a time.
TEST(ModuleListTest, RimsAndModsMergeIntoOneListOfBaseNames)
{
    struct Case {
        const char* name;
        // Both inputs stand in ascending byte order in all the cases, which therefore show
        // merging, not sorting.
        std::vector<std::string> rims;
        std::vector<std::string> mods;
        std::vector<std::string> listed;
    };
    // In byte order 'A' is 65 and 'a' is 97, so "ABC" comes out before "abc".
    const Case cases[] = {
        {"a module in both kinds is listed once; a script image is none", {"abc.rim", "abc_s.rim"},
         {"abc.mod", "xyz.mod"}, {"abc", "xyz"}},
        {"names equal but for case are both listed", {"ABC.rim"}, {"abc.mod"}, {"ABC", "abc"}},
        {"the kinds interleave by name", {"bb.rim", "dd.rim"}, {"aa.mod", "cc.mod"}, {"aa", "bb", "cc", "dd"}},
        {"nothing on disk", {}, {}, {}},
        {"only a script image", {"abc_s.rim"}, {}, {}},
        // A list that is through gives no name, whatever sorts after it.
        {"names after the end of the other list", {"aa.rim"}, {"zzzzzzzzzzzz.mod", "zzzzzzzzzzzzzz.mod"},
         {"aa", "zzzzzzzzzzzz", "zzzzzzzzzzzzzz"}},
        {"a name no longer than its extension is passed over", {".rim", "m.rim"}, {"mod"}, {"m"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(ModuleList::MergeModuleNames(test.rims, test.mods), test.listed);
    }
}

TEST(ModuleListTest, OnlyAPlainResourceNameIsAModuleName)
{
    struct Case {
        // A std::string, not a char pointer, because one case holds a NUL: the explicit length 5
        // keeps the bytes after "nul" that a C string would lose.
        std::string name;
        bool plain;
    };
    const Case cases[] = {
        {"xyz", true},           {"zel_tidewater", true},       {std::string(16, 'm'), true},
        {std::string(17, 'm'), false}, {"", false},              {"two words", false},
        {"a\\b", false},         {"a/b", false},                {"hd0:x", false},
        {"line\nbreak", false},  {std::string("nul\0x", 5), false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(ModuleList::IsPlainModuleName(test.name), test.plain);
    }
}

class ModuleListOnDiskTest : public Zel::Test::GuiFixture {};

TEST_F(ModuleListOnDiskTest, TheListTakesTheModulesFolderAndTheDefinedLiveFolders)
{
    for (const char* file : {"modules/abc.rim", "modules/abc_s.rim", "modules/abc.mod", "modules/xyz.mod",
                             "live/modules/def.mod", "live/modules/def_s.rim"}) {
        std::filesystem::create_directories((m_folder / file).parent_path());
        std::ofstream(m_folder / file).put('\n');
    }
    m_system.GetPathAliases().AddAlias("MODULES", CExoText(kFolderName) + CExoText("\\modules"));
    // The live files are already on disk, but no alias defined here leads to them yet, so def
    // stays out.
    EXPECT_EQ(ModuleList::ListModulesOnDisk(), (std::vector<std::string>{"abc", "xyz"}));
    m_system.GetPathAliases().AddAlias("LIVE2", CExoText(kFolderName) + CExoText("\\live"));
    // The second call reads afresh and looks in the "modules" folder below LIVE2.
    EXPECT_EQ(ModuleList::ListModulesOnDisk(), (std::vector<std::string>{"abc", "def", "xyz"}));
}

} // namespace
