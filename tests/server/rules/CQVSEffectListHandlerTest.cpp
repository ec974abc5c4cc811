/*
 * Runs effects through the effect list handler and checks what each type writes on its target,
 * when it is refused and what removal leaves behind. Most tests go through Apply, which gives the
 * effect's id if it stays on the object and 0 if it was refused or was over at once; that id is
 * then used to remove it. Reading the client's messages also empties the queue, so tests clear it
 * before the step they measure. Table cells have to be written before LoadRules, which is why the
 * base fixture leaves that call to each test and the derived one makes it last in its set-up.
 */
#include "server/rules/CQVSEffectListHandler.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "EffectFixture.h"
#include "server/app/CQVSMessage.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSPlaceable.h"

namespace {

using Handler = CQVSEffectListHandler;

// Does not load the rules itself, so a derived fixture can still write table rows after this
// set-up has run.
class EffectListHandlerTest : public EffectFixture {
protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        MakeArea();
        m_creature = &Make<CQVSCreature>(1.0f);
        m_creature->GetStatistics().IsPC = 0;
    }

    // The feedback ids sent to the player since the last call.
    std::vector<std::uint16_t> FeedbackSent()
    {
        // Taking the messages empties the queue, so a call whose result is ignored serves to drop
        // what came before. A message of another kind fails the test but does not stop the loop:
        // its first 16 bits still land in the list.
        std::vector<std::uint16_t> ids;
        for (const auto& message : m_client.Take(CQVSMessage::kMajorClientSideMessage)) {
            EXPECT_EQ(message.minor, CQVSMessage::kFeedbackGeneral);
            BodyReader body(message);
            ids.push_back(body->ReadUInt16(16));
        }
        return ids;
    }

    // The count is one past the last race's index, so it can stand for every race without clashing
    // with a real one. It comes from the rules, so call it after LoadRules.
    std::int32_t AnyRace() const { return (*m_rules)->GetRacialTypeCount(); }

    // An armour class effect of the kind that applies against everything.
    CGameEffectData* ArmorClass(std::uint16_t type, std::int32_t kind, std::int32_t amount) const
    {
        // By position the integers are kind, amount and race, then the rest. Kind 0 (dodge) adds
        // up, while kind 2 (armour) keeps only the best. The race decides whether the amount
        // reaches the statistics: with a single race there, the effect is kept but nothing is
        // written.
        return Effect(type, {kind, amount, AnyRace(), 0, 0, 16391});
    }

    CQVSCreature* m_creature = nullptr;
};

// Walks every type id and counts handlers per family. The family count is compared with the value
// of Special, which works only while None is 0, the values have no gaps and Special is the last; a
// family added after it has to take its place in that check.
TEST_F(EffectListHandlerTest, TheTableNamesEveryTypeAndEveryFamilyRegistersAllItsTypes)
{
    LoadRules();
    Handler handler;
    handler.FillEffectTables();
    // Per family: the types with an apply handler, and all its types.
    std::map<Handler::Family, std::pair<std::int32_t, std::int32_t>> served;
    for (std::int32_t type = 0; type < Handler::kEffectTypeCount; ++type) {
        EXPECT_STRNE(Handler::GetEffectTypeName(type), "unknown") << type;
        const Handler::Family family = Handler::GetEffectTypeFamily(type);
        if (family == Handler::Family::None) {
            EXPECT_FALSE(handler.HasApplyHandler(type)) << type;
            continue;
        }
        // A family met for the first time starts at {0, 0}. One with four types but only three
        // apply handlers would end at {3, 4} and fail the comparison below.
        served[family].first += handler.HasApplyHandler(type) ? 1 : 0;
        served[family].second += 1;
    }
    // Every family registers the handlers of all its types: a family left
    // out of the start-up would silently discard its effects.
    EXPECT_EQ(served.size(), static_cast<std::size_t>(Handler::Family::Special));
    for (const auto& [family, count] : served) {
        EXPECT_EQ(count.first, count.second) << "family " << static_cast<int>(family);
    }
    // The loop has just required a real name for every id below the count, so 110 can only lie
    // past the end of the table.
    EXPECT_STREQ(Handler::GetEffectTypeName(110), "unknown");
}

