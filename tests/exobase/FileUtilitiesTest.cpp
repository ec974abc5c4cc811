/*
 * Exercises the aliased file calls against a real folder, then the shared file error text and the
 * byte order helpers. The fixture ties the alias UTIL to m_folder. A table-driven test lays out
 * files there, makes a call through an alias name, and compares both the result and the whole tree
 * left on disk, so a stray or missing entry fails as surely as a wrong return value. Where the
 * loop wipes the folder first, rows are independent; the rows that make directories build on each
 * other.
 */
#include "exobase/FileUtilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "exobase/ByteOrder.h"
#include "exobase/CExoSystem.h"
#include "support/AliasedFolderFixture.h"

namespace {

// The type picks the extension that a name resolves to: the trees expected below pair 3 with .tga,
// 10 with .txt and 2057 with .sav.
constexpr std::uint16_t kTypeTga = 3;
constexpr std::uint16_t kTypeTxt = 10;
constexpr std::uint16_t kTypeSav = 2057;
constexpr const char* kFolder = "{kApplicationSupportFolderType}\\utiltest";

using Zel::Test::DevicePath;

class FileUtilitiesTest : public Zel::Test::AliasedFolderFixture {
protected:
    FileUtilitiesTest() : AliasedFolderFixture("UTIL", kFolder) {}

    // Every path below the folder, relative to it, directories ending in '/'.
    std::set<std::string> Tree() const
    {
        // The iterator throws if m_folder does not exist, so a call under test has to leave the
        // folder itself in place. It does not descend into directory links, but is_directory
        // follows them, so a leftover link to a directory would be listed with a '/'.
        std::set<std::string> entries;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder)) {
            const std::string relative = entry.path().lexically_relative(m_folder).string();
            entries.insert(entry.is_directory() ? relative + "/" : relative);
        }
        return entries;
    }
};

TEST_F(FileUtilitiesTest, CopiesWholeFilesUnderTheTargetsType)
{
    struct Case {
        const char* label;
        const char* source;
        const char* target;
        std::uint16_t sourceType;
        std::uint16_t targetType;
        bool copied;
        std::set<std::string> tree;
    };
    // With kResourceTypeNone the target takes the source's type, so UTIL:game copied to
    // UTIL:backup gives backup.sav. Equal names are refused whatever the types: UTIL:old from .txt
    // to .sav must not produce old.sav.
    const Case cases[] = {
        {"same type", "UTIL:game", "UTIL:backup", kTypeSav, kResourceTypeNone, true,
         {"game.sav", "backup.sav", "old.txt"}},
        {"other type", "UTIL:game", "UTIL:old", kTypeSav, kTypeTxt, true,
         {"game.sav", "old.txt"}},
        {"new folder", "UTIL:game", "UTIL:sub\\copy", kTypeSav, kResourceTypeNone, true,
         {"game.sav", "old.txt", "sub/", "sub/copy.sav"}},
        {"same name", "UTIL:game", "UTIL:game", kTypeSav, kResourceTypeNone, false,
         {"game.sav", "old.txt"}},
        {"same name, other type", "UTIL:old", "UTIL:old", kTypeTxt, kTypeSav, false,
         {"game.sav", "old.txt"}},
        {"missing source", "UTIL:none", "UTIL:old", kTypeSav, kTypeTxt, false,
         {"game.sav", "old.txt"}},
        {"unknown target alias", "UTIL:game", "NOPE:x", kTypeSav, kResourceTypeNone, false,
         {"game.sav", "old.txt"}},
    };
    const std::string large(200000, 'g');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // This removes m_folder itself, so the cases rely on WriteFile creating missing parent
        // folders.
        std::filesystem::remove_all(m_folder);
        WriteFile("game.sav", large);
        WriteFile("old.txt", "old");

        EXPECT_EQ(CopyAliasedFile(c.source, c.target, c.sourceType, c.targetType), c.copied);
        EXPECT_EQ(Tree(), c.tree);
        EXPECT_EQ(ReadFile("game.sav"), large);
        if (c.copied) {
            // Resolves the target by the same rule as the copy, falling back to the source type,
            // to find the file that should now exist.
            const CExoText target = ResolveAliasedFileName(
                c.target, c.targetType == kResourceTypeNone ? c.sourceType : c.targetType);
            EXPECT_EQ(ReadFile(DevicePath(target.GetChars()).lexically_relative(m_folder)), large);
        } else if (c.tree.contains("old.txt")) {
            // A refused copy must not have truncated or overwritten the file already there.
            EXPECT_EQ(ReadFile("old.txt"), "old");
        }
    }
}

