// A round's attacks resolved at its start into the current attack record:
// the attack rolls with criticals, deflections, sneak attacks and special
// attacks, the target's reaction and the moment of the animation at which
// each strike lands. Each strike is then queued to be played at that moment
// (CQVSCreature_Strikes.cpp). A ranged weapon fires a burst of which some
// shots are real attacks; a melee weapon strikes once per attack.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/WinRuntime.h"
#include "resources/C2DA.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CombatEffects.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/WeaponRows.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPathSearch.h"

namespace {

using CombatEffects::Feedback;
using CombatEffects::IsDeflected;
using CombatEffects::IsHit;
using CombatEffects::Make;

// The reaction codes go into the record's reactionAnimation. kReactionNone is also the fallback
// when a target is disabled or its round has no room for a reaction.
constexpr std::int32_t kReactionNone = 10001;
constexpr std::int32_t kReactionDodge = 10011;
constexpr std::int32_t kReactionDeflect = 10012;
constexpr std::int32_t kReactionHit = 10014;
// Projectiles fly at 42 m/s.
constexpr float kProjectileSpeed = 42.0f;
// Compared with a squared distance so that no root is needed: 100 stands for a range of 10.
constexpr float kSneakRangeSquared = 100.0f;
// The cosine of 45 degrees. A dot product at or above it places the attacker within 45 degrees of
// the target's facing, on either side.
constexpr float kFrontCone = 0.707f;
// Inclusive: a victim of total level 4 still qualifies, one of level 5 does not.
constexpr std::int32_t kCoupDeGraceLevel = 4;
constexpr std::uint32_t kSlotOnHand = CQVInventory::kSlotRightHand;
constexpr std::uint32_t kSlotOffHand = CQVInventory::kSlotLeftHand;
constexpr std::int32_t kImmuneCritical = 31;
constexpr std::int32_t kImmuneSneak = 30;
constexpr std::int32_t kFeedbackCriticalImmune = 126;
constexpr std::int32_t kFeedbackSneakImmune = 134;
constexpr std::uint8_t kFeedbackKindDefault = 0;
constexpr std::uint16_t kFeatDeflectMaster = 24;
constexpr std::uint16_t kFeatDeflect = 1;
constexpr std::uint16_t kFeatDeflectImproved = 55;
constexpr std::uint16_t kEffectDeflectBonusA = 92;
constexpr std::uint16_t kEffectDeflectBonusB = 93;
constexpr std::uint16_t kEffectShield = 107;
constexpr std::uint16_t kEffectAttackPenalty = 49;
constexpr std::uint16_t kEffectCondition = 8;
constexpr std::int32_t kConditionKnockdown = 4;
constexpr std::int32_t kVersusAnyDamage = 16391;
// Multiplies a creature's personal space to give the sideways offset of a miss; targets that are
// not creatures use the fixed kObjectMissSpread instead.
constexpr float kMissSpread = 0.6667f;
constexpr float kObjectMissSpread = 0.40002f;
constexpr float kEyeHeight = 1.5f;
constexpr float kMissRayLength = 1000.0f;

// Straight-line flight time in milliseconds: 21 m at 42 m/s gives 500. The cap of 65535 lets
// callers narrow the result to the record's 16-bit delay without wrapping.
std::int32_t FlightTime(const Vector& from, const Vector& to)
{
    const Vector between = to - from;
    const float distance = std::sqrt(between.x * between.x + between.y * between.y + between.z * between.z);
    const float ms = distance / kProjectileSpeed * 1000.0f;
    // The finite check has to come before the cast, because converting NaN or infinity to an
    // integer is undefined and clamp lets NaN through.
    return std::isfinite(ms) ? static_cast<std::int32_t>(std::clamp(ms, 0.0f, 65535.0f)) : 0;
}

float DistanceSquared3(const Vector& a, const Vector& b)
{
    const Vector between = a - b;
    return between.x * between.x + between.y * between.y + between.z * between.z;
}

// The cell of the "WeaponDischarge" row at the column; 0 when missing.
std::int32_t DischargeCell(const CExoText& row, const CExoText& column)
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::WeaponDischarge);
    std::int32_t value = 0;
    // A failed lookup returns a literal 0 rather than whatever the call may have left in value.
    if (table == nullptr || !table->GetIntByLabels(row, column, value)) {
        return 0;
    }
    return value;
}

// A special attack's penalty on its user and whether it knocks down.
struct SpecialAttackRule {
    // The number is both the record's attack type and the feat whose uses are spent. The amount is
    // the size of the attack penalty, and a knockdown is tried only when the strike hits.
    std::uint16_t attackType;
    std::int32_t amount;
    bool knockdown;
};
// Each attack type appears once per table, so the search in ApplySpecialAttack finds at most one
// rule. Ranged and melee tables share no types, and a type missing from the table in use has no
// effect and spends no feat use.
constexpr SpecialAttackRule kRangedSpecials[] = {{20, 5, true}, {31, 5, true}, {77, 5, true},
                                                 {26, 1, false}, {30, 4, false}, {92, 2, false}};
constexpr SpecialAttackRule kMeleeSpecials[] = {{8, 5, true},  {19, 5, true},  {81, 5, true},
                                                {11, 4, false}, {53, 1, false}, {91, 2, false}};

} // namespace

// ---- Discharge rows ------------------------------------------------------