// Calls the handler directly instead of going through a creature's effect list. 1 is the answer
// both calls give when nothing handles the type, and ids past the table, such as 110 and 500, must
// get it too.
TEST_F(EffectListHandlerTest, TypesWithoutAHandlerAreDiscardedAndLeaveQuietly)
{
    LoadRules();
    Handler handler;
    handler.FillEffectTables();
    for (const std::uint16_t type : std::initializer_list<std::uint16_t>{0, Handler::kTypeUnused}) {
        // The test owns this effect and frees it at the end of each round, so the handler must not
        // delete what it discards.
        std::unique_ptr<CGameEffectData> effect(Effect(type));
        EXPECT_EQ(handler.ApplyEffectByType(m_creature, effect.get(), 0), 1) << type;
    }
    for (const std::uint16_t type : std::initializer_list<std::uint16_t>{Handler::kTypeUnused, 110, 500}) {
        std::unique_ptr<CGameEffectData> effect(Effect(type, {3}));
        EXPECT_EQ(handler.RemoveEffectByType(m_creature, effect.get()), 1) << type;
        EXPECT_EQ(handler.ApplyEffectByType(m_creature, effect.get(), 0), 1) << type;
    }
    EXPECT_EQ(m_creature->statsDirty, 0);
    EXPECT_EQ(m_creature->GetEffectCount(), 0);
}

TEST_F(EffectListHandlerTest, NonPlayerMarkersShareOneHandlerThatRefusesPlayerCharacters)
{
    LoadRules();
    for (const std::uint16_t type : {Handler::kTypeNonPlayerMarker, Handler::kTypeSecondNonPlayerMarker}) {
        // The round before left the creature a player character, so the flag is put back before
        // the case that must be accepted.
        m_creature->GetStatistics().IsPC = 0;
        EXPECT_NE(Apply(*m_creature, Effect(type)), 0u) << type;
        m_creature->GetStatistics().IsPC = 1;
        EXPECT_EQ(Apply(*m_creature, Effect(type)), 0u) << type;
    }
}

TEST_F(EffectListHandlerTest, RecomputeFamilyRefusesWhatTheRulesRefuseAndAsksForARefresh)
{
    LoadRules();
    struct Case {
        std::uint16_t type;
        std::int32_t amount;
        bool kept;
    };
    // A zero amount is refused for attack changes and save decreases, and a negative one for save
    // increases, but damage changes are kept even at 0.
    const Case cases[] = {
        {Handler::kTypeAttackIncrease, 2, true},  {Handler::kTypeAttackIncrease, 0, false},
        {Handler::kTypeAttackDecrease, 1, true},  {Handler::kTypeAttackDecrease, 0, false},
        {Handler::kTypeDamageIncrease, 0, true},  {Handler::kTypeDamageDecrease, 0, true},
        {Handler::kTypeSaveIncrease, 3, true},    {Handler::kTypeSaveIncrease, -1, false},
        {Handler::kTypeSaveDecrease, 2, true},    {Handler::kTypeSaveDecrease, 0, false},
    };
    for (const Case& c : cases) {
        // Cleared before each step, so a 1 seen afterwards was set by that step. A refused effect
        // has to leave it at 0.
        m_creature->statsDirty = 0;
        const std::uint64_t id = Apply(*m_creature, Effect(c.type, {c.amount}));
        EXPECT_EQ(id != 0, c.kept) << c.type << " " << c.amount;
        EXPECT_EQ(m_creature->statsDirty, c.kept ? 1 : 0) << c.type;
        if (id != 0) {
            m_creature->statsDirty = 0;
            EXPECT_TRUE(m_creature->RemoveGameEffectById(id));
            EXPECT_EQ(m_creature->statsDirty, 1) << c.type;
        }
    }
    // Penalties do not hold an invulnerable creature, nor one immune to them.
    m_creature->plot = 1;
    EXPECT_EQ(Apply(*m_creature, Effect(Handler::kTypeAttackDecrease, {2})), 0u);
    // Cleared so that the next refusal comes from the immunity alone. The amount cannot be the
    // cause, since a damage decrease was kept above even at 0.
    m_creature->plot = 0;
    Apply(*m_creature, Effect(Handler::kTypeImmunity, {21, AnyRace(), 0}));
    EXPECT_EQ(Apply(*m_creature, Effect(Handler::kTypeDamageDecrease, {2})), 0u);
    // Any other object keeps the effect as it is.
    CQVSPlaceable& crate = Make<CQVSPlaceable>(2.0f);
    // An attack increase of 0 is refused on a creature, so being kept here shows that the amount
    // check applies to creatures only.
    EXPECT_NE(Apply(crate, Effect(Handler::kTypeAttackIncrease, {0})), 0u);
}

