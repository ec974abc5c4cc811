// Panels built from GUI layout resources: the top-level fields, binding
// controls by tag and ID, linking focus neighbours, and where a panel is
// drawn and hit.
#include <gtest/gtest.h>

#include "gui/CQVGuiBorder.h"
#include "gui/GuiFixture.h"
#include "platform/DisplayMetrics.h"

namespace Zel::Test {
namespace {

using DataTools::GffField;
using DataTools::GuiControlLayout;
using DataTools::GuiPanelLayout;

// These tests write their layouts with AddLayout() and load them into panels made on m_director.
// Some change the device profile, which is why it is reset afterwards.
class CQVGuiPanelLayoutTest : public GuiFixture {
protected:
    void TearDown() override
    {
        ResetDeviceProfile();
        GuiFixture::TearDown();
    }
};

TEST_F(CQVGuiPanelLayoutTest, TheTopLevelFieldsGiveExtentColourAndClampedAlpha)
{
    struct Case {
        GffField alpha;
        float expected;
    };
    // Alpha is held to the range 0 to 1. The integer case uses 0 on purpose: if it were converted
    // instead of ignored, the alpha would be 0 and not the default 1.
    const Case cases[] = {
        {GffField::Float("ALPHA", 1.7f), 1.0f},
        {GffField::Float("ALPHA", -0.2f), 0.0f},
        {GffField::Float("ALPHA", 0.5f), 0.5f},
        // Another field type counts as absent.
        {GffField::Int32("ALPHA", 0), 1.0f},
    };
    for (const Case& test : cases) {
        AddLayout("quaysign", GuiPanelLayout{DataTools::GuiExtent{10, 20, 300, 200},
                                             {test.alpha, DataTools::GuiColourField("COLOR", {0.5f, 0.25f, 0.0f})},
                                             {}});
        CQVGuiPanel panel(m_director.get());
        panel.LoadLayout("quaysign");
        EXPECT_FLOAT_EQ(panel.GetAlpha(), test.expected);
        EXPECT_EQ(panel.GetExtent(), (CQVGuiExtent{10, 20, 300, 200}));
        EXPECT_FLOAT_EQ(panel.GetColour().y, 0.25f);
        // The layout stays held after loading, because BindControl() still reads from it;
        // ReleaseLayout() ends that.
        EXPECT_TRUE(panel.HasFlags(CQVGuiPanelFlags::kPositioned | CQVGuiPanelFlags::kLayoutHeld));
    }
}

TEST_F(CQVGuiPanelLayoutTest, AWrongTypedColourOrAMissingLayoutKeepsTheDefaults)
{
    AddLayout("quaysign", GuiPanelLayout{DataTools::GuiExtent{0, 0, 50, 50}, {GffField::Int32("COLOR", 7)}, {}});
    CQVGuiPanel panel(m_director.get());
    panel.LoadLayout("quaysign");
    // A layout that was found but gives no usable colour leaves -1 in the components, unlike the 0
    // of a panel whose layout is missing.
    EXPECT_FLOAT_EQ(panel.GetColour().x, -1.0f);
    EXPECT_FLOAT_EQ(panel.GetColour().z, -1.0f);

    CQVGuiPanel missing(m_director.get());
    CQVGuiNavigable control;
    missing.LoadLayout("nosuchpanel");
    // Binding without a layout still makes the panel the control's owner, but there is no struct
    // to take an ID from, so the ID stays -1.
    missing.BindControl(&control, "BTN_GO", true);
    EXPECT_EQ(missing.GetExtent(), CQVGuiExtent{});
    EXPECT_FLOAT_EQ(missing.GetColour().x, 0.0f);
    EXPECT_TRUE(missing.HasFlags(CQVGuiPanelFlags::kPositioned));
    EXPECT_FALSE(missing.HasFlags(CQVGuiPanelFlags::kLayoutHeld));
    EXPECT_EQ(control.GetId(), -1);
    EXPECT_EQ(control.GetOwner(), &missing);
}

TEST_F(CQVGuiPanelLayoutTest, ABorderStructBeatsTheBackgroundName)
{
    AddLayout("withborder", GuiPanelLayout{DataTools::GuiExtent{0, 0, 120, 80},
                                           {DataTools::GuiBorderField("BORDER", {"", "", "quay_fill", 0, 4}),
                                            GffField::ResName("BACKGROUND", "quay_back")},
                                           {}});
    AddLayout("background", GuiPanelLayout{DataTools::GuiExtent{0, 0, 120, 80},
                                           {GffField::ResName("BACKGROUND", "quay_back")},
                                           {}});
    CQVGuiPanel bordered(m_director.get());
    bordered.LoadLayout("withborder");
    // Both fields are present here, so the fill shows which of them was taken.
    EXPECT_EQ(bordered.GetBorder().GetStyle().GetFill(), CResName("quay_fill"));
    EXPECT_EQ(bordered.GetBorder().GetStyle().GetStoredDimension(), 4);
    EXPECT_EQ(bordered.GetBorder().GetExtent(), (CQVGuiExtent{0, 0, 120, 80}));

    CQVGuiPanel plain(m_director.get());
    plain.LoadLayout("background");
    // A background name on its own becomes the fill of the panel's border.
    EXPECT_EQ(plain.GetBorder().GetStyle().GetFill(), CResName("quay_back"));
}

TEST_F(CQVGuiPanelLayoutTest, APhoneSizedScreenPrefersTheLayoutWithTheXPrefix)
{
    AddLayout("confirm", GuiPanelLayout{DataTools::GuiExtent{0, 0, 100, 100}, {}, {}});
    AddLayout("xconfirm", GuiPanelLayout{DataTools::GuiExtent{0, 0, 200, 100}, {}, {}});
    AddLayout("notice", GuiPanelLayout{DataTools::GuiExtent{0, 0, 300, 100}, {}, {}});
    // The name is chosen while the layout loads, so the profile is set before LoadLayout(). The
    // three widths, 100, 200 and 300, tell which layout was read.
    SetDeviceProfile({DeviceKind::Phone, 0, 568, 320, 2.0});
    CQVGuiPanel confirm(m_director.get());
    confirm.LoadLayout("confirm");
    EXPECT_EQ(confirm.GetExtent().width, 200);
    CQVGuiPanel notice(m_director.get());
    // There is no "xnotice", so the plain name is used even on the phone.
    notice.LoadLayout("notice");
    EXPECT_EQ(notice.GetExtent().width, 300);

    ResetDeviceProfile();
    CQVGuiPanel desktop(m_director.get());
    desktop.LoadLayout("confirm");
    EXPECT_EQ(desktop.GetExtent().width, 100);
}

TEST_F(CQVGuiPanelLayoutTest, ControlsGoIntoTheArrayAtTheirIds)
{
    // The number after each extent is the control's ID, and the next one, where given, its
    // parent's ID: the child names 5, and the orphan names 3, which no control has.
    AddLayout("ledger", GuiPanelLayout{DataTools::GuiExtent{0, 0, 400, 300},
                                       {},
                                       {GuiControlLayout{"BTN_FIVE", DataTools::GuiExtent{5, 6, 70, 20}, 5},
                                        GuiControlLayout{"BTN_FAR", DataTools::GuiExtent{0, 0, 1, 1}, 1024},
                                        GuiControlLayout{"LBL_CHILD", DataTools::GuiExtent{1, 1, 5, 5}, 6, 5},
                                        GuiControlLayout{"LBL_ORPHAN", DataTools::GuiExtent{1, 1, 5, 5}, 7, 3},
                                        // The first struct with the tag wins.
                                        GuiControlLayout{"BTN_FIVE", DataTools::GuiExtent{0, 0, 9, 9}, 2}}});
    CQVGuiPanel panel(m_director.get());
    CQVGuiNavigable five;
    CQVGuiNavigable far;
    CQVGuiControl child;
    CQVGuiControl orphan;
    panel.LoadLayout("ledger");
    // Bound before its child, so that slot 5 is filled when the child looks for its parent.
    panel.BindControl(&five, "BTN_FIVE", true);
    panel.BindControl(&far, "BTN_FAR", true);
    panel.BindControl(&child, "LBL_CHILD", true);
    panel.BindControl(&orphan, "LBL_ORPHAN", true);

    // The later BTN_FIVE struct has another extent and ID 2; neither is taken, so slot 2 stays
    // empty as well.
    EXPECT_EQ(five.GetExtent(), (CQVGuiExtent{5, 6, 70, 20}));
    // The array reaches just past the highest stored ID, 7 + 1 = 8, and the unused slots below
    // hold null.
    EXPECT_EQ(panel.GetControlCount(), 8);
    for (std::int32_t index = 0; index < 5; ++index)
        EXPECT_EQ(panel.GetControl(index), nullptr) << index;
    EXPECT_EQ(panel.GetControl(5), &five);
    // An index equal to the count gives null.
    EXPECT_EQ(panel.GetControl(8), nullptr);
    // Past 1023 an ID is not stored.
    EXPECT_EQ(far.GetId(), 1024);
    EXPECT_EQ(child.GetParent(), &five);
    EXPECT_EQ(five.HasChild(&child), 1);
    // The missing parent leaves the pointer null, but the orphan is still stored at its own ID.
    EXPECT_EQ(orphan.GetParent(), nullptr);
}

TEST_F(CQVGuiPanelLayoutTest, ReleasingTheLayoutLinksNeighboursByIdAndIsDoneOnce)
{
    AddLayout("ledger",
              GuiPanelLayout{DataTools::GuiExtent{0, 0, 400, 300},
                             {},
                             {GuiControlLayout{"BTN_A", DataTools::GuiExtent{}, 0, {}, DataTools::GuiMoveTo{1, 1, -1, {}}},
                              GuiControlLayout{"BTN_B", DataTools::GuiExtent{}, 1, {}, DataTools::GuiMoveTo{0, 0, 9, 1}},
                              GuiControlLayout{"BTN_C", DataTools::GuiExtent{}, 2}}});
    CQVGuiPanel panel(m_director.get());
    CQVGuiNavigable a;
    CQVGuiNavigable b;
    CQVGuiNavigable c;
    panel.LoadLayout("ledger");
    panel.BindControl(&a, "BTN_A", true);
    panel.BindControl(&b, "BTN_B", true);
    panel.BindControl(&c, "BTN_C", true);
    // Neighbours are looked up by ID only now, when all three controls are bound, so BTN_A can
    // name BTN_B although it was bound first.
    panel.ReleaseLayout();
    EXPECT_FALSE(panel.HasFlags(CQVGuiPanelFlags::kLayoutHeld));

    EXPECT_EQ(a.GetNeighbor(CQVGuiNavigable::kLeft), &b);
    // An ID of -1 means no neighbour.
    EXPECT_EQ(a.GetNeighbor(CQVGuiNavigable::kUp), nullptr);
    // MOVETO without DOWN, and no MOVETO at all, point at control 0.
    EXPECT_EQ(a.GetNeighbor(CQVGuiNavigable::kDown), &a);
    // No control has ID 9, so the link is null.
    EXPECT_EQ(b.GetNeighbor(CQVGuiNavigable::kUp), nullptr);
    EXPECT_EQ(b.GetNeighbor(CQVGuiNavigable::kDown), &b);
    EXPECT_EQ(c.GetNeighbor(CQVGuiNavigable::kRight), &a);
    // The four directions are 0 to 3; another value gives null instead of reading past the links.
    EXPECT_EQ(c.GetNeighbor(4), nullptr);

    // The layout linked this direction to BTN_A. If the second release linked again, it would undo
    // the change made here.
    c.SetNeighbor(CQVGuiNavigable::kRight, &b);
    panel.ReleaseLayout();
    EXPECT_EQ(c.GetNeighbor(CQVGuiNavigable::kRight), &b);
}

TEST_F(CQVGuiPanelLayoutTest, APanelPastTheScreenEdgeIsNotDrawnButIsStillHit)
{
    std::vector<std::unique_ptr<CQVGuiControl>> controls;
    // The right edge is 925 + 100 = 1025, one pixel past the 1024-wide screen.
    auto panel = MakePanel({925, 0, 100, 100});
    // Draws nothing itself; records that the panel drew it.
    struct DrawCounter : CQVGuiControl {
        void Draw(float) override { ++draws; }
        int draws = 0;
    };
    DrawCounter& counter = Place<DrawCounter>(controls, *panel, {0, 0, 100, 100});
    m_director->AddPanel(panel.get(), 0, false);
    m_director->Render(0.0f);
    EXPECT_EQ(counter.draws, 0);
    // Edges are inside.
    EXPECT_EQ(panel->HitTest(1025, 100), &counter);
    EXPECT_EQ(panel->HitTest(1026, 100), nullptr);

    // Now the right edge is 1024, exactly on the screen's edge, and the panel is drawn.
    panel->SetExtent({924, 0, 100, 100});
    m_director->Render(0.0f);
    EXPECT_EQ(counter.draws, 1);
}

TEST_F(CQVGuiPanelLayoutTest, AnUnpositionedPanelIsHitOnTheCentredFrame)
{
    std::vector<std::unique_ptr<CQVGuiControl>> controls;
    CQVGuiPanel panel(m_director.get());
    // Until the flag is set, a 640 x 480 panel is hit where the centred frame puts it, from (192,
    // 144). The point (197, 149) is therefore (5, 5) on the panel.
    panel.SetExtent({0, 0, 640, 480});
    CQVGuiControl& control = Place<CQVGuiControl>(controls, panel, {0, 0, 10, 10});
    // The frame starts at ((1024 - 640) / 2, (768 - 480) / 2).
    EXPECT_EQ(panel.HitTest(197, 149), &control);
    EXPECT_EQ(panel.HitTest(5, 5), nullptr);
    // With the flag the panel's own extent counts, so the same control is hit at (5, 5) directly.
    panel.AddFlags(CQVGuiPanelFlags::kPositioned);
    EXPECT_EQ(panel.HitTest(5, 5), &control);
}

TEST_F(CQVGuiPanelLayoutTest, ResolutionNamesFollowTheDrawingHeight)
{
    struct Case {
        std::int32_t height;
        const char* name;
    };
    // The name is that of the greatest listed height not above the given one. The cases test both
    // sides of a step: 767 still gives 800x600 and 768 the next name.
    const Case cases[] = {{600, "800x600"},    {767, "800x600"},     {768, "1024x768"},   {960, "1280x960"},
                          {1024, "1280x1024"}, {1199, "1280x1024"}, {1200, "1600x1200"}};
    for (const Case& test : cases)
        EXPECT_EQ(CQVGuiPanel::GetResolutionName(test.height), CExoText(test.name)) << test.height;
}

} // namespace
} // namespace Zel::Test
