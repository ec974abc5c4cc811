// The touch reply list: its rows' geometry and drag hint, a still tap that
// chooses its row once, a drag that scrolls instead, and the gamepad's lit
// row; and the text a touch label keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "gui/GuiFixture.h"
#include "gui/hud/IosDialogReplies.h"
#include "platform/DeviceServices.h"

namespace Zel::Test {
namespace {

// With the flag set, each feed turns into two spaces, even at the end: five letters and two feeds
// make nine characters. Without it, feeds inside the text stay and those at the end are dropped.
TEST(TouchText, LineFeedsBecomeTwoSpacesAndTheTextStopsAt2048)
{
    struct Case {
        const char* name;
        std::string text;
        bool asSpaces;
        std::string kept;
    };
    // Chosen to meet the limit in the middle of a feed. After 2,046 characters there is still room
    // to take one more, and the feed adds both its spaces, giving 2,048; "more" is then left out.
    // Plain letters stop at 2,047.
    const std::string full(2046, 'a');
    const Case cases[] = {
        {"five letters and two feeds", "Tides\n\n", true, "Tides    "},
        {"the feeds at the end go", "Tides\n\n", false, "Tides"},
        {"a feed inside", "Low\ntide", false, "Low\ntide"},
        {"a feed after 2,046 characters fits", full + "\nmore", true, full + "  "},
        {"a longer text is cut", std::string(3000, 'b'), true, std::string(2047, 'b')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(ConvertTouchText(CExoText(c.text.c_str()), c.asSpaces).GetChars()), c.kept) << c.name;
}

// Puts one reply list in a full-screen panel and drives it through the director, so touches take
// the same path as real pointer input. The panel and the director get plain pointers; the fixture
// owns both objects and takes the panel off the director before freeing them.
class IosDialogRepliesTest : public GuiFixture {
protected:
    static constexpr std::int32_t kListLeft = 82;
    static constexpr std::int32_t kListTop = 150;

    void SetUp() override
    {
        GuiFixture::SetUp();
        // Set before the list is made, so that no row is lit unless a test connects a controller.
        SetGameControllerType(kGameControllerNone);
        m_panel = MakePanel({0, 0, 1024, 768});
        m_list = std::make_unique<IosDialogReplies>();
        m_list->SetExtent({kListLeft, kListTop, 860, 478});
        m_panel->AddControl(m_list.get());
        m_director->AddPanel(m_panel.get(), 0, false);
    }
    void TearDown() override
    {
        SetGameControllerType(kGameControllerNone);
        m_director->RemovePanel(m_panel.get());
        m_list.reset();
        m_panel.reset();
        GuiFixture::TearDown();
    }

    void SetRows(int count)
    {
        CExoArray<CExoText> rows;
        for (int row = 0; row < count; ++row)
            rows.Add(CExoText(("Reply " + std::to_string(row)).c_str()));
        m_list->SetReplies(rows);
    }
    // A press at the middle of the row's x, y pixels into the row, the
    // pointer moving by dy before the release.
    void Touch(std::int32_t row, std::int32_t dy, std::int32_t intoRow = 30)
    {
        const std::int32_t x = kListLeft + 430;
        const std::int32_t y = m_list->GetRowTop(row) + intoRow;
        m_director->HandleMouseMove(x, y);
        m_director->HandlePointerPress(false);
        m_director->HandleMouseMove(x, y + dy / 2);
        m_director->HandleMouseMove(x, y + dy);
        m_director->HandlePointerRelease();
    }
    // The hint's peaks over frames of a twentieth of a second.
    std::vector<float> HintPeaks()
    {
        std::vector<float> peaks;
        float before = 0.0f;
        bool rising = false;
        for (int frame = 0; frame < 100; ++frame) {
            m_list->Draw(0.05f);
            const float alpha = m_list->GetHintAlpha();
            if (alpha < before && rising)
                peaks.push_back(before);
            rising = alpha > before;
            before = alpha;
        }
        return peaks;
    }

    std::unique_ptr<RecordingPanel> m_panel;
    std::unique_ptr<IosDialogReplies> m_list;
};

TEST_F(IosDialogRepliesTest, FiveRowsFitAndEightScrollWithAHintThatPulsesTwice)
{
    SetRows(5);
    EXPECT_EQ(m_list->GetContentHeight(), 379);
    EXPECT_EQ(m_list->GetVisibleHeight(), 406);
    // The range is 15 although the list does not scroll: 379 of content fits into the visible 406,
    // and that comparison decides. Both ranges here are the content less 364, as in 628 - 364 =
    // 264.
    EXPECT_EQ(m_list->GetScrollRange(), 15);
    EXPECT_FALSE(m_list->IsScrollable());
    EXPECT_TRUE(HintPeaks().empty()) << "no hint on a list that fits";
    Touch(2, -40);
    EXPECT_EQ(m_list->GetScroll(), 0) << "a list that fits does not scroll";

    SetRows(8);
    EXPECT_EQ(m_list->GetContentHeight(), 628);
    EXPECT_EQ(m_list->GetScrollRange(), 264);
    EXPECT_TRUE(m_list->IsScrollable());
    const std::vector<float> peaks = HintPeaks();
    ASSERT_EQ(peaks.size(), 2u);
    for (const float peak : peaks)
        EXPECT_NEAR(peak, 0.75f, 0.01f);
    EXPECT_EQ(m_list->GetHintAlpha(), 0.0f) << "then gone";

    // Scrolling up is counted as negative, and the drag of 400 is stopped at the range of 264.
    Touch(4, -400);
    EXPECT_EQ(m_list->GetScroll(), -264) << "dragged up as far as the content goes";
    EXPECT_EQ(m_list->TakeChosenReply(), -1);
}

TEST_F(IosDialogRepliesTest, AStillTapChoosesItsRowOnceAndADragChoosesNothing)
{
    SetRows(8);
    Touch(1, 0);
    EXPECT_EQ(m_list->TakeChosenReply(), 1);
    EXPECT_EQ(m_list->TakeChosenReply(), -1) << "taken once";

    // The limit lies between 10 and 11 pixels. The drag goes down from the top, where the list
    // cannot move, so the choice must be refused because of the distance travelled and not because
    // the list scrolled.
    Touch(2, 11);
    EXPECT_EQ(m_list->TakeChosenReply(), -1) << "an 11-pixel drag is a scroll";
    EXPECT_EQ(m_list->GetScroll(), 0) << "dragged down at the top";
    Touch(2, 10);
    EXPECT_EQ(m_list->TakeChosenReply(), 2) << "10 pixels is still a tap";
}

TEST_F(IosDialogRepliesTest, TheGamepadLightsARowThatABlankTapTakes)
{
    SetGameControllerType(kGameControllerBasic);
    SetRows(8);
    EXPECT_EQ(m_list->GetHighlightedRow(), 0) << "row 0 lit with a controller connected";
    m_list->HandleInputEvent(GuiEvent::kUp, true);
    EXPECT_EQ(m_list->GetHighlightedRow(), 0);
    // Seven presses reach row 7 from row 0, and the other two must neither wrap round nor run past
    // the end.
    for (int press = 0; press < 9; ++press)
        m_list->HandleInputEvent(GuiEvent::kDown, true);
    EXPECT_EQ(m_list->GetHighlightedRow(), 7) << "down on the last row stays there";
    // The list moves just far enough to show the lit row, 17 pixels short of its full range of
    // 264.
    EXPECT_EQ(m_list->GetScroll(), -247) << "the last row brought to the band's bottom";
    m_list->HandleInputEvent(GuiEvent::kUp, false);
    EXPECT_EQ(m_list->GetHighlightedRow(), 7) << "releases do nothing";

    // Between two rows lies no row: the press keeps the lit one.
    Touch(6, 0, 76);
    // Rows are 83 pixels apart, from (628 - 379) / 3, and the press was 76 pixels below the top of
    // row 6, in the gap before row 7. The choice is therefore the lit row and not the nearest one
    // above.
    EXPECT_EQ(m_list->TakeChosenReply(), 7);
}

} // namespace
} // namespace Zel::Test