TEST_F(EffectListHandlerTest, ASecondArmourBonusOfAKindSendsFeedbackAndKeepsTheBest)
{
    LoadRules();
    Player().SetControlledCreature(m_creature->GetId());
    FeedbackSent();
    CQVSCreatureStatistics& statistics = m_creature->GetStatistics();
    // Written straight into the statistics with no effect behind it: the feedback depends on a
    // bonus already standing in this field, not on finding an earlier effect.
    statistics.ACArmorBonus = 2;
    EXPECT_NE(Apply(*m_creature, ArmorClass(Handler::kTypeArmorClassIncrease, 2, 3)), 0u);
    EXPECT_EQ(FeedbackSent(), std::vector<std::uint16_t>{190});
    EXPECT_EQ(statistics.ACArmorBonus, 3);
    // The weaker bonus is still kept as an effect and still reported, though 1 does not replace
    // the 3 in force.
    EXPECT_NE(Apply(*m_creature, ArmorClass(Handler::kTypeArmorClassIncrease, 2, 1)), 0u);
    EXPECT_EQ(FeedbackSent(), std::vector<std::uint16_t>{190});
    EXPECT_EQ(statistics.ACArmorBonus, 3);
    // An effect against one race only is kept without being written.
    EXPECT_NE(Apply(*m_creature, Effect(Handler::kTypeArmorClassIncrease, {4, 9, 1})), 0u);
    // Kind 4 with amount 9 against race 1: the 9 would show up here if the race were ignored.
    EXPECT_EQ(statistics.ACDeflectionBonus, 0);
    EXPECT_EQ(Apply(*m_creature, ArmorClass(Handler::kTypeArmorClassIncrease, 2, 0)), 0u);
}

TEST_F(EffectListHandlerTest, DodgeAddsUpAndRemovingAPenaltyRestoresTheOther)
{
    LoadRules();
    CQVSCreatureStatistics& statistics = m_creature->GetStatistics();
    const std::uint64_t first = Apply(*m_creature, ArmorClass(Handler::kTypeArmorClassIncrease, 0, 4));
    Apply(*m_creature, ArmorClass(Handler::kTypeArmorClassIncrease, 0, 4));
    EXPECT_EQ(statistics.ACDodgeBonus, 8);
    // Dodge bonuses are summed, so 4 + 4 = 8 falls back to 4 when one of them goes.
    m_creature->RemoveGameEffectById(first);
    EXPECT_EQ(statistics.ACDodgeBonus, 4);

    Apply(*m_creature, ArmorClass(Handler::kTypeArmorClassIncrease, 2, 5));
    const std::uint64_t strong = Apply(*m_creature, ArmorClass(Handler::kTypeArmorClassDecrease, 2, 3));
    Apply(*m_creature, ArmorClass(Handler::kTypeArmorClassDecrease, 2, 2));
    EXPECT_EQ(statistics.ACArmorPenalty, 3);
    // Only the largest penalty counts, so subtracting the 3 that leaves would give 0. The value
    // has to come from the penalties still on the creature, which leaves 2, and the bonus of 5 is
    // not touched.
    m_creature->RemoveGameEffectById(strong);
    EXPECT_EQ(statistics.ACArmorPenalty, 2);
    EXPECT_EQ(statistics.ACArmorBonus, 5);
}