CExoText CQVSCreature::GetDischargeRowLabel(std::int32_t discharge) const
{
    // The label takes one of three forms. With a non-zero "Tinnik" cell it is the label found for
    // the creature's race, an underscore and the number; for appearance type 3 it is "3_" and the
    // number, so discharge 7 gives "3_7"; otherwise it is the bare number.
    const CExoText row(std::to_string(discharge).c_str());
    if (DischargeCell(row, CExoText("Tinnik")) != 0) {
        const C2DA* const appearances = GetRulesTable(CQVRulesTableSet::Appearance);
        const C2DA* const tinnik = GetRulesTable(CQVRulesTableSet::TinnikDischarge);
        CExoText race;
        CExoText label;
        // All lookups must succeed before the race label is used. The race picks the row of the
        // TinnikDischarge table and the discharge number picks its column.
        if (appearances != nullptr && tinnik != nullptr &&
            appearances->GetStringAt(GetStatistics().Appearance_Type, GetRulesColumn(RulesColumn::Appearance_RACE),
                                     race) &&
            tinnik->GetStringByLabels(race, row, label)) {
            return CExoText((std::string(label.GetChars()) + "_" + row.GetChars()).c_str());
        }
        // If a lookup fails, the bare number is used and the appearance test below is not reached.
        return row;
    }
    if (GetStatistics().Appearance_Type == 3) {
        return CExoText((std::string("3_") + row.GetChars()).c_str());
    }
    return row;
}

// Gives 0 when the table, row or cell is missing, and ResolveRangedAttack then fires no shots.
std::int32_t CQVSCreature::GetShotCount(std::int32_t discharge) const
{
    return DischargeCell(GetDischargeRowLabel(discharge), CExoText("Shots"));
}

std::int32_t CQVSCreature::GetHitCount(std::int32_t discharge) const
{
    return DischargeCell(GetDischargeRowLabel(discharge), CExoText("Hits"));
}

// The mask holds one digit per shot, read from the left: with the mask "0110", shots 1 and 2 give
// 1 and shots 0 and 3 give 0. In CanDeflectShot a 1 selects the off-hand weapon.
std::int32_t CQVSCreature::GetSwitchMaskBit(std::int32_t discharge, std::int32_t shot) const
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::WeaponDischarge);
    CExoText mask;
    if (table == nullptr || shot < 0 ||
        !table->GetStringByLabels(GetDischargeRowLabel(discharge), CExoText("SwitchMask"), mask)) {
        return 0;
    }
    // A character past the cell's end reads 0.
    if (shot >= mask.Length()) {
        return 0;
    }
    const char digit = mask.GetChars()[shot];
    // A character that is not a digit reads as 0, the same as a missing cell or a shot out of
    // range.
    return digit >= '0' && digit <= '9' ? digit - '0' : 0;
}

// ---- Ranged and melee attacks ---------------------------------------------

