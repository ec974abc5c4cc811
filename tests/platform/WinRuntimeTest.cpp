/*
 * Checks Windows-style path, file, string, formatting and random-number calls on this platform.
 * The path tests look at the translated text alone; the FileCallsTest tests then pass such names
 * to the file calls and look at the disk through std::filesystem to see where they landed.
 * Failures are told apart by errno, which is cleared before each call whose errno is checked. The
 * random generator and the invalid-parameter handler keep state between calls, so tests reseed the
 * one and restore the other.
 */
#include "platform/WinRuntime.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/AppIdentity.h"

namespace {

namespace fs = std::filesystem;

// Where the folder tokens lead in this run (the test home's data folder).
std::string ApplicationFolder()
{
    std::string folder = std::getenv("XDG_DATA_HOME");
    // An empty application name adds nothing, so the folder then has no slash at its end.
    if (!Zel::GetAppNameForFiles().empty())
        folder += "/" + Zel::GetAppNameForFiles();
    return folder;
}

// Folds a refusal into the text "<refused>", so that a table can compare one string and a failure
// shows which of the two happened.
std::string Translate(const char* name)
{
    char destination[Zel::kMaxPathBuffer];
    return Zel::TranslateWindowsPathChecked(name, destination, sizeof(destination))
               ? destination
               : "<refused>";
}

TEST(TranslateWindowsPath, TurnsWindowsNamesIntoDevicePaths)
{
    const std::string app = ApplicationFolder();
    struct Case {
        const char* name;
        std::string expected;
    };
    // A folder token is matched in any case and replaced without adding a separator, so
    // "{kDocumentsFolderType}SAVES" joins directly onto the folder's name. An unknown token stays
    // as ordinary lower-cased text. A leading alias is dropped with its colon:
    // "C:\\Saves\\Game.sav" becomes "/saves/game.sav". Dots count as a parent folder only when a
    // whole part is "..", so "..b", "..." and "c.." pass.
    const Case cases[] = {
        {"{kApplicationSupportFolderType}\\vovizaz.ini", app + "/vovizaz.ini"},
        {"{kDocumentsFolderType}SAVES\\A.TXT", app + "saves/a.txt"},
        {"{KLOGSFOLDERTYPE}\\Logs\\X.txt", app + "/logs/x.txt"},
        {"{kTemporaryFolderType}\\temp\\", app + "/temp/"},
        {"{kUnknownFolderType}\\x", "{kunknownfoldertype}/x"},
        {"HD0:Data\\File.2DA", "data/file.2da"},
        {"C:\\Saves\\Game.sav", "/saves/game.sav"},
        {".\\modules\\Area01.mod", "./modules/area01.mod"},
        {"MODULES:\\x", "/x"},
        {"a\\..b\\...\\c..", "a/..b/.../c.."},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Translate(c.name), c.expected) << c.name;
}

TEST(TranslateWindowsPath, RefusesColonsAfterTheLeadingAliasAndParentFolders)
{
    // Only a colon that ends a leading alias is accepted: "SAVES:a:b" fails on its second one, and
    // "saves\\x:y.sav" on a colon behind a separator. A ".." part is refused wherever it stands,
    // even in "a/../b", which would stay inside its folder, and also directly behind an alias.
    const char* const refused[] = {
        "SAVES:a:b",
        "saves\\x:y.sav",
        "{kApplicationSupportFolderType}\\saves\\000001 - A:B",
        "..\\x",
        "HD0:..",
        "a/../b",
        "{kApplicationSupportFolderType}\\saves\\..\\..\\etc\\passwd",
        "C:\\Saves\\..",
    };
    for (const char* name : refused) {
        // The old text makes it visible that a refusal empties the destination instead of leaving
        // it as it was.
        char destination[Zel::kMaxPathBuffer] = "untouched";
        errno = 0;
        EXPECT_FALSE(Zel::TranslateWindowsPathChecked(name, destination, sizeof(destination)))
            << name;
        EXPECT_EQ(errno, EINVAL) << name;
        EXPECT_STREQ(destination, "") << name;
    }
}

TEST(TranslateWindowsPath, NeverWritesPastTheDestination)
{
    struct Case {
        std::size_t nameLength;
        std::size_t size;
        bool fits;
    };
    // The size includes the terminator: three letters fit into 4 bytes, four letters do not.
    const Case cases[] = {
        {Zel::kMaxPathBuffer - 1, Zel::kMaxPathBuffer, true},
        {Zel::kMaxPathBuffer, Zel::kMaxPathBuffer, false},
        {5000, Zel::kMaxPathBuffer, false},
        {3, 4, true},
        {4, 4, false},
    };
    for (const Case& c : cases) {
        const std::string name(c.nameLength, 'A');
        // One byte more than the call is told about, kept as a guard at index size.
        std::vector<char> destination(c.size + 1, '#');
        errno = 0;
        EXPECT_EQ(Zel::TranslateWindowsPathChecked(name.c_str(), destination.data(), c.size),
                  c.fits)
            << c.nameLength;
        EXPECT_EQ(destination[c.size], '#') << "wrote past the buffer for " << c.nameLength;
        // A name that does not fit leaves an empty string, not a cut path, which could name a
        // different file.
        EXPECT_EQ(std::strlen(destination.data()), c.fits ? c.nameLength : 0);
        if (!c.fits)
            EXPECT_EQ(errno, ENAMETOOLONG);
    }
}

TEST(TranslateWindowsPath, UncheckedFormLeavesBadArgumentsAloneAndEmptiesRefusals)
{
    char destination[Zel::kMaxPathBuffer] = "untouched";
    // A null name leaves the destination's earlier text in place, unlike a refused name, which
    // empties it.
    Zel::TranslateWindowsPath(nullptr, destination);
    EXPECT_STREQ(destination, "untouched");

    char same[Zel::kMaxPathBuffer] = "HD0:A\\B";
    // Translating a buffer onto itself changes nothing, so the text keeps its alias, backslash and
    // capitals.
    Zel::TranslateWindowsPath(same, same);
    EXPECT_STREQ(same, "HD0:A\\B");

    Zel::TranslateWindowsPath("HD0:A\\B", destination);
    EXPECT_STREQ(destination, "a/b");
    // No result is read from this form; the emptied destination is the sign of a refusal, here for
    // a parent folder and below for a name twice the buffer's length.
    Zel::TranslateWindowsPath("HD0:..\\B", destination);
    EXPECT_STREQ(destination, "");
    Zel::TranslateWindowsPath(std::string(2 * Zel::kMaxPathBuffer, 'x').c_str(), destination);
    EXPECT_STREQ(destination, "");
}

// A fresh folder in the test run's private home.
class FileCallsTest : public testing::Test {
protected:
    void SetUp() override
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        // Naming the folder after the running test keeps the tests apart; removing it first clears
        // what an earlier run left.
        root = fs::path(std::getenv("HOME")) / "files" / test->name();
        fs::remove_all(root);
        fs::create_directories(root);
        // Unlike root, this folder is shared by the tests and not emptied here, so each test uses
        // subfolder names of its own below it.
        app = ApplicationFolder();
        fs::create_directories(app);
    }

