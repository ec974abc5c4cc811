// Resource images: loaded whole, served from memory without copying, the
// saved image taken before the plain one, and an image whose key records do
// not fit it refused with a warning naming it.
#include "resources/CExoResourceImageFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ArchiveTestData.h"
#include "ArchiveTestFolder.h"
#include "datatools/Archives.h"
#include "datatools/ByteWriter.h"

namespace {

namespace Layout = DataTools::RimLayout;

class CExoResourceImageFileTest : public ArchiveTestFolder {
protected:
    // Named without an extension, so that opening can choose between the saved and the plain
    // image.
    CExoResourceImageFile m_image{"ARC:img"};
};

TEST_F(CExoResourceImageFileTest, ServesEntriesFromMemory)
{
    const std::vector<DataTools::ArchiveEntry> entries = SampleEntries();
    Write("img.rim", DataTools::BuildRim(entries));
    ASSERT_TRUE(m_image.OpenForReading());
    ASSERT_EQ(m_image.GetKeyRecords().size(), entries.size());
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(entries.size()); ++i) {
        const std::string& data = entries[i].data;
        EXPECT_EQ(m_image.GetEntrySize(i), data.size());
        // An ASSERT, because the memcmp below would read through the pointer.
        ASSERT_NE(m_image.GetEntryPointer(i), nullptr);
        EXPECT_EQ(std::memcmp(m_image.GetEntryPointer(i), data.data(), data.size()), 0);
        // A buffer shorter than the entry gets just its first bytes, and the count returned is
        // what was copied.
        std::string start(data.size() / 2, '\0');
        EXPECT_EQ(m_image.ReadEntry(i, start.data(), static_cast<std::uint32_t>(start.size())),
                  start.size());
        EXPECT_EQ(start, data.substr(0, start.size()));
        EXPECT_EQ(m_image.GetKeyRecords()[i].name, CResName(entries[i].name.c_str()));
    }
    // The first index with no entry. The three accessors must answer with 0 or null and not reach
    // beyond the key records.
    const auto past = static_cast<std::int32_t>(entries.size());
    char byte = 0;
    EXPECT_EQ(m_image.ReadEntry(past, &byte, 1), 0u);
    EXPECT_EQ(m_image.GetEntryPointer(past), nullptr);
    EXPECT_EQ(m_image.GetEntrySize(past), 0u);
}

TEST_F(CExoResourceImageFileTest, ReleasingKeepsTheImageUntilItIsShut)
{
    Write("img.rim", DataTools::BuildRim(SampleEntries()));
    // Acquiring loads the image by itself, without a call to OpenForReading.
    m_image.AcquireFile();
    ASSERT_TRUE(m_image.IsLoaded());
    m_image.ReleaseFile();
    // One release more than there were acquires: the count has to stop at 0 and not go to -1.
    m_image.ReleaseFile();
    EXPECT_EQ(m_image.GetFileReferences(), 0);
    EXPECT_TRUE(m_image.IsLoaded());
    // Unloading frees the memory that entry pointers point into, so pointers fetched earlier must
    // not be used after this.
    m_image.ShutFile();
    EXPECT_FALSE(m_image.IsLoaded());
    EXPECT_EQ(m_image.GetEntryPointer(0), nullptr);
}

TEST_F(CExoResourceImageFileTest, TheSavedImageComesFirst)
{
    // Both images hold an entry of the same name and type, so only the data shows which one was
    // loaded.
    Write("img.rim", DataTools::BuildRim({{"area", 2012, "plain"}}));
    Write("img.rsv", DataTools::BuildRim({{"area", 2012, "saved"}}));
    ASSERT_TRUE(m_image.OpenForReading());
    EXPECT_EQ(m_image.GetOpenType(), CExoResourceImageFile::kSavedImageType);
    // The entry lies in the image without a terminating zero, so the length of 5 has to be given.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_image.GetEntryPointer(0)), 5), "saved");
}

TEST_F(CExoResourceImageFileTest, DamagedImagesAreRefusedWithAWarningNamingThem)
{
    const std::size_t record1 = Layout::kHeaderSize + Layout::kKeyRecordSize;
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"shorter than the header", [](std::string& b) { b.resize(14); }},
        {"more entries than ids address",
         [](std::string& b) { DataTools::PokeU32(b, Layout::kEntryCountOffset, 16385); }},
        {"a key list past the end",
         [](std::string& b) { DataTools::PokeU32(b, Layout::kKeyListOffsetOffset, 0xFFFFFFE0); }},
        {"an entry past the end",
         [&](std::string& b) {
             // The data begins after the header, so a size as large as the file itself cannot fit.
             DataTools::PokeU32(b, record1 + Layout::kKeyRecordDataSizeOffset,
                                static_cast<std::uint32_t>(b.size()));
         }},
        {"an entry wrapping at 32 bits",
         [&](std::string& b) {
             // In 32 bits 0xFFFFFFFF + 2 wraps to 1, a sum that would pass a plain comparison with
             // the file size.
             DataTools::PokeU32(b, record1 + Layout::kKeyRecordDataOffsetOffset, 0xFFFFFFFF);
             DataTools::PokeU32(b, record1 + Layout::kKeyRecordDataSizeOffset, 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same warning text is expected in each round, so the log has to start empty or an old
        // line would match.
        Zel::remove(kWarningsLogFileName);
        std::string bytes = DataTools::BuildRim(SampleEntries());
        c.damage(bytes);
        Write("img.rim", bytes);
        // A new object for each case, so no state carries over from the image refused before.
        CExoResourceImageFile image("ARC:img");
        testing::internal::CaptureStdout();
        EXPECT_FALSE(image.OpenForReading());
        testing::internal::GetCapturedStdout();
        // The image is read whole, so a refusal also has to let go of the bytes already in memory.
        EXPECT_FALSE(image.IsLoaded());
        EXPECT_NE(Warnings().find("Refused archive ARC:img.rim: "), std::string::npos)
            << Warnings();
    }
}

} // namespace
