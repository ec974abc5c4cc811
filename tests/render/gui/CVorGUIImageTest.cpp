// GUI images on an offscreen context: immediate quads placed in the current
// clip rectangle and faded by it, and batched quads that the batch lets go of
// when their image goes. Texturing is off: the quads show their tint.
#include "render/gui/CVorGUIImage.h"

#include <gtest/gtest.h>

#include "render/gles1/GLEntryPoints.h"
#include "render/gui/GUIDraw.h"
#include "../device/DeviceTestSupport.h"

namespace {

constexpr Vector kNone{kNoColour, kNoColour, kNoColour};
constexpr Vector kRed{1, 0, 0};

class CVorGUIImageTest : public DeviceTest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceTest::DeviceFixture::SetUp();
        ReleaseGUIBatchTexture(GetGUIBatchTexture());
        BeginGUIDraw();
        glDisable(GL_TEXTURE_2D);
    }
    void TearDown() override
    {
        while (GetGUIClipDepth() > 0) {
            PopGUIClipRect();
        }
        EndGUIDraw();
        DeviceTest::DeviceFixture::TearDown();
    }

    static int Red(int x, int y) { return GLTest::ReadPixel(x, y)[0]; }
};

TEST_F(CVorGUIImageTest, ImmediateQuadsFillTheirRectangleFaded)
{
    const auto image = CVorGUIImage::New("gui_panel");
    ASSERT_TRUE(PushGUIClipRect(0, 0, 32, 64, kNone, false, 0.5f));
    // The right half of the rectangle's top half, in pixels of the rectangle.
    image->DrawPixels(16, 0, 16, 32, 0, kRed, 0.0f, 1.0f);
    EXPECT_NEAR(Red(24, 48), 127, 2);
    EXPECT_EQ(Red(8, 48), 0);
    EXPECT_EQ(Red(24, 16), 0);
    // Nothing at all for no width or no alpha.
    image->Draw(0, kRed, 0.0f, 0.5f, 0.0f, 0.5f, 0.0f, 1.0f);
    image->Draw(0, kRed, 0.0f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f);
    EXPECT_EQ(Red(8, 16), 0);
    // A quarter turn keeps the rectangle; 45 degrees turns it about its
    // centre, reaching past its corners' sides.
    image->Draw(0, kRed, 0.0f, 0.5f, 0.5f, 0.5f, 90.0f, 1.0f);
    EXPECT_NEAR(Red(8, 16), 127, 2);
    PopGUIClipRect();
    image->Draw(0, kRed, 0.625f, 0.5f, 0.25f, 0.25f, 45.0f, 1.0f);
    EXPECT_EQ(Red(41, 17), 0);
    EXPECT_NEAR(Red(48, 34), 255, 1);
}

TEST_F(CVorGUIImageTest, BatchedQuadsAreDrawnWhenTheirImageGoes)
{
    auto image = CVorGUIImage::New("gui_panel");
    image->DrawPixelsBatched(0, 0, 64, 64, 0, kRed, 0.0f, 1.0f);
    EXPECT_EQ(GetGUIBatchQuadCount(), 1);
    EXPECT_EQ(Red(32, 32), 0);
    image.reset();
    EXPECT_EQ(GetGUIBatchQuadCount(), 0);
    EXPECT_EQ(GetGUIBatchTexture(), 0u);
    EXPECT_NEAR(Red(32, 32), 255, 1);
    EXPECT_EQ(CVorGUIImage::New(nullptr)->GetWidth(), 0);
}

} // namespace
