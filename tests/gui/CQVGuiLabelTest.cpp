// Labels, highlight labels and buttons read from a layout's control struct:
// where their text goes inside the borders, which border they draw, and the
// caption colours of highlighting and disabling.
#include "gui/CQVGuiLabel.h"

#include <gtest/gtest.h>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiLabelHilight.h"
#include "render/textures/TextureLoading.h"
#include "resources/CResGFF.h"
#include "GuiDrawTestSupport.h"

namespace {

// The x, y and z of this colour are its red, green and blue. The pixel checks expect it as bytes:
// 0.66 x 255 gives 168 and 0.98 x 255 gives 250.
constexpr Vector kLayoutColour{0.0f, 0.66f, 0.98f};

// Each test adds its own border structs to m_control and then loads a control from it, so the
// extent and caption are shared and only the borders differ.
class CQVGuiLabelTest : public GuiDrawTest::Fixture {
protected:
    // Fonts and pictures are written before Publish(). The struct made here is 100 x 40 at the
    // origin, so layout coordinates are also the pixel coordinates that ColourAt() reads.
    void SetUp() override
    {
        GuiDrawTest::Fixture::SetUp();
        WriteFonts();
        WritePicture("gl_red", 16, 16, 255, 0, 0);
        WritePicture("gl_blue", 16, 16, 0, 0, 255);
        Publish();
        ASSERT_TRUE(m_layout.CreateEmpty(m_control, "GUI "));
        CResGFFStruct extent;
        ASSERT_TRUE(m_layout.WriteStruct(extent, m_control, "EXTENT", 0));
        m_layout.WriteInt32(extent, 0, "LEFT");
        m_layout.WriteInt32(extent, 0, "TOP");
        m_layout.WriteInt32(extent, 100, "WIDTH");
        m_layout.WriteInt32(extent, 40, "HEIGHT");
        CResGFFStruct text;
        ASSERT_TRUE(m_layout.WriteStruct(text, m_control, "TEXT", 0));
        m_layout.WriteText(text, CExoText("Go"), "TEXT");
        m_layout.WriteVector(text, kLayoutColour, "COLOR");
    }

    // A border struct filled with the picture; the frame has no corners.
    void WriteBorder(const char* label, const char* fill, std::int32_t dimension, std::int32_t innerOffset)
    {
        CResGFFStruct border;
        // A failed ASSERT leaves only this helper; the calling test goes on without the border's
        // fields.
        ASSERT_TRUE(m_layout.WriteStruct(border, m_control, label, 0));
        m_layout.WriteResName(border, CResName(fill), "FILL");
        m_layout.WriteInt32(border, dimension, "DIMENSION");
        m_layout.WriteInt32(border, innerOffset, "INNEROFFSET");
    }

