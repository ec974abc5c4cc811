/*
 * Writes save archives into a temporary folder and reads them back by three routes: the index
 * reader, the writer class's own loading calls and the resource manager. Writing goes in a fixed
 * order: open, header, localized strings, then either a packed folder or reserved entries filled
 * one by one, and last Close, which puts the finished archive in place of the previous one.
 * Reading back loads the header, then the tables, and then extracts. The fixture supplies the
 * folders "gip" for input, "out" for extracted files and "saves" for the archive, and a callback
 * records the progress reported on the way.
 */
#include "resources/CExoEncapsulatedFileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveTestData.h"
#include "ResourceManagerFixture.h"
#include "datatools/Archives.h"
#include "datatools/ByteWriter.h"
#include "datatools/GffBuilder.h"
#include "resources/CExoEncapsulatedFile.h"
#include "resources/CExoKeyTable.h"
#include "resources/CResGFF.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;
namespace ErfLayout = DataTools::ErfLayout;

// The type under which files with the extension ".ifo" are keyed, as packing "module.ifo" and
// looking it up by this number shows.
constexpr std::uint16_t kTypeIfo = 2014;
// Carries no extension; on disk the archive is saves/savegame.sav.
constexpr const char* kSave = "ARC:saves\\savegame";

// The calls a progress callback received.
using Calls = std::vector<std::pair<int, int>>;

// The third argument is the pointer handed over next to the function, passed through untyped. It
// must point to a Calls object that lives until the packing or extracting call returns.
void Record(int index, int count, void* calls, void* /*second*/)
{
    static_cast<Calls*>(calls)->emplace_back(index, count);
}

// Adds the three working folders to the resource manager's fixture, with aliases for the two that
// are named on their own.
class CExoEncapsulatedFileWriterTest : public ResourceManagerFixture {
protected:
    void SetUp() override
    {
        // Runs first because the system and the folder used below come from the base fixture.
        ResourceManagerFixture::SetUp();
        m_system.GetPathAliases().AddAlias("GIP", (std::string(kFolder) + "\\gip").c_str());
        m_system.GetPathAliases().AddAlias("OUT", (std::string(kFolder) + "\\out").c_str());
        std::filesystem::create_directories(m_folder / "gip");
        // Must exist even when nothing is extracted: the tests list this folder, and listing a
        // missing one throws.
        std::filesystem::create_directories(m_folder / "out");
        std::filesystem::create_directories(m_folder / "saves");
    }

