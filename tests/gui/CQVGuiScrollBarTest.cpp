// Scroll bars read from a layout: where the end spaces, the frame and the
// thumb go for the values, how the layout's values are taken, and the
// values a list box writes as it scrolls.
#include "gui/CQVGuiScrollBar.h"

#include <gtest/gtest.h>

#include <optional>

#include "gui/GuiFixture.h"

namespace Zel::Test {
namespace {

using DataTools::GffField;
using DataTools::GuiControlLayout;
using DataTools::GuiExtent;
using DataTools::GuiPanelLayout;

class CQVGuiScrollBarTest : public GuiFixture {
protected:
    void TearDown() override
    {
        m_panel.reset();
        GuiFixture::TearDown();
    }

    // A scroll bar bound from a one-control layout with the fields.
    void Load(CQVGuiScrollBar& bar, const GuiExtent& extent, std::vector<GffField> fields)
    {
        AddLayout("ledgerscroll",
                  GuiPanelLayout{GuiExtent{0, 0, 400, 300}, {}, {GuiControlLayout{"SB_LEDGER", extent, 3, {}, {}, fields}}});
        m_panel = std::make_unique<CQVGuiPanel>(m_director.get());
        m_panel->LoadLayout("ledgerscroll");
        m_panel->BindControl(&bar, "SB_LEDGER", true);
    }

    std::unique_ptr<CQVGuiPanel> m_panel;
};

TEST_F(CQVGuiScrollBarTest, EndSpacesFrameAndThumbFollowSizeAndValues)
{
    struct Case {
        const char* name;
        GuiExtent extent;
        std::optional<std::int32_t> maximum, value, visible;
        CQVGuiExtent frame, thumb;
    };
    const Case cases[] = {
        // 12 high: each end takes half the bar, the frame nothing.
        {"short", {10, 20, 10, 12}, {}, {}, {}, {10, 26, 10, 0}, {10, 26, 10, 0}},
        // 8 + 100 + 8: the thumb is 3/8 of 100, value 4 of 0..4 at the bottom.
        {"bottom", {10, 20, 10, 116}, 5, 4, 3, {10, 28, 10, 100}, {10, 91, 10, 37}},
        {"top", {10, 20, 10, 116}, 5, 0, 3, {10, 28, 10, 100}, {10, 28, 10, 37}},
        // Below two positions the thumb fills the track.
        {"one position", {10, 20, 10, 116}, 1, 1, 3, {10, 28, 10, 100}, {10, 28, 10, 100}},
        // A fresh bar keeps a visible amount of 0: the thumb is the least.
        {"nothing visible", {0, 0, 10, 116}, 10, 0, 0, {0, 8, 10, 100}, {0, 8, 10, 4}},
        // Horizontal: 8 + 100 + 8 across, values 0..maximum.
        {"across", {0, 0, 116, 10}, 1, 1, 3, {8, 0, 100, 10}, {33, 0, 75, 10}},
        {"across empty", {0, 0, 116, 10}, 0, 0, 0, {8, 0, 100, 10}, {8, 0, 100, 10}},
        // A narrow vertical bar's ends take its width, not 8.
        {"narrow", {0, 0, 6, 50}, {}, {}, {}, {0, 8, 6, 34}, {0, 8, 6, 34}},
    };
    for (const Case& test : cases) {
        std::vector<GffField> fields;
        if (test.maximum)
            fields.push_back(GffField::Int32("MAXVALUE", *test.maximum));
        if (test.value)
            fields.push_back(GffField::Int32("CURVALUE", *test.value));
        if (test.visible)
            fields.push_back(GffField::Int32("VISIBLEVALUE", *test.visible));
        CQVGuiScrollBar bar;
        Load(bar, test.extent, fields);
        EXPECT_EQ(bar.GetFrame().GetExtent(), test.frame) << test.name;
        EXPECT_EQ(bar.GetThumb().GetExtent(), test.thumb) << test.name;
    }
}

TEST_F(CQVGuiScrollBarTest, LayoutValuesAreClampedAndSubstituted)
{
    struct Case {
        std::int32_t maximum, value, visible;
        std::int32_t takenMaximum, takenValue, takenVisible;
    };
    const Case cases[] = {
        {10, -3, -2, 10, 0, 1},
        {10, 12, 4, 10, 10, 4},
        // A negative maximum is not taken; 0 visible with a maximum is 1.
        {-4, 2, 0, 0, 0, 0},
        {3, 2, 0, 3, 2, 0},
    };
    for (const Case& test : cases) {
        CQVGuiScrollBar bar;
        Load(bar, {0, 0, 10, 116},
             {GffField::Int32("MAXVALUE", test.maximum), GffField::Int32("CURVALUE", test.value),
              GffField::Int32("VISIBLEVALUE", test.visible), GffField::UInt8("DRAWMODE", 3)});
        EXPECT_EQ(bar.GetMaxValue(), test.takenMaximum);
        EXPECT_EQ(bar.GetCurrentValue(), test.takenValue);
        EXPECT_EQ(bar.GetVisibleValue(), test.takenVisible);
        EXPECT_TRUE(bar.GetDrawMode());
        EXPECT_EQ(bar.AsScrollBar(), &bar);
        EXPECT_FALSE(bar.IsFocusable());
    }
}

TEST_F(CQVGuiScrollBarTest, OwnersSetValuesAndLongTracksDoNotOverflow)
{
    CQVGuiScrollBar bar;
    bar.SetExtent({0, 0, 10, 116});
    bar.SetValues(5, 2, 3);
    EXPECT_EQ(bar.GetThumb().GetExtent(), (CQVGuiExtent{0, 39, 10, 37}));
    bar.SetCurrentValue(-1);
    EXPECT_EQ(bar.GetThumb().GetExtent().top, 8);
    bar.SetCurrentValue(99);
    EXPECT_EQ(bar.GetCurrentValue(), 5);

    // (track - thumb) x value is far past 32 bits here.
    bar.SetExtent({0, 0, 10, 200016});
    bar.SetValues(150001, 150000, 1);
    const CQVGuiExtent thumb = bar.GetThumb().GetExtent();
    EXPECT_EQ(thumb.height, 4);
    EXPECT_EQ(thumb.top + thumb.height, 8 + 200000);
}

} // namespace
} // namespace Zel::Test
