// The tutorial box: the messages of a row of "tutorial" one OK each, their
// captions and icon, the pause while it is up and the unpause at the last
// OK, the keys that act as OK, the rows it refuses, and the follow-up a
// closing routine runs (nothing but the unpause once its creature is gone).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "client/CClientAppCore.h"
#include "datatools/GuiMessageBoxData.h"
#include "gui/GuiFixture.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "gui/ingame/CQVGuiTutorialBox.h"
#include "server/app/CServerExoApp.h"
#include "support/ScopedRules.h"

namespace Zel::Test {
namespace {

namespace Rows = DataTools::TutorialRows;
constexpr std::int32_t kTwoMessages = Rows::kTwoMessages;
constexpr std::int32_t kGap = Rows::kGap;
constexpr std::int32_t kFeatRow = Rows::kFeat;
constexpr std::int32_t kNoMessage = Rows::kNoMessage;
constexpr std::int32_t kBadIcon = Rows::kBadIcon;
// The row that SetUp fills with 300 messages. SetCells takes it as it is, while an offer needs it
// cast to a signed row.
constexpr std::size_t kLongRow = 13;
// The tests create no object with this id, so a lookup of the creature finds nothing.
constexpr ObjectId kGoneCreature = 0x80000123u;

// Joins a client, its in-game director and a started server, so that a pause can be followed from
// the box that asks for it to the game that stops.
class CQVGuiTutorialBoxTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::AddTutorialRows(set);
        // More message columns than the box's byte counts.
        std::map<std::string, std::string> messages;
        for (int index = 0; index < 300; ++index)
            messages["Message" + std::to_string(index)] = "907";
        // The cells must be set before WriteRuleTables, which writes the set out, and the table
        // must already be in the set, because at() throws for a missing key.
        DataTools::SetCells(set.tables.at("tutorial").table, kLongRow, messages);
        WriteRuleTables(m_folder, set);
        AddLayout("confirm", DataTools::ConfirmLayout());
        m_rules = std::make_unique<ScopedRules>();
        // The core only borrows the director, which m_director owns. It is set before the in-game
        // director starts, and TearDown clears it before the base fixture ends.
        Core().guiDirector = m_director.get();
        Core().StartInGameGuiDirector();
        // Box() dereferences the tutorial box, so the boxes must exist before a test uses it.
        // InGame() in turn needs the director started on the line above.
        InGame().CreateMessageBoxes(m_director.get());
        Core().options->gameFlags |= CQVClientOptions::kTutorialPopupsBit;
        m_server.StartUp();
    }
    void TearDown() override
    {
        m_server.TearDown();
        // The in-game director is deleted while the core still points to the director it was
        // started with.
        Core().DeleteInGameGuiDirector();
        Core().guiDirector = nullptr;
        m_rules.reset();
        GuiFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_client.GetCore(); }
    CQVGuiInGameDirector& InGame() { return *m_client.GetInGameGuiDirector(); }
    CQVGuiTutorialBox& Box() { return *InGame().GetBoxes()->tutorialBox; }
    bool BoxUp() const
    {
        // Goes through m_client because InGame() is not const and this method is.
        return m_director->HasPanel(m_client.GetInGameGuiDirector()->GetBoxes()->tutorialBox.get()) != 0;
    }
    // The caption tells where the box stands: 38623 while another message follows, 1580 on the
    // last one.
    std::int32_t OkCaption() { return Box().GetOkButton().GetCaption().GetStyle().GetStrRef(); }
    // Offers the tutorial and lets the next frame's step show it.
    bool Offer(std::int32_t row, ObjectId first = kInvalidObjectId, std::int32_t value = 0)
    {
        // An offer takes two steps: the client accepts or refuses the row, then the core's step
        // puts the box up. False means either refused or not shown.
        if (!m_client.ShowTutorialPopup(row, first, kInvalidObjectId, value))
            return false;
        Core().ShowPendingTutorial();
        return BoxUp();
    }
    // The pause the box asked for reaches the server.
    void TakePause()
    {
        // A failure here leaves only this helper, and the calling test goes on. Call it only when
        // a pause is pending, so not for a game that was paused already.
        ASSERT_TRUE(Core().IsPauseNotificationPending());
        Core().PerformPauseNotification();
    }

    std::unique_ptr<ScopedRules> m_rules;
    CServerExoApp m_server;
};

