/*
 * Checks the resource type table, the wide text conversion, the set-up of path aliases and the
 * listing of folders. The first two need only a local system object. The others run in a temporary
 * folder made current for the test, because default aliases such as ".\\modules" and the override
 * file are relative to the current folder. That folder belongs to the whole process, so TearDown
 * must restore it, and the process id in the folder names keeps test processes running side by
 * side apart.
 */
#include "exobase/CExoSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "exobase/CExoPathAliases.h"

namespace {

TEST(ExoSystemTest, TypeTableMapsNumbersAndExtensionsBothWays)
{
    const CExoSystem system;
    struct Case {
        std::uint16_t type;
        const char* extension;
    };
    // A number without an extension, such as 5, and kResourceTypeNone both answer an empty text.
    const Case byType[] = {
        {2017, "2da"}, {0, "res"}, {14, "log"}, {2059, "4pc"}, {5, ""}, {kResourceTypeNone, ""},
    };
    for (const Case& c : byType) {
        EXPECT_STREQ(system.GetExtensionOfType(c.type).GetChars(), c.extension) << c.type;
    }
    // Extensions are matched without regard to case, so "TGA" gives 3. The empty extension must
    // give kResourceTypeNone and not the first number that happens to have no extension.
    const Case byExtension[] = {
        {3, "TGA"}, {2061, "hak"}, {2063, "Bik"},
        {kResourceTypeNone, "xyz"}, {kResourceTypeNone, ""},
    };
    for (const Case& c : byExtension) {
        EXPECT_EQ(system.GetTypeOfExtension(c.extension), c.type) << c.extension;
    }

    // Every number with an extension maps back to itself, so no number or
    // extension occurs twice.
    std::set<std::string> extensions;
    for (int type = 0; type < kResourceTypeNone; ++type) {
        const CExoText& extension = system.GetExtensionOfType(static_cast<std::uint16_t>(type));
        if (!extension.IsEmpty()) {
            // If two numbers shared an extension, the lookup by extension could return only one of
            // them and this would fail for the other.
            EXPECT_EQ(system.GetTypeOfExtension(extension), type) << extension.GetChars();
            extensions.insert(extension.GetChars());
        }
    }
    // The loop passes over numbers without an extension, so an entry lost from the table would go
    // unnoticed there. This count catches it.
    EXPECT_EQ(extensions.size(), CExoSystemInternal::kResourceTypeCount - 1u);
}

// The override file is looked for in the current folder, so each test runs
// in a folder of its own.
class AliasSetUpTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Remembered before the change below, since TearDown has to go back to it.
        m_previousFolder = std::filesystem::current_path();
        m_folder = std::filesystem::temp_directory_path() /
                   ("alias-setup-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        std::filesystem::current_path(m_folder);
        // The system registered here is a member of the fixture, so TearDown takes it back before
        // the member is destroyed.
        SetExoSystem(&m_system);
    }

    void TearDown() override
    {
        SetExoSystem(nullptr);
        // The process leaves the folder before it is deleted; otherwise its current folder would
        // no longer exist for the tests that follow.
        std::filesystem::current_path(m_previousFolder);
        std::filesystem::remove_all(m_folder);
    }

    // Keeps the result in a member so that the returned pointer outlives the call. The next call
    // replaces it, so only one result can be used at a time.
    const char* Resolve(const char* name, std::uint16_t type = kResourceTypeNone)
    {
        m_resolved = m_system.GetPathAliases().ResolveFileName(name, type);
        return m_resolved.GetChars();
    }

    std::filesystem::path m_previousFolder;
    std::filesystem::path m_folder;
    CExoSystem m_system;
    CExoText m_resolved;
};

