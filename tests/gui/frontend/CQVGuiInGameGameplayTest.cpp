// The gameplay options: which difficulties a table of four and of two rows
// offers, what Default resets and keeps, the slider against a sensitivity
// past its range, the boxes' bits and descriptions, and the level-up box
// with and without a game running.
#include "gui/frontend/CQVGuiInGameGameplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "FrontEndFixture.h"
#include "datatools/GuiGameOptionsData.h"
#include "datatools/GuiMessageBoxData.h"
#include "datatools/GuiOptionPanelsData.h"
#include "datatools/TlkBuilder.h"
#include "exobase/CExoSettingsFile.h"
#include "gui/frontend/CQVGuiOptionsMouse.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "support/ScopedRules.h"

namespace {

using DataTools::GameOptionsStrings::kFirstDifficultyName;
using Options = CQVClientOptions;

// Drives the gameplay options panel with input events and checks that what its controls show
// agrees with the stored options. SetUp writes the rule tables, layouts and talk table and puts
// the options at their defaults, but leaves the panel unbuilt. Tests that need other starting
// values write them through Options() first and then call Open, because the panel takes its
// display from the options as they stand. Press hands an event straight to one control, while
// events given to the panel go by way of the focused control, and the tests use both paths.
class CQVGuiInGameGameplayTest : public Zel::Test::FrontEndFixture {
protected:
    // Virtual so that a derived fixture can change the size of the table. SetUp runs after
    // construction, so its call reaches the override.
    virtual std::size_t DifficultyRows() const { return 4; }

    void SetUp() override
    {
        FrontEndFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::SetDifficultyRows(set, DifficultyRows());
        // The tables have to be in the folder, with the chosen row count, before ScopedRules is
        // constructed below.
        Zel::Test::WriteRuleTables(m_folder, set);
        AddLayout("optgameplay", DataTools::GameplayOptionsLayout());
        AddLayout("optmouse", DataTools::OptionsMouseLayout());
        DataTools::TlkFileSpec talk;
        DataTools::AddMessageBoxStrings(talk);
        DataTools::AddGameOptionsStrings(talk);
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "gameplay.tlk", DataTools::BuildTlk(talk), &error)) << error;
        ASSERT_TRUE(m_talk.OpenFile(CExoText(kAlias) + CExoText(":gameplay"), 0));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        Options().SetDefaults();
    }

    void TearDown() override
    {
        // The panel was built on the director's raw pointer, so it goes before the rules and
        // before the base fixture takes down the rest.
        m_panel.reset();
        m_rules.reset();
        FrontEndFixture::TearDown();
    }

    // Each call replaces the panel, so a reference from an earlier call dangles afterwards. The
    // new panel is constructed before the old one is destroyed.
    CQVGuiInGameGameplay& Open()
    {
        m_panel = std::make_unique<CQVGuiInGameGameplay>(m_director.get());
        return *m_panel;
    }
    static void Press(CQVGuiControl& control, std::int32_t event) { control.HandleInputEvent(event, true); }
    static std::string Shown(CQVGuiInGameGameplay& panel)
    {
        return panel.GetDescription().GetText().GetStyle().GetText().GetChars();
    }
    std::string Talk(std::uint32_t reference) const { return m_director->GetTalkTableText(reference).GetChars(); }
    // Compares by string reference, not by text, so a caption check does not depend on the talk
    // table's wording.
    static std::int32_t Caption(CQVGuiButton& button) { return button.GetCaption().GetStyle().GetStrRef(); }

    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    std::unique_ptr<CQVGuiInGameGameplay> m_panel;
};

class CQVGuiInGameGameplayTwoRowsTest : public CQVGuiInGameGameplayTest {
protected:
    std::size_t DifficultyRows() const override { return 2; }
};

