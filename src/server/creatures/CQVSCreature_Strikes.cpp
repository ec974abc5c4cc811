// Strikes of a combat round played at their moment in the attack animation.
// The attacks of a round are resolved when it starts; each strike or shot
// waits in the current attack record's queue until the creature's combat
// update finds it due, then plays: the players are told the attack's result
// and rolls, and what the strike carries reaches its target, through the AI
// master's events, when the blow lands or the shot arrives.
#include <algorithm>
#include <cmath>
#include <memory>

#include "resources/C2DA.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CombatEffects.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/Log_Base2.h"
#include "server/rules/WeaponRows.h"
#include "server/world/CQVInventory.h"

namespace {

using CombatEffects::IsDeflected;
using CombatEffects::IsHit;
using CombatEffects::Make;

// The critical-hit cue of the local player's creature carries this value.
constexpr std::intptr_t kCriticalRumble = 20;
// The damage of a strike: type 38 with the damage list in integers 0-14,
// the moment the target reacts in integer 16 and flags in 15, 19-21.
constexpr std::int32_t kDamageIntCount = 22;
// DeliverMeleeStrikes sets integer 15 and DeliverRangedStrike sets 20; both set 16, 19 and 21.
// StrikeDamage leaves these for its caller, which must fill them before the effect is released to
// an event.
constexpr std::int32_t kDamageMeleeFlag = 15;
constexpr std::int32_t kDamageReactionSlot = 16;
constexpr std::int32_t kDamageResolvedSlot = 19;
// ApplyDamageShields sets this same integer 20 to keep its damage from waking the victim's
// shields, so a shot and a shield's blow carry the same mark, while a melee strike leaves it
// unset.
constexpr std::int32_t kDamageRangedSlot = 20;
constexpr std::int32_t kDamageNoReportSlot = 21;
constexpr std::int32_t kBaseDamageEntry = 14;
constexpr std::uint16_t kEffectCondition = 8;
constexpr std::int32_t kVisualImpact = 4032;
constexpr float kBounceSpeed = 42.0f;
constexpr std::int32_t kFloatingMiss = 2;
constexpr std::uint8_t kFeedbackKindDefault = 0;

// What the target keeps of the attack it learns of (event 15).
std::unique_ptr<CQVSAttackRecord> AttackNotice(const CQVSAttackRecord& record)
{
    // A fresh record rather than a copy: the messages, effects and self events of the original are
    // held by owning pointers and go out through events of their own, so the notice carries plain
    // figures only. A field added to the record stays at its Reset value here unless it is copied
    // below.
    auto notice = std::make_unique<CQVSAttackRecord>();
    notice->Reset();
    notice->attackResult = record.attackResult;
    notice->attackType = record.attackType;
    notice->attackMode = record.attackMode;
    notice->weaponAttackType = record.weaponAttackType;
    notice->reactObject = record.reactObject;
    notice->rangedAttack = record.rangedAttack;
    notice->damage = record.damage;
    return notice;
}

// The strike's damage as a type-38 effect of the attacker.
std::unique_ptr<CGameEffectData> StrikeDamage(ObjectId attacker, const DamageList& damage)
{
    auto effect = Make(CombatEffects::kTypeDamage, attacker, {});
    // The count comes before any SetInt and covers indexes 0 to 21, the last being the no-report
    // flag, so callers can write their flags without resizing the effect.
    effect->SetIntCount(kDamageIntCount);
    for (std::int32_t entry = 0; entry < kDamageListSize; ++entry) {
        effect->SetInt(entry, damage[static_cast<std::size_t>(entry)]);
    }
    return effect;
}

// Numbers the values 0, 1, 2 and so on in the order given. The order at each call is therefore the
// layout of the message: a value inserted in the middle shifts every one after it. Object ids are
// added by the caller.
CQVMessageData Record(std::uint8_t kind, std::initializer_list<std::int32_t> ints)
{
    CQVMessageData data;
    data.type = kind;
    std::int32_t index = 0;
    for (const std::int32_t value : ints) {
        data.SetInt(index++, value);
    }
    return data;
}

} // namespace

// Plays the front entry of the current attack's queue. The entry is copied first, so its ranged
// flag stays usable whatever happens to the queue, and the target is the record's reactObject,
// read after RestoreStrike.
void CQVSCreature::PlayNextStrike()
{
    CQVSCombatRound& round = GetCombatRound();
    CQVSAttackRecord& record = round.GetAttackRecord(round.currentAttack);
    const CQVSStrikeEntry strike = record.PeekStrike();
    record.RestoreStrike();
    PlayStrike(strike.ranged, record.reactObject);
    // Popped last, because DeliverRangedStrike peeks at the queue again for the shot's own flags.
    // Popping before PlayStrike would give it the next shot's entry or none.
    record.PopStrike();
}

