/*
 * Tests the lookup of localized texts and the key and value file reader beneath it, using real
 * files written for each test. The fixture writes two tables with overlapping keys, points the
 * bundle folder at them and registers them. The tests then ask for texts by key. Loaded tables are
 * kept between lookups, so a changed file or folder shows up only after
 * ForgetLoadedStringTables().
 */
#include "platform/LocalizedStrings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/DeviceServices.h"

namespace {

// Points the bundle at a private folder holding the game's and the engine's
// string tables, registered in the program's order.
class LocalizedStringsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previousFolder = Zel::GetBundleResourceFolder();
        // HOME must be set, because the path is built straight from the returned pointer.
        m_folder = std::filesystem::path(std::getenv("HOME")) / "bundle";
        std::filesystem::create_directories(m_folder);
        Write("zelcore.strings", "# engine texts\n"
                                 "Shared = from ZelCore\n"
                                 "Hidden = @@%%**%%@@\n"
                                 "  Spaced  =   padded value  \n"
                                 "Lines = one\\ntwo\n"
                                 "Equals = a = b\n");
        Write("localizable.strings", "Shared = from Localizable\n"
                                     "Hidden = from Localizable\n"
                                     "GameOnly = game text\n"
                                     "Withdrawn = @@%%**%%@@\n");
        // The folder is switched before the loaded tables are dropped, so the next lookup reads
        // from the new place. The later registration is searched first, which is why "Shared"
        // comes from ZelCore.
        Zel::SetBundleResourceFolder(m_folder.string());
        Zel::ForgetLoadedStringTables();
        Zel::RegisterStringTable("Localizable");
        Zel::RegisterStringTable("ZelCore");
    }
    void TearDown() override
    {
        Zel::SetBundleResourceFolder(m_previousFolder);
        Zel::ForgetLoadedStringTables();
        std::filesystem::remove_all(m_folder);
    }
    void Write(const std::string& name, const std::string& text)
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next read. Binary mode keeps the line ends exactly as given.
        std::ofstream(m_folder / name, std::ios::binary) << text;
    }

    std::string m_previousFolder;
    std::filesystem::path m_folder;
};

TEST_F(LocalizedStringsTest, TablesAreSearchedInOrder)
{
    struct Case {
        const char* key;
        const char* defaultText;
        const char* expected;
    };
    // "Hidden" is present in ZelCore, yet its marker value makes the search go on to Localizable.
    // "Withdrawn" has that marker in its one table, so the default text is returned. In "Equals"
    // only the first equals sign separates key from value, and the two characters \n in "Lines"
    // become a line break.
    const Case cases[] = {
        {"Shared", "", "from ZelCore"},
        {"Hidden", "", "from Localizable"},
        {"GameOnly", "", "game text"},
        {"Withdrawn", "fallback", "fallback"},
        {"Absent", "fallback", "fallback"},
        {"Absent", "", ""},
        {"Spaced", "", "padded value"},
        {"Lines", "", "one\ntwo"},
        {"Equals", "", "a = b"},
        {"# engine texts", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zel::GetLocalizedString(c.key, c.defaultText), c.expected) << c.key;
}

TEST_F(LocalizedStringsTest, TableWithoutFileIsSkipped)
{
    Zel::RegisterStringTable("NoSuchTable");
    EXPECT_EQ(Zel::GetLocalizedString("Shared", ""), "from ZelCore");
}

TEST_F(LocalizedStringsTest, TablesAreReadAgainOnlyAfterForgetting)
{
    EXPECT_EQ(Zel::GetLocalizedString("GameOnly", ""), "game text");
    Write("localizable.strings", "GameOnly = changed\n");
    EXPECT_EQ(Zel::GetLocalizedString("GameOnly", ""), "game text");
    // Forgetting drops the contents but not the registrations, so the table is read again without
    // being registered anew.
    Zel::ForgetLoadedStringTables();
    EXPECT_EQ(Zel::GetLocalizedString("GameOnly", ""), "changed");
}

TEST_F(LocalizedStringsTest, KeyValueFileFormat)
{
    // The byte order mark is a literal of its own because the f of "first" is a hex digit and
    // would be taken into the last escape. The later "first" wins, lines without a key or an
    // equals sign are skipped, and a # starts a comment only at the front of a line.
    Write("format.txt", "\xEF\xBB\xBF"
                        "first = 1\r\n"
                        "\t# a comment = not a key\n"
                        "no equals sign\n"
                        " = no key\n"
                        "\n"
                        "first = 2\n"
                        "empty =\n"
                        "hash = #3\n");
    Zel::KeyValueMap entries;
    ASSERT_TRUE(Zel::ReadKeyValueFile((m_folder / "format.txt").string(), entries));
    const Zel::KeyValueMap expected = {{"first", "2"}, {"empty", ""}, {"hash", "#3"}};
    EXPECT_EQ(entries, expected);

    EXPECT_FALSE(Zel::ReadKeyValueFile((m_folder / "missing.txt").string(), entries));
}

} // namespace
