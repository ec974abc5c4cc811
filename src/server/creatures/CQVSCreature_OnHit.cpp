// The on-hit properties of the weapon that struck (item properties of kind
// 32 whose subtype names one of eleven effects), each with its chance and
// mostly a saving throw, and the hit visuals of the damage types dealt. What
// they make waits in the current attack record until the strike lands.
#include <algorithm>
#include <memory>

#include "platform/WinRuntime.h"
#include "resources/C2DA.h"
#include "server/combat/CQVItemPropertyEntry.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CombatEffects.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

using CombatEffects::Make;
using CombatEffects::kTypeVisual;

constexpr std::uint16_t kPropertyOnHit = 32;
// Also sizes kRules, so the subtype test in ApplyOnHitProperties is what keeps the table index in
// range.
constexpr std::uint16_t kLastSubtype = 10;
constexpr std::uint8_t kNoUpgrade = CQVItemPropertyEntry::kUnset;
constexpr std::int32_t kCostTableOnHitDC = 25;
constexpr std::int32_t kDefaultDC = 20;
// Turns table rounds into an effect's duration: 3 rounds give 18.0.
constexpr float kRound = 6.0f;
constexpr std::uint16_t kEffectCondition = 8;
constexpr std::uint16_t kEffectSlow = 3;
constexpr std::uint16_t kEffectIcon = 67;
constexpr std::uint16_t kEffectHeld = 35;
constexpr std::uint16_t kEffectAbilityDrain = 37;
constexpr std::int32_t kFeedbackAbilityDrained = 142;
constexpr std::uint8_t kFeedbackKindDefault = 0;
constexpr std::int32_t kVisualDeflected = 4023;

// One subtype's rule: its save (0 none), the save's kind, whether it
// lasts rounds, and its chance when it reads none (0 none).
struct OnHitRule {
    std::int32_t save;
    std::uint8_t saveKind;
    bool lastsRounds;
    std::int32_t defaultChance;
};
// The row number is the subtype. Row 6, for example, has save 2 of kind 0, lasts no rounds and has
// chance 100, so without a table chance it fires on each hit and the save decides. Rows with
// chance 0 do nothing unless the table supplies a chance.
constexpr OnHitRule kRules[kLastSubtype + 1] = {
    {3, 10, true, 0}, {3, 10, true, 0}, {1, 18, true, 0}, {3, 10, true, 0}, {3, 8, true, 0},  {3, 0, true, 0},
    {2, 0, false, 100}, {0, 12, false, 100}, {1, 4, false, 0}, {1, 4, false, 0}, {0, 0, false, 100},
};

std::unique_ptr<CGameEffectData> Visual(ObjectId creator, std::int32_t visual)
{
    return Make(kTypeVisual, creator, {visual});
}

// Takes over the first effect and returns a raw pointer that the caller must own.
CGameEffectData* Link(CQVSCreature& attacker, std::unique_ptr<CGameEffectData> first, std::uint16_t type,
                      std::int32_t value)
{
    return attacker.LinkEffect(first.release(), type, value);
}

// The link of a condition with its visuals and icon, for the rounds.
std::unique_ptr<CGameEffectData> ConditionLink(CQVSCreature& attacker, std::int32_t condition,
                                               std::initializer_list<std::int32_t> visuals, std::int32_t icon,
                                               std::int32_t rounds, std::uint16_t conditionType = kEffectCondition)
{
    // The first visual goes into the pair itself, so the list must not be empty; the loop below
    // starts at the second one.
    std::unique_ptr<CGameEffectData> link(
        attacker.MakeLinkedEffectPair(conditionType, condition, kTypeVisual, *visuals.begin()));
    for (auto visual = visuals.begin() + 1; visual != visuals.end(); ++visual) {
        // The old link is moved into the call before reset stores the new one, so reset has
        // nothing left to delete.
        link.reset(Link(attacker, std::move(link), kTypeVisual, *visual));
    }
    link.reset(Link(attacker, std::move(link), kEffectIcon, icon));
    // Duration type and length are set on the finished outer link, then passed on; an effect
    // linked in after PropagateToLinked would miss them.
    link->SetDurationType(CombatEffects::kTemporary);
    link->duration = static_cast<float>(rounds) * kRound;
    link->PropagateToLinked();
    return link;
}

} // namespace