TEST_F(CQVGuiInGameGameplayTest, FourRowsOfferTheFirstThreeAndHideTheArrowAtEachEnd)
{
    CQVGuiInGameGameplay& panel = Open();
    EXPECT_EQ(panel.GetFocusedControl(), &panel.GetDifficultyButton());
    EXPECT_EQ(Shown(panel), Talk(CQVGuiInGameGameplay::kDifficultyHelp)) << "the focus shows its description";
    // The defaults set level 1, and the caption's reference is the first name plus the level.
    EXPECT_EQ(Caption(panel.GetDifficultyButton()), static_cast<std::int32_t>(kFirstDifficultyName + 1));
    EXPECT_TRUE(panel.GetDifficultyLeft().IsVisible());
    EXPECT_TRUE(panel.GetDifficultyRight().IsVisible());
    // The arrow takes no focus, so the test has to press it directly.
    EXPECT_FALSE(panel.GetDifficultyLeft().IsFocusable());

    // Right by key, then by its arrow: the third row is the last offered.
    Press(panel.GetDifficultyButton(), GuiEvent::kRight);
    EXPECT_EQ(Options().difficultyLevel, 2);
    EXPECT_EQ(Caption(panel.GetDifficultyButton()), static_cast<std::int32_t>(kFirstDifficultyName + 2));
    EXPECT_FALSE(panel.GetDifficultyRight().IsVisible());
    // The arrow is hidden by now, but Press still reaches it. The level must hold at 2, which is
    // four rows less two.
    Press(panel.GetDifficultyRight(), GuiEvent::kAccept);
    EXPECT_EQ(Options().difficultyLevel, 2) << "the table's last row is never offered";

    // Two presses bring level 2 down to 0, and the third shows that the level stops there.
    for (int step = 0; step < 3; ++step)
        Press(panel.GetDifficultyLeft(), GuiEvent::kAccept);
    EXPECT_EQ(Options().difficultyLevel, 0);
    EXPECT_FALSE(panel.GetDifficultyLeft().IsVisible());
    EXPECT_TRUE(panel.GetDifficultyRight().IsVisible());

    // A level the table does not offer shows as its highest; the option
    // keeps it until the player steps.
    Options().difficultyLevel = 9;
    panel.RefreshFromOptions();
    EXPECT_EQ(panel.GetDifficulty(), 2);
    EXPECT_EQ(Options().difficultyLevel, 9);
    EXPECT_FALSE(panel.GetDifficultyRight().IsVisible());
    // The step counts from the level shown, not the one stored: 2 goes to 1, where 9 would have
    // gone to 8.
    Press(panel.GetDifficultyButton(), GuiEvent::kLeft);
    EXPECT_EQ(Options().difficultyLevel, 1);
}

TEST_F(CQVGuiInGameGameplayTwoRowsTest, TwoRowsOfferOnlyTheFirstAndItsRightArrowDoesNothing)
{
    // With two rows the highest level offered is 0, so a stored 1 is already one past it.
    Options().difficultyLevel = 1;
    CQVGuiInGameGameplay& panel = Open();
    EXPECT_EQ(panel.GetDifficulty(), 0) << "a stored level past the table shows clamped";
    EXPECT_FALSE(panel.GetDifficultyLeft().IsVisible());
    EXPECT_TRUE(panel.GetDifficultyRight().IsVisible());
    Press(panel.GetDifficultyRight(), GuiEvent::kAccept);
    Press(panel.GetDifficultyButton(), GuiEvent::kRight);
    EXPECT_EQ(panel.GetDifficulty(), 0);
    // Still 1, not the 0 on show: a step that leads nowhere does not write the clamped level back
    // either.
    EXPECT_EQ(Options().difficultyLevel, 1) << "nothing was chosen";
}

