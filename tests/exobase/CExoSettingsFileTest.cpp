/*
 * Drives the settings reader and writer against a real file in the application support folder and
 * compares the bytes on disk, the text read back and the warnings log with expected values. The
 * fixture clears the settings file and its ".tmp" neighbour around each test, so a test starts
 * with neither. Tests put raw contents in place with WriteFile, act through a settings object,
 * then look at the disk with ReadFile. Because a settings object answers from a cache, a fresh
 * object is used wherever the disk itself must be read. Failures are provoked by placing folders
 * where files should go.
 */
#include "exobase/CExoSettingsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "exobase/CExoSystem.h"
#include "platform/Preferences.h"
#include "platform/WinRuntime.h"
#include "support/WarningsLog.h"

namespace {

using namespace std::string_view_literals;

// Written in Windows form with a folder token in braces. The settings class gets this string as it
// stands, and the log messages repeat it, while DevicePath turns it into the path the host file
// system uses.
constexpr const char* kFileName = "{kApplicationSupportFolderType}\\settingstest.ini";
// No test here creates this file, so a read from it misses unless the key is one that is answered
// without a file.
constexpr const char* kOtherFileName = "{kApplicationSupportFolderType}\\none.ini";

// Runs while the fixture's members are initialised. EXPECT_TRUE is used because ASSERT_TRUE
// contains a plain return and cannot stand in a function that returns a value. The buffer is
// local, but the returned path holds its own copy of the characters.
std::filesystem::path DevicePath(const char* name)
{
    char path[Zel::kMaxPathBuffer];
    EXPECT_TRUE(Zel::TranslateWindowsPathChecked(name, path, sizeof(path)));
    return path;
}

// Owns the two paths the tests work on. Both exist before SetUp runs, because they are initialised
// with the fixture object.
class SettingsFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // An output stream does not create folders, so without this step WriteFile would fail
        // without a word on a machine where the folder is absent.
        std::filesystem::create_directories(m_path.parent_path());
        // remove_all rather than remove, because some tests put a folder at one of these paths. It
        // also accepts a path where nothing exists.
        std::filesystem::remove_all(m_path);
        std::filesystem::remove_all(m_temporaryPath);
    }

    void TearDown() override
    {
        std::filesystem::remove_all(m_path);
        std::filesystem::remove_all(m_temporaryPath);
    }

    void WriteFile(const std::string& contents) const
    {
        // Binary mode and the string's own length carry "\r\n" and zero bytes to disk unchanged.
        // The temporary stream closes at the end of the statement, so the contents are on disk
        // when this returns.
        std::ofstream(m_path, std::ios::binary) << contents;
    }

    // A missing file gives an empty string, the same as an empty file, so tests that care about
    // the difference ask std::filesystem::exists.
    std::string ReadFile() const
    {
        std::ifstream file(m_path, std::ios::binary);
        std::ostringstream contents;
        contents << file.rdbuf();
        return contents.str();
    }

    const std::filesystem::path m_path = DevicePath(kFileName);
    // Must stay declared after m_path, since members are initialised in order of declaration and
    // this one is built from it.
    const std::filesystem::path m_temporaryPath = m_path.string() + ".tmp";
};

