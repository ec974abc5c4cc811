// The screens of the logs, the summary and loading: the messages page with
// its two logs, the status summary's rows, widths and notices, and the load
// screen the client drives.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "gui/GuiFixture.h"
#include "../GuiDrawTestSupport.h"
#include "client/CClientAppCore.h"
#include "datatools/GuiDrawData.h"
#include "datatools/GuiScreensData.h"
#include "datatools/TlkBuilder.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "gui/ingame/CQVGuiInGameMessages.h"
#include "gui/ingame/CQVGuiLoadScreen.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "gui/ingame/CQVGuiStatusSummary.h"
#include "platform/DisplayMetrics.h"
#include "platform/PauseButton.h"
#include "resources/CTlkTable.h"

namespace Zel::Test {
namespace {

// Both fixtures store this under reference 42438. Its length matters in the drawing test, where
// the experience row has to grow past its starting width of 150 to hold it. Shortening it could
// leave the row unwidened and fail that check.
constexpr const char* kLongExperienceText =
    "You gained <CUSTOM0> experience from the long and winding business of the harbour, the tides, the ropes "
    "and the many small favours done for the people of the quay.";

// Runs the panels against a real client core with a director that records sounds. The string
// table, pictures and layouts are written to a temporary folder in SetUp, so every expected text
// below comes from a string listed there.
class LogScreensTest : public GuiFixture {
protected:
    void SetUp() override
    {
        // The base goes first because the client, the folder and the resource sources used below
        // belong to it.
        GuiFixture::SetUp();
        // The typed pointer is taken before the move: m_director holds the director by its base
        // type, and the tests need the recorded sounds. m_sounds owns nothing and is valid only as
        // long as m_director.
        auto director = std::make_unique<SoundRecordingDirector>(&m_client);
        m_sounds = director.get();
        m_director = std::move(director);
        m_director->SetScreenSize(1024, 768);
        AddLayout("messages", DataTools::MessagesLayout());
        AddLayout("statussummary", DataTools::StatusSummaryLayout());
        AddLayout("loadscreen", DataTools::LoadScreenLayout());
        DataTools::TlkFileSpec talk;
        // The expectations compare whole sentences, so a changed string here must be changed in
        // the tests too. The page title, for example, is 1563, a dash and 42167: "Records -
        // Feedback".
        const std::pair<std::uint32_t, const char*> strings[] = {
            {1563, "Records"},
            {371, "Talk"},
            {42167, "Feedback"},
            {42437, "Gained <CUSTOM0>."},
            {42627, "Lost <CUSTOM0>."},
            {47933, "Mixed: "},
            {42438, kLongExperienceText},
            {42439, "Stealth <CUSTOM0>."},
            {47934, "Net dark."},
            {47935, "Net light."},
            {42528, "Saving"},
            {700, "Mind the <CUSTOM0> tide."},
        };
        for (const auto& [reference, text] : strings)
            DataTools::SetTlkString(talk, reference, text);
        std::string error;
        // A failed ASSERT in SetUp makes gtest skip the test body but still run TearDown, so
        // TearDown has to cope with a half-finished setup.
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "logtalk.tlk", DataTools::BuildTlk(talk), &error)) << error;
        ASSERT_TRUE(m_talk.OpenFile(CExoText(kAlias) + CExoText(":logtalk"), 0));
        SetTlkTable(&m_talk);
        // These are the only two pictures written. The load screen test relies on that when it
        // asks for a name that does not exist.
        for (const char* picture : {"quaypicture.tga", "harbourpicture.tga"})
            ASSERT_TRUE(DataTools::WriteDataFile(m_folder / picture, DataTools::BuildFlatTga(4, 4, 90, 90, 90), &error))
                << error;
        // The load screen asks for its pictures by bare name, so the folder has to be a resource
        // source as well as a place on disk.
        ASSERT_TRUE(m_resources->AddDirectorySource(CExoText(kAlias) + CExoText(":")));
        // The core only borrows the director, which the fixture owns, so TearDown has to clear
        // this pointer again.
        Core().guiDirector = m_director.get();
        Core().StartInGameGuiDirector();
    }
    void TearDown() override
    {
        // Taking the load screen down hides the mini-game pause icon for a
        // while; the tests after this one start without that.
        SetPauseButtonHidden(0);
        // The wide-screen test changes the device profile, which outlives the fixture. Without the
        // reset, later tests would be laid out for that screen.
        ResetDeviceProfile();
        // The in-game director goes while the GUI director it works with is still set; only then
        // is the borrowed pointer cleared.
        Core().DeleteInGameGuiDirector();
        Core().guiDirector = nullptr;
        // m_talk is a member and dies with the fixture, so the global table pointer must let go of
        // it first.
        SetTlkTable(nullptr);
        GuiFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_client.GetCore(); }
    CQVGuiInGameDirector& InGame() { return *m_client.GetInGameGuiDirector(); }
    // Creates the in-game panels, which Messages() and the summary tests then fetch from the
    // in-game director. An ASSERT that fails here leaves only this helper, not the test that
    // called it.
    void StartGame()
    {
        ASSERT_EQ(m_client.CreateInGamePanels(), 1);
        InGame().SetInterfaceState(CQVGuiInGameDirector::kInterfaceReturn, 1);
    }
    // The cast is right only for kMessagesPage, since GetMenuPage returns the pages by a common
    // type. Call StartGame() first, or there is no page to return.
    CQVGuiInGameMessages& Messages()
    {
        return *static_cast<CQVGuiInGameMessages*>(InGame().GetMenuPage(CQVGuiInGameDirector::kMessagesPage));
    }
    // Takes the panel off and puts it back, so that it opens anew and reads the logs as they stand
    // now. Entries added while the page was up are checked only after this.
    void Reopen(CQVGuiPanel& panel)
    {
        m_director->RemovePanel(&panel);
        m_director->AddPanel(&panel, 0, false);
    }
    static std::string ItemText(const CQVGuiListBox& list, std::int32_t index)
    {
        return list.GetItem(index)->AsLabel()->GetText().GetStyle().GetText().GetChars();
    }
    static std::string Text(const CQVGuiLabel& label) { return label.GetText().GetStyle().GetText().GetChars(); }

