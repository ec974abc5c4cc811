// A trigger's tick and events: its heartbeat, the trap's look for the
// player, the scripts of creatures entering, leaving and clicking, the
// two-pass area transition, and a trap going off.
#include <memory>

#include "exobase/CExoClock.h"
#include "exobase/CExoSystem.h"
#include "script/CScriptContinuation.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSTrigger.h"
#include "server/world/FixedObjectEvents.h"

namespace {

// The immunity kind of traps.
constexpr std::int32_t kImmunityTraps = 5;
// The click script of a transition that names none.
constexpr const char* kTransitionScript = "ZB_G0_Transition";

bool IsDefaultScript(const CExoText& name)
{
    return name.IsEmpty() || name == CExoText("default");
}

// The creature's faction; -1 for no creature.
std::int32_t FactionOf(const CQVSCreature* creature)
{
    return creature != nullptr ? creature->GetFactionId() : -1;
}

} // namespace

void CQVSTrigger::RunScript(const CExoText& script)
{
    FixedObjectEvents::RunScript(*this, script);
}

std::int32_t CQVSTrigger::TrapAnimationForPlayer() const
{
    CServerExoApp* const server = GetServerExoApp();
    const ObjectId player = server != nullptr ? server->GetPlayerCreatureId() : kInvalidObjectId;
    const CQVSCreature* const creature = FindServerCreature(player);
    // Tested before the creature, so a flagged trap shows even while the player has no creature.
    if (trap.trapFlagged != 0) {
        return kAnimationTrapShown;
    }
    if (creature == nullptr) {
        return kAnimationTrapHidden;
    }
    if (FixedObjectEvents::TrapSpares(*this, static_cast<std::int32_t>(faction), player)) {
        return kAnimationTrapShown;
    }
    return trap.HasDetected(player) ? kAnimationTrapShown : kAnimationTrapHidden;
}

void CQVSTrigger::RunAiTick()
{
    CServerExoApp* const server = GetServerExoApp();
    CExoSystem* const system = GetExoSystem();
    CQVWorldClock* const clock = server != nullptr ? server->GetMainClock() : nullptr;
    // Without either clock the whole tick is skipped, the action queue included.
    if (clock == nullptr || system == nullptr) {
        return;
    }
    // Taken before the heartbeat script, so the start handed to RunActionQueue covers the time
    // that script used.
    const std::uint64_t tickStart = system->GetClock().GetMicroseconds();
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    clock->CurrentDayAndTime(day, time);
    // Unlike placeables and doors, a trigger beats on its first tick too.
    if (clock->ElapsedMs(day, time, lastHeartbeatDay, lastHeartbeatTime) >= FixedObjectEvents::kHeartbeatIntervalMs) {
        RunScript(scriptHeartbeat);
        // Stamps the time of this tick, not the time the beat was due: with the 6 s interval, a
        // beat run at 6.4 s puts the next one at 12.4 s or later.
        lastHeartbeatDay = day;
        lastHeartbeatTime = time;
    }
    if (isTrap != 0) {
        const std::int32_t animation = TrapAnimationForPlayer();
        // ChangeAnimation is called on a difference alone, not on every tick.
        if (animation != GetAnimation()) {
            ChangeAnimation(animation);
        }
    }
    RunActionQueue(day, time, tickStart);
}

void CQVSTrigger::HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t, std::uint32_t)
{
    switch (kind) {
    case kEventTimedEvent: {
        // Owns the payload from here on, so it is freed even when there is no script machine;
        // otherwise ownership moves on to RunContinuation.
        std::unique_ptr<CScriptContinuation> continuation(static_cast<CScriptContinuation*>(data));
        CScriptVirtualMachine* const machine = GetScriptVirtualMachine();
        if (continuation && machine != nullptr) {
            machine->RunContinuation(std::move(continuation), GetId(), 1);
        }
        return;
    }
    case kEventDestroyObject:
        // Freed ahead of the test, because a trigger that is not destroyable stays but the payload
        // still has to go.
        CQVSAIMaster::FreeEventData(kind, data);
        if (destroyable != 0) {
            RemoveFromArea();
            // No member may be touched after this, hence the plain return that follows.
            delete this;
        }
        return;
    case kEventSignalEvent:
        HandleScriptEvent(caller, data);
        return;
    default:
        CQVSAIMaster::FreeEventData(kind, data);
        return;
    }
}

