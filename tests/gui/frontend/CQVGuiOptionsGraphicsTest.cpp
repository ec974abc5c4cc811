// The graphics options screen and its resolution list: brightness as gamma,
// the shadows and grass switches, the list of display modes and the mode
// the list applies and keeps in the settings file.
#include "gui/frontend/CQVGuiOptionsGraphics.h"

#include <gtest/gtest.h>

#include "GraphicsOptionsFixture.h"
#include "client/CQVClientOptions.h"
#include "gui/frontend/CQVGuiOptionsGraphicsAdvanced.h"
#include "gui/frontend/CQVGuiOptionsResolution.h"
#include "support/WarningsLog.h"

namespace Zel::Test {
namespace {

// Drives the graphics screen and its resolution list with the events a player's keys and taps
// would send, then checks the stored options, the renderer, the client core and the settings file.
// Options, modes and flags are set before a panel is built, because the panel takes its first
// state from them while it is constructed. Tests of that first state build the panel on the stack,
// while those that follow focus, closing or the modal order hand it to Open so that the director
// takes part.
class CQVGuiOptionsGraphicsTest : public GraphicsOptionsFixture {
protected:
    CQVGuiOptionsGraphics& OpenGraphics() { return Open(new CQVGuiOptionsGraphics(m_director.get())); }
};

TEST_F(CQVGuiOptionsGraphicsTest, BrightnessBecomesTheGammaAndAStoredValueIsKeptToTheSlider)
{
    struct Case {
        std::uint8_t stored;
        std::int32_t shown;
        // Expected as 2.0 - 1.77 * shown / 100: 57 gives 2.0 - 1.0089 = 0.9911, 100 gives 0.23 and
        // 0 gives 2.0, so a brighter setting means a lower gamma.
        float gamma;
    };
    // 200 is past the slider's 100: clamped and stored back.
    for (const Case& c : {Case{57, 57, 0.9911f}, Case{100, 100, 0.23f}, Case{0, 0, 2.0f}, Case{200, 100, 0.23f}}) {
        SCOPED_TRACE(static_cast<int>(c.stored));
        Options().brightness = c.stored;
        CQVGuiOptionsGraphics panel(m_director.get());
        EXPECT_EQ(panel.GetGammaSlider().GetValue(), c.shown);
        EXPECT_EQ(Options().brightness, c.shown);
        EXPECT_FLOAT_EQ(m_renderer.GetSavedGamma(), c.gamma);
    }
}

TEST_F(CQVGuiOptionsGraphicsTest, TheSliderAppliesEachStepAndASliderWithoutMaximumOnlyStores)
{
    Options().brightness = 57;
    CQVGuiOptionsGraphics& panel = OpenGraphics();
    // The event below goes to the panel, which passes it to the focused control, so the slider
    // must hold the focus for Right to move it by one, from 57 to 58.
    panel.SetFocusedControl(&panel.GetGammaSlider(), false);
    panel.HandleInputEvent(GuiEvent::kRight, true);
    EXPECT_EQ(Options().brightness, 58);
    EXPECT_FLOAT_EQ(m_renderer.GetSavedGamma(), 2.0f - 1.77f * 0.58f);

    // A layout without MAXVALUE: no share of a maximum, no gamma.
    AddLayout("optgraphics", DataTools::OptionsGraphicsLayout(false));
    // 1.5 is a marker: no whole brightness gives exactly this gamma, so finding it unchanged at
    // the end proves that the panel set none.
    m_renderer.SetGamma(0, 1.5f);
    // With a maximum of 0 the stored 40 is clamped to 0 and written back, even though the gamma is
    // left alone.
    Options().brightness = 40;
    CQVGuiOptionsGraphics bare(m_director.get());
    EXPECT_EQ(bare.GetGammaSlider().GetMaxValue(), 0);
    EXPECT_EQ(Options().brightness, 0);
    EXPECT_FLOAT_EQ(m_renderer.GetSavedGamma(), 1.5f);
}

TEST_F(CQVGuiOptionsGraphicsTest, ShadowsOffTakeSoftShadowsWithThemAndTheDefaultsComeBack)
{
    Options().shadows = 1;
    // Soft shadows start on so that their fall to 0 together with the shadows can be seen.
    Options().softShadows = 1;
    Options().grass = 0;
    CQVGuiOptionsGraphics& panel = OpenGraphics();
    // The shadows checks below hold only where the renderer supports shadows, so the test stops
    // here if it does not.
    ASSERT_TRUE(GLRender::AreShadowsSupported());
    EXPECT_TRUE(panel.GetShadowsBox().IsSelected());
    EXPECT_FALSE(panel.GetGrassBox().IsSelected());

    Tap(panel.GetShadowsBox());
    EXPECT_EQ(Options().shadows, 0);
    EXPECT_EQ(Options().softShadows, 0);
    // The tap must reach the renderer's own options as well as the stored ones.
    EXPECT_EQ(GLRender::GetRenderOptions().shadows, 0);
    Tap(panel.GetShadowsBox());
    EXPECT_EQ(Options().shadows, 1);
    EXPECT_EQ(Options().softShadows, 0) << "shadows on leave soft shadows as they were";
    Tap(panel.GetGrassBox());
    EXPECT_EQ(Options().grass, 1);

    // The defaults button, and the defaults key on an option control.
    for (CQVGuiControl* reset : {static_cast<CQVGuiControl*>(&panel.GetDefaultButton()),
                                 static_cast<CQVGuiControl*>(&panel.GetGrassBox())}) {
        // 90 and shadows off both differ from the defaults, and Refresh carries them to the
        // controls. Without it the second pass would find the slider still at 57 from the first
        // and pass without any reset.
        Options().brightness = 90;
        Options().shadows = 0;
        panel.Refresh();
        // The button resets on accept, while the grass box needs the defaults key, since accept
        // would only switch the grass.
        reset->HandleInputEvent(reset == &panel.GetGrassBox() ? GuiEvent::kEvent42 : GuiEvent::kAccept, true);
        EXPECT_EQ(Options().brightness, 57);
        EXPECT_EQ(panel.GetGammaSlider().GetValue(), 57);
        EXPECT_TRUE(panel.GetShadowsBox().IsSelected());
    }
}

TEST_F(CQVGuiOptionsGraphicsTest, TheButtonsOpenTheirScreensAndBackClosesWithItsSound)
{
    auto& director = static_cast<CQVGuiDirector&>(*m_director);
    CQVGuiOptionsGraphics& panel = OpenGraphics();
    Tap(panel.GetAdvancedButton());
    auto* const advanced = dynamic_cast<CQVGuiOptionsGraphicsAdvanced*>(director.GetTopModalPanel());
    ASSERT_NE(advanced, nullptr);
    // The advanced screen has to be gone, with the graphics panel on top again, before the next
    // button is tapped.
    advanced->HandleInputEvent(GuiEvent::kCancel, true);
    EXPECT_EQ(director.GetTopModalPanel(), &panel);

    Tap(panel.GetResolutionButton());
    auto* const resolution = dynamic_cast<CQVGuiOptionsResolution*>(director.GetTopModalPanel());
    ASSERT_NE(resolution, nullptr);
    // A list 500 wide on a screen 1024 wide starts at 262.
    EXPECT_EQ(resolution->GetExtent().left, (1024 - 500) / 2) << "centred";
    resolution->HandleInputEvent(GuiEvent::kCancel, true);

    // The back button cannot take the focus, yet a tap on it still has to work.
    EXPECT_FALSE(panel.GetBackButton().IsFocusable());
    Tap(panel.GetBackButton());
    EXPECT_TRUE(IsClosing(panel));
    EXPECT_NE(director.GetTopModalPanel(), &panel);
}

// Sets up six display modes for the resolution list. A mode number is the position in that set,
// counted from 0, whereas a list row counts only the modes offered, so row 0 is mode 1 and row 1
// is mode 2 when high rates are allowed.
class CQVGuiOptionsResolutionTest : public GraphicsOptionsFixture {
protected:
    void SetUp() override
    {
        GraphicsOptionsFixture::SetUp();
        // 1 and 2 are the two rates of one size; 3 reports no rate; the
        // rest are never offered.
        SetModes({Mode(640, 480, 60), Mode(1024, 768, 60), Mode(1024, 768, 100), Mode(800, 600, 1),
                  Mode(1024, 768, 60, SDL_PIXELFORMAT_RGB565), Mode(800, 600, 50)});
    }

