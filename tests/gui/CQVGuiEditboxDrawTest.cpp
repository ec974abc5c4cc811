// What the edit box and the 3D scene view draw, from flat pictures in an
// offscreen window: a box lifted above the on-screen keyboard on its
// backing picture, back in place and on its own fill afterwards, and a
// scene view whose viewport follows its rectangle.
#include <gtest/gtest.h>

#include "datatools/GuiDirectorData.h"
#include "gui/CQVGui3DSceneView.h"
#include "gui/CQVGuiEditbox.h"
#include "platform/DeviceServices.h"
#include "platform/DisplayMetrics.h"
#include "render/device/GLRender.h"
#include "render/gui/GUIDraw.h"
#include "render/textures/TextureLoading.h"
#include "GuiDrawTestSupport.h"

namespace {

class CQVGuiEditboxDrawTest : public GuiDrawTest::Fixture {
protected:
    void SetUp() override
    {
        GuiDrawTest::Fixture::SetUp();
        for (const auto& [name, bytes] : DataTools::GuiDirectorFiles())
            WriteFile(name, bytes);
        WritePicture("ge_green", 16, 16, 0, 255, 0);
        Publish();
        GLRender::SetupDevice();
        glDisable(GL_FOG);
    }
    void TearDown() override
    {
        Zel::OnScreenKeyboardHidden();
        Zel::ResetDeviceProfile();
        GuiDrawTest::Fixture::TearDown();
    }

    // Draws the control over red with the GUI's origin the offset above the
    // window's top, so that the rows from the offset down show.
    void DrawOverRed(CQVGuiControl& control, int offset)
    {
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        BeginFrame();
        if (PushGUIClipRect(0, -offset, GuiDrawTest::kWindow, GuiDrawTest::kWindow + offset, Vector{-1, -1, -1}, false,
                            1.0f)) {
            control.Draw(0.0f);
            FlushGUIQuadBatch(GetGUIBatchAlpha());
            PopGUIClipRect();
        }
        EndFrame();
    }
};

// On a 960 x 640 phone with the keyboard up, a box at y 400, 40 high, is
// drawn from y 310 on "ios_edit_box" (steel blue); on an 1136-pixel phone
// in place on its own green fill. A phone's 640 rows sit in the middle of
// the 1024 x 768 frame, 64 rows down, the 960 columns 32 to the right.
TEST_F(CQVGuiEditboxDrawTest, ABoxLiftedAboveTheKeyboardIsDrawnOnItsBacking)
{
    constexpr int kPhoneRowsDown = 64;
    CQVGuiEditbox box;
    box.SetStyle({40, 400, 40, 40}, CQVGuiTextInfo(), GuiDrawTest::FillStyle("ge_green"));
    Zel::SetDeviceProfile({Zel::DeviceKind::Phone, 0, 480, 320, 2.0});
    Zel::ShowOnScreenKeyboard();
    // Window row 0 shows GUI row 300.
    const int lifted = 300 + kPhoneRowsDown;
    // The first passes read the pictures.
    for (int pass = 0; pass < 2; ++pass) {
        DrawOverRed(box, lifted);
        ServicePendingTextures();
    }
    DrawOverRed(box, lifted);
    EXPECT_TRUE(GuiDrawTest::ColourAt(20, 8, 255, 0, 0)) << "y 308, above the lifted box";
    EXPECT_TRUE(GuiDrawTest::ColourAt(20, 11, 32, 96, 160)) << "y 311, on the backing";
    EXPECT_TRUE(GuiDrawTest::ColourAt(20, 48, 32, 96, 160)) << "y 348";
    EXPECT_TRUE(GuiDrawTest::ColourAt(20, 51, 255, 0, 0)) << "y 351, below it";
    EXPECT_EQ(box.GetBorder().GetExtent(), (CQVGuiExtent{40, 400, 40, 40})) << "its place stays";
    EXPECT_EQ(box.GetBorder().GetStyle().GetFill(), CResName("ge_green"));

    // Window row 0 shows GUI row 390.
    Zel::SetDeviceProfile({Zel::DeviceKind::Phone, 0, 568, 320, 2.0});
    const int inPlace = 390 + kPhoneRowsDown;
    for (int pass = 0; pass < 2; ++pass) {
        DrawOverRed(box, inPlace);
        ServicePendingTextures();
    }
    DrawOverRed(box, inPlace);
    EXPECT_TRUE(GuiDrawTest::ColourAt(50, 20, 0, 255, 0)) << "y 410, in place";
    EXPECT_TRUE(GuiDrawTest::ColourAt(50, 8, 255, 0, 0)) << "y 398, above it";
}

TEST_F(CQVGuiEditboxDrawTest, AResizedSceneViewResizesItsViewport)
{
    CQVGui3DSceneView view;
    view.GetScene().SetClearColour(Vector{0.0f, 0.0f, 1.0f});
    view.SetExtent({0, 0, 20, 20});
    DrawOverRed(view, 0);
    EXPECT_TRUE(GuiDrawTest::ColourAt(10, 10, 0, 0, 255));
    EXPECT_TRUE(GuiDrawTest::ColourAt(40, 40, 255, 0, 0));
    view.SetExtent({0, 0, 50, 50});
    DrawOverRed(view, 0);
    EXPECT_TRUE(GuiDrawTest::ColourAt(40, 40, 0, 0, 255));
    EXPECT_TRUE(GuiDrawTest::ColourAt(55, 55, 255, 0, 0));
}

} // namespace

