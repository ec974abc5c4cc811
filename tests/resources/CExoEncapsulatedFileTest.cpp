// ERF-style archives: each variant opens under its own type and header, the
// entries are served plain or unpacked from the compressed variant, the file
// is opened once per acquire cycle, and a damaged archive is refused with a
// warning naming it.
#include "resources/CExoEncapsulatedFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveTestData.h"
#include "ArchiveTestFolder.h"
#include "datatools/Archives.h"
#include "datatools/ByteWriter.h"
#include "exobase/CExoAsyncFileReader.h"
#include "exobase/CExoDiskFile.h"

namespace {

using DataTools::ErfKind;
using DataTools::Packing;
namespace Layout = DataTools::ErfLayout;

// The packing plays no part here: a compressed archive is indexed under the same variant as a
// plain one of its kind, and ReadIndex finds the packed file by itself.
int VariantOf(ErfKind kind)
{
    switch (kind) {
    case ErfKind::Mod:
        return CExoEncapsulatedFile::kVariantMod;
    case ErfKind::Sav:
        return CExoEncapsulatedFile::kVariantSav;
    case ErfKind::Hak:
        return CExoEncapsulatedFile::kVariantHak;
    case ErfKind::Zbm:
        return CExoEncapsulatedFile::kVariantZbm;
    // Leaving the switch gives a value outside the enumerators the plain ERF variant too, so the
    // function returns on every path.
    case ErfKind::Erf:
        break;
    }
    return CExoEncapsulatedFile::kVariantErf;
}

// Shares one file name, "pack", between its helpers and its tests. The tests construct their
// archive as "ARC:pack" without an extension, so the file that gets opened depends on the variant
// passed to ReadIndex and on what is in the folder.
class CExoEncapsulatedFileTest : public ArchiveTestFolder {
protected:
    // Writes the archive as "pack" with the kind's extension (the compressed
    // variant's for a packed one) and reads its index.
    bool WriteAndIndex(const DataTools::ErfArchive& archive, CExoEncapsulatedFile& file)
    {
        // The packing is tested first, so a packed archive gets the packed extension whatever its
        // kind.
        const std::string extension = archive.packing == Packing::Lzma
                                          ? DataTools::kPackedErfExtension
                                          : DataTools::ExtensionOf(archive.kind);
        // The file has to be on disk before ReadIndex runs; constructing the archive object
        // beforehand does no harm, as the callers do so.
        Write("pack." + extension, DataTools::BuildErf(archive));
        return file.ReadIndex(VariantOf(archive.kind));
    }

