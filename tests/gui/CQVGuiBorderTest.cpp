// Borders read from a layout's border struct and drawn from flat pictures:
// red corners (their last column white), green edge tiles (their first
// column white, so each tile shows where it starts) and a blue fill.
#include "gui/CQVGuiBorder.h"

#include <gtest/gtest.h>

#include "datatools/ImageBuilder.h"
#include "render/textures/TextureLoading.h"
#include "resources/CResGFF.h"
#include "GuiDrawTestSupport.h"

namespace {

class CQVGuiBorderTest : public GuiDrawTest::Fixture {
protected:
    void SetUp() override
    {
        GuiDrawTest::Fixture::SetUp();
        WriteFile("gb_corner.tga", MarkedPicture(15));
        WriteFile("gb_corner.txi", DataTools::SharpGuiTxi());
        WriteFile("gb_edge.tga", MarkedPicture(0));
        WriteFile("gb_edge.txi", DataTools::SharpGuiTxi());
        WritePicture("gb_fill", 16, 16, 0, 0, 255);
        Publish();
    }

    // 16 x 16: red corners, green edges, the marked column white.
    static std::string MarkedPicture(int whiteColumn)
    {
        DataTools::TgaImage image;
        image.width = 16;
        image.height = 16;
        const bool corner = whiteColumn == 15;
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 16; ++column) {
                if (column == whiteColumn) {
                    image.imageData += std::string("\xff\xff\xff", 3);
                } else {
                    image.imageData += corner ? std::string("\x00\x00\xff", 3) : std::string("\x00\xff\x00", 3);
                }
            }
        }
        return DataTools::BuildTga(image);
    }

    // A layout whose root holds a BORDER struct of the three pictures.
    void WriteBorderStruct(std::int32_t dimension, std::int32_t innerOffset)
    {
        ASSERT_TRUE(m_layout.CreateEmpty(m_root, "GUI "));
        CResGFFStruct border;
        ASSERT_TRUE(m_layout.WriteStruct(border, m_root, "BORDER", 0));
        m_layout.WriteResName(border, CResName("gb_corner"), "CORNER");
        m_layout.WriteResName(border, CResName("gb_edge"), "EDGE");
        m_layout.WriteResName(border, CResName("gb_fill"), "FILL");
        m_layout.WriteInt32(border, dimension, "DIMENSION");
        m_layout.WriteInt32(border, innerOffset, "INNEROFFSET");
        // A colour of the wrong type is no colour: the pictures stay untinted.
        m_layout.WriteFloat(border, 0.0f, "COLOR");
    }

    CResGFF m_layout;
    CResGFFStruct m_root;
};

constexpr int kRed[3] = {255, 0, 0};
constexpr int kGreen[3] = {0, 255, 0};
constexpr int kBlue[3] = {0, 0, 255};
constexpr int kWhite[3] = {255, 255, 255};
constexpr int kBlack[3] = {0, 0, 0};

struct Probe {
    int x, y;
    const int* colour;
};

void ExpectProbes(std::initializer_list<Probe> probes, int shift)
{
    for (const Probe& probe : probes) {
        EXPECT_TRUE(GuiDrawTest::ColourAt(probe.x - shift, probe.y, probe.colour[0], probe.colour[1],
                                                    probe.colour[2]))
            << probe.x << "," << probe.y;
    }
}

TEST_F(CQVGuiBorderTest, AHundredByFortyFrameOfSixteenTilesItsSidesAndFillsTheRest)
{
    WriteBorderStruct(16, 0);
    CQVGuiBorder border;
    border.LoadFromLayout(m_layout, m_root, "BORDER");
    ServicePendingTextures();
    EXPECT_EQ(border.GetStyle().GetColour().x, 1.0f);
    // The window is 64 pixels wide: the left part first, then the right part
    // moved into view.
    BeginFrame();
    border.SetExtent({0, 0, 100, 40});
    border.Draw(0.0f);
    // Four top tiles of 17 pixels from 16 on; the side tile of 8 pixels
    // under the 16-pixel corner; the fill 68 x 8 at (16, 16).
    ExpectProbes({{8, 8, kRed}, {15, 8, kWhite}, {16, 4, kWhite}, {17, 4, kGreen}, {32, 4, kGreen},
                  {33, 4, kWhite}, {50, 4, kWhite}, {51, 4, kGreen}, {4, 20, kGreen}, {8, 30, kRed},
                  {16, 16, kBlue}, {40, 23, kBlue}, {40, 24, kGreen}, {40, 40, kBlack}},
                 0);
    EndFrame();
    glClear(GL_COLOR_BUFFER_BIT);

    BeginFrame();
    border.SetExtent({-36, 0, 100, 40});
    border.Draw(0.0f);
    ExpectProbes({{66, 4, kGreen}, {67, 4, kWhite}, {83, 20, kBlue}, {90, 8, kRed}, {90, 20, kGreen},
                  {90, 30, kRed}},
                 36);
}

