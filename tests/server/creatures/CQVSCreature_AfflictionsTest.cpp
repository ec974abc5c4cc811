// Saving throws, diseases and poisons: what a save reports and when it
// turns into immunity, a disease's daily checks with their scripts and cure,
// and a poison's periods driven by the creature's timed-effect step.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSMessage.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CreatureEffectsFixture.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/EffectFixture.h"

namespace {

class AfflictionsTest : public EffectFixture {
protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        // Row 0 cannot be saved against, row 1 always is.
        SetCells("disease", 0,
                 {{"Label", "Rustlung"}, {"Subs_Save", "100"}, {"Type_1", "2"}, {"Dice_1", "4"}, {"Dam_1", "2"},
                  {"End_Incu_Script", "t_incubated"}, {"24_Hour_Script", "t_daily"}});
        SetCells("disease", 1, {{"Label", "Marshcough"}, {"Subs_Save", "0"}, {"Type_1", "1"}, {"Dice_1", "2"},
                                {"Dam_1", "1"}, {"Type_2", "3"}, {"Dice_2", "2"}, {"Dam_2", "1"}});
        SetCells("poison", 0,
                 {{"Label", "Gloomcap"}, {"DURATION", "60"}, {"PERIOD", "10"}, {"DAM_HP", "3"}, {"DAM_STR", "2"}});
        SetCells("poison", 1, {{"Label", "Ashvenom"}, {"DURATION", "60"}, {"PERIOD", "10"}, {"DAM_FP", "4"}});
        LoadRules();
        AddScript("t_incubated");
        AddScript("t_daily");
        // Every effect is kept as it is, so the test reads what was made.
        AIMaster().SetEffectHandler(std::make_unique<KeepEveryEffect>());
        MakeArea();
        m_hero = &Make<CQVSCreature>(1.0f);
    }

    // The applied effects of the type.
    std::vector<CGameEffectData*> EffectsOfType(std::uint16_t type) const
    {
        std::vector<CGameEffectData*> found;
        for (std::int32_t index = 0; index < m_hero->GetEffectCount(); ++index) {
            if (m_hero->GetEffect(index)->type == type) {
                found.push_back(m_hero->GetEffect(index));
            }
        }
        return found;
    }

    CGameEffectData* Disease(std::int32_t row)
    {
        CGameEffectData* disease = Effect(5, {row, 0, 0, static_cast<std::int32_t>(kDay), kTime});
        m_hero->ApplyGameEffect(disease, 0, 0);
        return disease;
    }

    std::string Started() { return AIMaster().GetStartedScripts().GetChars(); }

    CQVSCreature* m_hero = nullptr;
};

TEST_F(AfflictionsTest, ASaveReportsItsFiguresAndAFailedOneMayStillBeImmunity)
{
    CQVSCreature& witch = Make<CQVSCreature>(3.0f);
    const std::int32_t anyRace = GetRules()->GetRacialTypeCount();
    // Fortitude +25 from effects counts as 20.
    Apply(*m_hero, Effect(26, {25, 0, 0, anyRace, 0, 0}));
    m_hero->GetStatistics().fortbonus = 3;
    CQVSCombatRound& round = witch.GetCombatRound();
    round.currentAttack = 1;
    EXPECT_EQ(m_hero->MakeSavingThrow(1, 24, 0, witch.GetId(), 1), 1) << "at least 1 + 3 + 20";
    const auto& pending = round.GetAttackRecord(1).pendingMessages;
    ASSERT_EQ(pending.size(), 1u);
    const CQVMessageData& report = *pending[0];
    EXPECT_EQ(report.type, 1);
    EXPECT_EQ(report.GetInt(0), 1);
    EXPECT_EQ(report.GetInt(3), 20);
    const std::int32_t base = m_hero->GetStatistics().GetFortitudeSave(1);
    EXPECT_EQ(report.GetInt(4), base) << "the effects count once, in the effect bonus";
    EXPECT_EQ(report.GetInt(5), 24);
    EXPECT_EQ(static_cast<ObjectId>(report.GetInt(6)), m_hero->GetId());
    const CQVSStrikeDetails& details = round.GetAttackRecord(1).strikeDetails;
    EXPECT_EQ(details.saveResult, 1);
    EXPECT_EQ(details.saveTotal, details.saveRoll + 20 + base);

    // Far out of reach: failed, or immune when the kind maps to an
    // immunity the creature has (kind 10 maps to immunity 1).
    EXPECT_EQ(m_hero->MakeSavingThrow(3, 200, 10, witch.GetId(), 0), 0);
    Apply(*m_hero, Effect(22, {1, anyRace, 0}));
    EXPECT_EQ(m_hero->MakeSavingThrow(3, 200, 10, witch.GetId(), 0), 2);
    // Not recorded: the player steering the creature sees the throw.
    Player().SetControlledCreature(m_hero->GetId());
    m_client.Take(CQVSMessage::kMajorClientSideMessage);
    EXPECT_EQ(m_hero->MakeSavingThrow(3, 200, 9, witch.GetId(), 0), 0);
    const auto sent = m_client.Take(CQVSMessage::kMajorClientSideMessage);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].minor, CQVSMessage::kFeedbackSavingThrow);
    BodyReader body(sent[0]);
    EXPECT_EQ(body->ReadUInt8(8), 3);
    EXPECT_EQ(body->ReadUInt8(8), 9);
    EXPECT_EQ(m_hero->MakeSavingThrow(4, 0, 0, witch.GetId(), 0), 0) << "no such save";
}

