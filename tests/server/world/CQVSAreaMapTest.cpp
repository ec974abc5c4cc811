/*
 * Checks how an area map turns world points into pixels and grid cells, which cells a reveal sets,
 * and what its markers and saved bits keep. InitializeIdentity lets a world coordinate be read
 * directly as a pixel, and SetBits reads the grid back as a list of bit numbers. Initialize has to
 * come first, since without a grid neither reveals nor markers leave anything behind. The last
 * test reaches the map through the module instead, where a server tick does the revealing and
 * moves the markers.
 */
#include "server/world/CQVSAreaMap.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "AreaFixture.h"
#include "server/app/CQVSModule.h"

#include <bit>
#include <vector>

namespace {

// Pixels equal world units: map (0, 0) is world (0, 0), map (440, 256) is
// world (440, 256).
void InitializeIdentity(CQVSAreaMap& map, std::int32_t resolution = 0, std::int32_t axis = 0)
{
    map.Initialize(1, resolution, axis, 0, 0, 440, 256, 0.0f, 0.0f, 440.0f, 256.0f, 1);
}

// Flattens the grid to bit numbers, word * 32 + bit, in rising order, so expected lists must be
// written in rising order too. A map without a grid also gives an empty list; use GetBits or
// HasGrid to tell the two apart.
std::vector<std::uint32_t> SetBits(const CQVSAreaMap& map)
{
    std::int32_t words = 0;
    std::int32_t resolutionX = 0;
    std::int32_t resolutionY = 0;
    const std::uint32_t* grid = map.GetBits(words, resolutionX, resolutionY);
    std::vector<std::uint32_t> bits;
    for (std::int32_t word = 0; grid != nullptr && word < words; ++word) {
        for (std::uint32_t bit = 0; bit < 32; ++bit) {
            if ((grid[word] >> bit) & 1u) {
                bits.push_back(static_cast<std::uint32_t>(word) * 32 + bit);
            }
        }
    }
    return bits;
}

TEST(CQVSAreaMapTest, ResolutionAboveTheLimitGivesTheFullGrid)
{
    // Both values end in the same grid of five-pixel cells: 440 / 5 = 88 across and 256 / 5 = 51
    // down, with the odd pixel dropped.
    for (std::int32_t resolution : {0, 200}) {
        CQVSAreaMap map;
        InitializeIdentity(map, resolution);
        std::int32_t words = 0;
        std::int32_t cellsX = 0;
        std::int32_t cellsY = 0;
        ASSERT_NE(map.GetBits(words, cellsX, cellsY), nullptr) << resolution;
        EXPECT_EQ(cellsX, 88);
        EXPECT_EQ(cellsY, 51);
        // The grid stores one more column and row than its resolution: 89 * 52 = 4628 bits, which
        // round up to 145 words.
        EXPECT_EQ(words, 145);
        EXPECT_TRUE(SetBits(map).empty());
    }
}

TEST(CQVSAreaMapTest, MapsWithoutAUsableTransformGetNoGrid)
{
    struct Case {
        const char* what;
        std::int32_t enabled, resolution, x1, y1, x2, y2;
        float worldX2, worldY2;
        std::int32_t zoom;
    };
    // Each row departs from a working 440 by 256 map in one respect, so a failure points to the
    // condition it names.
    const Case cases[] = {
        {"disabled", 0, 40, 0, 0, 440, 256, 440.0f, 256.0f, 1},
        {"zoom 0", 1, 40, 0, 0, 440, 256, 440.0f, 256.0f, 0},
        {"equal map x", 1, 40, 10, 0, 10, 256, 440.0f, 256.0f, 1},
        {"equal map y", 1, 40, 0, 20, 440, 20, 440.0f, 256.0f, 1},
        {"equal world points", 1, 40, 0, 0, 440, 256, 0.0f, 0.0f, 1},
        {"negative resolution", 1, -5, 0, 0, 440, 256, 440.0f, 256.0f, 1},
    };
    for (const Case& c : cases) {
        CQVSAreaMap map;
        map.Initialize(c.enabled, c.resolution, 0, c.x1, c.y1, c.x2, c.y2, 0.0f, 0.0f, c.worldX2, c.worldY2, c.zoom);
        EXPECT_FALSE(map.HasGrid()) << c.what;
        map.Reveal(3, 100.0f, 100.0f);
        map.SetMarkerPosition(0, 100.0f, 100.0f);
        std::int32_t x = 0;
        std::int32_t y = 0;
        EXPECT_EQ(map.WorldToMap(100.0f, 100.0f, x, y), 0) << c.what;
        // x started at 0, so -1 shows that a failed conversion overwrites its outputs.
        EXPECT_EQ(x, -1);
        EXPECT_EQ(map.IsExplored(100.0f, 100.0f), 0) << c.what;
        EXPECT_EQ(map.GetMarkerPosition(0, x, y), 0) << c.what;
    }
}

TEST(CQVSAreaMapTest, MapPointsAtTheEndsOfTheirRange)
{
    // Their distance does not fit 32 bits.
    CQVSAreaMap map;
    // The map is 4000000000 pixels wide, past the signed 32-bit limit of 2147483647. World x 220
    // is half of 440, so it belongs at pixel 0.
    map.Initialize(1, 40, 0, -2000000000, 0, 2000000000, 256, 0.0f, 0.0f, 440.0f, 256.0f, 1);
    ASSERT_TRUE(map.HasGrid());
    std::int32_t x = -1;
    std::int32_t y = -1;
    ASSERT_EQ(map.WorldToMap(220.0f, 100.0f, x, y), 1);
    // One world unit is about nine million pixels here, so a tiny rounding error can move x by a
    // pixel; y has scale 1 and must be exact.
    EXPECT_LE(std::abs(x), 1) << "the world's middle is the map's middle";
    EXPECT_EQ(y, 100);
}

TEST(CQVSAreaMapTest, NorthAxisTurnsWorldPointsBeforeScaling)
{
    // Axis 2 turns (x, y) into (y, -x); pixels are the turned point + 100.
    CQVSAreaMap map;
    // The world corners turn into (-100, -100) and (340, 156), a span of 440 by 256, which makes
    // the scale exactly 1.
    map.Initialize(1, 0, 2, 0, 0, 440, 256, 100.0f, -100.0f, -156.0f, 340.0f, 1);
    std::int32_t x = 0;
    std::int32_t y = 0;
    // (10, 20) turns into (20, -10), and adding 100 gives pixel (120, 90).
    ASSERT_EQ(map.WorldToMap(10.0f, 20.0f, x, y), 1);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 90);
    EXPECT_EQ(map.WorldToMap(200.0f, 0.0f, x, y), 0) << "turned to y -200";
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
}

