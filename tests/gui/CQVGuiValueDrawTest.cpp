// What the value controls draw, from flat pictures in an offscreen window:
// the toggle's four borders, the slider's thumb by its picture's size and
// its highlight, the scroll bar's half-transparent thumb and its hidden
// mode.
#include <gtest/gtest.h>

#include "gui/CQVGuiButtonToggle.h"
#include "gui/CQVGuiScrollBar.h"
#include "gui/CQVGuiSlider.h"
#include "render/textures/TextureLoading.h"
#include "GuiDrawTestSupport.h"

namespace {

class CQVGuiValueDrawTest : public GuiDrawTest::Fixture {
protected:
    void SetUp() override
    {
        GuiDrawTest::Fixture::SetUp();
        WritePicture("gv_red", 16, 16, 255, 0, 0);
        WritePicture("gv_white", 16, 16, 255, 255, 255);
        WritePicture("gv_green", 16, 16, 0, 255, 0);
        WritePicture("gv_blue", 16, 16, 0, 0, 255);
        Publish();
    }
};

TEST_F(CQVGuiValueDrawTest, AToggleDrawsTheBorderOfItsSelectedAndHighlightedState)
{
    CQVGuiButtonToggle toggle;
    toggle.SetToggleStyle({0, 0, 40, 40}, CQVGuiTextInfo(), GuiDrawTest::FillStyle("gv_red"),
                          GuiDrawTest::FillStyle("gv_green"), GuiDrawTest::FillStyle("gv_blue"),
                          GuiDrawTest::FillStyle("gv_white"));
    ServicePendingTextures();
    struct Case {
        bool selected, highlighted;
        int red, green, blue;
    };
    for (const Case& test : {Case{false, false, 255, 0, 0}, Case{false, true, 0, 255, 0},
                             Case{true, false, 0, 0, 255}, Case{true, true, 255, 255, 255}}) {
        toggle.SetSelected(test.selected);
        toggle.SetHighlighted(test.highlighted);
        BeginFrame();
        toggle.Draw(0.0f);
        EndFrame();
        EXPECT_TRUE(GuiDrawTest::ColourAt(20, 20, test.red, test.green, test.blue))
            << test.selected << " " << test.highlighted;
    }
}

TEST_F(CQVGuiValueDrawTest, ASliderPlacesItsThumbByItsPictureAndHighlightsOnlyWhenEnabled)
{
    CQVGuiSlider slider;
    slider.SetStyle({0, 0, 40, 10}, GuiDrawTest::FillStyle("gv_red"), GuiDrawTest::FillStyle("gv_green"),
                    CResName("gv_white"));
    ServicePendingTextures();
    slider.SetMaxValue(10);
    slider.SetValue(10);
    // The 16-pixel thumb at the far end of the 40-pixel track.
    EXPECT_EQ(slider.GetThumb().GetExtent(), (CQVGuiExtent{24, 0, 16, 10}));
    slider.SetHighlighted(true);
    BeginFrame();
    slider.Draw(0.0f);
    EndFrame();
    EXPECT_TRUE(GuiDrawTest::ColourAt(30, 5, 255, 255, 255));
    EXPECT_TRUE(GuiDrawTest::ColourAt(10, 5, 0, 255, 0));
    slider.SetEnabled(false);
    BeginFrame();
    slider.Draw(0.0f);
    EndFrame();
    EXPECT_TRUE(GuiDrawTest::ColourAt(10, 5, 255, 0, 0));

    // A thumb at least as long as the slider fills it whatever the value.
    slider.SetExtent({0, 20, 12, 10});
    EXPECT_EQ(slider.GetThumb().GetExtent(), (CQVGuiExtent{0, 20, 12, 10}));
    slider.SetValue(3);
    EXPECT_EQ(slider.GetThumb().GetExtent(), (CQVGuiExtent{0, 20, 12, 10}));
}

TEST_F(CQVGuiValueDrawTest, AScrollBarDrawsItsThumbHalfTransparentUnlessHidden)
{
    CQVGuiScrollBar bar;
    bar.SetStyle({0, 0, 10, 60}, GuiDrawTest::FillStyle("gv_red"), CResName("gv_white"), CResName("gv_white"));
    bar.SetValues(5, 4, 3);
    ServicePendingTextures();
    BeginFrame();
    bar.Draw(0.0f);
    EndFrame();
    // The ends stay empty (the arrow is never drawn); the 44-pixel track
    // has its 16-pixel thumb at the bottom.
    EXPECT_TRUE(GuiDrawTest::ColourAt(5, 4, 0, 0, 0));
    EXPECT_TRUE(GuiDrawTest::ColourAt(5, 12, 255, 0, 0));
    EXPECT_TRUE(GuiDrawTest::ColourAt(5, 45, 255, 128, 128));

    glClear(GL_COLOR_BUFFER_BIT);
    bar.SetDrawMode(true);
    BeginFrame();
    bar.Draw(0.0f);
    EndFrame();
    EXPECT_TRUE(GuiDrawTest::ColourAt(5, 12, 0, 0, 0));
    EXPECT_TRUE(GuiDrawTest::ColourAt(5, 45, 0, 0, 0));
}

} // namespace
