/*
 * Drives a world object's effect list directly: effects are applied, ordered, expired, stripped,
 * trimmed and marked for saving, and the resulting list, damage and heal counts are read back.
 * Tests about list keeping first install a recording effect handler, so that effects stay listed
 * whatever their type, while the damage, immunity and expiry tests run with the handler the
 * fixture provides. ApplyGameEffect takes over the raw pointer it is given, so a test may look at
 * an effect again only while it is still listed. The last test leaves effects aside and samples
 * where a missed visual lands, reseeding the shared random sequence before each draw.
 */
#include "server/world/CQVSObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "server/app/CQVSAIMaster.h"
#include "platform/WinRuntime.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectApplierRemover.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSPathSearch.h"
#include "support/ServerFixture.h"

namespace {

using Zel::Test::ServerFixture;

constexpr std::uint16_t kTemporary = 1;
constexpr std::uint16_t kPermanent = 2;
constexpr std::uint16_t kEquipped = 3;
constexpr std::uint16_t kInnate = 4;
// The values 1 to 4 are alternatives, while this is a separate bit that is ORed onto one of them:
// kPermanent | kCreatorTracked is 2 | 8 = 10.
constexpr std::uint16_t kCreatorTracked = 1 << 3;

// Keeps every effect except those of the refused types, and counts what it
// was asked to apply.
class KeepingApplier : public CGameEffectApplierRemover {
public:
    explicit KeepingApplier(std::multiset<std::uint16_t>* applied) : m_applied(applied) {}

    // Stays empty because both calls by type are overridden below and look nothing up in a table.
    void FillEffectTables() override {}
    std::int32_t ApplyEffectByType(CQVSObject* object, CGameEffectData* effect, std::int32_t) override
    {
        // Recorded before the refusal is decided, so refused effects count too. The regeneration
        // test needs this, as its heals are never kept in the list.
        m_applied->insert(effect->type);
        // A heal refused this many times gives in and heals fully, so that
        // a caller that retries a refused heal without end stops, and the
        // count shows it.
        if (effect->type == kHeal && m_applied->count(kHeal) >= kHealsBeforeGivingIn && object != nullptr) {
            object->hitPoints = object->maxHitPoints;
        }
        // An answer of 1 makes ApplyGameEffect delete the effect and return 0; an answer of 0
        // keeps it in the list.
        return refused.count(effect->type) != 0 ? 1 : 0;
    }
    std::int32_t RemoveEffectByType(CQVSObject*, CGameEffectData*) override { return 1; }

    static constexpr std::uint16_t kHeal = 39;
    // Far above the one to three heals that the regeneration test expects, so the limit comes into
    // play only when a caller loops.
    static constexpr std::size_t kHealsBeforeGivingIn = 100;
    // With heals refused, hit points stay where the test put them, and the next update still finds
    // something to heal.
    std::set<std::uint16_t> refused{kHeal};

private:
    // Points into the fixture, because the handler itself is handed over to the AI master and the
    // test keeps no pointer to it.
    std::multiset<std::uint16_t>* m_applied;
};

class CQVSObjectEffectsTest : public ServerFixture {
protected:
    void UseKeepingApplier()
    {
        // Has to run before a test applies its first effect, since the handler decides at that
        // moment whether the effect stays.
        Server().GetAIMaster()->SetEffectHandler(std::make_unique<KeepingApplier>(&m_applied));
    }

    // A new exposed effect.
    static CGameEffectData* Effect(std::uint16_t type, std::uint16_t subType = kPermanent)
    {
        auto* effect = new CGameEffectData(1);
        effect->type = type;
        effect->subType = subType;
        return effect;
    }

    // Integer 0 is the most that one hit loses, integer 1 the enhancement from which a hit passes
    // untouched, and integer 2 the pool, where 0 means that it never runs out.
    static CGameEffectData* Reduction(std::int32_t amount, std::int32_t bypass, std::int32_t pool)
    {
        CGameEffectData* effect = Effect(12);
        effect->SetInt(0, amount);
        effect->SetInt(1, bypass);
        effect->SetInt(2, pool);
        return effect;
    }