void CQVSCreature::ResolveRangedAttack(ObjectId targetId, std::int32_t animationTime, std::int32_t scripted,
                                       std::int32_t discharge, std::int32_t forcedResult, std::int32_t forcedDamage)
{
    // Resolves the whole burst at once. Each shot reuses the one current record, is pushed into it
    // with its own moment, and a single reaction is set after the last shot. An unknown target
    // leaves the round and the record untouched.
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const target = server != nullptr ? server->FindServerObject(targetId) : nullptr;
    if (target == nullptr) {
        return;
    }
    CQVSCombatRound& round = GetCombatRound();
    CQVSAttackRecord& record = round.GetCurrentAttackRecord();
    // Must be set before the rolls: CanDeflectShot refuses any attack without it, and
    // CheckSneakAttack applies its range limit only when it is set.
    record.rangedAttack = 1;
    record.reactObject = targetId;
    round.attackGroup = static_cast<std::uint8_t>(round.attackGroup + 1);
    record.attackGroup = round.attackGroup;
    std::int32_t value = discharge;
    // A scripted attack keeps the discharge it was given. Otherwise the client link chooses one,
    // and without a link discharge 1 is used.
    if (scripted == 0) {
        const CServerClientLink* const link = GetServerClientLink();
        value = link != nullptr ? link->ChooseRangedDischarge(GetId(), record.attackType) : 1;
    }
    // With 0 shots the loop is skipped, yet the reaction and the round's time are still handled at
    // the end.
    const std::int32_t shots = std::clamp(GetShotCount(value), 0, 64);
    std::int32_t attacksLeft = round.GetAttackCount();
    std::int32_t attacksMade = 0;
    std::int32_t anyHit = 0;
    const CExoText rowLabel = GetDischargeRowLabel(value);
    const C2DA* const discharges = GetRulesTable(CQVRulesTableSet::WeaponDischarge);
    for (std::int32_t shot = 0; shot < shots; ++shot) {
        // Reset for each shot, so a shot that is not a real attack counts as a miss instead of
        // inheriting the result of the shot before it.
        record.attackResult = kAttackMiss;
        // Spreads the real attacks at random over the burst. With 6 shots and 2 attacks the first
        // shot is real with chance 2 in 6; if it was, the next has 1 in 5. Once the attacks left
        // equal the shots left, every remaining shot is real, so no attack is lost unless there
        // are more attacks than shots. The divisor is at least 1 inside the loop.
        const std::int32_t isAttack = Zel::rand() % (shots - shot) < attacksLeft ? 1 : 0;
        bool hit = false;
        if (isAttack != 0) {
            // Counts real attacks, not shots: with 2 on-hand attacks, attacks 0 and 1 use the main
            // hand and attack 2 is the first for the off hand.
            round.offHandStrike = attacksMade >= round.onHandAttacks ? 1 : 0;
            record.weaponAttackType = round.offHandStrike != 0 ? 2 : 1;
            ResolveAttackRoll(target, scripted, forcedResult);
            // Comes after the roll because a knockdown depends on the result. attacksMade is still
            // 0 for the first real attack, the only one that triggers the special attack.
            if (record.attackType != 0) {
                ApplyRangedSpecialAttack(target, attacksMade);
            }
            // A deflected shot counts as a hit here because it still flies to the target itself
            // and not to a miss point.
            hit = IsHit(record.attackResult) || IsDeflected(record.attackResult);
            anyHit |= hit ? 1 : 0;
            ++attacksMade;
        }
        const std::int32_t switchBit = GetSwitchMaskBit(value, shot);
        // Misses get a second test that only concerns how the shot looks, and this includes the
        // shots that were no real attack. Unlike the test in TryDeflect it lets shields count and
        // makes no opposed roll.
        if (record.attackResult >= kAttackMiss && record.attackResult <= 6) {
            std::int32_t shield = 0;
            // A non-zero shield value tells a shield's deflection from one by a blade.
            if (CanDeflectShot(target, 1, 1, shield, switchBit) != 0) {
                record.attackResult = shield != 0 ? kAttackDeflectedByShield : kAttackDeflected;
                hit = true;
            }
        }
        if (hit) {
            // The reaction, target point and delay are overwritten by the next shot, so they must
            // be filled in before this shot is pushed at the end of the pass.
            record.reactionAnimation = IsHit(record.attackResult) ? kReactionHit : kReactionDeflect;
            const Vector point = target->GetPosition();
            record.rangedTargetX = point.x;
            record.rangedTargetY = point.y;
            record.rangedTargetZ = point.z;
            record.reactionDelay = static_cast<std::uint16_t>(FlightTime(GetPosition(), point));
            // A wide deflection rolls damage as a hit does; a plain deflection or one by a shield
            // does not.
            if (IsHit(record.attackResult) || record.attackResult == kAttackDeflectedWide) {
                RollStrikeDamage(target, scripted, forcedDamage);
                CheckRangedKillingBlow(target);
            }
        } else {
            // The delay is measured to the point the missed shot ends at, which can lie far behind
            // the target and so take longer to reach.
            const Vector point = ComputeMissPoint(target);
            record.rangedTargetX = point.x;
            record.rangedTargetY = point.y;
            record.rangedTargetZ = point.z;
            record.reactionDelay = static_cast<std::uint16_t>(FlightTime(GetPosition(), point));
        }
        std::int32_t moment = 0;
        if (discharges != nullptr) {
            // The shot times start at column 4 of the discharge row: shot 0 reads column 4, shot 2
            // reads column 6.
            discharges->GetIntByRowLabel(rowLabel, shot + 4, moment);
        }
        // Lowered only now because the draw above needs the count as it stood before this shot.
        attacksLeft -= isAttack;
        record.PushRangedShot(shot, moment, isAttack, hit ? 1 : 0, switchBit);
    }
    // Called once for the burst: anyHit tells it whether any real attack hit or was deflected,
    // since the record itself only holds the last shot's result.
    SetRangedReaction(target, animationTime, anyHit);
}

// Rolls each strike of the round in turn on the same record and pushes it with its moment in the
// animation. The number of strikes comes from the round, not from the unnamed parameter.
void CQVSCreature::ResolveMeleeAttack(ObjectId targetId, std::int32_t /*attacks*/, std::int32_t animationTime,
                                      std::int32_t scripted, std::int32_t animationChoice, std::int32_t forcedResult,
                                      std::int32_t forcedDamage)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const target = server != nullptr ? server->FindServerObject(targetId) : nullptr;
    if (target == nullptr) {
        return;
    }
    CQVSCombatRound& round = GetCombatRound();
    CQVSAttackRecord& record = round.GetCurrentAttackRecord();
    CQVSCreature* const victim = target->AsServerCreature();
    const CServerClientLink* const link = GetServerClientLink();
    const C2DA* const animations = GetRulesTable(CQVRulesTableSet::CombatAnimations);
    const std::int32_t strikes = round.GetAttackCount();
    for (std::int32_t strike = 0; strike < strikes; ++strike) {
        record.reactObject = targetId;
        round.offHandStrike = strike >= round.onHandAttacks ? 1 : 0;
        record.weaponAttackType = static_cast<std::uint8_t>(round.GetWeaponAttackType());
        // Needs a disabled creature of low level that no player controls. It is worked out anew
        // for each strike and must precede the roll, which turns it into an automatic hit.
        record.coupDeGrace = victim != nullptr && IsDisabled(victim) != 0 &&
                                     victim->GetStatistics().GetTotalLevel(1) <= kCoupDeGraceLevel &&
                                     !victim->IsPlayerControlled()
                                 ? 1
                                 : 0;
        ResolveAttackRoll(target, scripted, forcedResult);
        // Without a client link, animation row 1 supplies the strike times.
        const std::int32_t animation =
            link != nullptr ? link->ChooseMeleeAnimation(GetId(), targetId, combatMode, record.attackType, scripted,
                                                         animationChoice)
                            : 1;
        std::int32_t moment = 0;
        if (animations != nullptr) {
            // Strike times start at column 1: strike 0 reads column 1, strike 1 reads column 2.
            animations->GetIntByRowLabel(CExoText(std::to_string(animation).c_str()), strike + 1, moment);
        }
        // Follows the roll, because a knockdown needs a hit, and may clear attackType when the
        // feat has no uses left.
        if (record.attackType != 0) {
            ApplyMeleeSpecialAttack(strike, target);
        }
        if (IsHit(record.attackResult)) {
            RollStrikeDamage(target, scripted, forcedDamage);
            CheckMeleeKillingBlow(target);
        }
        record.PushMeleeStrike(strike, moment);
        // 0 for a hit, 2 for a deflection and 1 for anything else. Each strike overwrites it, so
        // the last strike's class remains.
        lastAttackResultClass = IsHit(record.attackResult) ? 0 : IsDeflected(record.attackResult) ? 2 : 1;
    }
    // Read after the loop, so a special attack whose feat had run out is stored as 0.
    lastSpecialAttack = record.attackType;
    // The record still holds the last strike's result, and the reaction is chosen from that one.
    SetMeleeReaction(target, animationTime, scripted);
}