TEST_F(EffectListHandlerTest, DamageImmunityPercentagesStayWithinAHundred)
{
    LoadRules();
    // Bit 5 as a flag corresponds to index 5 when the percentage is read back: effects carry
    // flags, while GetImmunityPercent takes an index.
    constexpr std::int32_t kFire = 1 << 5;
    m_creature->SetImmunityPercentForFlag(kFire, 80);
    // 80 + 50 would be 130, so the percentage stops at 100.
    const std::uint64_t raise = Apply(*m_creature, Effect(Handler::kTypeDamageImmunityIncrease, {kFire, 50}));
    EXPECT_EQ(m_creature->GetImmunityPercent(5), 100);
    // The 80 was set directly, with no effect to bring it back. Removal therefore leaves 0,
    // neither 80 nor 100 - 50.
    m_creature->RemoveGameEffectById(raise);
    EXPECT_EQ(m_creature->GetImmunityPercent(5), 0);

    const std::uint64_t lower = Apply(*m_creature, Effect(Handler::kTypeDamageImmunityDecrease, {kFire, 20}));
    EXPECT_EQ(m_creature->GetImmunityPercent(5), -20);
    m_creature->RemoveGameEffectById(lower);
    EXPECT_EQ(m_creature->GetImmunityPercent(5), 0);

    EXPECT_EQ(Apply(*m_creature, Effect(Handler::kTypeDamageImmunityIncrease, {kFire, -1})), 0u);
    // A flag with none of the fifteen damage type bits names no percentage.
    for (const std::int32_t flags : {0, 1 << 15, 1 << 20}) {
        // The damage types use bits 0 to 14, so 1 << 15 is the first bit beyond them.
        Apply(*m_creature, Effect(Handler::kTypeDamageImmunityIncrease, {flags, 40}));
        Apply(*m_creature, Effect(Handler::kTypeDamageImmunityDecrease, {flags, 40}));
        for (std::int32_t index = 0; index < CQVSObject::kDamageTypeCount; ++index) {
            EXPECT_EQ(m_creature->GetImmunityPercent(index), 0) << flags << " " << index;
        }
    }
}

TEST_F(EffectListHandlerTest, SpeedSpellResistanceAndExtraAttacks)
{
    LoadRules();
    m_creature->SetMovementRateFactor(0.8f);
    const std::uint64_t fast = Apply(*m_creature, Effect(Handler::kTypeSpeedIncrease, {50}));
    ASSERT_NE(fast, 0u);
    // The handler rewrites the stored amount of 50 to 150, a percentage of the current speed: 0.8
    // * 1.5 = 1.2.
    EXPECT_EQ(m_creature->GetEffect(0)->GetInt(0), 150);
    EXPECT_FLOAT_EQ(m_creature->GetMovementRateFactor(), 1.2f);
    // Half as fast again as 1.2 would already be 1.8, so the factor stops at its limit of 1.5.
    Apply(*m_creature, Effect(Handler::kTypeSpeedIncrease, {150}));
    EXPECT_FLOAT_EQ(m_creature->GetMovementRateFactor(), 1.5f);
    const std::uint64_t slow = Apply(*m_creature, Effect(Handler::kTypeSpeedDecrease, {50}));
    EXPECT_EQ(Apply(*m_creature, Effect(Handler::kTypeSpeedDecrease, {100})), 0u);
    m_creature->RemoveGameEffectById(fast);
    m_creature->RemoveGameEffectById(slow);
    EXPECT_FLOAT_EQ(m_creature->GetMovementRateFactor(), 1.5f);

    CQVSCreatureStatistics& statistics = m_creature->GetStatistics();
    // 200 counts as 128, the most one effect can give, and the decrease of 28 below brings that to
    // 100.
    const std::uint64_t resist = Apply(*m_creature, Effect(Handler::kTypeSpellResistanceIncrease, {200}));
    EXPECT_EQ(statistics.GetForceResistance(), 128);
    Apply(*m_creature, Effect(Handler::kTypeSpellResistanceDecrease, {28}));
    EXPECT_EQ(statistics.GetForceResistance(), 100);
    // Only the decrease of 28 is left now, and resistance does not go below 0.
    m_creature->RemoveGameEffectById(resist);
    EXPECT_EQ(statistics.GetForceResistance(), 0);

    CQVSCombatRound& round = m_creature->GetCombatRound();
    // Applying looks at the round's current count. At 2 the effect is kept but the count does not
    // change at once; at 3 the effect is refused.
    round.effectAttacks = 2;
    EXPECT_NE(Apply(*m_creature, Effect(Handler::kTypeExtraAttacks, {1})), 0u);
    EXPECT_EQ(round.effectAttacks, 2);
    round.effectAttacks = 3;
    EXPECT_EQ(Apply(*m_creature, Effect(Handler::kTypeExtraAttacks, {1})), 0u);
}

