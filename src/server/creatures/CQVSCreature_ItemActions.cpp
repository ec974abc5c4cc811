// The creature's item actions that move items: picking up, dropping,
// equipping and unequipping, with the two operations they share, releasing
// an item from the creature and receiving one into it.
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/combat/ItemWorld.h"
#include "server/creatures/ActionParameterChecks.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSQueuedAction.h"

namespace {

// Item result messages (major 12).
constexpr std::uint8_t kEquipFailed = 2;
constexpr std::uint8_t kDropped = 3;
constexpr std::uint8_t kDropFailed = 4;
constexpr std::uint8_t kPickedUp = 5;
constexpr std::uint8_t kPickUpFailed = 6;
constexpr std::uint8_t kUnequipFailed = 8;
// How an item action interrupts what the creature does: the combat-mode
// activity flags go.
constexpr std::int32_t kInterruptCombatModes = 2;
// Reach of the hands: within 1.1 m (squared 1.21) the creature picks up and
// drops where it stands.
constexpr float kHandReachSquared = 1.21f;
// A creature walks to 1 m short of what it reaches for, to a standing spot
// within 0.5 m of that point.
constexpr float kStandOffDistance = 1.0f;
constexpr float kStandingSpotLimit = 0.5f;
// Animations: reaching low and reaching high, 1.5 s each.
constexpr std::int32_t kAnimationReachLow = 10059;
constexpr std::int32_t kAnimationReachHigh = 10060;
constexpr float kReachSeconds = 1.5f;
// A drop point above this height is reached for high.
constexpr float kHighDropHeight = 1.0f;
// Drop modes.
constexpr std::int32_t kDropItem = 0;
constexpr std::int32_t kDropCredits = 1;

// The point short of the goal on the way from the creature.
Vector PointShortOf(const Vector& goal, const Vector& from)
{
    Vector toward = from - goal;
    toward.z = 0.0f;
    const float length = toward.Magnitude();
    if (length <= 0.0f) {
        return goal;
    }
    return goal + toward * (kStandOffDistance / length);
}

// An animation played once at normal speed for the reach's time.
std::vector<CQVSActionParameter> ReachAnimation(std::int32_t animation)
{
    return ActionParameters(CQVSActionParameter::Int(animation), CQVSActionParameter::Float(1.0f),
                            CQVSActionParameter::Float(kReachSeconds), CQVSActionParameter::Int(1));
}

} // namespace

std::int32_t CQVSCreature::GetDefaultAnimation() const
{
    return IdleAnimation();
}

std::int32_t CQVSCreature::ReleaseItem(CQVSItem* item, std::int32_t passOn, std::int32_t feedback,
                                       CQVSItem** released)
{
    if (item == nullptr) {
        return 0;
    }
    if (GetInventory().HasItemEquipped(item) != 0) {
        UnequipItem(item);
    }
    CQVItemRepository& carried = GetItemRepository(1);
    if (carried.ContainsItem(item, 0) != 0) {
        carried.ExtractItem(item);
    } else if (item->possessor != GetId()) {
        // Only a container the creature carries (or one inside it) may
        // hold it.
        CQVSItem* const container = FindServerItem(item->possessor);
        if (container == nullptr || container->GetContainer() == nullptr ||
            (container->possessor != GetId() && carried.ContainsItem(container, 1) == 0) ||
            container->GetContainer()->ExtractItem(item) == 0) {
            return 0;
        }
    }
    if (passOn == 0) {
        item->ChangePossessor(kInvalidObjectId, 1, feedback);
    }
    if (released != nullptr) {
        *released = item;
    }
    return 1;
}

std::int32_t CQVSCreature::ReceiveItem(CQVSItem*& item, ObjectId giver, ObjectId containerId, std::int32_t feedback)
{
    if (item == nullptr) {
        return 0;
    }
    CServerExoApp* const server = GetServerExoApp();
    // The giver holds the item, or carries the container that does.
    const CQVSItem* const carrier = FindServerItem(item->possessor);
    if (item->possessor != giver && (carrier == nullptr || carrier->possessor != giver)) {
        return 0;
    }
    CQVSItem* const container = containerId != kInvalidObjectId ? FindServerItem(containerId) : nullptr;
    if (containerId != kInvalidObjectId && (container == nullptr || container->GetContainer() == nullptr)) {
        return 0;
    }
    // A container item never goes into a container item.
    const CQVBaseItemEntry* const row = item->GetBaseItemRow();
    if (container != nullptr && (container == item || (row != nullptr && row->Container != 0))) {
        return 0;
    }
    CQVItemRepository& destination = container != nullptr ? *container->GetContainer() : GetItemRepository(1);
    // The giver lets go of it only now that the destination is known to be
    // able to take it.
    CGameObject* const holder = server != nullptr ? server->FindGameObject(item->possessor) : nullptr;
    const bool fromWorld = holder == nullptr;
    if (holder != nullptr) {
        if (CQVSPlaceable* const placeable = holder->AsServerPlaceable()) {
            placeable->DetachItem(item);
        } else if (CQVSItem* const bag = holder->AsServerItem()) {
            if (bag->GetContainer() != nullptr) {
                bag->GetContainer()->ExtractItem(item);
            }
        } else if (CQVSCreature* const creature = holder->AsServerCreature()) {
            creature->ReleaseItem(item, 1, 1, nullptr);
        }
    }
    CQVSItem* const moving = item;
    const std::int32_t stored = destination.StoreItem(item, 1, 0, 1);
    if (stored != 1) {
        return stored;
    }
    if (fromWorld && item == moving) {
        item->RemoveFromArea();
    }
    if (item != nullptr && !destination.IsParty()) {
        item->ChangePossessor(container != nullptr ? container->GetId() : GetId(), 1, feedback);
    }
    return 1;
}

