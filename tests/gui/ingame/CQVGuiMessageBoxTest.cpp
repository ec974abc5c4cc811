// The confirmation box on its layout: how its size follows the text, the
// icon, the buttons and their captions, how it closes and calls back, and
// what it does to the input mode and the pointer while it is up.
#include "gui/ingame/CQVGuiMessageBox.h"

#include <gtest/gtest.h>

#include "client/CClientAppCore.h"
#include "datatools/GuiMessageBoxData.h"
#include "platform/CursorPreference.h"
#include "render/textures/TextureLoading.h"
#include "resources/CTlkTable.h"
#include "../GuiDrawTestSupport.h"

namespace {

namespace Strings = DataTools::MessageBoxStrings;

// Publishes a talk table, the "confirm" layout and an icon, so a box built in a test finds them by
// name. The tests drive the box directly or through the fixture's director, then read its extents,
// its state and what a Listener recorded.
class CQVGuiMessageBoxTest : public GuiDrawTest::Fixture {
protected:
    void SetUp() override
    {
        GuiDrawTest::Fixture::SetUp();
        WriteFonts();
        // Small fonts: 13-px lines.
        Options().fontSize = 1;
        // The files are written first, then published, and the talk table is opened last through
        // its served name.
        DataTools::TlkFileSpec talk;
        DataTools::AddMessageBoxStrings(talk);
        WriteFile("confirmtalk.tlk", DataTools::BuildTlk(talk));
        WriteFile("confirm.gui", DataTools::BuildGuiLayout(DataTools::ConfirmLayout()));
        WritePicture("i_lantern", 16, 16, 255, 200, 0);
        Publish();
        ASSERT_TRUE(m_talk.OpenFile("SERVEDTEX:tex\\confirmtalk", 0));
        // The global table now points into this fixture, so TearDown has to unset it before m_talk
        // is destroyed.
        SetTlkTable(&m_talk);
    }
    void TearDown() override
    {
        // This is a global: the pointer test sets it to false, and a value left so would reach
        // later tests.
        DontMoveCursor = true;
        SetTlkTable(nullptr);
        GuiDrawTest::Fixture::TearDown();
    }

    // Records each call of the box's callback.
    struct Listener {
        // Copies the answer at the moment of the call, so reusing the box later does not alter
        // what was recorded.
        void OnClosed(CQVGuiMessageBox& box, void* user)
        {
            closes.push_back({box.IsConfirmed(), user});
        }
        struct Close {
            bool confirmed;
            void* user;
        };
        std::vector<Close> closes;
    };

