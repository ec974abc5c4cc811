// DAK data files: the index is read and checked against the file, every
// entry is served plain or unpacked from the compressed variant, and a
// damaged file is refused with a warning naming it.
#include "resources/CExoResFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ArchiveTestData.h"
#include "ArchiveTestFolder.h"
#include "datatools/Archives.h"
#include "datatools/ByteWriter.h"
#include "exobase/CExoDiskFile.h"

namespace {

using DataTools::Packing;
namespace Layout = DataTools::KeyLayout;

class CExoResFileTest : public ArchiveTestFolder {
protected:
    // The extension is what tells the two variants apart on disk, so it has to agree with the
    // packing of the bytes.
    void WriteDak(const std::string& bytes, Packing packing)
    {
        Write(packing == Packing::Lzma ? "data.dzk" : "data.dak", bytes);
    }

    // Named without an extension; ReadIndex looks for the file, so a test can write it after the
    // fixture has been constructed.
    CExoResFile m_dak{"ARC:data"};
};

TEST_F(CExoResFileTest, ServesEveryEntryPlainOrUnpacked)
{
    const std::vector<DataTools::ArchiveEntry> entries = SampleEntries();
    // The plain file from the first round is still there in the second, so the second round also
    // shows that data.dzk is taken before data.dak.
    for (const Packing packing : {Packing::Plain, Packing::Lzma}) {
        SCOPED_TRACE(packing == Packing::Lzma ? "compressed" : "plain");
        WriteDak(DataTools::BuildDakFile(entries, packing), packing);
        CExoResFile dak("ARC:data");
        ASSERT_TRUE(dak.ReadIndex(0));
        EXPECT_EQ(dak.IsCompressed(), packing == Packing::Lzma);
        ASSERT_EQ(dak.GetEntryCount(), entries.size());
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(entries.size()); ++i) {
            const std::string& data = entries[i].data;
            EXPECT_EQ(dak.GetEntrySize(i), data.size());
            // Has 16 bytes to spare, so the returned count must be the size of the entry and not
            // that of the buffer.
            std::string whole(data.size() + 16, '\0');
            ASSERT_EQ(dak.ReadEntry(i, whole.data(), static_cast<std::uint32_t>(whole.size())),
                      data.size());
            EXPECT_EQ(whole.substr(0, data.size()), data);
            // A buffer of half the size must be filled with the start of the entry and no more,
            // which for a compressed entry means stopping partway through unpacking.
            std::string start(data.size() / 2, '\0');
            ASSERT_EQ(dak.ReadEntry(i, start.data(), static_cast<std::uint32_t>(start.size())),
                      start.size());
            EXPECT_EQ(start, data.substr(0, start.size()));
        }
        char byte = 0;
        // Indices start at 0, so the entry count itself is the first index with no entry. It must
        // yield 0 bytes, not a read past the table.
        EXPECT_EQ(dak.ReadEntry(static_cast<std::int32_t>(entries.size()), &byte, 1), 0u);
        EXPECT_EQ(dak.GetEntrySize(static_cast<std::int32_t>(entries.size())), 0u);
        // Dropping the index closes the file, which has to happen before the deletion because
        // Windows does not delete a file that is open in the usual way.
        dak.DropIndex();
        // In the plain round there is no such file, and remove_all then just removes nothing.
        std::filesystem::remove_all(m_folder / "data.dzk");
    }
    EXPECT_EQ(Warnings(), "");
}

TEST_F(CExoResFileTest, TheIndexHoldsTheFileUntilItIsDropped)
{
    WriteDak(DataTools::BuildDakFile(SampleEntries()), Packing::Plain);
    ASSERT_TRUE(m_dak.ReadIndex(0));
    EXPECT_NE(m_dak.GetFileHandle(), nullptr);
    // The loaded index keeps its own hold on the file, so a matched acquire and release must not
    // close it. Only DropIndex below gives up that last hold.
    m_dak.AcquireFile();
    m_dak.ReleaseFile();
    EXPECT_NE(m_dak.GetFileHandle(), nullptr);
    m_dak.DropIndex();
    EXPECT_EQ(m_dak.GetFileHandle(), nullptr);
    EXPECT_FALSE(m_dak.IsIndexLoaded());
}

