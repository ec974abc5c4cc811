// Unpacking compressed archive entries: blocks made by the shared builders'
// encoder come back byte for byte, a prefix can be unpacked alone, and every
// damaged block is a failure rather than data.
#include "resources/UnpackLzma.h"

#include <gtest/gtest.h>

#include <string>

#include "datatools/LzmaPacking.h"

namespace {

// Stretches of 64 bytes alternate: bytes 0 to 63 repeat the text, 64 to 127 are noise, 128 starts
// text again. The seed is fixed, so the data is the same in every run.
std::string Patterned(std::size_t size)
{
    std::string data(size, '\0');
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        // Runs of text with noise in them, so that both literals and
        // matches are coded.
        state = state * 1103515245 + 12345;
        // The text is 14 characters long, hence the modulus. The noise takes the top byte because
        // the low bits of such a generator repeat after a few steps.
        data[i] = (i / 64) % 2 == 0 ? "model door_01 "[i % 14] : static_cast<char>(state >> 24);
    }
    return data;
}

bool Unpack(std::string& output, const std::string& block, std::size_t unpackedSize)
{
    // The capture has to end before the return, so the result is held in a variable.
    testing::internal::CaptureStdout();
    const bool unpacked =
        UnpackLzma(output.data(), output.size(), block.data(), block.size(), unpackedSize);
    testing::internal::GetCapturedStdout();
    return unpacked;
}

TEST(UnpackLzmaTest, UnpacksWhatTheBuildersPack)
{
    for (const std::size_t size : {0, 1, 4096, 70000}) {
        const std::string data = Patterned(size);
        const std::string block = DataTools::PackLzma(data);
        std::string output(size, '\0');
        EXPECT_TRUE(Unpack(output, block, size)) << size;
        EXPECT_EQ(output, data) << size;
    }
}

TEST(UnpackLzmaTest, UnpacksTheStartOfAnEntryAlone)
{
    const std::string data = Patterned(20000);
    std::string output(100, '\0');
    // The unpacked size is still the full 20000; only the output buffer is short, and that alone
    // is no failure.
    EXPECT_TRUE(Unpack(output, DataTools::PackLzma(data), data.size()));
    EXPECT_EQ(output, data.substr(0, 100));
}

TEST(UnpackLzmaTest, DamagedBlocksFail)
{
    const std::string data = Patterned(5000);
    const std::string good = DataTools::PackLzma(data);
    struct Case {
        const char* what;
        std::string block;
        std::size_t unpackedSize;
        std::size_t outputSize;
    };
    std::string badProperties = good;
    // The LZMA properties byte is (pb * 5 + lp) * 9 + lc, at most (4 * 5 + 4) * 9 + 8 = 224, so
    // 225 is the first value out of range.
    badProperties[0] = static_cast<char>(225);
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x55);
    const Case cases[] = {
        {"shorter than its properties", good.substr(0, 4), 5000, 5000},
        {"cut short", good.substr(0, good.size() / 2), 5000, 5000},
        {"a flipped byte", flipped, 5000, 5000},
        {"an impossible properties byte", badProperties, 5000, 5000},
        {"a size larger than the stream", good, 5001, 5001},
        {"a size smaller than the stream", good, 4999, 4999},
        {"more output than the entry holds", good, 5000, 5001},
    };
    for (const Case& c : cases) {
        std::string output(c.outputSize, '\0');
        testing::internal::CaptureStdout();
        EXPECT_FALSE(UnpackLzma(output.data(), output.size(), c.block.data(), c.block.size(),
                                c.unpackedSize))
            << c.what;
        // A backward search from position 0 can match only at the very start, so the output has to
        // begin with the error text.
        EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("error ", 0), 0u) << c.what;
    }
}

} // namespace
