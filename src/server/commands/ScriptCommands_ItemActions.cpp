// Engine commands that move items between creatures, containers and the
// ground, equip and unequip them, and make new items, creatures,
// placeables, stores and waypoints from their templates. Moves become
// actions on the caller's queue or go through the creature's equipment
// requests; what a command creates exists at once and its id is the
// result.
#include <cmath>
#include <memory>

#include "exobase/Quaternion.h"
#include "exobase/Vector.h"
#include "resources/CResName.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVBaseItemTable.h"
#include "server/rules/CQVRules.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSQueuedAction.h"
#include "server/world/CQVSStore.h"
#include "server/world/CQVSWaypoint.h"

using namespace ScriptVm;

namespace {

// These numbers are the keys for Register. Unlike the shared handlers of the other command groups,
// every command here has a handler of its own.
constexpr std::int32_t kCreateItemOnObject = 31;
constexpr std::int32_t kActionEquipItemCommand = 32;
constexpr std::int32_t kActionUnequipItemCommand = 33;
constexpr std::int32_t kActionPickUpItemCommand = 34;
constexpr std::int32_t kActionPutDownItem = 35;
constexpr std::int32_t kActionGiveItemCommand = 135;
constexpr std::int32_t kActionTakeItemCommand = 136;
constexpr std::int32_t kCreateObject = 243;
constexpr std::int32_t kSetBaseItemCostMultiplier = 747;
constexpr std::int32_t kCreateItemAtLocation = 766;

// The kinds CreateObject makes, by its type argument.
constexpr std::int32_t kCreateCreature = 1;
// The type is compared as a whole and not bit by bit, so one call makes at most one object: 3 is
// not "creature and item" but matches no kind, and the script gets the invalid id.
constexpr std::int32_t kCreateItem = 2;
constexpr std::int32_t kCreateWaypoint = 32;
constexpr std::int32_t kCreatePlaceable = 64;
constexpr std::int32_t kCreateStore = 128;

// The effect that shows a creature appearing.
constexpr std::uint16_t kEffectAppear = 81;
// How far a new creature's spot may lie from the point asked for.
constexpr float kStandingSearchLimit = 20.0f;
// The status-summary event the client records when a script gives the
// player's party an item.
constexpr std::int32_t kStatusItemReceived = 7;
// A pick-up that names no slot.
constexpr std::int32_t kAnySlot = 255;
// A taker runs to a holder farther than this (squared metres).
constexpr float kRunToHolderSquared = 25.0f;
constexpr float kTakeRange = 1.0f;
// A give that hands over the whole stack.
constexpr std::int32_t kWholeStack = -1;
// Pi divided by 180, so a heading of 90 degrees becomes about 1.5708 radians.
constexpr float kRadiansPerDegree = 0.017453292f;

using P = CQVSActionParameter;

// Null when there is no server, no module or no current area; callers have to test the result
// before they place anything.
CQVSArea* CurrentArea()
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSModule* const module = server != nullptr ? server->GetCurrentModule() : nullptr;
    return module != nullptr ? module->GetCurrentArea() : nullptr;
}

// An invalid id is an ordinary result that tells the script nothing was made. Only a push that
// fails returns the code that stops the script.
std::int32_t PushObjectResult(CScriptVirtualMachine& machine, ObjectId value)
{
    return machine.PushObjectId(value) != 0 ? 0 : kCommandResultFailed;
}

CResName TemplateName(const CExoText& text)
{
    return CResName(text.GetChars());
}

// A new item of the template laid on the ground of the area where the
// location says; the item stays even when the template does not load.
CQVSItem* PlaceNewItem(const CExoText& name, const CQVSLocation& where, CQVSArea& area)
{
    // Nothing here deletes the item again: once it is placed, the pointer is returned only so that
    // the caller can read its id. The orientation is set first, so the item already faces the
    // right way when it enters the area.
    auto* const item = new CQVSItem();
    item->ReadTemplate(TemplateName(name));
    item->SetOrientation(where.orientation);
    item->PlaceInArea(&area, 1, where.position);
    return item;
}

// Hands a new item to the target; false when the target kind takes none
// (the caller then destroys the item). The item comes back as the stack it
// ended in.
bool GiveNewItem(CQVSObject& target, CQVSItem*& item)
{
    // The kinds are tried in turn and the first that fits decides; a refusal by a creature does
    // not fall through to the others. The item is passed by reference because receiving it may
    // replace the pointer, so the caller must go on with the returned one and not with a copy it
    // kept.
    if (CQVSCreature* const creature = target.AsServerCreature()) {
        if (creature->ReceiveItem(item, kInvalidObjectId, kInvalidObjectId, 1) == 0) {
            return false;
        }
        CServerClientLink* const link = GetServerClientLink();
        // Only a creature under a player's control raises the status event, and only after the
        // item was accepted, so a refused item is never announced.
        if (creature->IsPlayerControlled() && link != nullptr) {
            link->AddStatusSummaryEvent(kStatusItemReceived, 0);
        }
        return true;
    }
    if (CQVSPlaceable* const placeable = target.AsServerPlaceable()) {
        return placeable->TakeItemIntoInventory(item, kInvalidObjectId, 0) != 0;
    }
    if (CQVSStore* const store = target.AsServerStore()) {
        return store->AddItem(item) != 0;
    }
    return false;
}

