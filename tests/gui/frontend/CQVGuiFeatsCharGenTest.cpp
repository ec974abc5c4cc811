// The feats step: the general pass and then the bonus pass a level's picks
// give, choosing and unchoosing along a chain, the refusals, the accept
// with nothing left to choose, the recommended choice, and character
// generation's step starting again from the class's feats.
#include "gui/frontend/CQVGuiFeatsCharGen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CharGenStatsFixture.h"
#include "datatools/AbilityChainsData.h"
#include "datatools/ChoicePanelsData.h"
#include "gui/frontend/CQVGuiCustomPanel.h"
#include "gui/frontend/CQVGuiLevelUpPanel.h"

namespace Zel::Test {
namespace {

namespace Chain = DataTools::FeatChain;
namespace Strings = DataTools::ChoiceStrings;
// The soldier's own feat, granted at its first level.
constexpr std::uint16_t kCloseGuard = 0;

// The level-up panel as the feats step reports to it.
class RecordingLevelUp : public CQVGuiLevelUpPanel {
public:
    using CQVGuiLevelUpPanel::CQVGuiLevelUpPanel;
    // Both overrides only count the call, so a test can tell how often and in which way the step
    // reported back, without the level-up panel moving on.
    void OnFeatsDone() override { ++done; }
    void OnStepCancelled() override { ++cancelled; }
    int done = 0;
    int cancelled = 0;
};

class CQVGuiFeatsCharGenTest : public CharGenStatsFixture {
protected:
    void SetUp() override
    {
        CharGenStatsFixture::SetUp();
        // The tables are changed before the rules are loaded, which happens in the first
        // OpenFeats. A test that needs other cells has to set them before that call too.
        DataTools::AddFeatChains(m_set);
        // For the soldier the guard chain and the master draw are general
        // picks ("_List" 0), Quick Draw its one bonus pick (2).
        for (const std::uint16_t feat : {Chain::kGuard, Chain::kGuardImproved, Chain::kGuardMaster, Chain::kDrawMaster})
            DataTools::SetCells(Table("feat"), feat, {{"SOLD_List", "0"}});
        DataTools::SetCells(Table("feat"), Chain::kDraw, {{"SOLD_List", "2"}});
        m_owner = std::make_unique<RecordingLevelUp>(m_director.get(), kInvalidObjectId);
    }
    void TearDown() override
    {
        // The owner was built with the director's pointer, so it goes before the base's teardown.
        m_owner.reset();
        CharGenStatsFixture::TearDown();
    }
    // The rules and a soldier at the class level; the feats step opened
    // for it as its opener does.
    CQVGuiFeatsCharGen& OpenFeats(std::uint8_t level, bool levelUp, bool bonus = false)
    {
        // Only the first call writes the layouts and loads the rules; a test that opens a second
        // step goes on with the same ones.
        if (m_rules == nullptr) {
            std::string error;
            // The function returns a reference, so the fatal ASSERT form, which returns without a
            // value, cannot be used here.
            EXPECT_TRUE(DataTools::WriteChoiceLayouts(m_folder, &error)) << error;
            LoadRules();
        }
        m_creature->GetStats().ChangeClassLevel(0, level);
        auto* feats = new CQVGuiFeatsCharGen(m_director.get(), m_creature.get(), levelUp ? 1 : 0, bonus ? 1 : 0);
        // Only a level-up step gets the recording owner; the character generation test sets an
        // owner of its own.
        if (levelUp)
            feats->SetOwner(m_owner.get());
        m_director->AddPanel(feats, CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, true);
        m_screens.push_back(feats);
        return *feats;
    }
    // The step on top of the modal stack, if it is one.
    CQVGuiFeatsCharGen* TopStep() const
    {
        // The cast gives null both for an empty stack and for another kind of panel on top, such
        // as a notice.
        return dynamic_cast<CQVGuiFeatsCharGen*>(m_director->GetTopModalPanel());
    }
    void Select(CQVGuiFeatsCharGen& feats, std::uint16_t feat)
    {
        // The feat is shown by a call of its own, so one without a node in the flow becomes the
        // current feat as well.
        feats.GetPage().SelectNode(feat);
        feats.ShowFeat(feat);
    }
    // A feat of the flow selected and toggled by the select key; one off
    // the flow toggled directly.
    void Toggle(CQVGuiFeatsCharGen& feats, std::uint16_t feat)
    {
        Select(feats, feat);
        // The flow's selected id tells the two cases apart: if it is not the feat just asked for,
        // the select key would act on some other feat.
        if (feats.GetPage().GetFlow().GetSelectedId() == feat)
            feats.HandleInputEvent(GuiEvent::kEvent41, true);
        else
            feats.ToggleFeat(feat);
    }
    // This looks at the creature and not at the step's choice, so a feat that is merely chosen
    // does not count until the step is accepted.
    bool Owns(std::uint16_t feat) const { return m_creature->GetStats().HasFeatInList(feat); }

