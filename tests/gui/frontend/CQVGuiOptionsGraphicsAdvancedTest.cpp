// The advanced graphics screen: the steps of its three value rows and their
// arrows, the defaults a stored value outside its set gives way to, and
// what Back and Cancel apply.
#include "gui/frontend/CQVGuiOptionsGraphicsAdvanced.h"

#include <gtest/gtest.h>

#include "GraphicsOptionsFixture.h"
#include "client/CQVClientOptions.h"
#include "gui/frontend/CQVGuiOptionsGraphics.h"

namespace Zel::Test {
namespace {

// Opens the advanced graphics screen above the ordinary graphics panel and works its arrows and
// boxes. The screen copies the stored options into pending values, correcting any outside their
// set; arrows and boxes change only those, Back moves them to the options, and Cancel drops them.
// The default button is the exception and writes to the options directly. The tests therefore
// compare pending values, stored options and the request for a new display.
class CQVGuiOptionsGraphicsAdvancedTest : public GraphicsOptionsFixture {
protected:
    // The capabilities and the texture table are set before any panel is made, so that each screen
    // opens with multisampling, anisotropic filtering and three texture rows unless a test changes
    // them.
    void SetUp() override
    {
        GraphicsOptionsFixture::SetUp();
        GLRender::SetCapabilityMaskForTest(GLRender::kCapMultisample | GLRender::kCapAnisotropic);
        AddTexturePacks(3);
        m_graphics = &Open(new CQVGuiOptionsGraphics(m_director.get()));
    }

    // Reads the options as they stand, so a test must set its stored values before calling this.
    CQVGuiOptionsGraphicsAdvanced& OpenAdvanced()
    {
        return Open(new CQVGuiOptionsGraphicsAdvanced(m_director.get(), m_graphics));
    }

