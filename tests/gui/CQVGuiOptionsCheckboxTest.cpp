// The option panels' check box: its square centred down the box, its
// caption beside it, and the colours its state draws it in.
#include "gui/CQVGuiOptionsCheckbox.h"

#include <gtest/gtest.h>

#include "gui/GuiFixture.h"

namespace Zel::Test {
namespace {

using DataTools::GffField;
using DataTools::GuiControlLayout;
using DataTools::GuiExtent;
using DataTools::GuiPanelLayout;

// Adds nothing to the listed panel fixture; it gives these tests a suite name of their own.
class CQVGuiOptionsCheckboxTest : public ListedPanelFixture {};

TEST_F(CQVGuiOptionsCheckboxTest, TheSquareIsCentredTwoPixelsLowAndTheCaptionStandsBesideIt)
{
    struct Case {
        std::int32_t height;
        std::int32_t squareTop;
    };
    // (45 - 25) / 2 = 10; (24 - 25) / 2 rounds toward zero; a low box's
    // square reaches above it.
    for (const Case& c : {Case{45, 112}, Case{24, 102}, Case{10, 95}}) {
        // Names the box height in each failure message of the pass, since all three run the same
        // checks.
        SCOPED_TRACE(c.height);
        CQVGuiOptionsCheckbox box;
        box.SetExtent({40, 100, 300, c.height});
        // All four borders share one square. Its top is 100 plus the centring plus 2: 100 + 10 + 2
        // = 112 for height 45, 100 + 0 + 2 = 102 for 24, and 100 - 7 + 2 = 95 for 10.
        for (const CQVGuiBorder* border : {&box.GetBorder(), &box.GetHilightBorder(), &box.GetSelectedBorder(),
                                           &box.GetHilightSelectedBorder()})
            EXPECT_EQ(border->GetExtent(), (CQVGuiExtent{40, c.squareTop, 25, 25}));
        // The caption starts 5 px after the square, 40 + 25 + 5 = 70, and takes the rest of the
        // width, 300 - 30 = 270, at the full height of the box.
        EXPECT_EQ(box.GetCaption().GetExtent(), (CQVGuiExtent{70, 100, 270, c.height}));
        // Placing the square must not shrink the box's own extent to 25 x 25.
        EXPECT_EQ(box.GetExtent(), (CQVGuiExtent{40, 100, 300, c.height}));
    }
}

TEST_F(CQVGuiOptionsCheckboxTest, ALoadedBoxTakesThePanelsColoursAndItsLayoutsState)
{
    // Only the two selected borders are in the layout, yet all four must come out coloured,
    // because the colours are set by the check box and not read from here.
    AddLayout("optharbour",
              GuiPanelLayout{GuiExtent{0, 0, 400, 300},
                             {},
                             {GuiControlLayout{"CB_FOGHORN", GuiExtent{20, 100, 300, 45}, 7, {}, {},
                                               {DataTools::GuiBorderField("SELECTED", {"", "", "ts_on", 0, 4}),
                                                DataTools::GuiBorderField("HILIGHTSELECTED", {"", "", "ts_onlit", 0, 6}),
                                                GffField::UInt8("ISSELECTED", 1)}}}});
    CQVGuiPanel panel(m_director.get());
    CQVGuiOptionsCheckbox box;
    panel.LoadLayout("optharbour");
    // Binding reads the control's struct from the loaded layout, so LoadLayout() has to come
    // first.
    panel.BindControl(&box, "CB_FOGHORN", true);
    EXPECT_TRUE(box.IsSelected());
    EXPECT_EQ(box.GetBorder().GetStyle().GetColour(), CQVGuiOptionsCheckbox::kNormalColour);
    EXPECT_EQ(box.GetSelectedBorder().GetStyle().GetColour(), CQVGuiOptionsCheckbox::kNormalColour);
    EXPECT_EQ(box.GetHilightBorder().GetStyle().GetColour(), CQVGuiOptionsCheckbox::kHighlightColour);
    EXPECT_EQ(box.GetHilightSelectedBorder().GetStyle().GetColour(), CQVGuiOptionsCheckbox::kHighlightColour);
    EXPECT_EQ(box.GetSelectedBorder().GetStyle().GetFill(), CResName("ts_on"));
    EXPECT_EQ(box.GetBorder().GetExtent(), (CQVGuiExtent{20, 112, 25, 25})) << "the layout's extent is the box's";
}

TEST_F(CQVGuiOptionsCheckboxTest, TheCaptionsColourFollowsTheStateAndDisabledKeepsItsPulse)
{
    auto& box = Place<CQVGuiOptionsCheckbox>(m_controls, *m_panel, {10, 10, 200, 30});
    CQVGuiTextInfo& caption = box.GetCaption().GetStyle();
    box.SetHighlighted(true);
    // The caption's colour is checked only after a Draw(), so each change of state here is
    // followed by one.
    box.Draw(0.0f);
    EXPECT_EQ(caption.GetColor(), CQVGuiOptionsCheckbox::kHighlightColour);
    EXPECT_TRUE(caption.IsPulsing());
    box.SetHighlighted(false);
    // Switched on by hand, so that the next Draw() has a pulse to clear.
    caption.SetPulsing(true);
    box.Draw(0.0f);
    EXPECT_EQ(caption.GetColor(), CQVGuiOptionsCheckbox::kNormalColour);
    EXPECT_FALSE(caption.IsPulsing()) << "an enabled box at rest does not pulse";
    // Disabled, the dim colour, and whatever pulse the caption has is kept.
    box.SetEnabled(false);
    // Both values are tried: a Draw() that forced the pulse either way would fail one of them.
    for (const bool pulsing : {true, false}) {
        caption.SetPulsing(pulsing);
        box.Draw(0.0f);
        EXPECT_EQ(caption.GetColor(), CQVGuiOptionsCheckbox::kDisabledColour);
        EXPECT_EQ(caption.IsPulsing(), pulsing);
    }
}

} // namespace
} // namespace Zel::Test