    CResGFF m_layout;
    CResGFFStruct m_control;
};

TEST_F(CQVGuiLabelTest, LabelTextSitsInTheBorderInnerRectangle)
{
    WriteBorder("BORDER", "gl_blue", 16, 4);
    CQVGuiLabel label;
    label.LoadFromLayout(m_layout, m_control);
    EXPECT_FALSE(label.IsFocusable());
    // The margin is the dimension less the inner offset, 16 - 4 = 12 on each side: 100 - 24 = 76
    // wide and 40 - 24 = 16 high.
    EXPECT_EQ(label.GetText().GetExtent(), (CQVGuiExtent{12, 12, 76, 16}));
    ServicePendingTextures();
    BeginFrame();
    label.Draw(0.0f);
    // The blue fill over the whole label, the first glyph box from (12, 12).
    EXPECT_TRUE(GuiDrawTest::ColourAt(5, 5, 0, 0, 255));
    EXPECT_TRUE(GuiDrawTest::ColourAt(14, 14, 0, 168, 250));
    // One pixel left of the inner rectangle, so the fill still shows here.
    EXPECT_TRUE(GuiDrawTest::ColourAt(11, 14, 0, 0, 255));

    label.SetEnabled(false);
    // Disabling halves the layout's colour, 0.66 to 0.33. Halving a float is exact, so EXPECT_EQ
    // can compare it.
    EXPECT_EQ(label.GetText().GetStyle().GetColor().y, 0.33f);
    label.SetEnabled(true);
    EXPECT_EQ(label.GetText().GetStyle().GetColor().y, kLayoutColour.y);
}

TEST_F(CQVGuiLabelTest, HighlightLabelTextTakesTheOverlapOfBothInnerRectangles)
{
    WriteBorder("BORDER", "gl_blue", 8, 0);
    WriteBorder("HILIGHT", "gl_red", 16, 0);
    CQVGuiLabelHilight label;
    label.LoadFromLayout(m_layout, m_control);
    // The inner rectangles are {8, 8, 84, 24} for the border and {16, 16, 68, 8} for the
    // highlight. The second lies wholly inside the first, so it is the overlap.
    EXPECT_EQ(label.GetText().GetExtent(), (CQVGuiExtent{16, 16, 68, 8}));
    EXPECT_NE(label.AsLabel(), nullptr);
}

TEST_F(CQVGuiLabelTest, ButtonCaptionColoursFollowHighlightAndEnabling)
{
    WriteBorder("BORDER", "gl_blue", 0, 0);
    WriteBorder("HILIGHT", "gl_red", 0, 0);
    CQVGuiButton button;
    button.LoadFromLayout(m_layout, m_control);
    EXPECT_EQ(button.GetFlags(), 0x0E);
    ServicePendingTextures();
    // A reference to the live style, so the checks below see each state change without fetching it
    // again.
    const CQVGuiTextInfo& caption = button.GetCaption().GetStyle();

    button.SetHighlighted(true);
    EXPECT_EQ(caption.GetColor().x, 0.98f);
    EXPECT_EQ(caption.GetColor().y, 1.0f);
    EXPECT_TRUE(caption.IsPulsing());
    BeginFrame();
    button.Draw(0.0f);
    EXPECT_TRUE(GuiDrawTest::ColourAt(50, 30, 255, 0, 0)) << "the highlight border";
    EndFrame();

    // The button is still highlighted here, so disabling has to end both the highlight and its
    // pulse.
    button.SetEnabled(false);
    EXPECT_FALSE(button.IsHighlighted());
    EXPECT_FALSE(caption.IsPulsing());
    // Half of the layout's 0.98, not of the highlight colour.
    EXPECT_EQ(caption.GetColor().z, 0.49f);
    BeginFrame();
    button.Draw(0.0f);
    EXPECT_TRUE(GuiDrawTest::ColourAt(50, 30, 0, 0, 255)) << "the normal border";
    EndFrame();

    // Enabling brings back the layout's colour; the highlight that was on before disabling does
    // not return.
    button.SetEnabled(true);
    EXPECT_EQ(caption.GetColor().y, kLayoutColour.y);
    EXPECT_EQ(caption.GetColor().z, kLayoutColour.z);
}

TEST_F(CQVGuiLabelTest, CopiedStylesLookLikeTheirPrototype)
{
    WriteBorder("BORDER", "gl_blue", 16, 4);
    WriteBorder("HILIGHT", "gl_red", 16, 0);
    CQVGuiButton prototype;
    prototype.LoadFromLayout(m_layout, m_control);
    CQVGuiButton entry;
    entry.CopyStyleFrom({0, 50, 100, 40}, prototype);
    // The text rectangle is worked out for the new extent. The border's margin is 12 and the
    // highlight's 16, so the larger one decides: top 50 + 16 = 66, height 40 - 32 = 8.
    EXPECT_EQ(entry.GetCaption().GetExtent(), (CQVGuiExtent{16, 66, 68, 8}));
    EXPECT_STREQ(entry.GetCaption().GetStyle().GetText().GetChars(), "Go");
    EXPECT_TRUE(entry.GetHilightBorder().GetStyle().GetFill() == "gl_red");

    CQVGuiLabel label;
    label.LoadFromLayout(m_layout, m_control);
    CQVGuiLabel copy;
    copy.CopyStyleFrom({0, 0, 100, 40}, label, 1.0f);
    // A plain label ignores the HILIGHT struct, so only the border's margin of 12 counts.
    EXPECT_EQ(copy.GetText().GetExtent(), (CQVGuiExtent{12, 12, 76, 16}));
}

} // namespace