TEST(CQVSAreaMapTest, RevealCoversADiamondOfCells)
{
    CQVSAreaMap map;
    InitializeIdentity(map);
    // Pixel (100, 100) is cell (20, 20); a cell is 5 pixels either way.
    const std::uint32_t centre = 89 * 20 + 20;
    map.Reveal(0, 100.0f, 100.0f);
    EXPECT_EQ(SetBits(map), (std::vector<std::uint32_t>{centre}));
    map.Reveal(1, 100.0f, 100.0f);
    EXPECT_EQ(SetBits(map), (std::vector<std::uint32_t>{centre - 89, centre - 1, centre, centre + 1, centre + 89}));
    EXPECT_EQ(map.IsExplored(105.0f, 100.0f), 1);
    // Pixel (105, 105) is cell (21, 21), two steps from the centre when counted along the axes, so
    // radius 1 leaves it dark.
    EXPECT_EQ(map.IsExplored(105.0f, 105.0f), 0);

    CQVSAreaMap offMap;
    InitializeIdentity(offMap);
    // Pixel -10 is two cells left of the map, so radius 2 would touch column 0. Nothing is set
    // because the centre itself must lie on the map.
    offMap.Reveal(2, -10.0f, 100.0f);
    offMap.Reveal(2, 100.0f, 300.0f);
    EXPECT_TRUE(SetBits(offMap).empty());
}

TEST(CQVSAreaMapTest, TheFarCornerIsTheLastBitAndRevealAllSetsEveryWord)
{
    CQVSAreaMap map;
    InitializeIdentity(map);
    // The far corner is cell (88, 51), and 51 * 89 + 88 = 4627 is the last bit in use.
    map.Reveal(0, 440.0f, 256.0f);
    EXPECT_EQ(SetBits(map), (std::vector<std::uint32_t>{89 * 52 - 1}));
    map.RevealAll();
    // Whole words are filled, so the count includes the 12 spare bits after the 4628 that stand
    // for cells.
    EXPECT_EQ(SetBits(map).size(), 145u * 32u);
}

TEST(CQVSAreaMapTest, SavedBitsLoadOnlyIntoAGridOfTheSameShape)
{
    CQVSAreaMap map;
    InitializeIdentity(map);
    // All bits are set so that even a partial copy from a refused load would show.
    std::vector<std::uint32_t> saved(145, 0xFFFFFFFFu);
    map.LoadBits(saved.data(), 145, 60, 34);
    EXPECT_TRUE(SetBits(map).empty());
    map.LoadBits(saved.data(), 144, 88, 51);
    EXPECT_TRUE(SetBits(map).empty());
    saved.assign(145, 0);
    saved[3] = 0x5;
    map.LoadBits(saved.data(), 145, 88, 51);
    // 0x5 has bits 0 and 2 set, and word 3 starts at bit 96.
    EXPECT_EQ(SetBits(map), (std::vector<std::uint32_t>{96, 98}));
}