    std::multiset<std::uint16_t> m_applied;
};

TEST_F(CQVSObjectEffectsTest, EffectsStayOrderedByTypeInArrivalOrder)
{
    UseKeepingApplier();
    CQVSItem item;
    CGameEffectData* first = Effect(5);
    CGameEffectData* three = Effect(3);
    CGameEffectData* second = Effect(5);
    // Arrival is 5, 3, 5: the 3 has to move ahead of the earlier 5, and the later 5 has to stay
    // behind it, which gives three, first, second.
    for (CGameEffectData* effect : {first, three, second}) {
        EXPECT_EQ(item.ApplyGameEffect(effect, 0, 0), 1);
    }
    ASSERT_EQ(item.GetEffectCount(), 3);
    EXPECT_EQ(item.GetEffect(0), three);
    EXPECT_EQ(item.GetEffect(1), first);
    EXPECT_EQ(item.GetEffect(2), second);

    EXPECT_EQ(item.ApplyGameEffect(Effect(39), 0, 0), 0) << "a refused effect is deleted";
    EXPECT_EQ(item.GetEffectCount(), 3);
}

TEST_F(CQVSObjectEffectsTest, HiddenEffectsAndThoseOfADoNotSaveObjectSkipTheSave)
{
    UseKeepingApplier();
    CQVSItem item;
    CGameEffectData* hidden = new CGameEffectData(0);
    hidden->type = 8;
    item.ApplyGameEffect(hidden, 0, 0);
    item.doNotSaveEffects = 1;
    CGameEffectData* marked = Effect(9);
    item.ApplyGameEffect(marked, 0, 0);
    // The mark is put on an effect while it is being applied. Clearing the flag therefore leaves
    // marked as it is and matters only to effects applied afterwards.
    item.doNotSaveEffects = 0;
    CGameEffectData* saved = Effect(10);
    item.ApplyGameEffect(saved, 0, 0);
    EXPECT_EQ(hidden->skipOnLoad, 1);
    EXPECT_EQ(marked->skipOnLoad, 1);
    EXPECT_EQ(saved->skipOnLoad, 0);
}

TEST_F(CQVSObjectEffectsTest, TheReductionPoolRunsOut)
{
    CQVSItem item;
    ASSERT_EQ(item.ApplyGameEffect(Reduction(10, 2, 15), 0, 0), 1) << "the effect list handler keeps reductions";
    EXPECT_EQ(item.ReduceDamageByReduction(nullptr, 12, 0, 1, 0), 2) << "a simulation";
    EXPECT_EQ(item.GetEffect(0)->GetInt(2), 15) << "touches no pool";
    EXPECT_EQ(item.ReduceDamageByReduction(nullptr, 12, 0, 0, 0), 2);
    // The pool is charged with the whole hit of 12, not with the 10 points taken off: 15 - 12 = 3.
    EXPECT_EQ(item.GetEffect(0)->GetInt(2), 3);
    // Only 3 points are left to take, so 12 - 3 = 9, and the emptied effect leaves the list.
    EXPECT_EQ(item.ReduceDamageByReduction(nullptr, 12, 0, 0, 0), 9) << "the last 3 points of the pool";
    EXPECT_EQ(item.GetEffectCount(), 0);
    EXPECT_EQ(item.ReduceDamageByReduction(nullptr, -3, 0, 0, 0), -3) << "no reduction: unchanged";

    CQVSCreature creature;
    EXPECT_EQ(creature.ReduceDamageByReduction(nullptr, -3, 0, 0, 0), 0) << "a creature takes no negative damage";
    creature.ApplyGameEffect(Reduction(5, 3, 0), 0, 0);
    creature.ApplyGameEffect(Reduction(8, 2, 0), 0, 0);
    // Reductions do not add up: 20 - 8 = 12, where a sum of both would give 7.
    EXPECT_EQ(creature.ReduceDamageByReduction(nullptr, 20, 0, 0, 0), 12) << "the strongest counts; no pool lasts";
    // Only the strongest reduction is consulted. Enhancement 2 passes the 8-point one, and the
    // 5-point one, which would need 3, does not step in to give 15.
    EXPECT_EQ(creature.ReduceDamageByReduction(nullptr, 20, 2, 0, 0), 20) << "enough enhancement passes it";
}

TEST_F(CQVSObjectEffectsTest, ResistanceTakesTheGreatestAmountAndFeats)
{
    CQVSCreature creature;
    auto resistance = [](std::int32_t flags, std::int32_t amount, std::int32_t pool) {
        CGameEffectData* effect = Effect(2);
        effect->SetInt(0, flags);
        effect->SetInt(1, amount);
        effect->SetInt(2, pool);
        return effect;
    };
    creature.ApplyGameEffect(resistance(0x1, 5, 0), 0, 0);
    creature.ApplyGameEffect(resistance(0x2, 9, 0), 0, 0);
    creature.ApplyGameEffect(resistance(0x3, 7, 10), 0, 0);
    // The 9-point resistance covers flag 2 only and is not considered, so the result is 20 - 7 =
    // 13.
    EXPECT_EQ(creature.ReduceDamageByResistance(nullptr, 20, 0x1, 0, 0, 0), 13) << "7 beats 5 for flag 1";
    EXPECT_EQ(creature.GetEffectCount(), 2) << "the 20-point use took its 10-point pool";
    EXPECT_EQ(creature.ReduceDamageByResistance(nullptr, 20, 0x1, 0, 0, 0), 15) << "an unlimited one lasts";
    EXPECT_EQ(creature.GetEffectCount(), 2);
    EXPECT_EQ(creature.ReduceDamageByResistance(nullptr, 20, 0x4, 0, 0, 0), 20);
    // No rules here: the feats go straight into the list.
    creature.GetStatistics().FeatList.assign({123, 95});
    // No effect in the list covers flag 0x4, so the 4 points come from the feats alone.
    EXPECT_EQ(creature.ReduceDamageByResistance(nullptr, 20, 0x4, 0, 0, 0), 16) << "two feats, two points each";

    // Asked for details, the attacker's current attack lists each feat.
    CQVSCreature attacker;
    // A reference rather than a copy, so the checks below see the notes that later calls add to
    // this record.
    const auto& notes = attacker.GetCombatRound().GetAttackRecord(0).damageNotes;
    EXPECT_EQ(creature.ReduceDamageByResistance(&attacker, 20, 0x4, 0, 0, 0), 16);
    EXPECT_TRUE(notes.empty());
    // The last argument asks for the details; the same call with 0 gave the same damage but left
    // no notes.
    EXPECT_EQ(creature.ReduceDamageByResistance(&attacker, 20, 0x4, 0, 0, 1), 16);
    ASSERT_EQ(notes.size(), 2u);
    for (const CQVSDamageNote& note : notes) {
        EXPECT_EQ(note.value, 2);
        EXPECT_EQ(note.kind, 2);
        EXPECT_EQ(note.damageFlags, 0x4u);
    }
}

TEST_F(CQVSObjectEffectsTest, ImmunityPercentages)
{
    struct Case {
        std::int32_t first;
        std::int32_t second;
        std::int32_t expected;
    };
    // The query 0x3 covers bit 0x1, holding first, and bit 0x2, which gets second through 0x6. The
    // result is not simply the greater value and depends on which bit holds which: 0 and 50 give
    // 50, but 50 and 0 give 0.
    for (const Case& c : {Case{0, 50, 50}, Case{50, 0, 0}, Case{50, -20, -20}, Case{120, 0, 0}}) {
        CQVSItem item;
        item.SetImmunityPercentForFlag(0x1, c.first);
        item.SetImmunityPercentForFlag(0x6, c.second);
        EXPECT_EQ(item.GetImmunityPercentForFlags(0x3), c.expected) << c.first << " " << c.second;
    }
    CQVSItem item;
    item.SetImmunityPercentForFlag(0x8, 150);
    // This getter takes a bit number instead of a mask, and 0x8 is bit 3. The stored 150 is capped
    // at 100.
    EXPECT_EQ(item.GetImmunityPercent(3), 100);
    item.SetImmunityPercentForFlag(0x8, 1);
    // One percent of 50 is half a point, yet a positive immunity takes off at least 1. One percent
    // of 150 is 1.5, which is cut to 1.
    EXPECT_EQ(item.ReduceDamageByImmunity(nullptr, 50, 0x8, 0, 0), 49);
    EXPECT_EQ(item.ReduceDamageByImmunity(nullptr, 150, 0x8, 0, 0), 149);
    item.SetImmunityPercentForFlag(0x8, -50);
    EXPECT_EQ(item.ReduceDamageByImmunity(nullptr, 10, 0x8, 0, 0), 15) << "a weakness raises the damage";
}

TEST_F(CQVSObjectEffectsTest, TemporaryEffectsExpire)
{
    CQVSItem item;
    CGameEffectData* effect = Reduction(1, 1, 0);
    effect->subType = kTemporary;
    // Durations are in seconds and the clock counts milliseconds, so 10.0 becomes the 10000 added
    // to kTime. The expiry is worked out on applying, so both fields have to be set before that.
    effect->duration = 10.0f;
    item.ApplyGameEffect(effect, 0, 0);
    EXPECT_EQ(effect->expireDay, kDay);
    EXPECT_EQ(effect->expireTime, kTime + 10000);
    item.UpdateTimedEffects(kDay, kTime + 10000);
    EXPECT_EQ(item.GetEffectCount(), 1) << "not before its expiry";
    // The expiry moment itself still belongs to the effect; it goes one millisecond later.
    item.UpdateTimedEffects(kDay, kTime + 10001);
    EXPECT_EQ(item.GetEffectCount(), 0);

    // A duration past the clock's last day lasts until that day.
    CGameEffectData* lasting = Reduction(1, 1, 0);
    lasting->subType = kTemporary;
    // That many seconds give a day number far beyond 32 bits, so the day has to be limited before
    // it is converted to an integer.
    lasting->duration = 1e30f;
    item.ApplyGameEffect(lasting, 0, 0);
    EXPECT_EQ(lasting->expireDay, std::numeric_limits<std::uint32_t>::max());
    item.UpdateTimedEffects(kDay + 1000, kTime);
    EXPECT_EQ(item.GetEffectCount(), 1);
}

TEST_F(CQVSObjectEffectsTest, RegenerationHealsWhenItsIntervalHasPassed)
{
    UseKeepingApplier();
    CQVSItem item;
    item.maxHitPoints = 20;
    item.hitPoints = 5;
    CGameEffectData* regeneration = Effect(7);
    // The integers are the amount healed, the interval in milliseconds, and the day and time from
    // which the interval is counted.
    regeneration->SetInt(0, 3);
    regeneration->SetInt(1, 6000);
    regeneration->SetInt(2, static_cast<std::int32_t>(kDay));
    regeneration->SetInt(3, static_cast<std::int32_t>(kTime));
    item.ApplyGameEffect(regeneration, 0, 0);
    item.UpdateTimedEffects(kDay, kTime + 5999);
    EXPECT_EQ(m_applied.count(39), 0u);
    // The interval is met at exactly 6000, whereas an expiry has to be exceeded. The heal arrives
    // as a separate effect of type 39, and the stored time moves up to this moment.
    item.UpdateTimedEffects(kDay, kTime + 6000);
    EXPECT_EQ(m_applied.count(39), 1u);
    EXPECT_EQ(regeneration->GetInt(3), static_cast<std::int32_t>(kTime + 6000));
    item.hitPoints = 20;
    item.UpdateTimedEffects(kDay + 1, kTime);
    EXPECT_EQ(m_applied.count(39), 1u) << "nothing to heal";

    // An interval of 0 heals once a step, also when the heal changes nothing.
    item.hitPoints = 5;
    regeneration->SetInt(1, 0);
    // With an interval of 0 the elapsed time is enough at once and stays so, so a loop that heals
    // while time is left would not end. One update has to give one heal.
    item.UpdateTimedEffects(kDay + 1, kTime + 1);
    EXPECT_EQ(m_applied.count(39), 2u);
    item.UpdateTimedEffects(kDay + 1, kTime + 1);
    EXPECT_EQ(m_applied.count(39), 3u) << "the same moment again";
}

TEST_F(CQVSObjectEffectsTest, StripEffectsKeepsWhatIsWornInnateOrOwn)
{
    UseKeepingApplier();
    CQVSCreature creature;
    CQVSItem other;
    creature.commandable = 0;
    CGameEffectData* own = Effect(20);
    own->creatorId = creature.GetId();
    CGameEffectData* foreign = Effect(21);
    foreign->creatorId = other.GetId();
    for (CGameEffectData* effect : {Effect(10, kEquipped), Effect(11, kInnate), Effect(9), own, foreign,
                                    Effect(12, kTemporary)}) {
        creature.ApplyGameEffect(effect, 0, 0);
    }
    creature.StripEffects(1);
    std::vector<std::uint16_t> types;
    for (std::int32_t index = 0; index < creature.GetEffectCount(); ++index) {
        types.push_back(creature.GetEffect(index)->type);
    }
    // Type 21 goes because another object created it, and type 12 because it is temporary. Type 9
    // is permanent with its creator left unset, and stays.
    EXPECT_EQ(types, (std::vector<std::uint16_t>{9, 10, 11, 20}));
    EXPECT_EQ(creature.commandable, 1);
}

TEST_F(CQVSObjectEffectsTest, CreatorsTrackTheObjectsTheirEffectsSitOn)
{
    UseKeepingApplier();
    CQVSCreature caster;
    CQVSItem target;
    CGameEffectData* effect = Effect(20, kPermanent | kCreatorTracked);
    effect->creatorId = caster.GetId();
    effect->spellId = 42;
    target.ApplyGameEffect(effect, 0, 0);
    EXPECT_EQ(caster.GetAffectedObjects(), (std::vector<ObjectId>{target.GetId()}));
    EXPECT_EQ(target.HasEffectOfSpell(42), 1);
    EXPECT_EQ(target.HasEffectOfSpell(-1), 0);
    // Has to clear the caster's record as well as the target's list, or the caster would keep the
    // id of an object that no longer carries its effect.
    target.RemoveEffectsByCreator(caster.GetId());
    EXPECT_EQ(target.GetEffectCount(), 0);
    EXPECT_TRUE(caster.GetAffectedObjects().empty());
}

TEST_F(CQVSObjectEffectsTest, ARunawayEffectListIsTrimmedByTheRunner)
{
    UseKeepingApplier();
    CQVSItem item;
    for (int index = 0; index < 1010; ++index) {
        // Applying does not limit the list; the trimming happens in RunActionQueue. All effects
        // share type 20, so they lie in arrival order with the five temporary ones in front.
        item.ApplyGameEffect(Effect(20, index < 5 ? kTemporary : kPermanent), 0, 0);
    }
    item.RunActionQueue(kDay, kTime, m_time.microseconds);
    EXPECT_EQ(item.GetEffectCount(), 1010 - 5 - 21) << "the temporary ones, then 21 of the permanent ones";
}

} // namespace

