// Key tables built from packed sources: a key file with its DAK files, the
// ERF-style archives and resource images. Every key is found under the id
// that leads back to its own bytes. A key file's keys that cannot be served
// are left out with one warning; an archive or image whose tables do not
// hold together, or whose ids would alias other entries, is refused whole
// with a warning naming it.
#include "resources/CExoKeyTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ArchiveTestData.h"
#include "ArchiveTestFolder.h"
#include "datatools/Archives.h"
#include "datatools/ByteWriter.h"
#include "resources/CExoPackedFile.h"
#include "resources/CExoResourceManager.h"
#include "resources/CRes.h"
#include "resources/CResHelper.h"

namespace {

using DataTools::ArchiveEntry;
using DataTools::ErfKind;
using DataTools::Packing;
namespace KeyLayout = DataTools::KeyLayout;

// Not zero, so an id that lost its table number would be noticed.
constexpr std::uint32_t kTableNumber = 5;

// Gives six keys, four in the first DAK file and two in the second. The name "door_01" occurs in
// both under different types, so a lookup that ignored the type would return the wrong entry.
std::vector<DataTools::KeyDataFile> SampleDataFiles()
{
    return {{"data\\models.dak", SampleEntries()},
            {"data\\sounds.dak",
             {{"door_01", 4, EntryBytes(300, 7)}, {"wind", 4, EntryBytes(2000, 8)}}}};
}

// Writes the sources into the test folder and reads entries back along the path a table offers:
// key, id, packed file, bytes.
class CExoKeyTable_ArchivesTest : public ArchiveTestFolder {
protected:
    void WriteKeyFileSet(const std::vector<DataTools::KeyDataFile>& dataFiles, Packing packing)
    {
        const DataTools::KeyFileSet set = DataTools::BuildKeyFileSet(dataFiles, packing);
        Write("chitin.key", set.key);
        for (std::size_t i = 0; i < dataFiles.size(); ++i) {
            std::string path = dataFiles[i].path;
            // The key file names its DAK files with backslashes, while the test writes them with
            // forward slashes.
            std::replace(path.begin(), path.end(), '\\', '/');
            if (packing == Packing::Lzma) {
                // Replaces the last three characters and keeps the dot, so the paths given must
                // end in a three-letter extension.
                path.replace(path.size() - 3, 3, DataTools::kPackedDakExtension);
            }
            Write(path, set.dataFiles[i]);
        }
    }