TEST(CQVSAreaMapTest, ASecondInitializeChangesNothing)
{
    CQVSAreaMap map;
    InitializeIdentity(map, 40, 0);
    map.Reveal(0, 100.0f, 100.0f);
    const std::vector<std::uint32_t> before = SetBits(map);
    // Resolution, axis, map size and zoom all differ from the first call, so any value taken over
    // would show in the checks below.
    map.Initialize(1, 0, 3, 0, 0, 220, 128, 0.0f, 0.0f, 440.0f, 256.0f, 2);
    EXPECT_EQ(map.GetResolutionX(), 40);
    EXPECT_EQ(map.GetNorthAxis(), 0);
    EXPECT_EQ(SetBits(map), before);
    std::int32_t x = 0;
    std::int32_t y = 0;
    ASSERT_EQ(map.WorldToMap(100.0f, 100.0f, x, y), 1);
    EXPECT_EQ(x, 100);
}

TEST(CQVSAreaMapTest, HeadingsAndMarkers)
{
    const float headings[] = {0.0f, 180.0f, 90.0f, 270.0f};
    for (std::int32_t axis = 0; axis < 4; ++axis) {
        CQVSAreaMap map;
        // A fresh map is needed for each axis, because only the first Initialize takes effect.
        InitializeIdentity(map, 0, axis);
        EXPECT_FLOAT_EQ(map.GetMapHeading(0.0f, 1.0f), headings[axis]) << axis;
    }

    CQVSAreaMap map;
    std::int32_t x = 0;
    std::int32_t y = 0;
    map.SetMarkerHeading(1, 1.0f, 0.0f);
    EXPECT_EQ(map.GetMarkerHeading(1), 0.0f) << "no grid yet";
    InitializeIdentity(map);
    EXPECT_EQ(map.GetMarkerPosition(1, x, y), 0) << "unset";
    map.SetMarkerPosition(1, 50.2f, 60.7f);
    map.SetMarkerHeading(1, 1.0f, 0.0f);
    ASSERT_EQ(map.GetMarkerPosition(1, x, y), 1);
    // Positions round to the nearest pixel: 50.2 gives 50 and 60.7 gives 61.
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 61);
    EXPECT_FLOAT_EQ(map.GetMarkerHeading(1), -90.0f);
    map.SetMarkerPosition(1, -20.0f, 60.0f);
    ASSERT_EQ(map.GetMarkerPosition(1, x, y), 1) << "off the map leaves the marker";
    EXPECT_EQ(x, 50);
    EXPECT_EQ(map.GetMarkerPosition(3, x, y), 0);
    EXPECT_EQ(map.GetMarkerHeading(3), 0.0f);
}

} // namespace

namespace {

class AreaMapTickTest : public AreaFixture {
protected:
    // The module goes first, while the base fixture's world is still up. The map belongs to the
    // module, so references to it end here.
    void TearDown() override
    {
        Core().module.reset();
        AreaFixture::TearDown();
    }
};

TEST_F(AreaMapTickTest, EachTickRevealsRoundThePartyAndMovesTheirMarkers)
{
    Core().module = std::make_unique<CQVSModule>();
    CQVSAreaMap& map = Core().module->GetAreaMap();
    InitializeIdentity(map);
    MakeArea();
    CQVSCreature& leader = Make<CQVSCreature>(100.0f);
    CQVSCreature& follower = Make<CQVSCreature>(200.0f);
    leader.SetPosition(Vector{100.0f, 100.0f, 0.0f}, 0, 1);
    follower.SetPosition(Vector{200.0f, 50.0f, 0.0f}, 0, 1);
    follower.SetOrientation(Vector{1.0f, 0.0f, 0.0f});

    // Without a formation the player's creature stands for the party.
    Player().SetControlledCreature(leader.GetId());
    Core().RunTick();
    const std::uint32_t centre = 89 * 20 + 20;
    EXPECT_EQ(SetBits(map), (std::vector<std::uint32_t>{centre - 89, centre - 1, centre, centre + 1, centre + 89}));
    std::int32_t x = 0;
    std::int32_t y = 0;
    ASSERT_EQ(map.GetMarkerPosition(0, x, y), 1);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);

    // The place in the party list picks the marker: the leader keeps 0 and the follower gets 1.
    m_areaLink.party = {leader.GetId(), follower.GetId()};
    Core().RunTick();
    ASSERT_EQ(map.GetMarkerPosition(1, x, y), 1);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 50);
    EXPECT_FLOAT_EQ(map.GetMarkerHeading(1), -90.0f);
    EXPECT_EQ(map.IsExplored(205.0f, 50.0f), 1);
    // The follower stands in cell 40 across. World x 205 is cell 41, inside the radius of one
    // cell, and 210 is cell 42, outside it.
    EXPECT_EQ(map.IsExplored(210.0f, 50.0f), 0);
}

} // namespace
