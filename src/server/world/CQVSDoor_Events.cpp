// A door's tick and events: the heartbeat, the AI events the AI master
// delivers (open, close, script events, destroy and those every fixed
// object shares), and the click that starts an area transition.
#include <memory>

#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"

namespace {

// The script a dialogue script left at "default" runs.
constexpr const char* kDefaultDialogScript = "k_hen_dialogue01";
// The feedback of a locked door that would not open.
constexpr std::int32_t kFeedbackDoorLocked = 13;

} // namespace

void CQVSDoor::RunAiTick()
{
    FixedObjectEvents::RunTick(*this, heartbeat, scripts[kOnHeartbeat]);
}

void CQVSDoor::HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day, std::uint32_t time)
{
    switch (kind) {
    case kEventCloseObject:
        // Opening and closing need only the caller, so the payload is freed before the door acts.
        CQVSAIMaster::FreeEventData(kind, data);
        Close(caller);
        return;
    case kEventOpenObject:
        CQVSAIMaster::FreeEventData(kind, data);
        OpenToward(caller);
        return;
    case kEventSignalEvent: {
        // The unique_ptr takes ownership, so the payload is freed on return whatever the script
        // event's type, even one HandleScriptEvent ignores. An event with null data does nothing.
        std::unique_ptr<CScriptEventData> event(static_cast<CScriptEventData*>(data));
        if (event) {
            HandleScriptEvent(caller, *event, day, time);
        }
        return;
    }
    case kEventDestroyObject:
        CQVSAIMaster::FreeEventData(kind, data);
        // May delete the door: nothing of it is touched after this.
        HandleDestroy();
        return;
    default:
        // A false result leaves the payload with the door, which frees it here; after a true
        // result it must not be freed again.
        if (!FixedObjectEvents::HandleSharedEvent(*this, kind, caller, data, trap.trapFlag,
                                                  scripts[kOnMeleeAttacked])) {
            CQVSAIMaster::FreeEventData(kind, data);
        }
        return;
    }
}

void CQVSDoor::HandleScriptEvent(ObjectId caller, CScriptEventData& event, std::uint32_t day, std::uint32_t time)
{
    using namespace ScriptEventType;
    switch (event.eventType) {
    case kHeartbeat:
        heartbeat.day = day;
        heartbeat.time = time;
        FixedObjectEvents::RunScript(*this, scripts[kOnHeartbeat]);
        break;
    case kSpellCastAt:
        FixedObjectEvents::HandleSpellCastAt(*this, event, scripts[kOnSpellCastAt]);
        break;
    case kDamaged:
        FixedObjectEvents::HandleDamaged(*this, caller, scripts[kOnDamaged]);
        break;
    case kHeardSpeech:
        // The substitute is picked for this one event and not stored, so the slot stays "default"
        // and SaveToGff writes it back that way.
        FixedObjectEvents::HandleHeardSpeech(*this, event, caller,
                                             scripts[kOnDialog] == "default" ? CExoText(kDefaultDialogScript)
                                                                             : scripts[kOnDialog]);
        break;
    case kDeath:
        // What an event brings is stored before its script runs, so the script can find it; the
        // user-defined, lock and unlock events below keep the same order.
        lastKiller = caller;
        FixedObjectEvents::RunScript(*this, scripts[kOnDeath]);
        break;
    case kUserDefined:
        userDefinedEventNumber = event.GetInt(0);
        FixedObjectEvents::RunScript(*this, scripts[kOnUserDefined]);
        break;
    case kDisarmed:
        FixedObjectEvents::HandleTrapDisarmed(*this, trap, caller, lastDisarmedBy);
        break;
    case kTrapTriggered:
        FixedObjectEvents::HandleTrapTriggered(*this, trap, static_cast<std::int32_t>(faction), caller,
                                               event.GetInt(0), lastClickedBy);
        break;
    case kLocked:
        lastLockedBy = caller;
        FixedObjectEvents::RunScript(*this, scripts[kOnLock]);
        break;
    case kUnlocked:
        lastUnlockedBy = caller;
        FixedObjectEvents::RunScript(*this, scripts[kOnUnlock]);
        break;
    case kClicked:
        HandleClick(event);
        break;
    case kFailedToOpen:
        HandleFailedToOpen(caller);
        break;
    default:
        break;
    }
}

// Opening and closing --------------------------------------------------------