    // The size is that of the buffer, not of the entry. The string is cut to the count ReadEntry
    // returns, so a short read shows up as a shorter string and a failed one as an empty string,
    // and a plain comparison covers both bytes and length. The caller must have acquired the file.
    static std::string ReadWhole(CExoEncapsulatedFile& file, std::int32_t id, std::size_t size)
    {
        std::string bytes(size, '\0');
        const std::uint32_t read =
            file.ReadEntry(id, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        bytes.resize(read);
        return bytes;
    }
};

TEST_F(CExoEncapsulatedFileTest, EveryVariantServesItsEntries)
{
    struct Case {
        ErfKind kind;
        Packing packing;
    };
    // Compression is paired with the ERF kind alone; the other kinds are tried plain.
    const Case cases[] = {
        {ErfKind::Erf, Packing::Plain}, {ErfKind::Mod, Packing::Plain},
        {ErfKind::Sav, Packing::Plain}, {ErfKind::Hak, Packing::Plain},
        {ErfKind::Zbm, Packing::Plain}, {ErfKind::Erf, Packing::Lzma},
    };
    const std::vector<DataTools::ArchiveEntry> entries = SampleEntries();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(DataTools::ExtensionOf(c.kind)) +
                     (c.packing == Packing::Lzma ? " compressed" : ""));
        // Clears the previous case's archive. Otherwise pack.erf from the first case would still
        // lie beside pack.ezf in the last one, and the wrong file could be opened.
        std::filesystem::remove_all(m_folder);
        CExoEncapsulatedFile archive("ARC:pack");
        ASSERT_TRUE(WriteAndIndex({.kind = c.kind, .entries = entries, .packing = c.packing},
                                  archive));
        EXPECT_EQ(archive.IsCompressed(), c.packing == Packing::Lzma);
        ASSERT_EQ(archive.GetEntryCount(), entries.size());
        archive.AcquireFile();
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(entries.size()); ++i) {
            const std::string& data = entries[i].data;
            EXPECT_EQ(archive.GetEntrySize(i), data.size());
            // Asks for 8 bytes more than the entry holds: the read must stop at the entry's end
            // and not run on into whatever follows it in the file.
            EXPECT_EQ(ReadWhole(archive, i, data.size() + 8), data);
            // A partial read has to yield the start of the entry, also when it must be unpacked
            // first. An entry of 700 bytes is asked for 233.
            EXPECT_EQ(ReadWhole(archive, i, data.size() / 3), data.substr(0, data.size() / 3));
        }
        // The id one past the last entry reads nothing. Since the log is compared after the loop,
        // this must not leave a warning either.
        EXPECT_EQ(ReadWhole(archive, static_cast<std::int32_t>(entries.size()), 8), "");
        archive.ReleaseFile();
    }
    EXPECT_EQ(Warnings(), "");
}

TEST_F(CExoEncapsulatedFileTest, KeepsTheDescriptionTexts)
{
    CExoEncapsulatedFile archive("ARC:pack");
    // The ids 0 and 2 leave a gap, so a lookup that took the id for a position in the list would
    // not find the second text.
    ASSERT_TRUE(WriteAndIndex({.kind = ErfKind::Mod,
                               .entries = SampleEntries(),
                               .descriptions = {{0, "Harbour"}, {2, "Hafen"}}},
                              archive));
    CExoText text;
    EXPECT_TRUE(archive.GetDescription().GetLocalString(2, text, 0));
    EXPECT_EQ(text, "Hafen");
    EXPECT_TRUE(archive.GetDescription().GetLocalString(0, text, 0));
    EXPECT_EQ(text, "Harbour");
}

TEST_F(CExoEncapsulatedFileTest, EachAcquireCycleOpensTheFile)
{
    CExoEncapsulatedFile archive("ARC:pack");
    ASSERT_TRUE(WriteAndIndex({.entries = SampleEntries()}, archive));
    // Reading the index leaves no file open behind it.
    EXPECT_EQ(archive.GetFileHandle(), nullptr);
    // Acquires are counted: two of them and one release leave one holder, so the handle must
    // survive until the second release.
    archive.AcquireFile();
    archive.AcquireFile();
    archive.ReleaseFile();
    EXPECT_NE(archive.GetFileHandle(), nullptr);
    archive.ReleaseFile();
    EXPECT_EQ(archive.GetFileHandle(), nullptr);
}