// Sends the reports of the roll, then hands the strike to the ranged or melee delivery. Without an
// AI master nothing is reported or delivered, yet PlayNextStrike still removes the entry, so that
// strike is not tried again.
void CQVSCreature::PlayStrike(std::int32_t ranged, ObjectId target)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSAIMaster* const aiMaster = server != nullptr ? server->GetAIMaster() : nullptr;
    if (aiMaster == nullptr) {
        return;
    }
    CQVSCombatRound& round = GetCombatRound();
    CQVSAttackRecord& record = round.GetAttackRecord(round.currentAttack);
    const bool isRanged = ranged != 0;
    // Only a critical strike on the player's own creature rumbles. A shot's rumble waits for
    // reactionDelay so that it comes with the impact; a melee one is due at once. The event's data
    // pointer holds the number 20 itself, so it must not be dereferenced or freed.
    if (target == server->GetPlayerCreatureId() && record.attackResult == kAttackCritical) {
        aiMaster->ScheduleEventAfter(0, isRanged ? record.reactionDelay : 0, GetId(), target, kEventControllerRumble,
                                     reinterpret_cast<void*>(kCriticalRumble));
    }
    // A melee strike is always reported. A shot is reported only when it counts as an attack, so
    // extra shots can be delivered without repeating the rolls.
    if (!isRanged || record.strikeIsAttack != 0) {
        SendAttackResult(target);
        const CQVSStrikeDetails& d = record.strikeDetails;
        const auto& m = d.modifiers;
        // The attack total, the bare die and the bonus lead the message: a roll of 14 with a bonus
        // of 6 puts 20, 14 and 6 in integers 0 to 2.
        CQVMessageData attack = Record(kFeedbackKindDefault, {d.d20Roll + d.attackBonus, d.d20Roll, d.attackBonus,
                                                              m[3], m[4], record.attackType, m[2], m[4], m[5], m[6],
                                                              m[7], m[8], m[9], m[10], m[11], m[12], m[13], m[14],
                                                              m[3], m[4], d.natural20, d.natural1});
        SendCombatReport20(target, attack);
        // The confirmation total in integer 3 uses the same attack bonus as the first roll and
        // stands beside the armour class it is measured against.
        CQVMessageData critical = Record(kFeedbackKindDefault,
                                         {d.d20Roll, d.threatRangeStart, d.threatened,
                                          d.attackBonus + d.confirmationRoll, d.armourClass, d.criticalReported,
                                          d.confirmed});
        SendCombatReport21(target, critical);
        CQVMessageData armour = Record(kFeedbackKindDefault, {d.armourClass});
        // Integer 0 holds the total armour class, so each term sits one place higher than in the
        // breakdown: term 0 goes to integer 1.
        for (std::size_t term = 0; term < d.armourBreakdown.size(); ++term) {
            armour.SetInt(static_cast<std::int32_t>(term) + 1, d.armourBreakdown[term]);
        }
        SendCombatReport22(target, armour);
        CQVMessageData damage;
        for (std::int32_t entry = 0; entry < kDamageListSize; ++entry) {
            damage.SetInt(entry, record.damage[static_cast<std::size_t>(entry)]);
        }
        const auto& b = d.damageBreakdown;
        // These 13 values follow straight after the damage list, so a change of kDamageListSize
        // moves them all. The multiplier is read as a signed byte: a stored 255 goes out as -1.
        const std::int32_t tail[] = {b[0], b[4], record.attackType, b[1], b[2], b[3], b[5],
                                     static_cast<std::int8_t>(d.criticalMultiplier), b[6], b[7], b[8], b[9], b[10]};
        std::int32_t index = kDamageListSize;
        for (const std::int32_t value : tail) {
            damage.SetInt(index++, value);
        }
        SendCombatReport23(target, damage);
        // Saving-throw and deflection reports are sent only when the attack had one; otherwise
        // their figures in the strike details mean nothing for this strike.
        if (d.saveRecordPresent != 0) {
            CQVMessageData save = Record(kFeedbackKindDefault,
                                         {d.saveType, d.specialEffectKind, d.saveKind, d.saveRoll, d.saveEffectBonus,
                                          d.baseSave, d.saveTotal, d.saveDifficulty, d.saveResult});
            save.SetObjectId(0, record.reactObject);
            SendCombatReport25(target, save);
        }
        if (IsDeflected(record.attackResult)) {
            CQVMessageData deflection = Record(
                kFeedbackKindDefault, {d.deflectResult, d.deflectAttackerTotal, d.defenderTotal, d.deflectRoll,
                                       d.deflectFeatBonus, d.deflectFeat, d.defenderBaseAttack,
                                       d.defenderAbilityBonus, d.deflectEffectBonus});
            deflection.SetObjectId(0, record.reactObject);
            SendCombatReport26(target, deflection);
        }
    }
    if (isRanged) {
        DeliverRangedStrike(target);
    } else {
        DeliverMeleeStrikes(target, 1);
    }
}

