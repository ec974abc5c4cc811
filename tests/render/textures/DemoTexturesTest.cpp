/*
 * Builds the demo's noise and distortion textures from the recipe texts in the source tree and
 * checks the resulting TGA images, then feeds the parser recipes it has to refuse. The error text
 * doubles as the failure message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "datatools/ImageBuilder.h"

namespace {

std::string ReadDemoSource(const char* name)
{
    std::ifstream file(std::filesystem::path(ZEL_SOURCE_DIR) / "demo" / "textures" / name);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(DemoTexturesTest, ThePostChainsTexturesAreBuiltFromTheirRecipes)
{
    DataTools::TgaImage noise;
    std::string error;
    ASSERT_TRUE(DataTools::ParseImageRecipe(ReadDemoSource("filmnoisetex.txt"), noise, error)) << error;
    EXPECT_EQ(noise.imageType, DataTools::TgaLayout::kTypeGrey);
    EXPECT_EQ(noise.width, 128);
    ASSERT_EQ(noise.imageData.size(), 128u * 128u);
    // Plain char may be signed, in which case a byte of 168 would compare as -88 and be taken for
    // the lowest.
    const auto byteLess = [](char a, char b) { return static_cast<std::uint8_t>(a) < static_cast<std::uint8_t>(b); };
    const auto [low, high] = std::minmax_element(noise.imageData.begin(), noise.imageData.end(), byteLess);
    // The range is 40 either side of 128.
    EXPECT_GE(static_cast<std::uint8_t>(*low), 88);
    EXPECT_LE(static_cast<std::uint8_t>(*high), 168);
    EXPECT_NE(*low, *high);

    DataTools::TgaImage distortion;
    ASSERT_TRUE(DataTools::ParseImageRecipe(ReadDemoSource("distortiontex.txt"), distortion, error)) << error;
    EXPECT_EQ(distortion.depth, 24);
    EXPECT_EQ(distortion.imageData.size(), 128u * 128u * 3u);
    EXPECT_EQ(static_cast<std::uint8_t>(distortion.imageData[0]), 128) << "blue stays at 128";

    // Refused in turn: two channels, no noise line at all, and noise whose last two numbers fall
    // from 9 to 0.
    for (const char* bad : {"size 4 4\nchannels 2\nnoise 1 0 9\n", "size 4 4\n", "size 4 4\nnoise 1 9 0\n"})
        EXPECT_FALSE(DataTools::ParseImageRecipe(bad, noise, error)) << bad;
}

} // namespace
