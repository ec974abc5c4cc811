// A companion of the built demo data levelling up on her own: the deckhand
// joins the party, the party earns the experience of a won fight, and with
// the automatic level-up on she gains her third level, puts her points into
// her class's recommended skills and takes its recommended feat.
#include <gtest/gtest.h>

#include "server/creatures/DemoServerFixture.h"

#include <vector>

#include "server/app/CQVSPartyState.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CreatureEffectsFixture.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSLevelStats.h"

namespace {

// The skill the scout recommends first, and the feat it recommends.
constexpr std::uint32_t kTinkering = 1;
constexpr std::uint16_t kSteadyAim = 1;
constexpr std::int32_t kDeckhandSlot = 2;
constexpr std::int32_t kDarkGrip = 1;

class DemoPartyLevelUpTest : public DemoServerFixture {
protected:
    void SetUp() override
    {
        DemoServerFixture::SetUp();
        m_link.autoLevelUp = true;
        SetServerClientLink(&m_link);
    }

    void TearDown() override
    {
        SetServerClientLink(nullptr);
        DemoServerFixture::TearDown();
    }

    FloatingPartyLink m_link;
};

TEST_F(DemoPartyLevelUpTest, TheDeckhandLevelsUpAloneAfterAFight)
{
    CQVSPartyState& party = m_server->GetPartyState();
    ASSERT_EQ(party.MakeNPCAvailableFromTemplate(kDeckhandSlot, CResName("tw_deckhand")), 1);
    const ObjectId id = party.FetchNPCCreature(kDeckhandSlot, 1, 0);
    ASSERT_EQ(party.AddPartyMember(kDeckhandSlot, id), 1);
    CQVSCreature& deckhand = *m_server->FindCreature(id);
    CQVSCreatureStatistics& stats = deckhand.GetStatistics();
    ASSERT_EQ(stats.GetTotalLevel(0), 2);
    ASSERT_FALSE(stats.CanLevelUp()) << "2900 of the 3000 the third level needs";
    const std::int8_t ranksBefore = stats.SkillRanks[kTinkering];

    // The wrecker beaten, the party shares what the fight earned.
    party.AwardPartyExperience(150, 0);

    EXPECT_EQ(stats.GetTotalLevel(0), 3);
    const CQVSLevelStats& level = *stats.LevelStats.back();
    EXPECT_EQ(level.classId, 1) << "her scout class";
    // Intelligence 16 gives (2 + 3) / 2 points, both into tinkering.
    EXPECT_EQ(level.GetSkillRank(kTinkering), 2);
    EXPECT_EQ(stats.SkillRanks[kTinkering], ranksBefore + 2);
    EXPECT_EQ(stats.SkillPoints, 0);
    ASSERT_FALSE(level.feats.empty());
    EXPECT_EQ(level.feats.front(), kSteadyAim);
    EXPECT_TRUE(stats.HasFeat(kSteadyAim));
    ASSERT_EQ(m_link.shown.size(), 1u);
    EXPECT_EQ(m_link.shown[0].kind, 4);
    EXPECT_EQ(m_link.shown[0].number, 3) << "the total level over her head";
}

TEST_F(DemoPartyLevelUpTest, TheDeckhandsSignalRodCastsItsActiveGripOnly)
{
    CQVSPartyState& party = m_server->GetPartyState();
    ASSERT_EQ(party.MakeNPCAvailableFromTemplate(kDeckhandSlot, CResName("tw_deckhand")), 1);
    const ObjectId id = party.FetchNPCCreature(kDeckhandSlot, 1, 0);
    ASSERT_EQ(party.AddPartyMember(kDeckhandSlot, id), 1);
    const CQVSCreatureStatistics& stats = m_server->FindCreature(id)->GetStatistics();
    ObjectId item = kInvalidObjectId;
    std::int32_t index = -1;
    ASSERT_TRUE(stats.FindItemWithSpell(kDarkGrip, item, index)) << "in the party's shared pack";
    EXPECT_EQ(m_server->FindItem(item)->tag, "tw_signal_rod");
    EXPECT_EQ(index, 1) << "the upgrade's grip is not fitted";
}

} // namespace
