// Strikes of a combat round played at their moment in the attack animation.
// The attacks of a round are resolved when it starts; each strike or shot
// waits in the current attack record's queue until the creature's combat
// update finds it due, then plays: the critical-hit cue, and what the strike
// carries reaches its target when the blow lands or the shot arrives.
#include <memory>

#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"

namespace {

// The critical-hit cue of the local player's creature carries this value.
constexpr std::intptr_t kCriticalRumble = 20;
constexpr std::uint8_t kResultCritical = 2;
// Outcomes that land a blow: hit, critical hit, automatic hit.
constexpr std::uint8_t kResultHit = 1;
constexpr std::uint8_t kResultAutomaticHit = 3;
// The damage of a strike: type 38 with the damage list in integers 0-14,
// the moment the target reacts in integer 16 and flags in 15, 19-21.
constexpr std::uint16_t kTypeDamage = 38;
constexpr std::int32_t kDamageIntCount = 22;
constexpr std::int32_t kDamageMeleeFlag = 15;
constexpr std::int32_t kDamageReactionSlot = 16;
constexpr std::int32_t kDamageFlagSlots[] = {19, 21};
constexpr std::int32_t kDamageRangedFlag = 20;
constexpr std::int32_t kAnimationReady = 10001;

} // namespace

void CQVSCreature::PlayNextStrike()
{
    CQVSCombatRound& round = GetCombatRound();
    CQVSAttackRecord& record = round.GetAttackRecord(round.currentAttack);
    const CQVSStrikeEntry strike = record.PeekStrike();
    record.RestoreStrike();
    PlayStrike(strike.ranged, record.reactObject);
    record.PopStrike();
}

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
    const std::int32_t delay = isRanged ? record.reactionDelay : 0;

    if (target == server->GetPlayerCreatureId() && record.attackResult == kResultCritical) {
        aiMaster->ScheduleEventAfter(0, delay, GetId(), target, kEventControllerRumble,
                                     reinterpret_cast<void*>(kCriticalRumble));
    }

    const bool lands = record.attackResult >= kResultHit && record.attackResult <= kResultAutomaticHit;
    // A shot tells its feedback whatever it did; a blow only when it lands.
    if (isRanged || lands) {
        for (auto& message : record.pendingMessages) {
            aiMaster->ScheduleEventAfter(0, delay, GetId(), target, kEventFeedbackMessage, message.release());
        }
        record.pendingMessages.clear();
    }
    // A shot that hit or was deflected still arrives (the strike still in
    // the queue says which).
    const bool arrives = isRanged ? record.PeekStrike().hitOrDeflected != 0 : lands;
    if (!arrives) {
        return;
    }

    auto damage = std::make_unique<CGameEffectData>(1);
    damage->type = kTypeDamage;
    damage->creatorId = GetId();
    damage->SetIntCount(kDamageIntCount);
    for (std::int32_t entry = 0; entry < kDamageListSize; ++entry) {
        damage->SetInt(entry, record.damage[static_cast<std::size_t>(entry)]);
    }
    for (const std::int32_t slot : kDamageFlagSlots) {
        damage->SetInt(slot, 1);
    }
    if (isRanged) {
        damage->SetInt(kDamageReactionSlot, record.reactionDelay);
        damage->SetInt(kDamageRangedFlag, 1);
    } else {
        damage->SetInt(kDamageMeleeFlag, 1);
        damage->SetInt(kDamageReactionSlot, record.animationLength / 2);
    }
    aiMaster->ScheduleEventAfter(0, delay, GetId(), target, kEventApplyEffect, damage.release());

    // Effects riding on a blow take hold of a creature at once; the others,
    // and those of a shot, when it arrives.
    CQVSCreature* const struck = server->FindCreature(target);
    for (auto& effect : record.effectsOnTarget) {
        if (!isRanged && struck != nullptr) {
            struck->ApplyGameEffect(effect.release(), 0, 0);
        } else {
            aiMaster->ScheduleEventAfter(0, delay, GetId(), target, kEventApplyEffect, effect.release());
        }
    }
    record.effectsOnTarget.clear();
}

void CQVSCreature::StartAttacks(ObjectId target, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                std::int32_t)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const object = server != nullptr ? server->FindServerObject(target) : nullptr;
    const bool attackable = object != nullptr && (object->AsServerCreature() != nullptr ||
                                                  object->AsServerDoor() != nullptr ||
                                                  object->AsServerPlaceable() != nullptr);
    CQVSCombatRound& round = GetCombatRound();
    if (!attackable) {
        round.SetPaused(0, kInvalidObjectId);
        round.AddPauseTime(0, 0);
        ChangeAnimation(kAnimationReady);
        return;
    }
    currentAttackTarget = target;
    InterruptActivities(kInterruptConversation);
}
