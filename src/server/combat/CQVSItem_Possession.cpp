// Changes of hands: the module hears that an item was acquired or lost, the
// creatures involved get feedback and placeables hear that their inventory
// was disturbed. Items inside a container count for the creature carrying
// the container.
#include <memory>

#include "server/app/CServerExoApp.h"
#include "server/app/CQVSAIMaster.h"
#include "server/combat/CQVSItem.h"
#include "server/combat/ItemWorld.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSPlaceable.h"

namespace {

// The creature and the placeable an id stands for as an owner.
struct Owners {
    // Also set when the id names a container that this creature carries.
    CQVSCreature* creature = nullptr;
    // Set when the id itself is a placeable; a container standing inside a placeable does not lead
    // to it.
    CQVSPlaceable* placeable = nullptr;
};

Owners OwnersOf(ObjectId id)
{
    Owners owners;
    CServerExoApp* const server = GetServerExoApp();
    CGameObject* const object = server == nullptr ? nullptr : server->FindGameObject(id);
    if (object == nullptr) {
        return owners;
    }
    // Only one step up is taken: a container's own possessor has to be the creature for it to be
    // found. An id that names no object leaves both pointers null.
    if (CQVSCreature* const creature = object->AsServerCreature()) {
        owners.creature = creature;
    } else if (const CQVSItem* const container = object->AsServerItem()) {
        owners.creature = server->FindCreature(container->possessor);
    } else {
        owners.placeable = object->AsServerPlaceable();
    }
    return owners;
}

// The event is a plain pointer that callers pass on to PostScriptEvent. Make it only when it will
// be posted.
CScriptEventData* ItemEvent(std::uint16_t type, ObjectId item)
{
    auto* const event = new CScriptEventData();
    event->eventType = type;
    event->SetObjectId(0, item);
    return event;
}

void SendItemFeedback(CQVSCreature& creature, std::int32_t message, ObjectId item)
{
    auto data = std::make_unique<CQVMessageData>();
    data->SetObjectId(0, item);
    data->SetInt(0, 1);
    creature.NotifyFeedback(message, std::move(data));
}

// Event 27 to a placeable that hears about its inventory.
void PostDisturbed(const CQVSPlaceable* placeable, ObjectId sender, std::int32_t removed, ObjectId item)
{
    // Checked before the event is made, so no event is left without a taker. An invalid sender
    // means that neither a creature nor a placeable stood on the other side.
    if (placeable == nullptr || placeable->dieWhenEmpty != 0 || sender == kInvalidObjectId) {
        return;
    }
    CScriptEventData* const event = ItemEvent(CQVSItem::kScriptEventDisturbed, item);
    // 1 tells the placeable that the item was taken out, 0 that it was put in.
    event->SetInt(0, removed);
    PostScriptEvent(sender, placeable->GetId(), event);
}

ObjectId IdOf(const CGameObject* object)
{
    return object == nullptr ? kInvalidObjectId : object->GetId();
}

} // namespace

void CQVSItem::ChangePossessor(ObjectId newPossessor, std::int32_t events, std::int32_t feedback,
                               ObjectId previous)
{
    const ObjectId module = ItemWorld::ModuleId();
    // Nothing changes hands, yet the module still hears of an acquisition, whatever events and
    // feedback say. Slot 1 holds the possessor's id as it stands, which may be a container, while
    // the event further down names the carrying creature.
    if (newPossessor == possessor) {
        CScriptEventData* const event = ItemEvent(kScriptEventAcquired, GetId());
        event->SetObjectId(1, possessor);
        PostScriptEvent(GetId(), module, event);
        return;
    }
    bool suppressed = false;
    // A given previous owner replaces the recorded one. If the two differ, the block for the lost
    // event, feedback and player flags is skipped; the acquired and disturbed events still go out.
    if (previous != kInvalidObjectId) {
        suppressed = previous != possessor;
        possessor = previous;
    }
    const Owners before = OwnersOf(possessor);
    const Owners after = OwnersOf(newPossessor);

    // Compares the carrying creatures, so moving an item from a creature's pack into a bag it
    // carries is not a loss.
    if (!suppressed && before.creature != after.creature) {
        if (before.creature != nullptr) {
            if (events != 0) {
                PostScriptEvent(GetId(), module, ItemEvent(kScriptEventLost, GetId()));
            }
            if (feedback != 0) {
                SendItemFeedback(*before.creature, kFeedbackItemLost, GetId());
            }
        }
        if (after.creature != nullptr) {
            // Both flags are set for a player even when events and feedback are off.
            if (after.creature->IsPlayerCharacter()) {
                SetFlag(kFlagDropable, true);
                SetFlag(kFlagPickpocketable, true);
            }
            if (feedback != 0) {
                SendItemFeedback(*after.creature, kFeedbackItemReceived, GetId());
            }
        }
    }
    // Stands outside the comparison above, so a move within one creature's belongings is reported
    // too.
    if (events != 0 && after.creature != nullptr) {
        CScriptEventData* const event = ItemEvent(kScriptEventAcquired, GetId());
        event->SetObjectId(1, after.creature->GetId());
        PostScriptEvent(GetId(), module, event);
    }
    if (events != 0) {
        // A creature takes precedence over a placeable as the other party. If there is neither,
        // the id is invalid and PostDisturbed sends nothing.
        const ObjectId gainer = after.creature != nullptr ? IdOf(after.creature) : IdOf(after.placeable);
        PostDisturbed(before.placeable, gainer, 1, GetId());
        const ObjectId loser = before.creature != nullptr ? IdOf(before.creature) : IdOf(before.placeable);
        PostDisturbed(after.placeable, loser, 0, GetId());
    }
    // Set last because the old value was needed to find the owner before the change.
    possessor = newPossessor;
}