TEST_F(CQVGuiInGameGameplayTest, DefaultResetsTheSwitchesAndSensitivityAndKeepsTheOtherBits)
{
    // Every value set here differs from what Default should leave (level 1, sensitivity 44,
    // buttons not reversed), so each check below can fail. The 0xc0 adds two more flag bits that
    // have to come through unchanged.
    Options().difficultyLevel = 2;
    Options().gameplayFlags = Options::kMouseLookBit | Options::kAutoRunBit | Options::kAutoLevelUpBit | 0xc0;
    Options().mouseSensitivity = 90;
    Options().reverseMouseButtons = 1;
    CQVGuiInGameGameplay& panel = Open();
    EXPECT_TRUE(panel.GetMouseLookBox().IsSelected());
    EXPECT_TRUE(panel.GetAutoRunBox().IsSelected());
    EXPECT_FALSE(panel.GetAutoSaveBox().IsSelected());

    Press(panel.GetDefaultButton(), GuiEvent::kAccept);
    // Mouse look, auto run and auto level-up go off, auto save and combat movement come on, and
    // 0xc0 stays. Default therefore changes single bits and does not overwrite the whole byte.
    EXPECT_EQ(Options().gameplayFlags, Options::kAutoSaveBit | Options::kCombatMovementBit | 0xc0);
    EXPECT_EQ(Options().difficultyLevel, 1);
    EXPECT_EQ(Options().mouseSensitivity, 44);
    EXPECT_EQ(Options().reverseMouseButtons, 0);
    EXPECT_FALSE(panel.GetMouseLookBox().IsSelected());
    EXPECT_FALSE(panel.GetAutoRunBox().IsSelected());
    EXPECT_FALSE(panel.GetAutoLevelUpBox().IsSelected());
    EXPECT_TRUE(panel.GetAutoSaveBox().IsSelected());
    EXPECT_TRUE(panel.GetCombatMovementBox().IsSelected());
    EXPECT_EQ(panel.GetSensitivitySlider().GetValue(), 44);

    // Default's gamepad key on a box does the same; the mouse look's box
    // has none.
    Options().gameplayFlags = Options::kReverseMinigameYAxisBit;
    // The flags must stay as just set, which shows that this box does not pass the event on to
    // Default.
    Press(panel.GetMouseLookBox(), GuiEvent::kEvent42);
    EXPECT_EQ(Options().gameplayFlags, Options::kReverseMinigameYAxisBit);
    Press(panel.GetReverseBox(), GuiEvent::kEvent42);
    // No 0xc0 this time, since it was not set beforehand: Default keeps those bits but does not
    // add them.
    EXPECT_EQ(Options().gameplayFlags, Options::kAutoSaveBit | Options::kCombatMovementBit);
}

