// The edit box as the director drives it: typed characters through the
// director, Enter and Escape for its panel, the arrows for the focus, text
// entry and the on-screen keyboard from a press, their end as the focus
// goes, the lift above the keyboard on small phones, and the layout's
// fields.
#include "gui/CQVGuiEditbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "exobase/CExoInput.h"
#include "gui/GuiFixture.h"
#include "platform/DeviceServices.h"
#include "platform/DisplayMetrics.h"
#include "resources/CResGFF.h"

namespace Zel::Test {
namespace {

// Sends pointer moves, presses and character codes into the director and checks what comes of
// them: the box's buffer and shown text, the panel's recorded events, the input object's text
// entry and the on-screen keyboard. Extents are relative to the panel while pointer positions are
// the screen's, so screen y 120 lands on a box at panel y 10, and y 210 on one at 100. The input
// object, the keyboard and the device profile outlive a test's fixture, so teardown puts them
// back. Panels reach the director as plain pointers and have to leave it before they are
// destroyed.
class CQVGuiEditboxTest : public ListedPanelFixture {
protected:
    void SetUp() override
    {
        ListedPanelFixture::SetUp();
        SetExoInput(std::make_unique<CExoInput>(nullptr, nullptr));
        OnScreenKeyboardHidden();
    }
    void TearDown() override
    {
        // The base teardown runs while the input object still exists, because text entry is a
        // state of that object and a box that goes away ends it.
        ListedPanelFixture::TearDown();
        SetExoInput(nullptr);
        OnScreenKeyboardHidden();
        ResetDeviceProfile();
    }

    CQVGuiEditbox& PlaceBox(const CQVGuiExtent& extent = {10, 10, 200, 30})
    {
        return Place<CQVGuiEditbox>(m_controls, *m_panel, extent);
    }
    void Type(const std::string& text)
    {
        // The cast keeps bytes above 0x7F positive. Where char is signed, 0xE9 would otherwise
        // arrive as -23, which the box ignores, instead of 233, which it takes.
        for (const char character : text)
            m_director->HandleCharacter(static_cast<unsigned char>(character));
    }
    // A press and release of the pointer at the screen point.
    void Click(std::int32_t x, std::int32_t y)
    {
        // The press and the release carry no position, so this move decides which control they
        // reach.
        m_director->HandleMouseMove(x, y);
        m_director->HandlePointerPress(false);
        m_director->HandlePointerRelease();
    }
    bool InTextEntry() const { return GetExoInput()->IsInTextEntry(); }