    // Looks the entry up and reads its bytes through the packed file its id
    // names.
    static std::string ReadKey(const CExoKeyTable& table, const ArchiveEntry& entry,
                               int packedFile)
    {
        // The packed file is the one the caller names, not one worked out from the id, so the
        // tests check the id's own fields separately.
        const CExoKeyEntry* key = table.LookUpKey(CResName(entry.name.c_str()), entry.type);
        CExoPackedFile* file = key != nullptr ? table.GetPackedFile(packedFile) : nullptr;
        if (file == nullptr) {
            // A marker rather than an empty string, so that an absent key cannot pass for an entry
            // without bytes.
            return "<missing>";
        }
        file->AcquireFile();
        std::string bytes(file->GetEntrySize(key->id), '\0');
        // The whole id is passed, table number and kind included; the packed file picks the entry
        // index out of it. Cutting the string to the count read makes a short read visible.
        bytes.resize(file->ReadEntry(key->id, bytes.data(), static_cast<std::uint32_t>(bytes.size())));
        file->ReleaseFile();
        return bytes;
    }
};

TEST_F(CExoKeyTable_ArchivesTest, AKeyFileKeysEveryEntryOfItsDakFiles)
{
    const std::vector<DataTools::KeyDataFile> dataFiles = SampleDataFiles();
    for (const Packing packing : {Packing::Plain, Packing::Lzma}) {
        SCOPED_TRACE(packing == Packing::Lzma ? "compressed" : "plain");
        std::filesystem::remove_all(m_folder);
        WriteKeyFileSet(dataFiles, packing);
        CExoKeyTable table;
        // The base marks the table as one of a key file and is combined with the number; the id
        // then gives back the bare number.
        ASSERT_TRUE(table.BuildTable(kSourceKeyFile, "ARC:chitin",
                                     kTableNumberBaseKeyFile | kTableNumber));
        ASSERT_EQ(table.GetPackedFileCount(), 2);
        for (int file = 0; file < 2; ++file) {
            const std::vector<ArchiveEntry>& entries = dataFiles[file].entries;
            for (std::uint32_t i = 0; i < entries.size(); ++i) {
                const CExoKeyEntry* key =
                    table.LookUpKey(CResName(entries[i].name.c_str()), entries[i].type);
                ASSERT_NE(key, nullptr) << entries[i].name;
                EXPECT_EQ(GetResIdKind(key->id), kResIdKindKeyFile);
                // The index is the DAK file's position in the key file's list, and the entry index
                // starts again at 0 in each. The second DAK file's "wind" thus has file index 1
                // and entry index 1.
                EXPECT_EQ(GetResIdDataFileIndex(key->id), static_cast<std::uint32_t>(file));
                EXPECT_EQ(GetResIdTableNumber(key->id), kTableNumber);
                EXPECT_EQ(GetResIdEntryIndex(key->id), i);
                EXPECT_EQ(ReadKey(table, entries[i], file), entries[i].data) << entries[i].name;
            }
        }
    }
    EXPECT_EQ(Warnings(), "");
}

TEST_F(CExoKeyTable_ArchivesTest, ArchivesAndImagesKeyEveryEntry)
{
    struct Case {
        const char* what;
        int kind;
        std::uint32_t idKind;
        std::string fileName;
        std::function<std::string(const std::vector<ArchiveEntry>&)> build;
    };
    // A function returning a function: the inner one keeps copies of the kind and packing, so the
    // table of cases can hold it and supply the entries later.
    const auto erf = [](ErfKind kind, Packing packing) {
        return [=](const std::vector<ArchiveEntry>& entries) {
            return DataTools::BuildErf({.kind = kind, .entries = entries, .packing = packing});
        };
    };
    const Case cases[] = {
        {"erf", kSourceArchive, kResIdKindArchive, "pack.erf", erf(ErfKind::Erf, Packing::Plain)},
        {"compressed erf", kSourceArchive, kResIdKindArchive, "pack.ezf",
         erf(ErfKind::Erf, Packing::Lzma)},
        {"module", kSourceArchive, kResIdKindArchive, "pack.mod", erf(ErfKind::Mod, Packing::Plain)},
        {"save", kSourceArchive, kResIdKindArchive, "pack.sav", erf(ErfKind::Sav, Packing::Plain)},
        {"hak", kSourceArchive, kResIdKindArchive, "pack.hak", erf(ErfKind::Hak, Packing::Plain)},
        {"zbm", kSourceArchive, kResIdKindArchive, "pack.zbm", erf(ErfKind::Zbm, Packing::Plain)},
        {"image", kSourceImage, kResIdKindImage, "pack.rim",
         [](const std::vector<ArchiveEntry>& entries) { return DataTools::BuildRim(entries); }},
    };
    const std::vector<ArchiveEntry> entries = SampleEntries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_folder);
        Write(c.fileName, c.build(entries));
        CExoKeyTable table;
        // Images and archives use different bases for the same table number.
        const std::uint32_t base =
            c.kind == kSourceImage ? kTableNumberBaseImage : kTableNumberBaseArchive;
        ASSERT_TRUE(table.BuildTable(c.kind, "ARC:pack", base | kTableNumber));
        ASSERT_EQ(table.GetPackedFileCount(), 1);
        // Together with the lookups below this shows that the table holds the expected keys and no
        // others.
        EXPECT_EQ(table.CountKeys(true), static_cast<int>(entries.size()));
        for (std::uint32_t i = 0; i < entries.size(); ++i) {
            const CExoKeyEntry* key =
                table.LookUpKey(CResName(entries[i].name.c_str()), entries[i].type);
            ASSERT_NE(key, nullptr) << entries[i].name;
            EXPECT_EQ(GetResIdKind(key->id), c.idKind);
            // An archive or image has no list of data files, so the id's data file index gives the
            // table number as well, unlike for a key file.
            EXPECT_EQ(GetResIdDataFileIndex(key->id), kTableNumber);
            EXPECT_EQ(GetResIdTableNumber(key->id), kTableNumber);
            EXPECT_EQ(GetResIdEntryIndex(key->id), i);
            EXPECT_EQ(ReadKey(table, entries[i], 0), entries[i].data) << entries[i].name;
        }
    }
    EXPECT_EQ(Warnings(), "");
}

