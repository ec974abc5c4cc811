// Images read from a layout's image struct, placed in their extent and drawn
// from a flat green picture of 32 x 32.
#include "gui/CQVGuiImage.h"

#include <gtest/gtest.h>

#include "render/textures/TextureLoading.h"
#include "resources/CResGFF.h"
#include "GuiDrawTestSupport.h"

namespace {

// Writes an image struct into a layout held in memory, loads an image from it and checks the
// resulting rectangle, pixels or rotation. The tests that place the picture service the pending
// textures after loading and before setting the extent, since alignment depends on the picture's
// own size. The layout and its root struct are shared by the cases of a test, which create them
// afresh before writing the next struct.
class CQVGuiImageTest : public GuiDrawTest::Fixture {
protected:
    void SetUp() override
    {
        GuiDrawTest::Fixture::SetUp();
        WritePicture("gi_square", 32, 32, 0, 255, 0);
        Publish();
        ASSERT_TRUE(m_layout.CreateEmpty(m_root, "GUI "));
    }

    // An image struct THUMB of the square.
    CResGFFStruct WriteImageStruct(std::int32_t drawStyle, std::int32_t alignment)
    {
        CResGFFStruct image;
        EXPECT_TRUE(m_layout.WriteStruct(image, m_root, "THUMB", 0));
        m_layout.WriteResName(image, CResName("gi_square"), "IMAGE");
        m_layout.WriteInt32(image, drawStyle, "DRAWSTYLE");
        m_layout.WriteInt32(image, alignment, "ALIGNMENT");
        return image;
    }

    CResGFF m_layout;
    CResGFFStruct m_root;
};

// The offsets are half the space left over: (100 - 32) / 2 = 34 across and (50 - 32) / 2 = 9 down.
// The picture covers columns 34 to 65 and rows 9 to 40, and the pixels are read on both sides of
// its left, top and bottom edges.
TEST_F(CQVGuiImageTest, OwnSizePictureCentredBothWaysDrawsAtItsPlace)
{
    WriteImageStruct(1, 18);
    CQVGuiImage image;
    image.LoadFromLayout(m_layout, m_root, "THUMB");
    ServicePendingTextures();
    image.SetExtent({0, 0, 100, 50});
    EXPECT_EQ(image.GetDrawRect(), (CQVGuiExtent{34, 9, 32, 32}));
    BeginFrame();
    image.Draw(0.0f);
    EXPECT_TRUE(GuiDrawTest::ColourAt(34, 9, 0, 255, 0));
    EXPECT_TRUE(GuiDrawTest::ColourAt(33, 20, 0, 0, 0));
    EXPECT_TRUE(GuiDrawTest::ColourAt(40, 8, 0, 0, 0));
    EXPECT_TRUE(GuiDrawTest::ColourAt(63, 40, 0, 255, 0));
    EXPECT_TRUE(GuiDrawTest::ColourAt(40, 41, 0, 0, 0));
}

TEST_F(CQVGuiImageTest, AlignmentPlacesThePictureAndALargerOneIsClippedToTheExtent)
{
    struct Case {
        std::int32_t drawStyle, alignment;
        CQVGuiExtent extent, drawn;
    };
    // In the 100 x 50 extent the picture leaves 68 columns and 18 rows. Alignment 36 uses both, 5
    // + 68 = 73 and 6 + 18 = 24, while 12 uses the columns alone. The axes are handled apart: in
    // the last case the width is cut to 20 but the picture still moves down 18 rows.
    const Case cases[] = {
        {0, 18, {5, 6, 100, 50}, {5, 6, 100, 50}},
        {1, 9, {5, 6, 100, 50}, {5, 6, 32, 32}},
        {1, 36, {5, 6, 100, 50}, {73, 24, 32, 32}},
        {1, 12, {5, 6, 100, 50}, {73, 6, 32, 32}},
        // Not smaller than the extent: the extent's start and size, not
        // scaled down.
        {1, 18, {5, 6, 20, 10}, {5, 6, 20, 10}},
        {1, 34, {5, 6, 20, 50}, {5, 24, 20, 32}},
    };
    for (const Case& c : cases) {
        m_layout.CreateEmpty(m_root, "GUI ");
        WriteImageStruct(c.drawStyle, c.alignment);
        CQVGuiImage image;
        image.LoadFromLayout(m_layout, m_root, "THUMB");
        ServicePendingTextures();
        image.SetExtent(c.extent);
        EXPECT_EQ(image.GetDrawRect(), c.drawn) << c.drawStyle << " " << c.alignment;
    }
}

TEST_F(CQVGuiImageTest, RotationComesFromRotateOrElseQuarterTurns)
{
    struct Case {
        bool rotate;
        float degrees;
        std::int32_t rotateStyle;
        float expected;
    };
    // A style counts quarter turns, so 2 gives 180 and 3 gives 270, while 7 is out of range and
    // gives 0. With ROTATE present its 45 degrees win over style 2.
    const Case cases[] = {{false, 0, 2, 180.0f}, {true, 45.0f, 2, 45.0f}, {false, 0, 7, 0.0f}, {false, 0, 3, 270.0f}};
    for (const Case& c : cases) {
        m_layout.CreateEmpty(m_root, "GUI ");
        const CResGFFStruct image = WriteImageStruct(0, 18);
        // The field is left out, not written as 0, because its presence decides which of the two
        // is used.
        if (c.rotate) {
            m_layout.WriteFloat(image, c.degrees, "ROTATE");
        }
        m_layout.WriteInt32(image, c.rotateStyle, "ROTATESTYLE");
        CQVGuiImage drawn;
        drawn.LoadFromLayout(m_layout, m_root, "THUMB");
        EXPECT_EQ(drawn.GetStyle().GetRotation(), c.expected) << c.rotateStyle;
    }
    // A missing struct, or a picture without a name, draws nothing.
    CQVGuiImage empty;
    empty.LoadFromLayout(m_layout, m_root, "DIR");
    EXPECT_EQ(empty.GetPicture(), nullptr);
    // Starting from -1 shows that the call writes zeros and does not leave the arguments
    // untouched.
    std::int32_t width = -1;
    std::int32_t height = -1;
    empty.GetPictureSize(width, height);
    EXPECT_EQ(width + height, 0);
}

} // namespace