TEST_F(CQVGuiInGameGameplayTest, ASensitivityPastTheSliderShowsItsTopChangesOnlyWhenMovedAndMouseOpensItsPanel)
{
    Options().mouseSensitivity = 200;
    CQVGuiInGameGameplay& panel = Open();
    CQVGuiSlider& slider = panel.GetSensitivitySlider();
    // The checks below rest on a top of 100, so the test stops here if the slider has another
    // range.
    ASSERT_EQ(slider.GetMaxValue(), 100);
    EXPECT_EQ(slider.GetValue(), 100);
    // Opening the panel clamps only the slider. The option keeps 200 until the player moves it.
    EXPECT_EQ(Options().mouseSensitivity, 200);
    // Entry 11 of the layout is the slider's. The panel shifts it down from there by
    // kSensitivityDrop, so a control inserted earlier in the layout would make this index wrong.
    const DataTools::GuiExtent laidOut = DataTools::GameplayOptionsLayout().controls[11].extent.value();
    EXPECT_EQ(slider.GetExtent().top, laidOut.top + CQVGuiInGameGameplay::kSensitivityDrop);

    panel.SetFocusedControl(&slider, false);
    EXPECT_EQ(Shown(panel), Talk(CQVGuiInGameGameplay::kSensitivityHelp));
    EXPECT_TRUE(slider.IsHighlighted());
    // Sent to the panel, so it arrives at the slider only because the slider has the focus. The
    // step starts from the 100 on show and stores 99, not 199.
    panel.HandleInputEvent(GuiEvent::kLeft, true);
    EXPECT_EQ(Options().mouseSensitivity, 99);
    // Up and down walk the ring: the slider leads back to the difficulty.
    panel.HandleInputEvent(GuiEvent::kDown, true);
    EXPECT_EQ(panel.GetFocusedControl(), &panel.GetDifficultyButton());
    EXPECT_FALSE(slider.IsHighlighted());
    panel.HandleInputEvent(GuiEvent::kDown, true);
    EXPECT_EQ(panel.GetFocusedControl(), &panel.GetAutoLevelUpBox());

    // The mouse button opens the mouse options over the panel.
    EXPECT_FALSE(panel.GetMouseButton().IsFocusable());
    Press(panel.GetMouseButton(), GuiEvent::kAccept);
    // The cast gives null if some other kind of panel is on top, and the assertion below then
    // stops the test before the pointer is used.
    auto* const mouse = dynamic_cast<CQVGuiOptionsMouse*>(m_director->GetTopModalPanel());
    ASSERT_NE(mouse, nullptr);
    EXPECT_TRUE(mouse->HasFlags(CQVGuiPanelFlags::kFullScreen | CQVGuiPanelFlags::kOwnedByDirector));
    // The director owns this panel, as its flag says, so it is deleted through the director and
    // not by the test.
    m_director->DeletePanel(mouse, false);
}

TEST_F(CQVGuiInGameGameplayTest, EachBoxFlipsItsBitAndShowsItsDescription)
{
    CQVGuiInGameGameplay& panel = Open();
    struct Case {
        CQVGuiOptionsCheckbox& box;
        std::uint8_t bit;
        std::uint32_t help;
    };
    // The level-up box is left out because switching it on can also level companions, and it has a
    // test of its own.
    const Case cases[] = {
        {panel.GetMouseLookBox(), Options::kMouseLookBit, 48014},
        {panel.GetAutoSaveBox(), Options::kAutoSaveBit, CQVGuiInGameGameplay::kAutoSaveHelp},
        {panel.GetReverseBox(), Options::kReverseMinigameYAxisBit, CQVGuiInGameGameplay::kReverseMinigameHelp},
        {panel.GetCombatMovementBox(), Options::kCombatMovementBit, CQVGuiInGameGameplay::kCombatMovementHelp},
        {panel.GetAutoRunBox(), Options::kAutoRunBit, 48014},
    };
    for (const Case& c : cases) {
        // Read, not assumed, because some bits may start on. The checks only ask that the bit
        // flips and then flips back.
        const bool before = Options().IsGameplayFlagOn(c.bit);
        panel.SetFocusedControl(&c.box, false);
        EXPECT_EQ(Shown(panel), Talk(c.help)) << c.help;
        // A click flips the box and the bit; the second accept key flips
        // both again through the panel.
        Press(c.box, GuiEvent::kAccept);
        EXPECT_EQ(Options().IsGameplayFlagOn(c.bit), !before) << c.help;
        EXPECT_EQ(c.box.IsSelected(), !before);
        // Goes through the panel to the focused box, where the click above went straight to the
        // box. Two flips leave the bit as it was, so no case affects the next.
        panel.HandleInputEvent(GuiEvent::kSecondAccept, true);
        EXPECT_EQ(Options().IsGameplayFlagOn(c.bit), before) << c.help;
        EXPECT_EQ(c.box.IsSelected(), before);
    }
    // Cancel closes the panel and writes nothing.
    char path[Zel::kMaxPathBuffer];
    ASSERT_TRUE(Zel::TranslateWindowsPathChecked(kSettingsFileName, path, sizeof path));
    std::error_code missing;
    // With an error code the call does not throw when the file is missing but returns a fixed
    // minimum time. The two times and the two error states then match whether the file was absent
    // throughout or present and untouched.
    const auto written = std::filesystem::last_write_time(path, missing);
    panel.HandleInputEvent(GuiEvent::kCancel, true);
    // The panel is only marked for deletion. The fixture still owns it, so the reference remains
    // valid here.
    EXPECT_TRUE(panel.HasFlags(CQVGuiPanelFlags::kDeletePending));
    std::error_code stillMissing;
    EXPECT_EQ(std::filesystem::last_write_time(path, stillMissing), written);
    EXPECT_EQ(static_cast<bool>(stillMissing), static_cast<bool>(missing));
}