    SoundRecordingDirector* m_sounds = nullptr;
    CTlkTable m_talk;
};

TEST_F(LogScreensTest, TheMessagesPageColoursFeedbackNamesSpeakersAndOpensOnTheLogLastShown)
{
    StartGame();
    // A reference to the page the in-game director holds, so it stays good through the reopenings
    // below.
    CQVGuiInGameMessages& page = Messages();
    // Empty logs: empty lists, and the switch still works.
    m_director->AddPanel(&page, 0, false);
    EXPECT_EQ(page.GetFeedbackList().GetItemCount(), 0);
    EXPECT_EQ(Text(page.GetTitle()), "Records - Feedback");
    // Event 41 toggles the two lists: the first press shows the conversations, the second brings
    // the feedback back. The list and the title have to change together.
    page.HandleInputEvent(GuiEvent::kEvent41, true);
    EXPECT_TRUE(page.GetConversationList().IsVisible());
    EXPECT_FALSE(page.GetFeedbackList().IsVisible());
    EXPECT_EQ(Text(page.GetTitle()), "Records - Talk");
    page.HandleInputEvent(GuiEvent::kEvent41, true);
    EXPECT_TRUE(page.GetFeedbackList().IsVisible());

    // The two entries differ in their last argument, the colour kind, which is what the colour
    // checks below tell apart.
    InGame().AddFeedbackMessage(CExoText("The rope snaps."), 4, 1);
    InGame().AddFeedbackMessage(CExoText("The tide turns."), 4, 2);
    // One entry has a speaker and one has none, to cover both the prefix with its colon and the
    // bare text.
    InGame().AddConversationLogEntry(CExoText("Mind the gap."), CExoText("Harbourmaster"));
    InGame().AddConversationLogEntry(CExoText("A gull cries."), CExoText());
    Reopen(page);
    const CQVGuiListBox& feedback = page.GetFeedbackList();
    // ASSERT rather than EXPECT, because the checks below index the items and would read past the
    // end of a shorter list.
    ASSERT_EQ(feedback.GetItemCount(), 2);
    const auto colour = [&](std::int32_t index) { return feedback.GetItem(index)->AsLabel()->GetText().GetStyle().GetColor(); };
    EXPECT_FLOAT_EQ(colour(0).x, 0.74f) << "colour kind 1 is red";
    EXPECT_FLOAT_EQ(colour(0).z, 0.0f);
    EXPECT_FLOAT_EQ(colour(1).x, 0.0f) << "any other kind is blue";
    EXPECT_FLOAT_EQ(colour(1).z, 0.98f);
    EXPECT_EQ(feedback.GetSelectedIndex(), 1) << "the newest line";
    const CQVGuiListBox& conversation = page.GetConversationList();
    ASSERT_EQ(conversation.GetItemCount(), 2);
    EXPECT_EQ(ItemText(conversation, 0), "Harbourmaster: Mind the gap.");
    EXPECT_EQ(ItemText(conversation, 1), "A gull cries.") << "no speaker, no prefix";

    // Switched to the conversations, the page opens on them again.
    page.GetShowButton().HandleInputEvent(GuiEvent::kAccept, true);
    // The flag lives in the in-game director, not in the page, and 0 stands for the conversations.
    // That is how the choice survives the reopening.
    EXPECT_EQ(InGame().GetMessagesFlag(), 0);
    Reopen(page);
    EXPECT_TRUE(conversation.IsVisible());
    EXPECT_FALSE(feedback.IsVisible());
    EXPECT_EQ(m_sounds->sounds.back(), 0) << "the switch's sound";
}

