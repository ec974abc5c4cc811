/*
 * Checks how a name such as "MODULES:area01" becomes a path: the alias gives the folder and the
 * resource type gives the extension. The fixture publishes a system object for the type lookup and
 * adds three aliases, two of which share a prefix to show which one wins.
 */
#include "exobase/CExoPathAliases.h"

#include <gtest/gtest.h>

#include "exobase/CExoSystem.h"

namespace {

// The extension of a type comes from the program's base system object.
class PathAliasesTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetExoSystem(&m_system);
        m_aliases.AddAlias("tempclient", ".\\tempclient");
        m_aliases.AddAlias("MODULES", ".\\modules\\");
        m_aliases.AddAlias("Temp", "t:\\temp");
    }

    void TearDown() override { SetExoSystem(nullptr); }

    CExoSystem m_system;
    CExoPathAliases m_aliases;
};

TEST_F(PathAliasesTest, AliasedNamesResolveToPaths)
{
    struct Case {
        const char* name;
        std::uint16_t type;
        const char* path;
    };
    // The name splits at its first colon, so "a:b" survives as a file name. Type 2011 adds ".mod"
    // and 3 adds ".tga", while 5 adds nothing. "TEMPC" is enough to reach tempclient, but
    // "TEMPCLIENTX" is longer than any alias and fails.
    const Case cases[] = {
        {"MODULES:area01", 2011, ".\\modules\\area01.mod"},
        {"MODULES:\\x", kResourceTypeNone, ".\\modules\\x"},
        {"modules:foo", 3, ".\\modules\\foo.tga"},
        {"MODULES:x", 5, ".\\modules\\x"},
        {"MODULES:", kResourceTypeNone, ".\\modules\\"},
        {"MODULES:a:b", kResourceTypeNone, ".\\modules\\a:b"},
        {"TEMP:x", kResourceTypeNone, "t:\\temp\\x"},
        {"TEMPC:x", kResourceTypeNone, ".\\tempclient\\x"},
        {"TEMPCLIENTX:x", kResourceTypeNone, ""},
        {"NOPE:x", 2011, ""},
        {"foo", kResourceTypeNone, ""},
        {":foo", kResourceTypeNone, ""},
        {"", kResourceTypeNone, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(m_aliases.ResolveFileName(c.name, c.type).GetChars(), c.path);
    }
}

TEST_F(PathAliasesTest, LookUpMatchesThePrefixInNameOrder)
{
    struct Case {
        const char* text;
        int count;
        const char* directory;
    };
    // A count of 0 uses the whole text. With 4, "TEMPCLIENT:x" is cut to "TEMP", which fits both
    // aliases; Temp sorts first and wins although it was added later.
    const Case cases[] = {
        {"temp", 0, "t:\\temp\\"},
        {"TE", 0, "t:\\temp\\"},
        {"TEMPC", 0, ".\\tempclient\\"},
        {"TEMPCLIENT:x", 4, "t:\\temp\\"},
        {"MODULES:x", 7, ".\\modules\\"},
        {"MODULESX", 0, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(m_aliases.GetAliasPath(c.text, c.count).GetChars(), c.directory);
    }
}

TEST_F(PathAliasesTest, AddingKeepsTheFirstAliasOfANameAndSkipsEmptyDirectories)
{
    // Names match without regard to case, so the second call is a duplicate and "c:\x" stays, with
    // a backslash added.
    m_aliases.AddAlias("logs", "c:\\x");
    m_aliases.AddAlias("LOGS", "c:\\y");
    m_aliases.AddAlias("EMPTY", "");
    EXPECT_STREQ(m_aliases.GetAliasPath("LOGS", 0).GetChars(), "c:\\x\\");
    EXPECT_STREQ(m_aliases.GetAliasPath("EMPTY", 0).GetChars(), "");
}

TEST(PathAliasesWithoutSystemTest, TypesAddNoExtension)
{
    CExoPathAliases aliases;
    aliases.AddAlias("MODULES", ".\\modules");
    EXPECT_STREQ(aliases.ResolveFileName("MODULES:a", 2011).GetChars(), ".\\modules\\a");
}

} // namespace
