// The option panels on their layouts: the hub that opens them and saves the
// options at each close, the feedback and auto-pause check boxes, the
// volumes the sound panel gives the mixer and the mouse panel's settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FrontEndFixture.h"
#include "audio/CExoSoundSystem.h"
#include "client/CQVClientOptions.h"
#include "datatools/GuiOptionPanelsData.h"
#include "exobase/CExoSettingsFile.h"
#include "gui/frontend/CQVGuiInGameAutoPause.h"
#include "gui/frontend/CQVGuiInGameGameplay.h"
#include "gui/frontend/CQVGuiOptionsFeedback.h"
#include "gui/frontend/CQVGuiOptionsGraphics.h"
#include "gui/frontend/CQVGuiOptionsMain.h"
#include "gui/frontend/CQVGuiOptionsMouse.h"
#include "gui/frontend/CQVGuiOptionsSound.h"
#include "gui/frontend/OptionPanel.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "support/AliasedFolderFixture.h"
#include "support/ManualTimeSource.h"
#include "support/WarningsLog.h"

namespace {

using Zel::Test::DevicePath;

// Runs the option panels on generated layouts, with a talk table, a sound system on a manual clock
// and a settings file of its own. The tests send events to a control or a whole panel, then
// compare three places: the options in memory, the state of the boxes and sliders, and the
// settings file on disk. Telling these apart matters, since some changes reach the options at
// once, some only at a close, and only certain actions write the file.
class CQVGuiOptionPanelsTest : public Zel::Test::FrontEndFixture {
protected:
    // The base fixture is set up first, since the layouts and the talk file build on it. The
    // settings file is removed last, so a test that finds one knows that its own actions wrote it.
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        AddLayout("optionsmain", DataTools::OptionsMainLayout());
        AddLayout("optfeedback", DataTools::OptionsFeedbackLayout());
        AddLayout("optsound", DataTools::OptionsSoundLayout());
        AddLayout("optmouse", DataTools::OptionsMouseLayout());
        AddLayout("optautopause", DataTools::OptionsAutoPauseLayout());
        DataTools::TlkFileSpec talk;
        DataTools::AddOptionPanelStrings(talk);
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "options.tlk", DataTools::BuildTlk(talk), &error)) << error;
        // The table can be opened only after the file has been written. It is found through the
        // alias, by the name without its extension.
        ASSERT_TRUE(m_optionsTalk.OpenFile(CExoText(kAlias) + CExoText(":options"), 0));
        SetTlkTable(&m_optionsTalk);
        SetSoundSystem(&m_sound);
        m_settingsPath = DevicePath(kSettingsFileName);
        std::filesystem::remove_all(m_settingsPath);
    }

    // Panels go first, while the sound system and the talk table they may use still exist; the
    // base fixture is torn down last.
    void TearDown() override
    {
        // Loops over a copy of the director's list, so that deleting a panel cannot disturb the
        // loop. The message box is skipped because the director hands it out as its own.
        for (CQVGuiPanel* panel : std::vector<CQVGuiPanel*>(m_director->GetPanels()))
            if (panel != &m_director->GetMessageBox())
                m_director->DeletePanel(panel, false);
        // The sound system is a member of this fixture, so the global pointer is cleared before
        // the object goes.
        SetSoundSystem(nullptr);
        // Uses remove_all because one test puts a folder in place of the file.
        std::filesystem::remove_all(m_settingsPath);
        FrontEndFixture::TearDown();
    }

    // Opens a panel the way the program does and checks that it became the top modal one, so the
    // events that follow go to the panel a player would be using.
    template <typename Panel>
    Panel& Open()
    {
        Panel* const panel = OptionPanel::Open<Panel>(m_director.get());
        EXPECT_EQ(m_director->GetTopModalPanel(), panel);
        return *panel;
    }

    // Gives null both when no modal panel is open and when the top one is of another type, so a
    // single null check covers either case.
    template <typename Panel>
    Panel* TopPanel() const
    {
        return dynamic_cast<Panel*>(m_director->GetTopModalPanel());
    }

    // A press and its release, as the director sends them.
    static void Click(CQVGuiControl& control)
    {
        control.HandleInputEvent(GuiEvent::kAccept, true);
        control.HandleInputEvent(GuiEvent::kAccept, false);
    }

    // Sends the event to the panel rather than to a control, so the panel's own focus and key
    // handling decide what it reaches. Click goes straight to one control instead.
    static void Press(CQVGuiPanel& panel, std::int32_t event)
    {
        panel.HandleInputEvent(event, true);
        panel.HandleInputEvent(event, false);
    }

    // Reads the help text from the first item of a description list. A missing item, or one that
    // is not a label, gives the empty string; that string is static because the function returns a
    // reference.
    static const CExoText& DescriptionOf(CQVGuiListBox& list)
    {
        static const CExoText none;
        CQVGuiControl* const item = list.GetItem(0);
        CQVGuiLabel* const label = item != nullptr ? item->AsLabel() : nullptr;
        return label != nullptr ? label->GetText().GetStyle().GetText() : none;
    }

    // Reads the whole file anew at each call. A missing file gives an empty string, so a search
    // for a setting then fails instead of stopping the test.
    std::string Settings() const
    {
        std::ifstream file(m_settingsPath);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    CTlkTable m_optionsTalk;
    // Must stay declared before m_sound, which is constructed with it: members are built in this
    // order and destroyed in reverse.
    Zel::Test::ManualTimeSource m_soundClock;
    CExoSoundSystem m_sound{nullptr, m_soundClock};
    std::filesystem::path m_settingsPath;
};