TEST_F(LogScreensTest, TheSummaryShowsTheRowsOfItsRecordWithTheirTexts)
{
    StartGame();
    // The summary is an option of the player's; CanShow() is asserted next so that a missing
    // option fails here and not in the loop.
    Options().gameFlags |= CQVClientOptions::kStatusSummaryBit;
    CQVGuiStatusSummary& panel = *InGame().GetPanels()->statusSummary;
    ASSERT_TRUE(panel.CanShow());
    // The events go in order into one record. The row numbers are the rows that must be visible,
    // with all others hidden, and bit n of notices stands for notification type n.
    struct Case {
        std::vector<std::pair<std::int32_t, std::int32_t>> events;
        std::vector<std::int32_t> rows;
        std::vector<std::pair<std::int32_t, const char*>> texts;
        std::uint16_t notices;
    };
    // Row 1 adds up its amounts: 100 and -30 give 70, and having both a gain and a loss puts
    // "Mixed: " in front. A net of 0 reads as a gain of 0 but raises no notice. Shifts of 5 and -5
    // cancel and leave row 6 out, while 7 and -2 leave a net light shift, which adds row 6 and
    // notice 5.
    const Case cases[] = {
        {{{1, 100}, {1, -30}}, {1}, {{1, "Mixed: Gained 70."}}, 1u << 1},
        {{{1, -30}}, {1}, {{1, "Lost 30."}}, 1u << 1},
        {{{1, 50}, {1, -50}}, {1}, {{1, "Mixed: Gained 0."}}, 0},
        {{{4, 5}, {5, -5}}, {4, 5}, {}, 0},
        {{{4, 7}, {5, -2}}, {4, 5, 6}, {{6, "Net light."}}, 1u << 5},
        {{{0, 0}, {7, 0}, {8, 0}, {3, 12}}, {0, 3, 7, 8}, {{3, "Stealth 12."}}, 1u | 1u << 3 | 1u << 7 | 1u << 8},
    };
    for (const Case& c : cases) {
        // Names the case by its first event in any failure message, since the loop reuses the same
        // row numbers.
        SCOPED_TRACE(testing::Message() << "first event " << c.events[0].first << ", " << c.events[0].second);
        for (const auto& [type, value] : c.events)
            InGame().AddStatusSummaryEvent(type, value);
        CQVGuiMainInterface& hud = *InGame().GetMainInterfacePanel();
        InGame().UpdateStatusSummary();
        ASSERT_TRUE(m_director->HasPanel(&panel));
        for (std::int32_t row = 0; row < CQVGuiStatusSummary::kRows; ++row) {
            const bool shown = std::find(c.rows.begin(), c.rows.end(), row) != c.rows.end();
            EXPECT_EQ(panel.GetCaption(row).IsVisible(), shown) << "row " << row;
            EXPECT_EQ(panel.GetDescription(row).IsVisible(), shown) << "row " << row;
        }
        for (const auto& [row, text] : c.texts)
            EXPECT_EQ(Text(panel.GetDescription(row)), text) << "row " << row;
        // Masked, because notices from earlier cases may still be up: no frame is drawn in this
        // loop to time them out.
        EXPECT_EQ(hud.GetShownNotifications() & c.notices, c.notices);
        // With no bits expected the check above passes whatever is shown, so the two shift notices
        // are tested by themselves. This needs the cases without notices to stay before the one
        // that raises bit 5.
        if (c.notices == 0)
            EXPECT_EQ(hud.GetShownNotifications() & ((1u << 4) | (1u << 5)), 0u) << "equal shifts raise neither";
        // Events add to the record, so without this clearing each case would start with the
        // amounts of the one before.
        EXPECT_EQ(panel.GetRecord().flags, 0) << "the showing clears the record";
        // OK only marks the panel for removal. The test then removes it itself and clears the
        // marks, so that the next case can show the same panel again.
        panel.GetOkButton().HandleInputEvent(GuiEvent::kAccept, true);
        EXPECT_TRUE(panel.HasFlags(CQVGuiPanelFlags::kRemovePending));
        m_director->RemovePanel(&panel);
        panel.ClearFlags(CQVGuiPanelFlags::kRemovalBits);
    }
}

