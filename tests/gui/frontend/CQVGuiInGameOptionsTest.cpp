// The in-game options page: each menu button's highlight explains it and the
// exit button's leaves the text alone, the option buttons open their panels
// over the page, every way out writes the options, and quitting
// saves them and asks first: Cancel keeps the game, OK asks for the title.
#include "gui/frontend/CQVGuiInGameOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "FrontEndFixture.h"
#include "datatools/GuiGameOptionsData.h"
#include "datatools/GuiMessageBoxData.h"
#include "datatools/GuiOptionPanelsData.h"
#include "datatools/TlkBuilder.h"
#include "exobase/CExoSettingsFile.h"
#include "gui/frontend/CQVGuiInGameAutoPause.h"
#include "gui/frontend/CQVGuiInGameGameplay.h"
#include "gui/frontend/CQVGuiOptionsFeedback.h"
#include "gui/frontend/CQVGuiOptionsGraphics.h"
#include "gui/frontend/CQVGuiOptionsSound.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "support/ScopedRules.h"

namespace {

// Opens the options page over a director with the layouts of the page and of the panels its
// buttons lead to, then follows input through to what it causes: a description, a modal panel, a
// settings file or a request for the title screen. SetUp deletes the settings file, and the tests
// delete it again before each action that may save, so whatever Settings reads was written by that
// action. Panels opened from the page belong to the director and stay there until TearDown deletes
// them.
class CQVGuiInGameOptionsTest : public Zel::Test::FrontEndFixture {
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        // A table of four rows offers levels 0 to 2, the same range the saving test goes through.
        DataTools::SetDifficultyRows(set, 4);
        Zel::Test::WriteRuleTables(m_folder, set);
        AddLayout("optionsingame", DataTools::InGameOptionsLayout());
        AddLayout("optgameplay", DataTools::GameplayOptionsLayout());
        AddLayout("optgraphics", DataTools::OptionsGraphicsLayout());
        AddLayout("optfeedback", DataTools::OptionsFeedbackLayout());
        AddLayout("optautopause", DataTools::OptionsAutoPauseLayout());
        AddLayout("optsound", DataTools::OptionsSoundLayout());
        DataTools::TlkFileSpec talk;
        DataTools::AddMessageBoxStrings(talk);
        DataTools::AddGameOptionsStrings(talk);
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "options.tlk", DataTools::BuildTlk(talk), &error)) << error;
        ASSERT_TRUE(m_talk.OpenFile(CExoText(kAlias) + CExoText(":options"), 0));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        char path[Zel::kMaxPathBuffer];
        ASSERT_TRUE(Zel::TranslateWindowsPathChecked(kSettingsFileName, path, sizeof path));
        m_settings = path;
        // Removing a file that is not there is no error, so this also works on a first run.
        std::filesystem::remove(m_settings);
        m_page = std::make_unique<CQVGuiInGameOptions>(m_director.get());
    }

    void TearDown() override
    {
        // Loops over a copy, because deleting a panel changes the director's own list. The message
        // box is passed over since it is the director's own object, lent out by reference and used
        // again.
        for (CQVGuiPanel* panel : std::vector<CQVGuiPanel*>(m_director->GetPanels()))
            if (panel != static_cast<CQVGuiPanel*>(&m_director->GetMessageBox()))
                m_director->DeletePanel(panel, false);
        m_page.reset();
        std::filesystem::remove(m_settings);
        m_rules.reset();
        FrontEndFixture::TearDown();
    }

    std::string Shown() const { return m_page->GetDescription().GetText().GetStyle().GetText().GetChars(); }
    std::string Talk(std::uint32_t reference) const { return m_director->GetTalkTableText(reference).GetChars(); }
    // Opens the file afresh on each call. A missing file gives an empty string, so a search in it
    // fails like one in a file without the entry.
    std::string Settings() const
    {
        std::ifstream file(m_settings);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    static void Accept(CQVGuiControl& control) { control.HandleInputEvent(GuiEvent::kAccept, true); }

    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    std::filesystem::path m_settings;
    std::unique_ptr<CQVGuiInGameOptions> m_page;
};

TEST_F(CQVGuiInGameOptionsTest, EachMenuButtonsHighlightShowsItsDescriptionAndTheExitButtonsNone)
{
    EXPECT_EQ(m_page->GetFocusedControl(), &m_page->GetLoadGameButton());
    EXPECT_EQ(Shown(), Talk(42300));
    // Counts down so that the loop ends on the first button. Its description, 42300, is then the
    // text that the exit button's highlight must leave standing.
    for (std::int32_t index = CQVGuiInGameOptions::kButtonCount - 1; index >= 0; --index) {
        m_page->SetFocusedControl(&m_page->GetButton(static_cast<CQVGuiInGameOptions::Button>(index)), false);
        EXPECT_EQ(Shown(), Talk(CQVGuiInGameOptions::kDescriptions[static_cast<std::size_t>(index)])) << index;
    }
    ASSERT_FALSE(m_page->GetExitButton().IsFocusable());
    // Sent directly, as the button cannot be given the focus.
    m_page->GetExitButton().HandleInputEvent(GuiEvent::kHighlight, true);
    EXPECT_EQ(Shown(), Talk(42300)) << "the exit button explains nothing";

    // Down from the last button comes round to the first.
    m_page->SetFocusedControl(&m_page->GetButton(CQVGuiInGameOptions::kQuit), false);
    m_page->HandleInputEvent(GuiEvent::kDown, true);
    EXPECT_EQ(m_page->GetFocusedControl(), &m_page->GetLoadGameButton());
}