// Reads the template, finds a free place to stand, optionally adds the appear effect and only then
// puts the creature into the area. Returns the invalid id if the template does not load.
ObjectId CreateCreature(const CExoText& name, const CQVSLocation& where, CQVSArea& area, bool appear,
                        ObjectId caller)
{
    // The creature is held by a unique_ptr until it is ready, so the early return for a bad
    // template destroys it.
    auto creature = std::make_unique<CQVSCreature>();
    if (creature->ReadTemplate(TemplateName(name), 0) == 0) {
        return kInvalidObjectId;
    }
    creature->SetOrientation(where.orientation);
    Vector spot = where.position;
    Vector found;
    // The search may move the creature up to 20 units from the requested point. If it finds
    // nothing, the requested point is used as it is, and the output vector is not read.
    if (area.FindStandingSpotNear(spot, &creature->GetPathSearch(), 0, found, kStandingSearchLimit) != 0) {
        spot = found;
    }
    // The height is taken from the area at the final x and y, so the z in the script's location
    // does not count. This has to follow the search, because the spot may have moved.
    spot.z = area.GetHeightAt(spot, 1);
    // The effect goes on before the creature is placed, so it is already there when the creature
    // enters the area. The caller is recorded as its creator.
    if (appear) {
        auto* const effect = new CGameEffectData(1);
        effect->type = kEffectAppear;
        effect->SetCreator(caller);
        creature->ApplyGameEffect(effect, 0, 0);
    }
    // Ownership leaves the unique_ptr here; otherwise the creature would be destroyed at the end
    // of this function while standing in the area.
    CQVSCreature* const placed = creature.release();
    placed->PlaceInArea(&area, 0, 0, spot.x, spot.y, spot.z);
    return placed->GetId();
}

ObjectId CreatePlaceable(const CExoText& name, const CQVSLocation& where, CQVSArea& area)
{
    auto* const placeable = new CQVSPlaceable();
    placeable->ReadTemplate(TemplateName(name), 1);
    placeable->SetOrientation(where.orientation);
    // The facing is set twice, as a direction vector and as a quaternion turning about the
    // vertical axis. Both come from the same location and must agree, so a change to one has to be
    // made to the other.
    const float radians = HeadingDegreesOf(where.orientation) * kRadiansPerDegree;
    placeable->SetOrientationQuaternion(Quaternion::FromAxisAngle(Vector{0.0f, 0.0f, 1.0f}, radians));
    placeable->AddToArea(&area, where.position);
    return placeable->GetId();
}

} // namespace