TEST_F(EffectListHandlerTest, ASpellResistanceDecreaseNeverRaisesIt)
{
    LoadRules();
    CQVSCreatureStatistics& statistics = m_creature->GetStatistics();
    Apply(*m_creature, Effect(Handler::kTypeSpellResistanceIncrease, {50}));
    ASSERT_EQ(statistics.GetForceResistance(), 50);
    const std::uint64_t small = Apply(*m_creature, Effect(Handler::kTypeSpellResistanceDecrease, {20}));
    EXPECT_EQ(statistics.GetForceResistance(), 30);
    // 50 - 128 is -78, which has to end as 0 and not wrap round to a high resistance.
    Apply(*m_creature, Effect(Handler::kTypeSpellResistanceDecrease, {200}));
    EXPECT_EQ(statistics.GetForceResistance(), 0) << "capped at 128, the decrease still lowers";
    Apply(*m_creature, Effect(Handler::kTypeSpellResistanceDecrease, {20}));
    EXPECT_EQ(statistics.GetForceResistance(), 0) << "a smaller decrease leaves the larger in place";
    // Rebuilt from the others as one goes: the 300 counts as 128 again,
    // not as its low byte.
    Apply(*m_creature, Effect(Handler::kTypeSpellResistanceDecrease, {300}));
    // Removal rebuilds the value from what is left: the increase of 50 against the decreases of
    // 200, 20 and 300. Were 300 cut to its low byte, 44, and used in place of the others, 50 - 44
    // would leave 6.
    m_creature->RemoveGameEffectById(small);
    EXPECT_EQ(statistics.GetForceResistance(), 0);
}

TEST_F(EffectListHandlerTest, EffectsWithFewIntegersReadZeroForTheRest)
{
    LoadRules();
    // A saved effect can hold fewer integers than the handlers read.
    CGameEffectData* shortEffect = Effect(Handler::kTypeArmorClassIncrease);
    // Cuts off the race at position 2, which then reads as 0. That is a single race, so the effect
    // is kept but its dodge amount of 3 is not written.
    shortEffect->SetIntCount(2);
    shortEffect->SetInt(1, 3);
    EXPECT_NE(Apply(*m_creature, shortEffect), 0u);
    EXPECT_EQ(m_creature->GetStatistics().ACDodgeBonus, 0);
    CGameEffectData* bare = Effect(Handler::kTypeDamageImmunityIncrease);
    // Flags and amount both read as 0 here. An amount of 0 is not negative, so the effect is
    // accepted, and it names no damage type.
    bare->SetIntCount(0);
    EXPECT_NE(Apply(*m_creature, bare), 0u);
}

class VisualEffectTest : public EffectListHandlerTest {
protected:
    void SetUp() override
    {
        EffectListHandlerTest::SetUp();
        // Row 30 plays once whatever the effect's duration, while row 31 stays on the object
        // unless the effect is instant. The tests below rely on this pair.
        SetCells("visualeffects", 30, {{"Type_FD", "F"}});
        SetCells("visualeffects", 31, {{"Type_FD", "D"}});
        // Rows 4 and 6 share priority 5 so that the order among equals can be checked, and row 5
        // with priority 2 has to come before both.
        SetCells("effecticon", 4, {{"IconResRef", "ic_guard"}, {"Priority", "5"}, {"Good", "1"}});
        SetCells("effecticon", 5, {{"IconResRef", "ic_venom"}, {"Priority", "2"}, {"Good", "0"}});
        SetCells("effecticon", 6, {{"IconResRef", "ic_haste"}, {"Priority", "5"}, {"Good", "1"}});
        // Columns 01 and 03 are filled and 02 is not, so the search for an appearance has to go on
        // past the gap to find 77. VisualEffectDef is used when no column matches.
        SetCells("forceshields", 2,
                 {{"VisualEffectDef", "31"}, {"Appearance_01", "40"}, {"Appearance_03", "77"},
                  {"VisualEffect_01", "32"}, {"VisualEffect_03", "33"}, {"DamageFlags", "24"},
                  {"VulnerFlags", "2"}, {"Resistance", "5"}, {"Amount", "60"}});
        LoadRules();
    }