TEST_F(AfflictionsTest, AFailedDailyCheckWeakensAndRunsTheIncubationScriptOnlyFirst)
{
    CGameEffectData* disease = Disease(0);
    AIMaster().ClearStartedScripts();
    EXPECT_EQ(m_hero->RunDiseaseCheck(disease, kDay, kTime), 1);
    EXPECT_EQ(Started(), "t_incubated,");
    EXPECT_EQ(disease->GetInt(2), 1);
    EXPECT_EQ(disease->GetInt(3), static_cast<std::int32_t>(kDay + 1)) << "the next check is a day on";
    EXPECT_EQ(disease->GetInt(4), static_cast<std::int32_t>(kTime));
    ASSERT_EQ(EffectsOfType(30).size(), 1u);
    EXPECT_EQ(EffectsOfType(30)[0]->GetInt(0), 84);

    // The weakening arrives through the event queue: 2d4 Constitution.
    EXPECT_TRUE(EffectsOfType(37).empty());
    RunDueEvents();
    ASSERT_EQ(EffectsOfType(37).size(), 1u);
    EXPECT_EQ(EffectsOfType(37)[0]->GetInt(0), 2);
    EXPECT_GE(EffectsOfType(37)[0]->GetInt(1), 2);
    EXPECT_LE(EffectsOfType(37)[0]->GetInt(1), 8);

    AIMaster().ClearStartedScripts();
    EXPECT_EQ(m_hero->RunDiseaseCheck(disease, kDay + 1, kTime), 1);
    EXPECT_EQ(Started(), "t_daily,");
    CGameEffectData other(1);
    other.type = 6;
    EXPECT_EQ(m_hero->RunDiseaseCheck(&other, kDay, kTime), 0);
}

// The daily save of a disease is no blow of its creator's: its report goes
// to the player at once, not into the creator's current attack.
TEST_F(AfflictionsTest, ADailySaveIsReportedAtOnceWhileTheCreatorFights)
{
    CQVSCreature& witch = Make<CQVSCreature>(3.0f);
    witch.GetCombatRound().currentAttack = 1;
    CGameEffectData* disease = Effect(5, {0, 0, 0, static_cast<std::int32_t>(kDay), kTime});
    disease->SetCreator(witch.GetId());
    m_hero->ApplyGameEffect(disease, 0, 0);
    Player().SetControlledCreature(m_hero->GetId());
    m_client.Take(CQVSMessage::kMajorClientSideMessage);

    EXPECT_EQ(m_hero->RunDiseaseCheck(disease, kDay, kTime), 1);
    EXPECT_TRUE(witch.GetCombatRound().GetAttackRecord(1).pendingMessages.empty());
    const auto sent = m_client.Take(CQVSMessage::kMajorClientSideMessage);
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                            [](const auto& message) { return message.minor == CQVSMessage::kFeedbackSavingThrow; }),
              1);
}

TEST_F(AfflictionsTest, TwoSavesCureADiseaseThroughTheCreaturesEvent)
{
    CGameEffectData* disease = Disease(1);
    AIMaster().ClearStartedScripts();
    EXPECT_EQ(m_hero->RunDiseaseCheck(disease, kDay, kTime), 0);
    EXPECT_EQ(disease->GetInt(1), 1);
    EXPECT_EQ(disease->GetInt(2), 1) << "a first save also ends the incubation";
    RunDueEvents();
    EXPECT_EQ(EffectsOfType(5).size(), 1u);

    // The second save sends the removal, which the creature carries out.
    EXPECT_EQ(m_hero->RunDiseaseCheck(disease, kDay + 1, kTime), 0);
    EXPECT_EQ(EffectsOfType(5).size(), 1u);
    RunDueEvents();
    EXPECT_TRUE(EffectsOfType(5).empty());
    EXPECT_EQ(Started(), "") << "a disease saved at first never runs its scripts";
}

TEST_F(AfflictionsTest, TheTimedStepRunsTheDailyCheckWhenItIsDue)
{
    CGameEffectData* disease = Disease(0);
    disease->SetInt(4, static_cast<std::int32_t>(kTime + 500));
    m_hero->UpdateTimedEffects(kDay, kTime);
    EXPECT_EQ(disease->GetInt(3), static_cast<std::int32_t>(kDay)) << "not due yet";
    m_hero->UpdateTimedEffects(kDay, kTime + 500);
    EXPECT_EQ(disease->GetInt(3), static_cast<std::int32_t>(kDay + 1));
    EXPECT_EQ(EffectsOfType(30).size(), 1u) << "one check per due time";
}

