// Items changing hands as queued actions: an object gives an item (or part
// of a stack) to a creature, a placeable or a container item, walking to
// the receiver first when it is a creature; a creature or placeable takes
// an item from its former owner.
#include <algorithm>
#include <memory>

#include "server/app/CQVSPartyState.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSObject_ActionSupport.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSObject.h"
#include "server/world/CQVSPlaceable.h"

namespace ObjectActions {

namespace {

constexpr std::int32_t kWholeStack = -1;
constexpr float kRunSquared = 25.0f;
// Status summary notices of items given to and taken from the player.
constexpr std::int32_t kStatusItemReceived = 7;
constexpr std::int32_t kStatusItemTaken = 8;

// The "ItemType" of the item's base item row; 0 without a row.
std::uint8_t ItemTypeOf(const CQVSItem& item)
{
    const CQVBaseItemEntry* const row = item.GetBaseItemRow();
    return row != nullptr ? row->ItemType : 0;
}

void NotifyStatus(std::int32_t kind, std::int32_t value)
{
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->AddStatusSummaryEvent(kind, value);
    }
}

// What the giver loses of its credits or its party's cards with the units
// it handed over; the item's type and card kind are taken before the
// delivery, which may merge the item away.
void ChargeGiver(CQVSCreature& giver, std::uint8_t itemType, std::int32_t cardKind, std::int32_t units)
{
    if (itemType == CQVSItem::kItemTypeCredits) {
        giver.RemoveGold(units, 0);
        return;
    }
    CServerExoApp* const server = GetServerExoApp();
    if (itemType != CQVSItem::kItemTypeCard || server == nullptr || cardKind < 0 ||
        cardKind >= CQVSPartyState::kCardKindCount) {
        return;
    }
    CQVSPartyState& party = server->GetPartyState();
    party.SetCardCount(cardKind, std::max(party.GetCardCount(cardKind) - units, 0));
}

} // namespace

bool DeliverItem(CQVSObject& receiver, CQVSItem*& item, std::int32_t feedback)
{
    if (CQVSPlaceable* const placeable = receiver.AsServerPlaceable()) {
        return placeable->TakeItemIntoInventory(item, item->possessor, feedback) != 0;
    }
    if (CQVSItem* const container = receiver.AsServerItem()) {
        return container->IsContainer() && container->TakeItemIntoContainer(item, item->possessor, feedback) != 0;
    }
    if (CQVSCreature* const creature = receiver.AsServerCreature()) {
        return creature->ReceiveItem(item, item->possessor, kInvalidObjectId, feedback) != 0;
    }
    return false;
}

std::int32_t GiveItem(CQVSObject& object, CQVSQueuedAction& entry)
{
    CServerExoApp* const server = GetServerExoApp();
    ObjectId itemId = kInvalidObjectId;
    ObjectId receiverId = kInvalidObjectId;
    std::int32_t count = kWholeStack;
    std::int32_t notify = 0;
    if (server == nullptr || entry.parameterCount < 2 || !entry.GetObjectId(0, itemId) ||
        !entry.GetObjectId(1, receiverId)) {
        return kActionFailed;
    }
    entry.GetInt(2, count);
    entry.GetInt(3, notify);
    CQVSObject* const receiver = server->FindServerObject(receiverId);
    if (receiver == nullptr) {
        return kActionFailed;
    }
    CQVSCreature* const giver = object.AsServerCreature();
    if (giver != nullptr && giver->IsWithinRange(receiverId, 0, 0.0f) == 0) {
        Vector point = receiver->GetPosition();
        float radius = 0.0f;
        giver->GetApproachPoint(receiverId, point, radius, 0);
        const std::int32_t run = DistanceSquared(giver->GetPosition(), point) > kRunSquared ? 1 : 0;
        const std::uint16_t group = entry.groupId;
        Requeue(object, entry, group);
        object.QueueActionAtFront(kActionFacePoint, group,
                                  ActionParameters(CQVSActionParameter::Float(point.x),
                                                   CQVSActionParameter::Float(point.y),
                                                   CQVSActionParameter::Float(point.z)));
        object.QueueActionAtFront(kActionMoveToObjectInRange, group,
                                  ActionParameters(CQVSActionParameter::Object(receiverId),
                                                   CQVSActionParameter::Int(run), CQVSActionParameter::Float(radius)));
        giver->QueueMoveToPointAtFront(group, MoveTo(*giver, point, receiverId, run, radius));
        return kActionDone;
    }
    CQVSItem* item = server->FindItem(itemId);
    if (item == nullptr || (count != kWholeStack && count <= 0)) {
        return kActionFailed;
    }
    // Only the units given are charged: a part of a stack of credits costs
    // the giver that part, not the whole stack. Nothing changes hands until
    // the receiver has taken them: a refused part goes back onto its stack
    // and the giver keeps what it would have paid.
    const std::int32_t units = count == kWholeStack ? item->stackSize : std::min(count, item->stackSize);
    const std::uint8_t itemType = ItemTypeOf(*item);
    const std::int32_t cardKind = item->GetCardKind();
    CQVSItem* const stack = item;
    std::unique_ptr<CQVSItem> part;
    if (count != kWholeStack && count < item->stackSize) {
        part = item->SplitStack(count);
        if (part == nullptr) {
            return kActionFailed;
        }
        item = part.get();
    }
    const std::int32_t feedback = itemType == CQVSItem::kItemTypeCredits ? 0 : 1;
    const std::int32_t given = item->stackSize;
    if (!DeliverItem(*receiver, item, feedback)) {
        if (part != nullptr) {
            stack->stackSize += part->stackSize;
        }
        return kActionFailed;
    }
    // The receiver holds the part now, or merged it into a stack of its own.
    static_cast<void>(part.release());
    if (giver != nullptr) {
        ChargeGiver(*giver, itemType, cardKind, units);
    }
    const CQVSCreature* const taker = receiver->AsServerCreature();
    if (notify != 0 && taker != nullptr && taker->IsPlayerControlled()) {
        NotifyStatus(kStatusItemReceived, given);
    }
    return kActionDone;
}

std::int32_t TakeItem(CQVSObject& object, CQVSQueuedAction& entry)
{
    CServerExoApp* const server = GetServerExoApp();
    ObjectId itemId = kInvalidObjectId;
    ObjectId ownerId = kInvalidObjectId;
    std::int32_t notify = 0;
    if (server == nullptr || !entry.GetObjectId(0, itemId)) {
        return kActionFailed;
    }
    entry.GetObjectId(1, ownerId);
    entry.GetInt(2, notify);
    CQVSItem* item = server->FindItem(itemId);
    if (item == nullptr) {
        return kActionFailed;
    }
    if (CQVSPlaceable* const placeable = object.AsServerPlaceable()) {
        placeable->TakeItemIntoInventory(item, item->possessor, 1);
        return kActionDone;
    }
    if (CQVSCreature* const creature = object.AsServerCreature()) {
        const std::int32_t taken = item->stackSize;
        const std::int32_t received = creature->ReceiveItem(item, ownerId, kInvalidObjectId, notify);
        const CQVSCreature* const owner = server->FindCreature(ownerId);
        if (received != 0 && notify != 0 && owner != nullptr && owner->IsPlayerControlled()) {
            NotifyStatus(kStatusItemTaken, taken);
        }
    }
    return kActionDone;
}

} // namespace ObjectActions