TEST_F(LogScreensTest, SoundEventsAloneOpenNoPanelAndShiftsStopAtTheirByte)
{
    StartGame();
    Options().gameFlags |= CQVClientOptions::kStatusSummaryBit;
    CQVGuiStatusSummary& panel = *InGame().GetPanels()->statusSummary;
    InGame().AddStatusSummaryEvent(10, 0);
    ASSERT_TRUE(InGame().IsStatusSummaryPending());
    // Drops the sounds made while the game was started, so the comparison below sees only what the
    // update plays.
    m_sounds->sounds.clear();
    InGame().UpdateStatusSummary();
    EXPECT_FALSE(m_director->HasPanel(&panel));
    // Event 10 has no row of its own; it comes out as sound 13, and the pending state ends
    // although no panel opened.
    EXPECT_EQ(m_sounds->sounds, (std::vector<std::int32_t>{13}));
    EXPECT_FALSE(InGame().IsStatusSummaryPending());

    // The light shift runs 127, 254, then 381 cut to 255. The dark shift is kept as a positive
    // amount and runs 128, then 256 cut to 255, and stays there.
    for (int step = 0; step < 3; ++step) {
        InGame().AddStatusSummaryEvent(4, 127);
        InGame().AddStatusSummaryEvent(5, -128);
    }
    EXPECT_EQ(panel.GetRecord().lightShift, 255) << "saved as a byte: it stops rather than wraps";
    EXPECT_EQ(panel.GetRecord().darkShift, 255);
}