    // Counts and empties at once, so each call reports only what was sent since the one before.
    std::size_t VisualsSent() { return m_client.Take(CQVSMessage::kMajorGameObject).size(); }
};

TEST_F(VisualEffectTest, InstantAndFireAndForgetVisualsPlayOnceForANearbyPlayer)
{
    CQVSCreature& hero = Make<CQVSCreature>(1.0f);
    Player().SetControlledCreature(hero.GetId());
    VisualsSent();
    // Row 31 would normally last; the instant duration alone makes it play once and leave no
    // entry.
    EXPECT_EQ(Apply(*m_creature, Effect(Handler::kTypeVisualEffect, {31}, kInstant)), 0u);
    EXPECT_TRUE(m_creature->GetVisualEffects().empty());
    EXPECT_EQ(VisualsSent(), 1u);
    EXPECT_EQ(Apply(*m_creature, Effect(Handler::kTypeVisualEffect, {30})), 0u);
    EXPECT_EQ(VisualsSent(), 1u);

    CQVSCreature& far = Make<CQVSCreature>(260.0f);
    EXPECT_EQ(Apply(far, Effect(Handler::kTypeVisualEffect, {30})), 0u);
    EXPECT_EQ(VisualsSent(), 0u);
    // The player's creature stands at 1, so this one is 251.5 away and still seen, while the one
    // at 260 is 259 away and is not.
    CQVSCreature& edge = Make<CQVSCreature>(252.5f);
    Apply(edge, Effect(Handler::kTypeVisualEffect, {30}));
    EXPECT_EQ(VisualsSent(), 1u);
}

TEST_F(VisualEffectTest, AMissingBeamEndsAtTheImpactPointBesideItsTarget)
{
    CQVSCreature& hero = Make<CQVSCreature>(5.0f);
    Player().SetControlledCreature(hero.GetId());
    // Puts the target 4 from the beam's creator along the ground and 2 up, so the expected impact
    // height is 2 + 1 = 3.
    m_creature->SetPosition(Vector{1.0f, 0.0f, 2.0f}, 0, 1);
    m_client.Take(CQVSMessage::kMajorGameObject);
    // The third integer, set to 1, marks the beam as a miss.
    CGameEffectData* beam = Effect(Handler::kTypeVisualEffect, {2026, 0, 1}, kTemporary);
    beam->creatorId = hero.GetId();
    EXPECT_EQ(Apply(*m_creature, beam), 0u) << "a missing beam plays once";
    const auto sent = m_client.Take(CQVSMessage::kMajorGameObject);
    ASSERT_EQ(sent.size(), 1u);
    BodyReader body(sent[0]);
    EXPECT_EQ(body->ReadUInt64(), kInvalidObjectId) << "aimed at a point, not the target";
    EXPECT_EQ(body->ReadUInt16(16), 2026);
    const Vector point = body->ReadVector();
    EXPECT_FLOAT_EQ(point.z, 3.0f) << "the target's height plus 1";
    EXPECT_GE(LengthXY(point - m_creature->GetPosition()), 10.0f) << "the two are close: it flies on past";
    // The body is read strictly in order. These values are skipped only to reach the miss
    // indicator, and dropping one read would shift it.
    body->ReadUInt64();
    body->ReadUInt64();
    body->ReadUInt8(8);
    EXPECT_EQ(body->ReadUInt8(8), 2) << "the miss indicator of a computed point";
}

TEST_F(VisualEffectTest, LastingVisualsKeepAnEntryEachAndLeaveOneAtATime)
{
    const std::uint64_t first = Apply(*m_creature, Effect(Handler::kTypeVisualEffect, {31, 7}, kTemporary));
    // Same row and node as the first on purpose: equal visuals must not be merged, or removing one
    // effect would take the other's visual with it.
    const std::uint64_t second = Apply(*m_creature, Effect(Handler::kTypeVisualEffect, {31, 7}));
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    ASSERT_EQ(m_creature->GetVisualEffects().size(), 2u);
    EXPECT_EQ(m_creature->GetVisualEffects()[0].sourceNode, 7);
    m_creature->RemoveGameEffectById(first);
    EXPECT_EQ(m_creature->GetVisualEffects().size(), 1u);
    // A row the table does not have lasts too.
    EXPECT_NE(Apply(*m_creature, Effect(Handler::kTypeVisualEffect, {900})), 0u);
    // So does a beam's companion, which goes with the beam.
    CQVSPlaceable& crate = Make<CQVSPlaceable>(3.0f);
    const std::uint64_t beam = Apply(crate, Effect(Handler::kTypeBeam, {31}));
    EXPECT_EQ(crate.GetVisualEffects().size(), 1u);
    crate.RemoveGameEffectById(beam);
    EXPECT_TRUE(crate.GetVisualEffects().empty());
}

