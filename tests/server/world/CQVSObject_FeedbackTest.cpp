// What server objects tell the player: the damage chain's reports and the
// runner's limit warnings, read back from the messages the stand-in client
// receives.
#include "server/world/CQVSObject.h"

#include <gtest/gtest.h>

#include <vector>

#include "server/app/CQVSMessage.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVMessageData.h"
#include "server/rules/CGameEffectData.h"
#include "server/world/AreaFixture.h"

namespace {

// A feedback message as the client reads it: its number, then the values
// that number carries.
struct Report {
    std::uint16_t id = 0;
    std::int32_t first = 0;
    std::int32_t second = 0;

    bool operator==(const Report&) const = default;
};

class CQVSObjectFeedbackTest : public AreaFixture {
protected:
    void SetUp() override
    {
        AreaFixture::SetUp();
        MakeArea();
        m_hero = &Make<CQVSCreature>(1.0f);
        m_hero->playerControlled = 1;
        Player().SetControlledCreature(m_hero->GetId());
        m_client.received.clear();
    }

    // The damage and immunity reports received since the last call (each
    // names its object first, then carries one or two values).
    std::vector<Report> Reports()
    {
        std::vector<Report> reports;
        for (const auto& message : m_client.Take(CQVSMessage::kMajorClientSideMessage)) {
            BodyReader body(message);
            Report report;
            report.id = body->ReadUInt16(16);
            if (report.id >= 62 && report.id <= 68) {
                body->ReadUInt64();
            }
            if (report.id >= 62 && report.id <= 68) {
                report.first = body->ReadInt32(32);
            }
            if (report.id == 62 || report.id == 66 || report.id == 67) {
                report.second = body->ReadInt32(32);
            }
            reports.push_back(report);
        }
        return reports;
    }

    static CGameEffectData* Effect(std::uint16_t type, std::vector<std::int32_t> ints)
    {
        auto* effect = new CGameEffectData(1);
        effect->type = type;
        effect->subType = 2;
        for (std::size_t index = 0; index < ints.size(); ++index) {
            effect->SetInt(static_cast<std::int32_t>(index), ints[index]);
        }
        return effect;
    }

    CQVSCreature* m_hero = nullptr;
};

TEST_F(CQVSObjectFeedbackTest, TheDamageChainReportsWhatItTookOff)
{
    // Reduction 10 with a 15-point pool, then one without a pool.
    m_hero->ApplyGameEffect(Effect(12, {10, 5, 15}), 0, 0);
    EXPECT_EQ(m_hero->ReduceDamageByReduction(nullptr, 12, 0, 1, 0), 2);
    EXPECT_TRUE(Reports().empty()) << "a simulation tells nobody";
    m_hero->ReduceDamageByReduction(nullptr, 12, 0, 0, 0);
    m_hero->ReduceDamageByReduction(nullptr, 12, 0, 0, 0);
    m_hero->ApplyGameEffect(Effect(12, {10, 5, 0}), 0, 0);
    m_hero->ReduceDamageByReduction(nullptr, 4, 0, 0, 0);
    m_hero->ReduceDamageByReduction(nullptr, 40, 5, 0, 0);
    EXPECT_EQ(Reports(), (std::vector<Report>{{67, 10, 3}, {67, 3, 0}, {64, 4, 0}}))
        << "enough enhancement passes without a report";

    // Resistance 5 to flag 1 with a 30-point pool, and 3 to flag 2 without.
    m_hero->ApplyGameEffect(Effect(2, {0x1, 5, 30}), 0, 0);
    m_hero->ApplyGameEffect(Effect(2, {0x2, 3, 0}), 0, 0);
    m_hero->ReduceDamageByResistance(nullptr, 20, 0x1, 0, 0, 0);
    m_hero->ReduceDamageByResistance(nullptr, 20, 0x1, 0, 0, 0);
    m_hero->ReduceDamageByResistance(nullptr, 2, 0x2, 0, 0, 0);
    m_hero->ReduceDamageByResistance(nullptr, 20, 0x4, 0, 0, 0);
    EXPECT_EQ(Reports(), (std::vector<Report>{{66, 5, 10}, {66, 10, 0}, {63, 2, 0}}));

    m_hero->SetImmunityPercentForFlag(0x8, 25);
    EXPECT_EQ(m_hero->ReduceDamageByImmunity(nullptr, 40, 0x8, 0, 0), 30);
    m_hero->SetImmunityPercentForFlag(0x8, -50);
    m_hero->ReduceDamageByImmunity(nullptr, 40, 0x8, 0, 0);
    EXPECT_EQ(Reports(), (std::vector<Report>{{62, 10, 0x8}})) << "a weakness is not reported";
}

TEST_F(CQVSObjectFeedbackTest, ARecordedAttackCarriesTheReportAndOtherwiseBothSidesHearIt)
{
    CQVSCreature& guard = Make<CQVSCreature>(2.0f);
    guard.ApplyGameEffect(Effect(12, {10, 5, 0}), 0, 0);

    // The hero's attack records it: the report waits on the current attack.
    CQVSCombatRound& round = m_hero->GetCombatRound();
    round.currentAttack = 2;
    EXPECT_EQ(guard.ReduceDamageByReduction(m_hero, 6, 0, 0, 1), 0);
    EXPECT_TRUE(Reports().empty());
    const auto& pending = round.GetAttackRecord(2).pendingMessages;
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0]->GetInt(9), 64);
    EXPECT_EQ(pending[0]->GetInt(1), 6);

    // Not recorded: the attacker hears it (the guard has no player).
    guard.ReduceDamageByReduction(m_hero, 6, 0, 0, 0);
    EXPECT_EQ(Reports(), (std::vector<Report>{{64, 6, 0}}));
    // The hero struck by the guard hears it as the target.
    m_hero->ApplyGameEffect(Effect(12, {10, 5, 0}), 0, 0);
    m_hero->ReduceDamageByReduction(&guard, 7, 0, 0, 0);
    EXPECT_EQ(Reports(), (std::vector<Report>{{64, 7, 0}}));
}