// Works on the round's current attack record, so that record must already be the one of this
// strike. The properties are handled one by one: filter, chance, saving throw, then effects.
// Several properties on one weapon can all add theirs.
void CQVSCreature::ApplyOnHitProperties(CQVSCreature& target)
{
    CQVSCombatRound& round = GetCombatRound();
    CQVSAttackRecord& record = round.GetCurrentAttackRecord();
    CQVSItem* const weapon = round.GetAttackWeapon(record.weaponAttackType);
    if (weapon == nullptr) {
        return;
    }
    const C2DA* const onHit = GetRulesTable(CQVRulesTableSet::IPRP_ONHIT);
    const C2DA* const durations = GetRulesTable(CQVRulesTableSet::IPRP_ONHITDUR);
    const CQVRules* const rules = GetRules();
    const CQVRulesTableSet* const tables = rules != nullptr ? rules->GetTableSet() : nullptr;
    const C2DA* const dcTable = tables != nullptr ? tables->GetCostTable(kCostTableOnHitDC) : nullptr;
    auto& effects = record.effectsOnTarget;
    for (std::int32_t index = 0; index < weapon->GetStaticPropertyCount(); ++index) {
        const CQVItemPropertyEntry* const property = weapon->GetStaticProperty(index);
        // A property tied to an upgrade slot counts only while the weapon reports it active; one
        // with no slot skips that question.
        if (property == nullptr || property->kind != kPropertyOnHit || property->subtype > kLastSubtype ||
            (property->upgradeSlot != kNoUpgrade && !weapon->IsPropertyActive(*property))) {
            continue;
        }
        const OnHitRule& rule = kRules[property->subtype];
        // Each property starts from its subtype's defaults: a property that
        // reads no chance does not inherit the last one's.
        std::int32_t chance = rule.defaultChance;
        std::int32_t rounds = 0;
        std::int32_t reads = 0;
        // A 1 in this column marks a subtype that takes chance and rounds from the duration table,
        // in the row named by the property's parameter. Subtypes 0 to 5 start with chance 0 and 0
        // rounds, so they cannot fire without that row.
        if (onHit != nullptr && onHit->GetInt(property->subtype, CExoText("Param1ResRef"), reads) && reads == 1 &&
            durations != nullptr) {
            durations->GetInt(property->parameterValue, CExoText("EffectChance"), chance);
            durations->GetInt(property->parameterValue, CExoText("DurationRounds"), rounds);
        }
        std::int32_t dc = kDefaultDC;
        if (dcTable == nullptr || !dcTable->GetInt(property->costValue, CExoText("Value"), dc)) {
            // Set again so that whatever a failed read left in dc is not used.
            dc = kDefaultDC;
        }
        // The roll is 0 to 99, so a chance of 25 passes on 0 to 24. Lasting effects also need at
        // least one round, since they would otherwise get a duration of 0. A chance of exactly 100
        // passes without drawing a random number.
        const bool fires = rule.lastsRounds ? chance >= 1 && rounds >= 1 && Zel::rand() % 100 < chance
                                            : chance == 100 || Zel::rand() % 100 < chance;
        if (!fires) {
            continue;
        }
        // Rolled only after the chance has passed. The clamp comes before the narrowing cast, so a
        // DC of -1 becomes 0 instead of wrapping to 65535. A nonzero answer drops this property
        // and the loop goes on with the next.
        if (rule.save != 0 &&
            target.MakeSavingThrow(rule.save, static_cast<std::uint16_t>(std::clamp(dc, 0, 65535)), rule.saveKind,
                                   GetId(), 1) != 0) {
            continue;
        }
        // The same parameter that picks the duration row is the argument of subtypes 6, 7 and 8,
        // where it goes into the effect or is compared with the race.
        const std::int32_t value = property->parameterValue;
        switch (property->subtype) {
        case 0:
            // Pushed as an effect of its own, outside the link, so the rounds set on the link do
            // not apply to it.
            effects.push_back(Visual(GetId(), 94));
            effects.push_back(ConditionLink(*this, 6, {7, 207}, 27, rounds));
            break;
        case 1: effects.push_back(ConditionLink(*this, 4, {208, 207}, 29, rounds)); break;
        case 2: effects.push_back(ConditionLink(*this, 5, {232, 82, 207}, 15, rounds)); break;
        case 3: effects.push_back(ConditionLink(*this, 1, {208, 207}, 17, rounds)); break;
        case 4: effects.push_back(ConditionLink(*this, 2, {218, 207}, 6, rounds)); break;
        case 5:
            effects.push_back(Visual(GetId(), 95));
            // Uses its own effect type in place of the condition type, with 0 as the value.
            effects.push_back(ConditionLink(*this, 0, {207}, 28, rounds, kEffectSlow));
            break;
        case 6: {
            auto visual = Visual(GetId(), 91);
            // The visual is not part of the drain's link, so it needs the same 30.0 set by hand to
            // end together with it.
            visual->SetDurationType(CombatEffects::kTemporary);
            visual->duration = 30.0f;
            effects.push_back(std::move(visual));
            auto drain = Make(kEffectAbilityDrain, GetId(), {value, 1});
            std::unique_ptr<CGameEffectData> link(LinkEffect(drain.release(), kEffectIcon, 28));
            link->SetDurationType(CombatEffects::kTemporary);
            // The bits are added with OR to keep those already there, and before PropagateToLinked
            // so that the linked effects get them too.
            link->subType |= 0x18;
            link->duration = 30.0f;
            link->PropagateToLinked();
            effects.push_back(std::move(link));
            auto feedback = CombatEffects::Feedback(kFeedbackKindDefault, target.GetId(), kFeedbackAbilityDrained);
            feedback->SetInt(1, value);
            feedback->SetInt(2, 1);
            feedback->SetFloat(0, 30.0f);
            // The feedback repeats the drain's parameter, amount and duration for display; it
            // waits with the record's messages, apart from the effects.
            record.pendingMessages.push_back(std::move(feedback));
            break;
        }
        case 7: {
            std::unique_ptr<CGameEffectData> link(MakeLinkedEffectPair(kEffectHeld, value, kEffectIcon, 23));
            // Permanent, so no duration is set, unlike the other links here.
            link->SetDurationType(CombatEffects::kPermanent);
            link->subType |= 0x8;
            link->PropagateToLinked();
            effects.push_back(std::move(link));
            break;
        }
        case 8:
            // The save comes first for every race; after a failed one, a target of another race is
            // left unharmed by this property.
            if (target.GetStatistics().Race == value) {
                effects.push_back(Visual(GetId(), 50));
                effects.push_back(Make(CombatEffects::kTypeDeath, GetId(), {0, 1}));
            }
            break;
        // This subtype's rule has no save, so the chance alone decides.
        case 10: effects.push_back(Make(CombatEffects::kTypeDeath, GetId(), {0, 1})); break;
        default: break;
        }
    }
}

void CQVSCreature::AddDamageHitVisuals(CQVSObject* target)
{
    CQVSAttackRecord& record = GetCombatRound().GetCurrentAttackRecord();
    const C2DA* const visuals = GetRulesTable(CQVRulesTableSet::DamageHitVisual);
    const CExoText column(record.rangedAttack != 0 ? "RangedEffect" : "VisualEffect");
    // The type number serves twice: as the bit in the damage flags and as the table row. Type 3
    // tests flag 8 and reads row 3.
    for (std::int32_t type = 3; type <= 13; ++type) {
        if (record.GetDamageOfFlags(1u << type) <= 0) {
            continue;
        }
        std::int32_t visual = 0;
        if (visuals == nullptr || !visuals->GetInt(type, column, visual)) {
            // A damage type without a readable cell still adds its effect, with visual 0.
            visual = 0;
        }
        record.effectsOnTarget.push_back(Visual(GetId(), visual));
    }
    if (CombatEffects::IsDeflected(record.attackResult)) {
        // The deflection visual names the target as its creator, or this creature when there is no
        // target.
        record.effectsOnTarget.push_back(
            Visual(target != nullptr ? target->GetId() : GetId(), kVisualDeflected));
    }
}
