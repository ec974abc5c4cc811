// What every creature action handler shares (the guard, the parameter
// checks, the table entries) and the handlers too small for a file of their
// own: waiting for the combat round, the player's view message, a corpse's
// decay, the actions that always fail or succeed and the held animations.

#include <array>

#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/ActionParameterChecks.h"
#include "server/creatures/CQVSActionHandlerTable.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/world/CQVSArea.h"

namespace {

using P = CQVSActionParameter;

constexpr std::uint32_t kEventDestroy = 11;
// The delay in milliseconds before the destroy event that RunScheduleCorpseDecayAction schedules.
constexpr std::int32_t kCorpseDecayMs = 5000;
constexpr std::uint16_t kEffectVanish = 30;
// A held animation plays this long before the creature stands ready.
constexpr std::uint32_t kHoldAnimationMs = 1999;
constexpr std::int32_t kAnimationReady = 10001;
constexpr std::int32_t kAnimationHold63 = 10063;
constexpr std::int32_t kAnimationHold62 = 10062;

// The table's adapter: the runner lets only creatures run these types.
template <std::int32_t (CQVSCreature::*Handler)(CQVSQueuedAction&)>
std::int32_t RunOnCreature(CQVSObject& object, CQVSQueuedAction& entry)
{
    CQVSCreature* const creature = object.AsServerCreature();
    // An object that is not a creature fails the action here, so the member handlers never run on
    // a null creature.
    return creature != nullptr ? (creature->*Handler)(entry) : kActionFailed;
}

std::int32_t AlwaysFail(CQVSObject&, CQVSQueuedAction&)
{
    return kActionFailed;
}

std::int32_t AlwaysSucceed(CQVSObject&, CQVSQueuedAction&)
{
    return kActionDone;
}

// RunOnCreature fits only handlers that take the entry alone. RunHoldAnimationAction also needs an
// animation number, so this function and HoldAnimation62 each bind one and share the rest.
std::int32_t HoldAnimation63(CQVSObject& object, CQVSQueuedAction& entry)
{
    CQVSCreature* const creature = object.AsServerCreature();
    return creature != nullptr ? creature->RunHoldAnimationAction(entry, kAnimationHold63) : kActionFailed;
}

std::int32_t HoldAnimation62(CQVSObject& object, CQVSQueuedAction& entry)
{
    CQVSCreature* const creature = object.AsServerCreature();
    return creature != nullptr ? creature->RunHoldAnimationAction(entry, kAnimationHold62) : kActionFailed;
}

} // namespace