TEST_F(CQVGuiBorderTest, AFrameTooSmallForTilesMeetsInTheMiddle)
{
    WriteBorderStruct(16, 0);
    CQVGuiBorder border;
    border.LoadFromLayout(m_layout, m_root, "BORDER");
    ServicePendingTextures();
    BeginFrame();
    border.SetExtent({0, 0, 20, 20});
    border.Draw(0.0f);
    // The top-left corner is 10 x 10: its white last column lands on x 9.
    ExpectProbes({{8, 5, kRed}, {9, 5, kWhite}, {5, 15, kRed}, {15, 15, kRed}, {20, 5, kBlack}, {5, 20, kBlack}},
                 0);
}

TEST_F(CQVGuiBorderTest, InnerRectangleReachesIntoTheFrameByItsOffset)
{
    struct Case {
        CQVGuiExtent extent;
        std::int32_t dimension, innerOffset;
        CQVGuiExtent inner;
    };
    const Case cases[] = {
        {{10, 20, 100, 40}, 16, 4, {22, 32, 76, 16}},
        // Sideways at most the frame: up and down the whole offset.
        {{0, 0, 100, 40}, 16, 20, {0, -4, 100, 48}},
        // No room inside: a line through the middle.
        {{0, 0, 20, 20}, 16, 0, {10, 10, 0, 0}},
        // A frame sized by the corner picture's height.
        {{0, 0, 100, 40}, 0, 0, {16, 16, 68, 8}},
    };
    for (const Case& c : cases) {
        WriteBorderStruct(c.dimension, c.innerOffset);
        CQVGuiBorder border;
        border.LoadFromLayout(m_layout, m_root, "BORDER");
        ServicePendingTextures();
        border.SetExtent(c.extent);
        EXPECT_EQ(border.GetInnerExtent(), c.inner) << c.dimension << " " << c.innerOffset;
    }
}

TEST_F(CQVGuiBorderTest, CopiedStylesKeepTheFrameSizeAndMakeTheirOwnPictures)
{
    WriteBorderStruct(0, 3);
    CQVGuiBorder source;
    source.LoadFromLayout(m_layout, m_root, "BORDER");
    ServicePendingTextures();
    CQVGuiBorder copy;
    copy.CopyStyle(source);
    EXPECT_EQ(copy.GetStyle().GetStoredDimension(), 16) << "the source's corner height";
    EXPECT_EQ(copy.GetStyle().GetInnerOffset(), 3);
    ASSERT_NE(copy.GetCornerPicture(), nullptr);
    EXPECT_NE(copy.GetCornerPicture(), source.GetCornerPicture());

    // Setting the same name keeps the picture; force or another name makes a
    // new one; an empty name leaves none.
    CVorGUIImage* const corner = copy.GetCornerPicture();
    copy.GetStyle().SetCorner(CResName("gb_corner"), false);
    EXPECT_EQ(copy.GetCornerPicture(), corner);
    copy.GetStyle().SetEdge(CResName(), false);
    EXPECT_EQ(copy.GetEdgePicture(), nullptr);
    EXPECT_EQ(copy.GetStyle().GetDimension(), 16);

    // A missing struct changes nothing.
    copy.LoadFromLayout(m_layout, m_root, "HILIGHT");
    EXPECT_EQ(copy.GetStyle().GetInnerOffset(), 3);
}

} // namespace
