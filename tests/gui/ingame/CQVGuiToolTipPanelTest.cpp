// The tooltip panel: its layout for the screen height, and the label's size
// and place beside the pointer, drawn from the layouts the test data builds.
#include "gui/ingame/CQVGuiToolTipPanel.h"

#include <gtest/gtest.h>

#include "gui/CQVGuiDirector.h"
#include "render/textures/TextureLoading.h"
#include "resources/CResName.h"
#include "../GuiDrawTestSupport.h"

namespace {

class CQVGuiToolTipPanelTest : public GuiDrawTest::Fixture {
protected:
    void SetUp() override
    {
        GuiDrawTest::Fixture::SetUp();
        WriteFonts();
        WritePicture(DataTools::kTooltipFill, 16, 16, 0, 0, 255);
        for (const DataTools::TooltipLayout& layout : DataTools::TooltipLayouts()) {
            // Resource names are lower case, and so are the files that serve them.
            WriteFile(CResName(CExoText(layout.name.c_str())).GetCString() + std::string(".gui"),
                      DataTools::BuildTooltipLayout(layout));
        }
        Publish();
        // The small font: lines 13 high.
        Options().fontSize = 1;
    }

    // A tooltip of the text at the pointer on a screen of that size.
    std::unique_ptr<CQVGuiToolTipPanel> ShowAt(std::int32_t x, std::int32_t y, const char* text)
    {
        Director().HandleMouseMove(x, y);
        auto panel = std::make_unique<CQVGuiToolTipPanel>(&Director());
        panel->SetText(CExoText(text));
        ServicePendingTextures();
        panel->PlaceAtPointer();
        return panel;
    }

};

TEST_F(CQVGuiToolTipPanelTest, LayoutFollowsTheScreenHeight)
{
    struct Case {
        std::int32_t height;
        const char* layout;
    };
    const Case cases[] = {{600, "tooltip8X6"},    {767, "tooltip8X6"},   {768, "tooltip10X8"}, {960, "tooltip12X9"},
                          {1024, "tooltip12x10"}, {1199, "tooltip12x10"}, {1536, "tooltip16X12"}};
    for (const Case& c : cases) {
        EXPECT_STREQ(CQVGuiToolTipPanel::GetLayoutName(c.height), c.layout) << c.height;
    }
    // The layout gives the panel its screen and the label its look.
    Director().SetScreenSize(2048, 1536);
    CQVGuiToolTipPanel panel(&Director());
    EXPECT_EQ(panel.GetExtent().height, 1200);
    EXPECT_TRUE(panel.HasFlags(CQVGuiPanelFlags::kPositioned));
    EXPECT_TRUE(panel.GetLabel().GetBorder().GetStyle().GetFill() == DataTools::kTooltipFill);
}

TEST_F(CQVGuiToolTipPanelTest, LabelHugsItsTextBesideThePointer)
{
    Director().SetScreenSize(1024, 768);
    const auto panel = ShowAt(100, 200, "ab cd");
    std::int32_t width = 0;
    std::int32_t height = 0;
    panel->GetLabel().GetText().GetFittedSize(width, height);
    EXPECT_EQ(width, 50);
    EXPECT_EQ(panel->GetLabel().GetExtent(), (CQVGuiExtent{115, 215, 58, height + 8}));
    EXPECT_EQ(panel->GetLabel().GetText().GetExtent(), (CQVGuiExtent{119, 219, 50, height}));

    // At the bottom-right corner the box keeps 2 pixels inside both edges.
    const auto corner = ShowAt(1023, 767, "ab cd");
    const CQVGuiExtent& box = corner->GetLabel().GetExtent();
    EXPECT_EQ(box.left + box.width, 1022);
    EXPECT_EQ(box.top + box.height, 766);
}

TEST_F(CQVGuiToolTipPanelTest, PanelDrawsTheFilledLabel)
{
    Director().SetScreenSize(64, 64);
    const auto panel = ShowAt(4, 4, "I");
    // On a 64-pixel screen: the glyph's line, 20 wide, at (23, 23) inside
    // its 4-pixel blue margin.
    EXPECT_EQ(panel->GetLabel().GetExtent(), (CQVGuiExtent{19, 19, 28, 21}));
    // The layout's panel spans 800 x 600, more than this screen: it is drawn
    // only once it fits.
    panel->SetExtent({0, 0, 64, 64});
    glEnable(GL_TEXTURE_2D);
    panel->Draw(0.0f);
    EXPECT_TRUE(GuiDrawTest::ColourAt(20, 20, 0, 0, 255));
    EXPECT_TRUE(GuiDrawTest::ColourAt(25, 25, 0, 168, 250));
    EXPECT_TRUE(GuiDrawTest::ColourAt(18, 20, 0, 0, 0));
}

} // namespace