TEST_F(AfflictionsTest, APoisonHurtsEachPeriodAndEndsAfterItsDuration)
{
    // Gloomcap: started at kTime, last hit at kTime, 60 s, every 10 s, in
    // its third period.
    CGameEffectData* poison =
        Effect(35, {0, static_cast<std::int32_t>(kDay), kTime, static_cast<std::int32_t>(kDay), kTime, 60, 10, 0});
    poison->spellId = 12;
    poison->SetFloat(0, 3.0f);
    m_hero->ApplyGameEffect(poison, 0, 0);

    m_hero->UpdateTimedEffects(kDay, kTime + 10000);
    EXPECT_TRUE(EffectsOfType(37).empty()) << "a period must have passed, not just been reached";
    m_hero->UpdateTimedEffects(kDay, kTime + 10001);
    EXPECT_FLOAT_EQ(poison->GetFloat(0), 4.0f);
    EXPECT_EQ(poison->GetInt(4), static_cast<std::int32_t>(kTime + 10001));
    // The third period: 3 x 2 Strength for 60 - 10 x 2 = 40 seconds.
    ASSERT_EQ(EffectsOfType(37).size(), 1u);
    EXPECT_EQ(EffectsOfType(37)[0]->GetInt(0), 0);
    EXPECT_EQ(EffectsOfType(37)[0]->GetInt(1), 6);
    EXPECT_FLOAT_EQ(EffectsOfType(37)[0]->duration, 40.0f);
    // The hit-point damage goes to the creature as an event.
    const auto events = QueuedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, 5u);
    RunDueEvents();

    // The next period replaces the Strength damage of the same poison.
    m_hero->UpdateTimedEffects(kDay, kTime + 20002);
    ASSERT_EQ(EffectsOfType(37).size(), 1u);
    EXPECT_EQ(EffectsOfType(37)[0]->GetInt(1), 8);
    EXPECT_FLOAT_EQ(EffectsOfType(37)[0]->duration, 30.0f);

    // The ability damage ends with the poison; sharing the poison's id, it
    // takes the poison with it.
    m_hero->UpdateTimedEffects(kDay, kTime + 60001);
    RunDueEvents();
    EXPECT_TRUE(EffectsOfType(35).empty());
    EXPECT_TRUE(EffectsOfType(37).empty());
}

// A saved period count that no int holds still hurts: past any count the
// ability damage would outlast nothing, so none is taken.
TEST_F(AfflictionsTest, APeriodCountBeyondAnyIntStillHurts)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float periods;
        std::size_t abilityDamage;
    };
    for (const Case c : {Case{nan, 1}, Case{inf, 0}, Case{1.0e30f, 0}, Case{-inf, 1}, Case{-1.0e30f, 1}}) {
        CGameEffectData* poison =
            Effect(35, {0, static_cast<std::int32_t>(kDay), kTime, static_cast<std::int32_t>(kDay), kTime, 60, 10, 0});
        poison->spellId = 12;
        m_hero->ApplyGameEffect(poison, 0, 0);
        EXPECT_EQ(m_hero->ApplyPoisonDamage(0, poison, 0, c.periods), 1) << c.periods;
        EXPECT_EQ(EffectsOfType(37).size(), c.abilityDamage) << c.periods;
        m_hero->RemoveEffectsOfSpell(12, 37, 0);
        m_hero->RemoveEffectsOfSpell(12, 35, 0);
        RunDueEvents();
    }
}

TEST_F(AfflictionsTest, APoisonWithoutAbilityDamageDrainsAndLeavesThroughTheCreaturesEvent)
{
    CGameEffectData* poison =
        Effect(35, {1, static_cast<std::int32_t>(kDay), kTime, static_cast<std::int32_t>(kDay), kTime, 60, 10, 0});
    m_hero->ApplyGameEffect(poison, 0, 0);
    EXPECT_EQ(m_hero->ApplyPoisonDamage(1, poison, 0, 1.0f), 1);
    ASSERT_EQ(EffectsOfType(95).size(), 1u);
    EXPECT_EQ(EffectsOfType(95)[0]->GetInt(0), 4);
    EXPECT_TRUE(EffectsOfType(37).empty());

    // Past its duration the creature takes it off when the event arrives.
    m_hero->UpdateTimedEffects(kDay, kTime + 60001);
    EXPECT_EQ(EffectsOfType(35).size(), 1u);
    EXPECT_EQ(QueuedEvents().front().first, 14u);
    RunDueEvents();
    EXPECT_TRUE(EffectsOfType(35).empty());

    m_rules.reset();
    CGameEffectData other(1);
    EXPECT_EQ(m_hero->ApplyPoisonDamage(1, &other, 0, 1.0f), 0) << "no poison table";
}

} // namespace