std::int32_t CQVSCreature::RunPickUpItemAction(CQVSQueuedAction& entry)
{
    InterruptActivities(kInterruptCombatModes);
    ObjectId itemId = kInvalidObjectId;
    entry.GetObjectId(0, itemId);
    CQVSItem* item = FindServerItem(itemId);
    if (!CanTakeActions() || item == nullptr) {
        SendItemResult(kPickUpFailed, itemId, 0);
        pickUpPhase = 0;
        return kActionFailed;
    }
    if (item->possessor != kInvalidObjectId) {
        pickUpPhase = 0;
        return kActionFailed;
    }
    ObjectId container = kInvalidObjectId;
    std::int32_t feedback = 0;
    entry.GetObjectId(1, container);
    entry.GetInt(2, feedback);
    const std::uint16_t group = entry.groupId;
    if (DistanceSquared(GetPosition(), item->GetPosition()) > kHandReachSquared) {
        QueueActionAtFront(kActionPickUpItem, group, ActionEntry::Copy(entry));
        QueueActionAtFront(kActionFaceObject, group, ActionParameters(CQVSActionParameter::Object(itemId)));
        MoveRequest move;
        move.point = item->GetPosition();
        move.areaId = GetAreaId();
        move.run = 1;
        Vector spot;
        CQVSArea* const area = LookUpArea();
        if (area != nullptr && area->FindStandingSpotNear(PointShortOf(item->GetPosition(), GetPosition()),
                                                          &GetPathSearch(), 0, spot, kStandingSpotLimit) != 0) {
            move.point = spot;
        }
        QueueMoveToPointAtFront(group, move);
        return kActionDone;
    }
    if (pickUpPhase != 0) {
        pickUpPhase = 0;
        if (ReceiveItem(item, kInvalidObjectId, container, feedback) == 1) {
            SendItemResult(kPickedUp, itemId, 0);
            return kActionDone;
        }
        SendItemResult(kPickUpFailed, itemId, 0);
        return kActionFailed;
    }
    pickUpPhase = 1;
    QueueActionAtFront(kActionPickUpItem, group, ActionEntry::Copy(entry));
    QueueActionAtFront(kActionPlayAnimation, group, ReachAnimation(kAnimationReachLow));
    QueueActionAtFront(kActionFaceObject, group, ActionParameters(CQVSActionParameter::Object(itemId)));
    return kActionDone;
}