// Walks the hub in the order a player could: help on highlight, each option panel opened and
// closed, then the three ways of leaving. The file must be absent until the hub itself closes.
TEST_F(CQVGuiOptionPanelsTest, TheHubOpensItsPanelsShowsTheirHelpAndWritesTheSettingsAtEveryClose)
{
    using namespace DataTools::OptionPanelLayout;
    CQVGuiOptionsMain& hub = Open<CQVGuiOptionsMain>();
    // The hub places its buttons kButtonDrop below the tops given in the layout, so the expected
    // value is the layout's top plus that drop.
    EXPECT_EQ(hub.GetGameplayButton().GetExtent().top, kHubButtonTops[0] + CQVGuiOptionsMain::kButtonDrop);
    EXPECT_EQ(hub.GetSoundButton().GetExtent().top, kHubButtonTops[4] + CQVGuiOptionsMain::kButtonDrop);
    EXPECT_EQ(hub.GetFocusedControl(), &hub.GetGameplayButton());
    EXPECT_FALSE(hub.GetBackButton().IsFocusable());

    hub.GetAutoPauseButton().HandleInputEvent(GuiEvent::kHighlight, true);
    EXPECT_EQ(DescriptionOf(hub.GetDescriptionList()), CExoText("When the game pauses by itself."));

    // Each option button opens its panel on a press, by tap or second
    // accept; a release opens nothing. None of them writes the settings.
    hub.GetFeedbackButton().HandleInputEvent(GuiEvent::kAccept, false);
    EXPECT_EQ(m_director->GetTopModalPanel(), &hub);
    // The last argument is a typed null pointer, used only to tell the lambda which panel class to
    // expect. The assertion inside returns from the lambda alone, so a failure for one button
    // still lets the next ones run.
    const auto openAndClose = [&](CQVGuiButton& button, std::int32_t event, auto* kind) {
        using Panel = std::remove_pointer_t<decltype(kind)>;
        button.HandleInputEvent(event, true);
        Panel* const panel = TopPanel<Panel>();
        ASSERT_NE(panel, nullptr);
        Press(*panel, GuiEvent::kCancel);
        // A closed panel is marked for deletion and leaves the modal top, but the object still
        // exists here, so its flags can be read.
        EXPECT_TRUE(panel->HasFlags(CQVGuiPanelFlags::kDeletePending));
        EXPECT_EQ(m_director->GetTopModalPanel(), &hub);
    };
    openAndClose(hub.GetGameplayButton(), GuiEvent::kSecondAccept, static_cast<CQVGuiInGameGameplay*>(nullptr));
    openAndClose(hub.GetFeedbackButton(), GuiEvent::kAccept, static_cast<CQVGuiOptionsFeedback*>(nullptr));
    openAndClose(hub.GetAutoPauseButton(), GuiEvent::kSecondAccept, static_cast<CQVGuiInGameAutoPause*>(nullptr));
    openAndClose(hub.GetGraphicsButton(), GuiEvent::kAccept, static_cast<CQVGuiOptionsGraphics*>(nullptr));
    openAndClose(hub.GetSoundButton(), GuiEvent::kAccept, static_cast<CQVGuiOptionsSound*>(nullptr));
    // Five panels have been opened and closed by now, and none of them may have created the file.
    EXPECT_FALSE(std::filesystem::exists(m_settingsPath));

    // Back, cancel and the back key each close the hub and save once.
    Options().musicVolume = 61;
    Click(hub.GetBackButton());
    EXPECT_TRUE(hub.HasFlags(CQVGuiPanelFlags::kDeletePending));
    EXPECT_EQ(m_director->GetTopModalPanel(), nullptr);
    // The value 61 was put in memory just before the close, so finding it in the file shows that
    // this close wrote the current options.
    EXPECT_NE(Settings().find("Music Volume=61"), std::string::npos) << Settings();
    // The file is removed at the start of each pass, so its presence at the end can only come from
    // that pass. The release is sent first to show that only the press closes the hub.
    for (const std::int32_t event : {GuiEvent::kCancel, GuiEvent::kBack}) {
        std::filesystem::remove(m_settingsPath);
        CQVGuiOptionsMain& again = Open<CQVGuiOptionsMain>();
        again.HandleInputEvent(event, false);
        EXPECT_FALSE(std::filesystem::exists(m_settingsPath));
        again.HandleInputEvent(event, true);
        EXPECT_TRUE(again.HasFlags(CQVGuiPanelFlags::kDeletePending));
        EXPECT_TRUE(std::filesystem::exists(m_settingsPath)) << event;
    }
}