// Builds one result message and reports it from the attacker and, when the target is a creature,
// from the victim too. It changes nothing in the record, so the difficulty scaling of the figure
// shown cannot alter the damage delivered later.
void CQVSCreature::SendAttackResult(ObjectId target)
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSAttackRecord& record = GetCombatRound().GetCurrentAttackRecord();
    const CQVSStrikeDetails& d = record.strikeDetails;
    CQVSCreature* const victim = server != nullptr ? server->FindCreature(target) : nullptr;
    std::int32_t damage = record.GetTotalDamage();
    // The figure a party member's players read is what the difficulty makes
    // of it; what the damage applies is the record's own.
    const bool partyMember = victim != nullptr && (server->GetPartyState().IsNPCPartyMember(target) ||
                                                   victim->IsPlayerCharacter());
    const CServerClientLink* const link = GetServerClientLink();
    const C2DA* const difficulty = GetRulesTable(CQVRulesTableSet::difficultyopt);
    float multiplier = 0.0f;
    // All of these must hold before the figure is scaled, so a missing table or row leaves the
    // damage as it was instead of multiplying it by the initial 0. The result is cut toward zero:
    // 7 at a multiplier of 0.5 shows as 3. The clamp keeps the product within what a 32-bit
    // integer can hold, as converting a larger float is undefined.
    if (partyMember && link != nullptr && difficulty != nullptr &&
        difficulty->GetFloat(link->GetDifficultyOption(), CExoText("MULTIPLIER"), multiplier) &&
        std::isfinite(multiplier)) {
        damage = static_cast<std::int32_t>(std::clamp(static_cast<float>(damage) * multiplier, -1.0e9f, 1.0e9f));
    }
    CQVMessageData result = Record(kFeedbackKindDefault,
                                   {record.attackResult, record.attackType, d.d20Roll + d.attackBonus, d.armourClass,
                                    damage, d.confirmed, record.sneakAttack, record.coupDeGrace,
                                    d.specialEffectKind, d.specialEffectResisted, d.natural20, d.natural1});
    result.SetObjectId(0, GetId());
    result.SetObjectId(1, target);
    SendAttackReportNearby(result);
    if (victim != nullptr) {
        victim->SendAttackReportNearby(result);
    }
}

