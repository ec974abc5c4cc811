// The bounds-checked byte view: ranges are judged in 64-bit arithmetic, so
// offsets and counts near the 32-bit limit cannot wrap into the data.
#include "resources/ByteReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(ByteReaderTest, RangesNeverWrap)
{
    struct Case {
        std::uint64_t offset;
        std::uint64_t count;
        std::uint64_t recordSize;
        std::uint64_t size;
        bool fits;
    };
    // A range fits when offset + count * recordSize is at most size: 96 + 4 = 100 fits, 97 + 4 =
    // 101 does not. An offset past the end fails even with no records. In 32 bits 0xFFFFFFF0 +
    // 0x20 would wrap to 0x10 and seem to fit; in the last case the product itself would wrap in
    // 64 bits, to 2^64 - 4.
    const Case cases[] = {
        {0, 0, 4, 0, true},
        {96, 1, 4, 100, true},
        {97, 1, 4, 100, false},
        {101, 0, 4, 100, false},
        {0xFFFFFFF0, 1, 0x20, 100, false},
        {4, 0xFFFFFFFF, 24, 100, false},
        {0, UINT64_MAX / 2, 4, UINT64_MAX, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ByteReader::FitsRecords(c.offset, c.count, c.recordSize, c.size), c.fits)
            << c.offset << " " << c.count << " x " << c.recordSize << " in " << c.size;
    }
}

TEST(ByteReaderTest, ReadsLittleEndianValuesOnlyInside)
{
    const std::vector<std::uint8_t> bytes = {'K', 'E', 'Y', ' ', 0x78, 0x56, 0x34, 0x12};
    const ByteReader reader(bytes);
    std::uint32_t value = 7;
    std::uint16_t half = 7;
    EXPECT_TRUE(reader.HasTag(0, "KEY "));
    EXPECT_FALSE(reader.HasTag(6, "KEY "));
    EXPECT_TRUE(reader.ReadU32(4, value));
    EXPECT_EQ(value, 0x12345678u);
    EXPECT_TRUE(reader.ReadU16(6, half));
    EXPECT_EQ(half, 0x1234u);
    // Four bytes from offset 5 would need nine, and there are eight. A failed read leaves the
    // output as it was.
    EXPECT_FALSE(reader.ReadU32(5, value));
    EXPECT_EQ(value, 0x12345678u);
    EXPECT_EQ(reader.GetBytes(8, 1), nullptr);
}

} // namespace