TEST_F(CQVGuiOptionPanelsTest, WithoutAnyGraphicsOptionTheGraphicsButtonHidesAndSoundTakesItsPlace)
{
    using namespace DataTools::OptionPanelLayout;
    EXPECT_TRUE(CQVGuiOptionsMain::OffersGraphicsOptions()) << "this platform always sets the gamma";
    // Replaces the check for graphics options with one that answers no. It has to be in place
    // before the hub is opened, because the hub arranges its buttons then.
    CQVGuiOptionsMain::SetGraphicsQuery([] { return false; });
    CQVGuiOptionsMain& hub = Open<CQVGuiOptionsMain>();
    // The replacement is static and would outlive this test, so it is taken out as soon as the hub
    // is open; the last line of the test confirms that the usual answer is back.
    CQVGuiOptionsMain::SetGraphicsQuery(nullptr);
    EXPECT_FALSE(hub.GetGraphicsButton().IsVisible());
    EXPECT_FALSE(hub.GetGraphicsButton().IsEnabled());
    // Sound moves from the fifth place to the fourth, index 3 of the layout's tops, so hiding the
    // graphics button leaves no gap.
    EXPECT_EQ(hub.GetSoundButton().GetExtent(), hub.GetGraphicsButton().GetExtent());
    EXPECT_EQ(hub.GetSoundButton().GetExtent().top, kHubButtonTops[3] + CQVGuiOptionsMain::kButtonDrop);
    EXPECT_TRUE(CQVGuiOptionsMain::OffersGraphicsOptions());
}

