// The list box on a listed panel: how rows share the height, which rows a
// selection brings into view, keys, taps and the wheel as the director
// delivers them, touch drags, and the fields a layout gives.
#include "gui/CQVGuiListBox.h"

#include <gtest/gtest.h>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiButtonToggle.h"
#include "gui/GuiFixture.h"
#include "platform/DisplayMetrics.h"

namespace Zel::Test {
namespace {

using DataTools::GffField;
using DataTools::GffStruct;
using DataTools::GuiControlLayout;
using DataTools::GuiExtent;
using DataTools::GuiPanelLayout;

// The panel sits at (100, 100); the list at (10, 10) on it, 240 x 200, with
// a 20-px scroll bar on its left: the rows' inner rectangle starts at
// (30, 10) and is 220 x 200.
constexpr CQVGuiExtent kListExtent{10, 10, 240, 200};
// Added to a point of the inner rectangle, these give the screen point the director takes: (50,
// 60) becomes (180, 170).
constexpr std::int32_t kInnerScreenX = 100 + 30;
constexpr std::int32_t kInnerScreenY = 100 + 10;

// Tests either call the list directly with HandleInputEvent() or go through m_director with screen
// coordinates. In both cases m_panel->handled records the events whose handlers were set on the
// list or its rows.
class CQVGuiListBoxTest : public ListedPanelFixture {
protected:
    void TearDown() override
    {
        // The device profile is set through a free function and is not part of the fixture, so a
        // tablet or phone set by one test would still hold in the next.
        ResetDeviceProfile();
        ListedPanelFixture::TearDown();
    }