void CQVSCreature::RegisterActionHandlers(CQVSActionHandlerTable& table)
{
    using Actors = CQVSActionHandlerTable::Actors;
    using C = CQVSCreature;
    // Every entry set through this helper is marked for creatures in general. A type that needs a
    // narrower set of actors has to call table.Set itself, as the last one does.
    const auto creatures = [&table](std::int32_t type, CQVSActionHandlerTable::Handler handler) {
        table.Set(type, {Actors::kCreatures, handler});
    };
    creatures(kActionWaitForCombatRound, &RunOnCreature<&C::RunWaitForCombatRoundAction>);
    creatures(kActionSendPlayerMessage, &RunOnCreature<&C::RunSendPlayerMessageAction>);
    creatures(kActionScheduleCorpseDecay, &RunOnCreature<&C::RunScheduleCorpseDecayAction>);
    // These four types share two functions that read neither the object nor the entry, so
    // parameters queued with them have no effect on the result.
    creatures(kActionAlwaysFail41, &AlwaysFail);
    creatures(kActionAlwaysSucceed42, &AlwaysSucceed);
    creatures(kActionAlwaysFail43, &AlwaysFail);
    creatures(kActionAlwaysFail54, &AlwaysFail);
    creatures(kActionHoldAnimation10063, &HoldAnimation63);
    creatures(kActionHoldAnimation10062, &HoldAnimation62);
    creatures(kActionMoveToObject, &RunOnCreature<&C::RunMoveToObjectAction>);
    creatures(kActionMoveAwayFromObject, &RunOnCreature<&C::RunMoveAwayFromObjectAction>);
    creatures(kActionFollowStoredPath, &RunOnCreature<&C::RunFollowStoredPathAction>);
    creatures(kActionJumpToPoint, &RunOnCreature<&C::RunJumpToPointAction>);
    creatures(kActionMoveToLocation, &RunOnCreature<&C::RunMoveToLocationAction>);
    creatures(kActionMoveToObjectInRange, &RunOnCreature<&C::RunMoveToObjectInRangeAction>);
    creatures(kActionMoveToLocationInRange, &RunOnCreature<&C::RunMoveToLocationInRangeAction>);
    creatures(kActionFaceObject, &RunOnCreature<&C::RunFaceObjectAction>);
    creatures(kActionMoveAwayFromPoint, &RunOnCreature<&C::RunMoveAwayFromPointAction>);
    creatures(kActionRandomWalk, &RunOnCreature<&C::RunRandomWalkAction>);
    creatures(kActionJumpToObject, &RunOnCreature<&C::RunJumpToObjectAction>);
    creatures(kActionFacePoint, &RunOnCreature<&C::RunFacePointAction>);
    creatures(kActionFollowPartyLeader, &RunOnCreature<&C::RunFollowPartyLeaderAction>);
    creatures(kActionStartFollowing, &RunOnCreature<&C::RunStartFollowingAction>);
    creatures(kActionWaitForAreaEntry, &RunOnCreature<&C::RunWaitForAreaEntryAction>);
    creatures(kActionMoveNearLocation, &RunOnCreature<&C::RunMoveNearLocationAction>);
    creatures(kActionMoveInDirection, &RunOnCreature<&C::RunMoveInDirectionAction>);
    creatures(kActionApproachCreature, &RunOnCreature<&C::RunApproachCreatureAction>);
    creatures(kActionResetCreatureState, &RunOnCreature<&C::RunResetCreatureStateAction>);
    creatures(kActionRunCombatStep, &RunOnCreature<&C::RunRoundAction>);
    creatures(kActionAttackObject, &RunOnCreature<&C::RunAttackAction>);
    // The runner holds this one back while the client has no player
    // creature, and lets only player-controlled creatures run it.
    table.Set(kActionHoldForPlayerCreature,
              {Actors::kControlledCreatures, &RunOnCreature<&C::RunHoldForPlayerCreatureAction>});
}

bool CQVSCreature::CanTakeActions() const
{
    // All three conditions must hold. The handlers ask this themselves and not all of them do: the
    // player message and the held animations run without it.
    return IsDead() == 0 && IsIncapacitatedStub() == 0 && IsDownedPartyMember(this) == 0;
}

void CQVSCreature::VanishWithEffect()
{
    // The queue is emptied before the destroy event is scheduled, so the actions already waiting
    // are dropped and not left for a creature that is on its way out.
    ClearActionQueue(0);
    if (CQVSArea* const area = LookUpArea()) {
        // The effect is applied to the area at the creature's position, not to the creature, which
        // is about to be destroyed. After release() this function no longer frees it. Without an
        // area the effect is skipped and the destruction still goes ahead.
        auto effect = std::make_unique<CGameEffectData>(1);
        effect->type = kEffectVanish;
        effect->SetDurationType(kDurationInstant);
        effect->creatorId = GetId();
        area->ApplyEffectAtPosition(effect.release(), GetPosition(), GetOrientation());
    }
    if (CServerExoApp* const server = GetServerExoApp()) {
        // The creature is not deleted here. An event with no delay, sent from the creature to
        // itself, does it, so this method does not destroy the object it is running on.
        server->GetAIMaster()->ScheduleEventAfter(0, 0, GetId(), GetId(), kEventDestroy, nullptr);
    }
}