std::int32_t CQVSCreature::RunDropItemAction(CQVSQueuedAction& entry)
{
    InterruptActivities(kInterruptCombatModes);
    ObjectId itemId = kInvalidObjectId;
    Vector point;
    std::int32_t mode = kDropItem;
    entry.GetObjectId(0, itemId);
    entry.GetFloat(1, point.x);
    entry.GetFloat(2, point.y);
    entry.GetFloat(3, point.z);
    entry.GetInt(4, mode);
    CQVSItem* const item = FindServerItem(itemId);
    auto fail = [this, itemId]() {
        SendItemResult(kDropFailed, itemId, 0);
        dropPhase = 0;
        return kActionFailed;
    };
    if (!CanTakeActions()) {
        return fail();
    }
    // An item of the creature's own must be among its carried items or in a
    // container it carries. Credits are made for the drop with the creature
    // as their possessor: anyone else's, a pile on the floor or an item
    // that is not credits is not this creature's to drop as credits.
    if (item != nullptr) {
        CQVItemRepository& carried = GetItemRepository(1);
        const CQVSItem* const container = FindServerItem(item->possessor);
        const CQVBaseItemEntry* const row = item->GetBaseItemRow();
        const bool owned = mode == kDropCredits
                               ? item->possessor == GetId() && row != nullptr &&
                                     row->ItemType == CQVSItem::kItemTypeCredits
                               : carried.ContainsItem(item, 0) != 0 ||
                                     (container != nullptr && container->GetContainer() != nullptr &&
                                      carried.ContainsItem(container, 0) != 0 &&
                                      container->GetContainer()->ContainsItem(item, 0) != 0);
        if (!owned) {
            return fail();
        }
    }
    const std::uint16_t group = entry.groupId;
    // Across the floor: a point high up is reached for, not walked to.
    Vector across = point - GetPosition();
    across.z = 0.0f;
    if (DotProduct(across, across) > kHandReachSquared) {
        QueueActionAtFront(kActionDropItem, group, ActionEntry::Copy(entry));
        QueueActionAtFront(kActionFacePoint, group,
                           ActionParameters(CQVSActionParameter::Float(point.x), CQVSActionParameter::Float(point.y),
                                            CQVSActionParameter::Float(point.z)));
        MoveRequest move;
        move.point = PointShortOf(point, GetPosition());
        move.areaId = GetAreaId();
        move.run = 1;
        QueueMoveToPointAtFront(group, move);
        return kActionDone;
    }
    if (dropPhase == 0) {
        QueueActionAtFront(kActionDropItem, group, ActionEntry::Copy(entry));
        QueueActionAtFront(kActionPlayAnimation, group,
                           ReachAnimation(point.z > kHighDropHeight ? kAnimationReachHigh : kAnimationReachLow));
        QueueActionAtFront(kActionFacePoint, group,
                           ActionParameters(CQVSActionParameter::Float(point.x), CQVSActionParameter::Float(point.y),
                                            CQVSActionParameter::Float(point.z)));
        dropPhase = 1;
        return kActionDone;
    }
    dropPhase = 0;
    if (item == nullptr) {
        return fail();
    }
    if (mode == kDropItem) {
        const CQVSPlayer* const player = FindPlayerControlling(GetId());
        if (item->IsContainer() && player != nullptr && player->openInventoryId == itemId) {
            item->CloseContainer(GetId(), 1);
        }
        if (ReleaseItem(item, 0, 1, nullptr) == 0) {
            return fail();
        }
    } else if (mode == kDropCredits) {
        RemoveGold(item->stackSize, 1);
        item->possessor = kInvalidObjectId;
    } else {
        return fail();
    }
    item->PlaceInArea(LookUpArea(), 1, point);
    SendItemResult(kDropped, itemId, 0);
    return kActionDone;
}

std::int32_t CQVSCreature::RunEquipItemAction(CQVSQueuedAction& entry)
{
    InterruptActivities(kInterruptCombatModes);
    ObjectId itemId = kInvalidObjectId;
    std::int32_t slot = 0;
    std::int32_t value = 0;
    if (entry.parameterCount < 3 || !entry.GetObjectId(0, itemId) || !entry.GetInt(1, slot) ||
        !entry.GetInt(2, value)) {
        return kActionFailed;
    }
    if (!CanTakeActions()) {
        SendItemResult(kEquipFailed, itemId, static_cast<std::uint32_t>(slot));
        return kActionFailed;
    }
    // The immediate form tells the player why it refused.
    return EquipItemNow(FindServerItem(itemId), static_cast<std::uint32_t>(slot), value) == 1 ? kActionDone
                                                                                          : kActionFailed;
}

std::int32_t CQVSCreature::RunUnequipItemAction(CQVSQueuedAction& entry)
{
    InterruptActivities(kInterruptCombatModes);
    ObjectId itemId = kInvalidObjectId;
    ObjectId receiver = kInvalidObjectId;
    std::int32_t value = 0;
    entry.GetObjectId(0, itemId);
    entry.GetObjectId(1, receiver);
    entry.GetInt(2, value);
    if (!CanTakeActions()) {
        SendItemResult(kUnequipFailed, itemId, 0);
        return kActionFailed;
    }
    return UnequipItemNow(FindServerItem(itemId), receiver, 1, nullptr, value) == 1 ? kActionDone : kActionFailed;
}

bool CQVSCreature::CarriesItem(const CQVSItem& item)
{
    return GetInventory().HasItemEquipped(&item) != 0 || GetItemRepository(1).ContainsItem(&item, 1) != 0;
}

void CQVSCreature::ConsumeItem(CQVSItem* item)
{
    if (item == nullptr || !CarriesItem(*item)) {
        return;
    }
    if (item->stackSize > 1) {
        --item->stackSize;
        return;
    }
    if (ReleaseItem(item, 0, 0, nullptr) == 0) {
        return;
    }
    ItemWorld::SendDestroyItem(GetId(), item->GetId());
    if (GetServerExoApp() != nullptr) {
        GetServerExoApp()->GetAIMaster()->ScheduleEventAfter(0, 0, item->GetId(), item->GetId(), kEventDestroyObject,
                                                    nullptr);
    }
}