    // The list is placed through m_controls, which is what a test clears to be rid of it. Only the
    // three events named below are recorded for the list itself.
    CQVGuiListBox& PlaceList()
    {
        CQVGuiListBox& list = Place<CQVGuiListBox>(m_controls, *m_panel, kListExtent);
        list.SetScrollBarWidth(20, true);
        for (std::int32_t event : {GuiEvent::kListPress, GuiEvent::kAccept, GuiEvent::kDoublePress})
            list.SetEventHandler(event, m_panel.get(), &RecordingPanel::OnControlEvent);
        return list;
    }
    // Owned rows of the height.
    static void Fill(CQVGuiListBox& list, std::int32_t count, std::int32_t height)
    {
        // The list takes the rows over, so callers must not delete them. A count of 0 hands it an
        // empty vector.
        std::vector<CQVGuiControl*> items;
        for (std::int32_t index = 0; index < count; ++index) {
            auto* item = new CQVGuiControl();
            // The width of 100 is only a starting value; the list sets its own, 212 when the
            // padding is 4.
            item->SetExtent({0, 0, 100, height});
            items.push_back(item);
        }
        list.SetItems(items, true, false, false);
    }
    // The event numbers in the order the panel handled them, whichever control sent them.
    std::vector<std::int32_t> EventsSent() const
    {
        std::vector<std::int32_t> events;
        for (const RecordingPanel::Handled& handled : m_panel->handled)
            events.push_back(handled.event);
        return events;
    }
    // A press and release at a point of the inner rectangle.
    void Tap(std::int32_t x, std::int32_t y)
    {
        // The press and release carry no position, so the pointer has to be moved first.
        m_director->HandleMouseMove(kInnerScreenX + x, kInnerScreenY + y);
        m_director->HandlePointerPress(false);
        m_director->HandlePointerRelease();
    }
};

TEST_F(CQVGuiListBoxTest, RowsShareTheSpareHeightAndSelectionScrollsThemIntoView)
{
    CQVGuiListBox& list = PlaceList();
    list.SetPadding(4);
    Fill(list, 12, 30);
    EXPECT_EQ(list.GetInnerExtent(), (CQVGuiExtent{30, 10, 220, 200}));
    EXPECT_EQ(list.GetScrollBar().GetExtent(), (CQVGuiExtent{10, 10, 20, 200}));
    // Each row takes 30 + 4 = 34 pixels, and (200 - 4) / 34 leaves 5 whole rows.
    EXPECT_EQ(list.GetRowsPerPage(), 5);
    // The maximum counts the scroll positions: 12 - 5 + 1 = 8, so the first visible row runs from
    // 0 to 7.
    EXPECT_EQ(list.GetScrollBar().GetMaxValue(), 8);
    EXPECT_EQ(list.GetScrollBar().GetVisibleValue(), 5);
    // 200 - 4 - 5 x 34 = 26 spare pixels: 5 to each row, one more to the
    // first; the rows after the page continue at the pitch.
    const CQVGuiExtent expected[] = {{4, 4, 212, 36},   {4, 44, 212, 35},  {4, 83, 212, 35},
                                     {4, 122, 212, 35}, {4, 161, 212, 35}, {4, 200, 212, 30}};
    // The width is 220 less the padding on both sides, 212. Each top is the previous top plus that
    // row's height plus 4: 4 + 36 + 4 = 44, then 44 + 35 + 4 = 83. Row 5 is past the page and
    // keeps its height of 30.
    for (std::int32_t row = 0; row < 6; ++row)
        EXPECT_EQ(list.GetItem(row)->GetExtent(), expected[row]) << row;

    // Row 7 lies below the page of rows 0 to 4, so the view moves just far enough to make it the
    // last one shown: 7 - 5 + 1 = 3.
    list.SetSelectedIndex(7, false);
    EXPECT_EQ(list.GetFirstVisibleRow(), 3);
    EXPECT_EQ(list.GetScrollBar().GetCurrentValue(), 3);
    EXPECT_EQ(list.GetItem(3)->GetExtent().top, 4);
    // Rows above the view are placed at the plain pitch of 34, without a share of the spare
    // height.
    EXPECT_EQ(list.GetItem(2)->GetExtent().top, 4 - 34);
    EXPECT_TRUE(list.GetItem(7)->IsHighlighted());
    // Row 1 is above the first visible row, 3, so it becomes the top row itself.
    list.SetSelectedIndex(1, false);
    EXPECT_EQ(list.GetFirstVisibleRow(), 1);
    EXPECT_FALSE(list.GetItem(7)->IsHighlighted());
    // With 12 rows the last index is 11; one past it leaves no selected item.
    list.SetSelectedIndex(12, false);
    EXPECT_EQ(list.GetSelectedItem(), nullptr);

    // No rows: a full thumb.
    list.ClearItems();
    // The same extent is set again so that the bar is checked after a layout without rows.
    list.SetExtent(kListExtent);
    EXPECT_EQ(list.GetScrollBar().GetMaxValue(), 1);
    EXPECT_EQ(list.GetScrollBar().GetVisibleValue(), 1);
    // One of one is visible, so the thumb fills the bar's whole inner frame.
    EXPECT_EQ(list.GetScrollBar().GetThumb().GetExtent(), list.GetScrollBar().GetFrame().GetInnerExtent());
}

TEST_F(CQVGuiListBoxTest, KeysMoveTheSelectionWrapOnlyWhenLoopingAndScrollWithoutOne)
{
    struct Case {
        const char* name;
        std::int32_t count;
        std::uint32_t flags;
        std::int32_t selected;
        std::int32_t event;
        std::int32_t selectedAfter, firstAfter;
    };
    // A page holds 5 rows, so selecting row 4 leaves row 0 on top, moving on to row 5 brings row 1
    // to the top, and row 11 gives 11 - 5 + 1 = 7. The wheel and page keys change only the first
    // visible row.
    const Case cases[] = {
        {"down", 12, 0, 4, GuiEvent::kDown, 5, 1},
        {"stick up", 12, 0, 4, GuiEvent::kStickUp, 3, 0},
        {"first key selects row 0", 12, 0, -1, GuiEvent::kDown, 0, 0},
        {"last row stays", 12, 0, 11, GuiEvent::kDown, 11, 7},
        {"last row wraps", 12, CQVGuiListBox::kLooping, 11, GuiEvent::kDown, 0, 0},
        {"first row wraps", 12, CQVGuiListBox::kLooping, 0, GuiEvent::kUp, 11, 7},
        {"scroll only", 12, CQVGuiListBox::kScrollOnly, -1, GuiEvent::kDown, -1, 1},
        {"scroll only at the top", 12, CQVGuiListBox::kScrollOnly, -1, GuiEvent::kUp, -1, 0},
        {"empty", 0, CQVGuiListBox::kLooping, -1, GuiEvent::kDown, -1, 0},
        {"wheel keeps the selection", 12, 0, 0, GuiEvent::kWheelToward, 0, 1},
        {"page down", 12, 0, 0, GuiEvent::kPageDown, 0, 5},
    };
    for (const Case& test : cases) {
        // The lists of earlier passes stay in m_controls at the same place. That does no harm
        // here, because the events go straight to this list and not through the director.
        CQVGuiListBox& list = PlaceList();
        list.SetPadding(4);
        // With flags of 0 this sets no bit, so the list keeps its defaults.
        list.SetListFlag(test.flags, true);
        Fill(list, test.count, 30);
        // A case of -1 makes no call and relies on a newly filled list having no selection.
        if (test.selected >= 0)
            list.SetSelectedIndex(test.selected, false);
        list.HandleInputEvent(test.event, true);
        EXPECT_EQ(list.GetSelectedIndex(), test.selectedAfter) << test.name;
        EXPECT_EQ(list.GetFirstVisibleRow(), test.firstAfter) << test.name;
        // A release moves nothing.
        list.HandleInputEvent(test.event, false);
        EXPECT_EQ(list.GetSelectedIndex(), test.selectedAfter) << test.name;
    }
}

TEST_F(CQVGuiListBoxTest, FocusSelectsTheFirstRowAndEventsReachTheSelectedItem)
{
    CQVGuiListBox& list = PlaceList();
    Fill(list, 3, 30);
    // Only row 1 gets a handler of its own, so two records for one event show that both the row
    // and the list received it.
    list.GetItem(1)->SetEventHandler(GuiEvent::kAccept, m_panel.get(), &RecordingPanel::OnControlEvent);
    list.HandleInputEvent(GuiEvent::kHighlight, true);
    EXPECT_EQ(list.GetSelectedIndex(), 0);
    EXPECT_TRUE(list.GetItem(0)->IsHighlighted());
    // Neither the focus event nor this selection is recorded, which is why exactly two events are
    // expected after the accept.
    list.SetSelectedIndex(1, false);
    list.HandleInputEvent(GuiEvent::kAccept, true);
    // The item's handler runs first, then the list's.
    ASSERT_EQ(m_panel->handled.size(), 2u);
    EXPECT_EQ(m_panel->handled[0].control, list.GetItem(1));
    EXPECT_EQ(m_panel->handled[1].control, &list);

    // A scroll-only list takes the focus without a selection.
    CQVGuiListBox& log = PlaceList();
    // Set before the focus event, because that event is what would otherwise select row 0.
    log.SetListFlag(CQVGuiListBox::kScrollOnly, true);
    Fill(log, 3, 30);
    log.HandleInputEvent(GuiEvent::kHighlight, true);
    EXPECT_EQ(log.GetSelectedIndex(), -1);
}

TEST_F(CQVGuiListBoxTest, ATapSelectsARowAndASecondTapAcceptsItUnlessSelectOnly)
{
    for (const bool selectOnly : {false, true}) {
        m_panel->handled.clear();
        CQVGuiListBox& list = PlaceList();
        list.SetPadding(4);
        Fill(list, 12, 30);
        list.SetSelectOnly(selectOnly ? 1 : 0);
        // Row 1 runs from 44 to 79 of the inner rectangle.
        Tap(50, 60);
        EXPECT_EQ(list.GetSelectedIndex(), 1);
        // The press sends one 504. The release on the same row selects it and sends the other.
        EXPECT_EQ(EventsSent(), (std::vector<std::int32_t>{504, 504}));
        Tap(50, 60);
        const std::vector<std::int32_t> second =
            selectOnly ? std::vector<std::int32_t>{504, 504, 504} : std::vector<std::int32_t>{504, 504, 504, 39};
        // The row is already selected, so after the press's 504 the release sends 39, the accept.
        // A select-only list sends nothing for that release.
        EXPECT_EQ(EventsSent(), second);
        // A finished tap must not leave the list holding the pointer, or later events would still
        // go to it.
        EXPECT_EQ(m_director->GetCapturedControl(), nullptr);
        // A press on a row and a release on another does nothing more.
        m_panel->handled.clear();
        // Row 2 runs from 83 to 118, so the press at 100 is on it; the release at 20 is on row 0.
        // Only the press is reported, and row 1 stays selected.
        m_director->HandleMouseMove(kInnerScreenX + 50, kInnerScreenY + 100);
        m_director->HandlePointerPress(false);
        m_director->HandleMouseMove(kInnerScreenX + 50, kInnerScreenY + 20);
        m_director->HandlePointerRelease();
        EXPECT_EQ(list.GetSelectedIndex(), 1);
        EXPECT_EQ(EventsSent(), (std::vector<std::int32_t>{504}));
        // Removes this pass's list, so that the next pass's taps meet only the new one at the same
        // place.
        m_controls.clear();
    }
}

TEST_F(CQVGuiListBoxTest, AWheelStepPastOneNotchScrollsTwoRows)
{
    CQVGuiListBox& list = PlaceList();
    list.SetPadding(4);
    Fill(list, 12, 30);
    // The pointer has to be over the list for the director to send it the wheel.
    m_director->HandleMouseMove(kInnerScreenX + 50, kInnerScreenY + 60);
    // A notch is 120, so 121 is one notch and a bit, and the part counts as a whole step. A
    // negative delta moves down the list, a positive one back up.
    m_director->HandleWheel(-121);
    EXPECT_EQ(list.GetFirstVisibleRow(), 2);
    m_director->HandleWheel(121);
    EXPECT_EQ(list.GetFirstVisibleRow(), 0);
    // Scrolling by wheel selects nothing, even with the pointer on a row.
    EXPECT_EQ(list.GetSelectedIndex(), -1);
}

TEST_F(CQVGuiListBoxTest, ThePointerRestingOnARowShowsThatRowsHelp)
{
    EnableTooltips();
    CQVGuiListBox& list = PlaceList();
    list.SetPadding(4);
    Fill(list, 12, 30);
    list.GetItem(0)->SetHelpText("The lamplighter's row");
    list.GetItem(1)->SetHelpText("The net mender's row");
    // Row 0 runs from 4 to 39 of the inner rectangle, row 1 from 44 to 79.
    m_director->HandleMouseMove(kInnerScreenX + 50, kInnerScreenY + 20);
    // One step of 0.6 s is too short for the tooltip and two are enough, so the wait lies between
    // 0.6 and 1.2 s. The second half of the test uses the same two steps to show that the wait
    // began again.
    m_director->Render(0.6f);
    m_director->Render(0.6f);
    ASSERT_NE(m_director->GetStateBits() & CQVGuiDirector::kTooltipShownBit, 0);
    EXPECT_EQ(TooltipText(), CExoText("The lamplighter's row"));
    EXPECT_TRUE(list.GetItem(0)->IsTooltipShown());

    // Within the list the pointer moves to the next row: its tooltip goes and
    // the wait starts again for the new row's help.
    m_director->HandleMouseMove(kInnerScreenX + 50, kInnerScreenY + 60);
    // The hovered control is still the list, so a change of hovered control cannot be what
    // restarts the wait; the list has to notice that the row under the pointer changed.
    EXPECT_EQ(m_director->GetHoveredControl(), &list);
    EXPECT_EQ(m_director->GetStateBits() & CQVGuiDirector::kTooltipShownBit, 0);
    EXPECT_FALSE(list.GetItem(0)->IsTooltipShown());
    EXPECT_FLOAT_EQ(m_director->GetHoverTimer(), 0.0f);
    m_director->Render(0.6f);
    EXPECT_EQ(m_director->GetStateBits() & CQVGuiDirector::kTooltipShownBit, 0);
    m_director->Render(0.6f);
    EXPECT_NE(m_director->GetStateBits() & CQVGuiDirector::kTooltipShownBit, 0);
    EXPECT_EQ(TooltipText(), CExoText("The net mender's row"));

    // A press on the list is a press of the row under the pointer.
    m_director->HandlePointerPress(false);
    // Hovering names the list, but a press names the row itself.
    EXPECT_EQ(m_director->GetPressedControl(), list.GetItem(1));
    m_director->HandlePointerRelease();
}

TEST_F(CQVGuiListBoxTest, ADragScrollsOncePastTheThresholdOnBothAxes)
{
    struct Case {
        const char* name;
        std::int32_t dx, dy;
        std::int32_t first;
    };
    // Maximum 8, inner track 184 px, thumb 5/13 of it (70 px): 114 px of
    // travel. Half the finger's move, over the travel, times 7.
    const Case cases[] = {
        {"straight down", 0, 3, 0},
        {"small diagonal up", 10, -10, 0},
        {"long drag up", 10, -120, 4},
        {"past the end", 10, -400, 7},
        {"back past the start", 10, 300, 0},
    };
    // Dragging up 120 px gives 60 / 114 x 7 = 3.7, rounded to row 4. Up 10 px gives 0.3, which
    // stays at row 0, and up 400 px gives 12.3, held to the last position, 7. A downward drag from
    // the top cannot go below 0.
    for (const Case& test : cases) {
        // Set before the list is made and pressed, so that the whole drag runs as on a tablet.
        SetDeviceProfile({DeviceKind::Tablet, 2, 1024, 768, 1.0});
        CQVGuiListBox& list = PlaceList();
        list.SetPadding(4);
        Fill(list, 12, 30);
        const std::int32_t pressY = 100;
        m_director->HandleMouseMove(kInnerScreenX + 50, kInnerScreenY + pressY);
        m_director->HandlePointerPress(false);
        m_director->HandleMouseMove(kInnerScreenX + 50 + test.dx, kInnerScreenY + pressY + test.dy);
        EXPECT_EQ(list.GetFirstVisibleRow(), test.first) << test.name;
        m_director->HandlePointerRelease();
        // The release must neither snap the view back nor scroll further.
        EXPECT_EQ(list.GetFirstVisibleRow(), test.first) << test.name;
        m_controls.clear();
    }

    // A 10-px diagonal moves the view: a list that can move a row for it.
    CQVGuiListBox& list = PlaceList();
    // Six rows of 30 fit, so there are 200 - 6 + 1 = 195 positions. That is 194 steps over at most
    // 184 px of travel, more than a row per pixel, so half of a 10-px move is enough to scroll.
    Fill(list, 200, 30);
    m_director->HandleMouseMove(kInnerScreenX + 50, kInnerScreenY + 100);
    m_director->HandlePointerPress(false);
    m_director->HandleMouseMove(kInnerScreenX + 60, kInnerScreenY + 90);
    EXPECT_GT(list.GetFirstVisibleRow(), 0);
    m_director->HandlePointerRelease();
}

TEST_F(CQVGuiListBoxTest, ADragWithoutThumbTravelScrollsNothing)
{
    CQVGuiListBox& list = PlaceList();
    Fill(list, 12, 30);
    // A bar no taller than its ends has no track for the thumb.
    list.SetScrollBarWidth(20, false);
    // The two ends take 8 px each, as in the 200-px bar with its 184-px track, so 16 px leaves a
    // travel of 0. The drag divides by the travel, so this case has to be caught before the
    // division.
    list.GetScrollBar().SetExtent({10, 10, 20, 16});
    m_director->HandleMouseMove(kInnerScreenX + 50, kInnerScreenY + 100);
    m_director->HandlePointerPress(false);
    // 10 px across and 80 px up is well past the threshold, so only the missing travel keeps the
    // view still.
    m_director->HandleMouseMove(kInnerScreenX + 60, kInnerScreenY + 20);
    EXPECT_EQ(list.GetFirstVisibleRow(), 0);
    m_director->HandlePointerRelease();
}

TEST_F(CQVGuiListBoxTest, PaddingIsAByteAndSixWhenZeroOnAPhone)
{
    struct Case {
        const char* name;
        DeviceProfile profile;
        std::int32_t padding, taken;
    };
    const Case cases[] = {
        {"tablet zero", {DeviceKind::Tablet, 2, 1024, 768, 1.0}, 0, 0},
        {"phone zero", {DeviceKind::Phone, 5, 568, 320, 2.0}, 0, 6},
        {"phone four", {DeviceKind::Phone, 5, 568, 320, 2.0}, 4, 4},
        {"negative", {DeviceKind::Tablet, 2, 1024, 768, 1.0}, -3, 0},
        {"past a byte", {DeviceKind::Tablet, 2, 1024, 768, 1.0}, 300, 255},
    };
    // The profile comes first because the padding of 0 is turned into 6 when SetPadding() runs,
    // not when it is read.
    for (const Case& test : cases) {
        SetDeviceProfile(test.profile);
        CQVGuiListBox list;
        // Large enough that even the clamped 255 stays below half the size and is not refused.
        list.SetExtent({0, 0, 600, 600});
        list.SetPadding(test.padding);
        EXPECT_EQ(list.GetPadding(), test.taken) << test.name;
    }
    // Once the padding is past half the inner size it is kept.
    CQVGuiListBox narrow;
    narrow.SetExtent({0, 0, 600, 600});
    narrow.SetPadding(250);
    // Shrinking the list does not touch the padding: 250 stays although it is now wider than the
    // whole list.
    narrow.SetExtent({0, 0, 100, 100});
    narrow.SetPadding(2);
    EXPECT_EQ(narrow.GetPadding(), 250);
}

TEST_F(CQVGuiListBoxTest, LayoutFieldsSetTheSideLoopingColourAndPrototype)
{
    struct Case {
        std::int32_t controlType;
        bool prototype;
    };
    const Case cases[] = {{4, true}, {5, true}, {6, true}, {7, true}, {8, true}, {9, false}, {0, false}};
    // Types 4 to 8 produce a prototype item; 9 and 0 do not.
    for (const Case& test : cases) {
        GffStruct proto;
        proto.fields = {GffField::Int32("CONTROLTYPE", test.controlType),
                        DataTools::GuiExtentField(GuiExtent{0, 0, 180, 24})};
        // The same layout name is written again on each pass with another prototype struct, and a
        // new panel loads it.
        AddLayout("harbourlog",
                  GuiPanelLayout{GuiExtent{0, 0, 400, 300},
                                 {},
                                 {GuiControlLayout{"LB_HARBOUR",
                                                   GuiExtent{10, 10, 240, 200},
                                                   4,
                                                   {},
                                                   {},
                                                   {GffField::UInt8("LEFTSCROLLBAR", 0), GffField::Int32("PADDING", 3),
                                                    GffField::Vector("COLOR", 0.25f, 0.5f, 1.0f),
                                                    GffField::UInt8("LOOPING", 1),
                                                    GffField::Struct("PROTOITEM", proto)}}}});
        CQVGuiPanel panel(m_director.get());
        panel.LoadLayout("harbourlog");
        CQVGuiListBox list;
        // The layout has no width for the bar, so it is given here before binding.
        list.SetScrollBarWidth(20, false);
        panel.BindControl(&list, "LB_HARBOUR", true);
        EXPECT_EQ(list.GetId(), 4);
        // LEFTSCROLLBAR is 0, so binding has to clear the flag, while LOOPING of 1 sets its own.
        EXPECT_EQ(list.GetListFlags() & CQVGuiListBox::kScrollBarLeft, 0u);
        EXPECT_NE(list.GetListFlags() & CQVGuiListBox::kLooping, 0u);
        EXPECT_EQ(list.GetPadding(), 3);
        EXPECT_EQ(list.GetBackgroundColour().y, 0.5f);
        // The type is kept in the flag bits even when no prototype is made for it, as with 9.
        EXPECT_EQ((list.GetListFlags() & CQVGuiListBox::kPrototypeTypeMask) >> CQVGuiListBox::kPrototypeTypeShift,
                  static_cast<std::uint32_t>(test.controlType));
        // An ASSERT, since the checks after it go through the prototype pointer.
        ASSERT_EQ(list.GetPrototype() != nullptr, test.prototype) << test.controlType;
        if (!test.prototype)
            continue;
        EXPECT_EQ(list.GetPrototype()->GetOwner(), &list);
        EXPECT_EQ(list.GetPrototype()->GetExtent(), (CQVGuiExtent{0, 0, 180, 24}));
        if (test.controlType == 7) {
            CQVGuiButtonToggle* toggle = list.GetPrototype()->AsButtonToggle();
            ASSERT_NE(toggle, nullptr);
            // The prototype struct has only a type and an extent, so the sound and the unselected
            // state are the toggle's own defaults.
            EXPECT_EQ(toggle->GetClickSound(), 3);
            EXPECT_FALSE(toggle->IsSelected());
        }
    }
}

} // namespace
} // namespace Zel::Test
