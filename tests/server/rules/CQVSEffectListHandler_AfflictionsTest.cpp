// Disease and poison effects: who catches them, one at a time, the timing
// their ticks start from, and a loaded poison that takes its marker back
// without a new save.
#include <gtest/gtest.h>

#include <algorithm>

#include "EffectFixture.h"
#include "platform/WinRuntime.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSEffectListHandler.h"
#include "server/world/CQVSPlaceable.h"

namespace {

using Handler = CQVSEffectListHandler;

class AfflictionEffectsTest : public EffectFixture {
protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        // Row 0 of each cannot be saved against, row 1 always is.
        SetCells("disease", 0, {{"Label", "Rustlung"}, {"First_Save", "200"}, {"Incu_Hours", "3"}});
        SetCells("disease", 1, {{"Label", "Marshcough"}, {"First_Save", "0"}, {"Incu_Hours", "1"}});
        SetCells("poison", 0,
                 {{"Label", "Gloomcap"}, {"Name", "4100"}, {"DC_SAVE", "200"}, {"DURATION", "60"}, {"PERIOD", "10"},
                  {"DAM_HP", "3"}});
        SetCells("poison", 1, {{"Label", "Ashvenom"}, {"DC_SAVE", "0"}, {"DURATION", "30"}, {"PERIOD", "5"}});
        LoadRules();
        MakeArea();
        Core().module = std::make_unique<CQVSModule>();
        Zel::srand(11);
        m_hero = &Make<CQVSCreature>(1.0f);
        m_hero->maxHitPoints = 100;
        m_hero->hitPoints = 100;
        Player().SetControlledCreature(m_hero->GetId());
        Feedback();
    }

    bool Received(std::uint16_t feedback)
    {
        const std::vector<std::uint16_t> numbers = Feedback();
        return std::find(numbers.begin(), numbers.end(), feedback) != numbers.end();
    }

    CQVSCreature* m_hero = nullptr;
};

TEST_F(AfflictionEffectsTest, ADiseaseIncubatesAndASecondOneIsRefused)
{
    const std::uint64_t disease = Apply(*m_hero, Effect(Handler::kTypeDisease, {0}, kInstant));
    ASSERT_NE(disease, 0u);
    EXPECT_TRUE(Received(93));
    EXPECT_EQ(m_hero->diseased, 1);
    EXPECT_EQ(CountWithId(*m_hero, disease), 2) << "the disease and its visual";
    const CGameEffectData* kept = nullptr;
    for (std::int32_t index = 0; index < m_hero->GetEffectCount(); ++index) {
        if (m_hero->GetEffect(index)->type == Handler::kTypeDisease) {
            kept = m_hero->GetEffect(index);
        }
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetDurationType(), kPermanent) << "an instant disease lasts";
    // Three game hours of the module's five minutes each.
    EXPECT_EQ(kept->GetInt(3), static_cast<std::int32_t>(kDay));
    EXPECT_EQ(kept->GetInt(4), static_cast<std::int32_t>(kTime + 3 * 5 * 60000));

    // Whatever its row, a second disease is refused.
    for (const std::int32_t row : {0, 1}) {
        EXPECT_EQ(Apply(*m_hero, Effect(Handler::kTypeDisease, {row})), 0u) << row;
    }
    m_hero->RemoveGameEffectById(disease);
    EXPECT_EQ(m_hero->diseased, 0);
    EXPECT_EQ(m_hero->GetEffectCount(), 0);

    // A save, an immunity or the plot flag keeps it off; only a creature
    // catches one.
    EXPECT_EQ(Apply(*m_hero, Effect(Handler::kTypeDisease, {1})), 0u);
    const std::uint64_t immunity = Apply(*m_hero, Effect(Handler::kTypeImmunity, {3, GetRules()->GetRacialTypeCount()}));
    Feedback();
    EXPECT_EQ(Apply(*m_hero, Effect(Handler::kTypeDisease, {0})), 0u);
    EXPECT_TRUE(Received(125));
    m_hero->RemoveGameEffectById(immunity);
    m_hero->plot = 1;
    EXPECT_EQ(Apply(*m_hero, Effect(Handler::kTypeDisease, {0})), 0u);
    m_hero->plot = 0;
    CQVSObject& barrel = Make<CQVSPlaceable>(2.0f);
    EXPECT_EQ(Apply(barrel, Effect(Handler::kTypeDisease, {0})), 0u);
}

