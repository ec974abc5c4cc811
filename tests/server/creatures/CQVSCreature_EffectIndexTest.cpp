#include <gtest/gtest.h>

#include "server/rules/CQVSCreatureStatistics.h"
#include "server/creatures/CreatureEffectsFixture.h"

namespace {

constexpr std::uint16_t kConcealment = 47;
constexpr std::uint16_t kSanctuary = 63;

class CQVSCreatureEffectIndexTest : public CreatureEffectsFixture {
protected:
    void SetUp() override
    {
        CreatureEffectsFixture::SetUp();
        LoadRules();
    }
};

TEST_F(CQVSCreatureEffectIndexTest, EveryIndexedTypeStartsWhereItsTypeOrAHigherOneBegins)
{
    CQVSCreature& creature = MakeCreature();
    Apply(creature, {Effect(1, {}), Effect(12, {}), Effect(12, {}), Effect(kSanctuary, {}), Effect(90, {})});
    const CQVSCreatureStatistics& stats = creature.GetStatistics();
    struct Case {
        std::uint16_t type;
        std::uint16_t start;
    };
    for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{10, 1}, Case{12, 1}, Case{13, 3}, Case{47, 3}, Case{63, 3},
                          Case{65, 4}, Case{76, 4}}) {
        EXPECT_EQ(stats.GetEffectListStart(c.type), c.start) << c.type;
    }
}

TEST_F(CQVSCreatureEffectIndexTest, ActingEndsSanctuaryAndTheConcealmentThatBreaksOnAction)
{
    CQVSCreature& creature = MakeCreature();
    CGameEffectData* kept = Effect(kConcealment, {2});
    CGameEffectData* marker = Effect(50, {});
    Apply(creature, {Effect(12, {}), Effect(kConcealment, {1}), kept, Effect(kSanctuary, {}), marker,
                     Effect(kSanctuary, {}), Effect(kConcealment, {1}), Effect(70, {})});
    creature.BreakConcealment();
    ASSERT_EQ(creature.GetEffectCount(), 4);
    EXPECT_EQ(creature.GetEffect(1), kept);
    EXPECT_EQ(creature.GetEffect(2), marker);

    CQVSCreature& other = MakeCreature();
    Apply(other, {Effect(12, {}), Effect(kSanctuary, {})});
    other.BreakConcealment();
    EXPECT_EQ(other.GetEffectCount(), 1) << "a sanctuary without any concealment before it";
}

TEST_F(CQVSCreatureEffectIndexTest, OnlyPartyMembersGoDown)
{
    CQVSCreature& member = MakeCreature();
    CQVSCreature& stranger = MakeCreature();
    m_party.party = {member.GetId()};
    for (CQVSCreature* creature : {&member, &stranger}) {
        creature->hitPoints = 0;
    }
    EXPECT_EQ(CQVSCreature::IsDownedPartyMember(&member), 1);
    EXPECT_EQ(CQVSCreature::IsDownedPartyMember(&stranger), 0);
    member.temporaryHitPoints = 3;
    EXPECT_EQ(CQVSCreature::IsDownedPartyMember(&member), 0) << "temporary hit points hold it up";
    EXPECT_EQ(CQVSCreature::IsDownedPartyMember(nullptr), 0);
}

} // namespace