    fs::path root;
    fs::path app;
};

TEST_F(FileCallsTest, MakeDirectoriesCreatesEveryMissingFolder)
{
    // Nothing has to be made for an empty path or the root, which counts as success; only null
    // fails.
    EXPECT_TRUE(Zel::MakeDirectories(""));
    EXPECT_TRUE(Zel::MakeDirectories("/"));
    EXPECT_FALSE(Zel::MakeDirectories(nullptr));

    // A slash at the end is accepted and does not ask for one more folder.
    EXPECT_TRUE(Zel::MakeDirectories((root / "a/b/").c_str()));
    EXPECT_TRUE(fs::is_directory(root / "a"));
    EXPECT_TRUE(fs::is_directory(root / "a/b"));
    EXPECT_TRUE(Zel::MakeDirectories((root / "a/b").c_str())) << "an existing folder is fine";

    EXPECT_TRUE(Zel::MakeDirectories((root / "x/y/z").c_str()));
    EXPECT_TRUE(fs::is_directory(root / "x/y/z"));

    // A plain file stands in the way both of a folder with its own name and of any folder below
    // it.
    std::FILE* blocker = std::fopen((root / "file").c_str(), "w");
    ASSERT_NE(blocker, nullptr);
    std::fclose(blocker);
    EXPECT_FALSE(Zel::MakeDirectories((root / "file").c_str())) << "a file is not a folder";
    EXPECT_FALSE(Zel::MakeDirectories((root / "file/sub").c_str()));
}