TEST_F(CQVGuiOptionPanelsTest, TheFeedbackBoxesSwitchTheirBitsAtOnceTheListStopsAtItsEndsAndTheResetKeepsAutoPause)
{
    // Subtitles and the mini map are rows 2 and 3, the only boxes that should start ticked. The
    // two auto-pause bits are set to prove that the reset keeps them, and the small fonts bit to
    // prove that it is cleared.
    Options().gameFlags = CQVClientOptions::kSubtitlesBit | CQVClientOptions::kMiniMapBit |
                          CQVClientOptions::kAutoPauseEndOfRoundBit | CQVClientOptions::kAutoPauseActionMenuBit |
                          CQVClientOptions::kUseSmallFontsBit;
    CQVGuiOptionsFeedback& panel = Open<CQVGuiOptionsFeedback>();
    CQVGuiListBox& list = panel.GetOptionList();
    ASSERT_EQ(list.GetItemCount(), CQVGuiOptionsFeedback::kRowCount);
    EXPECT_EQ(panel.GetFocusedControl(), &list);
    EXPECT_EQ(list.GetSelectedIndex(), 0);
    // Looks the row up in the list at each use and expects every item to be a toggle button.
    const auto box = [&](std::int32_t row) -> CQVGuiButtonToggle& { return *list.GetItem(row)->AsButtonToggle(); };
    for (std::int32_t row = 0; row < CQVGuiOptionsFeedback::kRowCount; ++row)
        EXPECT_EQ(box(row).IsSelected(), row == 2 || row == 3) << row;
    EXPECT_EQ(box(1).GetCaption().GetStyle().GetText(), CExoText("Hints"));
    box(4).HandleInputEvent(GuiEvent::kHighlight, true);
    EXPECT_EQ(DescriptionOf(panel.GetDescriptionList()), CExoText("Damage and healing rise over the creatures."));

    // A tap switches the row's bit; so does the second accept on the
    // selected row, the box following.
    Click(box(3));
    EXPECT_FALSE(Options().IsGameFlagOn(CQVClientOptions::kMiniMapBit));
    EXPECT_FALSE(box(3).IsSelected());
    // The tap on row 3 did not move the list's selection, which is still row 0, so this accept
    // switches the bit of row 0.
    Press(panel, GuiEvent::kSecondAccept);
    EXPECT_TRUE(Options().IsGameFlagOn(CQVClientOptions::kHideUnequippableBit));
    EXPECT_TRUE(box(0).IsSelected());

    // The list does not wrap.
    Press(panel, GuiEvent::kUp);
    EXPECT_EQ(list.GetSelectedIndex(), 0);
    // From row 0, kRowCount - 1 presses reach the last row. The three extra ones must change
    // nothing; a wrapping list would end on row 2.
    for (int step = 0; step < CQVGuiOptionsFeedback::kRowCount + 2; ++step)
        Press(panel, GuiEvent::kDown);
    EXPECT_EQ(list.GetSelectedIndex(), CQVGuiOptionsFeedback::kRowCount - 1);

    Click(panel.GetDefaultButton());
    // Rows 1 to 5 come on, the small fonts bit goes off, and both auto-pause bits survive, because
    // they share this word but belong to another panel.
    EXPECT_EQ(Options().gameFlags, CQVClientOptions::kTutorialPopupsBit | CQVClientOptions::kSubtitlesBit |
                                       CQVClientOptions::kMiniMapBit | CQVClientOptions::kFloatingNumbersBit |
                                       CQVClientOptions::kStatusSummaryBit | CQVClientOptions::kAutoPauseEndOfRoundBit |
                                       CQVClientOptions::kAutoPauseActionMenuBit);
    for (std::int32_t row = 0; row < CQVGuiOptionsFeedback::kRowCount; ++row)
        EXPECT_EQ(box(row).IsSelected(), row >= 1 && row <= 5) << row;
    Press(panel, GuiEvent::kBack);
    EXPECT_TRUE(panel.HasFlags(CQVGuiPanelFlags::kDeletePending));
    EXPECT_FALSE(std::filesystem::exists(m_settingsPath));
}