TEST_F(AliasSetUpTest, StandardAliasesWithoutOverrideFile)
{
    m_system.SetUpAliases(kAliasOverrideFileName);
    struct Case {
        const char* name;
        std::uint16_t type;
        const char* path;
    };
    // The alias is replaced by its directory and the type adds its extension: "MODULES:area01"
    // with 2011 becomes ".\\modules" + "\\area01" + ".mod". With kResourceTypeNone the name stays
    // as given, which is why "cloud.zip" keeps its own ending. Tokens in braces are left in the
    // result unresolved.
    const Case cases[] = {
        {"HD0:chitin", 9999, ".\\chitin.key"},
        {"CD0:x", kResourceTypeNone, "d:\\x"},
        {"MODULES:area01", 2011, ".\\modules\\area01.mod"},
        {"SAVES:000001 - Game", kResourceTypeNone,
         "{kApplicationSupportFolderType}\\saves\\000001 - Game"},
        {"TEMP:x", kResourceTypeNone, "{kTemporaryFolderType}\\temp\\x"},
        {"TEMPC:x", kResourceTypeNone, ".\\tempclient\\x"},
        {"MUSIC:theme", 8, ".\\music\\theme.mp3"},
        {"OPTIONS:x", kResourceTypeNone, ".\\x"},
        {"DOCUMENTS:cloud.zip", kResourceTypeNone, "{kDocumentsFolderType}\\cloud.zip"},
        {"LIPS:a", 3004, ".\\lips\\a.lip"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(Resolve(c.name, c.type), c.path) << c.name;
    }
}

TEST_F(AliasSetUpTest, OverrideFileReplacesDefaultDirectories)
{
    // The stream is a temporary, so the file is closed and complete before SetUpAliases looks for
    // it in the current folder.
    std::ofstream("vovizaz.ini") << "[Alias]\nMODULES=e:\\mods\nmusic=x:\\\nSAVES=\n";
    m_system.SetUpAliases(kAliasOverrideFileName);
    EXPECT_STREQ(Resolve("MODULES:a"), "e:\\mods\\a");
    // Keys are compared exactly, so a lower-case key overrides nothing.
    EXPECT_STREQ(Resolve("MUSIC:a"), ".\\music\\a");
    // An empty override leaves the alias out.
    EXPECT_STREQ(Resolve("SAVES:a"), "");
    // An alias the file does not mention keeps its default directory.
    EXPECT_STREQ(Resolve("HAK:a"), ".\\hak\\a");
}

TEST(ExoSystemTest, WideTextBecomesOneBytePerCharacter)
{
    const CExoSystem system;
    struct Case {
        const wchar_t* wide;
        int maximumCount;
        const char* expected;
    };
    // Control characters and characters that do not fit one byte become 0x7F: the tab, 0x1F and
    // 0x263A here. The count limits the characters taken, so "abcdef" with 3 gives "abc". The
    // expected literal is split after \x7f because a hex escape would otherwise take the following
    // 'b' as another digit.
    const Case cases[] = {
        {L"abc", 10, "abc"},
        {L"abcdef", 3, "abc"},
        {L"a\tb\x1f", 10, "a\x7f" "b\x7f"},
        {L"a\x263a", 10, "a\x7f"},
        {L"", 10, ""},
    };
    for (const Case& c : cases) {
        // The zero fill provides a terminator after whatever the call writes, and 16 bytes leave
        // room beyond the largest count in the table.
        char buffer[16] = {};
        EXPECT_TRUE(system.WideToMultiByte(buffer, c.wide, c.maximumCount));
        EXPECT_STREQ(buffer, c.expected);
    }
}

// A folder "list" under a private current folder, reached through the alias
// LIST: three saves written at different times, a text file, a hidden file
// and two folders, one holding a file of its own.
class DirectoryListingTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previousFolder = std::filesystem::current_path();
        m_folder = std::filesystem::temp_directory_path() /
                   ("directory-listing-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder / "list" / "alpha");
        std::filesystem::create_directories(m_folder / "list" / "Zeta");
        std::filesystem::current_path(m_folder);
        // The alias is relative and therefore reaches the private folder only while that is the
        // current one.
        m_system.GetPathAliases().AddAlias("LIST", ".\\list");

        // Taken once, so that the ages below differ by exactly the hours given.
        const auto now = std::filesystem::file_time_type::clock::now();
        struct File {
            const char* name;
            int size;
            int ageInHours;
        };
        // By age the saves run b, c, A and by name A, b, c, so mixing up the two orders shows in
        // the result. The sizes differ too, so that a file wrongly added or left out changes the
        // sum in the size test.
        const File files[] = {
            {"b.sav", 10, 1}, {"A.sav", 20, 30}, {"c.SAV", 30, 5},
            {"notes.txt", 5, 2}, {".hidden", 7, 0}, {"alpha/inner.sav", 1000, 0},
        };
        for (const File& file : files) {
            const std::filesystem::path path = m_folder / "list" / file.name;
            std::ofstream(path) << std::string(file.size, 'x');
            // Set after the stream has closed, because writing the file would set the time again.
            std::filesystem::last_write_time(path, now - std::chrono::hours(file.ageInHours));
        }
    }

    void TearDown() override
    {
        std::filesystem::current_path(m_previousFolder);
        std::filesystem::remove_all(m_folder);
    }

    static std::vector<std::string> Names(const CExoArray<CExoText>& names)
    {
        std::vector<std::string> result;
        for (int i = 0; i < names.GetCount(); ++i) {
            result.push_back(names[i].GetChars());
        }
        return result;
    }

    std::filesystem::path m_previousFolder;
    std::filesystem::path m_folder;
    CExoSystem m_system;
};

