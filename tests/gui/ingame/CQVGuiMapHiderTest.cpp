// The map hider's fog: a dot for each unexplored cell of the grid and none
// for an explored one, each four cells wide centred on its cell's corner,
// and nothing for a grid too small for its resolutions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "gui/ingame/CQVGuiMapHider.h"
#include "server/world/CQVSAreaMap.h"

namespace {

struct Dot {
    float x, y, width, height;
};

std::vector<Dot> FogOf(const std::vector<std::uint32_t>& words, std::int32_t resolutionX, std::int32_t resolutionY)
{
    std::vector<Dot> dots;
    CQVGuiMapHider::ForEachFogDot(words.data(), static_cast<std::uint32_t>(words.size()), resolutionX, resolutionY,
                                  CQVSAreaMap::kMapWidth, CQVSAreaMap::kMapHeight,
                                  [&dots](float x, float y, float width, float height) {
                                      dots.push_back({x, y, width, height});
                                  });
    return dots;
}

TEST(MapHiderFogTest, DotsCoverOnlyTheUnexploredCellsFourCellsWideRoundTheirCorners)
{
    // 4 x 2 cells: a grid of 5 x 3 corners, 15 bits; bits 0, 6 and 14 set.
    const std::vector<Dot> dots = FogOf({0x4041u}, 4, 2);
    ASSERT_EQ(dots.size(), 12u);
    const float cellWidth = 440.0f / 4.0f / 440.0f;
    const float cellHeight = 256.0f / 2.0f / 256.0f;
    // The first dot is cell 1 (column 1, row 0); cell 5 starts row 1.
    EXPECT_FLOAT_EQ(dots[0].x, (1.0f - 2.0f) * cellWidth);
    EXPECT_FLOAT_EQ(dots[0].y, -2.0f * cellHeight);
    EXPECT_FLOAT_EQ(dots[0].width, 4.0f * cellWidth);
    EXPECT_FLOAT_EQ(dots[0].height, 4.0f * cellHeight);
    EXPECT_FLOAT_EQ(dots[3].x, (4.0f - 2.0f) * cellWidth) << "cell 4 ends row 0";
    EXPECT_FLOAT_EQ(dots[4].x, -2.0f * cellWidth) << "cell 5 opens row 1";
    EXPECT_FLOAT_EQ(dots[4].y, -cellHeight);
    EXPECT_FLOAT_EQ(dots[5].x, 0.0f) << "cell 6 is explored: cell 7 follows";
    EXPECT_FLOAT_EQ(dots.back().x, (3.0f - 2.0f) * cellWidth) << "cell 13, before the explored 14";

    EXPECT_TRUE(FogOf({0xFFFFFFFFu}, 4, 2).empty()) << "all explored";
    EXPECT_EQ(FogOf(std::vector<std::uint32_t>(3, 0u), 88, 0).size(), 0u) << "no rows";
    EXPECT_TRUE(FogOf({0u}, 40, 23).empty()) << "a grid shorter than its resolutions";
    EXPECT_TRUE(FogOf({0u}, 89, 1).empty()) << "past the largest resolution";
}

} // namespace