TEST_F(CQVGuiOptionPanelsTest, TheSoundSlidersGiveTheMixerTheirShareAndTheMovieVolumeIsOnlyStored)
{
    // Each volume gets a different value, so a slider tied to the wrong option or mixer channel
    // would show up.
    Options().musicVolume = 85;
    Options().voiceoverVolume = 40;
    Options().soundEffectsVolume = 200;
    Options().movieVolume = 70;
    CQVGuiOptionsSound& panel = Open<CQVGuiOptionsSound>();
    EXPECT_EQ(panel.GetFocusedControl(), &panel.GetMusicSlider());
    EXPECT_EQ(panel.GetMusicSlider().GetValue(), 85);
    // Opening the panel is enough to set the mixer: it gets the slider's value over its maximum,
    // here 85 / 100 = 0.85.
    EXPECT_FLOAT_EQ(m_sound.GetMusicVolume(), 0.85f);
    EXPECT_FLOAT_EQ(m_sound.GetVoiceVolume(), 0.40f);
    // A stored value past the slider's maximum is held to it and stored so.
    EXPECT_EQ(Options().soundEffectsVolume, 100);
    EXPECT_FLOAT_EQ(m_sound.GetEffectsVolume(), 1.0f);

    // Music has the focus, so one press to the right raises it by a single unit, and option and
    // mixer follow at once.
    Press(panel, GuiEvent::kRight);
    EXPECT_EQ(Options().musicVolume, 86);
    EXPECT_FLOAT_EQ(m_sound.GetMusicVolume(), 0.86f);
    // Up from the music wraps to the movies, whose changes reach no mixer.
    Press(panel, GuiEvent::kUp);
    EXPECT_EQ(panel.GetFocusedControl(), &panel.GetMovieSlider());
    Press(panel, GuiEvent::kLeft);
    EXPECT_EQ(Options().movieVolume, 69);
    EXPECT_FLOAT_EQ(m_sound.GetMusicVolume(), 0.86f);
    EXPECT_FLOAT_EQ(m_sound.GetVoiceVolume(), 0.40f);
    EXPECT_FLOAT_EQ(m_sound.GetEffectsVolume(), 1.0f);

    // The reset gives 85 % at once to music, voices and effects.
    Press(panel, GuiEvent::kEvent42);
    // All three start from other shares, 0.86, 0.40 and 1.0, so each must really be set by the
    // reset. The movie slider has its own default of 100.
    EXPECT_FLOAT_EQ(m_sound.GetMusicVolume(), 0.85f);
    EXPECT_FLOAT_EQ(m_sound.GetVoiceVolume(), 0.85f);
    EXPECT_FLOAT_EQ(m_sound.GetEffectsVolume(), 0.85f);
    EXPECT_EQ(panel.GetMovieSlider().GetValue(), 100);
    EXPECT_EQ(Options().movieVolume, 100);
}

