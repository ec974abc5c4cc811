// The level-up summary and its step panel: which steps a level gives and
// how they are numbered, the hit and force points the level adds, the step
// panel's place on a wide screen, and the resets a cancelled step and the
// way back make from the summary's copy.
#include "gui/frontend/CQVGuiLevelUpCharGen.h"

#include <gtest/gtest.h>

#include <string>

#include "CharGenStatsFixture.h"
#include "datatools/CharGenData.h"
#include "game/CGameObjectTable.h"
#include "gui/frontend/CQVGuiLevelUpPanel.h"
#include "platform/DisplayMetrics.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace Zel::Test {
namespace {

using Steps = CQVGuiLevelUpPanel;
constexpr ObjectId kCreatureId = 0x80000042u;
constexpr std::uint8_t kScout = 1;
constexpr std::uint8_t kWarden = 3;

class CQVGuiLevelUpCharGenTest : public CharGenStatsFixture {
protected:
    void SetUp() override
    {
        CharGenStatsFixture::SetUp();
        std::string error;
        ASSERT_TRUE(DataTools::WriteCharGenData(m_folder, &error)) << error;
        ASSERT_TRUE(DataTools::WriteChoiceLayouts(m_folder, &error)) << error;
        m_server.StartUp();
    }
    void TearDown() override
    {
        Drop();
        m_server.TearDown();
        CharGenStatsFixture::TearDown();
    }

    // The level-up and the creature of a case go; the next case makes its
    // own.
    void Drop()
    {
        // The summary deletes its step panel off the director's lists.
        if (m_summary != nullptr) {
            if (Steps* const steps = m_summary->GetStepPanel())
                m_director->RemovePanel(steps);
            m_director->RemovePanel(m_summary.get());
            m_summary.reset();
        }
        if (m_creature != nullptr)
            m_creature->SetServerObject(nullptr);
        m_serverCreature.reset();
        m_creature.reset();
    }

    // The creature of the class at the level, registered with the client
    // and backed by a server creature of the same abilities, Constitution
    // as given.
    void MakeCreature(std::uint8_t classId, std::uint8_t level, std::uint8_t constitution = 12)
    {
        Drop();
        if (m_rules == nullptr) {
            LoadRules(12);
        } else {
            m_creature = std::make_unique<CQVCCreature>();
            m_creature->GetStats().Race = 0;
            m_creature->GetStats().SetBaseIntelligence(12);
        }
        CQVCLevelUpStats& stats = m_creature->GetStats();
        stats.ChangeClass(0, classId);
        stats.ChangeClassLevel(0, level);
        stats.SetBaseConstitution(constitution);
        stats.MaxHitPoints = 30;
        stats.CurrentHitPoints = 25;
        stats.BaseHitPoints = 20;
        stats.MaxForcePoints = 12;
        stats.CurrentForcePoints = 10;
        m_creature->SetObjectId(kCreatureId);
        ASSERT_TRUE(m_creature->AddToObjectTable(*m_client.GetObjectTable()));
        m_serverCreature = std::make_unique<CQVSCreature>();
        CQVSCreatureStatistics& server = m_serverCreature->GetStatistics();
        server.SetStr(8);
        server.SetDex(8);
        server.SetCon(constitution, 0);
        server.SetInt(12);
        server.SetWis(8);
        server.SetCha(8);
        m_creature->SetServerObject(m_serverCreature.get());
    }

    // The summary as the sheet opens it, on the director with its steps
    // above it.
    CQVGuiLevelUpCharGen& Open()
    {
        m_summary = std::make_unique<CQVGuiLevelUpCharGen>(m_director.get(), kCreatureId, nullptr);
        m_director->AddPanel(m_summary.get(), CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, true);
        return *m_summary;
    }
    Steps& StepPanel() { return *m_summary->GetStepPanel(); }
    CQVCLevelUpStats& Stats() { return m_creature->GetStats(); }
    std::string Number(std::int32_t step) { return TextOf(StepPanel().GetStep(step).number).GetChars(); }