TEST_F(VisualEffectTest, IconsStaySortedByPriorityAndGoWithTheirLastEffect)
{
    const std::uint64_t guard = Apply(*m_creature, Effect(Handler::kTypeStatusIcon, {4}));
    // A second effect for the same row adds no second icon, but it keeps the icon alive once the
    // first has gone.
    const std::uint64_t again = Apply(*m_creature, Effect(Handler::kTypeStatusIcon, {4}));
    Apply(*m_creature, Effect(Handler::kTypeStatusIcon, {6}));
    Apply(*m_creature, Effect(Handler::kTypeStatusIcon, {5}));
    // Neither of these leaves an icon: an instant effect has no time to show one, and the set-up
    // defines no row 40.
    EXPECT_EQ(Apply(*m_creature, Effect(Handler::kTypeStatusIcon, {5}, kInstant)), 0u);
    EXPECT_EQ(Apply(*m_creature, Effect(Handler::kTypeStatusIcon, {40})), 0u);
    const auto rows = [this] {
        std::vector<std::uint16_t> list;
        for (const CQVSStatusIcon& icon : m_creature->statusIcons) {
            list.push_back(icon.row);
        }
        return list;
    };
    // Lowest priority number first: row 5 has 2, then rows 4 and 6 with 5 each, in the order they
    // were applied.
    EXPECT_EQ(rows(), (std::vector<std::uint16_t>{5, 4, 6}));
    EXPECT_EQ(m_creature->statusIcons[1].icon, CResName("ic_guard"));
    EXPECT_EQ(m_creature->statusIcons[1].good, 1);
    m_creature->RemoveGameEffectById(guard);
    EXPECT_EQ(rows(), (std::vector<std::uint16_t>{5, 4, 6}));
    m_creature->RemoveGameEffectById(again);
    EXPECT_EQ(rows(), (std::vector<std::uint16_t>{5, 6}));
}

TEST_F(VisualEffectTest, AnAppearanceVisualUsesTheColumnOfTheMatchingAppearance)
{
    // 77 matches Appearance_03 and so takes VisualEffect_03, which is 33. 12 matches neither
    // column and falls back to the default, 31.
    for (const auto& [appearance, visual] : {std::pair{77, 33}, std::pair{12, 31}}) {
        CQVSCreature& wearer = Make<CQVSCreature>(4.0f);
        wearer.GetStatistics().Appearance_Type = static_cast<std::uint16_t>(appearance);
        const std::uint64_t id = Apply(wearer, Effect(Handler::kTypeAppearanceVisualEffect, {2}));
        ASSERT_NE(id, 0u);
        ASSERT_EQ(wearer.GetVisualEffects().size(), 1u);
        EXPECT_EQ(wearer.GetVisualEffects()[0].row, visual) << appearance;
        const CGameEffectData* resistance = wearer.GetEffect(0);
        ASSERT_EQ(resistance->type, Handler::kTypeDamageResistance);
        // The shield row's values arrive as DamageFlags, Resistance, Amount and VulnerFlags, in
        // that order.
        EXPECT_EQ(resistance->GetInt(0), 24);
        EXPECT_EQ(resistance->GetInt(1), 5);
        EXPECT_EQ(resistance->GetInt(2), 60);
        EXPECT_EQ(resistance->GetInt(3), 2);
        EXPECT_EQ(resistance->GetCategory(), 8);
        // The resistance shares the id of the effect that was applied, and three effects carry it
        // in all, so removing that one id must empty the list.
        EXPECT_EQ(CountWithId(wearer, id), 3);
        wearer.RemoveGameEffectById(id);
        EXPECT_EQ(wearer.GetEffectCount(), 0);
    }
}

} // namespace
