// The quick path: the class's recommendations put on as the panel comes up,
// only the current step open, and the confirmation before a started quick
// character is given up.
#include "gui/frontend/CQVGuiQuickPanel.h"

#include <gtest/gtest.h>

#include "CharGenFixture.h"
#include "server/rules/CQVClass.h"

namespace {

using Zel::Test::CharGenFixture;

class CQVGuiQuickPanelTest : public CharGenFixture {
protected:
    CQVGuiQuickPanel& OpenQuickPath()
    {
        OpenHub();
        Press(m_hub->GetQuickOrCustomPanel()->GetQuickButton());
        return *m_hub->GetQuickPanel();
    }
};

TEST_F(CQVGuiQuickPanelTest, TheClassRecommendationsArePutOnAsThePanelComesUp)
{
    CQVGuiQuickPanel& quick = OpenQuickPath();
    ASSERT_EQ(TopPanel(), &quick);
    const CQVClass* scout = (*m_rules)->GetClass(kScout);
    ASSERT_NE(scout, nullptr);
    const auto& recommended = scout->abilityValues;
    EXPECT_EQ(Stats().Str, recommended[0]);
    EXPECT_EQ(Stats().Dex, recommended[1]);
    EXPECT_EQ(Stats().Con, recommended[2]);
    EXPECT_EQ(Stats().Int, recommended[3]);
    EXPECT_EQ(Stats().Wis, recommended[4]);
    EXPECT_EQ(Stats().Cha, recommended[5]);
    CExoText strength;
    strength.Format("%d", recommended[0]);
    EXPECT_EQ(m_hub->GetLabel(CQVGuiMainCharGen::kStrValue).GetText().GetStyle().GetText(), strength);

    // Only the portrait step can be chosen; back is greyed.
    EXPECT_TRUE(quick.GetSteps().GetStep(0).button.IsEnabled());
    EXPECT_FALSE(quick.GetSteps().GetStep(1).button.IsEnabled());
    EXPECT_FALSE(quick.GetSteps().GetStep(2).button.IsEnabled());
    EXPECT_FALSE(quick.GetBackButton().IsEnabled());
    Press(quick.GetSteps().GetStep(1).button);
    EXPECT_EQ(TopPanel(), &quick) << "the name step is not open yet";
}

TEST_F(CQVGuiQuickPanelTest, GivingUpAStartedQuickCharacterAsksFirst)
{
    CQVGuiQuickPanel& quick = OpenQuickPath();
    quick.OnPortraitChosen();
    ASSERT_EQ(quick.GetStep(), 1);
    Press(quick.GetCancelButton());
    EXPECT_TRUE(MessageBoxShows(kStartOverQuestion));
    Answer(false);
    EXPECT_EQ(quick.GetStep(), 1);
    EXPECT_EQ(m_hub->GetActiveSubPanel(), CQVGuiMainCharGen::kQuick);

    // The second accept on the play step asks the same.
    quick.OnNameChosen();
    quick.GetSteps().GetStep(2).button.HandleInputEvent(GuiEvent::kSecondAccept, true);
    EXPECT_TRUE(MessageBoxShows(kStartOverQuestion));
    Answer(true);
    EXPECT_EQ(quick.GetStep(), 0);
    EXPECT_EQ(m_hub->GetActiveSubPanel(), CQVGuiMainCharGen::kQuickOrCustom);
    EXPECT_EQ(Stats().Str, 8) << "the character starts again";

    // At the first step the cancel key leaves without a question.
    Press(m_hub->GetQuickOrCustomPanel()->GetQuickButton());
    quick.HandleInputEvent(GuiEvent::kCancel, true);
    EXPECT_EQ(m_hub->GetActiveSubPanel(), CQVGuiMainCharGen::kQuickOrCustom);
    EXPECT_EQ(TopPanel(), m_hub->GetQuickOrCustomPanel());
}

} // namespace
