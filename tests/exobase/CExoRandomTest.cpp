// The four-component Tausworthe generator: its sequences after a seed, the
// seed words it refuses, the entropy pool's stirring and drawing, and
// seeding from the pool. Expected values were computed independently from
// the generator's definition.
#include "exobase/CExoRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

using Words = CExoRandomInternal::Words;

std::vector<std::uint32_t> NextFour(CExoRandomInternal& generator)
{
    std::vector<std::uint32_t> outputs;
    for (int i = 0; i < 4; ++i) {
        outputs.push_back(generator.NextUInt32());
    }
    return outputs;
}

TEST(CExoRandomTest, SequencesAfterASeed)
{
    // A word is taken only when greater than 2048, 131072, 2097152 and 1024
    // for the four components; the defaults stay otherwise.
    const Words kDefaultsKept = {0x12D8C633, 0x248EDB6D, 0x99997AAB, 0x7CFE724D};
    const std::vector<std::uint32_t> kDefaultsSequence = {0x7B19D0BD, 0x8036B0CA, 0x2A031E3D,
                                                          0x412A3D39};
    struct Case {
        Words seed;
        Words stateAfterSeeding;
        std::vector<std::uint32_t> sequence;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, kDefaultsKept, kDefaultsSequence},
        {{2048, 131072, 2097152, 1024}, kDefaultsKept, kDefaultsSequence},
        {{2049, 131073, 2097153, 1025},
         {0x80000041, 0x20000005, 0x10000001, 0x02000009},
         {0x0414D082, 0x45204A20, 0x24310CC2, 0x51850C01}},
        {{0x12345678, 0x9ABCDEF0, 0x0F1E2D3C, 0xDEADBEEF},
         {0x6793E439, 0xCDEF7827, 0x8F169E55, 0xDF4AF012},
         {0x47547DCE, 0xF63D060D, 0xFDEE4EB3, 0x939B4B3A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seed[0] << " " << c.seed[3]);
        CExoRandomInternal generator;
        EXPECT_FALSE(generator.IsSeeded());
        generator.Seed(c.seed);
        EXPECT_TRUE(generator.IsSeeded());
        EXPECT_EQ(generator.GetState(), c.stateAfterSeeding);
        EXPECT_EQ(NextFour(generator), c.sequence);
    }
}

TEST(CExoRandomTest, DrawingFromAZeroPoolReplacesEachByteByOneStep)
{
    CExoRandomInternal generator;
    std::array<std::uint8_t, 16> drawn{};
    generator.DrawFromPool(drawn.data(), 16);
    // Each byte is one step of the default generator, modulo 250, plus 1.
    const std::array<std::uint8_t, 16> expected = {151, 156, 101, 172, 226, 147, 9,   72,
                                                   26,  117, 201, 228, 106, 68,  130, 73};
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(generator.GetState(), (Words{0x7F8B35DD, 0xC3B6D666, 0x1D55B7BA, 0xBABC90B7}));

    // The bytes went back into the pool, so the pool now folds to them again
    // and no step is needed.
    std::array<std::uint8_t, 16> again{};
    generator.DrawFromPool(again.data(), 16);
    EXPECT_EQ(again, expected);
    EXPECT_EQ(generator.GetState(), (Words{0x7F8B35DD, 0xC3B6D666, 0x1D55B7BA, 0xBABC90B7}));
}

TEST(CExoRandomTest, DrawingFoldsTheWholePool)
{
    std::array<std::uint8_t, 128> pool{};
    for (int i = 0; i < 128; ++i) {
        pool[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    struct Case {
        int count;
        std::vector<std::uint8_t> expectedStart;
    };
    const Case cases[] = {
        // Two whole blocks of 48 and the 32 left over folded onto the start.
        {48, {243, 250, 193, 200, 207, 150, 157, 100}},
        // Above 64 bytes the pool's start is taken as it is.
        {100, {3, 10, 17, 24, 31, 38, 45, 52}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        CExoRandomInternal generator;
        generator.StirPool(pool.data(), pool.size());
        std::vector<std::uint8_t> drawn(c.count);
        generator.DrawFromPool(drawn.data(), c.count);
        EXPECT_EQ(std::vector<std::uint8_t>(drawn.begin(), drawn.begin() + 8), c.expectedStart);
    }
}

TEST(CExoRandomTest, StirringWrapsAndSeedingFromThePoolIsRepeatable)
{
    CExoRandomInternal wrapped;
    std::vector<std::uint8_t> filler(120, 0xAA);
    wrapped.StirPool(filler.data(), filler.size());
    const std::uint8_t tail[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    wrapped.StirPool(tail, sizeof tail);
    // 9 and 10 landed at the pool's start; a draw of 128 shows the pool as
    // it is.
    std::vector<std::uint8_t> whole(128);
    wrapped.DrawFromPool(whole.data(), 128);
    EXPECT_EQ(whole[0], 9);
    EXPECT_EQ(whole[1], 10);
    EXPECT_EQ(whole[119], 0xAA);
    EXPECT_EQ(whole[120], 1);
    EXPECT_EQ(whole[127], 8);

    // The counter and system record fill 56 bytes at start-up; the same
    // bytes give the same seed.
    std::array<std::uint8_t, 56> entropy{};
    std::iota(entropy.begin(), entropy.end(), std::uint8_t{1});
    CExoRandomInternal generator;
    generator.StirPool(entropy.data(), entropy.size());
    generator.SeedFromPool();
    EXPECT_TRUE(generator.IsSeeded());
    EXPECT_EQ(generator.GetState(), (Words{0xC976A057, 0x993E3417, 0x1D9D1ADB, 0x9F32F1B3}));
    EXPECT_EQ(NextFour(generator),
              (std::vector<std::uint32_t>{0x5067219C, 0x389C738E, 0xD24F28BD, 0xEDC2B3C5}));
}

TEST(CExoRandomTest, TheEngineGeneratorIsSeededAsItIsMade)
{
    CExoRandom random;
    CExoRandomInternal unseeded;
    unseeded.Seed({0, 0, 0, 0});
    // No byte drawn from the pool is zero, so every seed word is above its
    // component's limit and replaces the default state.
    std::vector<std::uint32_t> outputs;
    for (int i = 0; i < 4; ++i) {
        outputs.push_back(random.NextUInt32());
    }
    EXPECT_NE(outputs, NextFour(unseeded));
}

} // namespace
