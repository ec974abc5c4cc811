/*
 * Checks packing a folder into an archive and unpacking it again, and the names, sizes and damage
 * that make unpacking fail. The fixture gives each of its tests an empty root with an out folder
 * as the target. Archives come from ZipFolder, from DataTools::BuildZip where a test picks the
 * entry names itself, or from bytes written or altered by hand.
 */
#include "platform/ZipArchive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "datatools/ZipBuilder.h"

namespace {

namespace fs = std::filesystem;

using Zel::IsSafeZipEntryName;
using Zel::UnzipArchive;
using Zel::UnzipLimits;
using Zel::ZipFolder;
using Zel::Test::ReadFile;
using Zel::Test::WriteFile;

// Every file and folder below root, by relative name; folders map to "/".
std::map<std::string, std::string> Tree(const fs::path& root)
{
    // A sorted map makes the comparison independent of the order in which the file system lists
    // entries.
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).generic_string();
        tree[name] = entry.is_directory() ? "/" : ReadFile(entry.path());
    }
    return tree;
}

class ZipArchiveTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::path(std::getenv("XDG_DATA_HOME")) / "zip-test";
        // Emptied here as well as in TearDown, since a run that broke off may have left files
        // behind.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "out");
    }
    void TearDown() override { fs::remove_all(m_root); }

    fs::path m_root;
};

TEST_F(ZipArchiveTest, FolderRoundTripsWithoutLinks)
{
    // The explicit length keeps the zero bytes at both ends, which would otherwise cut the text
    // short.
    const std::string binary("\0\x01\xff save \0", 10);
    WriteFile(m_root / "save" / "savegame.sav", binary);
    WriteFile(m_root / "save" / "sub" / "screen.tga", std::string(200000, 'x'));
    // A folder without files comes back only if it has an entry of its own in the archive.
    fs::create_directories(m_root / "save" / "empty");
    WriteFile(m_root / "outside.txt", "not in the folder");
    // The link leads out of the packed folder; following it would put the outside file's text into
    // the archive.
    fs::create_symlink(m_root / "outside.txt", m_root / "save" / "link.txt");

    ASSERT_TRUE(ZipFolder(m_root / "save", m_root / "save.zip"));
    ASSERT_TRUE(UnzipArchive(m_root / "save.zip", m_root / "out"));

    const std::map<std::string, std::string> expected = {
        {"empty", "/"},
        {"savegame.sav", binary},
        {"sub", "/"},
        {"sub/screen.tga", std::string(200000, 'x')},
    };
    EXPECT_EQ(Tree(m_root / "out"), expected);
    // No half-written file may remain beside the archive after success.
    EXPECT_FALSE(fs::exists(m_root / "save.zip.partial"));
}

TEST_F(ZipArchiveTest, UnpackingReplacesFilesAndKeepsOthers)
{
    ASSERT_TRUE(DataTools::BuildZip((m_root / "a.zip").string(), {{"kept.txt", "new"}}));
    WriteFile(m_root / "out" / "kept.txt", "old");
    WriteFile(m_root / "out" / "other.txt", "other");
    ASSERT_TRUE(UnzipArchive(m_root / "a.zip", m_root / "out"));
    EXPECT_EQ(ReadFile(m_root / "out" / "kept.txt"), "new");
    EXPECT_EQ(ReadFile(m_root / "out" / "other.txt"), "other");
}