TEST_F(FileCallsTest, FopenForWritingCreatesMissingFoldersButReadingDoesNot)
{
    // All three folders are missing at first in a clean home, and the file appears under the
    // lower-cased names.
    std::FILE* file = Zel::fopen("{kApplicationSupportFolderType}\\One\\Two\\Three\\New.TXT", "w");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fputs("data", file), 1);
    std::fclose(file);
    EXPECT_EQ(fs::file_size(app / "one/two/three/new.txt"), 4u);

    errno = 0;
    EXPECT_EQ(Zel::fopen("{kApplicationSupportFolderType}\\Four\\Five\\Six\\Old.txt", "r"),
              nullptr);
    EXPECT_EQ(errno, ENOENT);
    // Looking for the topmost missing folder shows that the failed read made no part of the path.
    EXPECT_FALSE(fs::exists(app / "four"));

    // Append mode may create a file, so it makes missing folders just as "w" does.
    file = Zel::fopen("{kApplicationSupportFolderType}\\Seven\\Log.txt", "a");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_TRUE(fs::exists(app / "seven/log.txt"));
}

TEST_F(FileCallsTest, FileCallsRefuseUnsafeNamesWithoutTouchingTheDisk)
{
    // A folder no other test of the program makes: the check below sees
    // only what these calls did.
    const char* const name = "{kApplicationSupportFolderType}\\Refusals\\..\\Escaped\\x.txt";
    fs::remove_all(app / "refusals");
    fs::remove_all(app / "escaped");
    struct stat information{};
    std::string translated = "previous";

    errno = 0;
    EXPECT_EQ(Zel::fopen(name, "w"), nullptr);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(fs::exists(app / "escaped"));
    EXPECT_FALSE(fs::exists(app / "refusals"));

    // EINVAL shows that the name itself was refused; had it reached the disk, the missing file
    // would have given ENOENT.
    errno = 0;
    EXPECT_EQ(Zel::stat(name, &information), -1);
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_EQ(Zel::remove(name), -1);
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_EQ(Zel::chmod(name, 0644), -1);
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_EQ(Zel::TranslateAndStat(name, &translated, nullptr), -1);
    EXPECT_EQ(errno, EINVAL);
    // The refused name also clears the output string, so no earlier path is left for a caller to
    // use.
    EXPECT_EQ(translated, "");
}

