// A placeable's tick and the AI and script events it reacts to.
#include <memory>

#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSSpellEventData.h"
#include "server/rules/CGameEffectData.h"
#include "server/world/CQVSPlaceable.h"

// Works on the same heartbeat record that HandleScriptEvent stamps with a day and time when a
// heartbeat event arrives.
void CQVSPlaceable::RunAiTick()
{
    FixedObjectEvents::RunTick(*this, heartbeat, scripts[kOnHeartbeat]);
}

void CQVSPlaceable::HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                                std::uint32_t time)
{
    // Events common to fixed objects are tried first. A true result ends the handling, so no case
    // below may touch that event's data again.
    if (FixedObjectEvents::HandleSharedEvent(*this, kind, caller, data, trap.trapFlag, scripts[kOnMeleeAttacked])) {
        return;
    }
    switch (kind) {
    case kEventRemoveFromArea:
        RemoveFromArea();
        return;
    case kEventOpenObject:
        // The unlocking effect's delayed opening, for the creature whose id
        // the event carries.
        OpenInventory(static_cast<ObjectId>(CQVSEvent::SmallInteger(data)), 0);
        return;
    case kEventSpellImpact:
        HandleSpellImpact(caller, data);
        return;
    case kEventSignalEvent:
        // The cast hands the payload to a unique_ptr, which frees it on every way out of
        // HandleScriptEvent, even for an event type that has no case there.
        HandleScriptEvent(caller, std::unique_ptr<CScriptEventData>(static_cast<CScriptEventData*>(data)), day,
                          time);
        return;
    case kEventDestroyObject:
        Destroy();
        return;
    case kEventRemoveEffect: {
        // Only the id is used, to find the placeable's own effect. The record that carried it is
        // freed when this block ends.
        const std::unique_ptr<CGameEffectData> effect(static_cast<CGameEffectData*>(data));
        if (effect != nullptr) {
            RemoveGameEffectById(effect->id);
        }
        return;
    }
    case kEventAcquireItem: {
        CServerExoApp* const server = GetServerExoApp();
        // The caller is the item itself here. An id that finds no object, or an object that is not
        // an item, leaves item null and nothing is taken.
        CGameObject* const object = server != nullptr ? server->FindGameObject(caller) : nullptr;
        CQVSItem* item = object != nullptr ? object->AsServerItem() : nullptr;
        if (item != nullptr) {
            TakeItemIntoInventory(item, kInvalidObjectId, 1);
        }
        CQVSAIMaster::FreeEventData(kind, data);
        return;
    }
    default:
        CQVSAIMaster::FreeEventData(kind, data);
        return;
    }
}

// Ends in delete this, so the placeable must live on the heap and the caller must not touch it
// afterwards. The body bag is made while the placeable is still in its area and still holds its
// items.
void CQVSPlaceable::Destroy()
{
    CloseForAllPlayers();
    // What it still holds goes into a body bag.
    CreateBodyBag();
    RemoveFromArea();
    delete this;
}

void CQVSPlaceable::HandleSpellImpact(ObjectId caller, void* data)
{
    const std::unique_ptr<CQVSSpellEventData> impact(static_cast<CQVSSpellEventData*>(data));
    // An impact counts only if the caster named in the payload is also the event's caller.
    if (impact == nullptr || impact->casterId != caller) {
        return;
    }
    castSpellId = impact->spellId;
    castTargetId = impact->targetId;
    castTargetLocation = impact->targetPosition;
    CServerExoApp* const server = GetServerExoApp();
    const CQVSObject* const target = server != nullptr ? server->FindServerObject(impact->targetId) : nullptr;
    // A target still in this area is aimed at where it stands now: cast at x 10, since moved to x
    // 12, the script gets 12. A target that is gone, in another area or itself an area leaves the
    // stored position in place.
    if (target != nullptr && target->GetObjectType() > kObjectTypeArea && target->GetAreaId() == GetAreaId()) {
        castTargetLocation = target->GetPosition();
    }
    SetCastSpellId(impact->spellId);
    impactSpellId = impact->spellId;
    FixedObjectEvents::RunScript(*this, impact->script);
    // The cast spell id is set only while the script runs. impactSpellId, castTargetId and
    // castTargetLocation keep their values until the next impact.
    SetCastSpellId(-1);
}

// Cases that record a caller or number do so before running the script, so that the script can ask
// for them.
void CQVSPlaceable::HandleScriptEvent(ObjectId caller, std::unique_ptr<CScriptEventData> event, std::uint32_t day,
                                      std::uint32_t time)
{
    namespace Type = ScriptEventType;
    using namespace FixedObjectEvents;
    if (event == nullptr) {
        return;
    }
    switch (event->eventType) {
    case Type::kHeartbeat:
        heartbeat.day = day;
        heartbeat.time = time;
        RunScript(*this, scripts[kOnHeartbeat]);
        break;
    case Type::kSpellCastAt:
        HandleSpellCastAt(*this, *event, scripts[kOnSpellCastAt]);
        break;
    case Type::kDamaged:
        HandleDamaged(*this, caller, scripts[kOnDamaged]);
        break;
    case Type::kHeardSpeech: {
        const CExoText& dialog = scripts[kOnDialog];
        // A placeable with no dialog script, or one named "default", answers speech with
        // kDefaultDialogScript.
        const bool replace = dialog.IsEmpty() || dialog == "default";
        HandleHeardSpeech(*this, *event, caller, replace ? CExoText(kDefaultDialogScript) : dialog);
        break;
    }
    case Type::kDeath:
        ChangeAnimation(kAnimationDead);
        lastKiller = caller;
        RunScript(*this, scripts[kOnDeath]);
        break;
    case Type::kUserDefined:
        userDefinedEventNumber = event->GetInt(0);
        RunScript(*this, scripts[kOnUserDefined]);
        break;
    case Type::kOpened:
        lastOpenedBy = caller;
        RunScript(*this, scripts[kOnOpen]);
        break;
    case Type::kClosed:
        lastClosedBy = caller;
        RunScript(*this, scripts[kOnClosed]);
        break;
    case Type::kDisarmed:
        HandleTrapDisarmed(*this, trap, caller, lastDisarmedBy);
        break;
    case Type::kUsed:
        // When the placeable is not useable the event is dropped whole: lastUsedBy keeps its
        // earlier value and no script runs.
        if (useable != 0) {
            lastUsedBy = caller;
            RunScript(*this, scripts[kOnUsed]);
        }
        break;
    case Type::kTrapTriggered:
        HandleTrapTriggered(*this, trap, static_cast<std::int32_t>(faction), caller, event->GetInt(0),
                            lastTrapTriggeredBy);
        break;
    case Type::kInventoryDisturbed:
        // The script needs all three: who disturbed the inventory, the kind of change from integer
        // 0 and the item from object id 0.
        lastDisturber = caller;
        lastDisturbKind = event->GetInt(0);
        lastDisturbedItem = event->GetObjectId(0);
        RunScript(*this, scripts[kOnInvDisturbed]);
        break;
    case Type::kLocked:
        lastLockedBy = caller;
        RunScript(*this, scripts[kOnLock]);
        break;
    case Type::kUnlocked:
        lastUnlockedBy = caller;
        RunScript(*this, scripts[kOnUnlock]);
        break;
    default:
        break;
    }
}
