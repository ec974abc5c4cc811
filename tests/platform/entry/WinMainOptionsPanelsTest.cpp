// The option panels in the running program: from the title's Options to the
// sound panel, whose music slider the player drags to 85 % (seen on the
// screen), then Back and Back: the mixer plays the music at 0.85 and the
// settings file keeps "Music Volume" 85.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "WinMainFixture.h"
#include "datatools/GuiOptionPanelsData.h"
#include "gui/frontend/CQVGuiOptionsMain.h"
#include "gui/frontend/CQVGuiOptionsSound.h"

namespace {

using namespace Zel::EntryTest;
using namespace DataTools::OptionPanelLayout;

// These tests share a set-up and a typed lookup of the top modal panel. The script below advances
// by a stage number, and a panel that is not up yet simply leaves the stage as it is for the next
// pass.
class WinMainOptionsPanelsTest : public WinMainTest {
protected:
    void SetUp() override
    {
        // The fixture's own set-up comes first, so that the two settings below are laid over it.
        WinMainTest::SetUp();
        Zel::SetBundleResourceFolder("");
        m_hooks.startTravellersGame = false;
    }

    // Gives the director's top modal panel if it is a Panel, otherwise null. A missing client, a
    // missing director and a panel of another type all give null, so a caller needs one test and
    // can try again on a later pass.
    template <typename Panel>
    static Panel* TopModal()
    {
        CClientExoApp* const client = GetHostClient();
        CQVGuiDirector* const director = client != nullptr ? client->GetGuiDirector() : nullptr;
        auto* const panel = director != nullptr ? dynamic_cast<Panel*>(director->GetTopModalPanel()) : nullptr;
        // A panel already marked for deletion counts as absent, so no click goes to a panel that
        // is on its way out.
        return panel != nullptr && !panel->HasFlags(CQVGuiPanelFlags::kDeletePending) ? panel : nullptr;
    }
};

// Whether a screenshot's pixel (blue, green, red) is near the colour (red,
// green, blue).
bool Near(const std::array<int, 3>& bgr, const std::array<std::uint8_t, 3>& rgb)
{
    // The indices cross because the two arrays hold their channels in opposite orders. Each
    // channel may differ by 15 at most: 100 against 115 passes, 100 against 116 does not.
    return std::abs(bgr[2] - rgb[0]) < 16 && std::abs(bgr[1] - rgb[1]) < 16 && std::abs(bgr[0] - rgb[2]) < 16;
}

TEST_F(WinMainOptionsPanelsTest, TheMusicSliderDraggedTo85PercentPlaysTheMusicAt85AndTheSettingsKeepIt)
{
    // The file starts at 30, so an 85 found in it afterwards comes from the drag and not from the
    // start.
    WriteSettings("[Sound Options]\nMusic Volume=30\n");
    const GuiDisplay display(1024, 768);
    // The profile has the same 1024 by 768 as the display, and the layout's slider coordinates are
    // used below directly as window points.
    Zel::SetDeviceProfile({Zel::DeviceKind::Desktop, 0, 1024, 768, 1.0});
    const std::string shotName = "{kApplicationSupportFolderType}\\optionsshot";
    const int sliderY = kSoundSliderTops[0] + kSliderHeight / 2;
    // The thumb's middle at 30 and at 85 of 100, and the point of the track
    // a press takes to 85.
    const int thumbAt30 = kSliderLeft + (kSliderWidth - kThumbSide) * 30 / 100 + kThumbSide / 2;
    // The thumb's left edge travels the track's width less the thumb's own side, and half a side
    // more gives its middle. With a travel of 200 pixels, for example, 85 puts the left edge 170
    // pixels from the track's start.
    const int thumbAt85 = kSliderLeft + (kSliderWidth - kThumbSide) * 85 / 100 + kThumbSide / 2;
    const int pressFor85 = kSliderLeft + 424;

    int stage = 0;
    int wait = 0;
    ControlClick click;
    std::string tga;
    std::uint64_t shotFrame = 0;
    float musicGain = -1.0f;
    int valueBeforeDrag = -1;
    int valueAfterDrag = -1;
    // Called again on each pass of a clicking stage. The stage moves on when the click helper
    // reports true, so one click may spread over several passes.
    const auto clickOn = [&](const CQVGuiPanel* panel, const CQVGuiControl& control) {
        if (panel != nullptr && click.Step(*panel, control))
            ++stage;
    };
    const auto pushMouse = [](Uint32 type, int x, int y) {
        SDL_Event event = MouseEvent(type, x, y);
        SDL_PushEvent(&event);
    };
    m_hooks.step = [&] {
        CClientExoApp* const client = GetHostClient();
        // The hook can run before there is a client, and such passes change nothing.
        if (client == nullptr)
            return;
        switch (stage) {
        case 0: {
            auto* const menu = dynamic_cast<CQVGuiMainMenu*>(client->GetCore()->mainMenu);
            if (menu != nullptr && menu->IsInputEnabled())
                clickOn(menu, menu->GetOptionsButton());
            break;
        }
        case 1:
            if (CQVGuiOptionsMain* const hub = TopModal<CQVGuiOptionsMain>())
                clickOn(hub, hub->GetSoundButton());
            break;
        case 2:
            if (CQVGuiOptionsSound* const sound = TopModal<CQVGuiOptionsSound>()) {
                valueBeforeDrag = sound->GetMusicSlider().GetValue();
                // The pointer reaches the thumb one pass before the button goes down, so motion
                // and press arrive as separate events.
                pushMouse(SDL_MOUSEMOTION, thumbAt30, sliderY);
                ++stage;
            }
            break;
        case 3:
            pushMouse(SDL_MOUSEBUTTONDOWN, thumbAt30, sliderY);
            ++stage;
            break;
        case 4:
        case 5:
        case 6:
            // The drag, in three moves.
            pushMouse(SDL_MOUSEMOTION, thumbAt30 + (pressFor85 - thumbAt30) * (stage - 3) / 3, sliderY);
            // Stages 4, 5 and 6 give one, two and three thirds of the way. Multiplying before
            // dividing makes the last move land exactly on pressFor85, where the button is then
            // released.
            ++stage;
            break;
        case 7:
            pushMouse(SDL_MOUSEBUTTONUP, pressFor85, sliderY);
            ++stage;
            break;
        case 8:
            // Off the slider, whose thumb then stops pulsing.
            pushMouse(SDL_MOUSEMOTION, kSliderLeft, kSoundSliderTops[3] + 2 * kSliderHeight);
            ++stage;
            break;
        case 9:
            if (CQVGuiOptionsSound* const sound = TopModal<CQVGuiOptionsSound>()) {
                valueAfterDrag = sound->GetMusicSlider().GetValue();
                client->RequestScreenshot(CExoText(shotName.c_str()));
                // The frame number is kept because the request does not give the picture at once;
                // the next stage waits until two more frames are drawn before it fetches the file.
                shotFrame = Zel::GetFramesDrawn();
                ++stage;
            }
            break;
        case 10:
            if (Zel::GetFramesDrawn() >= shotFrame + 2) {
                tga = TakeScreenshotFile(shotName);
                ++stage;
            }
            break;
        case 11:
            if (CQVGuiOptionsSound* const sound = TopModal<CQVGuiOptionsSound>())
                clickOn(sound, sound->GetBackButton());
            break;
        case 12:
            if (CQVGuiOptionsMain* const hub = TopModal<CQVGuiOptionsMain>())
                clickOn(hub, hub->GetBackButton());
            break;
        case 13:
            // The director is asked directly here, so a panel waiting for deletion still counts as
            // open. The count rises only on passes without a modal panel, and the third of them
            // ends the run.
            if (client->GetGuiDirector()->GetTopModalPanel() == nullptr && ++wait > 2) {
                if (const CExoSoundSystem* const sound = GetSoundSystem())
                    musicGain = sound->GetMusicVolume();
                // This makes the stage 14, which has no case: later passes do nothing, and the
                // check after the run knows that the script reached its end.
                ++stage;
                m_hooks.action = ScriptedHooks::Action::QuitMessage;
            }
            break;
        default:
            break;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    // The profile is reset before the first ASSERT, which would leave the test on failure and let
    // the profile reach later tests.
    Zel::ResetDeviceProfile();

    ASSERT_EQ(stage, 14);
    EXPECT_EQ(valueBeforeDrag, 30);
    EXPECT_EQ(valueAfterDrag, 85);
    EXPECT_FLOAT_EQ(musicGain, 0.85f);
    std::ifstream file(SettingsPath());
    std::stringstream settings;
    settings << file.rdbuf();
    EXPECT_NE(settings.str().find("Music Volume=85"), std::string::npos) << settings.str();

    // A TGA header takes 18 bytes, so a longer file is needed before pixels can be read.
    ASSERT_GT(tga.size(), 18u);
    // The focused music slider's thumb pulses over its track: at its
    // faintest it is 40 % of its colour.
    const auto thumbShows = [&](int x) {
        // The pixel is blue, green, red: the test asks for at least 100 of red and at most 40 of
        // blue, which leaves room for the pulse.
        const std::array<int, 3> pixel = ShotPixel(tga, x, sliderY);
        return pixel[2] >= 100 && pixel[0] <= 40;
    };
    EXPECT_TRUE(thumbShows(thumbAt85));
    // One side to the left of the thumb's middle lies half a side outside the thumb, so a thumb
    // standing clearly too far left is noticed.
    EXPECT_FALSE(thumbShows(thumbAt85 - kThumbSide));
    EXPECT_FALSE(thumbShows(thumbAt30));
    // The voice-over slider below stands at its stored 85 as well.
    EXPECT_TRUE(Near(ShotPixel(tga, thumbAt85, kSoundSliderTops[1] + kSliderHeight / 2),
                     DataTools::kOptionThumbColour));
}

} // namespace
