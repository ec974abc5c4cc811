// What a list box shows, in an offscreen window: the rows inside its inner
// rectangle over the background colour, a text taller than the list
// scrolled line by line, and the touch hint of the top panel's lists.
#include <gtest/gtest.h>

#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"
#include "render/textures/TextureLoading.h"
#include "GuiDrawTestSupport.h"

namespace {

const Vector kWhite{1.0f, 1.0f, 1.0f};

class CQVGuiListBoxDrawTest : public GuiDrawTest::Fixture {
protected:
    void SetUp() override
    {
        GuiDrawTest::Fixture::SetUp();
        WriteFonts();
        WritePicture("gl_red", 16, 16, 255, 0, 0);
        WritePicture("gl_green", 16, 16, 0, 255, 0);
        Publish();
    }

    // A label of the height, filled with the picture.
    static CQVGuiLabel* Row(const char* picture, std::int32_t height)
    {
        auto* label = new CQVGuiLabel();
        label->SetStyle({0, 0, 40, height}, CQVGuiTextInfo(), GuiDrawTest::FillStyle(picture), 1.0f);
        return label;
    }
};

TEST_F(CQVGuiListBoxDrawTest, RowsDrawInsideTheInnerRectangleOverTheBackground)
{
    CQVGuiListBox list;
    list.SetListFlag(CQVGuiListBox::kScrollBarLeft, false);
    list.SetExtent({0, 0, 60, 60});
    list.SetScrollBarWidth(10, true);
    std::vector<CQVGuiControl*> rows{Row("gl_red", 10), Row("gl_green", 10)};
    for (int index = 0; index < 6; ++index)
        rows.push_back(Row(nullptr, 10));
    list.SetItems(rows, true, false, false);
    ServicePendingTextures();
    // Six rows of 10 fit the 60-px inner rectangle.
    EXPECT_EQ(list.GetRowsPerPage(), 6);

    struct Case {
        std::int32_t event;
        int red5, green5, red15, green15;
    };
    // The background is black; one step down puts the green row on top and
    // the red one above the inner rectangle, not drawn.
    for (const Case& test : {Case{-1, 255, 0, 0, 255}, Case{GuiEvent::kWheelToward, 0, 255, 0, 0}}) {
        if (test.event >= 0)
            list.HandleInputEvent(test.event, true);
        BeginFrame();
        list.Draw(0.0f);
        EndFrame();
        EXPECT_TRUE(GuiDrawTest::ColourAt(20, 5, test.red5, test.green5, 0)) << test.event;
        EXPECT_TRUE(GuiDrawTest::ColourAt(20, 15, test.red15, test.green15, 0)) << test.event;
    }
}

TEST_F(CQVGuiListBoxDrawTest, ATextTallerThanTheListScrollsByItsLines)
{
    // Large fonts: 16-px lines. 500 px of text in a 200-px list is 12.5
    // lines a page; 12.5 x 500 / 200 rounds up to 32 lines, of which 12
    // show: 21 positions of one line each.
    Options().fontSize = 2;
    CQVGuiListBox list;
    list.SetExtent({0, 0, 300, 200});
    auto* text = new CQVGuiLabel();
    text->SetStyle({0, 0, 280, 500},
                   CQVGuiTextInfo(CExoText("The ferry to Marrowby Quay leaves at the second bell."), "dialogfont16x16",
                                  kWhite, 9, 1.0f),
                   CQVGuiBorderInfo(), 1.0f);
    ServicePendingTextures();
    ASSERT_EQ(text->GetText().GetLineHeight(), 16);
    list.SetItems(std::vector<CQVGuiControl*>{text}, true, false, false);
    ASSERT_TRUE(list.IsTallItemMode());
    EXPECT_FLOAT_EQ(list.GetLineFactor(), 12.5f);
    EXPECT_EQ(list.GetLinePositionCount(), 21);

    struct Step {
        std::int32_t event;
        std::int32_t position, top;
    };
    const Step steps[] = {
        {GuiEvent::kDown, 2, -16},
        {GuiEvent::kWheelToward, 3, -32},
        {GuiEvent::kPageDown, 15, -224},
        {GuiEvent::kPageDown, 21, 200 - 500},
        {GuiEvent::kDown, 21, 200 - 500},
        {GuiEvent::kPageUp, 9, -128},
        {GuiEvent::kScrollUp, 8, -112},
    };
    for (const Step& step : steps) {
        list.HandleInputEvent(step.event, true);
        EXPECT_EQ(list.GetLinePosition(), step.position) << step.event;
        EXPECT_EQ(list.GetItem(0)->GetExtent().top, step.top) << step.event;
    }
    // The bar runs from 0 at the top to its maximum, the overhang plus one, at the bottom.
    list.HandleInputEvent(GuiEvent::kPageDown, true);
    list.HandleInputEvent(GuiEvent::kPageDown, true);
    EXPECT_EQ(list.GetScrollBar().GetCurrentValue(), 301);

    // Without a text's lines, the item moves a page at a time.
    CQVGuiListBox pages;
    pages.SetExtent({0, 0, 300, 200});
    auto* tall = new CQVGuiControl();
    tall->SetExtent({0, 0, 280, 500});
    pages.SetItems(std::vector<CQVGuiControl*>{tall}, true, false, false);
    EXPECT_EQ(pages.GetLinePositionCount(), 3);
    pages.HandleInputEvent(GuiEvent::kDown, true);
    EXPECT_EQ(tall->GetExtent().top, -200);
}

TEST_F(CQVGuiListBoxDrawTest, OnlyTheTopPanelsListsShowTheTouchHint)
{
    CQVGuiPanel lower(&Director());
    CQVGuiPanel upper(&Director());
    lower.AddFlags(CQVGuiPanelFlags::kPositioned);
    upper.AddFlags(CQVGuiPanelFlags::kPositioned);
    CQVGuiListBox below;
    CQVGuiListBox above;
    for (auto [panel, list] : {std::pair{&lower, &below}, std::pair{&upper, &above}}) {
        panel->AddControl(list);
        list->SetExtent({0, 0, 60, 60});
        std::vector<CQVGuiControl*> rows;
        for (int index = 0; index < 8; ++index)
            rows.push_back(Row(nullptr, 10));
        list->SetItems(rows, true, false, false);
    }
    Director().AddPanel(&lower, 0, false);
    Director().AddPanel(&upper, 0, false);
    BeginFrame();
    below.Draw(0.25f);
    above.Draw(0.25f);
    EndFrame();
    EXPECT_EQ(below.GetTouchHintTime(), 0.0f);
    EXPECT_EQ(above.GetTouchHintTime(), 0.25f);
    // Centred on the list, no larger than it.
    EXPECT_EQ(above.GetTouchHint().GetExtent(), (CQVGuiExtent{0, 0, 60, 60}));
    Director().RemovePanel(&upper);
    Director().RemovePanel(&lower);
}

} // namespace