TEST_F(LogScreensTest, TheClientDrivesTheLoadScreensPictureCaptionHintAndBar)
{
    StartGame();
    CClientAppCore& core = Core();
    core.loadScreen.image = CExoText("quaypicture");
    core.loadScreen.imageChosen = true;
    // The hint is set before the screen is shown, the order in which a load begins; the text
    // itself is checked after the second call.
    m_client.SetLoadScreenHint(700);
    m_client.ShowLoadScreen(0, 0, 1);
    // GetLoadScreen() is reached through the recording director's type, hence the cast. The
    // pointer is used again after the screen has been hidden, so hiding must not destroy it.
    const CQVGuiLoadScreen* const screen = static_cast<SoundRecordingDirector&>(*m_director).GetLoadScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(m_director->HasPanel(screen));
    EXPECT_TRUE(m_director->IsModal(screen));
    EXPECT_EQ(std::string(screen->GetBorder().GetStyle().GetFill().GetCString()), "quaypicture");
    // The last argument of ShowLoadScreen picks the caption: 1 gives 42528 here and 0 gives 42493
    // below. References are compared because 42493 is not among the fixture's strings.
    EXPECT_EQ(screen->GetCaptionLabel().GetText().GetStyle().GetStrRef(), 42528);
    EXPECT_EQ(std::string(screen->GetBackgroundLabel().GetBorder().GetStyle().GetFill().GetCString()),
              "1024x768load");
    // The token is filled in when the hint is set, so the same hint is set again after storing it.
    m_talk.StoreCustomToken(0, CExoText("evening"));
    m_client.SetLoadScreenHint(700);
    EXPECT_EQ(Text(screen->GetHintLabel()), "Mind the evening tide.");
    m_client.SetLoadBarPosition(40, 0);
    EXPECT_EQ(screen->GetProgressBar().GetCurrentValue(), 40);

    // A missing picture keeps the one shown.
    core.loadScreen.image = CExoText("nosuchpicture");
    m_client.ShowLoadScreen(0, 0, 0);
    EXPECT_EQ(std::string(screen->GetBorder().GetStyle().GetFill().GetCString()), "quaypicture");
    EXPECT_EQ(screen->GetCaptionLabel().GetText().GetStyle().GetStrRef(), 42493);

    // Hiding does four things, checked in turn: the panel leaves the director, the hint goes to
    // the conversation log, the bar returns to 0 and the picture is dropped.
    m_client.HideLoadScreen(0, 0);
    EXPECT_FALSE(m_director->HasPanel(screen));
    ASSERT_FALSE(InGame().GetConversationLog().empty());
    EXPECT_EQ(std::string(InGame().GetConversationLog().back().text.GetChars()), "Mind the evening tide.")
        << "the last hint can be read again";
    EXPECT_EQ(screen->GetProgressBar().GetCurrentValue(), 0);
    EXPECT_FALSE(screen->GetBorder().GetStyle().GetFill().IsSet());

    // A hint of 0 empties the line; an empty hint is not logged.
    core.loadScreen.image = CExoText("harbourpicture");
    m_client.ShowLoadScreen(0, 0, 0);
    m_client.SetLoadScreenHint(0);
    EXPECT_EQ(Text(screen->GetHintLabel()), "");
    EXPECT_EQ(screen->GetHint(), 0u);
    // Counted after the hint is emptied and before the hiding, so any growth could come only from
    // the hiding.
    const std::size_t logged = InGame().GetConversationLog().size();
    m_client.HideLoadScreen(0, 0);
    EXPECT_EQ(InGame().GetConversationLog().size(), logged);
}

TEST_F(LogScreensTest, OnAWiderScreenTheLoadPictureIsEnlargedAndCentred)
{
    DeviceProfile wide;
    // One point wider than 1024 is enough to switch to the enlarged picture.
    wide.pointWidth = 1025;
    wide.pointHeight = 768;
    SetDeviceProfile(wide);
    CQVGuiLoadScreen screen(m_director.get());
    EXPECT_EQ(screen.GetExtent().left, 0);
    // The expected size fits 1.6 times 1024 x 768 with the fractions dropped: 1638 x 1228.
    // Centring gives (1025 - 1638) / 2 = -306 and (768 - 1228) / 2 = -230, both rounded towards
    // zero.
    const CQVGuiExtent picture = screen.GetBackgroundLabel().GetExtent();
    EXPECT_EQ(picture.left, -306);
    EXPECT_EQ(picture.top, -230);
    EXPECT_EQ(picture.width, 1638);
    EXPECT_EQ(picture.height, 1228);

    wide.pointWidth = 1280;
    SetDeviceProfile(wide);
    // A second screen is built because the profile has changed since the first. It starts at (1280
    // - 1024) / 2 = 128, and its picture at (1280 - 1638) / 2 = -179.
    CQVGuiLoadScreen wider(m_director.get());
    EXPECT_EQ(wider.GetExtent().left, 128);
    EXPECT_EQ(wider.GetBackgroundLabel().GetExtent().left, -179);
}

} // namespace
} // namespace Zel::Test