void CQVVirtualMachineCommands::RegisterItemActionCommands()
{
    Register(kCreateItemOnObject, &CQVVirtualMachineCommands::ExecuteCommandCreateItemOnObject);
    Register(kActionEquipItemCommand, &CQVVirtualMachineCommands::ExecuteCommandActionEquipItem);
    Register(kActionUnequipItemCommand, &CQVVirtualMachineCommands::ExecuteCommandActionUnequipItem);
    Register(kActionPickUpItemCommand, &CQVVirtualMachineCommands::ExecuteCommandActionPickUpItem);
    Register(kActionPutDownItem, &CQVVirtualMachineCommands::ExecuteCommandActionPutDownItem);
    Register(kActionGiveItemCommand, &CQVVirtualMachineCommands::ExecuteCommandActionGiveItem);
    Register(kActionTakeItemCommand, &CQVVirtualMachineCommands::ExecuteCommandActionTakeItem);
    Register(kCreateObject, &CQVVirtualMachineCommands::ExecuteCommandCreateObject);
    Register(kSetBaseItemCostMultiplier, &CQVVirtualMachineCommands::ExecuteCommandSetBaseItemCostMultiplier);
    Register(kCreateItemAtLocation, &CQVVirtualMachineCommands::ExecuteCommandCreateItemAtLocation);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandCreateItemOnObject(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "soi", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    // The target is checked before the template is read, so a bad target costs no loading. Each
    // refusal still pushes the invalid id, since the script expects a result.
    CQVSObject* const target = FindServerObject(arguments[1].object);
    if (target == nullptr) {
        return PushObjectResult(Machine(), kInvalidObjectId);
    }
    auto made = std::make_unique<CQVSItem>();
    if (made->ReadTemplate(TemplateName(arguments[0].text)) == 0) {
        return PushObjectResult(Machine(), kInvalidObjectId);
    }
    made->SetFlag(CQVSItem::kFlagDropable, true);
    // An omitted count means 1, whereas an explicit 0 stays 0 and is refused below. That is why
    // the passed mark is tested and not the value.
    std::int32_t count = arguments[2].passed ? arguments[2].integer : 1;
    const CQVBaseItemEntry* const row = made->GetBaseItemRow();
    // With a stack limit of 10, a request for 25 makes 10; the surplus is dropped and no second
    // stack is made. A limit of 0 means that this check does not cap the count.
    if (row != nullptr && row->Stacking != 0 && count > row->Stacking) {
        count = row->Stacking;
    }
    // Catches an explicit 0 and negative counts, which the cap above lets through. The unique_ptr
    // still owns the item and destroys it on return.
    if (count < 1) {
        return PushObjectResult(Machine(), kInvalidObjectId);
    }
    made->stackSize = count;
    // From here on the item is a raw pointer, because GiveNewItem may exchange it. On failure it
    // has to be deleted by hand; on success it belongs to the target and must not be.
    CQVSItem* item = made.release();
    if (!GiveNewItem(*target, item)) {
        delete item;
        return PushObjectResult(Machine(), kInvalidObjectId);
    }
    // A stack merged into one the target held answers with that stack;
    // credits counted into the party's purse leave no item.
    return PushObjectResult(Machine(), item != nullptr ? item->GetId() : kInvalidObjectId);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionEquipItem(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oii", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    const std::int32_t slot = arguments[1].integer;
    CQVSObject* const caller = FindValidCaller(*this);
    CQVSCreature* const creature = caller != nullptr ? caller->AsServerCreature() : nullptr;
    // The range test also protects the shift below. The slot number becomes a bit mask, so slot 4
    // is passed on as 16.
    if (creature != nullptr && slot >= 0 && slot < CQVInventory::kSlotCount) {
        creature->RequestEquipItem(arguments[0].object, 1u << slot, 0, 0, arguments[2].integer, 0, 0);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionUnequipItem(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oi", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSObject* const caller = FindValidCaller(*this);
    CQVSCreature* const creature = caller != nullptr ? caller->AsServerCreature() : nullptr;
    // Nothing is requested unless the caller is a creature and the item exists; in either case the
    // script continues without an error.
    if (creature != nullptr && FindServerItem(arguments[0].object) != nullptr) {
        creature->RequestUnequipItem(arguments[0].object, kInvalidObjectId, 0, 0, arguments[1].integer);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionPickUpItem(std::int32_t, std::int32_t)
{
    ObjectId itemId = kInvalidObjectId;
    if (!Machine().PopObjectId(itemId)) {
        return kCommandArgumentFailed;
    }
    // The creature's request checks the item, the area and that it takes
    // commands.
    if (CQVSCreature* const creature = FindServerCreature(GetCaller())) {
        creature->RequestPickUpItem(itemId, kInvalidObjectId, kAnySlot);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionPutDownItem(std::int32_t, std::int32_t)
{
    ObjectId itemId = kInvalidObjectId;
    if (!Machine().PopObjectId(itemId)) {
        return kCommandArgumentFailed;
    }
    // The item goes down where the creature stands; worn body armour stays
    // on in combat, as the request tells the player.
    if (CQVSCreature* const creature = FindServerCreature(GetCaller())) {
        creature->RequestDropItem(itemId, creature->GetPosition(), 0);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionGiveItem(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oo", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSObject* const caller = FindServerObject(GetCaller());
    const CQVSItem* const item = FindServerItem(arguments[0].object);
    // Caller, item and receiver must all exist at the time of the call. The queued action carries
    // only ids, so they are looked up here merely to avoid queueing a pointless action.
    if (caller == nullptr || item == nullptr || FindServerObject(arguments[1].object) == nullptr) {
        return 0;
    }
    // Party members hand on what another member holds.
    const auto controlled = [](const CQVSCreature* creature) {
        return creature != nullptr && creature->IsPlayerControlled();
    };
    // The caller may give what it holds itself. Otherwise both the caller and the item's holder
    // must be creatures under player control; a caller that is not a creature fails that second
    // test.
    const bool allowed = item->possessor == caller->GetId() ||
                         (controlled(caller->AsServerCreature()) && controlled(FindServerCreature(item->possessor)));
    if (allowed && caller->commandable != 0) {
        // The action joins the current group, unlike the take command below, which opens new
        // groups.
        caller->QueueAction(kActionGiveItem, CQVSObject::kCurrentGroup,
                            ActionParameters(P::Object(item->GetId()), P::Object(arguments[1].object),
                                             P::Int(kWholeStack), P::Int(1)));
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionTakeItem(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oo", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSObject* const caller = FindServerObject(GetCaller());
    const CQVSItem* const item = FindServerItem(arguments[0].object);
    CQVSObject* const holder = FindServerObject(arguments[1].object);
    // A caller that already has the item has nothing to do, and one that does not accept commands
    // gets no action queued.
    if (caller == nullptr || item == nullptr || item->possessor == caller->GetId() || holder == nullptr ||
        caller->commandable == 0) {
        return 0;
    }
    // Creatures first walk or run to the holder. Callers of other kinds get no move and only the
    // take action.
    if (CQVSCreature* const creature = caller->AsServerCreature()) {
        CQVSCreature::MoveRequest move;
        move.point = holder->GetPosition();
        move.areaId = holder->GetAreaId();
        move.goalObject = holder->GetId();
        // Squared distances are compared, which avoids a square root: a holder 6 metres away gives
        // 36, more than 25, so the taker runs; at 4 metres the 16 means it walks.
        move.run = DistanceSquared(creature->GetPosition(), holder->GetPosition()) > kRunToHolderSquared ? 1 : 0;
        move.range = kTakeRange;
        creature->QueueMoveToPoint(CQVSObject::kNewGroup, move);
    }
    // Queued after the move so that the creature gets to the holder first. Turning the two calls
    // round would attempt the take from where it stands.
    caller->QueueAction(kActionTakeItem, CQVSObject::kNewGroup,
                        ActionParameters(P::Object(item->GetId()), P::Object(holder->GetId()), P::Int(1)));
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandCreateObject(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "isli", 3, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    // Both references point into the arguments above, which stay alive until the handler ends.
    const CExoText& name = arguments[1].text;
    const CQVSLocation& where = arguments[2].location;
    // A place that is no point (not finite) would break the area's order
    // of objects along x: nothing is made there.
    CQVSArea* const area = where.position.IsFinite() ? CurrentArea() : nullptr;
    // Stays invalid for an unknown type, a missing area or a creature whose template does not
    // load, and it is pushed in every case.
    ObjectId made = kInvalidObjectId;
    if (area != nullptr) {
        switch (arguments[0].integer) {
        case kCreateCreature:
            // The fourth argument is optional and matters only for creatures, where nonzero adds
            // the appear effect.
            made = CreateCreature(name, where, *area, arguments[3].integer != 0, GetCaller());
            break;
        case kCreateItem:
            made = PlaceNewItem(name, where, *area)->GetId();
            break;
        case kCreateWaypoint: {
            // The waypoint is made, but scripts have never been given its id.
            auto* const waypoint = new CQVSWaypoint();
            waypoint->ReadTemplate(TemplateName(name));
            waypoint->SetOrientation(where.orientation);
            waypoint->AddToArea(area, 1, where.position.x, where.position.y, where.position.z);
            break;
        }
        case kCreatePlaceable:
            made = CreatePlaceable(name, where, *area);
            break;
        case kCreateStore: {
            auto* const store = new CQVSStore();
            store->ReadTemplate(TemplateName(name), 1);
            store->SetOrientation(where.orientation);
            store->AddToArea(area, 1, where.position.x, where.position.y, where.position.z);
            made = store->GetId();
            break;
        }
        default:
            break;
        }
    }
    return PushObjectResult(Machine(), made);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetBaseItemCostMultiplier(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "sf", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    // A passing item, read only to learn the template's base item.
    const auto probe = std::make_unique<CQVSItem>();
    CQVRules* const rules = GetRules();
    CQVBaseItemTable* const table = rules != nullptr ? rules->GetBaseItemTable() : nullptr;
    if (table != nullptr && probe->ReadTemplate(TemplateName(arguments[0].text)) != 0) {
        // The row belongs to the rules table and not to the template, so the new multiplier
        // applies to every item whose base item uses this row. A template that does not load, or a
        // base item without a row, changes nothing.
        if (CQVBaseItemEntry* const row = table->GetEntry(probe->baseItem)) {
            row->CostMultiplier = arguments[1].real;
        }
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandCreateItemAtLocation(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "sli", 3, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    // The same guard as in CreateObject: a position that is not finite is treated as if there were
    // no area, and the script gets the invalid id.
    CQVSArea* const area = arguments[1].location.position.IsFinite() ? CurrentArea() : nullptr;
    if (area == nullptr) {
        return PushObjectResult(Machine(), kInvalidObjectId);
    }
    CQVSItem* const item = PlaceNewItem(arguments[0].text, arguments[1].location, *area);
    // The message needs the ids of the area and the placed item, so it comes after the placement.
    // Without a message object the item is still made and its id returned.
    if (CQVSMessage* const messages = GetServerMessages()) {
        messages->SendItem(kInvalidObjectId, area->GetId(), item->GetId());
    }
    return PushObjectResult(Machine(), item->GetId());
}