// ---- The roll --------------------------------------------------------------

void CQVSCreature::ResolveAttackRoll(CQVSObject* target, std::int32_t scripted, std::int32_t forcedResult)
{
    // Checks run in a fixed order and the first that applies ends the roll: scripted result, coup
    // de grace, automatic hit, deflection, natural 1, armour class, then the critical threat and
    // its confirmation.
    CQVSCombatRound& round = GetCombatRound();
    CQVSAttackRecord& record = round.GetCurrentAttackRecord();
    CQVSStrikeDetails& details = record.strikeDetails;
    // The record is reused for every strike of the round, so the critical fields of the strike
    // before must be cleared here; most paths below return without writing them.
    details.threatRangeStart = 0;
    details.threatened = 0;
    details.confirmationRoll = 0;
    details.confirmed = 0;
    details.criticalMultiplier = 0;
    record.weaponAttackType = static_cast<std::uint8_t>(round.GetWeaponAttackType());
    CQVSCreature* const victim = target != nullptr ? target->AsServerCreature() : nullptr;
    const std::int32_t roll = CQVRules::RollDice(1, 20);
    const std::int32_t bonus = GetStatistics().GetAttackModifierVersus(victim);
    std::int32_t armourClass = 0;
    // A target that is not a creature has armour class 0 and cannot be sneak attacked.
    if (victim != nullptr) {
        armourClass = victim->GetStatistics().ComputeArmorClass(this, 0);
        // Only the stored byte is clamped. An armour class of 140 is stored as 127, while the
        // comparisons below use 140.
        details.armourClass = static_cast<std::int8_t>(std::clamp(armourClass, -128, 127));
        // Done before any early return, so scripted attacks and coups de grace can be marked as
        // sneak attacks too.
        CheckSneakAttack(*victim);
    }
    // The forced result is taken as it is; the attack bonus and the die are not recorded for it.
    if (scripted != 0) {
        record.attackResult = static_cast<std::uint8_t>(forcedResult);
        return;
    }
    details.attackBonus = static_cast<std::int8_t>(std::clamp(bonus, -128, 127));
    // The record shows a 20 whatever the die gave.
    if (record.coupDeGrace != 0) {
        record.attackResult = kAttackAutomaticHit;
        details.d20Roll = 20;
        return;
    }
    // The die and the bonus must both be stored before TryDeflect, which adds them up from the
    // record as the attacker's total.
    details.d20Roll = static_cast<std::uint8_t>(roll);
    if (autoHitMarker != 0) {
        record.attackResult = kAttackHit;
        return;
    }
    // Tested ahead of the natural 1 and the armour class, so even a shot that would have missed
    // can end as a deflection.
    if (TryDeflect(target, roll + bonus >= armourClass ? 1 : 0) != 0) {
        return;
    }
    if (roll == 1) {
        record.attackResult = kAttackMiss;
        details.natural1 = 1;
        return;
    }
    details.natural1 = 0;
    // A natural 20 hits whatever the armour class. With a bonus of 5 against armour class 18, a 13
    // hits and a 12 misses.
    if (roll != 20 && roll + bonus < armourClass) {
        record.attackResult = kAttackMiss;
        return;
    }
    details.natural20 = roll == 20 ? 1 : 0;
    const std::int32_t offHand = round.offHandStrike;
    const std::int32_t threat = GetStatistics().GetCriticalThreatRoll(offHand);
    details.threatRangeStart = static_cast<std::uint8_t>(std::clamp(threat, 0, 255));
    // Only rolls that already hit get this far. With a threat start of 19, a 19 or 20 goes on to
    // the confirmation and an 18 is a plain hit.
    if (roll < threat) {
        record.attackResult = kAttackHit;
        return;
    }
    details.threatened = 1;
    const std::int32_t confirmation = CQVRules::RollDice(1, 20);
    details.confirmationRoll = static_cast<std::uint8_t>(confirmation);
    // The confirmation is a plain comparison without automatic results: with a bonus of 5 against
    // armour class 18 it needs 13 or more.
    if (bonus + confirmation < armourClass) {
        record.attackResult = kAttackHit;
        return;
    }
    details.confirmed = 1;
    details.criticalMultiplier = GetStatistics().GetCriticalMultiplier(offHand);
    record.attackResult = kAttackCritical;
    // Immunity turns the result back into a plain hit and queues a message. The confirmed roll and
    // the multiplier stay in the details, so attackResult is what tells whether the strike is a
    // critical.
    if (victim != nullptr && victim->GetStatistics().IsImmuneTo(kImmuneCritical, this)) {
        record.pendingMessages.push_back(Feedback(kFeedbackKindDefault, victim->GetId(), kFeedbackCriticalImmune));
        record.attackResult = kAttackHit;
    }
}