TEST(ZipEntryNames, OnlyNamesInsideTheFolderAreSafe)
{
    struct Case {
        std::string name;
        bool safe;
    };
    // Both kinds of slash separate parts, and a part that is exactly ".." is refused even in
    // "sub/..", which would not leave the folder; "a..b" and "..c" are plain names. A colon is
    // refused in a later part too. The length limit is inclusive.
    const Case cases[] = {
        {"savegame.sav", true},
        {"sub/screen.tga", true},
        {"sub/", true},
        {"a..b/..c", true},
        {"", false},
        {"/etc/passwd", false},
        {"\\windows\\file", false},
        {"../escape", false},
        {"sub/../../escape", false},
        {"sub\\..\\..\\escape", false},
        {"sub/..", false},
        {"c:escape", false},
        {"sub/c:escape", false},
        {std::string(Zel::kMaxZipEntryNameLength, 'a'), true},
        {std::string(Zel::kMaxZipEntryNameLength + 1, 'a'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeZipEntryName(c.name), c.safe) << c.name;
}

TEST_F(ZipArchiveTest, UnsafeArchivesAreRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char* label;
        std::vector<DataTools::ZipEntry> entries;
        UnzipLimits limits;
    };
    // A harmless entry stands first in each archive, so unpacking that wrote while it checked
    // would leave good.txt behind. In the last case the limit allows 2 entries and the archive has
    // 3.
    const Case cases[] = {
        {"climbs out", {{"good.txt", "g"}, {"../escape.txt", "x"}}, {}},
        {"absolute", {{"good.txt", "g"}, {"/tmp/escape.txt", "x"}}, {}},
        {"drive", {{"good.txt", "g"}, {"c:escape.txt", "x"}}, {}},
        {"too long", {{"good.txt", "g"}, {std::string(600, 'a'), "x"}}, {}},
        {"too many", {{"good.txt", "g"}, {"a", "a"}, {"b", "b"}}, {Zel::kMaxUnzipTotalBytes, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(DataTools::BuildZip((m_root / "bad.zip").string(), c.entries));
        EXPECT_FALSE(UnzipArchive(m_root / "bad.zip", m_root / "out", c.limits));
        EXPECT_TRUE(fs::is_empty(m_root / "out"));
        // From the out folder, "../escape.txt" would land exactly here.
        EXPECT_FALSE(fs::exists(m_root / "escape.txt"));
    }
}

TEST_F(ZipArchiveTest, UnpackingStopsAtTheSizeLimit)
{
    // Zeros pack to almost nothing, as in an archive made to fill the disk.
    ASSERT_TRUE(DataTools::BuildZip((m_root / "big.zip").string(),
                                    {{"small.txt", "s"}, {"big.bin", std::string(1 << 20, '\0')}}));
    // The archive itself is smaller than the limit used next, so the refusal must come from the
    // unpacked size.
    EXPECT_LT(fs::file_size(m_root / "big.zip"), 64u * 1024);
    // The entries unpack to 1 + 1048576 bytes: over the 65536 allowed here, under the 2097152
    // allowed below. The second number is the entry limit, which two entries do not reach.
    EXPECT_FALSE(UnzipArchive(m_root / "big.zip", m_root / "out", {64 * 1024, 10}));
    EXPECT_TRUE(UnzipArchive(m_root / "big.zip", m_root / "out", {2 << 20, 10}));
}

TEST_F(ZipArchiveTest, BrokenArchivesFail)
{
    // Begins with the signature of a zip entry, so looking at the first four bytes would not be
    // enough to reject it.
    WriteFile(m_root / "junk.zip", "PK\x03\x04 not really a zip archive");
    EXPECT_FALSE(UnzipArchive(m_root / "junk.zip", m_root / "out"));
    EXPECT_FALSE(UnzipArchive(m_root / "missing.zip", m_root / "out"));

    // An archive cut short loses its directory; one with a flipped data byte
    // fails its checksum.
    WriteFile(m_root / "save" / "file.txt", std::string(5000, 'q'));
    ASSERT_TRUE(ZipFolder(m_root / "save", m_root / "good.zip"));
    std::string bytes = ReadFile(m_root / "good.zip");
    // A zip archive keeps its directory at the end, so the first half has none.
    WriteFile(m_root / "cut.zip", bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(UnzipArchive(m_root / "cut.zip", m_root / "out"));
    // An entry's header takes 30 bytes and the name file.txt 8 more, so without an extra field the
    // packed data starts at 38 and byte 40 lies inside it.
    bytes[40] = static_cast<char>(bytes[40] ^ 0x55);
    WriteFile(m_root / "flipped.zip", bytes);
    EXPECT_FALSE(UnzipArchive(m_root / "flipped.zip", m_root / "out"));
}

TEST_F(ZipArchiveTest, AFailedWriteIsReportedAndKeepsTheEarlierArchive)
{
    WriteFile(m_root / "save" / "file.txt", "data");
    WriteFile(m_root / "earlier.zip", "earlier archive");
    // A path below a plain file cannot be created, which makes opening the archive fail.
    WriteFile(m_root / "plain-file", "not a folder");
    struct Case {
        const char* label;
        fs::path folder;
        fs::path archive;
    };
    const Case cases[] = {
        {"missing folder", m_root / "missing", m_root / "earlier.zip"},
        {"archive under a file", m_root / "save", m_root / "plain-file" / "save.zip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(ZipFolder(c.folder, c.archive));
    }
    // The first case names this existing archive as its target, so a failed run must neither
    // change it nor leave a partial file next to it.
    EXPECT_EQ(ReadFile(m_root / "earlier.zip"), "earlier archive");
    EXPECT_FALSE(fs::exists(m_root / "earlier.zip.partial"));
}

} // namespace