TEST_F(CQVGuiInGameOptionsTest, EachOptionButtonOpensItsPanelOverThePageModalAndCentred)
{
    using Is = bool (*)(CQVGuiPanel*);
    // Lambdas without captures convert to the plain function pointer in Is, which lets one table
    // hold a different type test for each button.
    const std::pair<CQVGuiInGameOptions::Button, Is> cases[] = {
        {CQVGuiInGameOptions::kGameplay, [](CQVGuiPanel* p) { return dynamic_cast<CQVGuiInGameGameplay*>(p) != nullptr; }},
        {CQVGuiInGameOptions::kFeedback, [](CQVGuiPanel* p) { return dynamic_cast<CQVGuiOptionsFeedback*>(p) != nullptr; }},
        {CQVGuiInGameOptions::kAutoPause, [](CQVGuiPanel* p) { return dynamic_cast<CQVGuiInGameAutoPause*>(p) != nullptr; }},
        {CQVGuiInGameOptions::kGraphics, [](CQVGuiPanel* p) { return dynamic_cast<CQVGuiOptionsGraphics*>(p) != nullptr; }},
        {CQVGuiInGameOptions::kSound, [](CQVGuiPanel* p) { return dynamic_cast<CQVGuiOptionsSound*>(p) != nullptr; }},
    };
    // The panels are not closed between turns, so each opens over the one before and the top modal
    // panel has to be the newest. The page's buttons still answer because Accept bypasses the
    // director.
    for (const auto& [button, is] : cases) {
        Accept(m_page->GetButton(button));
        CQVGuiPanel* const panel = m_director->GetTopModalPanel();
        // Stops before the null pointer could be used by the checks below.
        ASSERT_NE(panel, nullptr) << button;
        EXPECT_TRUE(is(panel)) << button;
        EXPECT_TRUE(panel->HasFlags(CQVGuiPanelFlags::kFullScreen | CQVGuiPanelFlags::kOwnedByDirector)) << button;
        EXPECT_EQ(panel->GetOpenSound(), 1);
    }
}

TEST_F(CQVGuiInGameOptionsTest, LeavingByTheExitButtonTheCancelKeysOrAPageKeyWritesTheOptions)
{
    // The -1 is no event. It marks the way out that presses the exit button instead of sending the
    // page a key.
    const std::pair<const char*, std::int32_t> ways[] = {
        {"exit button", -1},       {"cancel", GuiEvent::kCancel},  {"back", GuiEvent::kBack},
        {"menu back", 223},        {"previous page", 53},          {"next page", 54},
    };
    std::uint8_t difficulty = 0;
    for (const auto& [way, event] : ways) {
        // Without this, a file left by the previous way out could pass for one written by this
        // one.
        std::filesystem::remove(m_settings);
        Options().difficultyLevel = difficulty;
        if (event < 0)
            Accept(m_page->GetExitButton());
        else
            m_page->HandleInputEvent(event, true);
        EXPECT_NE(Settings().find("Difficulty Level=" + std::to_string(difficulty)), std::string::npos) << way;
        // The six ways store 0, 1, 2, 0, 1, 2, so neighbouring turns expect different text in the
        // file.
        difficulty = static_cast<std::uint8_t>((difficulty + 1) % 3);
    }
    // Moving along the column writes nothing.
    std::filesystem::remove(m_settings);
    m_page->HandleInputEvent(GuiEvent::kDown, true);
    // The file was removed just before, so its absence shows that the move saved nothing.
    EXPECT_FALSE(std::filesystem::exists(m_settings));
}

TEST_F(CQVGuiInGameOptionsTest, QuitSavesTheOptionsAndAsksCancelKeepsTheGameAndOkAsksForTheTitle)
{
    Options().difficultyLevel = 2;
    // Cancel comes first because OK leaves the request pending. In the other order, Cancel's check
    // for 0 would find the 1 left by OK.
    for (const bool ok : {false, true}) {
        std::filesystem::remove(m_settings);
        Accept(m_page->GetButton(CQVGuiInGameOptions::kQuit));
        // Checked while the question is still open, so the save cannot depend on the answer.
        EXPECT_NE(Settings().find("Difficulty Level=2"), std::string::npos) << "saved before the question";
        CQVGuiMessageBox& box = m_director->GetMessageBox();
        // Compares addresses: both turns must bring up the director's single message box, not a
        // new panel.
        ASSERT_EQ(m_director->GetTopModalPanel(), &box);
        EXPECT_EQ(box.GetMessageLabel().GetText().GetStyle().GetText().GetChars(), Talk(42348));
        EXPECT_TRUE(box.GetCancelButton().IsVisible());
        box.HandleInputEvent(ok ? GuiEvent::kMessageOk : GuiEvent::kMessageCancel, true);
        // Cancel leaves the request unset and OK sets it. The test looks only at the request and
        // does not carry it out.
        EXPECT_EQ(m_client.GetCore()->mainMenuReturn.pending, ok ? 1 : 0) << ok;
    }
    EXPECT_EQ(m_client.GetCore()->mainMenuReturn.showClosing, 1);
    EXPECT_EQ(m_client.GetCore()->mainMenuReturn.delay, 0.0f);
    // Clears the request that OK left in the core before TearDown runs.
    m_client.GetCore()->mainMenuReturn = {};
}

} // namespace