// An opposed roll between defender and attacker. Returns 1 once it has written the attack result;
// on 0 the result is untouched and ResolveAttackRoll carries on.
std::int32_t CQVSCreature::TryDeflect(CQVSObject* target, std::int32_t wouldHit)
{
    std::int32_t shield = 0;
    CQVSCreature* const victim = target != nullptr ? target->AsServerCreature() : nullptr;
    // Shields are not allowed here, so only a defender with a deflection feat and a suitable
    // weapon gets past this test.
    if (victim == nullptr || CanDeflectShot(target, wouldHit, 0, shield, -1) == 0) {
        return 0;
    }
    CQVSAttackRecord& record = GetCombatRound().GetCurrentAttackRecord();
    CQVSStrikeDetails& details = record.strikeDetails;
    std::int32_t wide = 0;
    // A forced deflection always succeeds and skips the dice; its stored result only decides
    // whether it is a wide one.
    if (victim->forcedDeflection != 0) {
        wide = victim->forcedDeflectionResult;
    } else {
        const std::int32_t roll = CQVRules::RollDice(1, 20);
        const CQVSCreatureStatistics& statistics = victim->GetStatistics();
        std::int32_t featBonus = 0;
        // The bonuses do not add up: feat 24 gives 6 in place of the 3 of feat 1, so it is tested
        // first.
        if (statistics.HasFeat(kFeatDeflectMaster)) {
            featBonus = 6;
            details.deflectFeat = static_cast<std::uint8_t>(kFeatDeflectMaster);
        } else if (statistics.HasFeat(kFeatDeflect)) {
            featBonus = 3;
            details.deflectFeat = static_cast<std::uint8_t>(kFeatDeflect);
        }
        // The effects of types 92 and 93 keep their amount in integer 0,
        // where their constructors store it.
        std::int32_t effectBonus = 0;
        for (std::int32_t index = 0; index < victim->GetEffectCount(); ++index) {
            const CGameEffectData* const effect = victim->GetEffect(index);
            if (effect->type == kEffectDeflectBonusA || effect->type == kEffectDeflectBonusB) {
                effectBonus += effect->GetInt(0);
            }
        }
        const std::int32_t baseAttack = statistics.GetBaseAttackBonus();
        // The defender's deflection-kind armour class bytes: the strongest
        // increase less the strongest decrease, as the armour class counts
        // them. The report names the term the defender's own bonus.
        const std::int32_t deflection =
            static_cast<std::int8_t>(statistics.ACDeflectionBonus - statistics.ACDeflectionPenalty);
        // For example a roll of 12, feat bonus 3, base attack 8 and deflection 2 make 25. Against
        // an attacker's 14 + 9 = 23 the shot is deflected, but it would take 29 to deflect it
        // wide. The decision uses these full integers, not the bytes stored below.
        const std::int32_t total = roll + featBonus + baseAttack + deflection + effectBonus;
        const std::int32_t attackerTotal = details.d20Roll + details.attackBonus;
        details.deflectRoll = static_cast<std::uint8_t>(roll);
        details.deflectFeatBonus = static_cast<std::uint8_t>(featBonus);
        details.deflectEffectBonus = static_cast<std::uint8_t>(effectBonus);
        details.defenderBaseAttack = static_cast<std::uint8_t>(baseAttack);
        details.defenderAbilityBonus = static_cast<std::uint8_t>(deflection);
        details.defenderTotal = static_cast<std::uint8_t>(total);
        details.deflectAttackerTotal = static_cast<std::uint8_t>(attackerTotal);
        // A tie goes to the defender.
        if (total < attackerTotal) {
            return 0;
        }
        wide = total >= attackerTotal + 6 ? 1 : 0;
    }
    // The wide result is the value directly after kAttackDeflected, so the order of those
    // constants matters.
    record.attackResult = static_cast<std::uint8_t>(kAttackDeflected + (wide != 0 ? 1 : 0));
    details.deflectResult = record.attackResult;
    return 1;
}

// Answers whether a ranged shot can be turned aside, by a blade or by a shield effect; melee
// strikes never can. shieldValue is written as soon as a shield effect is found, even if the
// answer is then 0, so it only has meaning after a return of 1.
std::int32_t CQVSCreature::CanDeflectShot(CQVSObject* target, std::int32_t byShield, std::int32_t shieldAllowed,
                                          std::int32_t& shieldValue, std::int32_t switchBit)
{
    CQVSCreature* const victim = target != nullptr ? target->AsServerCreature() : nullptr;
    if (victim == nullptr || GetCombatRound().GetCurrentAttackRecord().rangedAttack == 0) {
        return 0;
    }
    const CQVSCreatureStatistics& statistics = victim->GetStatistics();
    const bool deflector = statistics.HasFeat(kFeatDeflectImproved) || statistics.HasFeat(kFeatDeflect) ||
                           statistics.HasFeat(kFeatDeflectMaster);
    if (deflector && IsDisabled(victim) == 0) {
        const CQVSItem* const onHand = victim->GetInventory().GetEquippedItem(kSlotOnHand);
        const CQVSItem* const offHand = victim->GetInventory().GetEquippedItem(kSlotOffHand);
        const bool glowblade = (onHand != nullptr && onHand->InBaseItemRange8To10() != 0) ||
                               (offHand != nullptr && offHand->InBaseItemRange8To10() != 0);
        const Vector& theirs = victim->GetOrientation();
        const Vector& mine = GetOrientation();
        // The two facings must be at least 90 degrees apart, which means defender and attacker
        // look roughly towards each other. A defender looking the same way as the attacker gives a
        // positive product and cannot deflect.
        if (glowblade && victim->deflectionBlockedMarker == 0 &&
            theirs.x * mine.x + theirs.y * mine.y + theirs.z * mine.z <= 0.0f) {
            return 1;
        }
    }
    if (byShield != 0 && shieldAllowed != 0) {
        // The first shield effect found decides the answer; later ones are not looked at.
        for (std::int32_t index = 0; index < victim->GetEffectCount(); ++index) {
            const CGameEffectData* const effect = victim->GetEffect(index);
            if (effect->type != kEffectShield) {
                continue;
            }
            shieldValue = effect->GetInt(0);
            // A switch bit of 1 means the off-hand weapon fired this shot; every other value means
            // the main hand.
            const CQVSItem* const weapon =
                GetInventory().GetEquippedItem(switchBit == 1 ? kSlotOffHand : kSlotOnHand);
            const CQVBaseItemEntry* const row = WeaponRows::BaseItemOf(weapon);
            const C2DA* const ammunition = GetRulesTable(CQVRulesTableSet::AmmunitionTypes);
            std::int32_t shieldHit = 0;
            if (row != nullptr && ammunition != nullptr) {
                ammunition->GetInt(row->AmmunitionType, CExoText("ShieldHit"), shieldHit);
            }
            // The ammunition must be marked in its "ShieldHit" cell. With no weapon row or no
            // table the shot is not stopped.
            return shieldHit != 0 ? 1 : 0;
        }
    }
    return 0;
}