// Where a visual that misses its target ends, over many draws of the one
// random sequence.
TEST_F(CQVSObjectEffectsTest, AMissedVisualLandsAroundAFarTargetAndBeyondANearOne)
{
    CQVSCreature source;
    CQVSItem crate;
    CQVSCreature guard;
    EXPECT_EQ(CQVSObject::GetVisualImpactPoint(source.GetId(), kInvalidObjectId), (Vector{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(CQVSObject::GetVisualImpactPoint(kInvalidObjectId, crate.GetId()), (Vector{0.0f, 0.0f, 0.0f}));

    const auto place = [](CQVSObject& object, float x, float y, float z) {
        object.SetPosition(Vector{x, y, z}, 0, 1);
    };
    // Far apart: up to 2 m from the target, never more than a third of a
    // circle away from the side the visual came from.
    for (const Vector from : {Vector{30.0f, 5.0f, 0.0f}, Vector{-30.0f, -5.0f, 0.0f}, Vector{0.0f, 30.0f, 0.0f}}) {
        place(source, from.x, from.y, from.z);
        place(crate, 0.0f, 0.0f, 3.0f);
        // The unit vector from the target towards the source. The target stands at x = y = 0, so
        // the point's own x and y are its offset from the target.
        const Vector back = Vector{from.x, from.y, 0.0f}.Normalized();
        for (unsigned int seed = 1; seed <= 200; ++seed) {
            Zel::srand(seed);
            const Vector point = CQVSObject::GetVisualImpactPoint(source.GetId(), crate.GetId());
            EXPECT_FLOAT_EQ(point.z, 4.0f);
            const Vector offset{point.x, point.y, 0.0f};
            const float distance = LengthXY(offset);
            EXPECT_GE(distance, 0.0009f);
            EXPECT_LE(distance, 2.0001f);
            // For two unit vectors the dot product is the cosine of the angle between them, and a
            // third of a circle is 120 degrees, whose cosine is -0.5.
            EXPECT_GE(DotProduct(offset * (1.0f / distance), back), -0.5001f) << from.x << " seed " << seed;
        }
    }

    // Close by: 10 to 19 whole metres past the target, swerved aside by the
    // target's spacing (0.5 m beside an item, the creature's space less
    // 0.1 m beside a creature), and by up to r0 more beyond 5 m.
    guard.GetPathSearch().creaturePersonalSpace = 1.1f;
    struct Case {
        CQVSObject* target;
        float x;
        float minSwerve;
        float maxSwerve;
    };
    // The swerve is 1 m plus the spacing: 1 + 0.5 = 1.5 beside the crate and 1 + (1.1 - 0.1) = 2.0
    // beside the guard. At 8 m up to 3 m more may come on top, hence 4.5.
    for (const Case& near : {Case{&crate, 4.0f, 1.5f, 1.5f}, Case{&guard, 4.0f, 2.0f, 2.0f},
                             Case{&crate, 8.0f, 1.5f, 4.5f}}) {
        place(source, 0.0f, 0.0f, 1.0f);
        place(*near.target, near.x, 0.0f, 1.0f);
        bool sides[2] = {false, false};
        for (unsigned int seed = 1; seed <= 100; ++seed) {
            Zel::srand(seed);
            const Vector point = CQVSObject::GetVisualImpactPoint(source.GetId(), near.target->GetId());
            EXPECT_FLOAT_EQ(point.z, 2.0f);
            const float past = LengthXY(Vector{point.x - near.x, point.y, 0.0f});
            EXPECT_NEAR(past, std::round(past), 1e-3f);
            EXPECT_GE(past, 9.999f);
            EXPECT_LE(past, 19.001f);
            // Turns the point back into the sideways shift. The path beyond the target has the
            // slope y / (x - near.x), and over a run of near.x that slope gives the swerve: a
            // slope of 0.375 at 4 m is 1.5.
            const float swerve = std::fabs(point.y) / (point.x - near.x) * near.x;
            EXPECT_GE(swerve, near.minSwerve - 1e-3f);
            EXPECT_LE(swerve, near.maxSwerve + 1e-3f);
            sides[point.y > 0.0f ? 1 : 0] = true;
        }
        EXPECT_TRUE(sides[0] && sides[1]) << "either side by the random bit";
    }
}
