/*
 * Checks the reader for "LIP V1.0" files, which pins its resource on loading and takes times and
 * shapes straight from the pinned bytes. Unloading drops the pin, and with it every key. Damaged
 * files have to be refused with a warning and leave no pin behind.
 */
#include "resources/CLIP.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "ResourceManagerFixture.h"
#include "datatools/ByteWriter.h"
#include "datatools/SmallFormatBuilders.h"

namespace {

class CLIPTest : public ResourceManagerFixture {
protected:
    void AddFiles(const std::vector<std::pair<std::string, std::string>>& files)
    {
        AddFolderFiles("lip", ".lip", files);
    }
};

TEST_F(CLIPTest, ReadsKeysInPlaceWhileLoaded)
{
    // A header of 16 bytes comes first, so key 1 starts at 16 + 5 = 21 and its time is not aligned
    // to four bytes.
    const std::string file = DataTools::BuildLip(2.5f, {{0.0f, 3}, {1.25f, 15}, {2.5f, 0}});
    // Keys are packed five bytes apiece: key 1's time starts at byte 21.
    ASSERT_EQ(DataTools::PeekU32(file, 21), std::bit_cast<std::uint32_t>(1.25f));
    AddFiles({{"line01", file}});

    CLIP lip;
    ASSERT_TRUE(lip.Load("line01"));
    EXPECT_EQ(lip.GetRes()->GetPinCount(), 1);
    EXPECT_FLOAT_EQ(lip.GetLength(), 2.5f);
    ASSERT_EQ(lip.GetKeyCount(), 3u);
    EXPECT_FLOAT_EQ(lip.GetKeyTime(1), 1.25f);
    EXPECT_EQ(lip.GetKeyShape(1), 15);
    EXPECT_FLOAT_EQ(lip.GetKeyTime(2), 2.5f);
    EXPECT_EQ(lip.GetKeyShape(0), 3);
    // Index 3 is one past the last key and answers zeros.
    EXPECT_FLOAT_EQ(lip.GetKeyTime(3), 0.0f);
    EXPECT_EQ(lip.GetKeyShape(3), 0);

    lip.Unload();
    EXPECT_EQ(lip.GetRes()->GetPinCount(), 0);
    EXPECT_EQ(lip.GetKeyCount(), 0u);
    EXPECT_FLOAT_EQ(lip.GetKeyTime(1), 0.0f);
}

TEST_F(CLIPTest, RefusesFilesThatDoNotHoldTogether)
{
    // Two keys make 16 + 2 * 5 = 26 bytes, while the count at byte 12 is changed to claim three,
    // which need 31. With the huge count, a size worked out in 32 bits would wrap round to 11 and
    // seem to fit in the 21 bytes of the file.
    std::string countPastData = DataTools::BuildLip(1.0f, {{0.0f, 1}, {1.0f, 2}});
    DataTools::PokeU32(countPastData, 12, 3);
    std::string hugeCount = DataTools::BuildLip(1.0f, {{0.0f, 1}});
    DataTools::PokeU32(hugeCount, 12, 0xFFFFFFFF);
    struct Case {
        const char* name;
        std::string bytes;
        const char* warning;
    };
    // The short header stops at byte 12, just before the key count.
    const std::vector<Case> cases = {
        {"wrong_header", "LIP V2.0" + DataTools::BuildLip(1.0f, {}).substr(8),
         "no \"LIP V1.0\" header"},
        {"short_header", DataTools::BuildLip(1.0f, {}).substr(0, 12), "the header is cut short"},
        {"count_past_data", countPastData, "3 keys do not fit in 26 bytes"},
        {"huge_count", hugeCount, "4294967295 keys do not fit"},
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const Case& c : cases) {
        files.emplace_back(c.name, c.bytes);
    }
    AddFiles(files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLIP lip;
        EXPECT_FALSE(lip.Load(c.name));
        EXPECT_FALSE(lip.IsLoaded());
        EXPECT_EQ(lip.GetKeyCount(), 0u);
        EXPECT_EQ(lip.GetKeyShape(0), 0);
        EXPECT_EQ(lip.GetRes()->GetPinCount(), 0);
        // The warning names the file, which ties it to this case.
        EXPECT_NE(
            Warnings().find(std::string("CLIP::Load: refused ") + c.name + ".lip: " + c.warning),
            std::string::npos)
            << Warnings();
    }
}

} // namespace