    CTlkTable m_talk;
};

TEST_F(CQVGuiMessageBoxTest, TheBoxFitsItsTextIconAndButtons)
{
    // Dropping the Cancel row takes 26 off the 150, giving 124, and the icon then adds 32, giving
    // 156. The long text reaches 320 + 3 x 40 = 440 wide and 150 + 10 x 13 = 280 high.
    struct Case {
        const char* name;
        bool cancel;
        bool icon;
        std::string text;
        std::int32_t width, height;
    };
    // "confirm" is 320 x 150; the Cancel row is 24 + 2 high. A long text
    // widens the box by 40 and heightens it by a line until both limits
    // are reached: 10 lines of 13 px.
    const Case cases[] = {
        {"question", true, false, "Sell the lantern?", 320, 150},
        {"notice", false, false, "The lantern is sold.", 320, 124},
        {"notice with an icon", false, true, "The lantern is sold.", 320, 156},
        {"long text", true, false, DataTools::LongMessage(), 440, 280},
    };
    for (const Case& test : cases) {
        // A new box for each case, so growth from one text cannot carry over into the next case's
        // size.
        CQVGuiMessageBox box(&Director());
        ServicePendingTextures();
        box.SetAllowCancel(test.cancel);
        if (test.icon)
            box.SetIcon(CResName("i_lantern"));
        // The text goes in last, because the size checked below has to reflect the Cancel and icon
        // choices made before it.
        box.SetMessageText(CExoText(test.text.c_str()));
        EXPECT_EQ(box.GetExtent().width, test.width) << test.name;
        EXPECT_EQ(box.GetExtent().height, test.height) << test.name;
        // Centred on the 1024 x 768 screen.
        EXPECT_EQ(box.GetExtent().left, (1024 - test.width) / 2) << test.name;
        // For the long text this is left (1024 - 440) / 2 = 292 and top (768 - 280) / 2 = 244.
        EXPECT_EQ(box.GetExtent().top, (768 - test.height) / 2) << test.name;
        EXPECT_EQ(box.GetIconLabel().IsVisible(), test.icon) << test.name;
        EXPECT_EQ(box.GetCancelButton().IsVisible(), test.cancel) << test.name;
        const CQVGuiExtent& list = box.GetMessageList().GetExtent();
        // OK sits 4 pixels under the message list in each case, so it moves down as the list
        // grows.
        EXPECT_EQ(box.GetOkButton().GetExtent().top, list.top + list.height + 4) << test.name;
    }
}

TEST_F(CQVGuiMessageBoxTest, ATextThatStillDoesNotFitScrollsWithTheTextKeys)
{
    CQVGuiMessageBox box(&Director());
    ServicePendingTextures();
    // This text is still too tall once the box has reached its limits, which is what switches the
    // list to scrolling.
    box.SetMessageText(CExoText(DataTools::LongMessage().c_str()));
    CQVGuiListBox& list = box.GetMessageList();
    ASSERT_TRUE(list.IsTallItemMode());
    EXPECT_EQ(list.GetScrollBar().GetExtent().width, 16);
    box.HandleInputEvent(GuiEvent::kTextDown, true);
    box.HandleInputEvent(GuiEvent::kTextDown, true);
    // Two steps down end at 3 and one up returns to 2, which fits one line a key from a start at
    // 1.
    EXPECT_EQ(list.GetLinePosition(), 3);
    box.HandleInputEvent(GuiEvent::kTextUp, true);
    EXPECT_EQ(list.GetLinePosition(), 2);

    // A short text needs no bar.
    box.SetMessageText(CExoText("Sell the lantern?"));
    // The same box is reused: the scroll mode and the 16-pixel bar left by the long text have to
    // be undone.
    EXPECT_FALSE(list.IsTallItemMode());
    EXPECT_EQ(list.GetScrollBar().GetExtent().width, 0);
}

TEST_F(CQVGuiMessageBoxTest, ALongCaptionWidensItsButtonInStepsAndTheBoxWithIt)
{
    CQVGuiMessageBox box(&Director());
    ServicePendingTextures();
    // The caption is changed before SetMessageText, and the button's width is read only after that
    // call. Keep this order, or the width may not reflect the new caption.
    box.GetOkButton().GetCaption().GetStyle().SetText(
        CExoText("Yes, sell the lantern and every candle in the chandler's loft above the quay"));
    box.SetMessageText(CExoText("Sell?"));
    const std::int32_t width = box.GetOkButton().GetExtent().width;
    // 100 and steps of 10, plus the border's inner offset on both sides.
    EXPECT_GT(width, 104);
    // The border adds 2 on each side. Three steps would give 100 + 30 + 4 = 134, and 134 - 4
    // divides by 10.
    EXPECT_EQ((width - 4) % 10, 0);
    const CQVGuiText& caption = box.GetOkButton().GetCaption();
    // Widening is meant to go on until the caption takes no more than two lines.
    EXPECT_LE(caption.GetHeight(), 2 * caption.GetLineHeight());
    // The box follows its button only past the layout's width: a button of 334 makes it 332, one
    // of 314 leaves it at 320.
    EXPECT_EQ(box.GetExtent().width, std::max(320, width - 2));
}

TEST_F(CQVGuiMessageBoxTest, ACaptionThatNeverFitsTwoLinesStopsWideningAtTheScreenWidth)
{
    // The screen is narrowed before the box is built, so the widening meets its limit after few
    // steps.
    Director().SetScreenSize(240, 768);
    CQVGuiMessageBox box(&Director());
    ServicePendingTextures();
    // Sixty words of eight characters, spaces included, make 480 characters that can wrap but do
    // not fit two lines at this width.
    std::string words;
    for (int word = 0; word < 60; ++word)
        words += "lantern ";
    box.GetOkButton().GetCaption().GetStyle().SetText(CExoText(words.c_str()));
    box.SetMessageText(CExoText("Sell?"));
    const CQVGuiText& caption = box.GetOkButton().GetCaption();
    // Shows that the widening ended at the screen's limit and not because the caption fitted.
    EXPECT_GT(caption.GetHeight(), 2 * caption.GetLineHeight()) << "it never fits";
    // The last 10-px step within the screen, then the border's inner offset.
    EXPECT_EQ(box.GetOkButton().GetExtent().width, 240 + 4);
}

TEST_F(CQVGuiMessageBoxTest, ClosingGivesTheFocusBackToThePanelBelow)
{
    struct ShopPanel : CQVGuiPanel {
        using CQVGuiPanel::CQVGuiPanel;
        void OnSell(CQVGuiControl*) { ++sales; }
        int sales = 0;
    };
    ShopPanel below(&Director());
    below.SetExtent({100, 100, 300, 200});
    CQVGuiButton sell;
    sell.SetExtent({10, 10, 100, 30});
    below.AddControl(&sell);
    // Accept on the button calls OnSell, so sales counts the presses that reached the shop.
    sell.SetEventHandler(GuiEvent::kAccept, &below, &ShopPanel::OnSell);
    Director().AddPanel(&below, CQVGuiDirector::kAddModal, false);
    below.SetFocusedControl(&sell, false);
    CQVGuiMessageBox box(&Director());
    Listener listener;
    box.SetMessageText(CExoText("Sell the lantern?"));
    box.SetCallback(&listener, &Listener::OnClosed, nullptr);
    // Added after the shop, the box becomes the top modal panel and gets the next key.
    Director().AddPanel(&box, CQVGuiDirector::kAddModal, false);
    // The accept key answers the box on its focused OK, not the shop.
    Director().HandleInputEvent(181, 1);
    ASSERT_EQ(listener.closes.size(), 1u);
    EXPECT_TRUE(listener.closes[0].confirmed);
    EXPECT_EQ(below.sales, 0);
    // Closing already uncovers the shop, before RemovePanel is called below, and its button is
    // highlighted again without a new SetFocusedControl.
    EXPECT_EQ(Director().GetTopModalPanel(), &below);
    EXPECT_TRUE(sell.IsHighlighted());
    // The next one reaches the shop's focused button.
    Director().HandleInputEvent(181, 1);
    EXPECT_EQ(below.sales, 1);
    EXPECT_EQ(listener.closes.size(), 1u);
    // Both panels are locals, so they leave the director before they go out of scope.
    Director().RemovePanel(&box);
    Director().RemovePanel(&below);
}

TEST_F(CQVGuiMessageBoxTest, ClosingAnswersCallsBackAndStartsTheNextUserAfresh)
{
    // Escape answers no where Cancel is offered; on a notice, which has no Cancel, Escape and back
    // count as OK.
    struct Case {
        const char* name;
        bool cancel;
        std::int32_t event;
        bool confirmed;
    };
    const Case cases[] = {
        {"OK", true, GuiEvent::kMessageOk, true},
        {"Cancel", true, GuiEvent::kMessageCancel, false},
        {"Escape on a question", true, GuiEvent::kCancel, false},
        {"Escape on a notice", false, GuiEvent::kCancel, true},
        {"back on a notice", false, GuiEvent::kBack, true},
    };
    for (const Case& test : cases) {
        CQVGuiMessageBox box(&Director());
        Listener listener;
        // Only the address matters: the callback has to hand back the same pointer.
        int user = 0;
        box.SetAllowCancel(test.cancel);
        box.SetIcon(CResName("i_lantern"));
        box.SetMessageText(CExoText("Sell the lantern?"));
        box.SetCallback(&listener, &Listener::OnClosed, &user);
        Director().AddPanel(&box, CQVGuiDirector::kAddModal, false);
        ASSERT_EQ(Director().GetTopModalPanel(), &box) << test.name;
        box.HandleInputEvent(test.event, true);
        ASSERT_EQ(listener.closes.size(), 1u) << test.name;
        EXPECT_EQ(listener.closes[0].confirmed, test.confirmed) << test.name;
        EXPECT_EQ(listener.closes[0].user, &user) << test.name;
        EXPECT_EQ(Director().GetTopModalPanel(), nullptr) << test.name;
        // The answer bit is masked out because it differs between cases. What remains has to be
        // the default: Cancel offered again even after a notice, and no trace of the icon.
        EXPECT_EQ(box.GetState() & ~CQVGuiMessageBox::kConfirmed, CQVGuiMessageBox::kCancelOffered) << test.name;
        Director().RemovePanel(&box);
    }
}

TEST_F(CQVGuiMessageBoxTest, APanelThatAskedAndIsDestroyedWhileTheBoxIsUpIsNotCalledBack)
{
    struct AskingPanel : CQVGuiPanel {
        using CQVGuiPanel::CQVGuiPanel;
        void OnAnswer(CQVGuiMessageBox&, void*) { ++answers; }
        int answers = 0;
    };
    // The box is declared before the panels, so it outlives both of them.
    CQVGuiMessageBox box(&Director());
    box.SetMessageText(CExoText("Sell the lantern?"));
    auto keeper = std::make_unique<AskingPanel>(&Director());
    auto asker = std::make_unique<AskingPanel>(&Director());
    box.SetCallback(asker.get(), &AskingPanel::OnAnswer, nullptr);
    Director().AddPanel(&box, CQVGuiDirector::kAddModal, false);
    // Another panel going away leaves the callback.
    keeper.reset();
    EXPECT_TRUE(box.HasCallback());
    asker.reset();
    // Destroying the target clears the callback; otherwise the OK below would call through a
    // dangling pointer.
    EXPECT_FALSE(box.HasCallback());
    box.HandleInputEvent(GuiEvent::kMessageOk, true);
    // With no callback left, OK still records the answer and closes the box.
    EXPECT_TRUE(box.IsConfirmed());
    EXPECT_EQ(Director().GetTopModalPanel(), nullptr);

    // A target that lives is called as before.
    AskingPanel shop(&Director());
    // The closed box is used again, so it needs both its callback and its place in the director
    // anew.
    box.SetCallback(&shop, &AskingPanel::OnAnswer, nullptr);
    Director().AddPanel(&box, CQVGuiDirector::kAddModal, false);
    box.HandleInputEvent(GuiEvent::kMessageOk, true);
    EXPECT_EQ(shop.answers, 1);
    Director().RemovePanel(&box);
}

TEST_F(CQVGuiMessageBoxTest, AnOpenBoxTakesGuiInputAndPointsAtItsDefaultButton)
{
    CClientExoApp& client = *Director().GetClient();
    for (const bool question : {true, false}) {
        // Lets the box move the pointer when it opens; the fixture's TearDown turns this off
        // again.
        DontMoveCursor = false;
        // Mode 0 and pointer (7, 9) are known starting values, so the checks after closing can
        // tell that they came back.
        client.SetInputMode(0, 0);
        Director().WarpPointer(7, 9);
        CQVGuiMessageBox box(&Director());
        box.SetAllowCancel(question);
        box.SetMessageText(CExoText("Sell the lantern?"));
        Director().AddPanel(&box, CQVGuiDirector::kAddModal, false);
        EXPECT_EQ(client.GetInputMode(), 2);
        // A question points at Cancel, a notice at OK, its only button.
        const CQVGuiButton& target = question ? box.GetCancelButton() : box.GetOkButton();
        // Button extents are relative to the box, so its screen position is added to find the
        // button's centre.
        const CQVGuiExtent screen = box.GetScreenRect();
        std::int32_t x = 0;
        std::int32_t y = 0;
        Director().GetPointerPosition(x, y);
        EXPECT_EQ(x, screen.left + target.GetExtent().left + target.GetExtent().width / 2) << question;
        EXPECT_EQ(y, screen.top + target.GetExtent().top + target.GetExtent().height / 2) << question;
        // OK takes the focus; the pointer moved onto Cancel takes it there.
        EXPECT_EQ(box.GetFocusedControl(), &target) << question;
        box.HandleInputEvent(GuiEvent::kMessageOk, true);
        // The restored mode and pointer are checked only after the director has run an update.
        Director().Update(0.0f);
        EXPECT_EQ(client.GetInputMode(), 0) << question;
        Director().GetPointerPosition(x, y);
        EXPECT_EQ(x, 7) << question;
        Director().RemovePanel(&box);
    }
}

TEST_F(CQVGuiMessageBoxTest, TheGameOverNoticeAsksForTheMainMenuOnOk)
{
    CQVGuiMessageBox box(&Director());
    // ShowGameOver puts the box up by itself; there is no AddPanel call here.
    box.ShowGameOver();
    EXPECT_EQ(Director().GetTopModalPanel(), &box);
    EXPECT_STREQ(box.GetMessageLabel().GetText().GetStyle().GetText().GetChars(),
                 "The tide has taken you. Your voyage ends here.");
    EXPECT_FALSE(box.GetCancelButton().IsVisible());
    box.HandleInputEvent(GuiEvent::kMessageOk, true);
    // No callback is set in this test: OK leaves its request in the client core, where pending and
    // showClosing are both raised.
    const CClientAppCore::MainMenuReturn& request = Director().GetClient()->GetCore()->mainMenuReturn;
    EXPECT_EQ(request.pending, 1);
    EXPECT_EQ(request.showClosing, 1);
    Director().RemovePanel(&box);
}

} // namespace