// Offset of key record index in a key file.
std::size_t KeyRecord(const std::string& key, std::size_t index)
{
    // Reads the table's start from the header; key 1 lies one record size further on.
    return DataTools::PeekU32(key, KeyLayout::kKeyTableOffsetOffset) +
           index * KeyLayout::kKeyRecordSize;
}

TEST_F(CExoKeyTable_ArchivesTest, KeysThatCannotBeServedAreLeftOutWithOneWarning)
{
    const std::vector<DataTools::KeyDataFile> dataFiles = SampleDataFiles();
    // The record's place is worked out when the damage is done, because the key file's bytes do
    // not exist yet when the case is set up.
    const auto setKeyId = [](std::size_t key, std::uint32_t id) {
        return [=](std::string& b) {
            DataTools::PokeU32(b, KeyRecord(b, key) + KeyLayout::kKeyRecordIdOffset, id);
        };
    };
    struct Case {
        const char* what;
        // Damages the key file or removes DAK files.
        std::function<void(std::string&)> damageKey;
        // Paths below the test folder, or null when the case leaves the DAK files alone.
        const char* removedDak;
        const char* damagedDak;
        // Tags made of name and type, as the name alone would not tell the two "door_01" entries
        // apart.
        std::vector<std::string> leftOut;
        const char* warning;
    };
    // The id 2u << 20 asks for DAK file 2, while 0 and 1 are listed. The id 0x4001 keeps 1 in its
    // low 14 bits, so cutting it to an index would quietly serve entry 1. The id 4 is the first
    // beyond the entries 0 to 3 of its DAK file. Without DAK files the key file still loads, and
    // its six keys are left out.
    const Case cases[] = {
        {"a missing DAK file", nullptr, "data/sounds.dak", nullptr, {"door_01/4", "wind/4"},
         "Left out 2 of the 6 keys of ARC:chitin.key, which cannot be served: 2 of DAK file "
         "ARC:data\\sounds, which does not open"},
        {"a damaged DAK file", nullptr, nullptr, "data/sounds.dak", {"door_01/4", "wind/4"},
         "Left out 2 of the 6 keys of ARC:chitin.key, which cannot be served: 2 of DAK file "
         "ARC:data\\sounds, which is damaged"},
        {"a key naming a DAK file not listed", setKeyId(1, 2u << 20), nullptr, nullptr,
         {"Area_Main/2012"},
         "Left out 1 of the 6 keys of ARC:chitin.key, which cannot be served: 1 naming a DAK "
         "file beyond the 2 listed"},
        {"a key whose entry index would alias", setKeyId(1, 0x4001), nullptr, nullptr,
         {"Area_Main/2012"},
         "Left out 1 of the 6 keys of ARC:chitin.key, which cannot be served: 1 naming an entry "
         "their DAK file does not hold"},
        {"a key past its DAK file's entries", setKeyId(1, 4), nullptr, nullptr,
         {"Area_Main/2012"}, "1 naming an entry their DAK file does not hold"},
        {"no DAK files at all",
         [](std::string& b) { DataTools::PokeU32(b, KeyLayout::kDataFileCountOffset, 0); },
         nullptr, nullptr,
         {"door_01/2002", "Area_Main/2012", "empty/2017", "sky/3007", "door_01/4", "wind/4"},
         "Left out 6 of the 6 keys of ARC:chitin.key, which cannot be served: 6 naming a DAK "
         "file beyond the 0 listed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_folder);
        Zel::remove(kWarningsLogFileName);
        WriteKeyFileSet(dataFiles, Packing::Plain);
        // Built a second time to get bytes that can be damaged; they overwrite the key file just
        // written, while the DAK files stay as they were.
        std::string key = DataTools::BuildKeyFileSet(dataFiles).key;
        if (c.damageKey) {
            c.damageKey(key);
        }
        Write("chitin.key", key);
        if (c.removedDak != nullptr) {
            std::filesystem::remove(m_folder / c.removedDak);
        }
        if (c.damagedDak != nullptr) {
            // The file can be opened but ends after four bytes, which sets this case apart from a
            // missing file and its different warning.
            Write(c.damagedDak, "DAKF");
        }
        CExoKeyTable table;
        testing::internal::CaptureStdout();
        // Building succeeds in each of these cases, even when no key is left to serve.
        ASSERT_TRUE(table.BuildTable(kSourceKeyFile, "ARC:chitin", kTableNumber));
        testing::internal::GetCapturedStdout();
        int served = 0;
        for (std::size_t file = 0; file < dataFiles.size(); ++file) {
            for (const ArchiveEntry& entry : dataFiles[file].entries) {
                const std::string tag = entry.name + "/" + std::to_string(entry.type);
                const bool leftOut =
                    std::find(c.leftOut.begin(), c.leftOut.end(), tag) != c.leftOut.end();
                if (leftOut) {
                    EXPECT_EQ(table.LookUpKey(CResName(entry.name.c_str()), entry.type), nullptr)
                        << tag;
                } else {
                    // The keys that stay must still lead to their own bytes, so leaving some out
                    // may not shift the others.
                    EXPECT_EQ(ReadKey(table, entry, static_cast<int>(file)), entry.data) << tag;
                    ++served;
                }
            }
        }
        // Catches keys kept beyond the ones looked up.
        EXPECT_EQ(table.CountKeys(true), served);
        const std::string warnings = Warnings();
        EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
        // One warning of the key file, whatever the number of keys left out.
        const std::string named = "keys of ARC:chitin.key";
        // The first and the last occurrence are the same when the phrase stands in the log once.
        EXPECT_EQ(warnings.find(named), warnings.rfind(named)) << warnings;
    }
}

// Follows the loss of a DAK file through to the resource objects: a key left out must look like a
// resource that was never there, not like one that fails to load.
TEST_F(CExoKeyTable_ArchivesTest, AResourceLeftOutOfAKeyFileIsAbsentToTheManager)
{
    const std::vector<DataTools::KeyDataFile> dataFiles = SampleDataFiles();
    WriteKeyFileSet(dataFiles, Packing::Plain);
    std::filesystem::remove(m_folder / "data/sounds.dak");
    CExoResourceManager manager(1 << 24);
    // The resource helpers below find the manager through this global pointer, so it has to be set
    // before they are made.
    SetExoResourceManager(&manager);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(manager.AddKeyFileSource("ARC:chitin"));
    testing::internal::GetCapturedStdout();
    {
        // The inner scope destroys both helpers while the manager is still installed; the pointer
        // is cleared after that, before the manager itself goes.
        CResHelper<CRes, 2002> present;
        present.SetResName(CResName("door_01"));
        ASSERT_NE(present.GetRes()->Pin(), nullptr);
        EXPECT_EQ(present.GetRes()->GetDataSize(), 700);
        // Balances the successful Pin. The absent resource below gets no Unpin, since its Pin gave
        // nothing.
        present.GetRes()->Unpin();
        CResHelper<CRes, 4> absent;
        absent.SetResName(CResName("wind"));
        EXPECT_EQ(absent.GetRes()->Pin(), nullptr);
        EXPECT_FALSE(manager.HasResource(CResName("wind"), 4));
    }
    SetExoResourceManager(nullptr);
}

// Entry 1 of an image as a slot reserved and never filled.
void ReserveRimEntry(std::string& b)
{
    namespace Rim = DataTools::RimLayout;
    // Entry 1's record starts one record size after the beginning of the key list.
    const std::uint32_t key = DataTools::PeekU32(b, Rim::kKeyListOffsetOffset) + Rim::kKeyRecordSize;
    // Clears name and id along with the rest, so it has to come before the three writes below,
    // which it would otherwise wipe out.
    std::memset(b.data() + key, 0, Rim::kKeyRecordSize);
    DataTools::PokeU32(b, key + Rim::kKeyRecordTypeOffset, 0xFFFF);
    DataTools::PokeU32(b, key + Rim::kKeyRecordDataOffsetOffset, 0xBAADF00D);
    // Offset and size both point far outside the image, so a reader that did not recognise the
    // slot would take it for damage.
    DataTools::PokeU32(b, key + Rim::kKeyRecordDataSizeOffset, 0xBAADF00D);
}

TEST_F(CExoKeyTable_ArchivesTest, SlotsReservedAndNeverFilledArePassedOver)
{
    const std::vector<ArchiveEntry> entries = SampleEntries();
    struct Case {
        const char* what;
        int kind;
        const char* fileName;
        std::string bytes;
    };
    // Not const, as each case's bytes are altered in the loop.
    Case cases[] = {
        {"erf", kSourceArchive, "pack.erf", DataTools::BuildErf({.entries = entries})},
        {"compressed erf", kSourceArchive, "pack.ezf",
         DataTools::BuildErf({.entries = entries, .packing = Packing::Lzma})},
        {"image", kSourceImage, "pack.rim", DataTools::BuildRim(entries)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_folder);
        if (c.kind == kSourceImage) {
            ReserveRimEntry(c.bytes);
        } else {
            ReserveErfEntry(c.bytes);
        }
        Write(c.fileName, c.bytes);
        CExoKeyTable table;
        // Accepting the source is the point here: the same out-of-range values in a normal entry
        // would mean a damaged archive.
        ASSERT_TRUE(table.BuildTable(c.kind, "ARC:pack", kTableNumber));
        // Four sample entries less the reserved one.
        EXPECT_EQ(table.CountKeys(true), 3);
        EXPECT_EQ(table.LookUpKey(CResName(entries[1].name.c_str()), entries[1].type), nullptr);
        // The slot keeps its place: entries 2 and 3 are still read under their old indexes and not
        // moved down by one.
        for (const std::size_t i : {0, 2, 3}) {
            EXPECT_EQ(ReadKey(table, entries[i], 0), entries[i].data) << entries[i].name;
        }
        // The reserved slot itself serves nothing.
        CExoPackedFile* file = table.GetPackedFile(0);
        file->AcquireFile();
        char byte = 0;
        // The size must come out as 0 and not as the filler value stored in the record. The bare
        // index 1 serves as the id here.
        EXPECT_EQ(file->GetEntrySize(1), 0u);
        EXPECT_EQ(file->ReadEntry(1, &byte, 1), 0u);
        file->ReleaseFile();
    }
    EXPECT_EQ(Warnings(), "");
}

// The counterpart to leaving out single keys: when the tables themselves do not hold together, no
// part of the source may be used.
TEST_F(CExoKeyTable_ArchivesTest, DamagedSourcesAreRefusedWhole)
{
    // The file table starts right after the header, so record 1 is one record size beyond it.
    const auto fileRecord = [](std::size_t index) {
        return KeyLayout::kHeaderSize + index * KeyLayout::kFileRecordSize;
    };
    // Overwrites the first DAK file's name in place, terminator included. A new name must not be
    // longer than the 15 characters of "data\models.dak", or it would run over what follows; the
    // three used are shorter.
    const auto dakName = [=](const char* name) {
        return [=](std::string& b) {
            const std::uint32_t at = DataTools::PeekU32(b, fileRecord(0) + KeyLayout::kFileRecordNameOffset);
            std::memcpy(b.data() + at, name, std::strlen(name) + 1);
        };
    };
    struct Case {
        const char* what;
        int kind;
        std::function<void(std::string&)> damage;
    };
    // 1025 DAK files are one more than the 1024 that ids can address. With 40 records the file
    // table would reach into the key table, as two are really there.
    const Case cases[] = {
        {"a key file shorter than its header", kSourceKeyFile,
         [](std::string& b) { b.resize(20); }},
        {"another file type", kSourceKeyFile, [](std::string& b) { b[0] = 'Y'; }},
        {"neither DAK files nor keys", kSourceKeyFile,
         [](std::string& b) {
             // Zero DAK files alone would be accepted with the keys left out; it takes zero keys
             // as well to have the key file refused.
             DataTools::PokeU32(b, KeyLayout::kDataFileCountOffset, 0);
             DataTools::PokeU32(b, KeyLayout::kKeyCountOffset, 0);
         }},
        {"more DAK files than ids address", kSourceKeyFile,
         [](std::string& b) { DataTools::PokeU32(b, KeyLayout::kDataFileCountOffset, 1025); }},
        {"a file table past its key table", kSourceKeyFile,
         [](std::string& b) { DataTools::PokeU32(b, KeyLayout::kDataFileCountOffset, 40); }},
        {"a key table past the end", kSourceKeyFile,
         [](std::string& b) { DataTools::PokeU32(b, KeyLayout::kKeyCountOffset, 0x0FFFFFFF); }},
        {"a DAK name outside the file table", kSourceKeyFile,
         [=](std::string& b) {
             DataTools::PokeU32(b, fileRecord(1) + KeyLayout::kFileRecordNameOffset, 0xFFFFFFF0);
         }},
        {"a DAK name without extension", kSourceKeyFile, dakName("data\\models")},
        {"a DAK name leaving its folder", kSourceKeyFile, dakName("..\\models.dak")},
        {"a DAK name with a drive", kSourceKeyFile, dakName("c:models.dak")},
        {"an archive key naming a resource not listed", kSourceArchive,
         [](std::string& b) {
             const std::uint32_t keys = DataTools::PeekU32(b, DataTools::ErfLayout::kKeyListOffsetOffset);
             // Changes the id of key 1 to 4, the first number past the entries 0 to 3.
             DataTools::PokeU32(b, keys + DataTools::ErfLayout::kKeyRecordSize +
                                       DataTools::ErfLayout::kKeyRecordIdOffset,
                                4);
         }},
        {"an archive key naming a reserved slot", kSourceArchive,
         [](std::string& b) {
             // The slot is reserved first, then key 0 is pointed at it. Key 0 is an ordinary key
             // with a name, so it cannot be passed over like the slot's own.
             ReserveErfEntry(b);
             const std::uint32_t keys = DataTools::PeekU32(b, DataTools::ErfLayout::kKeyListOffsetOffset);
             DataTools::PokeU32(b, keys + DataTools::ErfLayout::kKeyRecordIdOffset, 1);
         }},
        {"an image key naming a reserved slot", kSourceImage,
         [](std::string& b) {
             // Entry 1 becomes the reserved slot, and the first key record, right after the
             // header, is made to name it.
             ReserveRimEntry(b);
             DataTools::PokeU32(b, DataTools::RimLayout::kHeaderSize +
                                       DataTools::RimLayout::kKeyRecordIdOffset,
                                1);
         }},
        {"an image key naming an entry not listed", kSourceImage,
         [](std::string& b) {
             // The low 14 bits of 0x4000 are 0, so an id cut to its index would lead key 0 back to
             // its own entry and hide the damage.
             DataTools::PokeU32(b, DataTools::RimLayout::kHeaderSize +
                                       DataTools::RimLayout::kKeyRecordIdOffset,
                                0x4000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_folder);
        Zel::remove(kWarningsLogFileName);
        std::string named;
        if (c.kind == kSourceKeyFile) {
            // The DAK files are written undamaged, so a refusal can only come from the key file
            // that replaces the good one below.
            WriteKeyFileSet(SampleDataFiles(), Packing::Plain);
            std::string key = DataTools::BuildKeyFileSet(SampleDataFiles()).key;
            c.damage(key);
            Write("chitin.key", key);
            named = "Refused archive ARC:chitin.key: ";
        } else if (c.kind == kSourceArchive) {
            std::string archive = DataTools::BuildErf({.entries = SampleEntries()});
            c.damage(archive);
            // The archive and the image take the key file's base name, which lets one BuildTable
            // call serve the three kinds.
            Write("chitin.erf", archive);
            named = "Refused archive ARC:chitin.erf: ";
        } else {
            std::string image = DataTools::BuildRim(SampleEntries());
            c.damage(image);
            Write("chitin.rim", image);
            named = "Refused archive ARC:chitin.rim: ";
        }
        CExoKeyTable table;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(table.BuildTable(c.kind, "ARC:chitin", kTableNumber));
        testing::internal::GetCapturedStdout();
        // No packed file may stay registered after the refusal.
        EXPECT_EQ(table.GetPackedFileCount(), 0);
        // In several cases this entry itself is intact, and it must still not be found.
        EXPECT_EQ(table.LookUpKey(CResName("door_01"), 2002), nullptr);
        // The expected text ends with the colon before the reason, so the wording of the reason is
        // left open.
        EXPECT_NE(Warnings().find(named), std::string::npos) << Warnings();
    }
}

} // namespace