// Marks the attack as a sneak attack in three cases: the target is disabled, it does not perceive
// the attacker, or the attacker stands outside its front cone. The last two also need closeness.
// The mark is only ever set here, not cleared.
void CQVSCreature::CheckSneakAttack(CQVSCreature& target)
{
    const CQVSCreatureStatistics& statistics = GetStatistics();
    bool sneaky = false;
    // Any one feat from 60 to 69 is enough; the loop ends at the first one found.
    for (std::uint16_t feat = 60; feat <= 69 && !sneaky; ++feat) {
        sneaky = statistics.HasFeat(feat);
    }
    if (!sneaky) {
        return;
    }
    CQVSAttackRecord& record = GetCombatRound().GetCurrentAttackRecord();
    // Melee always counts as close; a ranged attacker must be within 10.
    const bool close =
        record.rangedAttack == 0 || DistanceSquared3(GetPosition(), target.GetPosition()) <= kSneakRangeSquared;
    const auto helpless = [&] {
        // Immunity to critical hits protects here just as immunity to sneak attacks does, and
        // either one queues the same message.
        if (target.GetStatistics().IsImmuneTo(kImmuneSneak, this) ||
            target.GetStatistics().IsImmuneTo(kImmuneCritical, this)) {
            record.pendingMessages.push_back(Feedback(kFeedbackKindDefault, target.GetId(), kFeedbackSneakImmune));
        } else {
            record.sneakAttack = 1;
        }
    };
    // A disabled target is open to a sneak attack at any distance, so closeness is not asked for.
    if (IsDisabled(&target) != 0) {
        helpless();
        return;
    }
    const CQVSPerceptionEntry* const seen = target.FindPerceptionEntry(GetId());
    // No perception entry, or one with the lowest bit clear, is treated as not seeing the
    // attacker.
    if (seen == nullptr || (seen->flags & 0x01) == 0) {
        if (close) {
            helpless();
        }
        return;
    }
    Vector toAttacker = GetPosition() - target.GetPosition();
    const float length = std::sqrt(toAttacker.x * toAttacker.x + toAttacker.y * toAttacker.y);
    // When both stand on the same spot the vector stays zero, which avoids a division by zero and
    // makes the product below 0.
    if (length > 0.0f) {
        toAttacker = toAttacker * (1.0f / length);
    }
    const Vector& facing = target.GetOrientation();
    // Height is ignored. An attacker 30 degrees off the target's facing gives about 0.87 and is in
    // front; at 60 degrees it is 0.5, which makes a sneak attack.
    if (toAttacker.x * facing.x + toAttacker.y * facing.y < kFrontCone && close) {
        record.sneakAttack = 1;
    }
}

// ---- Special attacks --------------------------------------------------------