    std::unique_ptr<RecordingLevelUp> m_owner;
};

TEST_F(CQVGuiFeatsCharGenTest, AGeneralAndABonusPickTakeTwoPassesBeforeTheStepIsDone)
{
    CQVGuiFeatsCharGen& general = OpenFeats(2, true);
    EXPECT_EQ(general.GetPicksLeft(), 1);
    EXPECT_EQ(TextOf(general.GetPage().GetRemaining()), CExoText("1"));
    // 1316 is the subtitle that the bonus pass shows further down, so the general pass must have
    // another.
    EXPECT_NE(general.GetPage().GetSubtitle().GetText().GetStyle().GetStrRef(), 1316);
    EXPECT_EQ(general.GetPage().GetTitle().GetText().GetStyle().GetStrRef(), 1071);
    EXPECT_TRUE(std::ranges::count(general.GetAvailableFeats(), Chain::kGuard));
    EXPECT_FALSE(std::ranges::count(general.GetAvailableFeats(), Chain::kDraw)) << "a bonus pick";
    Toggle(general, Chain::kGuard);
    EXPECT_EQ(TextOf(general.GetPage().GetRemaining()), CExoText("0"));
    // Either sign of the choice will do: the node's state in the flow's first row, or one entry in
    // the list of chosen feats.
    EXPECT_EQ(general.GetPage().GetFlow().GetRow(0)->GetNodeState(0) == CQVGuiSkillFlow::kStateChosen ||
                  std::ranges::count(general.GetChosenFeats(), Chain::kGuard) == 1,
              true);
    // Accepting writes the guard to the creature and, as a bonus pick is still due, opens the
    // second pass instead of reporting to the owner.
    general.HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_TRUE(Owns(Chain::kGuard));
    EXPECT_EQ(m_owner->done, 0) << "the bonus pass comes first";

    CQVGuiFeatsCharGen* const bonus = TopStep();
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->IsBonus(), 1);
    EXPECT_EQ(bonus->GetPage().GetSubtitle().GetText().GetStyle().GetStrRef(), 1316);
    EXPECT_EQ(bonus->GetPicksLeft(), 1);
    EXPECT_TRUE(std::ranges::count(bonus->GetAvailableFeats(), Chain::kDraw));
    EXPECT_FALSE(std::ranges::count(bonus->GetAvailableFeats(), Chain::kGuardImproved)) << "a general pick";
    // This step was opened by the first one and not by OpenFeats, so the test adds it to the
    // screens itself.
    m_screens.push_back(bonus);
    Toggle(*bonus, Chain::kDraw);
    bonus->HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_TRUE(Owns(Chain::kDraw));
    // The owner hears of the step once for both passes together.
    EXPECT_EQ(m_owner->done, 1);
    // The closed steps leave the modal stack with a frame, so the check for an empty top comes
    // after it.
    Frame();
    EXPECT_EQ(TopStep(), nullptr);
}

TEST_F(CQVGuiFeatsCharGenTest, UnchoosingAFeatAChosenFollowUpNeedsUnchoosesBoth)
{
    CQVGuiFeatsCharGen& feats = OpenFeats(4, true);
    ASSERT_EQ(feats.GetPicksLeft(), 2);
    // The follow-up is not on offer yet, because its forerunner is neither owned nor chosen.
    EXPECT_FALSE(std::ranges::count(feats.GetAvailableFeats(), Chain::kGuardImproved));
    Toggle(feats, Chain::kGuard);
    ASSERT_TRUE(std::ranges::count(feats.GetAvailableFeats(), Chain::kGuardImproved)) << "reachable now";
    Toggle(feats, Chain::kGuardImproved);
    EXPECT_EQ(feats.GetPicksLeft(), 0);
    // The improved form rests on the guard, so taking the guard back drops both, and the picks
    // left go from 0 to 2 and not to 1.
    Toggle(feats, Chain::kGuard);
    EXPECT_TRUE(feats.GetChosenFeats().empty());
    EXPECT_EQ(feats.GetPicksLeft(), 2);
    EXPECT_FALSE(std::ranges::count(feats.GetAvailableFeats(), Chain::kGuardImproved));
    EXPECT_TRUE(std::ranges::count(feats.GetAvailableFeats(), Chain::kGuard));
}

TEST_F(CQVGuiFeatsCharGenTest, RefusalsExplainThemselvesAndLeaveTheChoice)
{
    CQVGuiFeatsCharGen& feats = OpenFeats(1, true);
    ASSERT_EQ(feats.GetPicksLeft(), 1);
    Toggle(feats, Chain::kGuard);
    ASSERT_EQ(feats.GetPicksLeft(), 0);
    EXPECT_TRUE(std::ranges::count(feats.GetAvailableFeats(), Chain::kDraw) == 0);
    const std::vector<std::uint16_t>& available = feats.GetAvailableFeats();
    // The value is copied out of the list, which can change with a toggle. Should nothing be
    // available, the improved guard is used.
    const std::uint16_t other = available.empty() ? Chain::kGuardImproved : available[0];
    struct Case {
        std::uint16_t feat;
        std::uint32_t notice;
    };
    const Case cases[] = {
        {other, Strings::kNoFeatPickLeft},
        {kCloseGuard, Strings::kGrantedFeat},
        {Chain::kGuardMaster, Strings::kFeatOutOfReach},
    };
    // The one pick is spent already, so each toggle has to be refused, each for a reason of its
    // own.
    for (const Case& c : cases) {
        Toggle(feats, c.feat);
        // The texts are compared as standard strings, so that a failure prints them readably.
        EXPECT_EQ(std::string(Notice().GetChars()), std::string(Text(c.notice).GetChars())) << c.feat;
        // The notice is answered before the next case, so that the next text read is that case's
        // own.
        AnswerNotice(true);
    }
    EXPECT_EQ(feats.GetChosenFeats(), std::vector<std::uint16_t>{Chain::kGuard});
    // The state and the dimmed button belong to the last feat tried, the master form, so these two
    // checks depend on the order of the cases.
    EXPECT_EQ(feats.GetCurrentState(), CQVGuiFeatsCharGen::kOutOfReach);
    EXPECT_FLOAT_EQ(feats.GetPage().GetSelect().GetCaption().GetStyle().GetColor().y, 0.33f) << "dimmed";
}

TEST_F(CQVGuiFeatsCharGenTest, APickLeftWithNothingAvailableClosesSilently)
{
    // Level 2's bonus pass, with the bonus feat owned already.
    OpenFeats(2, true, true).HandleInputEvent(GuiEvent::kCancel, true);
    // The feat goes straight into the creature's list, between the two openings, so that the
    // second step finds its only bonus pick already owned.
    m_creature->GetStats().FeatList.push_back(Chain::kDraw);
    CQVGuiFeatsCharGen& bonus = OpenFeats(2, true, true);
    // The pick stays unspent: one is left although no feat is available for it.
    ASSERT_EQ(bonus.GetPicksLeft(), 1);
    ASSERT_TRUE(bonus.GetAvailableFeats().empty());
    // Accepting with a pick left brings up no notice here, as there is nothing that it could be
    // spent on.
    bonus.HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_EQ(Notice(), CExoText());
    EXPECT_EQ(m_owner->done, 1);
    // The one cancel comes from the first step, closed at the start of the test; the second added
    // none.
    EXPECT_EQ(m_owner->cancelled, 1);
}

TEST_F(CQVGuiFeatsCharGenTest, TheRecommendedChoiceReplacesTheChoice)
{
    // The master form is recommended ahead of the guard, 1 before 2, so the test shows that a feat
    // out of reach is passed over and the next one tried. Both cells are set before OpenFeats
    // loads the rules.
    DataTools::SetCells(Table("feat"), Chain::kGuardMaster, {{"SOLD_Recom", "1"}});
    DataTools::SetCells(Table("feat"), Chain::kGuard, {{"SOLD_Recom", "2"}});
    CQVGuiFeatsCharGen& feats = OpenFeats(1, true);
    // The test first chooses something other than the guard, or the replacement would not show.
    const auto other =
        std::ranges::find_if(feats.GetAvailableFeats(), [](std::uint16_t feat) { return feat != Chain::kGuard; });
    ASSERT_NE(other, feats.GetAvailableFeats().end());
    // A copy is kept, since the toggle can change the list that the iterator points into.
    const std::uint16_t first = *other;
    feats.ToggleFeat(first);
    ASSERT_EQ(feats.GetChosenFeats(), std::vector<std::uint16_t>{first});
    // The master form is out of reach: the guard is the pick.
    feats.HandleInputEvent(GuiEvent::kEvent42, true);
    // The earlier choice is gone, not added to: with a single pick, the guard could not be chosen
    // beside it.
    EXPECT_EQ(feats.GetChosenFeats(), std::vector<std::uint16_t>{Chain::kGuard});
    EXPECT_EQ(feats.GetPicksLeft(), 0);
}

TEST_F(CQVGuiFeatsCharGenTest, CharacterGenerationsStepStartsAgainFromTheClassesFeats)
{
    CQVGuiCustomPanel custom(m_director.get(), nullptr);
    CQVGuiFeatsCharGen& first = OpenFeats(1, false);
    // OpenFeats sets no owner outside a level-up, so the custom panel is put in here.
    first.SetOwner(&custom);
    EXPECT_TRUE(Owns(kCloseGuard)) << "granted at the first level";
    EXPECT_EQ(first.GetGrantedFeats(), std::vector<std::uint16_t>{kCloseGuard});
    Toggle(first, Chain::kGuard);
    // Cancelling drops the choice, and the guard never reaches the creature.
    first.HandleInputEvent(GuiEvent::kCancel, true);
    EXPECT_FALSE(Owns(Chain::kGuard));
    Frame();

    // A feat that the class does not grant is planted in the creature's list, to show that opening
    // the step clears it out.
    m_creature->GetStats().FeatList.push_back(Chain::kDrawMaster);
    CQVGuiFeatsCharGen& again = OpenFeats(1, false);
    EXPECT_TRUE(again.GetChosenFeats().empty());
    EXPECT_FALSE(Owns(Chain::kDrawMaster)) << "the lists start from the class's feats";
    // The whole list is compared, so nothing but the granted feat may be left in it.
    EXPECT_EQ(m_creature->GetStats().FeatList, std::vector<std::uint16_t>{kCloseGuard});
    // The pick spent in the cancelled step is available again.
    EXPECT_EQ(again.GetPicksLeft(), 1);
}

} // namespace
} // namespace Zel::Test