    CServerExoApp m_server;
    std::unique_ptr<CQVSCreature> m_serverCreature;
    std::unique_ptr<CQVGuiLevelUpCharGen> m_summary;
};

TEST_F(CQVGuiLevelUpCharGenTest, TheLevelDecidesTheStepsAndTheirNumbers)
{
    struct Case {
        const char* what;
        std::uint8_t classId;
        std::uint8_t level;
        bool abilities;
        bool feats;
        bool powers;
        const char* skillsNumber;
    };
    const Case cases[] = {
        {"3 to 4 raises an ability", kScout, 3, true, true, false, "2"},
        {"4 to 5 does not: skills come first", kScout, 4, false, true, false, "1"},
        {"above level 20 no feat is gained", kScout, 21, false, false, false, "1"},
        {"a power class gains powers", kWarden, 4, false, true, true, "1"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        MakeCreature(test.classId, test.level);
        Open();
        EXPECT_EQ(Stats().GetClassLevel(0), test.level + 1) << "the level is raised at once";
        EXPECT_EQ(StepPanel().StepApplies(Steps::kAbilities), test.abilities);
        EXPECT_TRUE(StepPanel().StepApplies(Steps::kSkills)) << "every level gives a skill point";
        EXPECT_EQ(StepPanel().StepApplies(Steps::kFeats), test.feats);
        EXPECT_EQ(StepPanel().StepApplies(Steps::kPowers), test.powers);
        EXPECT_TRUE(StepPanel().StepApplies(Steps::kFinish));
        EXPECT_EQ(Number(Steps::kSkills), test.skillsNumber);
        EXPECT_EQ(StepPanel().GetStep(Steps::kAbilities).button.IsVisible(), test.abilities);
        const std::int32_t first = test.abilities ? Steps::kAbilities : Steps::kSkills;
        EXPECT_EQ(m_director->GetTopModalPanel(), &StepPanel()) << "the steps above the summary";
        EXPECT_EQ(StepPanel().GetCurrentStep(), first);
        EXPECT_TRUE(StepPanel().GetStep(first).button.IsEnabled());
        EXPECT_FALSE(StepPanel().GetStep(Steps::kFinish).button.IsEnabled()) << "only the current step";
        EXPECT_FALSE(StepPanel().GetBackButton().IsEnabled()) << "nothing before the first step";
        EXPECT_FALSE(StepPanel().GetCancelButton().IsVisible());
        const std::int32_t finishNumber = 2 + (test.abilities ? 1 : 0) + (test.feats ? 1 : 0) + (test.powers ? 1 : 0);
        EXPECT_EQ(Number(Steps::kFinish), std::to_string(finishNumber));
    }
}

TEST_F(CQVGuiLevelUpCharGenTest, TheLevelsVitalityCountsARaisedConstitutionForEveryEarlierLevel)
{
    // A scout's hit die is 8: Constitution raised from 12 to 14 at level 3
    // gains 8 + 2 + 1 x 3.
    MakeCreature(kScout, 3);
    Open();
    EXPECT_EQ(TextOf(m_summary->GetLevelValue()), CExoText("4"));
    // The summary shows the gain; the abilities step, the first, starts
    // from the copy's hit points.
    EXPECT_EQ(TextOf(m_summary->GetLabel(CQVGuiMainCharGen::kVitality)), CExoText("39")) << "8 + 1 before the raise";
    EXPECT_EQ(Stats().MaxHitPoints, 30);
    StepPanel().SetAbilities(8, 8, 12, 8, 14, 8, 0);
    StepPanel().OnAbilitiesDone();
    EXPECT_EQ(Stats().MaxHitPoints, 30 + 13);
    EXPECT_EQ(Stats().CurrentHitPoints, 25 + 13);
    EXPECT_EQ(Stats().BaseHitPoints, 20 + 8);
    EXPECT_EQ(TextOf(m_summary->GetLabel(CQVGuiMainCharGen::kVitality)), CExoText("43"));
    EXPECT_EQ(StepPanel().GetCurrentStep(), Steps::kSkills) << "on to the next step";
}

TEST_F(CQVGuiLevelUpCharGenTest, AGainIsSummedWideAndIsNeverBelowOne)
{
    struct Case {
        const char* what;
        std::uint8_t level;
        std::uint8_t constitution;
        std::uint8_t raisedTo;
        std::int32_t gain;
    };
    const Case cases[] = {
        // 8 - 4 + (-4 - 4) x 3 is below 1.
        {"a fall below 1 gives 1", 3, 18, 3, 1},
        // 8 + 4 + (4 + 4) x 30 = 252 would wrap in a byte.
        {"a large gain does not wrap", 30, 3, 18, 252},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        MakeCreature(kScout, test.level, test.constitution);
        Open();
        StepPanel().SetAbilities(8, 8, 12, 8, test.raisedTo, 8, 0);
        StepPanel().OnAbilitiesDone();
        EXPECT_EQ(Stats().MaxHitPoints, 30 + test.gain);
    }
}

TEST_F(CQVGuiLevelUpCharGenTest, OnlyAPowerClassGainsForcePoints)
{
    for (const std::uint8_t classId : {kScout, kWarden}) {
        SCOPED_TRACE(classId);
        MakeCreature(classId, 4);
        Open();
        // A warden's force die is 6; Wisdom and Charisma 8 take 1 each.
        EXPECT_EQ(Stats().MaxForcePoints, classId == kWarden ? 12 + 4 : 12);
        EXPECT_EQ(Stats().CurrentForcePoints, classId == kWarden ? 10 + 4 : 10);
    }
}

TEST_F(CQVGuiLevelUpCharGenTest, ACancelledStepStartsOverAndGoingBackRestoresTheAbilities)
{
    MakeCreature(kScout, 3);
    Open();
    StepPanel().SetAbilities(8, 8, 12, 8, 14, 8, 0);
    StepPanel().OnAbilitiesDone();
    ASSERT_EQ(StepPanel().GetCurrentStep(), Steps::kSkills);
    EXPECT_TRUE(StepPanel().GetBackButton().IsEnabled());
    Stats().SetSkillRank(0, 2);
    // The skills screen backed out of: the same step, its ranks as before.
    StepPanel().OnStepCancelled();
    EXPECT_EQ(StepPanel().GetCurrentStep(), Steps::kSkills);
    EXPECT_EQ(Stats().SkillRanks[0], 0);
    EXPECT_TRUE(StepPanel().GetStep(Steps::kSkills).button.IsEnabled());
    EXPECT_FALSE(StepPanel().GetStep(Steps::kFeats).button.IsEnabled());

    // Back to the abilities: they and the hit points are the copy's; the
    // summary shows them again only when the step is accepted.
    StepPanel().HandleInputEvent(GuiEvent::kCancel, true);
    EXPECT_EQ(StepPanel().GetCurrentStep(), Steps::kAbilities);
    EXPECT_EQ(Stats().Con, 12);
    EXPECT_EQ(Stats().MaxHitPoints, 30);
    EXPECT_EQ(TextOf(m_summary->GetLabel(CQVGuiMainCharGen::kConValue)), CExoText("14"));
    EXPECT_FALSE(StepPanel().GetBackButton().IsEnabled());
    StepPanel().HandleInputEvent(GuiEvent::kCancel, true);
    EXPECT_EQ(StepPanel().GetCurrentStep(), Steps::kAbilities) << "the first step is as far back as it goes";
}

TEST_F(CQVGuiLevelUpCharGenTest, TheStepsMoveRightByHalfOfWhatTheScreenIsWider)
{
    for (const int width : {1024, 1026}) {
        SCOPED_TRACE(width);
        SetDeviceProfile({DeviceKind::Desktop, 0, width, 768, 1.0});
        MakeCreature(kScout, 4);
        Open();
        EXPECT_EQ(StepPanel().GetExtent().left - DataTools::CharGenLayout::kLevelUpSteps.left, width == 1026 ? 1 : 0);
    }
    ResetDeviceProfile();
}

} // namespace
} // namespace Zel::Test