    // A file that cannot be opened gives an empty string. Binary mode keeps line ends as they are,
    // so contents compare byte for byte.
    std::string ReadFile(const std::string& fileName) const
    {
        std::ifstream file(m_folder / fileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // The files of a small game in progress, by file name.
    std::map<std::string, std::string> WriteGameInProgress() const
    {
        GffStruct root;
        root.fields = {GffField::Text("Mod_Name", "Harbour"), GffField::Int32("Mod_Hour", 13)};
        // The map orders the files by name, not by how they are written here. The big file has
        // 300003 bytes, and its closing "end" would be missing if a copy made in pieces lost the
        // last one.
        const std::map<std::string, std::string> files = {
            {"module.ifo", DataTools::BuildGff("IFO ", root)},
            {"notes.txt", "some notes"},
            {"big_area.are", std::string(300000, 'x') + "end"},
        };
        for (const auto& [name, bytes] : files) {
            Write("gip/" + name, bytes);
        }
        return files;
    }

    // The chain keeps the required order and stops at the first step that fails, in which case
    // Close is not reached and the result is false.
    static bool Pack(const char* folder, Calls* calls)
    {
        CExoEncapsulatedFileWriter writer;
        writer.SetFileType("MOD V1.0");
        return writer.OpenForWriting(kSave) && writer.WriteHeader() &&
               writer.WriteLocalizedStrings() &&
               writer.PackDirectory(folder, &Record, calls, nullptr) && writer.Close();
    }
};

TEST_F(CExoEncapsulatedFileWriterTest, PacksASaveFolderThatTheResourceSystemReadsBack)
{
    const std::map<std::string, std::string> files = WriteGameInProgress();
    Calls calls;
    ASSERT_TRUE(Pack("GIP:", &calls));
    // Three files give four calls: the index runs from 0 to 3, and the last call has the index
    // equal to the count.
    EXPECT_EQ(calls, (Calls{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    // The archive is written under a temporary name, which must be gone once Close has succeeded.
    EXPECT_FALSE(std::filesystem::exists(m_folder / "saves/savegame.sav.tmp"));

    // Read as a save archive: every key's id is its position.
    CExoEncapsulatedFile archive(kSave);
    // The file has a save's extension but a module's type in its header; the save variant has to
    // accept that.
    ASSERT_TRUE(archive.ReadIndex(CExoEncapsulatedFile::kVariantSav));
    const std::string bytes = ReadFile("saves/savegame.sav");
    EXPECT_EQ(bytes.substr(0, 8), "MOD V1.0");
    const std::uint32_t keyList = DataTools::PeekU32(bytes, ErfLayout::kKeyListOffsetOffset);
    for (std::uint32_t i = 0; i < 3; ++i) {
        // For i = 2 this reads the id field two records past the start of the key list, and it
        // must hold 2.
        EXPECT_EQ(DataTools::PeekU32(bytes, keyList + i * ErfLayout::kKeyRecordSize +
                                                ErfLayout::kKeyRecordIdOffset),
                  i);
    }

    // And through the resource manager, as a field file.
    ASSERT_TRUE(Manager().AddArchiveSource(kSave, CExoResourceManager::kPriorityBeforeImages));
    CResGFF module(kTypeIfo, "IFO ", CResName("module"));
    ASSERT_TRUE(module.IsLoaded());
    CResGFFStruct root;
    module.GetRootStruct(root);
    bool found = false;
    // The 0 passed in differs from the stored 13, so a field that was not found could not pass for
    // the right value.
    EXPECT_EQ(module.ReadInt32(root, "Mod_Hour", found, 0), 13);
}

TEST_F(CExoEncapsulatedFileWriterTest, ExtractAllRestoresTheSameBytes)
{
    const std::map<std::string, std::string> files = WriteGameInProgress();
    Calls packing;
    ASSERT_TRUE(Pack("GIP:", &packing));

    CExoEncapsulatedFileWriter reader;
    // The header has to be loaded before the tables, whose places it gives.
    ASSERT_TRUE(reader.LoadExistingHeader(kSave));
    ASSERT_TRUE(reader.LoadExistingTables(kSave));
    ASSERT_EQ(reader.GetKeys().size(), 3u);
    Calls calls;
    ASSERT_TRUE(reader.ExtractAll(kSave, "OUT:", 0, &Record, &calls, nullptr));
    EXPECT_EQ(calls, (Calls{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    // Compares names as well as contents, since each file is opened under the name it had before
    // packing.
    for (const auto& [name, contents] : files) {
        EXPECT_EQ(ReadFile("out/" + name), contents) << name;
    }
}

// A slot reserved and never filled (an archive written elsewhere) holds
// nothing: the other entries are extracted.
TEST_F(CExoEncapsulatedFileWriterTest, ExtractAllPassesOverReservedSlots)
{
    // Type 10 is extracted with the extension ".txt", as the file names below show.
    std::string archive = DataTools::BuildErf(
        {.kind = DataTools::ErfKind::Sav,
         .entries = {{"first", 10, "one"}, {"second", 10, "two"}, {"third", 10, "three"}}});
    ReserveErfEntry(archive);
    Write("saves/savegame.sav", archive);
    CExoEncapsulatedFileWriter reader;
    ASSERT_TRUE(reader.LoadExistingHeader(kSave));
    ASSERT_TRUE(reader.LoadExistingTables(kSave));
    Calls calls;
    ASSERT_TRUE(reader.ExtractAll(kSave, "OUT:", 0, &Record, &calls, nullptr));
    // The reserved slot still counts for the progress, so the calls are the same as for three real
    // entries.
    EXPECT_EQ(calls, (Calls{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(ReadFile("out/first.txt"), "one");
    EXPECT_EQ(ReadFile("out/third.txt"), "three");
    // A default-constructed iterator marks the end, so the distance is the number of items in the
    // folder: nothing was written for the reserved slot, under whatever name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder / "out"),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(CExoEncapsulatedFileWriterTest, AnEmptyFolderAndLocalizedStrings)
{
    CExoEncapsulatedFileWriter writer;
    writer.SetFileType("MOD V1.0");
    writer.GetLocalizedStrings() = {{0, "Quick"}, {2, "Sauvegd"}};
    ASSERT_TRUE(writer.OpenForWriting(kSave));
    ASSERT_TRUE(writer.WriteHeader());
    ASSERT_TRUE(writer.WriteLocalizedStrings());
    Calls calls;
    // The input folder exists but is empty here, which is not a failure.
    ASSERT_TRUE(writer.PackDirectory("GIP:", &Record, &calls, nullptr));
    ASSERT_TRUE(writer.Close());
    // With nothing to pack, the closing call is the only one.
    EXPECT_EQ(calls, (Calls{{0, 0}}));

    const std::string bytes = ReadFile("saves/savegame.sav");
    // Each text is stored as a 4-byte language, a 4-byte length and its characters without a
    // terminator: 4 + 4 + 5 for "Quick" and 4 + 4 + 7 for "Sauvegd" make 28.
    EXPECT_EQ(DataTools::PeekU32(bytes, ErfLayout::kStringSizeOffset), 28u);
    EXPECT_EQ(DataTools::PeekU32(bytes, ErfLayout::kLanguageCountOffset), 2u);
    EXPECT_EQ(DataTools::PeekU32(bytes, ErfLayout::kEntryCountOffset), 0u);
    // Without entries the key and resource lists take no room, so the file ends with the strings.
    EXPECT_EQ(bytes.size(), ErfLayout::kHeaderSize + 28);

    CExoEncapsulatedFileWriter reader;
    ASSERT_TRUE(reader.LoadExistingHeader(kSave));
    ASSERT_TRUE(reader.LoadExistingTables(kSave));
    ASSERT_EQ(reader.GetLocalizedStrings().size(), 2u);
    EXPECT_STREQ(reader.GetLocalizedStrings()[1].text.GetChars(), "Sauvegd");
    EXPECT_EQ(reader.GetLocalizedStrings()[1].languageId, 2u);
}

TEST_F(CExoEncapsulatedFileWriterTest, AddsFieldFilesAndRawResources)
{
    GffStruct root;
    root.fields = {GffField::Int32("Value", 5)};
    Write("gip/party.ifo", DataTools::BuildGff("IFO ", root));
    ASSERT_TRUE(Manager().AddDirectorySource("GIP:"));
    CResGFF loaded(kTypeIfo, "IFO ", CResName("party"));
    ASSERT_TRUE(loaded.IsLoaded());
    CResGFF built;
    CResGFFStruct top;
    ASSERT_TRUE(built.CreateEmpty(top, "IFO "));
    // The 9 differs from the 5 in the file on disk, so exchanged entries would show when both are
    // read back.
    ASSERT_TRUE(built.WriteInt32(top, 9, "Value"));

    CExoEncapsulatedFileWriter writer;
    writer.SetFileType("MOD V1.0");
    ASSERT_TRUE(writer.OpenForWriting(kSave));
    ASSERT_TRUE(writer.WriteHeader());
    ASSERT_TRUE(writer.WriteLocalizedStrings());
    // Fixes the number of entries in advance; each AddResource then uses up one place.
    ASSERT_TRUE(writer.ReserveEntries(2));
    // The last argument is true for the field file that exists only in memory and false for the
    // one whose bytes were loaded from a source.
    ASSERT_TRUE(writer.AddResource(CResName("built"), kTypeIfo, &built, true));
    ASSERT_TRUE(writer.AddResource(CResName("copied"), kTypeIfo, &loaded, false));
    // Both reserved places are taken. The refusal must not harm the archive, which still closes
    // successfully.
    EXPECT_FALSE(writer.AddResource(CResName("third"), kTypeIfo, &built, true));
    ASSERT_TRUE(writer.Close());

    // The archive is added after Close, when it stands under its final name.
    ASSERT_TRUE(Manager().AddArchiveSource(kSave, CExoResourceManager::kPriorityBeforeImages));
    const std::pair<const char*, std::int32_t> expected[] = {{"built", 9}, {"copied", 5}};
    for (const auto& [name, value] : expected) {
        CResGFF reread(kTypeIfo, "IFO ", CResName(name));
        ASSERT_TRUE(reread.IsLoaded()) << name;
        bool found = false;
        EXPECT_EQ(reread.ReadInt32(top, "Value", found, 0), value) << name;
    }
}

TEST_F(CExoEncapsulatedFileWriterTest, AnIncompleteArchiveLeavesThePreviousOne)
{
    // Not a valid archive, which does not matter: the test only asks whether these bytes stay
    // untouched.
    Write("saves/savegame.sav", "previous save");
    CResGFF built;
    CResGFFStruct top;
    ASSERT_TRUE(built.CreateEmpty(top, "IFO "));

    CExoEncapsulatedFileWriter writer;
    // Nothing can be written or added before a file is open.
    EXPECT_FALSE(writer.WriteHeader());
    EXPECT_FALSE(writer.AddResource(CResName("built"), kTypeIfo, &built, true));
    writer.SetFileType("MOD V1.0");
    ASSERT_TRUE(writer.OpenForWriting(kSave));
    ASSERT_TRUE(writer.WriteHeader());
    // The key list's place is not known before the strings are written.
    EXPECT_FALSE(writer.ReserveEntries(2));
    ASSERT_TRUE(writer.WriteLocalizedStrings());
    // More entries than resource ids address would make an unreadable save.
    EXPECT_FALSE(writer.ReserveEntries(static_cast<int>(kMaxResIdEntryIndex) + 2));
    // Succeeds after two refusals, so a refused reservation leaves the writer usable.
    ASSERT_TRUE(writer.ReserveEntries(2));
    Write("gip/bad name.txt", "x");
    Write("gip/stray.zzz", "x");
    // A file left over from an interrupted write is not a second "party.ifo".
    Write("gip/party.ifo.tmp", "half a field file");
    // Refused in turn are a space in the name, an unknown extension, a temporary file and a
    // missing one. None of these may use up a reserved place.
    EXPECT_FALSE(writer.AddFile("GIP:bad name.txt"));
    EXPECT_FALSE(writer.AddFile("GIP:stray.zzz"));
    EXPECT_FALSE(writer.AddFile("GIP:party.ifo.tmp"));
    EXPECT_FALSE(writer.AddFile("GIP:missing.txt"));
    // A dot in the name would blur where the name ends and the extension begins.
    EXPECT_FALSE(writer.AddResource(CResName("bad.name"), kTypeIfo, &built, true));
    ASSERT_TRUE(writer.AddResource(CResName("built"), kTypeIfo, &built, true));
    // Only one of the two reserved entries was filled, so Close has to fail, drop the temporary
    // file and leave the old save alone.
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(ReadFile("saves/savegame.sav"), "previous save");
    EXPECT_FALSE(std::filesystem::exists(m_folder / "saves/savegame.sav.tmp"));

    // Files that cannot be entries are left out of a packed folder.
    Calls calls;
    // The folder holds just the three unusable files from above. A whole folder is packed without
    // them, where AddFile reports each as a failure, so this succeeds with no entries.
    ASSERT_TRUE(Pack("GIP:", &calls));
    EXPECT_EQ(calls, (Calls{{0, 0}}));
}

// Archives from elsewhere whose names would leave the target folder, or
// whose counts and offsets do not fit the file.
TEST_F(CExoEncapsulatedFileWriterTest, RefusesArchivesItMustNotExtract)
{
    const auto save = [](std::vector<DataTools::ArchiveEntry> entries) {
        return DataTools::BuildErf(
            {.kind = DataTools::ErfKind::Sav, .entries = std::move(entries)});
    };
    // Takes the bytes by value, so the good archive stays unchanged for the next case.
    const auto poked = [](std::string bytes, std::size_t offset, std::uint32_t value) {
        DataTools::PokeU32(bytes, offset, value);
        return bytes;
    };
    const std::string good = save({{"fine", 10, "ok"}, {"also", 10, "ok"}});
    struct Case {
        const char* what;
        std::string archive;
        // Whether the tables are accepted. Names, types and entry sizes are judged later, by
        // ExtractAll, so those cases still load their tables.
        bool tablesLoad;
    };
    // The parent folder case puts a valid entry before the bad one: as the target folder must stay
    // empty, the entries have to be checked before the first is written. The count 0x20000000
    // times a record of 8 bytes is 2 to the power of 32, which 32-bit arithmetic would turn into
    // 0.
    const Case cases[] = {
        {"parent folder", save({{"fine", 10, "ok"}, {"..\\evil", 10, "x"}}), true},
        {"separator", save({{"sub/evil", 10, "x"}}), true},
        {"drive", save({{"c:evil", 10, "x"}}), true},
        {"dot", save({{"a.b", 10, "x"}}), true},
        {"empty name", save({{"", 10, "x"}}), true},
        {"unknown type", save({{"fine", 0xFFF0, "x"}}), true},
        {"entry past the end",
         poked(good,
               DataTools::PeekU32(good, ErfLayout::kResourceListOffsetOffset) +
                   ErfLayout::kResourceRecordSizeOffset,
               0x7FFFFFFF),
         true},
        {"entry count too large", poked(good, ErfLayout::kEntryCountOffset, 0x20000000), false},
        {"strings past the tables", poked(good, ErfLayout::kLanguageCountOffset, 5), false},
        {"key list elsewhere", poked(good, ErfLayout::kKeyListOffsetOffset, 400), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("saves/savegame.sav", c.archive);
        CExoEncapsulatedFileWriter reader;
        ASSERT_TRUE(reader.LoadExistingHeader(kSave));
        EXPECT_EQ(reader.LoadExistingTables(kSave), c.tablesLoad);
        Calls calls;
        EXPECT_FALSE(reader.ExtractAll(kSave, "OUT:", 0, &Record, &calls, nullptr));
        // Refusal comes before any progress is reported.
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(std::filesystem::is_empty(m_folder / "out"));
        EXPECT_NE(Warnings().find("savegame.sav"), std::string::npos);
    }
    // The place where "..\evil" with type 10 would land: one level above the target folder.
    EXPECT_FALSE(std::filesystem::exists(m_folder / "evil.txt"));
}

TEST_F(CExoEncapsulatedFileWriterTest, AMissingArchiveChangesNothing)
{
    CExoEncapsulatedFileWriter reader;
    // A missing archive counts as nothing to load, not as a failure, so true from these two calls
    // does not prove that the archive exists. Extracting is what fails.
    EXPECT_TRUE(reader.LoadExistingHeader("ARC:none"));
    EXPECT_TRUE(reader.LoadExistingTables("ARC:none"));
    Calls calls;
    EXPECT_FALSE(reader.ExtractAll("ARC:none", "OUT:", 0, &Record, &calls, nullptr));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(reader.GetHeaderWord(0), 0u);
}

} // namespace
