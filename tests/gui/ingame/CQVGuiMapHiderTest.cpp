// The map hider's fog: a dot for each unexplored cell of the grid and none
// for an explored one, each four cells wide centred on its cell's corner,
// and nothing for a grid too small for its resolutions. On an offscreen
// context the fog shown from its layer is the fog drawn dot by dot over the
// chart, and a cell explored draws the layer afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "datatools/GuiMapPartyData.h"
#include "gui/ingame/CQVGuiMapHider.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gui/CVorGUIImage.h"
#include "render/gui/GUIDraw.h"
#include "render/device/DeviceTestSupport.h"
#include "render/gui/GUIFramePixels.h"
#include "render/textures/ServedTextureFolder.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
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

// The hider over a chart of 44 x 25.6 m in cells of 2 m, its top left
// corner explored; the window shows the chart's top left 64 x 64 pixels.
class MapHiderFogLayerTest : public DeviceTest::DeviceFixture {
protected:
    static constexpr int kSide = GLTest::kWindowSize;

    void SetUp() override
    {
        DeviceTest::DeviceFixture::SetUp();
        m_served = std::make_unique<TextureTest::ServedTextureFolder>("{kApplicationSupportFolderType}\\hiderfog");
        m_served->Write("blackdot.tga", DataTools::BuildFogDot());
        m_served->Publish();
        m_server = std::make_unique<CServerExoApp>();
        m_server->GetCore()->module = std::make_unique<CQVSModule>();
        Chart().Initialize(1, 22, 0, 0, 0, CQVSAreaMap::kMapWidth, CQVSAreaMap::kMapHeight, 0.0f, 0.0f, 44.0f, 25.6f,
                           1);
        ASSERT_TRUE(Chart().HasGrid());
        Chart().Reveal(3, 2.0f, 2.0f);
        m_hider = std::make_unique<CQVGuiMapHider>(nullptr);
        m_hider->BuildNoteList(1);
        ReleaseGUIBatchTexture(GetGUIBatchTexture());
    }
    void TearDown() override
    {
        m_hider.reset();
        m_server.reset();
        m_served.reset();
        DeviceTest::DeviceFixture::TearDown();
    }

    CQVSAreaMap& Chart() { return m_server->GetModule()->GetAreaMap(); }

    // The window's pixels, bottom row first, after the chart's slate and
    // the fog drawn over it in the map's viewport.
    template <typename DrawFog>
    static std::vector<std::uint8_t> Frame(DrawFog&& drawFog)
    {
        return GUITest::FramePixels(CQVSAreaMap::kMapWidth, CQVSAreaMap::kMapHeight, Vector{0.3f, 0.5f, 0.7f},
                                    drawFog);
    }
    std::vector<std::uint8_t> HiderFrame()
    {
        return Frame([this] { m_hider->Draw(0.0f); });
    }
    // The fog as the hider drew it before it had a layer: every dot blended
    // over the chart in turn.
    std::vector<std::uint8_t> DotByDotFrame()
    {
        return Frame([this] {
            const auto dot = CVorGUIImage::New("blackdot");
            std::int32_t words = 0;
            std::int32_t resolutionX = 0;
            std::int32_t resolutionY = 0;
            const std::uint32_t* const grid = Chart().GetBits(words, resolutionX, resolutionY);
            ASSERT_TRUE(PushGUIClipRect(0, 0, CQVSAreaMap::kMapWidth, CQVSAreaMap::kMapHeight,
                                        Vector{kNoColour, kNoColour, kNoColour}, false, 1.0f));
            CQVGuiMapHider::ForEachFogDot(grid, static_cast<std::uint32_t>(words), resolutionX, resolutionY,
                                          CQVSAreaMap::kMapWidth, CQVSAreaMap::kMapHeight,
                                          [&dot](float x, float y, float width, float height) {
                                              dot->DrawBatched(0, Vector{kNoColour, kNoColour, kNoColour}, x, y,
                                                               width, height, 0.0f, 1.0f);
                                          });
            FlushGUIQuadBatch(1.0f);
            PopGUIClipRect();
        });
    }
    // The red channel at a map pixel of the window.
    static int RedAt(const std::vector<std::uint8_t>& pixels, int mapX, int mapY)
    {
        return pixels[static_cast<std::size_t>(((kSide - 1 - mapY) * kSide + mapX) * 4)];
    }
    // How far apart two frames' colours lie at worst.
    static int LargestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
    {
        int largest = 0;
        for (std::size_t index = 0; index < a.size(); ++index) {
            if (index % 4 != 3)
                largest = std::max(largest, std::abs(a[index] - b[index]));
        }
        return largest;
    }

    std::unique_ptr<TextureTest::ServedTextureFolder> m_served;
    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CQVGuiMapHider> m_hider;
};

TEST_F(MapHiderFogLayerTest, TheFogFromItsLayerIsTheFogDrawnDotByDotAndAnExploredCellRedrawsIt)
{
    const std::vector<std::uint8_t> dotByDot = DotByDotFrame();
    const std::vector<std::uint8_t> shown = HiderFrame();
    ASSERT_EQ(m_hider->GetFogLayer().GetBuildCount(), 1u);
    EXPECT_LE(LargestDifference(shown, dotByDot), 2);
    EXPECT_NEAR(RedAt(shown, 20, 20), 76, 2) << "the explored corner shows the slate";
    EXPECT_LT(RedAt(shown, 60, 60), 8) << "the fog over the unexplored";
    EXPECT_EQ(HiderFrame(), shown);
    EXPECT_EQ(m_hider->GetFogLayer().GetBuildCount(), 1u) << "an unchanged grid is shown from the layer";

    // The party walks on: the fog lifts off the cells round the next corner.
    Chart().Reveal(2, 6.0f, 6.4f);
    const std::vector<std::uint8_t> explored = HiderFrame();
    EXPECT_EQ(m_hider->GetFogLayer().GetBuildCount(), 2u);
    EXPECT_NEAR(RedAt(explored, 60, 60), 76, 2) << "the fog has lifted there";
    EXPECT_LE(LargestDifference(explored, DotByDotFrame()), 2);
}

} // namespace