// Schedules everything a shot carries to fall due after reactionDelay, the moment it arrives; only
// the notice of the attack goes at once. The projectile is sent last because it reads the end
// point that a deflection may rewrite here.
void CQVSCreature::DeliverRangedStrike(ObjectId target)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSAIMaster* const aiMaster = server != nullptr ? server->GetAIMaster() : nullptr;
    if (aiMaster == nullptr) {
        return;
    }
    CQVSAttackRecord& record = GetCombatRound().GetCurrentAttackRecord();
    const CQVSStrikeEntry shot = record.PeekStrike();
    const std::int32_t delay = record.reactionDelay;
    if (shot.isAttack != 0) {
        aiMaster->ScheduleEventAfter(0, 0, GetId(), target, kEventOnMeleeAttacked, AttackNotice(record).release());
    }
    for (auto& message : record.pendingMessages) {
        aiMaster->ScheduleEventAfter(0, delay, GetId(), target, kEventFeedbackMessage, message.release());
    }
    // Each release hands the message to its event and leaves a null pointer behind. The list is
    // emptied so that the next shot of the same record does not schedule those nulls; the effects
    // below are dereferenced, so there a leftover null would crash.
    record.pendingMessages.clear();
    if (shot.hitOrDeflected != 0) {
        CQVSCreature* const victim = server->FindCreature(target);
        const std::int32_t result = record.attackResult;
        if (victim != nullptr && (result == kAttackDeflected || result == kAttackDeflectedByShield)) {
            // The bolt glances off toward the shooter's side.
            const Vector point = victim->ComputeMissPoint(this);
            const Vector between = point - victim->GetPosition();
            const float distance = std::sqrt(between.x * between.x + between.y * between.y + between.z * between.z);
            const float ms = distance / kBounceSpeed * 1000.0f;
            // Time of the glancing flight in milliseconds: 10.5 units at a speed of 42 take 250.
            // The result is held between 0 and 60000, and a figure that is not finite becomes 0,
            // since the clamp lets NaN through and converting NaN to an integer is undefined.
            const std::int32_t flight = std::isfinite(ms) ? static_cast<std::int32_t>(std::clamp(ms, 0.0f, 6.0e4f)) : 0;
            victim->ShowImpactAtPoint(point, flight);
            // The glancing point replaces the shot's end point in the record, where SendProjectile
            // picks it up below.
            record.rangedTargetX = point.x;
            record.rangedTargetY = point.y;
            record.rangedTargetZ = point.z;
            record.missedBy = static_cast<std::uint32_t>(flight);
        } else {
            auto damage = StrikeDamage(GetId(), record.damage);
            damage->SetInt(kDamageReactionSlot, delay);
            damage->SetInt(kDamageResolvedSlot, 1);
            damage->SetInt(kDamageRangedSlot, 1);
            damage->SetInt(kDamageNoReportSlot, 1);
            if (result == kAttackDeflectedWide && victim != nullptr) {
                // Turned back: the shooter takes its own bolt through its
                // resistances and immunities.
                const std::uint32_t flags = GetCurrentWeaponDamageFlags();
                // The shooter's own resistances come first, then its immunities work on what is
                // left. A negative entry is raised to 0 beforehand.
                std::int32_t amount = std::max<std::int32_t>(record.damage[kBaseDamageEntry], 0);
                amount = ReduceDamageByResistance(victim, amount, flags, 0, 1, 1);
                amount = ReduceDamageByImmunity(victim, amount, flags, 0, 1);
                // The flag's bit position picks the damage entry: flag 8 gives entry 3. Anything
                // outside 0 to 13 is skipped, so the write cannot fall on the base entry or the
                // flags after it.
                const std::int32_t bucket = Log_Base2(static_cast<std::int32_t>(flags));
                if (bucket >= 0 && bucket < kBaseDamageEntry) {
                    damage->SetInt(bucket, amount);
                }
                damage->SetInt(kBaseDamageEntry, amount);
                // Source and receiver change places, and the delay doubles for the way there and
                // back: a shot that takes 400 ms to arrive hurts its shooter after 800.
                aiMaster->ScheduleEventAfter(0, 2 * delay, target, GetId(), kEventApplyEffect, damage.release());
            } else {
                aiMaster->ScheduleEventAfter(0, delay, GetId(), target, kEventApplyEffect, damage.release());
            }
        }
        for (auto& effect : record.effectsOnTarget) {
            if (effect->type == kEffectCondition) {
                CheckSpecialEffectResisted(server->FindServerObject(target));
            }
            aiMaster->ScheduleEventAfter(0, delay, GetId(), target, kEventApplyEffect, effect.release());
        }
        record.effectsOnTarget.clear();
        for (auto& event : record.selfEvents) {
            aiMaster->ScheduleEventAfter(0, delay, GetId(), GetId(), kEventSignalEvent, event.release());
        }
        record.selfEvents.clear();
    } else {
        // A shot that neither hits nor is deflected only marks the point the record already holds.
        // Its effects and self events stay in the record.
        ShowImpactAtPoint(Vector{record.rangedTargetX, record.rangedTargetY, record.rangedTargetZ}, delay);
    }
    SendProjectile(GetCombatRound().currentAttack, delay, shot.hitOrDeflected, shot.switchMask);
}