TEST_F(AfflictionEffectsTest, APoisonTakesHoldOnceAndASecondLeavesThroughTheAIMaster)
{
    CGameEffectData* poison = Effect(Handler::kTypePoison, {0});
    const std::uint64_t id = Apply(*m_hero, poison);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(m_hero->poisoned, 1);
    EXPECT_EQ(m_hero->poisonEffectId, static_cast<std::int64_t>(id));
    EXPECT_EQ(poison->GetDurationType(), kTemporary);
    EXPECT_FLOAT_EQ(poison->duration, 60000.0f);
    EXPECT_FLOAT_EQ(poison->GetFloat(0), 2.0f);
    const std::int32_t expected[] = {0, static_cast<std::int32_t>(kDay), kTime, static_cast<std::int32_t>(kDay),
                                     kTime, 60, 10, 0};
    for (std::int32_t index = 0; index < 8; ++index) {
        EXPECT_EQ(poison->GetInt(index), expected[index]) << index;
    }
    // The first period's hit-point damage waits in the queue.
    ASSERT_EQ(QueuedEvents().size(), 1u);
    EXPECT_EQ(QueuedEvents().front().first, 5u);
    RunDueEvents();

    // A second poison, even one that cannot be resisted, stays only until
    // the AI master takes it off again.
    const std::uint64_t second = Apply(*m_hero, Effect(Handler::kTypePoison, {0}));
    ASSERT_NE(second, 0u);
    ASSERT_EQ(QueuedEvents().size(), 1u);
    EXPECT_EQ(QueuedEvents().front().first, 14u);
    RunDueEvents();
    EXPECT_EQ(CountWithId(*m_hero, second), 0);
    EXPECT_EQ(m_hero->poisonEffectId, static_cast<std::int64_t>(id)) << "the marker is the first poison's";

    m_hero->RemoveGameEffectById(id);
    EXPECT_EQ(m_hero->poisoned, 0);
    EXPECT_EQ(m_hero->poisonEffectId, -1);

    // A save, and an immunity with its feedback, end one at once too.
    for (const std::int32_t row : {1, 0}) {
        if (row == 0) {
            Apply(*m_hero, Effect(Handler::kTypeImmunity, {2, GetRules()->GetRacialTypeCount()}));
            Feedback();
        }
        const std::uint64_t resisted = Apply(*m_hero, Effect(Handler::kTypePoison, {row}));
        EXPECT_EQ(m_hero->poisoned, 0) << row;
        RunDueEvents();
        EXPECT_EQ(CountWithId(*m_hero, resisted), 0) << row;
    }
    EXPECT_TRUE(Received(62));
}

TEST_F(AfflictionEffectsTest, ALoadedPoisonKeepsItsMarkerWithoutASave)
{
    // Ashvenom is always saved against: only a fresh one rolls.
    CGameEffectData* saved = Effect(Handler::kTypePoison,
                                    {1, static_cast<std::int32_t>(kDay), kTime - 5000,
                                     static_cast<std::int32_t>(kDay), kTime - 5000, 30, 5, 0},
                                    kTemporary);
    const std::uint64_t id = saved->id;
    m_hero->ApplyGameEffect(saved, 1, 0);
    EXPECT_EQ(CountWithId(*m_hero, id), 1);
    EXPECT_EQ(m_hero->poisoned, 1);
    EXPECT_EQ(m_hero->poisonEffectId, static_cast<std::int64_t>(id));
    EXPECT_EQ(saved->GetInt(2), static_cast<std::int32_t>(kTime - 5000)) << "its timing is the saved one";
    EXPECT_TRUE(QueuedEvents().empty());
}

} // namespace