// Runs four combinations, plain and compressed, each without and with a background reader
// installed, and expects the same bytes from all of them.
TEST_F(CExoEncapsulatedFileTest, BackgroundReadsDeliverPlainAndUnpackedEntries)
{
    const std::vector<DataTools::ArchiveEntry> entries = SampleEntries();
    const std::string& data = entries[3].data;
    for (const Packing packing : {Packing::Plain, Packing::Lzma}) {
        for (const bool withReader : {false, true}) {
            SCOPED_TRACE(testing::Message() << (packing == Packing::Lzma) << withReader);
            std::filesystem::remove_all(m_folder);
            // Declared before the archive, so it is destroyed after it and outlives any read the
            // archive has started.
            std::unique_ptr<CExoAsyncFileReader> reader;
            if (withReader) {
                reader = std::make_unique<CExoAsyncFileReader>();
                // The installed pointer does not own the reader; the unique_ptr does.
                SetExoAsyncFileReader(reader.get());
            }
            CExoEncapsulatedFile archive("ARC:pack");
            ASSERT_TRUE(WriteAndIndex({.entries = entries, .packing = packing}, archive));
            archive.AcquireAsyncFile();
            // The read fills this buffer while the test goes on, so the string must neither be
            // resized nor go out of scope until the handle reports that the read is done.
            std::string bytes(data.size(), '\0');
            archive.ReadEntryAsync(3, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
            // The bytes may be looked at, and the file released, once this loop has ended.
            while (!archive.GetAsyncFileHandle()->IsAsyncReadDone()) {
                std::this_thread::yield();
            }
            EXPECT_EQ(bytes, data);
            archive.ReleaseAsyncFile();
            EXPECT_EQ(archive.GetAsyncFileHandle(), nullptr);
            // Uninstalls the reader before the unique_ptr destroys it at the end of the scope, so
            // that no dangling pointer stays behind for the next round.
            SetExoAsyncFileReader(nullptr);
        }
    }
}

TEST_F(CExoEncapsulatedFileTest, ACompressedEntryThatDoesNotDecodeIsAFailedRead)
{
    std::vector<DataTools::ArchiveEntry> entries = SampleEntries();
    std::string bytes = DataTools::BuildErf({.entries = entries, .packing = Packing::Lzma});
    const std::uint32_t resourceList = DataTools::PeekU32(bytes, Layout::kResourceListOffsetOffset);
    // Record 3 is the last of the sample entries, and its first field is the offset of its packed
    // block.
    const std::uint32_t lastBlock = DataTools::PeekU32(bytes, resourceList + 3 * Layout::kResourceRecordSize);
    // Halfway between the block's start and the end of the file: a block at 1000 in a file of 1400
    // bytes is hit at 1200. This relies on the last entry's block being the last thing in the
    // file.
    const std::size_t middle = lastBlock + (bytes.size() - lastBlock) / 2;
    // XOR with a nonzero mask changes the byte whatever its value was, where a fixed value might
    // happen to match it.
    bytes[middle] = static_cast<char>(bytes[middle] ^ 0x55);
    Write("pack.ezf", bytes);
    CExoEncapsulatedFile archive("ARC:pack");
    // The tables are intact, so the index still loads; the damage comes to light when the entry is
    // read.
    ASSERT_TRUE(archive.ReadIndex(CExoEncapsulatedFile::kVariantErf));
    archive.AcquireFile();
    std::string data(entries[3].data.size(), '\0');
    testing::internal::CaptureStdout();
    EXPECT_EQ(archive.ReadEntry(3, data.data(), static_cast<std::uint32_t>(data.size())), 0u);
    // Searching backwards from position 0 can match at the very start alone, so this checks that
    // the output begins with the error prefix.
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("error ", 0), 0u);
    // One failed entry must not spoil the open archive for the others.
    EXPECT_EQ(ReadWhole(archive, 0, entries[0].data.size()), entries[0].data);
    archive.ReleaseFile();
}