namespace {

using namespace Zel::Test;

// With the fonts drawn: the pages' lines wrap.
class LogScreensDrawTest : public GuiDrawTest::Fixture {
protected:
    void SetUp() override
    {
        // Files are written first, then published, and only then opened by their served name, so
        // anything a test needs has to be written before Publish().
        GuiDrawTest::Fixture::SetUp();
        WriteFonts();
        DataTools::TlkFileSpec talk;
        DataTools::SetTlkString(talk, 42438, kLongExperienceText);
        DataTools::SetTlkString(talk, 42439, "Stealth <CUSTOM0>.");
        WriteFile("summarytalk.tlk", DataTools::BuildTlk(talk));
        WriteFile("messages.gui", DataTools::BuildGuiLayout(DataTools::MessagesLayout()));
        WriteFile("statussummary.gui", DataTools::BuildGuiLayout(DataTools::StatusSummaryLayout()));
        Publish();
        ASSERT_TRUE(m_talk.OpenFile("SERVEDTEX:tex\\summarytalk", 0));
        SetTlkTable(&m_talk);
    }
    void TearDown() override
    {
        // The table is detached before the member that holds it is destroyed.
        SetTlkTable(nullptr);
        GuiDrawTest::Fixture::TearDown();
    }
    static std::string ItemText(const CQVGuiListBox& list, std::int32_t index)
    {
        return list.GetItem(index)->AsLabel()->GetText().GetStyle().GetText().GetChars();
    }

    CTlkTable m_talk;
};

TEST_F(LogScreensDrawTest, SixtyFourWrappedLinesShowTheNewestAndLongerCountsAreCut)
{
    CQVGuiInGameMessages page(&Director());
    // Sixty words of eight characters make 480 characters, far more than one row holds.
    std::string longLine;
    for (int word = 0; word < 60; ++word)
        longLine += "harbour ";
    std::deque<CQVGuiInGameDirector::FeedbackLogEntry> lines;
    // Only entry 3 is long, so its neighbour, entry 2, gives the height of a single line to
    // compare with.
    for (int index = 0; index < 70; ++index)
        lines.push_back({CExoText(index == 3 ? longLine.c_str() : ("line " + std::to_string(index)).c_str()), 0, 0});
    page.FillFeedbackList(lines, lines.size());
    const CQVGuiListBox& list = page.GetFeedbackList();
    ASSERT_EQ(list.GetItemCount(), 64);
    EXPECT_EQ(list.GetSelectedIndex(), 63);
    EXPECT_EQ(ItemText(list, 63), "line 63");
    EXPECT_GT(list.GetItem(3)->GetExtent().height, 2 * list.GetItem(2)->GetExtent().height)
        << "the long line wraps";
    EXPECT_GE(list.GetLastVisibleRow(), 63) << "the newest line is scrolled into view";
}

TEST_F(LogScreensDrawTest, TheSummaryWidensItsRowsBySteps)
{
    CQVGuiStatusSummary panel(&Director());
    // The events are applied straight to the panel's record, so no in-game director is needed.
    // Both rows must be present for their widths to be compared.
    CQVGuiInGameDirector::ApplyStatusSummaryEvent(panel.GetRecord(), 2, 40);
    CQVGuiInGameDirector::ApplyStatusSummaryEvent(panel.GetRecord(), 3, 5);
    // Called directly, as the panel is never added to a director; this is the step that turns the
    // record into rows and sizes them.
    panel.OnActivate();
    const CQVGuiLabel& experience = panel.GetDescription(CQVGuiStatusSummary::kExperienceRow);
    const std::int32_t width = experience.GetExtent().width;
    // The width starts at 150 and grows by 20 up to 450, which is fifteen steps. The lower bound
    // is strict, so a row that never grew fails.
    EXPECT_GT(width, 150);
    EXPECT_LE(width, 450);
    EXPECT_EQ((width - 150) % 20, 0);
    EXPECT_EQ(panel.GetDescription(CQVGuiStatusSummary::kStealthRow).GetExtent().width, width)
        << "the rows below take the widened width";
    // The panel follows its rows: the left edge of the descriptions, the widened width and a
    // margin of 10.
    EXPECT_EQ(panel.GetExtent().width, width + DataTools::kSummaryDescriptionLeft + 10);
    // Rows are 47 apart, and the stealth row comes directly after the experience row.
    EXPECT_EQ(panel.GetDescription(CQVGuiStatusSummary::kStealthRow).GetExtent().top,
              experience.GetExtent().top + 47);
    EXPECT_EQ(panel.GetExtent().left, (1024 - panel.GetExtent().width) / 2) << "centred";
    panel.OnDeactivate();
}

} // namespace
