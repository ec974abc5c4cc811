// The character-generation hub and its custom path: where the sub-panels
// stand, how the custom steps go forward and back and what going back
// undoes, the cancel that asks first, and the close that takes every panel
// of the hub away.
#include "gui/frontend/CQVGuiMainCharGen.h"

#include <gtest/gtest.h>

#include "CharGenFixture.h"
#include "platform/DisplayMetrics.h"
#include "server/rules/CQVClass.h"

namespace {

using Zel::Test::CharGenFixture;
namespace Layout = DataTools::CharGenLayout;

// Cases here may replace the process-wide device profile or leave a hub open, so the fixture adds
// a reset of the profile and a shortcut to the middle of the custom path.
class CQVGuiMainCharGenTest : public CharGenFixture {
protected:
    void TearDown() override
    {
        // The base fixture is taken down under the profile the case ran with; the reset comes
        // after it, so that a width set here does not reach the next case.
        CharGenFixture::TearDown();
        Zel::ResetDeviceProfile();
    }

    // The custom path with the portrait, abilities and skills steps done:
    // stronger, with a rank bought and a feat chosen.
    CQVGuiCustomPanel& CustomAtSkillsDone()
    {
        CQVGuiMainCharGen& hub = OpenHub();
        Press(hub.GetQuickOrCustomPanel()->GetCustomButton());
        CQVGuiCustomPanel& custom = *hub.GetCustomPanel();
        // Each of the three done calls moves the path on by one step, from 0 to 3. The edits go
        // straight into the creature's stats before the call that ends their step.
        custom.OnPortraitDone();
        Stats().SetBaseStrength(16);
        Stats().AbilityPoints = 20;
        custom.OnAbilitiesDone();
        Stats().SetSkillRank(1, 2);
        // The feat goes in ahead of the feats step, so that going back has a feat to take away as
        // well as ranks.
        Stats().FeatList.push_back(3);
        custom.OnSkillsDone();
        return custom;
    }
};

TEST_F(CQVGuiMainCharGenTest, SubPanelsMoveRightByHalfOfWhatTheDrawingAreaIsWider)
{
    struct Case {
        int width;
        std::int32_t shift;
    };
    // The shift is (width - 1024) / 2 in whole numbers: 1025 gives 0, 1026 gives 1 and 1334 gives
    // 310 / 2 = 155.
    for (const Case& test : {Case{1024, 0}, Case{1025, 0}, Case{1026, 1}, Case{1334, 155}}) {
        SCOPED_TRACE(test.width);
        Zel::DeviceProfile desktop;
        desktop.pointWidth = test.width;
        desktop.pointHeight = 768;
        Zel::SetDeviceProfile(desktop);
        // The hub is made after the profile is set and anew for each width, so its panels are
        // placed for that width.
        CQVGuiMainCharGen hub(m_director.get(), m_creature.get(), nullptr);
        EXPECT_EQ(hub.GetQuickOrCustomPanel()->GetExtent().left, Layout::kQuickOrCustom.left + test.shift);
        EXPECT_EQ(hub.GetQuickPanel()->GetExtent().left, Layout::kQuick.left + test.shift);
        EXPECT_EQ(hub.GetCustomPanel()->GetExtent().left, Layout::kCustom.left + test.shift);
        EXPECT_EQ(hub.GetCustomPanel()->GetExtent().width, Layout::kCustom.width);
        // The hub is a local, so it is closed and the director updated before it goes out of
        // scope; none of its panels may stay on the director's lists for the next width.
        hub.Close();
        m_director->Update(0.0f);
    }
}

TEST_F(CQVGuiMainCharGenTest, TheHubShowsTheClassAndNoNameUntilTheNameStep)
{
    CQVGuiMainCharGen& hub = OpenHub();
    // The blank after the class name is part of the text the hub builds, and the comparison is
    // exact.
    EXPECT_EQ(hub.GetClassText(), CExoText("Scout "));
    EXPECT_TRUE(hub.GetLabel(CQVGuiMainCharGen::kName).GetText().GetStyle().GetText().IsEmpty());
    EXPECT_EQ(TopPanel(), hub.GetQuickOrCustomPanel());
    EXPECT_EQ(hub.GetActiveSubPanel(), CQVGuiMainCharGen::kQuickOrCustom);

    // The same sub-panel again pops nothing.
    const std::size_t modal = m_director->GetModalStack().size();
    hub.SetActiveSubPanel(CQVGuiMainCharGen::kQuickOrCustom);
    EXPECT_EQ(m_director->GetModalStack().size(), modal);
    EXPECT_EQ(TopPanel(), hub.GetQuickOrCustomPanel());
}

TEST_F(CQVGuiMainCharGenTest, GoingBackToTheAbilitiesStepStartsThemOverAndLaterStepsKeepTheirChoices)
{
    CQVGuiCustomPanel& custom = CustomAtSkillsDone();
    ASSERT_EQ(custom.GetStep(), 3);
    EXPECT_EQ(TopPanel(), &custom);

    // Back from 3 to 2 keeps the ranks bought.
    Press(custom.GetBackButton());
    EXPECT_EQ(custom.GetStep(), 2);
    EXPECT_EQ(Stats().SkillRanks[1], 2);
    EXPECT_EQ(Stats().Str, 16);

    // Back from 2 to 1: every ability 8, the pool 30, no skills or feats.
    Press(custom.GetBackButton());
    EXPECT_EQ(custom.GetStep(), 1);
    // The helper left Strength at 16 and the pool at 20, so 8 and 30 here come from a reset and
    // not from values nobody touched.
    for (std::uint8_t score : {Stats().Str, Stats().Dex, Stats().Con, Stats().Int, Stats().Wis, Stats().Cha})
        EXPECT_EQ(score, 8);
    EXPECT_EQ(Stats().AbilityPoints, 30);
    EXPECT_EQ(Stats().SkillRanks[1], 0);
    EXPECT_FALSE(Stats().HasFeatInList(3));
    // The hub's Strength label goes blank; it does not show the 8 that the stats now hold.
    EXPECT_TRUE(m_hub->GetLabel(CQVGuiMainCharGen::kStrValue).GetText().GetStyle().GetText().IsEmpty());

    // Only the current step's button is enabled; back is greyed at step 0.
    EXPECT_TRUE(custom.GetSteps().GetStep(1).button.IsEnabled());
    EXPECT_FALSE(custom.GetSteps().GetStep(2).button.IsEnabled());
    Press(custom.GetBackButton());
    EXPECT_EQ(custom.GetStep(), 0);
    EXPECT_FALSE(custom.GetBackButton().IsEnabled());
    // The cancel key still leaves for the quick-or-custom choice.
    custom.HandleInputEvent(GuiEvent::kCancel, true);
    EXPECT_EQ(m_hub->GetActiveSubPanel(), CQVGuiMainCharGen::kQuickOrCustom);
    EXPECT_EQ(TopPanel(), m_hub->GetQuickOrCustomPanel());
}

TEST_F(CQVGuiMainCharGenTest, CancellingAsksOnlyOnceAStepIsDoneAndDecliningKeepsTheStep)
{
    CQVGuiMainCharGen& hub = OpenHub();
    Press(hub.GetQuickOrCustomPanel()->GetCustomButton());
    CQVGuiCustomPanel& custom = *hub.GetCustomPanel();
    ASSERT_EQ(TopPanel(), &custom);

    // At step 0 nothing is asked.
    Press(custom.GetCancelButton());
    EXPECT_EQ(hub.GetActiveSubPanel(), CQVGuiMainCharGen::kQuickOrCustom);
    EXPECT_EQ(TopPanel(), hub.GetQuickOrCustomPanel());

    // The custom panel is shown a second time, not made again: the reference taken above is used
    // to the end of the case.
    Press(hub.GetQuickOrCustomPanel()->GetCustomButton());
    custom.OnPortraitDone();
    custom.OnAbilitiesDone();
    Press(custom.GetCancelButton());
    EXPECT_TRUE(MessageBoxShows(kStartOverQuestion));
    // Declining leaves step 2, reached by the portrait and the abilities, and puts the custom
    // panel back on top.
    Answer(false);
    EXPECT_EQ(custom.GetStep(), 2);
    EXPECT_EQ(TopPanel(), &custom);

    Press(custom.GetCancelButton());
    // Accepting does both things at once: the path returns to step 0 and the hub to its first
    // choice.
    Answer(true);
    EXPECT_EQ(custom.GetStep(), 0);
    EXPECT_EQ(hub.GetActiveSubPanel(), CQVGuiMainCharGen::kQuickOrCustom);
    EXPECT_EQ(Stats().AbilityPoints, 30);
}

TEST_F(CQVGuiMainCharGenTest, AClickOnTheQuickCharacterButtonOpensTheQuickPath)
{
    CQVGuiMainCharGen& hub = OpenHub();
    CQVGuiQuickOrCustomPanel& choice = *hub.GetQuickOrCustomPanel();
    // The button's extent is relative to its panel, so the click point is the panel's screen
    // corner plus the button's offset plus half the button's size.
    const CQVGuiExtent panel = choice.GetScreenRect();
    const CQVGuiExtent button = choice.GetQuickButton().GetExtent();
    m_director->HandleMouseMove(panel.left + button.left + button.width / 2, panel.top + button.top + button.height / 2);
    // Press and release take no coordinates; they act where the mouse move before them left the
    // pointer.
    m_director->HandlePointerPress(false);
    m_director->HandlePointerRelease();
    EXPECT_EQ(hub.GetActiveSubPanel(), CQVGuiMainCharGen::kQuick);
    EXPECT_EQ(TopPanel(), hub.GetQuickPanel());
}

TEST_F(CQVGuiMainCharGenTest, BackingOutOfTheChoiceClosesTheHubWithAllItsPanels)
{
    CQVGuiMainCharGen& hub = OpenHub();
    // The quick panel was shown once, the custom panel never.
    Press(hub.GetQuickOrCustomPanel()->GetQuickButton());
    EXPECT_EQ(TopPanel(), hub.GetQuickPanel());
    hub.SetActiveSubPanel(CQVGuiMainCharGen::kQuickOrCustom);
    CQVGuiQuickOrCustomPanel* choice = hub.GetQuickOrCustomPanel();
    choice->HandleInputEvent(GuiEvent::kCancel, true);
    // The panels leave the director's lists with its next update, so the lists are checked after
    // one.
    m_director->Update(0.0f);
    // The hub is gone by now; the fixture's pointer is cleared so that nothing reaches through it
    // later.
    m_hub = nullptr;
    EXPECT_TRUE(m_director->GetModalStack().empty());
    // The message box and the tooltip panel belong to the director, not to the hub, and stay.
    for (const CQVGuiPanel* panel : m_director->GetPanels())
        EXPECT_TRUE(panel == &m_director->GetMessageBox() || panel == m_director->GetTooltipPanel());
}

TEST_F(CQVGuiMainCharGenTest, TheStatisticsShowTheBaseScoresAndWhatTheyGive)
{
    CQVGuiMainCharGen& hub = OpenHub();
    Stats().SetBaseStrength(15);
    Stats().SetBaseDexterity(14, 0);
    Stats().SetBaseConstitution(13);
    Stats().SetBaseIntelligence(12);
    Stats().SetBaseWisdom(10);
    Stats().SetBaseCharisma(8);
    Stats().BaseHitPoints = 0;
    // The scores were written directly to the stats, so the labels have to be refreshed by hand.
    hub.RefreshStatistics();
    // Six different scores, so that two labels swapped by mistake would show.
    const char* scores[] = {"15", "14", "13", "12", "10", "8"};
    for (int index = 0; index < 6; ++index) {
        // This relies on the six score labels following kStrValue in the enum, in the order
        // Strength, Dexterity, Constitution, Intelligence, Wisdom, Charisma.
        const auto label = static_cast<CQVGuiMainCharGen::Label>(CQVGuiMainCharGen::kStrValue + index);
        EXPECT_EQ(hub.GetLabel(label).GetText().GetStyle().GetText(), CExoText(scores[index])) << index;
    }
    // The 2 is the modifier of Dexterity 14; the last term is the class's own bonus at level 1.
    EXPECT_EQ(Stats().ArmorClass, 10 + 2 + (*m_rules)->GetClass(kScout)->GetArmorClassBonus(1));
    CExoText vitality;
    // Constitution 13 adds 1 to the hit die, and the base hit points were set to 0 above so they
    // add nothing.
    vitality.Format("%d", (*m_rules)->GetClass(kScout)->hitDie + 1);
    EXPECT_EQ(hub.GetLabel(CQVGuiMainCharGen::kVitality).GetText().GetStyle().GetText(), vitality);
}

} // namespace