TEST_F(FileCallsTest, StatRenameChmodAndRemoveWorkOnWindowsNames)
{
    std::FILE* file = Zel::fopen("{kApplicationSupportFolderType}\\Calls\\First.txt", "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);

    std::string translated;
    // Starts as true so that the false expected for a file must have been written by the call.
    bool isDirectory = true;
    EXPECT_EQ(Zel::TranslateAndStat("{kApplicationSupportFolderType}\\CALLS\\FIRST.TXT",
                                    &translated, &isDirectory),
              0);
    EXPECT_EQ(translated, (app / "calls/first.txt").string());
    EXPECT_FALSE(isDirectory);
    EXPECT_EQ(Zel::TranslateAndStat("{kApplicationSupportFolderType}\\Calls", &translated,
                                    &isDirectory),
              0);
    EXPECT_TRUE(isDirectory);
    // The translated path is filled in even though nothing exists there, so a caller can still use
    // it after the -1.
    EXPECT_EQ(Zel::TranslateAndStat("{kApplicationSupportFolderType}\\Calls\\None", &translated,
                                    nullptr),
              -1);
    EXPECT_EQ(translated, (app / "calls/none").string());
    // This folder exists, so the -1 comes from the missing output string and not from the path.
    EXPECT_EQ(Zel::TranslateAndStat("{kApplicationSupportFolderType}\\Calls", nullptr, nullptr),
              -1);

    EXPECT_EQ(Zel::chmod("{kApplicationSupportFolderType}\\Calls\\First.txt", 0600), 0);
    struct stat information{};
    ASSERT_EQ(Zel::stat("{kApplicationSupportFolderType}\\Calls\\First.txt", &information), 0);
    // The mask removes the file type bits, which st_mode holds next to the permissions.
    EXPECT_EQ(information.st_mode & 0777, 0600u);

    // The outcome is judged by the disk alone: the old name must be gone and the new one present.
    Zel::rename("{kApplicationSupportFolderType}\\Calls\\First.txt",
                "{kApplicationSupportFolderType}\\Calls\\Second.txt");
    EXPECT_FALSE(fs::exists(app / "calls/first.txt"));
    EXPECT_TRUE(fs::exists(app / "calls/second.txt"));

    EXPECT_EQ(Zel::remove("{kApplicationSupportFolderType}\\Calls\\Second.txt"), 0);
    EXPECT_FALSE(fs::exists(app / "calls/second.txt"));
}

TEST_F(FileCallsTest, GetFileLengthKeepsThePosition)
{
    std::FILE* file = std::fopen((root / "ten").c_str(), "w+");
    ASSERT_NE(file, nullptr);
    std::fputs("0123456789", file);
    // Position 3 is neither the start nor the end, so a call that measured by seeking and did not
    // return would be noticed.
    std::fseek(file, 3, SEEK_SET);
    EXPECT_EQ(Zel::GetFileLength(file), 10);
    EXPECT_EQ(std::ftell(file), 3);
    std::fclose(file);
    EXPECT_EQ(Zel::GetFileLength(nullptr), -1);
}

TEST(HasExtension, MatchesADottedSuffixInAnyCase)
{
    struct Case {
        const char* path;
        const char* extension;
        bool expected;
    };
    // The character before the extension must be a dot: "tga" and "filetga" fail, ".tga" passes,
    // and "ga" fails on "file.tga" because a t stands before it. A null path or extension gives
    // false.
    const Case cases[] = {
        {"file.tga", "TGA", true},  {"FILE.TGA", "tga", true},   {"tga", "tga", false},
        {".tga", "tga", true},      {"filetga", "tga", false},   {"file.tgax", "tga", false},
        {"a/b.2da", "2da", true},   {"file.tga", "ga", false},   {nullptr, "tga", false},
        {"file.tga", nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zel::HasExtension(c.path, c.extension), c.expected)
            << (c.path ? c.path : "null") << " " << (c.extension ? c.extension : "null");
}

TEST(CaseInsensitiveCompare, StricmpAndStrnicmpGiveMinusOneZeroOrOne)
{
    struct Case {
        const char* a;
        const char* b;
        int n; // for _strnicmp
        int stricmp;
        int strnicmp;
    };
    // Results are reduced to their sign, so "abcd" against "abc" gives 1 and not the byte
    // difference. A count of zero or less compares nothing and gives 0, a count of 3 stops before
    // the d of "abcd", and 100 stops at the terminator. As a signed value \xC0 is -64, below the
    // 97 of 'a'.
    const Case cases[] = {
        {"ABC", "abd", 3, -1, -1},
        {"abc", "ABC", 3, 0, 0},
        {"abcd", "abc", 4, 1, 1},
        {"abc", "abcd", 3, -1, 0},
        {"", "", 1, 0, 0},
        {"ABCx", "abcy", 0, -1, 0},
        {"ABCx", "abcy", -5, -1, 0},
        {"abc", "ABC", 100, 0, 0},
        // Bytes above 127 compare as negative signed values.
        {"\xC0", "a", 1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(_stricmp(c.a, c.b), c.stricmp) << c.a << " " << c.b;
        EXPECT_EQ(_strnicmp(c.a, c.b, c.n), c.strnicmp) << c.a << " " << c.b << " " << c.n;
    }
}

struct ReportedParameter {
    std::wstring expression;
    std::wstring function;
    std::wstring file;
    unsigned int line = 0;
    int calls = 0;
};
// Global because the handler is a plain function pointer and has no argument for passing context.
ReportedParameter g_reported;

void RecordInvalidParameter(const wchar_t* expression, const wchar_t* function,
                            const wchar_t* file, unsigned int line)
{
    // The new value is built in full before it is assigned, so calls still reads the old count and
    // goes up by one.
    g_reported = {expression, function, file, line, g_reported.calls + 1};
}

TEST(CaseInsensitiveCompare, StricmpReportsANullArgumentAndGives22)
{
    struct Case {
        const char* a;
        const char* b;
        const wchar_t* expression;
        unsigned int line;
    };
    // The first argument is checked first and ends the call: two nulls give one report, for s1.
    // The line numbers are fixed values in the report and do not refer to this file.
    const Case cases[] = {
        {nullptr, "x", L"s1 != NULL", 299},
        {"x", nullptr, L"s2 != NULL", 300},
        {nullptr, nullptr, L"s1 != NULL", 299},
    };
    // The handler applies to the whole process, so the previous one is kept and put back after the
    // loop.
    const Zel::InvalidParameterHandler previous =
        Zel::SetInvalidParameterHandler(&RecordInvalidParameter);
    for (const Case& c : cases) {
        // Resetting per case makes the expected call count 1 each time.
        g_reported = {};
        errno = 0;
        EXPECT_EQ(_stricmp(c.a, c.b), 22);
        EXPECT_EQ(errno, EINVAL);
        EXPECT_EQ(g_reported.calls, 1);
        EXPECT_EQ(g_reported.expression, c.expression);
        EXPECT_EQ(g_reported.function, L"int _stricmp(const char *, const char *)");
        EXPECT_EQ(g_reported.file, L"WinRuntimeExtras");
        EXPECT_EQ(g_reported.line, c.line);
    }
    Zel::SetInvalidParameterHandler(previous);
}

TEST(CaseInsensitiveCompare, DefaultReportGoesToStandardError)
{
    // Needs the default handler in place; with RecordInvalidParameter still set, nothing would
    // reach stderr.
    testing::internal::CaptureStderr();
    EXPECT_EQ(_stricmp("x", nullptr), 22);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Invalid parameter detected in function int _stricmp(const char *, const char *). "
              "File: WinRuntimeExtras Line: 300\nExpression: s2 != NULL\n");
}

TEST(CaseConversion, StrlwrAndStruprChangeTextInPlace)
{
    // An array, not a pointer to a literal, because the calls write into it. Only ASCII letters
    // change; digits and the byte C0 stay, and the returned pointer is the argument itself.
    char text[] = "MiXed 123\xC0";
    EXPECT_EQ(_strlwr(text), text);
    EXPECT_STREQ(text, "mixed 123\xC0");
    EXPECT_EQ(_strupr(text), text);
    EXPECT_STREQ(text, "MIXED 123\xC0");
    EXPECT_EQ(_strlwr(nullptr), nullptr);
}

// Builds the va_list that _vsnprintf takes, so the tests can pass plain arguments.
int Format(char* buffer, std::size_t size, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int result = _vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    return result;
}

TEST(WindowsFormat, VsnprintfFillsTheBufferWithoutTerminatorWhenTheOutputDoesNotFit)
{
    struct Case {
        const char* text;
        std::size_t size;
        int result;
        std::string buffer; // every byte the call may write
    };
    // Unlike standard vsnprintf, output that does not fit gives -1 and not the needed length, with
    // the buffer filled to its last byte. "abcd" in 4 bytes still counts as fitting and returns 4,
    // but leaves no room for a terminator. With size 0, only empty output succeeds.
    const Case cases[] = {
        {"abc", 4, 3, std::string("abc\0", 4)},
        {"abcd", 4, 4, "abcd"},
        {"abcde", 4, -1, "abcd"},
        {"abcdefgh", 1, -1, "a"},
        {"", 1, 0, std::string("\0", 1)},
        {"x", 0, -1, ""},
        {"", 0, 0, ""},
    };
    for (const Case& c : cases) {
        std::string buffer(c.size + 1, '#');
        EXPECT_EQ(Format(buffer.data(), c.size, "%s", c.text), c.result) << c.text << " " << c.size;
        EXPECT_EQ(buffer.substr(0, c.size), c.buffer) << c.text << " " << c.size;
        EXPECT_EQ(buffer[c.size], '#') << c.text << " " << c.size;
    }

    char numbers[16];
    EXPECT_EQ(Format(numbers, sizeof(numbers), "%d-%s-%.1f", 42, "x", 1.5), 8);
    EXPECT_STREQ(numbers, "42-x-1.5");
}

TEST(ClassicRand, FollowsTheLinearCongruentialSequence)
{
    struct Case {
        unsigned int seed;
        std::vector<int> values;
    };
    // The values follow state = state * 214013 + 2531011 in 32 bits, with bits 16 to 30 as the
    // result. Seed 0 gives the state 2531011, which divided by 65536 is 38; seed 1 gives 2745024
    // and so 41.
    const Case cases[] = {
        {0, {38, 7719, 21238, 2437, 8855}},
        {1, {41, 18467, 6334, 26500, 19169}},
    };
    for (const Case& c : cases) {
        Zel::srand(c.seed);
        for (const int expected : c.values)
            EXPECT_EQ(Zel::rand(), expected) << "seed " << c.seed;
    }
}

TEST(ClassicRand, SkippingMovesOnAsThatManyDraws)
{
    for (const std::uint64_t count : {0ull, 1ull, 2ull, 5ull, 1000ull, 65537ull}) {
        Zel::srand(12345);
        for (std::uint64_t n = 0; n < count; ++n)
            Zel::rand();
        // This is the value after count draws; SkipRand from the same seed must arrive at the same
        // state and so give it next.
        const int drawn = Zel::rand();
        Zel::srand(12345);
        Zel::SkipRand(count);
        EXPECT_EQ(Zel::rand(), drawn) << count;
    }
}

TEST(ClassicRand, FillingColumnsDrawsTheSameValuesRowByRowAndLeavesTheSequenceWhereTheyEnd)
{
    // One column, the six a grass quad draws, and nine; row counts below, at
    // and past the groups of eight and of thirty-two rows, with tails.
    for (const std::size_t columnCount : {1u, 6u, 9u}) {
        // Zero rows must draw nothing, so the next value is then the first of the sequence.
        for (const std::size_t rows : {0u, 1u, 7u, 8u, 9u, 33u, 40u, 1000u}) {
            Zel::srand(777);
            // One value more than there are cells: the last is what rand must give after the fill.
            std::vector<int> drawn(rows * columnCount + 1);
            for (int& value : drawn)
                value = Zel::rand();
            Zel::srand(777);
            std::vector<std::vector<int>> filled(columnCount, std::vector<int>(rows));
            // One pointer per column, each to space for rows values. They stay valid because the
            // vectors are not resized afterwards.
            std::vector<int*> columns;
            for (std::vector<int>& column : filled)
                columns.push_back(column.data());
            Zel::FillRandColumns(columns.data(), columnCount, rows);
            for (std::size_t row = 0; row < rows; ++row)
                for (std::size_t column = 0; column < columnCount; ++column)
                    ASSERT_EQ(filled[column][row], drawn[row * columnCount + column])
                        << columnCount << " columns, " << rows << " rows: row " << row << ", column " << column;
            EXPECT_EQ(Zel::rand(), drawn.back()) << columnCount << " columns, " << rows << " rows";
        }
    }
}

TEST(SmallRuntimeCalls, StrdateAndFinite)
{
    // The date takes eight characters and a terminator, so nine bytes are the least that will do.
    char date[10];
    ASSERT_EQ(_strdate(date), date);
    ASSERT_EQ(std::strlen(date), 8u);
    EXPECT_EQ(date[2], '/');
    EXPECT_EQ(date[5], '/');
    // atoi stops at the first slash and so reads the month alone.
    const int month = std::atoi(date);
    EXPECT_GE(month, 1);
    EXPECT_LE(month, 12);

    EXPECT_TRUE(_finite(1.5));
    // The largest double is still finite; only the infinities and NaN are not.
    EXPECT_TRUE(_finite(std::numeric_limits<double>::max()));
    EXPECT_FALSE(_finite(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(_finite(-std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(_finite(std::nan("")));
}

} // namespace