    // Gives the captions in list order, which lets a test compare content and order at once. Each
    // item must be a button, as the result of AsButton is dereferenced.
    std::vector<std::string> Captions(CQVGuiOptionsResolution& panel)
    {
        std::vector<std::string> captions;
        for (std::int32_t index = 0; index < panel.GetList().GetItemCount(); ++index)
            captions.push_back(CaptionOf(*panel.GetList().GetItem(index)->AsButton()));
        return captions;
    }
};

TEST_F(CQVGuiOptionsResolutionTest, HighRatesAreListedOnlyWhenAllowedAndTheCurrentModeIsSelected)
{
    m_client.GetCore()->displayMode = 2;
    GetEntryState().refreshRate = 100;
    // This hides mode 2, the current one, so no row can be selected. The mode that reports a rate
    // of 1 is still listed, with its size alone as the caption.
    m_client.GetCore()->highRefreshAllowed = 0;
    {
        CQVGuiOptionsResolution panel(m_director.get());
        EXPECT_EQ(Captions(panel), (std::vector<std::string>{"1024 x 768 @ 60 Hz", "800 x 600"}));
        EXPECT_EQ(panel.GetList().GetSelectedItem(), nullptr) << "the current 100 Hz mode is not offered";
    }
    // The list is filled when the panel is constructed, so the changed flag needs a new panel to
    // show.
    m_client.GetCore()->highRefreshAllowed = 1;
    CQVGuiOptionsResolution panel(m_director.get());
    EXPECT_EQ(Captions(panel),
              (std::vector<std::string>{"1024 x 768 @ 60 Hz", "1024 x 768 @ 100 Hz", "800 x 600"}));
    ASSERT_NE(panel.GetList().GetSelectedItem(), nullptr);
    EXPECT_EQ(CaptionOf(*panel.GetList().GetSelectedItem()->AsButton()), "1024 x 768 @ 100 Hz");
}

TEST_F(CQVGuiOptionsResolutionTest, AKeyAppliesTheModeOnceClosesOnlyTheListAndKeepsTheFourKeys)
{
    m_client.GetCore()->highRefreshAllowed = 1;
    auto& graphics = Open(new CQVGuiOptionsGraphics(m_director.get()));
    auto& panel = Open(new CQVGuiOptionsResolution(m_director.get()), CQVGuiDirector::kAddModal);
    // Row 1 is mode 2, 1024 x 768 at 100 Hz, because 640 x 480 is not offered and takes no row.
    panel.GetList().SetSelectedIndex(1, false);
    // The accept reaches the panel and, through the list, the entry.
    panel.HandleInputEvent(GuiEvent::kAccept, true);
    // The release follows the press as with a real key, and it must neither apply the mode again
    // nor close the graphics screen beneath.
    panel.HandleInputEvent(GuiEvent::kAccept, false);
    EXPECT_TRUE(IsClosing(panel));
    EXPECT_FALSE(IsClosing(graphics));
    EXPECT_EQ(m_director->GetTopModalPanel(), &graphics);
    EXPECT_EQ(m_client.GetCore()->displayMode, 2);
    EXPECT_EQ(GetEntryState().refreshRate, 100);
    const std::string settings = ReadSettings();
    for (const char* line : {"Width=1024", "Height=768", "RefreshRate=100", "Stretched=0"})
        EXPECT_NE(settings.find(line), std::string::npos) << line << " in\n" << settings;
}

TEST_F(CQVGuiOptionsResolutionTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheListStillCloses)
{
    // A folder standing at the settings path with .tmp added makes the write fail, while the rest
    // of the run goes on as usual.
    std::filesystem::create_directories(m_settingsPath.string() + ".tmp");
    auto& panel = Open(new CQVGuiOptionsResolution(m_director.get()), CQVGuiDirector::kAddModal);
    panel.GetList().SetSelectedIndex(0, false);
    Tap(panel.GetOkButton());
    EXPECT_TRUE(IsClosing(panel));
    EXPECT_EQ(m_client.GetCore()->displayMode, 1) << "the mode is in use for this run";
    EXPECT_NE(ReadWarningsLog().find("could not be kept in the settings file"), std::string::npos);
}

TEST_F(CQVGuiOptionsResolutionTest, WithoutASelectionOkDoesNothingAndCancelCloses)
{
    // The only mode is one the list does not offer, so the list is empty and nothing can be
    // selected.
    SetModes({Mode(640, 480, 60)});
    auto& panel = Open(new CQVGuiOptionsResolution(m_director.get()), CQVGuiDirector::kAddModal);
    EXPECT_EQ(panel.GetList().GetItemCount(), 0);
    Tap(panel.GetOkButton());
    EXPECT_FALSE(IsClosing(panel));
    Tap(panel.GetCancelButton());
    EXPECT_TRUE(IsClosing(panel));
    // Neither the OK without a selection nor the cancel may write any settings.
    EXPECT_EQ(ReadSettings(), "");
}

} // namespace
} // namespace Zel::Test
