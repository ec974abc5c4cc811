/*
 * Tests reading switches and numbers from the preferences file, and where that file is looked for.
 * WritePreferences() puts text at whatever path the code under test reports, and the getters then
 * read it back with a default for keys that are missing or unusable. The path depends on
 * environment variables and on an application identifier. The environment is therefore restored
 * after use, and the identifier is replaced in a separate process.
 */
#include "platform/Preferences.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void WritePreferences(const std::string& text)
{
    const std::filesystem::path path = Zel::GetPreferencesFilePath();
    // The folder may not exist yet, and opening the stream would not create it. The file's earlier
    // content is replaced as a whole, not added to.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

class PreferencesTest : public testing::Test {
protected:
    // MissingFileGivesDefaultsAndChangesAreSeen needs to start without a file, so none may be left
    // behind.
    void TearDown() override { std::filesystem::remove(Zel::GetPreferencesFilePath()); }
};

TEST_F(PreferencesTest, ValuesByType)
{
    WritePreferences("# switches\n"
                     "MacShowFPS = 1\n"
                     "VAREnable=YES\n"
                     "VBODisable = no\n"
                     "DisplayFullScreen = false\n"
                     "ZelForceMilesOff = maybe\n"
                     "ATIMagic = 48\n"
                     "Negative = -7\n"
                     "Huge = 99999999999\n"
                     "Fraction = 1.5\n"
                     "Empty =\n");
    struct BoolCase {
        const char* key;
        bool defaultValue;
        bool expected;
    };
    // Words count in either letter case, and any whole number other than 0 is true, as with 48 and
    // -7. "maybe" is tried with both defaults to show that the default is returned and not a fixed
    // answer.
    const BoolCase bools[] = {
        {"MacShowFPS", false, true},       {"VAREnable", false, true},
        {"VBODisable", true, false},       {"DisplayFullScreen", true, false},
        {"ATIMagic", false, true},         {"Negative", false, true},
        {"ZelForceMilesOff", false, false}, {"ZelForceMilesOff", true, true},
        {"Fraction", true, true},          {"Empty", true, true},
        {"DontMoveCursor", true, true},    {"# switches", false, false},
    };
    for (const BoolCase& c : bools)
        EXPECT_EQ(Zel::GetPrefBool(c.key, c.defaultValue), c.expected) << c.key;

    struct IntCase {
        const char* key;
        std::int32_t expected;
    };
    // Values that aren't whole 32-bit numbers give the default 32. "Huge" exceeds 2147483647 and
    // is not clamped, and 1.5 is not cut down to 1.
    const IntCase ints[] = {
        {"ATIMagic", 48}, {"Negative", -7}, {"MacShowFPS", 1}, {"Missing", 32},
        {"Huge", 32},     {"VAREnable", 32}, {"Fraction", 32}, {"Empty", 32},
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(Zel::GetPrefInt(c.key, 32), c.expected) << c.key;
}

TEST_F(PreferencesTest, MissingFileGivesDefaultsAndChangesAreSeen)
{
    EXPECT_FALSE(Zel::GetPrefBool("MacShowFPS", false));
    EXPECT_EQ(Zel::GetPrefInt("ATIMagic", 32), 32);

    WritePreferences("MacShowFPS = 1\n");
    EXPECT_TRUE(Zel::GetPrefBool("MacShowFPS", false));
    // No call is needed to drop old values, so a rewritten file takes effect at the next read. The
    // default is true here, so the false result must come from the file.
    WritePreferences("MacShowFPS = 0\n");
    EXPECT_FALSE(Zel::GetPrefBool("MacShowFPS", true));
}

TEST_F(PreferencesTest, FileLivesInTheConfigurationFolder)
{
    // Both variables must be set, since a string can't be built from null. The values are copied
    // because later changes to the environment may invalidate the pointers from getenv.
    const std::string configHome = std::getenv("XDG_CONFIG_HOME");
    const std::string home = std::getenv("HOME");
    const std::string before = Zel::GetPreferencesFilePath();
    EXPECT_EQ(before, configHome + "/org.zerun.engine/preferences.txt");

    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Zel::GetPreferencesFilePath(), home + "/.config/org.zerun.engine/preferences.txt");
    // An empty or relative XDG_CONFIG_HOME is treated as if it were not set, and the path falls
    // back to .config under the home folder.
    for (const char* ignored : {"", "relative/config"}) {
        setenv("XDG_CONFIG_HOME", ignored, 1);
        EXPECT_EQ(Zel::GetPreferencesFilePath(),
                  home + "/.config/org.zerun.engine/preferences.txt")
            << ignored;
    }
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
}

// Runs in a fresh copy of the test program, since the identifier can be
// replaced only once per process. Reports on stderr and removes the copy's
// private home before leaving.
void ReportApplicationIdReplacement()
{
    const std::string before = Zel::GetPreferencesFilePath();
    Zel::SetPrefsApplicationId("org.zerun.test");
    // This second replacement must have no effect, so "after" names org.zerun.test and not
    // org.zerun.other.
    Zel::SetPrefsApplicationId("org.zerun.other");
    const std::string after = Zel::GetPreferencesFilePath();
    // The path is asked for again inside the call, so the value goes to the new identifier's file.
    // Reading 2 and not the default 32 proves that the getters follow it as well.
    WritePreferences("ATIMagic = 2\n");
    std::fprintf(stderr, "before=%s after=%s value=%d\n", before.c_str(), after.c_str(),
                 Zel::GetPrefInt("ATIMagic", 32));
    // std::exit does not unwind the stack, so the fixture's TearDown won't remove anything in this
    // process.
    std::filesystem::remove_all(std::getenv("HOME"));
    std::exit(0);
}

TEST_F(PreferencesTest, ApplicationIdIsTheBundleUntilReplacedOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReportApplicationIdReplacement(), testing::ExitedWithCode(0),
                "before=[^ ]*/org\\.zerun\\.engine/preferences\\.txt "
                "after=[^ ]*/org\\.zerun\\.test/preferences\\.txt value=2");
}

} // namespace
