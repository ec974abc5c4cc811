// The graphics options in the running program: from the title's Options to
// the graphics panel, whose brightness slider the player drags from 30 to
// 85 % (seen on the screen), then Back and Back: the renderer keeps the
// gamma of 85 and the settings file "Brightness" 85.
#include <gtest/gtest.h>

#include <string>

#include "WinMainFixture.h"
#include "datatools/GuiOptionPanelsData.h"
#include "gui/frontend/CQVGuiOptionsGraphics.h"
#include "gui/frontend/CQVGuiOptionsMain.h"
#include "render/device/CVorInternalGL.h"

namespace {

using namespace Zel::EntryTest;
using namespace DataTools::OptionPanelLayout;

// A whole run of the program is scripted as a list of steps, which the host's step hook runs until
// the last one is done and the quit message is asked for. The fixture keeps the traveller's game
// from starting, so the steps begin at the main menu. They click, drag and note values in the
// test's locals, while the checks of gamma, settings file and screenshot wait until the run has
// ended. Settings and device profile must be in place before RunEntry.
class WinMainGraphicsOptionsTest : public WinMainTest {
protected:
    void SetUp() override
    {
        WinMainTest::SetUp();
        Zel::SetBundleResourceFolder("");
        m_hooks.startTravellersGame = false;
    }
};

// Gives -1 when there is no renderer or it is of another type, as dynamic_cast yields null for
// both. The gammas expected here, 1.469 and 0.4955, cannot be mistaken for it.
float SavedGamma()
{
    const auto* const renderer = dynamic_cast<const CVorInternalGL*>(GetVorpen());
    return renderer != nullptr ? renderer->GetSavedGamma() : -1.0f;
}

TEST_F(WinMainGraphicsOptionsTest, TheBrightnessDraggedTo85PercentSetsTheGammaAndTheSettingsKeepIt)
{
    WriteSettings("[Graphics Options]\nBrightness=30\n");
    const GuiDisplay display(1024, 768);
    Zel::SetDeviceProfile({Zel::DeviceKind::Desktop, 0, 1024, 768, 1.0});
    const int sliderY = kGammaSlider.top + kGammaSlider.height / 2;
    // The thumb's middle at 30 and at 85 of 100; a press at 424 pixels into
    // the track takes the slider to 85.
    const int thumbAt30 = kGammaSlider.left + (kGammaSlider.width - kThumbSide) * 30 / 100 + kThumbSide / 2;
    // The thumb travels over the track's width less its own side, and half a side more gives its
    // middle.
    const int thumbAt85 = kGammaSlider.left + (kGammaSlider.width - kThumbSide) * 85 / 100 + kThumbSide / 2;
    ThumbDrag drag(thumbAt30, kGammaSlider.left + 424, sliderY, kGammaSlider.left, 600);

    std::string tga;
    float gammaBefore = -1.0f;
    float gammaAfter = -1.0f;
    int valueAfterDrag = -1;
    int settled = 0;
    PlayerSteps steps({
        [click = ControlClick()](CClientExoApp& client) mutable {
            auto* const menu = dynamic_cast<CQVGuiMainMenu*>(client.GetCore()->mainMenu);
            // The click keeps its progress between calls, hence the mutable capture, and is not
            // stepped until the menu exists and takes input.
            return menu != nullptr && menu->IsInputEnabled() && click.Step(*menu, menu->GetOptionsButton());
        },
        ClickOnTop(&CQVGuiOptionsMain::GetGraphicsButton),
        [&](CClientExoApp&) {
            // Noted anew at each call, so the value kept is from the call that finds the panel on
            // top, before the drag.
            gammaBefore = SavedGamma();
            return TopModalPanel<CQVGuiOptionsGraphics>() != nullptr;
        },
        [&](CClientExoApp&) { return drag.Step(); },
        [&](CClientExoApp&) {
            // Read before the Back steps, while the slider can still be reached through its panel.
            CQVGuiOptionsGraphics* const graphics = TopModalPanel<CQVGuiOptionsGraphics>();
            valueAfterDrag = graphics != nullptr ? graphics->GetGammaSlider().GetValue() : -1;
            gammaAfter = SavedGamma();
            return graphics != nullptr;
        },
        TakeScreenshot("{kApplicationSupportFolderType}\\graphicsshot", tga),
        ClickOnTop(&CQVGuiOptionsGraphics::GetBackButton),
        ClickOnTop(&CQVGuiOptionsMain::GetBackButton),
        [&](CClientExoApp& client) { return client.GetGuiDirector()->GetTopModalPanel() == nullptr && ++settled > 2; },
    });
    m_hooks.step = [&] {
        CClientExoApp* const client = GetHostClient();
        if (client != nullptr && m_hooks.action == ScriptedHooks::Action::None && steps.Run(*client))
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
    };
    RunEntry(ScriptedHooks::Action::None);
    // Put back before the first ASSERT, which on failure would leave the test with the profile
    // still set.
    Zel::ResetDeviceProfile();

    ASSERT_EQ(steps.GetDone(), 9u);
    // At 30 % this is 2.0 - 0.531 = 1.469.
    EXPECT_FLOAT_EQ(gammaBefore, 2.0f - 1.77f * 0.3f) << "the stored brightness, applied as the panel opened";
    EXPECT_EQ(valueAfterDrag, 85);
    EXPECT_FLOAT_EQ(gammaAfter, 2.0f - 1.77f * 0.85f);
    const std::string settings = ReadSettingsFile();
    EXPECT_NE(settings.find("Brightness=85"), std::string::npos) << settings;

    ASSERT_GT(tga.size(), 18u);
    // The slider's orange thumb stands at 85 over its blue track, no longer
    // at 30.
    struct Point {
        int x;
        bool thumb;
    };
    // The second point lies half a thumb's side clear of the thumb's left edge, so it shows track
    // only if the thumb really reached 85.
    for (const Point point : {Point{thumbAt85, true}, Point{thumbAt85 - kThumbSide, false}, Point{thumbAt30, false}}) {
        SCOPED_TRACE(point.x);
        const std::array<int, 3> bgr = ShotPixel(tga, point.x, sliderY);
        EXPECT_EQ(bgr[2] >= 100 && bgr[0] <= 40, point.thumb) << bgr[2] << ", " << bgr[1] << ", " << bgr[0];
    }
}

} // namespace