TEST_F(CQVSObjectFeedbackTest, SpellImmunityCoversItsSpellOrEverySpellAndTellsBothSides)
{
    CQVSCreature& adept = Make<CQVSCreature>(2.0f);
    adept.ApplyGameEffect(Effect(50, {7}), 0, 0);
    CQVSItem& relic = Make<CQVSItem>(4.0f);
    relic.ApplyGameEffect(Effect(50, {-1}), 0, 0);

    m_hero->SetCastSpellId(-1);
    EXPECT_EQ(adept.CheckSpellImmunity(m_hero), -1) << "a caster without a spell";
    m_hero->SetCastSpellId(8);
    EXPECT_EQ(adept.CheckSpellImmunity(m_hero), -1);
    EXPECT_TRUE(Reports().empty());
    m_hero->SetCastSpellId(7);
    EXPECT_EQ(relic.CheckSpellImmunity(m_hero), -1) << "only creatures are immune";
    EXPECT_EQ(adept.CheckSpellImmunity(m_hero), 2);
    EXPECT_EQ(Reports(), (std::vector<Report>{{68, 7, 0}})) << "the caster hears it";

    // The hero immune to every spell hears it as the target.
    m_hero->ApplyGameEffect(Effect(50, {-1}), 0, 0);
    adept.SetCastSpellId(31);
    EXPECT_EQ(m_hero->CheckSpellImmunity(&adept), 2);
    const auto messages = m_client.Take(CQVSMessage::kMajorClientSideMessage);
    ASSERT_EQ(messages.size(), 1u);
    BodyReader body(messages[0]);
    EXPECT_EQ(body->ReadUInt16(16), 68);
    EXPECT_EQ(body->ReadUInt64(), ServerToClientObjectId(m_hero->GetId()));
    EXPECT_EQ(body->ReadInt32(32), 31);
}

TEST_F(CQVSObjectFeedbackTest, LimitWarningsReachPlayersOnlyInDebugMode)
{
    // Moves end the tick; an item drops the first at once and keeps 80.
    CQVSItem& crowded = Make<CQVSItem>(3.0f);
    crowded.tag = CExoText("crowded_one");
    for (int index = 0; index < 81; ++index) {
        crowded.QueueAction(kActionMoveToPoint, 1, {});
    }
    crowded.RunActionQueue(kDay, kTime, 0);
    ASSERT_EQ(crowded.GetQueuedActionCount(), 80);
    EXPECT_TRUE(Reports().empty());

    Core().debugMode = 1;
    crowded.RunActionQueue(kDay, kTime, 0);
    const auto messages = m_client.Take(CQVSMessage::kMajorClientSideMessage);
    ASSERT_EQ(messages.size(), 1u);
    BodyReader body(messages[0]);
    EXPECT_EQ(body->ReadUInt16(16), 161);
    Core().debugMode = 0;
}

} // namespace