namespace {

// The special attack's feat is used once more; 0 when it has no uses left
// (the record's attack type is then cleared).
bool TakeSpecialAttackUse(CQVSCreature& attacker, CQVSAttackRecord& record)
{
    CQVSCreatureStatistics& statistics = attacker.GetStatistics();
    if (statistics.GetRemainingFeatUses(record.attackType) == 0) {
        // With the type cleared, the later attacks of the round skip the special attack as well.
        record.attackType = 0;
        return false;
    }
    statistics.UseFeat(record.attackType);
    return true;
}

// Puts the penalty on the attacker whether or not the strike hit, and on a hit may knock the
// target down. The ability modifier enters the save's difficulty. It runs after the roll, so the
// strike that triggers it is rolled without the penalty.
void ApplySpecialAttack(CQVSCreature& attacker, CQVSObject* target, const SpecialAttackRule* rules,
                        std::size_t count, std::int32_t ability)
{
    CQVSAttackRecord& record = attacker.GetCombatRound().GetCurrentAttackRecord();
    const SpecialAttackRule* rule = nullptr;
    for (std::size_t index = 0; index < count; ++index) {
        if (rules[index].attackType == record.attackType) {
            rule = &rules[index];
        }
    }
    // The order matters: a type without a rule stops here before a feat use is spent.
    if (rule == nullptr || !TakeSpecialAttackUse(attacker, record)) {
        return;
    }
    const CQVRules* const gameRules = GetRules();
    auto penalty = Make(kEffectAttackPenalty, attacker.GetId(),
                        {0, rule->amount, gameRules != nullptr ? gameRules->GetRacialTypeCount() : 0},
                        CombatEffects::kTemporary, 3.0f);
    // Integers 0 to 2 are given to Make above; integer 5 is set on its own before the effect is
    // handed over.
    penalty->SetInt(5, kVersusAnyDamage);
    // release gives up ownership, so the effect must not be touched after this call.
    attacker.ApplyGameEffect(penalty.release(), 0, 0);
    CQVSCreature* const victim = target != nullptr ? target->AsServerCreature() : nullptr;
    if (!rule->knockdown || victim == nullptr || !IsHit(record.attackResult)) {
        return;
    }
    auto knockdown = Make(kEffectCondition, attacker.GetId(), {kConditionKnockdown}, CombatEffects::kTemporary, 6.0f);
    // A level 8 attacker with a modifier of 3 sets a difficulty of 11.
    const std::int32_t dc = attacker.GetStatistics().GetTotalLevel(1) + ability;
    const bool immune = victim->GetStatistics().CheckEffectImmunity(knockdown.get());
    // An immune target makes no saving throw at all. A result of 0 is a failed save and lets the
    // knockdown through.
    if (!immune && victim->MakeSavingThrow(1, static_cast<std::uint16_t>(std::clamp(dc, 0, 65535)), 0,
                                           attacker.GetId(), 1) == 0) {
        // The knockdown is not applied here but moves into the record to go with the strike; the
        // local pointer is empty afterwards.
        record.effectsOnTarget.push_back(std::move(knockdown));
        record.strikeDetails.specialEffectKind = static_cast<std::uint8_t>(kConditionKnockdown);
    }
    record.strikeDetails.saveRecordPresent = 1;
}

} // namespace

void CQVSCreature::ApplyRangedSpecialAttack(CQVSObject* target, std::int32_t strike)
{
    // Only the first real attack of the burst counts, so one feat use and one penalty cover the
    // whole burst. The difficulty uses IntMod, where melee uses StrMod.
    if (strike == 0) {
        ApplySpecialAttack(*this, target, kRangedSpecials, std::size(kRangedSpecials), GetStatistics().IntMod);
    }
}

void CQVSCreature::ApplyMeleeSpecialAttack(std::int32_t strike, CQVSObject* target)
{
    if (strike == 0) {
        ApplySpecialAttack(*this, target, kMeleeSpecials, std::size(kMeleeSpecials), GetStatistics().StrMod);
    }
}

// Looks up whether the victim withstands the special effect noted in the record, through an
// immunity or a feat. It only raises the flag, and kinds not listed are never resisted.
void CQVSCreature::CheckSpecialEffectResisted(CQVSObject* target)
{
    CQVSCreature* const victim = target != nullptr ? target->AsServerCreature() : nullptr;
    if (victim == nullptr) {
        return;
    }
    CQVSStrikeDetails& details = GetCombatRound().GetCurrentAttackRecord().strikeDetails;
    const CQVSCreatureStatistics& statistics = victim->GetStatistics();
    const auto immune = [&](std::int32_t kind) { return statistics.IsImmuneTo(kind, this); };
    bool resisted = false;
    switch (details.specialEffectKind) {
    case 1: resisted = immune(16); break;
    case 2: resisted = immune(4) || statistics.HasFeat(98) || statistics.HasFeat(99) || statistics.HasFeat(100); break;
    // Kind 4 is the knockdown that ApplySpecialAttack notes. The feats build on one another: 98
    // covers kind 2 only, 99 covers kinds 2 and 4, and 100 covers kinds 2, 4 and 5.
    case 4: resisted = immune(12) || statistics.HasFeat(99) || statistics.HasFeat(100); break;
    case 5: resisted = immune(6) || statistics.HasFeat(100); break;
    case 6: resisted = immune(13); break;
    default: break;
    }
    if (resisted) {
        details.specialEffectResisted = 1;
    }
}

// Overwrites the effect kind noted earlier for this strike; the kind is clamped to fit its byte,
// and the object id is ignored.
void CQVSCreature::NoteConditionInflicted(std::int32_t kind, ObjectId)
{
    CQVSAttackRecord& record = GetCombatRound().GetCurrentAttackRecord();
    record.strikeDetails.specialEffectKind = static_cast<std::uint8_t>(std::clamp(kind, 0, 255));
    record.conditionInflicted = 1;
}

// ---- Reactions and misses -------------------------------------------------

void CQVSCreature::SetMeleeReaction(CQVSObject* target, std::int32_t animationTime, std::int32_t scripted)
{
    // Takes the animation's time from the attacker's round, picks a reaction from the attack
    // result and plays it only if the target is able to react.
    CQVSCombatRound& round = GetCombatRound();
    CQVSAttackRecord& record = round.GetCurrentAttackRecord();
    record.animationLength = static_cast<std::uint16_t>(std::clamp(animationTime, 0, 65535));
    // Comes before the creature test, so attacking a door or another object costs the same time.
    round.ShortenRound(animationTime, 0);
    CQVSCreature* const victim = target != nullptr ? target->AsServerCreature() : nullptr;
    if (victim == nullptr) {
        return;
    }
    if (IsHit(record.attackResult)) {
        record.reactionAnimation = kReactionHit;
    } else if (IsDeflected(record.attackResult)) {
        record.reactionAnimation = kReactionDeflect;
    } else if (record.attackResult >= kAttackMiss && record.attackResult <= 6) {
        record.reactionAnimation = kReactionDodge;
    }
    // A disabled target plays nothing and loses no time from its own round.
    if (IsDisabled(victim) != 0) {
        record.reactionAnimation = kReactionNone;
        return;
    }
    CQVSCombatRound& theirs = victim->GetCombatRound();
    // A scripted attack plays the reaction even when it does not fit the target's round, but the
    // attacker must be engaged in either case. Reacting costs the target's round the same time as
    // the attack.
    if ((theirs.CanFitReaction(GetId(), animationTime, 0) != 0 || scripted != 0) && round.engaged != 0) {
        record.reactionAnimLength = record.animationLength;
        record.reactionDelay = 0;
        victim->ChangeAnimation(record.reactionAnimation);
        theirs.ShortenRound(animationTime, 0);
    } else {
        record.reactionAnimation = kReactionNone;
    }
}