std::int32_t CQVSDoor::OpenToward(ObjectId opener)
{
    // The door swings away from the opener: to side 1 when the opener stands
    // on the side its facing points to, else (in its plane too) to side 2.
    std::uint8_t side = kStateOpen2;
    // The side is the sign of the opener's offset along the facing. A door at (10, 10, 0) facing
    // (0, 1, 0) gives 2 for an opener at (10, 12, 0), so side 1, and -1 for one at (10, 9, 0), so
    // side 2. An opener that cannot be found also gives side 2.
    CServerExoApp* const server = GetServerExoApp();
    if (const CQVSObject* const object = server != nullptr ? server->FindServerObject(opener) : nullptr) {
        if (DotProduct(object->GetPosition() - GetPosition(), GetOrientation()) > 0.0f) {
            side = kStateOpen1;
        }
    }
    lastOpenedBy = opener;
    MoveToState(side);
    // The linked door takes the same side number without testing the opener against its own
    // facing, and neither its OnOpen script nor its lastOpenedBy is touched. Calling OpenToward on
    // it instead would recurse without end between two doors that link to each other.
    if (CQVSDoor* const linked = LinkedDoor()) {
        linked->MoveToState(side);
    }
    return FixedObjectEvents::RunScript(*this, scripts[kOnOpen]);
}

std::int32_t CQVSDoor::BreakDoor(ObjectId breaker)
{
    // Records the breaker as lastOpenedBy and runs OnOpen; the OnDeath script runs from its own
    // script event.
    return OpenToward(breaker);
}

std::int32_t CQVSDoor::Close(ObjectId closer)
{
    lastClosedBy = closer;
    MoveToState(kStateClosed);
    // As in OpenToward, the partner only moves; its OnClosed script and lastClosedBy are left
    // alone.
    if (CQVSDoor* const linked = LinkedDoor()) {
        linked->MoveToState(kStateClosed);
    }
    return FixedObjectEvents::RunScript(*this, scripts[kOnClosed]);
}

void CQVSDoor::HandleFailedToOpen(ObjectId caller)
{
    lastClickedBy = caller;
    FixedObjectEvents::RunScript(*this, scripts[kOnFailToOpen]);
    // Tested after the OnFailToOpen script, so a script that has just unlocked the door also
    // suppresses the locked-door message.
    if (lock.locked == 0) {
        return;
    }
    for (const CQVSQueuedAction& entry : GetActionQueue()) {
        ObjectId target = kInvalidObjectId;
        if (entry.type == kActionOpenDoor && entry.GetObjectId(0, target) && target == GetId()) {
            return;
        }
    }
    CServerExoApp* const server = GetServerExoApp();
    if (CQVSCreature* const creature = server != nullptr ? server->FindCreature(caller) : nullptr) {
        auto message = std::make_unique<CQVMessageData>();
        message->SetObjectId(0, GetId());
        creature->NotifyFeedback(kFeedbackDoorLocked, std::move(message));
    }
}

void CQVSDoor::HandleDestroy()
{
    if (destroyable == 0) {
        return;
    }
    if (IsAreaTransition() == 0) {
        RemoveFromArea();
        // The destructor does the rest of the withdrawal, from the AI master and the tag table. It
        // runs in the middle of this method, so the return must follow directly.
        delete this;
        return;
    }
    // A transition stays, so that the way on is not lost; only its leaf
    // goes.
    if (CQVSArea* const area = LookUpArea()) {
        // Only the blocking box is taken away. The door keeps its region list entry and its tag,
        // so ResolveTransitionTarget can still find it from a door that leads here.
        area->RemoveBlockingBox(GetId());
    }
    // With no box, a later CommitOpenState changes the state without moving creatures.
    m_hasBox = false;
    m_pendingOpenState = kStateDestroyed;
    ChangeAnimation(kAnimationDestroyed);
}

// Clicks and transitions -----------------------------------------------------

void CQVSDoor::HandleClick(const CScriptEventData& event)
{
    lastClickedBy = event.GetObjectId(0);
    CServerExoApp* const server = GetServerExoApp();
    CQVSCreature* const creature = server != nullptr ? server->FindCreature(lastClickedBy) : nullptr;
    // A door that leads nowhere sets the loading screen, if it names one (0 means none), and then
    // runs OnClick. A transition skips both and leaves the rest to HandleTransitionClick.
    if (IsAreaTransition() == 0) {
        CQVSPlayer* const player = FindPlayerControlling(lastClickedBy);
        if (player != nullptr && loadScreenId != 0) {
            player->SetAreaTransitionScreen(loadScreenId, CExoText());
        }
        FixedObjectEvents::RunScript(*this, scripts[kOnClick]);
        return;
    }
    HandleTransitionClick(creature, event);
}

void CQVSDoor::HandleTransitionClick(CQVSCreature* creature, const CScriptEventData& event)
{
    // The click's integer 0 carries the transition's number.
    FixedObjectEvents::RunAreaTransition(*this, creature, event, 0, linkedToModule, linkedTo);
}
