#include "exobase/CExoSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

#include "exobase/CExoPathAliases.h"

namespace {

TEST(ExoSystemTest, TypeTableMapsNumbersAndExtensionsBothWays)
{
    const CExoSystem system;
    struct Case {
        std::uint16_t type;
        const char* extension;
    };
    const Case byType[] = {
        {2017, "2da"}, {0, "res"}, {14, "log"}, {2059, "4pc"}, {5, ""}, {kResourceTypeNone, ""},
    };
    for (const Case& c : byType) {
        EXPECT_STREQ(system.GetExtensionOfType(c.type).GetChars(), c.extension) << c.type;
    }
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
            EXPECT_EQ(system.GetTypeOfExtension(extension), type) << extension.GetChars();
            extensions.insert(extension.GetChars());
        }
    }
    EXPECT_EQ(extensions.size(), CExoSystemInternal::kResourceTypeCount - 1u);
}

// The override file is looked for in the current folder, so each test runs
// in a folder of its own.
class AliasSetUpTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previousFolder = std::filesystem::current_path();
        m_folder = std::filesystem::temp_directory_path() /
                   ("alias-setup-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        std::filesystem::current_path(m_folder);
        SetExoSystem(&m_system);
    }

    void TearDown() override
    {
        SetExoSystem(nullptr);
        std::filesystem::current_path(m_previousFolder);
        std::filesystem::remove_all(m_folder);
    }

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
    std::ofstream("vovizaz.ini") << "[Alias]\nMODULES=e:\\mods\nmusic=x:\\\nSAVES=\n";
    m_system.SetUpAliases(kAliasOverrideFileName);
    EXPECT_STREQ(Resolve("MODULES:a"), "e:\\mods\\a");
    // Keys are compared exactly, so a lower-case key overrides nothing.
    EXPECT_STREQ(Resolve("MUSIC:a"), ".\\music\\a");
    // An empty override leaves the alias out.
    EXPECT_STREQ(Resolve("SAVES:a"), "");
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
    const Case cases[] = {
        {L"abc", 10, "abc"},
        {L"abcdef", 3, "abc"},
        {L"a\tb\x1f", 10, "a\x7f" "b\x7f"},
        {L"a\x263a", 10, "a\x7f"},
        {L"", 10, ""},
    };
    for (const Case& c : cases) {
        char buffer[16] = {};
        EXPECT_TRUE(system.WideToMultiByte(buffer, c.wide, c.maximumCount));
        EXPECT_STREQ(buffer, c.expected);
    }
}

} // namespace