TEST_F(CQVGuiOptionPanelsTest, ASliderWithoutAMaximumIsStoredButGivesTheMixerNothing)
{
    // Puts a layout without the music slider's maximum in place of the one from SetUp. This must
    // happen before the panel opens and reads it.
    AddLayout("optsound", DataTools::OptionsSoundLayout(false));
    // A known volume that no slider would produce here, so any write to the music channel becomes
    // visible.
    m_sound.SetMusicVolume(0.3f, 0);
    Options().musicVolume = 85;
    CQVGuiOptionsSound& panel = Open<CQVGuiOptionsSound>();
    EXPECT_EQ(panel.GetMusicSlider().GetMaxValue(), 0);
    // The stored 85 is held to the maximum of 0 and that is written back to the options, although
    // no share can be worked out from a maximum of 0.
    EXPECT_EQ(Options().musicVolume, 0);
    Press(panel, GuiEvent::kRight);
    // The press to the right cannot move the slider either, so the mixer still has the 0.3 from
    // before. The voice slider has its maximum and gives its share as usual.
    EXPECT_FLOAT_EQ(m_sound.GetMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(m_sound.GetVoiceVolume(), 0.85f);
}

TEST_F(CQVGuiOptionPanelsTest, ReverseMouseButtonsIsWrittenAtEachToggleAndLeavingWritesNothing)
{
    Options().mouseSensitivity = 30;
    Options().reverseMouseButtons = 1;
    CQVGuiOptionsMouse& panel = Open<CQVGuiOptionsMouse>();
    EXPECT_EQ(panel.GetFocusedControl(), &panel.GetSensitivitySlider());
    EXPECT_EQ(panel.GetSensitivitySlider().GetValue(), 30);
    EXPECT_TRUE(panel.GetReverseButtonsBox().IsSelected());
    EXPECT_EQ(panel.GetDefaultButton().GetCaption().GetStyle().GetText(), CExoText("Default"));

    // Sensitivity goes to the options at once, 30 to 31, but not to the file. Only the button swap
    // is written at the moment it changes.
    Press(panel, GuiEvent::kRight);
    EXPECT_EQ(Options().mouseSensitivity, 31);
    EXPECT_FALSE(std::filesystem::exists(m_settingsPath));

    // The box starts ticked from the stored 1, so this first toggle must store and write 0; the
    // second accept below then brings both back to 1.
    Click(panel.GetReverseButtonsBox());
    EXPECT_EQ(Options().reverseMouseButtons, 0);
    EXPECT_FALSE(panel.GetReverseButtonsBox().IsSelected());
    EXPECT_NE(Settings().find("Reverse Mouse Buttons=0"), std::string::npos) << Settings();
    // Down to the box; the second accept toggles it and writes again.
    Press(panel, GuiEvent::kDown);
    ASSERT_EQ(panel.GetFocusedControl(), &panel.GetReverseButtonsBox());
    Press(panel, GuiEvent::kSecondAccept);
    EXPECT_EQ(Options().reverseMouseButtons, 1);
    EXPECT_TRUE(panel.GetReverseButtonsBox().IsSelected());
    EXPECT_NE(Settings().find("Reverse Mouse Buttons=1"), std::string::npos) << Settings();

    // The reset writes nothing; nor does leaving.
    std::filesystem::remove(m_settingsPath);
    Click(panel.GetDefaultButton());
    // The reset restores a sensitivity of 44 and unticks the box in memory, while the file removed
    // above must stay absent.
    EXPECT_EQ(Options().mouseSensitivity, 44);
    EXPECT_EQ(panel.GetSensitivitySlider().GetValue(), 44);
    EXPECT_FALSE(panel.GetReverseButtonsBox().IsSelected());
    Click(panel.GetBackButton());
    EXPECT_TRUE(panel.HasFlags(CQVGuiPanelFlags::kDeletePending));
    EXPECT_FALSE(std::filesystem::exists(m_settingsPath));
}

TEST_F(CQVGuiOptionPanelsTest, AFailedWriteOfTheMouseButtonSwapIsReportedAndThePanelStillCloses)
{
    // A folder where the settings file should be cannot be replaced.
    std::filesystem::create_directories(m_settingsPath);
    CQVGuiOptionsMouse& panel = Open<CQVGuiOptionsMouse>();
    Click(panel.GetReverseButtonsBox());
    // The option changes in memory although the write fails, and the failure appears only as a
    // line in the warnings log.
    EXPECT_EQ(Options().reverseMouseButtons, 1);
    EXPECT_NE(Zel::Test::ReadWarningsLog().find("\"Reverse Mouse Buttons\" could not be written"), std::string::npos)
        << Zel::Test::ReadWarningsLog();
    Press(panel, GuiEvent::kCancel);
    EXPECT_TRUE(panel.HasFlags(CQVGuiPanelFlags::kDeletePending));
}

TEST_F(CQVGuiOptionPanelsTest, TheAutoPauseBoxesAreStoredAtEveryCloseAndTheResetAtOnce)
{
    // Bits 0 to 10, that is 2048 - 1 = 0x7FF: the part of gameFlags this panel must hand back
    // unchanged. All are set, so losing a single one shows.
    constexpr std::uint16_t kFeedbackBits = (1u << 11) - 1;
    Options().gameFlags = kFeedbackBits | CQVClientOptions::kAutoPauseEndOfRoundBit;
    // Only bit 7 is set, which leaves the new-target box unticked. When that box is ticked later,
    // bit 0 joins it and 0x80 becomes 0x81, so the other bits are seen to survive.
    Options().autoPauseFlags = 0x80;
    CQVGuiInGameAutoPause& panel = Open<CQVGuiInGameAutoPause>();
    EXPECT_EQ(panel.GetFocusedControl(), &panel.GetEndOfRoundBox());
    EXPECT_TRUE(panel.GetEndOfRoundBox().IsSelected());
    EXPECT_FALSE(panel.GetEnemySightedBox().IsSelected());
    EXPECT_FALSE(panel.GetNewTargetBox().IsSelected());

    // Down from the enemy box and up from the party box land on the mine
    // box, whatever the layout links.
    panel.SetFocusedControl(&panel.GetEnemySightedBox(), false);
    Press(panel, GuiEvent::kDown);
    EXPECT_EQ(panel.GetFocusedControl(), &panel.GetMineSightedBox());
    panel.SetFocusedControl(&panel.GetPartyKilledBox(), false);
    Press(panel, GuiEvent::kUp);
    EXPECT_EQ(panel.GetFocusedControl(), &panel.GetMineSightedBox());

    // The boxes change only the panel until it closes.
    Press(panel, GuiEvent::kSecondAccept);
    // The second accept just above ticked the mine box, which had the focus. End of round is then
    // clicked twice and so ends as it began, ticked.
    Click(panel.GetNewTargetBox());
    Click(panel.GetEndOfRoundBox());
    Click(panel.GetEndOfRoundBox());
    // The mine box is already ticked on the panel, yet its bit is still off in the options: only
    // the close stores it.
    EXPECT_FALSE(Options().IsGameFlagOn(CQVClientOptions::kAutoPauseMineSightedBit));
    Press(panel, GuiEvent::kBack);
    EXPECT_TRUE(panel.HasFlags(CQVGuiPanelFlags::kDeletePending));
    EXPECT_EQ(Options().gameFlags, kFeedbackBits | CQVClientOptions::kAutoPauseEndOfRoundBit |
                                       CQVClientOptions::kAutoPauseMineSightedBit);
    EXPECT_EQ(Options().autoPauseFlags, 0x81);

    // The reset stores the defaults at once and keeps bits 0-10.
    CQVGuiInGameAutoPause& again = Open<CQVGuiInGameAutoPause>();
    // The new panel reads its boxes from the options, so the tick shows that the earlier close
    // stored it.
    EXPECT_TRUE(again.GetMineSightedBox().IsSelected());
    Click(again.GetDefaultButton());
    // End of round goes off while enemy, mine and party come on, all before this panel is closed.
    EXPECT_EQ(Options().gameFlags, kFeedbackBits | CQVClientOptions::kAutoPauseEnemySightedBit |
                                       CQVClientOptions::kAutoPauseMineSightedBit |
                                       CQVClientOptions::kAutoPausePartyKilledBit);
    EXPECT_TRUE(again.GetNewTargetBox().IsSelected());
    EXPECT_FALSE(again.GetEndOfRoundBox().IsSelected());
    Click(again.GetBackButton());
    EXPECT_TRUE(again.HasFlags(CQVGuiPanelFlags::kDeletePending));
}

} // namespace