TEST_F(CQVGuiInGameGameplayTest, LevelUpOnTheTitleOnlyStoresTheBitAndInAGameLevelsAbleCompanionsAtOnce)
{
    {
        // The scope ends this reference before the second Open below destroys the panel it names.
        CQVGuiInGameGameplay& panel = Open();
        Press(panel.GetAutoLevelUpBox(), GuiEvent::kAccept);
        EXPECT_TRUE(Options().IsAutoLevelUpOn());
        Press(panel.GetAutoLevelUpBox(), GuiEvent::kAccept);
        EXPECT_FALSE(Options().IsAutoLevelUpOn());
    }

    // The alias and its folder are in place before the server starts and the party begins storing
    // recruits.
    m_system.GetPathAliases().AddAlias("GAMEINPROGRESS", CExoText(kFolderName) + CExoText("\\gameinprogress"));
    std::filesystem::create_directories(m_folder / "gameinprogress");
    CServerExoApp server;
    server.StartUp();
    CQVSPartyState& party = server.GetPartyState();
    CQVSCreature* members[2] = {};
    for (std::int32_t slot : {1, 2}) {
        // This creature lives for one turn of the loop only. The test therefore keeps the one the
        // server finds under the fetched id, with slot 1 at index 0 and slot 2 at index 1.
        CQVSCreature recruit;
        recruit.maxHitPoints = 20;
        recruit.SetHitPointsLeft(20);
        recruit.GetStatistics().Classes[0].ClassId = 3;
        recruit.GetStatistics().Classes[0].ClassLevel = 1;
        ASSERT_EQ(party.MakeNPCAvailable(slot, &recruit), 1);
        const ObjectId id = party.FetchNPCCreature(slot, 1, 0);
        ASSERT_EQ(party.AddPartyMember(slot, id), 1);
        members[slot - 1] = server.FindCreature(id);
    }
    // Both have the experience; the second is down.
    for (CQVSCreature* member : members)
        member->GetStatistics().SetExperience(GetRules()->GetExperienceForLevel(1), 0);
    // Both have the same class, level and experience, so the lost hit points are the only
    // difference between them.
    members[1]->hitPoints = -5;
    // These two stop the test if the setup does not tell the companions apart, since the level
    // checks below would then prove nothing.
    ASSERT_TRUE(members[0]->GetStatistics().CanLevelUp());
    ASSERT_FALSE(members[1]->GetStatistics().CanLevelUp());

    CQVGuiInGameGameplay& panel = Open();
    Press(panel.GetAutoLevelUpBox(), GuiEvent::kAccept);
    EXPECT_TRUE(Options().IsAutoLevelUpOn());
    // One press stores the bit and raises the first from level 1 to 2, while the second stays at
    // 1.
    EXPECT_EQ(members[0]->GetStatistics().GetTotalLevel(0), 2) << "the able companion levelled at once";
    EXPECT_EQ(members[1]->GetStatistics().GetTotalLevel(0), 1);
    // Default switches it off without a level-up; on again, nobody is left.
    Press(panel.GetDefaultButton(), GuiEvent::kAccept);
    EXPECT_FALSE(Options().IsAutoLevelUpOn());
    // The fixture would keep the panel until TearDown, past the end of the local server, so it is
    // destroyed here first.
    m_panel.reset();
    server.TearDown();
}

} // namespace