std::int32_t CQVSCreature::RunWaitForCombatRoundAction(CQVSQueuedAction& entry)
{
    if (!ActionEntry::Match(entry, 0, {}) || !CanTakeActions()) {
        return kActionFailed;
    }
    const CQVSCombatRound& round = GetCombatRound();
    // The wait lasts only while a round has started and none of its actions is due. A round that
    // has not started ends the wait at once. Nothing here advances the round, so the answer
    // changes only through what happens elsewhere.
    return round.roundStarted != 0 && round.HasDueRoundAction() == 0 ? kActionInProgress : kActionDone;
}

std::int32_t CQVSCreature::RunSendPlayerMessageAction(CQVSQueuedAction& entry)
{
    // The parameter kinds are checked up front, which is why the results of the reads below are
    // not tested.
    if (!ActionEntry::Match(entry, 1, {P::kInt, P::kFloat, P::kFloat, P::kFloat, P::kInt})) {
        return kActionFailed;
    }
    std::int32_t flags = 0;
    std::int32_t byte = 0;
    std::array<float, 3> floats{};
    entry.GetInt(0, flags);
    for (std::uint32_t i = 0; i < floats.size(); ++i) {
        // Parameter 0 holds the flags, so the three floats sit at 1 to 3 and the closing byte at
        // 4.
        entry.GetFloat(i + 1, floats[i]);
    }
    entry.GetInt(4, byte);
    CQVSPlayer* const player = FindPlayerControlling(GetId());
    if (player != nullptr) {
        if (CQVSMessage* const message = GetServerAppCore()->GetMessageObject()) {
            // Both integers are cut to their low eight bits: 0x1FF would go out as 0xFF.
            message->SendCameraView(player->GetPlayerId(), static_cast<std::uint8_t>(flags),
                                           static_cast<std::uint8_t>(byte), floats);
        }
    }
    // The action counts as done even when no player controls the creature or there is no message
    // object. The message is then dropped, not tried again.
    return kActionDone;
}

std::int32_t CQVSCreature::RunScheduleCorpseDecayAction(CQVSQueuedAction& entry)
{
    if (!ActionEntry::Match(entry, 0, {}) || !CanTakeActions()) {
        return kActionFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return kActionFailed;
    }
    // A creature an encounter spawned is counted out of it as its body goes;
    // encounters are not among the server's objects yet, so there is none
    // to tell.
    server->GetAIMaster()->ScheduleEventAfter(0, kCorpseDecayMs, GetId(), GetId(), kEventDestroy, nullptr);
    // Cleared only once the destroy event is scheduled; the failing exits above leave the creature
    // as commandable as it was.
    commandable = 0;
    return kActionDone;
}

std::int32_t CQVSCreature::RunHoldAnimationAction(CQVSQueuedAction& entry, std::int32_t animation)
{
    if (!ActionEntry::Match(entry, 0, {})) {
        return kActionFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return kActionFailed;
    }
    const CQVWorldClock& clock = *server->GetClockForObject(this);
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    std::uint32_t startDay = 0;
    std::uint32_t startTime = 0;
    clock.CurrentDayAndTime(day, time);
    // The handler keeps no timer of its own. Each pass measures from the action's start time, so
    // nothing has to be reset between passes.
    GetActionStartTime(startDay, startTime);
    std::uint32_t days = 0;
    std::uint32_t ms = 0;
    // A difference the clock refuses counts as still holding, and days and ms are then not
    // consulted. Otherwise 1999 ms still holds, 2000 ms ends it, and a whole day or more ends it
    // whatever ms says.
    const bool held = clock.DiffDayTimes(day, time, startDay, startTime, days, ms) == CQVWorldClock::kRefused ||
                      (days == 0 && ms <= kHoldAnimationMs);
    animationParameter = 1.0f;
    // Set on every pass: the held animation while the time runs, the ready one on the pass that
    // ends the action.
    ChangeAnimation(held ? animation : kAnimationReady);
    return held ? kActionInProgress : kActionDone;
}