TEST_F(CQVGuiTutorialBoxTest, TwoMessagesPauseTheGameUntilTheSecondOk)
{
    ASSERT_TRUE(Offer(kTwoMessages));
    EXPECT_EQ(OkCaption(), 38623) << "a message follows";
    EXPECT_TRUE(Box().GetState() & CQVGuiMessageBox::kIconShown);
    EXPECT_FALSE(Box().GetCancelButton().IsVisible());
    // This is only the wished state. The game counts as paused after TakePause has passed it on.
    EXPECT_EQ(Core().desiredPauseState, 1);
    EXPECT_EQ(Core().pauseReason, CQVGuiTutorialBox::kPauseReason);
    TakePause();
    ASSERT_TRUE(m_client.IsGamePaused());

    Box().HandleInputEvent(GuiEvent::kMessageOk, true);
    EXPECT_TRUE(BoxUp()) << "the second message";
    EXPECT_EQ(OkCaption(), 1580);
    // Going on to the next message asks for no new pause; the first one still holds.
    EXPECT_FALSE(Core().IsPauseNotificationPending());
    Box().HandleInputEvent(GuiEvent::kMessageOk, true);
    m_director->Update(0.0f);
    EXPECT_FALSE(BoxUp());
    EXPECT_TRUE(Box().IsConfirmed());
    EXPECT_TRUE(Core().IsPauseNotificationPending());
    EXPECT_EQ(Core().desiredPauseState, 0) << "unpaused";
    EXPECT_EQ(Core().pauseReason, CQVGuiTutorialBox::kPauseReason);

    EXPECT_FALSE(m_client.ShowTutorialPopup(kTwoMessages)) << "once a game";
}

TEST_F(CQVGuiTutorialBoxTest, EscapeActsAsOkAndAGamePausedBeforeStaysPaused)
{
    // The bit must be set before the offer. The box then asks for no pause, and so has none to
    // undo at the end.
    Core().pauseBits = CClientExoApp::kPlayerPauseBit;
    ASSERT_TRUE(Offer(kTwoMessages));
    EXPECT_FALSE(Core().IsPauseNotificationPending()) << "paused already";
    Box().HandleInputEvent(GuiEvent::kCancel, true);
    EXPECT_EQ(OkCaption(), 1580);
    Box().HandleInputEvent(GuiEvent::kCancel, true);
    m_director->Update(0.0f);
    EXPECT_FALSE(BoxUp());
    EXPECT_TRUE(Box().IsConfirmed()) << "no Cancel offered";
    EXPECT_FALSE(Core().IsPauseNotificationPending()) << "left paused";
}

TEST_F(CQVGuiTutorialBoxTest, RowsStopAtTheirFirstMissingMessageAndTakeOnlyPlainIcons)
{
    EXPECT_FALSE(CQVGuiTutorialBox::HasTutorial(kNoMessage));
    EXPECT_FALSE(m_client.ShowTutorialPopup(kNoMessage)) << "a row without Message0 is never offered";
    EXPECT_FALSE(CQVGuiTutorialBox::HasTutorial(-1));
    EXPECT_FALSE(CQVGuiTutorialBox::HasTutorial(300));

    // Start is called on the box itself, so its content can be checked without an offer. The
    // last-message caption at once means the row has a single message.
    ASSERT_TRUE(Box().Start(kGap));
    EXPECT_EQ(OkCaption(), 1580) << "Message1 is missing: Message2 is never read";
    ASSERT_TRUE(Box().Start(kBadIcon));
    EXPECT_FALSE(Box().GetState() & CQVGuiMessageBox::kIconShown) << "a path is no picture name";

    // The message index is a byte: it stops at 255 rather than start over.
    ASSERT_TRUE(Offer(static_cast<std::int32_t>(kLongRow)));
    // The limit of 300 ends the loop if the box never closes, so the count below fails instead of
    // the test hanging.
    int presses = 0;
    while (BoxUp() && presses < 300) {
        Box().HandleInputEvent(GuiEvent::kMessageOk, true);
        m_director->Update(0.0f);
        ++presses;
    }
    // The box opens on message 0 and each OK moves one on: press 254 shows message 254, and press
    // 255 reaches the limit and closes the box.
    EXPECT_EQ(presses, 255);
}

TEST_F(CQVGuiTutorialBoxTest, TheFeatRowOnlyUnpausesOnceItsCreatureIsGone)
{
    ASSERT_TRUE(Offer(kFeatRow, kGoneCreature, 4));
    // The object and the value given with the offer must survive the pending step and reach the
    // box.
    EXPECT_EQ(Box().GetFirstObject(), kGoneCreature);
    EXPECT_EQ(Box().GetValue(), 4);
    // The pause has to take effect first, so that the OK has something to undo.
    TakePause();
    Box().HandleInputEvent(GuiEvent::kAccept, true);
    m_director->Update(0.0f);
    EXPECT_FALSE(BoxUp());
    EXPECT_EQ(Core().desiredPauseState, 0);
    // The game was running when the row was offered, so the box lifts its pause, unlike in the
    // test that sets kPlayerPauseBit.
    EXPECT_FALSE(Box().WasPaused());
}

} // namespace
} // namespace Zel::Test