// Walks the records from index 0, at most kAttackRecordCount of them; a count of zero or less
// delivers nothing. The target is told of each attack, hit or miss, but damage, messages, effects
// and self events go out only for a hit.
void CQVSCreature::DeliverMeleeStrikes(ObjectId target, std::int32_t count)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSAIMaster* const aiMaster = server != nullptr ? server->GetAIMaster() : nullptr;
    if (aiMaster == nullptr) {
        return;
    }
    CQVSCombatRound& round = GetCombatRound();
    CQVSCreature* const victim = server->FindCreature(target);
    std::int32_t delay = 0;
    for (std::int32_t index = 0; index < std::min(count, CQVSCombatRound::kAttackRecordCount); ++index) {
        CQVSAttackRecord& record = round.GetAttackRecord(index);
        aiMaster->ScheduleEventAfter(0, delay, GetId(), target, kEventOnMeleeAttacked, AttackNotice(record).release());
        if (!IsHit(record.attackResult)) {
            CServerClientLink* const link = GetServerClientLink();
            if (link != nullptr && GetId() == server->GetPlayerCreatureId()) {
                link->ShowFloatingFeedback(ServerToClientObjectId(target), kFloatingMiss, 0);
            }
        } else {
            auto damage = StrikeDamage(GetId(), record.damage);
            damage->SetInt(kDamageMeleeFlag, 1);
            // The target reacts halfway through the attacker's swing: an animation of 1500 ms
            // gives 750.
            damage->SetInt(kDamageReactionSlot, record.animationLength / 2);
            damage->SetInt(kDamageResolvedSlot, 1);
            damage->SetInt(kDamageNoReportSlot, 1);
            aiMaster->ScheduleEventAfter(0, delay, GetId(), target, kEventApplyEffect, damage.release());
            for (auto& message : record.pendingMessages) {
                aiMaster->ScheduleEventAfter(0, delay, GetId(), target, kEventFeedbackMessage, message.release());
            }
            record.pendingMessages.clear();
            for (auto& effect : record.effectsOnTarget) {
                // A creature takes the effects inside this call; other targets get them by event.
                // Either way release gives up ownership, so the list is cleared afterwards.
                if (victim != nullptr) {
                    victim->ApplyGameEffect(effect.release(), 0, 0);
                } else {
                    aiMaster->ScheduleEventAfter(0, delay, GetId(), target, kEventApplyEffect, effect.release());
                }
            }
            record.effectsOnTarget.clear();
            for (auto& event : record.selfEvents) {
                aiMaster->ScheduleEventAfter(0, delay, GetId(), GetId(), kEventSignalEvent, event.release());
            }
            record.selfEvents.clear();
        }
        // Each strike starts half a reaction after the one before it: with reactions of 1000 ms,
        // the first three fall at 0, 500 and 1000. A miss adds its share too.
        delay += record.reactionAnimLength / 2;
    }
}

// The visual is applied to the area, not to a creature, so its place travels in floats 0 to 2. The
// area is this creature's own.
void CQVSCreature::ShowImpactAtPoint(const Vector& point, std::int32_t delay)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSAIMaster* const aiMaster = server != nullptr ? server->GetAIMaster() : nullptr;
    if (aiMaster == nullptr) {
        return;
    }
    auto visual = Make(CombatEffects::kTypeVisual, GetId(), {kVisualImpact});
    visual->SetFloat(0, point.x);
    visual->SetFloat(1, point.y);
    visual->SetFloat(2, point.z);
    aiMaster->ScheduleEventAfter(0, delay, GetId(), GetAreaId(), kEventApplyEffect, visual.release());
}

// Shows the flight only; the damage is already scheduled, so an empty hand means no visible
// projectile but leaves the strike as it is. A switchBit of 1 means the left hand, any other value
// the right, and the muzzle follows the same test.
void CQVSCreature::SendProjectile(std::int32_t recordIndex, std::int32_t delay, std::int32_t hit,
                                  std::int32_t switchBit)
{
    CQVSItem* const weapon = GetInventory().GetEquippedItem(switchBit == 1 ? CQVInventory::kSlotLeftHand
                                                                             : CQVInventory::kSlotRightHand);
    if (weapon == nullptr) {
        return;
    }
    CQVSAttackRecord& record = GetCombatRound().GetAttackRecord(recordIndex);
    record.ammoItem = weapon->GetId();
    ProjectileShot shot = ShotOf(*weapon, record.reactObject,
                       Vector{record.rangedTargetX, record.rangedTargetY, record.rangedTargetZ}, delay, hit != 0);
    shot.muzzle = switchBit == 1 ? 1 : 0;
    BroadcastProjectileVolley(shot);
}

ProjectileShot CQVSCreature::ShotOf(const CQVSItem& weapon, ObjectId target, const Vector& end,
                                      std::int32_t delayMs, bool hit) const
{
    const CQVBaseItemEntry* const row = WeaponRows::BaseItemOf(&weapon);
    ProjectileShot shot;
    shot.shooter = GetId();
    shot.target = target;
    shot.origin = GetPosition();
    shot.end = end;
    // A negative delay becomes 0 before the unsigned conversion, which would otherwise turn -1
    // into a flight of more than four billion milliseconds.
    shot.flightMs = static_cast<std::uint32_t>(std::max(delayMs, 0));
    // A hit flies to its target and lands with its impact; a miss flies by.
    shot.pathKind = hit ? kShotPathHit : kShotPathMiss;
    shot.ammunition = row != nullptr ? row->AmmunitionType : kNoAmmunition;
    return shot;
}