TEST_F(DirectoryListingTest, ListsFilesOrFoldersInTheOrderAsked)
{
    constexpr std::uint16_t kSave = 2057;
    struct Case {
        const char* directory;
        std::uint16_t type;
        bool directories;
        int order;
        std::vector<std::string> expected;
    };
    // Case is ignored in the alias, in the extension ("c.SAV" is found as a save) and in the order
    // by name: compared by bytes, "Zeta" would come before "alpha". The hidden file is in none of
    // the lists. For the folders newest first, writing inner.sav touched alpha after Zeta was
    // made, which agrees with the order expected.
    const Case cases[] = {
        {"LIST:", kSave, false, kDirectoryOrderByName, {"A.sav", "b.sav", "c.SAV"}},
        {"list:", kSave, false, kDirectoryOrderNewestFirst, {"b.sav", "c.SAV", "A.sav"}},
        {"LIST:", kResourceTypeNone, false, kDirectoryOrderByName,
         {"A.sav", "b.sav", "c.SAV", "notes.txt"}},
        // The type does not matter for folders.
        {"LIST:", kSave, true, kDirectoryOrderByName, {"alpha", "Zeta"}},
        {"LIST:", kResourceTypeNone, true, kDirectoryOrderNewestFirst, {"alpha", "Zeta"}},
        {"LIST:alpha", kSave, false, kDirectoryOrderByName, {"inner.sav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.directory << " " << c.type << " " << c.directories
                                        << " " << c.order);
        CExoArray<CExoText> names;
        // An entry already in the array must survive in front, as the listing appends and does not
        // start afresh.
        names.Add("kept");
        ASSERT_TRUE(m_system.GetDirectoryContents(names, c.directory, c.type, c.directories,
                                                  c.order));
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(Names(names), expected);
    }

    // The order found is the folder's own: the same names, in some order.
    CExoArray<CExoText> found;
    ASSERT_TRUE(m_system.GetDirectoryContents(found, "LIST:", kSave, false, kDirectoryOrderFound));
    // Sorted here because the file system may return the names in whatever order it likes.
    std::vector<std::string> foundNames = Names(found);
    std::sort(foundNames.begin(), foundNames.end());
    EXPECT_EQ(foundNames, (std::vector<std::string>{"A.sav", "b.sav", "c.SAV"}));
}

TEST_F(DirectoryListingTest, AFolderThatCannotBeSearchedChangesNothing)
{
    struct Case {
        const char* directory;
        std::uint16_t type;
    };
    // The three rows fail at different points: the alias, the folder, and the search within a
    // folder that does exist. The caller's array must be the same after each.
    const Case cases[] = {
        {"NOSUCHALIAS:", kResourceTypeNone},
        {"LIST:missing", kResourceTypeNone},
        // Nothing of the type: the first search already fails.
        {"LIST:", 2017},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        CExoArray<CExoText> names;
        names.Add("kept");
        EXPECT_FALSE(m_system.GetDirectoryContents(names, c.directory, c.type, false,
                                                   kDirectoryOrderByName));
        EXPECT_EQ(Names(names), std::vector<std::string>{"kept"});
    }
}

TEST_F(DirectoryListingTest, SizeAddsTheFilesWithoutEnteringFolders)
{
    // The hidden file is not found, and the file inside alpha is not added.
    EXPECT_EQ(m_system.GetDirectorySize("LIST:"), 10u + 20u + 30u + 5u);
    EXPECT_EQ(m_system.GetDirectorySize("LIST:alpha"), 1000u);
    // A folder or alias that cannot be found gives 0 and no separate sign of failure.
    EXPECT_EQ(m_system.GetDirectorySize("LIST:missing"), 0u);
    EXPECT_EQ(m_system.GetDirectorySize("NOSUCHALIAS:"), 0u);
}

} // namespace