TEST_F(FileUtilitiesTest, DeletesFilesButNeverDirectories)
{
    struct Case {
        const char* name;
        std::uint16_t type;
        bool deleted;
        std::set<std::string> tree;
    };
    // A directory whose name happens to match, dir.tga for UTIL:dir, is refused, and so are
    // missing files and unknown aliases.
    const Case cases[] = {
        {"UTIL:a", kTypeTga, true, {"locked.txt", "dir.tga/"}},
        {"UTIL:locked", kTypeTxt, true, {"a.tga", "dir.tga/"}},
        {"UTIL:dir", kTypeTga, false, {"a.tga", "locked.txt", "dir.tga/"}},
        {"UTIL:missing", kTypeTga, false, {"a.tga", "locked.txt", "dir.tga/"}},
        {"NOPE:a", kTypeTga, false, {"a.tga", "locked.txt", "dir.tga/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_folder);
        WriteFile("a.tga", "a");
        WriteFile("locked.txt", "read only");
        // Read-only files must be deleted too. Windows refuses a plain delete of such a file,
        // while POSIX systems look at the permissions of the containing directory.
        std::filesystem::permissions(m_folder / "locked.txt", std::filesystem::perms::owner_read);
        std::filesystem::create_directories(m_folder / "dir.tga");

        EXPECT_EQ(DeleteAliasedFile(c.name, c.type), c.deleted);
        EXPECT_EQ(Tree(), c.tree);
    }
}

// Files of unknown types stay; names starting with '.' go.
TEST_F(FileUtilitiesTest, EmptiesDirectoriesToTheRequestedDepth)
{
    struct Case {
        const char* label;
        bool removeSubdirectories;
        bool recurse;
        std::set<std::string> tree;
    };
    // Removing subdirectories takes their contents along even with recurse off, and takes priority
    // when both flags are set. Recursing alone deletes top/sub/b.tga and top/sub/deep/c.txt but
    // keeps both directories.
    const Case cases[] = {
        {"files only", false, false,
         {"top/", "top/notes.xyz", "top/sub/", "top/sub/b.tga", "top/sub/deep/",
          "top/sub/deep/c.txt"}},
        {"recurse and keep", false, true,
         {"top/", "top/notes.xyz", "top/sub/", "top/sub/deep/"}},
        {"remove subdirectories", true, false, {"top/", "top/notes.xyz"}},
        {"remove wins over keep", true, true, {"top/", "top/notes.xyz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(m_folder);
        WriteFile("top/a.tga", "a");
        WriteFile("top/.hidden", "h");
        WriteFile("top/notes.xyz", "kept");
        WriteFile("top/sub/b.tga", "b");
        WriteFile("top/sub/deep/c.txt", "c");

        // The call succeeds in each case although notes.xyz stays behind, so true does not mean
        // that the directory is now empty.
        EXPECT_TRUE(EmptyDirectory("UTIL:top", c.removeSubdirectories, c.recurse));
        EXPECT_EQ(Tree(), c.tree);
    }
}

TEST_F(FileUtilitiesTest, EmptyingDeletesLinksButNeverWhatTheyPointAt)
{
    namespace fs = std::filesystem;
    WriteFile("outside/keep.tga", "kept");
    // Deleting through a link must not lift the read-only state of its target, so the permissions
    // are compared again at the end.
    fs::permissions(m_folder / "outside/keep.tga", fs::perms::owner_read);
    fs::create_directories(m_folder / "top");
    fs::create_directory_symlink(m_folder / "outside", m_folder / "top/dir.tga");
    fs::create_symlink(m_folder / "outside/keep.tga", m_folder / "top/file.tga");
    // An existence check that follows links reports this one as missing, yet the link itself has
    // to go.
    fs::create_symlink(m_folder / "missing.tga", m_folder / "top/dangling.tga");

    EXPECT_TRUE(EmptyDirectory("UTIL:top", false, false));
    EXPECT_EQ(Tree(), (std::set<std::string>{"outside/", "outside/keep.tga", "top/"}));
    EXPECT_EQ(fs::status(m_folder / "outside/keep.tga").permissions(), fs::perms::owner_read);
}

TEST_F(FileUtilitiesTest, DeletesDirectoriesOnlyWhenTheyEndUpEmpty)
{
    struct Case {
        const char* label;
        const char* unknownFile;
        bool deleteFiles;
        bool removeSubdirectories;
        bool deleted;
        std::set<std::string> tree;
    };
    // A false result does not mean that nothing changed: with the unknown file present, a.tga and
    // b.tga are deleted before the leftover notes.xyz keeps both directories alive.
    const Case cases[] = {
        {"everything", nullptr, true, true, true, {}},
        {"files kept", nullptr, false, true, false,
         {"top/", "top/a.tga", "top/sub/", "top/sub/b.tga"}},
        {"subdirectory kept", nullptr, true, false, false, {"top/", "top/sub/", "top/sub/b.tga"}},
        {"unknown file", "top/sub/notes.xyz", true, true, false,
         {"top/", "top/sub/", "top/sub/notes.xyz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(m_folder);
        WriteFile("top/a.tga", "a");
        WriteFile("top/sub/b.tga", "b");
        if (c.unknownFile) {
            WriteFile(c.unknownFile, "kept");
        }
        EXPECT_EQ(DeleteDirectory("UTIL:top", c.deleteFiles, c.removeSubdirectories), c.deleted);
        EXPECT_EQ(Tree(), c.tree);
    }
    EXPECT_FALSE(DeleteDirectory("UTIL:missing", true, true));
}

TEST_F(FileUtilitiesTest, MakesNewDirectoriesOnly)
{
    struct Case {
        const char* name;
        bool made;
    };
    // The folder is not reset between rows, so order matters: the second UTIL:new fails because
    // the first made it. UTIL: fails because it names the existing folder, and a\b\c creates its
    // missing parents.
    const Case cases[] = {
        {"UTIL:new", true},
        {"UTIL:new", false},
        {"UTIL:a\\b\\c", true},
        {"UTIL:", false},
        {"NOPE:new", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MakeDirectory(c.name), c.made);
    }
    EXPECT_EQ(Tree(), (std::set<std::string>{"new/", "a/", "a/b/", "a/b/c/"}));
}

TEST_F(FileUtilitiesTest, ReportsFreeSpaceForAliasedPaths)
{
    std::uint64_t freeSpace = 0;
    EXPECT_TRUE(QueryFreeDiskSpace("UTIL:", freeSpace));
    EXPECT_GT(freeSpace, 0u);
    // A value no query wrote, to show that a failed query leaves the output alone.
    freeSpace = 7;
    EXPECT_FALSE(QueryFreeDiskSpace("NOPE:", freeSpace));
    EXPECT_EQ(freeSpace, 7u);
}

TEST(FileErrorTextTest, TakingEmptiesTheTextAndLosesNoLineAppendedMeanwhile)
{
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    // The text is shared by the whole process, so anything left by earlier calls is discarded
    // before counting.
    TakeFileErrorText();
    std::string taken;
    std::vector<std::thread> appenders;
    for (int thread = 0; thread < kThreads; ++thread) {
        appenders.emplace_back([thread] {
            for (int line = 0; line < kLines; ++line) {
                CExoText text;
                text.Format("%d:%d\n", thread, line);
                AppendFileErrorText(text);
            }
        });
    }
    // Takes run while the appenders are still writing. If reading and clearing were separate
    // steps, a line appended between them would vanish and the count would fall below 4 * 200 =
    // 800.
    for (int take = 0; take < kLines; ++take) {
        taken += TakeFileErrorText().GetChars();
    }
    for (std::thread& appender : appenders) {
        appender.join();
    }
    // Collects what arrived after the last take in the loop; only after the joins is nothing more
    // to come.
    taken += TakeFileErrorText().GetChars();
    EXPECT_TRUE(TakeFileErrorText().IsEmpty());
    EXPECT_EQ(std::count(taken.begin(), taken.end(), '\n'), kThreads * kLines);
    EXPECT_NE(taken.find("3:199\n"), std::string::npos);
}

TEST(ByteOrderTest, ValuesAreReadInPlaceFromLittleEndianData)
{
    // The alignment lets the same bytes be read through a 64-bit pointer. The lowest address holds
    // the lowest byte, so 01 02 reads as 0x0201.
    alignas(8) unsigned char data[8] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    auto* u16 = reinterpret_cast<std::uint16_t*>(data);
    auto* u32 = reinterpret_cast<std::uint32_t*>(data);
    auto* u64 = reinterpret_cast<std::uint64_t*>(data);
    EXPECT_EQ(FixByteOrderUInt16(u16), u16);
    EXPECT_EQ(*u16, 0x0201u);
    EXPECT_EQ(*FixByteOrderUInt32(u32), 0x04030201u);
    EXPECT_EQ(*FixByteOrderUInt64(u64), 0x0807060504030201u);
}

} // namespace