    // Held here because the case that pushes it returns before the checks run, and the director
    // still has the raw pointer until the cleanup at the end of the round.
    std::unique_ptr<RecordingPanel> m_modal;
    // The label's text, which differs from the buffer while the box has the focus: a buffer of
    // "abc" then shows as "abc_".
    static std::string Shown(const CQVGuiEditbox& box)
    {
        return box.GetText().GetStyle().GetText().GetChars();
    }
};

TEST_F(CQVGuiEditboxTest, TypedCharactersFillTheFocusedBoxButSlashesUnderscoresAndControlCodes)
{
    CQVGuiEditbox& box = PlaceBox();
    box.TakeFocus();
    Type("a/b_c");
    EXPECT_EQ(box.GetText().GetBuffer(), CExoText("abc"));
    EXPECT_EQ(Shown(box), "abc_");

    struct Case {
        std::int32_t character;
        const char* after;
    };
    // From "abc": what each code leaves.
    const Case cases[] = {
        {'\\', "abc"}, {0, "abc"},      {9, "abc"},   {' ', "abc "}, {233, "abc\xE9"},
        {256, "abc"},   {0x4E2D, "abc"}, {-23, "abc"}, {8, "ab"},     {127, "ab"},
    };
    // The text is reset for each code, so no case depends on the one before. Codes 8 and 127 both
    // remove the last character, 233 is stored as the single byte 0xE9, and 256, the first value
    // past a byte, is dropped.
    for (const Case& test : cases) {
        box.GetText().SetText("abc");
        m_director->HandleCharacter(test.character);
        EXPECT_EQ(std::string(box.GetText().GetBuffer().GetChars()), test.after) << test.character;
    }

    // Backspace on nothing leaves nothing; a full box takes no more.
    box.GetText().SetText("");
    m_director->HandleCharacter(8);
    EXPECT_EQ(box.GetText().GetBuffer(), CExoText(""));
    box.GetText().SetMaxLength(2);
    Type("xyz");
    EXPECT_EQ(box.GetText().GetBuffer(), CExoText("xy"));
}

// Codes 13 and 10 both reach the panel as event 39 and 27 as event 40. The buffer staying empty
// shows that these codes are not typed in as well.
TEST_F(CQVGuiEditboxTest, EnterAcceptsAndEscapeCancelsTheBoxsPanel)
{
    CQVGuiEditbox& box = PlaceBox();
    box.TakeFocus();
    for (const std::int32_t character : {13, 10, 27})
        m_director->HandleCharacter(character);
    EXPECT_EQ(m_panel->events, (std::vector<RecordingPanel::Event>{{39, true}, {39, true}, {40, true}}));
    EXPECT_EQ(box.GetText().GetBuffer(), CExoText(""));

    // A box on no panel has no one to tell.
    CQVGuiEditbox loose;
    // The keys go straight to the box, since the director has no panel through which to reach it.
    // The count stays at the three events recorded above.
    loose.HandleKey(13);
    loose.HandleKey(27);
    EXPECT_EQ(m_panel->events.size(), 3u);
}

TEST_F(CQVGuiEditboxTest, APressFocusesAnEnabledBoxStartsTextEntryAndBringsUpTheKeyboard)
{
    CQVGuiEditbox& box = PlaceBox();
    CQVGuiEditbox& disabled = PlaceBox({10, 100, 200, 30});
    disabled.SetEnabled(false);
    EXPECT_EQ(disabled.GetText().GetStyle().GetColor(), GetGuiDisabledTextColour());

    // This point is over the disabled box, and the press there must leave everything alone: no
    // text entry, no keyboard, no active box and no capture.
    m_director->HandleMouseMove(130, 210);
    m_director->HandlePointerPress(false);
    EXPECT_FALSE(InTextEntry());
    EXPECT_FALSE(IsOnScreenKeyboardShown());
    EXPECT_EQ(m_director->GetActiveEditbox(), nullptr);
    EXPECT_EQ(m_director->GetCapturedControl(), nullptr);
    m_director->HandlePointerRelease();

    m_director->HandleMouseMove(130, 120);
    EXPECT_NE(m_panel->GetFocusedControl(), &box) << "hovering does not focus a box";
    m_director->HandlePointerPress(false);
    EXPECT_TRUE(InTextEntry());
    EXPECT_TRUE(IsOnScreenKeyboardShown());
    EXPECT_EQ(m_director->GetActiveEditbox(), &box);
    EXPECT_EQ(m_panel->GetFocusedControl(), &box);
    EXPECT_TRUE(box.IsHighlighted());
    // The press captures the pointer for the box and the release gives it up, so the capture has
    // to be read between the two.
    EXPECT_EQ(m_director->GetCapturedControl(), &box);
    EXPECT_EQ(m_director->GetCaptureCode(), CQVGuiDirector::kCapturePrimary);
    m_director->HandlePointerRelease();
    EXPECT_EQ(m_director->GetCapturedControl(), nullptr);
    EXPECT_TRUE(m_panel->events.empty()) << "a release over the box accepts nothing";
    EXPECT_EQ(Shown(box), "_");
}

TEST_F(CQVGuiEditboxTest, LosingTheFocusEndsTextEntryAndHidesTheCursorMark)
{
    // One way of taking the focus from a box that is being typed in. Text entry is expected to go
    // on only where the focus lands on another edit box, which starts its own.
    struct Case {
        const char* name;
        std::function<void(CQVGuiEditbox& box, CQVGuiNavigable& next, CQVGuiEditbox& other)> loseFocus;
        bool textEntryGoesOn;
    };
    const Case cases[] = {
        {"the pointer on another control", [&](auto&, auto&, auto&) { m_director->HandleMouseMove(130, 260); },
         false},
        {"an arrow along a neighbour link",
         [&](CQVGuiEditbox& box, CQVGuiNavigable& next, auto&) {
             // The box has no neighbours until this link is made; code 31 then follows the kDown
             // link.
             box.SetNeighbor(CQVGuiNavigable::kDown, &next);
             m_director->HandleCharacter(31);
             EXPECT_EQ(m_panel->GetFocusedControl(), &next);
         },
         false},
        {"a modal panel",
         [&](auto&, auto&, auto&) {
             m_modal = MakePanel({0, 0, 50, 50});
             m_director->PushModalPanel(m_modal.get());
         },
         false},
        {"the panel removed", [&](auto&, auto&, auto&) { m_director->RemovePanel(m_panel.get()); }, false},
        {"another box",
         [&](auto&, auto&, CQVGuiEditbox& other) {
             Click(130, 320);
             EXPECT_EQ(m_director->GetActiveEditbox(), &other);
         },
         true},
    };
    for (const Case& test : cases) {
        // A round ends with the panel out of the director and its controls destroyed, so the next
        // one adds it again and places new controls.
        m_director->AddPanel(m_panel.get(), 0, false);
        CQVGuiEditbox& box = PlaceBox({10, 10, 200, 30});
        CQVGuiNavigable& next = Place<CQVGuiNavigable>(m_controls, *m_panel, {10, 150, 200, 30});
        CQVGuiEditbox& other = PlaceBox({10, 210, 200, 30});
        Click(130, 120);
        ASSERT_TRUE(InTextEntry()) << test.name;
        Type("abc");
        test.loseFocus(box, next, other);
        EXPECT_EQ(InTextEntry(), test.textEntryGoesOn) << test.name;
        EXPECT_EQ(Shown(box), "abc") << test.name;
        // Compared with the box and not with null, because in the last case the other box is the
        // active one by now.
        EXPECT_NE(m_director->GetActiveEditbox(), &box) << test.name;
        // Set by the modal case alone. The panel is popped and removed before the reset destroys
        // it, or the director would be left with a dangling pointer.
        if (m_modal != nullptr) {
            m_director->PopModalPanel();
            m_director->RemovePanel(m_modal.get());
            m_modal.reset();
        }
        m_director->RemovePanel(m_panel.get());
        m_controls.clear();
        // This matters most after the last case, where text entry was still on for the other box
        // until the panel and its controls went.
        EXPECT_FALSE(InTextEntry()) << test.name << ": a box that goes ends its typing";
    }
}

TEST_F(CQVGuiEditboxTest, AModalPanelTakesTypingOnlyIntoItsFocusedBox)
{
    auto modal = MakePanel({0, 0, 300, 300});
    // Owns the modal panel's controls apart from m_controls. It is cleared after the panel has
    // left the director.
    std::vector<std::unique_ptr<CQVGuiControl>> owned;
    CQVGuiEditbox& box = Place<CQVGuiEditbox>(owned, *modal, {10, 10, 200, 30});
    CQVGuiNavigable& button = Place<CQVGuiNavigable>(owned, *modal, {10, 60, 200, 30});
    m_director->PushModalPanel(modal.get());
    box.TakeFocus();
    // The result is 0 here, where the box takes the character, and also at the end, where nothing
    // does, so it does not tell whether a character was used.
    EXPECT_EQ(m_director->HandleCharacter('a'), 0);
    EXPECT_EQ(box.GetText().GetBuffer(), CExoText("a"));
    // The modal panel stays on top and just its focus moves, so 'b' is lost and does not go to the
    // box that had the focus.
    modal->SetFocusedControl(&button, false);
    m_director->HandleCharacter('b');
    EXPECT_EQ(box.GetText().GetBuffer(), CExoText("a"));
    m_director->PopModalPanel();
    m_director->RemovePanel(modal.get());
    owned.clear();
    EXPECT_EQ(m_director->HandleCharacter('c'), 0) << "no box, nothing takes it";
}

TEST_F(CQVGuiEditboxTest, WithTheKeyboardUpABoxOnASmallPhoneLiftsItsBottomToTheKeyboardsTop)
{
    struct Case {
        const char* name;
        int pointWidth;
        bool keyboard;
        CQVGuiExtent box;
        std::int32_t lift;
    };
    // The widths are in points at a scale of 2, so 480 stands for 960 pixels and 568 for 1136. The
    // keyboard's top is at y 350: a bottom at 400 + 40 = 440 is lifted by 90, one at 310 + 40 =
    // 350 gets a lift of 0, and one at 300 + 40 = 340 is already clear and gives kInPlace.
    const Case cases[] = {
        {"960 phone", 480, true, {20, 400, 200, 40}, 90},
        {"960 phone, keyboard down", 480, false, {20, 400, 200, 40}, CQVGuiEditbox::kInPlace},
        {"1136 phone", 568, true, {20, 400, 200, 40}, CQVGuiEditbox::kInPlace},
        {"960 phone, bottom on the line", 480, true, {20, 310, 200, 40}, 0},
        {"960 phone, above the keyboard", 480, true, {20, 300, 200, 40}, CQVGuiEditbox::kInPlace},
        {"desktop", 0, true, {20, 400, 200, 40}, CQVGuiEditbox::kInPlace},
    };
    CQVGuiEditbox& box = PlaceBox();
    for (const Case& test : cases) {
        // A width of 0 marks the desktop case, which runs on the default profile even though the
        // keyboard is reported as shown.
        if (test.pointWidth == 0)
            ResetDeviceProfile();
        else
            SetDeviceProfile({DeviceKind::Phone, 0, test.pointWidth, 320, 2.0});
        if (test.keyboard)
            ShowOnScreenKeyboard();
        else
            OnScreenKeyboardHidden();
        box.SetExtent(test.box);
        EXPECT_EQ(box.GetKeyboardLift(), test.lift) << test.name;
    }
    // A touch puts the keyboard away.
    ShowOnScreenKeyboard();
    OnScreenKeyboardHidden();
    EXPECT_FALSE(IsOnScreenKeyboardShown());
}

TEST_F(CQVGuiEditboxTest, TheLayoutGivesTextAndBorderButNoNeighbours)
{
    // All four directions name control 1, which is the id of BTN below. The links therefore have a
    // real target, and the null neighbours checked at the end come from the box not taking them.
    DataTools::GuiControlLayout control{"EDT_NAME", DataTools::GuiExtent{10, 20, 200, 30}, 0, {},
                                        DataTools::GuiMoveTo{1, 1, 1, 1}};
    control.fields = {DataTools::GuiTextField("TEXT", {"dialogfont16x16", "Name", {}, DataTools::GuiColour{0, 1, 0}}),
                      DataTools::GuiBorderField("BORDER", {"", "", "edit_fill", 2, 0, 3})};
    AddLayout("edittest", DataTools::GuiPanelLayout{DataTools::GuiExtent{0, 0, 400, 300}, {},
                                                    {control, DataTools::GuiControlLayout{"BTN", {}, 1}}});
    CQVGuiPanel panel(m_director.get());
    CQVGuiEditbox box;
    CQVGuiNavigable button;
    panel.LoadLayout("edittest");
    // Binding fills the control from the loaded layout, so it has to come between LoadLayout and
    // ReleaseLayout. The values checked below must outlast the release.
    panel.BindControl(&box, "EDT_NAME", true);
    panel.BindControl(&button, "BTN", true);
    panel.ReleaseLayout();
    EXPECT_EQ(box.GetExtent(), (CQVGuiExtent{10, 20, 200, 30}));
    EXPECT_EQ(box.GetBorder().GetStyle().GetFill(), CResName("edit_fill"));
    EXPECT_EQ(box.GetText().GetStyle().GetColor(), (Vector{0, 1, 0}));
    // The text is laid out inside the border's frame and not over the whole extent.
    EXPECT_EQ(box.GetText().GetExtent(), box.GetBorder().GetInnerExtent());
    for (std::int32_t direction = 0; direction < CQVGuiNavigable::kDirections; ++direction)
        EXPECT_EQ(box.GetNeighbor(direction), nullptr) << direction;
    EXPECT_TRUE(box.IsFocusable());
}

} // namespace
} // namespace Zel::Test