TEST_F(CExoEncapsulatedFileTest, DamagedArchivesAreRefusedWithAWarningNamingThem)
{
    // Returns a function holding copies of the offset and value, so it stays valid after this call
    // returns and can be stored in the table of cases.
    const auto field = [](std::size_t offset, std::uint32_t value) {
        return [=](std::string& b) { DataTools::PokeU32(b, offset, value); };
    };
    // Takes the list's place from the archive's own header, since it moves with the entries and
    // descriptions.
    const auto resourceRecord = [](std::string& b, std::size_t index) {
        return DataTools::PeekU32(b, Layout::kResourceListOffsetOffset) +
               index * Layout::kResourceRecordSize;
    };
    struct Case {
        const char* what;
        ErfKind kind;
        Packing packing;
        std::function<void(std::string&)> damage;
    };
    // The offsets 0xFFFFFFF0 and 0xFFFFFFF8 lie so near the top of 32 bits that adding a table's
    // length could wrap round to a small, plausible number. 16385 is one more than the 16384
    // entries a 14-bit index can tell apart. Byte 7 is the last digit of the version in the
    // header.
    const Case cases[] = {
        {"shorter than the header", ErfKind::Erf, Packing::Plain,
         [](std::string& b) { b.resize(100); }},
        {"a module header on a hak", ErfKind::Mod, Packing::Plain, {}},
        {"another version", ErfKind::Erf, Packing::Plain, [](std::string& b) { b[7] = '1'; }},
        {"more entries than ids address", ErfKind::Erf, Packing::Plain,
         field(Layout::kEntryCountOffset, 16385)},
        {"a key list past the end", ErfKind::Erf, Packing::Plain,
         field(Layout::kKeyListOffsetOffset, 0xFFFFFFF0)},
        {"a resource list past the end", ErfKind::Erf, Packing::Plain,
         field(Layout::kResourceListOffsetOffset, 0xFFFFFFF8)},
        {"a description block past the end", ErfKind::Erf, Packing::Plain,
         field(Layout::kStringSizeOffset, 0x7FFFFFFF)},
        {"a description text past its block", ErfKind::Erf, Packing::Plain,
         field(Layout::kHeaderSize + 4, 1000)},
        {"more description texts than the block holds", ErfKind::Erf, Packing::Plain,
         field(Layout::kLanguageCountOffset, 3)},
        {"a description of an impossible language", ErfKind::Erf, Packing::Plain,
         field(Layout::kHeaderSize, 0xFFFFFFFF)},
        {"an entry past the end", ErfKind::Erf, Packing::Plain,
         [&](std::string& b) {
             // The size becomes that of the whole file. As the entry starts after the header, its
             // end then lies past the end of the file.
             DataTools::PokeU32(b, resourceRecord(b, 0) + Layout::kResourceRecordSizeOffset,
                                static_cast<std::uint32_t>(b.size()));
         }},
        {"blocks out of order", ErfKind::Erf, Packing::Lzma,
         [&](std::string& b) {
             // Entry 2 gets entry 0's offset. The offset lies inside the file and is wrong only in
             // that it comes before entry 1's.
             DataTools::PokeU32(b, resourceRecord(b, 2), DataTools::PeekU32(b, resourceRecord(b, 0)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_folder);
        // Without this, a warning logged by an earlier case could satisfy the check at the end of
        // this one.
        Zel::remove(kWarningsLogFileName);
        std::string bytes = DataTools::BuildErf({.kind = c.kind,
                                                 .entries = SampleEntries(),
                                                 .descriptions = {{0, "Harbour"}},
                                                 .packing = c.packing});
        // The module case carries an empty function, which tests as false; its bytes stay intact
        // and only the place they are put in is wrong.
        if (c.damage) {
            c.damage(bytes);
        }
        // The undamaged module goes where a hak is expected.
        const char* extension = !c.damage ? "hak"
                                : c.packing == Packing::Lzma ? DataTools::kPackedErfExtension
                                                             : DataTools::ExtensionOf(c.kind);
        Write(std::string("pack.") + extension, bytes);
        CExoEncapsulatedFile archive("ARC:pack");
        testing::internal::CaptureStdout();
        EXPECT_FALSE(archive.ReadIndex(c.damage ? VariantOf(c.kind)
                                                : CExoEncapsulatedFile::kVariantHak));
        testing::internal::GetCapturedStdout();
        // A refusal halfway through the tables must leave nothing of a partly read index.
        EXPECT_FALSE(archive.IsIndexLoaded());
        EXPECT_EQ(archive.GetEntryCount(), 0u);
        // The name stops at the dot because the extension differs between the cases.
        EXPECT_NE(Warnings().find("Refused archive ARC:pack."), std::string::npos) << Warnings();
    }
}

} // namespace