TEST_F(SettingsFileTest, ReadsTheFirstMatchingKeyOfTheFirstMatchingSection)
{
    struct Case {
        const char* contents;
        const char* section;
        const char* key;
        bool found;
        const char* value;
    };
    // A line is split at its first '=' and nothing is trimmed: "Key = 5" has the key "Key " and
    // the value " 5", so asking for "Key" misses. A second '=' belongs to the value, and so does a
    // '\r' before the newline. Names are compared with case, and text after the closing ']' of a
    // header is ignored.
    const Case cases[] = {
        {"a=1\n", "S", "a", false, ""},
        {"[S]\nKey = 5\n", "S", "Key", false, ""},
        {"[S]\nKey = 5\n", "S", "Key ", true, " 5"},
        {"[S]\nA=b=c\n", "S", "A", true, "b=c"},
        {"[S]\r\nX=1\r\n", "S", "X", true, "1\r"},
        {"[s]\nX=1\n", "S", "X", false, ""},
        {"[S]\nx=1\n", "S", "X", false, ""},
        {"lost=0\n[S]\nX=1\n[T]\nX=2\n", "T", "X", true, "2"},
        {"[S]\nX=1\nX=2\n[S]\nX=3\n", "S", "X", true, "1"},
        {"[S] comment\nnote\n\nX=4", "S", "X", true, "4"},
        {"[S]\nX=\n", "S", "X", true, ""},
        {"[S\nX=1\n", "S", "X", false, ""},
        {"[S]\nX=1\n[T]\n", "T", "X", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        WriteFile(c.contents);
        // A new object for each case, as one kept from the case before would answer from its
        // cache.
        CExoSettingsFile settings;
        // The text is filled beforehand to show that a failed read leaves the caller's value
        // alone.
        CExoText value("unchanged");
        EXPECT_EQ(settings.ReadEntry(value, kFileName, c.section, c.key), c.found);
        EXPECT_STREQ(value.GetChars(), c.found ? c.value : "unchanged");
    }
}

TEST_F(SettingsFileTest, WriteChangesOnlyItsEntry)
{
    struct Case {
        std::string_view contents;  // null data: no file
        const char* section;
        const char* key;
        const char* value;
        const char* expected;
    };
    // A new key goes directly under its header, ahead of the existing keys. A new section goes to
    // the end after one added newline: that newline merely ends the line in "[S]\nX=1", but would
    // leave a blank line after a file that already ends in one. Lines before the first section are
    // lost on writing, and a line with a zero byte is cut there, so "A=1\0junk" becomes "A=1".
    const Case cases[] = {
        {{}, "Sound Options", "Disable Sound", "0", "\n[Sound Options]\nDisable Sound=0\n"},
        {"a=1\n", "Game Options", "X", "2", "\n[Game Options]\nX=2\n"},
        {"[S]\nX=1\nY=2\n", "S", "Z", "3", "[S]\nZ=3\nX=1\nY=2\n"},
        {"[A]\r\nK=1\r\n\n[S]\n# note\nX=1\n\n[T]\nX=5\n", "S", "X", "9",
         "[A]\r\nK=1\r\n\n[S]\n# note\nX=9\n\n[T]\nX=5\n"},
        {"[S]\nX=1\nX=2\n", "S", "X", "3", "[S]\nX=3\nX=2\n"},
        {"[S]\nX=1", "T", "Y", "a=b", "[S]\nX=1\n[T]\nY=a=b\n"},
        {"[S]", "S", "X", "1", "[S]\nX=1\n"},
        {"[S]\nA=1\0junk\nB=2\n"sv, "S", "C", "3", "[S]\nC=3\nA=1\nB=2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::filesystem::remove(m_path);
        if (c.contents.data() != nullptr) {
            WriteFile(std::string(c.contents));
        }
        CExoSettingsFile settings;
        EXPECT_TRUE(settings.WriteEntry(c.value, kFileName, c.section, c.key));
        EXPECT_EQ(ReadFile(), c.expected);
        // The new contents pass through the ".tmp" file, which must be gone once the write has
        // succeeded.
        EXPECT_FALSE(std::filesystem::exists(m_temporaryPath));

        // The object that wrote and a new object that has to read the disk must give the same
        // value, or cache and file have drifted apart.
        CExoText cached;
        EXPECT_TRUE(settings.ReadEntry(cached, kFileName, c.section, c.key));
        CExoText reread;
        EXPECT_TRUE(CExoSettingsFile().ReadEntry(reread, kFileName, c.section, c.key));
        EXPECT_STREQ(cached.GetChars(), c.value);
        EXPECT_STREQ(reread.GetChars(), c.value);
    }
}

TEST_F(SettingsFileTest, ABatchKeepsItsOrderForNewKeysAndIsWrittenWholeOrNotAtAll)
{
    WriteFile("[S]\nX=1\n[T]\nY=2\n");
    CExoSettingsFile settings;
    // A and B are both new in S and must end up under the header in batch order; putting each one
    // directly under the header in turn would give B before A. U does not exist yet, so it is made
    // once and takes both C and D. X and Y are changed where they stand.
    EXPECT_TRUE(settings.WriteEntries(kFileName, {{"S", "A", "a"}, {"U", "C", "c"}, {"S", "X", "9"},
                                                  {"S", "B", "b"}, {"U", "D", "d"}, {"T", "Y", "8"}}));
    EXPECT_EQ(ReadFile(), "[S]\nA=a\nB=b\nX=9\n[T]\nY=8\n\n[U]\nC=c\nD=d\n");
    EXPECT_FALSE(std::filesystem::exists(m_temporaryPath));

    // One entry the file could not give back refuses the whole batch.
    EXPECT_FALSE(settings.WriteEntries(kFileName, {{"S", "A", "changed"}, {"S", "K=", "1"}}));
    // The first entry of the refused batch was valid by itself, yet A must still be "a".
    EXPECT_EQ(ReadFile(), "[S]\nA=a\nB=b\nX=9\n[T]\nY=8\n\n[U]\nC=c\nD=d\n");
}

TEST_F(SettingsFileTest, MissingFileReadsEmptyAndIsNotCreated)
{
    CExoSettingsFile settings;
    CExoText value;
    EXPECT_FALSE(settings.ReadEntry(value, kFileName, "Game Options", "EnableCheats"));
    EXPECT_FALSE(std::filesystem::exists(m_path));
}

TEST_F(SettingsFileTest, DisplayKeysAreAnsweredWithoutTheFile)
{
    // The file says 0 for two of these keys, so an answer of "1" cannot have come from it. The
    // loop also names another file and an unknown section, neither of which matters for these
    // keys.
    WriteFile("[Graphics Options]\nAllowWindowedMode=0\nFullScreen=0\n");
    CExoSettingsFile settings;
    for (const char* key : {"AllowWindowedMode", "AllowHighMonitorFrequency", "FullScreen"}) {
        CExoText value;
        EXPECT_TRUE(settings.ReadEntry(value, kOtherFileName, "Any", key));
        EXPECT_STREQ(value.GetChars(), "1") << key;
    }

    const std::filesystem::path preferences = Zel::GetPreferencesFilePath();
    std::filesystem::create_directories(preferences.parent_path());
    // The preferences change only after the same object has answered "1", so that earlier answer
    // must not be held over.
    std::ofstream(preferences) << "DisplayFullScreen = false\n";
    CExoText value;
    EXPECT_TRUE(settings.ReadEntry(value, kFileName, "Graphics Options", "FullScreen"));
    EXPECT_STREQ(value.GetChars(), "0");
    // Left in place, this file would change the display answers seen by later tests. The checks
    // above are EXPECT ones, which go on after a failure, so the removal is still reached.
    std::filesystem::remove(preferences);
}

TEST_F(SettingsFileTest, CacheHoldsOneFileUntilAnotherIsNamedOrItIsCleared)
{
    WriteFile("[S]\nX=1\n");
    CExoSettingsFileInternal settings;
    CExoText value;
    ASSERT_TRUE(settings.ReadEntry(value, kFileName, "S", "X"));

    // A change made behind the cache's back is not seen, also under the
    // same name in another case.
    WriteFile("[S]\nX=2\n");
    ASSERT_TRUE(settings.ReadEntry(value, "{KAPPLICATIONSUPPORTFOLDERTYPE}\\SETTINGSTEST.INI", "S",
                                   "X"));
    EXPECT_STREQ(value.GetChars(), "1");

    // The disk has held X=2 since the rewrite above; clearing is what makes the next read look at
    // it.
    settings.ClearCache();
    ASSERT_TRUE(settings.ReadEntry(value, kFileName, "S", "X"));
    EXPECT_STREQ(value.GetChars(), "2");

    // Naming another file drops the cache.
    WriteFile("[S]\nX=3\n");
    // The read misses, but it still displaces the cached file, so the read after it has to go to
    // disk and finds 3.
    EXPECT_FALSE(settings.ReadEntry(value, kOtherFileName, "S", "X"));
    ASSERT_TRUE(settings.ReadEntry(value, kFileName, "S", "X"));
    EXPECT_STREQ(value.GetChars(), "3");
}

TEST_F(SettingsFileTest, FailedWriteLeavesTheOldFileIntact)
{
    WriteFile("[S]\nX=1\n");
    // A folder where the new copy would go makes the write fail.
    std::filesystem::create_directory(m_temporaryPath);

    CExoSettingsFile settings;
    EXPECT_FALSE(settings.WriteEntry("2", kFileName, "S", "X"));
    // The old contents survive because the new text is written to the ".tmp" path first, and that
    // step is the one that fails.
    EXPECT_EQ(ReadFile(), "[S]\nX=1\n");
    // The cache keeps the change.
    CExoText value;
    // Object and disk now disagree: this object answers 2 while the file holds 1. Only the false
    // returned by WriteEntry tells the caller so.
    EXPECT_TRUE(settings.ReadEntry(value, kFileName, "S", "X"));
    EXPECT_STREQ(value.GetChars(), "2");
}

TEST_F(SettingsFileTest, FileThatCannotBeReadIsNotReplaced)
{
    // A folder at the path stands for a file that exists but cannot be opened. This must not be
    // taken for a missing file, which a write would simply create.
    std::filesystem::create_directory(m_path);
    CExoSettingsFile settings;
    CExoText value;
    EXPECT_FALSE(settings.ReadEntry(value, kFileName, "S", "X"));
    EXPECT_FALSE(settings.WriteEntry("1", kFileName, "S", "X"));
    EXPECT_TRUE(std::filesystem::is_directory(m_path));
}

TEST_F(SettingsFileTest, EntriesThatWouldNotReadBackAreRefused)
{
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each of these would change the structure of the file. Key "a=b" with value "1" would read
    // back as key "a" with value "b=1", "[X" would look like a header, "a]b" would end the header
    // after "a", and the newline in the last value would open a section T.
    const Case cases[] = {
        {"a]b", "X", "1"}, {"a\nb", "X", "1"}, {"S", "a=b", "1"},
        {"S", "[X", "1"},  {"S", "X\n", "1"},  {"S", "X", "1\n[T]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.section << "/" << c.key << "/" << c.value);
        EXPECT_FALSE(CExoSettingsFile().WriteEntry(c.value, kFileName, c.section, c.key));
        // The refusal comes before the disk is touched, so not even an empty file appears.
        EXPECT_FALSE(std::filesystem::exists(m_path));
    }
}

} // namespace

// A damaged settings file is named in the warnings log with what was wrong;
// what can still be read is read.
TEST_F(SettingsFileTest, ADamagedFileIsNamedInTheWarningsLog)
{
    CExoSystem system;
    SetExoSystem(&system);
    struct Case {
        std::string_view contents;
        const char* warning;
        bool found;
    };
    const Case cases[] = {
        {"\x7f\x01garbage\n[S]\nX=1\n", "1 lines stand before the first section and are dropped (first: line 1)", true},
        {"[S]\nX=1\n\x02\0\x9a\n"sv, "1 lines hold a zero byte and are cut there (first: line 3)", true},
        {"[S\nX=1\n[T\n", "2 section headers lack their closing ']' and name no section (first: line 1)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        // The log is emptied for each case so that a message from an earlier one cannot satisfy
        // the search.
        Zel::remove(kWarningsLogFileName);
        WriteFile(std::string(c.contents));
        CExoText value;
        EXPECT_EQ(CExoSettingsFile().ReadEntry(value, kFileName, "S", "X"), c.found);
        EXPECT_NE(Zel::Test::ReadWarningsLog().find(std::string("Settings file ") + kFileName + ": " + c.warning),
                  std::string::npos)
            << Zel::Test::ReadWarningsLog();
    }

    // An intact file says nothing; nor does a missing one.
    Zel::remove(kWarningsLogFileName);
    // Blank lines before the first section, a comment and a line without '=' are all ordinary
    // contents and must not be counted as damage.
    WriteFile("\n\r\n[S]\n; kept\nnote\nX=1\n");
    CExoText value;
    EXPECT_TRUE(CExoSettingsFile().ReadEntry(value, kFileName, "S", "X"));
    EXPECT_FALSE(CExoSettingsFile().ReadEntry(value, kOtherFileName, "S", "X"));
    EXPECT_EQ(Zel::Test::ReadWarningsLog().find("Settings file"), std::string::npos) << Zel::Test::ReadWarningsLog();

    // A file that cannot be opened, and a write that cannot land.
    std::filesystem::remove(m_path);
    std::filesystem::create_directory(m_path);
    EXPECT_FALSE(CExoSettingsFile().WriteEntry("1", kFileName, "S", "X"));
    EXPECT_NE(Zel::Test::ReadWarningsLog().find(std::string("Settings file ") + kFileName + ": cannot be"),
              std::string::npos)
        << Zel::Test::ReadWarningsLog();
    std::filesystem::remove(m_path);
    WriteFile("[S]\nX=1\n");
    std::filesystem::create_directory(m_temporaryPath);
    // The failed write above has already logged a message for this file name, so the log is
    // emptied before the next check.
    Zel::remove(kWarningsLogFileName);
    EXPECT_FALSE(CExoSettingsFile().WriteEntry("2", kFileName, "S", "X"));
    EXPECT_NE(Zel::Test::ReadWarningsLog().find(std::string("Settings file ") + kFileName +
                                                ": cannot be written; the file on disk is left as it was"),
              std::string::npos)
        << Zel::Test::ReadWarningsLog();
    Zel::remove(kWarningsLogFileName);
    // The registered pointer refers to a local object and has to be reset before that object goes
    // out of scope.
    SetExoSystem(nullptr);
}
