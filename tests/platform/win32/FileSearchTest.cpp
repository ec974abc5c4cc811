// Directory search with Windows wildcards, folder creation and file deletion
// by Windows name, with their last-error codes.
#include "platform/win32/FileSearch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/PlatformCore.h"
#include "platform/WinRuntime.h"
#include "platform/win32/KernelServices.h"
#include "platform/win32/Threads.h"

namespace {

namespace fs = std::filesystem;

// The same folder that m_folder names on the device: tests create files through m_folder and
// search, create and delete through this Windows form.
constexpr const char* kSearchFolder = "{kApplicationSupportFolderType}\\Search";
// FILETIME counts units of 100 nanoseconds from the start of 1601; this is the start of 1970 on
// that scale.
constexpr std::uint64_t kUnixEpochAsFileTime = 116444736000000000ull;
constexpr std::uint64_t kFileTimeUnitsPerSecond = 10000000ull;

std::uint64_t AsNumber(const FILETIME& time)
{
    // The cast must come before the shift, because shifting a 32-bit value by 32 is undefined.
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

fs::path DevicePath(const std::string& windowsName)
{
    char translated[Zel::kMaxPathBuffer];
    EXPECT_TRUE(Zel::TranslateWindowsPathChecked(windowsName.c_str(), translated,
                                                 sizeof translated));
    return translated;
}

class FileSearchTest : public testing::Test {
protected:
    void SetUp() override
    {
        Zel::StartPlatform(nullptr);
        Zel::RegisterMainThread();
        m_folder = DevicePath(kSearchFolder);
        // Clears what an interrupted earlier run may have left, since the tests compare complete
        // listings.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "sub");
        // The names differ in case and length to exercise the patterns, and .hidden is there to be
        // left out. The five bytes are the size that RecordDescribesTheEntry expects.
        for (const char* name : {"ABC.TXT", "abd.txt", "ab.txt", "readme", ".hidden"})
            Write(name, "12345");
        // Tests that read the last error after a successful call must not see one left over from
        // this preparation.
        SetLastError(ERROR_SUCCESS);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(m_folder / name, std::ios::binary) << bytes;
    }

    // Every name a search hands out, in order, ending with the error of the
    // call that found no more.
    static std::vector<std::string> List(const std::string& pattern, DWORD& lastError)
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAA record{};
        const HANDLE search =
            FindFirstFileA((std::string(kSearchFolder) + "\\" + pattern).c_str(), &record);
        // A search that finds nothing has no handle to close; the caller gets an empty list and
        // the error.
        if (search == INVALID_HANDLE_VALUE) {
            lastError = GetLastError();
            return names;
        }
        // FindFirstFileA has already filled the record with the first entry, so the name is taken
        // before asking for the next.
        do
            names.emplace_back(record.cFileName);
        while (FindNextFileA(search, &record));
        // Read before FindClose, which could replace it.
        lastError = GetLastError();
        EXPECT_TRUE(FindClose(search));
        return names;
    }

    fs::path m_folder;
};

TEST_F(FileSearchTest, PatternsListTheMatchingEntries)
{
    using Names = std::vector<std::string>;
    struct Case {
        const char* pattern;
        Names expected; // after the folder entries, in any order
        bool folderEntries;
    };
    // "*.*" also matches names without a dot, such as readme, but leaves out "." and "..", which
    // "*" and "?" hand out, although ".." is longer than one character. A "?" needs a character,
    // so "ab?.txt" does not find ab.txt. The hidden file is in none of the lists.
    const Case cases[] = {
        {"*.*", {"ABC.TXT", "ab.txt", "abd.txt", "readme", "sub"}, false},
        {"*", {"ABC.TXT", "ab.txt", "abd.txt", "readme", "sub"}, true},
        {"?", {}, true},
        {"ab?.txt", {"ABC.TXT", "abd.txt"}, false},
        {"AB?.TXT", {"ABC.TXT", "abd.txt"}, false},
        {"*.txt", {"ABC.TXT", "ab.txt", "abd.txt"}, false},
        {"ab*.txt", {"ABC.TXT", "ab.txt", "abd.txt"}, false},
        {"r*e", {"readme"}, false},
        {"README", {"readme"}, false},
        {"S?B", {"sub"}, false},
    };
    for (const Case& c : cases) {
        DWORD lastError = ERROR_SUCCESS;
        Names names = List(c.pattern, lastError);
        EXPECT_EQ(lastError, ERROR_NO_MORE_FILES) << c.pattern;
        if (c.folderEntries) {
            ASSERT_GE(names.size(), 2u) << c.pattern;
            EXPECT_EQ(names[0], ".") << c.pattern;
            EXPECT_EQ(names[1], "..") << c.pattern;
            // The two folder entries must come first, so they are checked and removed before
            // sorting would move them.
            names.erase(names.begin(), names.begin() + 2);
        }
        // The order of the other entries is not part of the contract. Sorting is by byte value,
        // which puts ABC.TXT before ab.txt.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.expected) << c.pattern;
    }
}

TEST_F(FileSearchTest, RecordDescribesTheEntry)
{
    constexpr std::int64_t kModified = 1000000000;
    const utimbuf times{kModified, kModified};
    ASSERT_EQ(utime((m_folder / "readme").c_str(), &times), 0);

    WIN32_FIND_DATAA record;
    // With every byte set beforehand, the fields expected to be 0 pass only if the search really
    // writes them.
    std::memset(&record, 0x5A, sizeof record);
    const HANDLE search =
        FindFirstFileA((std::string(kSearchFolder) + "\\readme").c_str(), &record);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_STREQ(record.cFileName, "readme");
    EXPECT_EQ(record.dwFileAttributes, 0u);
    EXPECT_EQ(record.nFileSizeLow, 5u);
    EXPECT_EQ(record.nFileSizeHigh, 0u);
    EXPECT_EQ(record.dwReserved0, 0u);
    EXPECT_EQ(record.cAlternateFileName[0], '\0');
    // 1000000000 seconds are 10000000000000000 units; with the 1970 offset the result is
    // 126444736000000000.
    const std::uint64_t expected = kModified * kFileTimeUnitsPerSecond + kUnixEpochAsFileTime;
    EXPECT_EQ(AsNumber(record.ftLastWriteTime), expected);
    EXPECT_EQ(AsNumber(record.ftLastAccessTime), expected);
    EXPECT_EQ(AsNumber(record.ftCreationTime), expected);
    EXPECT_TRUE(FindClose(search));

    // The record is reused, so the size of 0 also shows that the 5 from readme was overwritten.
    const HANDLE folder = FindFirstFileA((std::string(kSearchFolder) + "\\sub").c_str(), &record);
    ASSERT_NE(folder, INVALID_HANDLE_VALUE);
    EXPECT_EQ(record.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(record.nFileSizeLow, 0u);
    EXPECT_TRUE(FindClose(folder));
}

TEST_F(FileSearchTest, NamesAreHandedOutInTheSystemCodePage)
{
    // On disk the accented letter is the two UTF-8 bytes C3 A9; the record must give it as the
    // single byte E9.
    Write("caf\xC3\xA9.txt", "");
    WIN32_FIND_DATAA record{};
    const HANDLE search = FindFirstFileA((std::string(kSearchFolder) + "\\caf*").c_str(), &record);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(record.cFileName, "caf\xE9.txt");
    FindClose(search);
}

TEST_F(FileSearchTest, FailuresSetTheirErrors)
{
    WIN32_FIND_DATAA record{};
    struct Case {
        const char* path;
        WIN32_FIND_DATAA* record;
        DWORD error;
    };
    // The first four rows are malformed calls: no record, no pattern after the last backslash, a
    // path that climbs with "..", and no path. The others are well formed but find nothing. A
    // missing folder gives the same error as an empty result, and a hidden file is not found even
    // by its exact name.
    const Case cases[] = {
        {"{kApplicationSupportFolderType}\\Search\\*", nullptr, ERROR_INVALID_PARAMETER},
        {"{kApplicationSupportFolderType}\\Search\\", &record, ERROR_INVALID_PARAMETER},
        {"{kApplicationSupportFolderType}\\..\\*", &record, ERROR_INVALID_PARAMETER},
        {nullptr, &record, ERROR_INVALID_PARAMETER},
        {"{kApplicationSupportFolderType}\\Search\\*.bmp", &record, ERROR_NO_MORE_FILES},
        {"{kApplicationSupportFolderType}\\Search\\.hidden", &record, ERROR_NO_MORE_FILES},
        {"{kApplicationSupportFolderType}\\Missing\\*", &record, ERROR_NO_MORE_FILES},
    };
    for (const Case& c : cases) {
        // Reset for each row, so that the error of the row before cannot make this one pass.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(FindFirstFileA(c.path, c.record), INVALID_HANDLE_VALUE)
            << (c.path ? c.path : "null");
        EXPECT_EQ(GetLastError(), c.error) << (c.path ? c.path : "null");
    }
}

TEST_F(FileSearchTest, HandlesThatAreNotOpenSearchesAreRefused)
{
    WIN32_FIND_DATAA record{};
    // This value did belong to an open search, so refusing it later shows that closing really ends
    // its validity.
    const HANDLE closed = FindFirstFileA((std::string(kSearchFolder) + "\\*.*").c_str(), &record);
    ASSERT_NE(closed, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(FindClose(closed));

    // A second FindClose on the same handle has to fail as cleanly as one on a handle that never
    // existed.
    for (const HANDLE handle : {INVALID_HANDLE_VALUE, HANDLE{}, closed}) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(FindNextFileA(handle, &record));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(FindClose(handle));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
}

TEST(MatchWildcardTest, ComparesLikeWindows)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // In "abcabd" against "*abd" the first try breaks off at "c", so the star has to take in more
    // and try again. For "a.b.c" the star must likewise run past the first dot to reach the final
    // ".c".
    const Case cases[] = {
        {"ABC.TXT", "ab?.txt", true},
        {"ab.txt", "ab?.txt", false},
        {"ab", "ab?.txt", false}, // a '?' never matches nothing
        {"ab", "ab*.txt", false},
        {"ab", "ab*", true},
        {"ab", "ab**", true},
        {"", "*", true},
        {"", "?", false},
        {"", "", true},
        {"a", "", false},
        {"noextension", "*.*", true},
        {"a.b.c", "*.c", true},
        {"a.b.c", "*.b", false},
        {"abcabd", "*abd", true},
        {"mississippi", "m*iss*ppi", true},
        {"mississippi", "m*iss*ppx", false},
        // Many '*' against a near miss: must end quickly.
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*a*a*a*a*a*c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zel::MatchWildcard(c.name, c.pattern), c.matches)
            << '"' << c.name << "\" ~ \"" << c.pattern << '"';
    // Null is refused even with "*", which does match an empty name.
    EXPECT_FALSE(Zel::MatchWildcard(nullptr, "*"));
    EXPECT_FALSE(Zel::MatchWildcard("a", nullptr));
}

TEST_F(FileSearchTest, CreateDirectoryMakesMissingParentsAndRefusesExistingFolders)
{
    struct Case {
        const char* path;
        bool created;
        DWORD error;
    };
    // The rows build on each other: the second repeats the first and finds its folder there. "Sub"
    // meets the existing sub despite its case, and a file of the same name blocks creation just as
    // a folder does. A file in the place of a parent gives a different error, as nothing can be
    // created inside it.
    const Case cases[] = {
        {"{kApplicationSupportFolderType}\\Search\\New\\Deeper\\Deepest", true, ERROR_SUCCESS},
        {"{kApplicationSupportFolderType}\\Search\\New\\Deeper\\Deepest", false,
         ERROR_ALREADY_EXISTS},
        {"{kApplicationSupportFolderType}\\Search\\Sub", false, ERROR_ALREADY_EXISTS},
        {"{kApplicationSupportFolderType}\\Search\\readme", false, ERROR_ALREADY_EXISTS},
        {"{kApplicationSupportFolderType}\\Search\\readme\\inner", false, ERROR_PATH_NOT_FOUND},
        {"{kApplicationSupportFolderType}\\Search\\..\\x", false, ERROR_INVALID_PARAMETER},
        {nullptr, false, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // A value that no row expects, so success too must set the error code, to ERROR_SUCCESS.
        SetLastError(0xDEAD);
        EXPECT_EQ(CreateDirectoryA(c.path, nullptr), c.created ? TRUE : FALSE)
            << (c.path ? c.path : "null");
        EXPECT_EQ(GetLastError(), c.error) << (c.path ? c.path : "null");
    }
    // The folders were asked for in mixed case but are looked up here by lower-case names.
    EXPECT_TRUE(fs::is_directory(m_folder / "new/deeper/deepest"));
}

TEST_F(FileSearchTest, DeleteFileRemovesFilesOnly)
{
    // The file on disk is abd.txt, so the name is matched without regard to case.
    ASSERT_TRUE(DeleteFileA("{kApplicationSupportFolderType}\\Search\\ABD.txt"));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_FALSE(fs::exists(m_folder / "abd.txt"));

    struct Case {
        const char* path;
        DWORD error;
    };
    // All failures here give the same code: a folder, a path with ".." and a null path count as a
    // file that is not found, whereas CreateDirectoryA reports the last two as invalid parameters.
    const Case cases[] = {
        {"{kApplicationSupportFolderType}\\Search\\abd.txt", ERROR_FILE_NOT_FOUND}, // gone
        {"{kApplicationSupportFolderType}\\Search\\Sub", ERROR_FILE_NOT_FOUND},
        {"{kApplicationSupportFolderType}\\Search\\..\\readme", ERROR_FILE_NOT_FOUND},
        {nullptr, ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(DeleteFileA(c.path)) << (c.path ? c.path : "null");
        EXPECT_EQ(GetLastError(), c.error) << (c.path ? c.path : "null");
    }
    EXPECT_TRUE(fs::is_directory(m_folder / "sub"));
}

TEST_F(FileSearchTest, DeleteFileInAFolderThatForbidsItIsAccessDenied)
{
    // File permissions do not hold the superuser back, so the deletion would succeed.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser may remove any file";
    // Removing a file needs write permission on its folder, not on the file. Read and search
    // permission stay, so readme can still be found and the failure is about access.
    ASSERT_EQ(chmod(m_folder.c_str(), S_IRUSR | S_IXUSR), 0);
    EXPECT_FALSE(DeleteFileA("{kApplicationSupportFolderType}\\Search\\readme"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Given back before the last check, because TearDown could not empty the folder without it.
    chmod(m_folder.c_str(), S_IRWXU);
    EXPECT_TRUE(fs::exists(m_folder / "readme"));
}

} // namespace
