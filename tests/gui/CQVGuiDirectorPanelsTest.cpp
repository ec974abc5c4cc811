// The director's panel bookkeeping: adding, the modal stack, visibility and
// the deferred removals its frame passes carry out.
#include <gtest/gtest.h>

#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiEditbox.h"
#include "gui/CQVGuiLabel.h"
#include "gui/GuiFixture.h"
#include "gui/GuiPulse.h"
#include "platform/DisplayMetrics.h"

namespace Zel::Test {
namespace {

// Follows panels through the director: a panel is added with mode flags, shown or hidden by what
// lies above it, and taken out at once or through a pending flag that Update and Render act on.
// The tests check that the panel list, modal stack, focus and control pointers agree after such
// steps. Panels from MakePanel belong to the test, so removal only unlists them, whereas
// DeleteLater hands destruction to the director. The last tests turn to the background label, the
// pulse that drawing advances and the font names.
class CQVGuiDirectorPanelsTest : public GuiFixture {};

TEST_F(CQVGuiDirectorPanelsTest, AddingTwiceActivatesOnceAndReAddingCancelsAPendingRemoval)
{
    auto panel = MakePanel({0, 0, 100, 100});
    m_director->AddPanel(panel.get(), 0, false);
    m_director->AddPanel(panel.get(), 0, false);
    EXPECT_EQ(m_director->GetPanels().size(), 1u);
    EXPECT_EQ(panel->activations, 1);

    // Leaves a removal pending. Adding the panel again must clear it, or the Update and Render
    // below would take the panel out. It also activates the panel a second time and can change its
    // mode, here to modal.
    panel->RemoveLater();
    m_director->AddPanel(panel.get(), CQVGuiDirector::kAddModal, false);
    EXPECT_EQ(panel->activations, 2);
    EXPECT_EQ(panel->GetFlags() & CQVGuiPanelFlags::kRemovalBits, 0);
    EXPECT_TRUE(m_director->IsModal(panel.get()));
    m_director->Update(0.1f);
    m_director->Render(0.1f);
    EXPECT_EQ(m_director->HasPanel(panel.get()), 1);
}

TEST_F(CQVGuiDirectorPanelsTest, AFullScreenPanelHidesEveryPanelBelowItButNotAModalAbove)
{
    auto lowest = MakePanel({0, 0, 50, 50});
    auto lowerFullScreen = MakePanel({0, 0, 1024, 768});
    auto fullScreen = MakePanel({0, 0, 1024, 768});
    auto dialog = MakePanel({100, 100, 50, 50});
    m_director->AddPanel(lowest.get(), 0, false);
    m_director->AddPanel(lowerFullScreen.get(), CQVGuiDirector::kAddFullScreen, false);
    m_director->AddPanel(dialog.get(), CQVGuiDirector::kAddModal, false);
    // Added after the dialog, yet the dialog stays visible: a modal panel counts as above the
    // full-screen ones whatever the order of adding. The lower full-screen panel is hidden but
    // still counted, which gives 2.
    m_director->AddPanel(fullScreen.get(), CQVGuiDirector::kAddFullScreen, false);

    EXPECT_FALSE(lowest->HasFlags(CQVGuiPanelFlags::kVisible));
    EXPECT_FALSE(lowerFullScreen->HasFlags(CQVGuiPanelFlags::kVisible));
    EXPECT_TRUE(fullScreen->HasFlags(CQVGuiPanelFlags::kVisible));
    EXPECT_TRUE(dialog->HasFlags(CQVGuiPanelFlags::kVisible));
    EXPECT_EQ(m_director->GetBackgroundName(), CExoText("1024x768back"));
    EXPECT_EQ(m_director->GetFullScreenCount(), 2);

    // A hidden full-screen panel covers nothing.
    fullScreen->SetShown(false);
    EXPECT_TRUE(lowerFullScreen->HasFlags(CQVGuiPanelFlags::kVisible));
    EXPECT_FALSE(lowest->HasFlags(CQVGuiPanelFlags::kVisible));
}

// Records the focus calls it gets.
class FocusRecorder : public CQVGuiNavigable {
public:
    void SetFocus(bool focused) override
    {
        calls.push_back(focused);
        CQVGuiNavigable::SetFocus(focused);
    }
    std::vector<bool> calls;
};

TEST_F(CQVGuiDirectorPanelsTest, RemovingTheTopModalRefocusesTheNextOneButRemovingOneBelowDoesNot)
{
    std::vector<std::unique_ptr<CQVGuiControl>> controls;
    auto bottom = MakePanel({0, 0, 100, 100});
    auto middle = MakePanel({0, 0, 100, 100});
    auto top = MakePanel({0, 0, 100, 100});
    FocusRecorder& bottomButton = Place<FocusRecorder>(controls, *bottom, {0, 0, 10, 10});
    FocusRecorder& middleButton = Place<FocusRecorder>(controls, *middle, {0, 0, 10, 10});
    for (CQVGuiPanel* panel : {bottom.get(), middle.get(), top.get()})
        m_director->AddPanel(panel, CQVGuiDirector::kAddModal, false);
    // Passing false must not call SetFocus here: the check after the removal expects middleButton
    // to have exactly one call, the one RemovePanel causes.
    bottom->SetFocusedControl(&bottomButton, false);
    middle->SetFocusedControl(&middleButton, false);

    EXPECT_EQ(m_director->RemovePanel(top.get()), 1);
    EXPECT_EQ(m_director->GetTopModalPanel(), middle.get());
    EXPECT_EQ(middleButton.calls, std::vector<bool>{true});

    // With top back above it, middle can leave without changing the top of the stack, so no focus
    // moves and bottomButton hears nothing.
    m_director->AddPanel(top.get(), CQVGuiDirector::kAddModal, false);
    EXPECT_EQ(m_director->RemovePanel(middle.get()), 1);
    EXPECT_EQ(m_director->GetModalStack(), (std::vector<CQVGuiPanel*>{bottom.get(), top.get()}));
    EXPECT_TRUE(bottomButton.calls.empty());
    EXPECT_EQ(m_director->RemovePanel(middle.get()), 0);
}

TEST_F(CQVGuiDirectorPanelsTest, ARemovalAfterTheDrawSurvivesTheUpdatePassAndGoesInTheDraw)
{
    auto panel = MakePanel({0, 0, 100, 100});
    m_director->AddPanel(panel.get(), 0, false);
    // The argument true makes the removal wait for the draw, so Update leaves the panel alone and
    // Render takes it out and clears the flag.
    panel->RemoveLater(true);
    m_director->Update(0.1f);
    EXPECT_EQ(m_director->HasPanel(panel.get()), 1);
    m_director->Render(0.1f);
    EXPECT_EQ(m_director->HasPanel(panel.get()), 0);
    EXPECT_EQ(panel->GetFlags() & CQVGuiPanelFlags::kRemovalBits, 0);
}

// Counts its destructions through a flag its test owns.
class CountedPanel : public CQVGuiPanel {
public:
    CountedPanel(CQVGuiDirector* director, int& deletions) : CQVGuiPanel(director), m_deletions(deletions) {}
    ~CountedPanel() override { ++m_deletions; }

private:
    int& m_deletions;
};

TEST_F(CQVGuiDirectorPanelsTest, ADeletionStaysPendingThroughALaterRemoveAndDestroysThePanelOnce)
{
    int deletions = 0;
    // Held by a raw pointer because DeleteLater makes the director destroy the panel; an owner in
    // the test would delete it a second time.
    auto* panel = new CountedPanel(m_director.get(), deletions);
    m_director->AddPanel(panel, 0, false);
    panel->DeleteLater();
    // The later, weaker request must neither replace nor join the pending deletion. Both passes
    // then run, so a second deletion would show in the count.
    panel->RemoveLater();
    EXPECT_EQ(panel->GetFlags() & CQVGuiPanelFlags::kRemovalBits, CQVGuiPanelFlags::kDeletePending);
    m_director->Update(0.1f);
    m_director->Render(0.1f);
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(m_director->GetPanels().empty());
}

TEST_F(CQVGuiDirectorPanelsTest, RemovingOrDestroyingLeavesNoDirectorPointerIntoThePanel)
{
    std::vector<std::unique_ptr<CQVGuiControl>> controls;
    auto panel = MakePanel({0, 0, 100, 100});
    CQVGuiNavigable& button = Place<CQVGuiNavigable>(controls, *panel, {10, 10, 20, 20});
    CQVGuiEditbox& box = Place<CQVGuiEditbox>(controls, *panel, {40, 10, 20, 20});
    m_director->AddPanel(panel.get(), 0, false);
    // The point is inside the button, so the move, the press and SetDraggedControl aim the hover,
    // capture, press and drag pointers at it, while the separate edit box becomes the active one.
    m_director->HandleMouseMove(15, 15);
    m_director->HandlePointerPress(false);
    m_director->SetDraggedControl(&button);
    box.TakeFocus();
    ASSERT_EQ(m_director->GetCapturedControl(), &button);
    ASSERT_EQ(m_director->GetPressedControl(), &button);

    m_director->RemovePanel(panel.get());
    for (const CQVGuiControl* pointer :
         {m_director->GetHoveredControl(), m_director->GetCapturedControl(), m_director->GetPressedControl(),
          m_director->GetLastPressedControl(), m_director->GetDraggedControl(),
          static_cast<CQVGuiControl*>(m_director->GetActiveEditbox())})
        EXPECT_EQ(pointer, nullptr);

    // A listed panel destroyed by its owner leaves the list, and its
    // controls leave no pointer behind either.
    m_director->AddPanel(panel.get(), 0, false);
    m_director->HandleMouseMove(15, 15);
    ASSERT_EQ(m_director->GetHoveredControl(), &button);
    // The controls go while their panel is still listed, then the panel goes without a call to
    // RemovePanel. The closing Render would run into any pointer left behind.
    controls.clear();
    EXPECT_EQ(m_director->GetHoveredControl(), nullptr);
    panel.reset();
    EXPECT_TRUE(m_director->GetPanels().empty());
    m_director->Render(0.1f);
}

TEST_F(CQVGuiDirectorPanelsTest, TheBackgroundIsPlacedByItsNameAndTheDrawingWidth)
{
    auto panel = MakePanel({0, 0, 1024, 768});
    m_director->AddPanel(panel.get(), CQVGuiDirector::kAddFullScreen, false);
    m_director->Render(0.0f);
    ASSERT_NE(m_director->GetBackgroundLabel(), nullptr);
    EXPECT_EQ(m_director->GetBackgroundLabel()->GetExtent(), (CQVGuiExtent{0, 0, 1024, 768}));
    EXPECT_EQ(m_director->GetBackgroundLabel()->GetBorder().GetStyle().GetFill(), CResName("1024x768back"));

    // A drawing area 1,099 wide, wider than the layouts: a larger picture,
    // centred, its top above the screen.
    SetDeviceProfile({DeviceKind::Tablet, 0, 1194, 834, 2.0});
    panel->SetBackgroundIndex(1);
    m_director->UpdateVisibility();
    m_director->Render(0.0f);
    // The width comes from 768 * 1194 / 834, about 1099. Centring then gives (1099 - 1638) / 2 =
    // -269 and (768 - 1228) / 2 = -230, with the fraction dropped.
    EXPECT_EQ(m_director->GetBackgroundLabel()->GetExtent(), (CQVGuiExtent{-269, -230, 1638, 1228}));
    EXPECT_EQ(m_director->GetBackgroundLabel()->GetBorder().GetStyle().GetFill(), CResName("1024x768store"));
    // The "vossic" pictures fill the screen.
    panel->SetBackgroundIndex(2);
    m_director->UpdateVisibility();
    m_director->Render(0.0f);
    EXPECT_EQ(m_director->GetBackgroundLabel()->GetExtent(), (CQVGuiExtent{0, 0, 1024, 768}));
    ResetDeviceProfile();

    // A new screen size makes the label again.
    m_director->SetScreenSize(800, 600);
    EXPECT_EQ(m_director->GetBackgroundLabel(), nullptr);
}

TEST_F(CQVGuiDirectorPanelsTest, TheDrawPassMovesTheGuiPulseOn)
{
    // Render adds its frame times up, so 0.75 s in two steps reaches 0.4 and 1.5 s in all reaches
    // 1. The reset gives a known start, as the pulse is held outside the director.
    ResetGuiPulse();
    m_director->Render(0.375f);
    m_director->Render(0.375f);
    EXPECT_NEAR(GetGuiPulseAlpha(), 0.4f, 1e-5f);
    m_director->Render(0.75f);
    EXPECT_NEAR(GetGuiPulseAlpha(), 1.0f, 1e-5f);
}

TEST_F(CQVGuiDirectorPanelsTest, FontNamesTakeTheSizeLetterOfTheOption)
{
    struct Case {
        std::uint8_t fontSize;
        const char* name;
        const char* resolved;
    };
    // A name holds at most 16 letters: dialogfont16x16 has 15, so the size letter just fits, while
    // sixteen_letters_ is already full. fnt_console has room and still stays as it is.
    const Case cases[] = {
        {1, "dialogfont16x16", "dialogfont16x16a"},
        {2, "dialogfont16x16", "dialogfont16x16b"},
        {1, "fnt_console", "fnt_console"},
        // No room left for the letter: used as it is.
        {1, "sixteen_letters_", "sixteen_letters_"},
    };
    for (const Case& test : cases) {
        Options().fontSize = test.fontSize;
        CExoText name(test.name);
        m_director->ResolveFontName(name);
        EXPECT_EQ(name, CExoText(test.resolved)) << test.name;
    }
}

} // namespace
} // namespace Zel::Test