// Like SetMeleeReaction, but with one reaction for a whole burst and no exception for scripted
// attacks: it must fit the target's round.
void CQVSCreature::SetRangedReaction(CQVSObject* target, std::int32_t animationTime, std::int32_t anyHit)
{
    CQVSCombatRound& round = GetCombatRound();
    CQVSAttackRecord& record = round.GetCurrentAttackRecord();
    // Clears the flight time left by the last shot, because this reaction belongs to the burst as
    // a whole.
    record.reactionDelay = 0;
    record.animationLength = static_cast<std::uint16_t>(std::clamp(animationTime, 0, 65535));
    round.ShortenRound(animationTime, 0);
    CQVSCreature* const victim = target != nullptr ? target->AsServerCreature() : nullptr;
    if (victim == nullptr) {
        return;
    }
    const CQVSItem* const held = victim->GetInventory().GetEquippedItem(kSlotOnHand);
    const bool glowblade = held != nullptr && held->InBaseItemRange8To10() != 0;
    // The target dodges only if no real attack hit or was deflected, it holds no weapon of that
    // kind in its main hand, and it is engaged.
    record.reactionAnimation =
        anyHit != 0 || glowblade || victim->GetCombatRound().engaged == 0 ? kReactionNone : kReactionDodge;
    if (IsDisabled(victim) != 0) {
        record.reactionAnimation = kReactionNone;
        return;
    }
    CQVSCombatRound& theirs = victim->GetCombatRound();
    if (theirs.CanFitReaction(GetId(), animationTime, 0) != 0 && round.engaged != 0) {
        record.reactionAnimLength = record.animationLength;
        victim->ChangeAnimation(record.reactionAnimation);
        theirs.ShortenRound(animationTime, 0);
    } else {
        record.reactionAnimation = kReactionNone;
    }
}

// Picks a point beside the target and follows the line from the shooter's eye through it until
// something stops it, so a missed shot flies on past the target.
Vector CQVSCreature::ComputeMissPoint(CQVSObject* target)
{
    if (target == nullptr) {
        return GetPosition();
    }
    float spread = kObjectMissSpread;
    float jitter = 0.0f;
    if (CQVSCreature* const victim = target->AsServerCreature()) {
        // A personal space of 0.6 puts the aim about 0.4 to the side.
        spread = victim->GetPathSearch().creaturePersonalSpace * kMissSpread;
        jitter = 1.0f;
        if (victim->GetCombatRound().GetCurrentAttackRecord().attackResult == kAttackDeflectedByShield) {
            jitter = static_cast<float>((Zel::rand() + Zel::rand() + Zel::rand()) % 3);
        }
    }
    Vector toAttacker = GetPosition() - target->GetPosition();
    const float length =
        std::sqrt(toAttacker.x * toAttacker.x + toAttacker.y * toAttacker.y + toAttacker.z * toAttacker.z);
    // A shooter standing exactly on the target keeps a zero vector, which leaves the aim without a
    // sideways offset.
    if (length > 0.0f) {
        toAttacker = toAttacker * (1.0f / length);
    }
    // The side: the direction across the line of fire.
    Vector side{toAttacker.y, -toAttacker.x, 0.0f};
    // An even chance of passing left or right.
    if ((Zel::rand() & 1) != 0) {
        side = -side;
    }
    const float distanceSquared = DistanceSquared3(GetPosition(), target->GetPosition());
    // The height scatter grows with the square of the distance. At 10 m q is 1.5 and the aim lies
    // 0.5 to about 1.6 above the target's position; at 20 m q is 6 and it ranges from 2.5 below to
    // about 2 above.
    const float q = distanceSquared * 1.5f / 100.0f;
    Vector aim = target->GetPosition() + side * spread;
    aim.z = target->GetPosition().z + 1.5f - q / 1.5f +
            static_cast<float>(Zel::rand() % 1000) / 1000.0f * q * 0.75f + side.z * spread * jitter;
    const Vector eye{GetPosition().x, GetPosition().y, GetPosition().z + kEyeHeight};
    Vector ray = aim - eye;
    const float rayLength = std::sqrt(ray.x * ray.x + ray.y * ray.y + ray.z * ray.z);
    // Written as a negation so that NaN is caught too; the ray could not be scaled in any of these
    // cases.
    if (!(rayLength > 0.0f) || !std::isfinite(rayLength)) {
        return aim;
    }
    // Stretches the ray to a length of 1000, well past the target.
    const Vector far = eye + ray * (kMissRayLength / rayLength);
    CQVSArea* const area = LookUpArea();
    Vector hit = far;
    // A result of 0 is taken as a blocked line, with the point of impact in hit. Without an area,
    // or with a clear line, the far end of the ray is used.
    if (area != nullptr && area->TestLineOfSight(eye, far, &hit, nullptr, GetId(), target->GetId(), 0, 0) == 0) {
        return hit;
    }
    return far;
}
