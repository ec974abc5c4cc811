// Who may use a skill (and so work locks), and the force points a power
// costs.
#include <gtest/gtest.h>

#include "server/app/CQVSMessage.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/EffectFixture.h"

namespace {

constexpr std::uint8_t kTinkering = 1;
constexpr std::uint8_t kLockwork = 6;

class StatisticsUsesTest : public EffectFixture {
protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        // Tinkering and lockwork need training.
        SetCells("skills", kTinkering, {{"Untrained", "0"}});
        SetCells("skills", kLockwork, {{"Untrained", "0"}});
        LoadRules();
        MakeArea();
        m_creature = &Make<CQVSCreature>(1.0f);
    }

    CQVSCreatureStatistics& Stats() { return m_creature->GetStatistics(); }

    CQVSCreature* m_creature = nullptr;
};

TEST_F(StatisticsUsesTest, OnlyACreatureTrainedInLockworkWorksLocks)
{
    Player().SetControlledCreature(m_creature->GetId());
    m_client.Take(CQVSMessage::kMajorClientSideMessage);

    // Without ranks in lockwork a creature may not even try.
    EXPECT_FALSE(Stats().CanUseSkill(kLockwork));
    EXPECT_EQ(m_creature->QueueOpenLockAction(m_creature->GetId(), kInvalidObjectId, 0), 0);
    const auto refusal = m_client.Take(CQVSMessage::kMajorClientSideMessage);
    ASSERT_EQ(refusal.size(), 1u);
    EXPECT_EQ(BodyReader(refusal[0])->ReadUInt16(16), 0);
    EXPECT_EQ(m_creature->QueueLockAction(m_creature->GetId()), 0);
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorClientSideMessage).empty()) << "locking is refused silently";
    EXPECT_EQ(m_creature->GetQueuedActionCount(), 0);

    Stats().SetSkillRank(kLockwork, 1);
    EXPECT_EQ(m_creature->QueueOpenLockAction(m_creature->GetId(), kInvalidObjectId, 0), 1);
    EXPECT_EQ(m_creature->QueueLockAction(m_creature->GetId()), 1);
    EXPECT_EQ(m_creature->GetQueuedActionCount(), 2);

    // The trap skill's forms follow the trap skill, which needs ranks here.
    EXPECT_FALSE(Stats().CanUseSkill(101));
    Stats().SetSkillRank(kTinkering, 1);
    EXPECT_TRUE(Stats().CanUseSkill(101));
    EXPECT_FALSE(Stats().CanUseSkill(103));
    // A skill usable untrained asks the classes: the first form of the
    // trap skill is no skill of any class.
    EXPECT_TRUE(Stats().CanUseSkill(0));
}

TEST_F(StatisticsUsesTest, PowersCostBonusPointsFirst)
{
    // Power 3 costs 4 points.
    Stats().ForcePointsBonus = 3;
    Stats().CurrentForce = 10;
    EXPECT_TRUE(Stats().HasPointsForSpell(3, 0));
    EXPECT_FALSE(Stats().HasPointsForSpell(3, 1)) << "an unused class slot";
    EXPECT_TRUE(Stats().SpendForcePoints(3));
    EXPECT_EQ(Stats().ForcePointsBonus, 0);
    EXPECT_EQ(Stats().CurrentForce, 10 - (Stats().GetForcePointCost(3) - 3));
    Stats().CurrentForce = 2;
    EXPECT_FALSE(Stats().HasPointsForSpell(3, 0));
    EXPECT_TRUE(Stats().SpendForcePoints(3));
    EXPECT_EQ(Stats().CurrentForce, 0);
    EXPECT_FALSE(Stats().SpendForcePoints(999));
}

} // namespace