    // The panel beneath the advanced screen, handed to it on construction and expected on top
    // again once it closes.
    CQVGuiOptionsGraphics* m_graphics = nullptr;
};

TEST_F(CQVGuiOptionsGraphicsAdvancedTest, AntiAliasingStepsThroughTheSupportedCountsAndStopsAtSix)
{
    Options().antiAliasing = 0;
    CQVGuiOptionsGraphicsAdvanced& panel = OpenAdvanced();
    EXPECT_FALSE(panel.GetAntiAliasLeft().IsVisible());
    std::vector<std::int32_t> steps;
    // Three presses reach six samples; the fourth lands on an arrow that is already hidden and
    // must leave the value at 6.
    for (int press = 0; press < 4; ++press) {
        Tap(panel.GetAntiAliasRight());
        steps.push_back(panel.GetPendingAntiAliasing());
    }
    // Eight samples are never supported.
    EXPECT_EQ(steps, (std::vector<std::int32_t>{2, 4, 6, 6}));
    EXPECT_FALSE(panel.GetAntiAliasRight().IsVisible());
    EXPECT_TRUE(panel.GetAntiAliasLeft().IsVisible());
    EXPECT_EQ(CaptionOf(panel.GetAntiAliasButton()), "6x");
    Tap(panel.GetAntiAliasLeft());
    EXPECT_EQ(panel.GetPendingAntiAliasing(), 4);
    EXPECT_EQ(Options().antiAliasing, 0) << "nothing is applied before Back";
}

TEST_F(CQVGuiOptionsGraphicsAdvancedTest, WithoutMultisamplingTheRowIsDisabledButKeepsItsCaption)
{
    // Takes multisampling out of the mask before the screen opens. The stored 2 must still be
    // shown as 2x, greyed and out of reach.
    GLRender::SetCapabilityMaskForTest(GLRender::kCapAnisotropic);
    Options().antiAliasing = 2;
    CQVGuiOptionsGraphicsAdvanced& panel = OpenAdvanced();
    for (CQVGuiButton* button : {&panel.GetAntiAliasButton(), &panel.GetAntiAliasLeft(), &panel.GetAntiAliasRight()})
        EXPECT_FALSE(button->IsEnabled());
    EXPECT_EQ(CaptionOf(panel.GetAntiAliasButton()), "2x");
    EXPECT_EQ(panel.GetAntiAliasButton().GetCaption().GetStyle().GetColor(), (Vector{0.0f, 0.33f, 0.49f}));
    // The two effects this renderer cannot draw are always off.
    EXPECT_FALSE(panel.GetFrameBufferBox().IsEnabled());
    EXPECT_FALSE(panel.GetSoftShadowsBox().IsEnabled());
    EXPECT_EQ(panel.GetPendingSoftShadows(), 0);
}

TEST_F(CQVGuiOptionsGraphicsAdvancedTest, AnisotropyDoublesToTheDevicesMaximumAndHalvesDownToOne)
{
    // The steps below end at 16 only on a device with that maximum, so the test stops here if it
    // differs.
    ASSERT_EQ(GLRender::GetMaxAnisotropy(), 16);
    Options().anisotropy = 1;
    CQVGuiOptionsGraphicsAdvanced& panel = OpenAdvanced();
    // The value is already 1, so halving must stop there and not reach 0.
    Tap(panel.GetAnisotropyLeft());
    EXPECT_EQ(panel.GetPendingAnisotropy(), 1);
    EXPECT_FALSE(panel.GetAnisotropyLeft().IsVisible());
    std::vector<std::int32_t> steps;
    // Doubling from 1 gives 2, 4, 8 and 16 in four presses; the fifth checks that 16 holds.
    for (int press = 0; press < 5; ++press) {
        Tap(panel.GetAnisotropyRight());
        steps.push_back(panel.GetPendingAnisotropy());
    }
    EXPECT_EQ(steps, (std::vector<std::int32_t>{2, 4, 8, 16, 16}));
    EXPECT_FALSE(panel.GetAnisotropyRight().IsVisible());
    EXPECT_EQ(CaptionOf(panel.GetAnisotropyButton()), "16x Filtering");
}

TEST_F(CQVGuiOptionsGraphicsAdvancedTest, TheTextureArrowGoesAtTheTablesLastRow)
{
    // The number of table rows, the stored row, the row the screen should show, and whether the
    // right arrow remains. With 4 rows, a stored 9 becomes row 3, the last, and the right arrow
    // goes.
    struct Case {
        std::int32_t rows;
        std::uint8_t stored;
        std::int32_t shown;
        bool rightShown;
    };
    // A value past the table shows its last row.
    for (const Case& c : {Case{3, 2, 2, false}, Case{4, 2, 2, true}, Case{4, 3, 3, false}, Case{4, 9, 3, false},
                          Case{4, 0, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, stored " << static_cast<int>(c.stored));
        AddTexturePacks(c.rows);
        Options().textureQuality = c.stored;
        // Built as a local object instead of through OpenAdvanced, so each panel is gone before
        // the next pass changes the table.
        CQVGuiOptionsGraphicsAdvanced panel(m_director.get(), m_graphics);
        EXPECT_EQ(panel.GetPendingTextureQuality(), c.shown);
        EXPECT_EQ(panel.GetLastTextureRow(), c.rows - 1);
        EXPECT_EQ(panel.GetTextureRight().IsVisible(), c.rightShown);
        EXPECT_EQ(panel.GetTextureLeft().IsVisible(), c.shown != 0);
    }
    // The last case left four rows and a stored 0, so one step to the right leads to row 1.
    CQVGuiOptionsGraphicsAdvanced panel(m_director.get(), m_graphics);
    Tap(panel.GetTextureRight());
    EXPECT_EQ(panel.GetPendingTextureQuality(), 1);
    EXPECT_EQ(CaptionOf(panel.GetTextureButton()), "Plain");
}

TEST_F(CQVGuiOptionsGraphicsAdvancedTest, StoredValuesOutsideTheirSetsGiveTheDefaults)
{
    Options().anisotropy = 3;
    Options().antiAliasing = 5;
    CQVGuiOptionsGraphicsAdvanced& panel = OpenAdvanced();
    // 3 is not a power of two and 5 is not an offered sample count, so each gives way to its
    // default of 2.
    EXPECT_EQ(panel.GetPendingAnisotropy(), 2);
    EXPECT_EQ(panel.GetPendingAntiAliasing(), 2);
    Options().anisotropy = 0;
    // Reads the options again into the open panel. The stored 0 becomes 2, and one press then
    // doubles it to 4.
    panel.Refresh();
    Tap(panel.GetAnisotropyRight());
    EXPECT_EQ(panel.GetPendingAnisotropy(), 4) << "a stored 0 would never double";
}

TEST_F(CQVGuiOptionsGraphicsAdvancedTest, BackAppliesAndRemakesTheDisplayOnlyForADisplayChange)
{
    Options().vSync = 0;
    Options().anisotropy = 2;
    {
        CQVGuiOptionsGraphicsAdvanced& panel = OpenAdvanced();
        // A key's accept, press and release, toggles the box once.
        panel.SetFocusedControl(&panel.GetVSyncBox(), false);
        // The event goes to the panel, which passes it to the focused box. Reacting to both press
        // and release would switch V-sync on and off again.
        panel.HandleInputEvent(GuiEvent::kAccept, true);
        panel.HandleInputEvent(GuiEvent::kAccept, false);
        EXPECT_EQ(panel.GetPendingVSync(), 1);
        Tap(panel.GetBackButton());
        EXPECT_TRUE(IsClosing(panel));
        EXPECT_EQ(Options().vSync, 1);
        EXPECT_EQ(GetEntryState().displayChangeRequest, 0) << "V-sync alone makes no new display";
        EXPECT_EQ(m_director->GetTopModalPanel(), m_graphics);
    }
    {
        CQVGuiOptionsGraphicsAdvanced& panel = OpenAdvanced();
        Tap(panel.GetAnisotropyRight());
        Tap(panel.GetBackButton());
        EXPECT_EQ(Options().anisotropy, 4);
        // Back must reach the renderer's own options as well as the stored ones, and a changed
        // anisotropy also asks for a new display.
        EXPECT_EQ(GLRender::GetRenderOptions().anisotropy, 4);
        EXPECT_NE(GetEntryState().displayChangeRequest, 0);
    }
    // The Back just tested left a request standing; without clearing it, the check after Cancel
    // could not tell an old request from a new one.
    GetEntryState().displayChangeRequest = 0;
    CQVGuiOptionsGraphicsAdvanced& panel = OpenAdvanced();
    // Both pending values now differ from the stored ones, 8 against 4 and V-sync off against on,
    // so applying either would be noticed.
    Tap(panel.GetAnisotropyRight());
    Tap(panel.GetVSyncBox());
    Tap(panel.GetCancelButton());
    EXPECT_TRUE(IsClosing(panel));
    EXPECT_EQ(Options().anisotropy, 4);
    EXPECT_EQ(Options().vSync, 1);
    EXPECT_EQ(GetEntryState().displayChangeRequest, 0) << "Cancel applies nothing";
}

TEST_F(CQVGuiOptionsGraphicsAdvancedTest, TheDefaultsGoToTheOptionsAtOnce)
{
    Options().anisotropy = 16;
    Options().vSync = 1;
    CQVGuiOptionsGraphicsAdvanced& panel = OpenAdvanced();
    EXPECT_FALSE(panel.GetDefaultButton().IsFocusable());
    Tap(panel.GetDefaultButton());
    // Back has not been pressed, yet the options already hold the defaults; the pending value and
    // the caption must follow them.
    EXPECT_EQ(Options().anisotropy, 2);
    EXPECT_EQ(Options().vSync, 0);
    EXPECT_EQ(panel.GetPendingAnisotropy(), 2);
    EXPECT_EQ(CaptionOf(panel.GetAnisotropyButton()), "2x Filtering");
}

} // namespace
} // namespace Zel::Test