void CQVSTrigger::HandleScriptEvent(ObjectId caller, void* data)
{
    // Takes over the payload, so each return below frees it. HandleEntered gets a reference that
    // is good for the length of its call.
    std::unique_ptr<CScriptEventData> event(static_cast<CScriptEventData*>(data));
    if (!event) {
        return;
    }
    switch (event->eventType) {
    case ScriptEventType::kUserDefined:
        // Stored before the script runs, so the script finds the number of this event and not of
        // the one before; the other cases set their creature ids first for the same reason.
        userDefinedEventNumber = event->GetInt(0);
        RunScript(scriptUserDefine);
        return;
    case ScriptEventType::kEntered:
        HandleEntered(*event);
        return;
    case ScriptEventType::kExited:
        lastExitedBy = event->GetObjectId(0);
        RunScript(scriptOnExit);
        return;
    case ScriptEventType::kDisarmed:
        // The disarmer is the event's caller, whereas entering, leaving and clicking name their
        // creature as object 0 of the payload.
        lastDisarmedBy = caller;
        trap.ForgetDetectors();
        RunScript(trap.disarmScript);
        return;
    case ScriptEventType::kClicked: {
        lastEnteredBy = event->GetObjectId(0);
        // Overwrites the member itself, so the name stays for later clicks. An empty name and
        // "default" both count as none; a script that is named is left alone.
        if (IsDefaultScript(onClick) && isTransition == 1) {
            onClick = kTransitionScript;
        }
        CQVSPlayer* const player = FindPlayerControlling(lastEnteredBy);
        // Set before the click script, which may be what starts the transition. A creature that no
        // player controls has no screen to set.
        if (player != nullptr && loadScreenId != 0) {
            player->SetAreaTransitionScreen(loadScreenId, CExoText());
        }
        RunScript(onClick);
        return;
    }
    default:
        return;
    }
}

void CQVSTrigger::HandleEntered(const CScriptEventData& event)
{
    lastEnteredBy = event.GetObjectId(0);
    // A transition takes precedence over a trap. The enter script runs directly just for a trigger
    // that is neither; for a trap, FireTrap decides whether it runs.
    if (isTransition != 0) {
        FixedObjectEvents::RunAreaTransition(*this, FindServerCreature(lastEnteredBy), event, 1, linkedToModule, linkedTo);
    } else if (isTrap != 0) {
        FireTrap(event.GetInt(0));
    } else {
        RunScript(scriptOnEnter);
    }
    // Still valid after a trap went off, because FireTrap schedules the trigger's destruction and
    // does not delete it here.
    SetFadeDelay(1);
}

std::int32_t CQVSTrigger::TrapFiresFor(ObjectId creatureId, std::int32_t force) const
{
    const CQVSCreature* const creature = FindServerCreature(creatureId);
    if (creature == nullptr) {
        return 1;
    }
    // Comes before force, so a forced trap still does not go off for an immune creature.
    if (creature->GetStatistics().IsImmuneTo(kImmunityTraps, nullptr)) {
        return 0;
    }
    if (force != 0) {
        return 1;
    }
    // Sharing the trap's faction spares a creature even when its reputation is hostile: with
    // faction 4 on both sides and force 0, a trap without a creator answers 0.
    const bool ownFaction = FactionOf(creature) == static_cast<std::int32_t>(faction);
    const CQVSCreature* const creator = FindServerCreature(creatorId);
    // While the creator can be found, the creature's reputation toward it decides, and a creator
    // with a negative faction number makes the trap fire for anyone not immune. Otherwise the
    // reputation toward the trigger itself is used.
    if (creator != nullptr) {
        return FactionOf(creator) < 0 ||
                       (creature->GetReputationToward(creatorId) <= kHostileReputation && !ownFaction)
                   ? 1
                   : 0;
    }
    return creature->GetReputationToward(GetId()) <= kHostileReputation && !ownFaction ? 1 : 0;
}

// Works on lastEnteredBy, which HandleEntered sets just before the call. A creature the trap does
// not fire for returns early: no script runs, its key is not used and the finders are kept.
void CQVSTrigger::FireTrap(std::int32_t force)
{
    CQVSCreature* const creature = FindServerCreature(lastEnteredBy);
    if (creature == nullptr || TrapFiresFor(lastEnteredBy, force) == 0) {
        return;
    }
    // A key the creature carries disarms the trap: in its repository first,
    // else the last equipped item of the key's tag.
    CQVSItem* const key = creature->FindKey(keyName, true);
    if (key != nullptr) {
        // The key leaves whatever holds it (the equipment, the carried
        // items or a bag among them) before it goes.
        if (autoRemoveKey != 0) {
            // Both calls have to come before the delete, or a holder would keep a pointer to a
            // freed item.
            creature->GetInventory().RemoveItem(key);
            creature->ReleaseItem(key, 0, 0, nullptr);
            delete key;
        }
        lastDisarmedBy = lastEnteredBy;
        trap.ForgetDetectors();
        RunScript(trap.disarmScript);
    } else {
        creature->NotifyFeedback(FixedObjectEvents::kFeedbackTrapTriggered, nullptr);
        // Forgotten even when the trap stays, so a trap that can fire again has to be found anew.
        trap.ForgetDetectors();
        RunScript(trap.trapScript);
        RunScript(scriptOnEnter);
        // A trap that is not one-shot leaves here, before the destroy event, and can go off at the
        // next entry. The key branch never comes this way, so a key ends such a trap too.
        if (trap.trapOneShot == 0) {
            return;
        }
    }
    if (CServerExoApp* const server = GetServerExoApp()) {
        // Sent with no delay as an event, since the callers up the stack are still using this
        // object. HandleEvent then applies the destroyable test, so a trigger that may not be
        // destroyed survives.
        server->GetAIMaster()->ScheduleEventAfter(0, 0, GetId(), GetId(), kEventDestroyObject, nullptr);
    }
}