TEST_F(CExoResFileTest, AMissingFileFailsQuietly)
{
    EXPECT_FALSE(m_dak.ReadIndex(0));
    EXPECT_EQ(m_dak.GetFileHandle(), nullptr);
    // An absent file is an ordinary failure and logs nothing, unlike a damaged one.
    EXPECT_EQ(Warnings(), "");
}

TEST_F(CExoResFileTest, DamagedFilesAreRefusedWithAWarningNamingThem)
{
    // Records are counted from 0, so these are the places of the second and the fourth record in
    // the table.
    const std::size_t record1 = Layout::kDakHeaderSize + Layout::kDakRecordSize;
    const std::size_t record3 = Layout::kDakHeaderSize + 3 * Layout::kDakRecordSize;
    struct Case {
        const char* what;
        Packing packing;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"shorter than the header", Packing::Plain, [](std::string& b) { b.resize(12); }},
        {"another file type", Packing::Plain, [](std::string& b) { b[0] = 'X'; }},
        {"another version", Packing::Plain, [](std::string& b) { b[5] = '2'; }},
        {"no resources", Packing::Plain,
         [](std::string& b) { DataTools::PokeU32(b, Layout::kDakCountOffset, 0); }},
        {"more resources than ids address", Packing::Plain,
         [](std::string& b) { DataTools::PokeU32(b, Layout::kDakCountOffset, 16385); }},
        {"a table past the end", Packing::Plain,
         [](std::string& b) { DataTools::PokeU32(b, Layout::kDakTableOffsetOffset, 0xFFFFFFF0); }},
        {"a table cut off", Packing::Plain,
         [](std::string& b) { b.resize(Layout::kDakHeaderSize + 20); }},
        {"an entry past the end", Packing::Plain,
         [&](std::string& b) {
             // The entry's data starts after the header, so a size equal to the whole file must
             // run past the end.
             DataTools::PokeU32(b, record1 + Layout::kDakRecordSizeOffset,
                                static_cast<std::uint32_t>(b.size()));
         }},
        {"an entry wrapping at 32 bits", Packing::Plain,
         [&](std::string& b) {
             // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, which would look like a valid end. The
             // check must not trust a wrapped sum.
             DataTools::PokeU32(b, record1 + Layout::kDakRecordOffsetOffset, 0xFFFFFFF0);
             DataTools::PokeU32(b, record1 + Layout::kDakRecordSizeOffset, 0x20);
         }},
        {"blocks out of order", Packing::Lzma,
         [&](std::string& b) {
             // Block 1 now starts where block 3 does, beyond the start of block 2, so the offsets
             // no longer rise.
             DataTools::PokeU32(b, record1 + Layout::kDakRecordOffsetOffset,
                                DataTools::PeekU32(b, record3 + Layout::kDakRecordOffsetOffset));
         }},
        {"a block too short for its properties", Packing::Lzma,
         [&](std::string& b) { b.resize(DataTools::PeekU32(b, record3 + Layout::kDakRecordOffsetOffset) + 3); }},
        {"the last block past the end", Packing::Lzma,
         [&](std::string& b) {
             // One byte past the end of the file, so the block cannot even begin inside it.
             DataTools::PokeU32(b, record3 + Layout::kDakRecordOffsetOffset,
                                static_cast<std::uint32_t>(b.size() + 1));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases switch between data.dak and data.dzk, so a file left from an earlier round
        // could be opened in place of the damaged one.
        std::filesystem::remove_all(m_folder);
        // Without a fresh log, a warning from an earlier round would satisfy the search at the
        // end.
        Zel::remove(kWarningsLogFileName);
        std::string bytes = DataTools::BuildDakFile(SampleEntries(), c.packing);
        c.damage(bytes);
        WriteDak(bytes, c.packing);
        CExoResFile dak("ARC:data");
        testing::internal::CaptureStdout();
        EXPECT_FALSE(dak.ReadIndex(0));
        testing::internal::GetCapturedStdout();
        // A refusal must leave nothing behind: the file is closed again and no entries are
        // reported.
        EXPECT_EQ(dak.GetFileHandle(), nullptr);
        EXPECT_EQ(dak.GetEntryCount(), 0u);
        // The message gives the .dak name for both variants and marks the compressed one in words,
        // so data.dzk does not appear in it.
        const std::string named = c.packing == Packing::Lzma
                                      ? "Refused archive ARC:data.dak (compressed variant): "
                                      : "Refused archive ARC:data.dak: ";
        EXPECT_NE(Warnings().find(named), std::string::npos) << Warnings();
    }
}

} // namespace
