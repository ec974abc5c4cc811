// Engine commands that walk sets of objects a member per call: an area's
// objects, the objects inside a shape or inside a trigger, encounter or area
// of effect, an inventory (entering its containers), the players and the
// creatures attacking a creature. The walk's position lives in the object
// that owns the set, so a first command starts it anew and any script may
// continue it.
#include <algorithm>
#include <cmath>

#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ObjectTypeMask.h"
#include "server/commands/ScriptArguments.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "server/world/CQVSEncounter.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSStore.h"
#include "server/world/CQVSTrigger.h"

using namespace ScriptVm;

namespace {

// The commands come in pairs of first and next. Each pair shares one handler, which tests for the
// first number and takes the other as next.
constexpr std::int32_t kGetFirstObjectInArea = 93;
constexpr std::int32_t kGetNextObjectInArea = 94;
constexpr std::int32_t kGetFirstObjectInShape = 128;
constexpr std::int32_t kGetNextObjectInShape = 129;
constexpr std::int32_t kGetFirstInPersistentObject = 262;
constexpr std::int32_t kGetNextInPersistentObject = 263;
constexpr std::int32_t kGetFirstItemInInventory = 339;
constexpr std::int32_t kGetNextItemInInventory = 340;
constexpr std::int32_t kGetFirstPlayer = 548;
constexpr std::int32_t kGetNextPlayer = 549;
constexpr std::int32_t kGetFirstAttacker = 727;
constexpr std::int32_t kGetNextAttacker = 728;

// Shapes of 128 and 129; any other number is a sphere.
constexpr std::int32_t kShapeCylinder = 0;
constexpr std::int32_t kShapeCone = 1;
// The size is half an edge: a cube of size 5 reaches 5 to each side of the target and is 10 wide.
constexpr std::int32_t kShapeCube = 2;
constexpr std::int32_t kShapeSpellCone = 3;

// The cylinder's radius about its axis, and its square.
constexpr float kCylinderRadius = 1.5f;
// Must change together with the radius (1.5 * 1.5 = 2.25): the radius widens the x range and the
// square decides containment.
constexpr float kCylinderRadiusSquared = 2.25f;
// Origin and target closer than this (squared) give the cylinder no
// direction of its own: it points along y.
constexpr float kCoincidentSquared = 0.0001f;
// The spell cone's half angle: cos 30°.
constexpr float kSpellConeCosine = 0.866f;

std::int32_t PushObject(CScriptVirtualMachine& machine, ObjectId id)
{
    return machine.PushObjectId(id) ? 0 : kCommandResultFailed;
}

// One shared bit is enough, so a mask may join several kinds; a mask of 0 matches nothing.
bool MaskHasKind(const CGameObject& object, std::int32_t mask)
{
    return (ObjectTypeMaskBit(object.GetObjectType()) & mask) != 0;
}

// The unit vector, or none for a zero one.
Vector Unit(const Vector& v)
{
    const float length = v.Magnitude();
    // The test avoids a division by zero. A zero result makes each dot product with it 0, and
    // Shape::Contains relies on that for a point lying exactly on the origin.
    return length > 0.0f ? v * (1.0f / length) : Vector{};
}

// A shape of 128 and 129 with its geometry worked out once per call.
struct Shape {
    // Only a walk's index is kept between calls, never its shape. A script must therefore pass the
    // same shape to the next command as to the first, or the walk goes on with another one.
    std::int32_t kind = 0;
    float size = 0.0f;
    Vector target{};
    Vector origin{};
    // Origin to target: the unit direction and the length.
    Vector axis{};
    float length = 0.0f;
    // The x range that bounds the walk: the search starts at lowX and stops past highX, so an
    // object outside it is not tested by Contains at all.
    float lowX = 0.0f;
    float highX = 0.0f;

    Shape(std::int32_t shapeKind, float shapeSize, const Vector& targetPoint, const Vector& originPoint)
        : kind(shapeKind), size(shapeSize), target(targetPoint), origin(originPoint)
    {
        const Vector toTarget = target - origin;
        length = toTarget.Magnitude();
        axis = Unit(toTarget);
        switch (kind) {
        case kShapeCylinder: {
            // With a zero axis every point would have a dot product of 0 and project onto the
            // origin, and the cylinder would shrink to a ball of at most 1.5 around it.
            if (DotProduct(toTarget, toTarget) <= kCoincidentSquared) {
                axis = Vector{0.0f, 1.0f, 0.0f};
            }
            // The cylinder reaches as far as its size, not as far as the target, which gives only
            // the direction.
            const Vector end = origin + axis * size;
            // The radius lies across the axis, so it adds to the x range only as far as the axis
            // runs along y. From x = 10 with size 8, an axis along y gives 8.5 to 11.5, and an
            // axis along positive x gives 10 to 18 with nothing added.
            const float widen = kCylinderRadius * std::fabs(axis.y);
            lowX = std::min(origin.x, end.x) - widen;
            highX = std::max(origin.x, end.x) + widen;
            break;
        }
        case kShapeCone:
        case kShapeSpellCone:
            // Both ends are padded by the size: origin at x = 0, target at x = 10 and size 3 give
            // -3 to 13.
            lowX = std::min(target.x, origin.x) - size;
            highX = std::max(target.x, origin.x) + size;
            break;
        // Cube and sphere lie around the target, and the origin plays no part in them.
        default:
            lowX = target.x - size;
            highX = target.x + size;
            break;
        }
    }

    bool Contains(const Vector& point) const
    {
        const Vector toPoint = point - origin;
        // The signed distance along the axis, negative behind the origin. The projection is the
        // axis point nearest to the tested one, so the gap between the two is the distance from
        // the axis.
        const float along = DotProduct(toPoint, axis);
        const Vector projection = origin + axis * along;
        switch (kind) {
        case kShapeCylinder:
            // The point must be within the size of the origin, not behind it, and within 1.5 of
            // the axis. With the axis along y and size 8, an offset of (1, 6) is inside (6.08
            // away, 1 squared from the axis) and (2, 6) is not (4 against 2.25). A point on the
            // origin passes, so the caller can find itself.
            return toPoint.Magnitude() <= size && DotProduct(axis, Unit(toPoint)) >= 0.0f &&
                   DotProduct(point - projection, point - projection) <= kCylinderRadiusSquared;
        case kShapeCone:
            // The allowed distance from the axis grows evenly and equals the size at the target:
            // with size 5 and length 10, a point 4 along may lie 2 off the axis. The length is
            // tested before the division, so origin and target in one place contain nothing. The
            // origin itself is outside, as its dot product is 0.
            return DotProduct(axis, Unit(toPoint)) > 0.0f && length > 0.0f &&
                   (point - projection).Magnitude() <= size / length * (projection - origin).Magnitude();
        case kShapeCube:
            // The cube's edges follow the world's axes, whichever way the caller or the target
            // faces.
            return std::fabs(point.x - target.x) <= size && std::fabs(point.y - target.y) <= size &&
                   std::fabs(point.z - target.z) <= size;
        case kShapeSpellCone:
            // Size is the reach along the axis, and the angle is fixed. A point on the origin has
            // dot product 0, below 0.866, so a caller standing there is not in its own cone.
            return DotProduct(axis, Unit(toPoint)) >= kSpellConeCosine && (projection - origin).Magnitude() <= size;
        default:
            return (point - target).Magnitude() <= size;
        }
    }
};

// The area whose objects 93 and 94 walk: the one passed, else the
// caller's.
CQVSArea* AreaToWalk(const ScriptArgument& argument, ObjectId caller)
{
    // A passed id that names no area is not an error; the search goes on with the caller.
    if (argument.passed) {
        if (CQVSArea* const area = FindServerArea(argument.object)) {
            return area;
        }
    }
    // The caller may be an area running its own script. Otherwise it is looked up as an object and
    // the area it stands in is taken, which may be null.
    if (CQVSArea* const area = FindServerArea(caller)) {
        return area;
    }
    const CQVSObject* const object = FindServerObject(caller);
    return object != nullptr ? object->LookUpArea() : nullptr;
}

// A trigger, encounter or area of effect as 262 and 263 walk it: its x
// range, its containment test and the walk index it keeps.
struct PersistentShape {
    CQVSObject* object = nullptr;
    // Points at the index inside the zone object, so that the position outlasts this command.
    std::uint16_t* walkIndex = nullptr;
    float lowX = 0.0f;
    float highX = 0.0f;
    // Triggers and areas of effect pass over the dead and the downed.
    bool livingOnly = true;

    // Returns false for null, for a trigger without points and for any other kind of object. The
    // shape may be partly filled by then, so use it only after true.
    static bool From(CQVSObject* candidate, PersistentShape& shape)
    {
        if (candidate == nullptr) {
            return false;
        }
        shape.object = candidate;
        if (CQVSTrigger* const trigger = candidate->AsServerTrigger()) {
            // On an empty list minmax_element returns the end iterator, which must not be read
            // below.
            if (trigger->points.empty()) {
                return false;
            }
            // Compares x alone: points at x = 4, 9 and 6 give the range 4 to 9.
            const auto [low, high] = std::minmax_element(trigger->points.begin(), trigger->points.end(),
                                                         [](const Vector& a, const Vector& b) { return a.x < b.x; });
            shape.lowX = low->x;
            shape.highX = high->x;
            shape.walkIndex = &trigger->persistentWalkIndex;
            return true;
        }
        if (CQVSEncounter* const encounter = candidate->AsServerEncounter()) {
            shape.lowX = encounter->minX;
            shape.highX = encounter->maxX;
            shape.walkIndex = &encounter->persistentWalkIndex;
            // An encounter takes the dead and the downed as well.
            shape.livingOnly = false;
            return true;
        }
        if (CQVSAreaOfEffectObject* const effect = candidate->AsServerAreaOfEffect()) {
            const Vector centre = effect->GetCenter();
            // The radius to either side of the centre: centre 12 and radius 5 give 7 to 17.
            shape.lowX = centre.x - effect->GetRadius();
            shape.highX = centre.x + effect->GetRadius();
            shape.walkIndex = &effect->persistentWalkIndex;
            return true;
        }
        return false;
    }

    bool Contains(const Vector& point) const
    {
        if (const CQVSTrigger* const trigger = object->AsServerTrigger()) {
            return trigger->ContainsPoint(point) != 0;
        }
        if (const CQVSEncounter* const encounter = object->AsServerEncounter()) {
            return encounter->ContainsPoint(point.x, point.y) != 0;
        }
        // From() lets only three kinds through, so what is neither trigger nor encounter is an
        // area of effect and the cast needs no test. A further kind added to From() needs its own
        // branch above this line.
        return object->AsServerAreaOfEffect()->ContainsPoint(point.x, point.y, point.z) != 0;
    }
};

// Where an inventory walk of a creature or placeable stands.
struct InventoryWalk {
    // The walk object lives for one command only. Index, inner index and container are references
    // to the owner's fields, so what is written here is what the next call finds.
    CQVItemRepository& repository;
    std::uint16_t& index;
    std::uint16_t& innerIndex;
    ObjectId& container;

    // The item at the top-level index, which then moves on; leaving any
    // container.
    CQVSItem* NextTopLevel()
    {
        // Both are reset before the item is fetched, so that Give can open the new item if it is a
        // container.
        container = kInvalidObjectId;
        innerIndex = 0;
        return repository.GetItemAt(index++);
    }

    // A container found becomes the one the next calls walk.
    ObjectId Give(CQVSItem* item)
    {
        if (item == nullptr) {
            return kInvalidObjectId;
        }
        // A container is given to the script first and its contents follow on the later calls.
        if (item->IsContainer()) {
            container = item->GetId();
            innerIndex = 0;
        }
        return item->GetId();
    }

    // Taking a sword, a bag holding two gems, and a shield: First gives the sword, and the calls
    // of Next give the bag, the two gems, the shield and then the invalid id.
    ObjectId First()
    {
        index = 0;
        CQVSItem* const item = NextTopLevel();
        return Give(item);
    }

    ObjectId Next()
    {
        CQVSItem* const open = FindServerItem(container);
        // Scripts run between two calls and may destroy the open container or take it out of the
        // inventory. It is therefore looked up by id and checked again each time, and when it is
        // gone the walk carries on at the top level.
        if (open == nullptr || !open->IsContainer() || repository.ContainsItem(open, 0) == 0) {
            return Give(NextTopLevel());
        }
        const CQVItemRepository& contents = *open->GetContainer();
        // With the contents used up, or none to begin with, this same call moves on to the next
        // top-level item, so the script sees no gap.
        if (innerIndex >= contents.GetCount()) {
            return Give(NextTopLevel());
        }
        return Give(contents.GetItemAt(innerIndex++));
    }
};

// A container item as owner walks its own contents without descending.
ObjectId WalkContainerItem(CQVSItem& item, bool first)
{
    const CQVItemRepository* const contents = item.GetContainer();
    // An item that holds no repository is no container, and its walk ends at once.
    if (contents == nullptr) {
        return kInvalidObjectId;
    }
    if (first) {
        item.inventoryWalkIndex = 0;
    }
    // The index moves on with every call, found or not; only a first command sets it back to 0.
    const CQVSItem* const found = contents->GetItemAt(item.inventoryWalkIndex++);
    return found != nullptr ? found->GetId() : kInvalidObjectId;
}

} // namespace

void CQVVirtualMachineCommands::RegisterWalkingCommands()
{
    // Both halves of a pair must name the same handler, since they work on the same stored
    // position.
    Register(kGetFirstObjectInArea, &CQVVirtualMachineCommands::ExecuteCommandObjectInArea);
    Register(kGetNextObjectInArea, &CQVVirtualMachineCommands::ExecuteCommandObjectInArea);
    Register(kGetFirstObjectInShape, &CQVVirtualMachineCommands::ExecuteCommandObjectInShape);
    Register(kGetNextObjectInShape, &CQVVirtualMachineCommands::ExecuteCommandObjectInShape);
    Register(kGetFirstInPersistentObject, &CQVVirtualMachineCommands::ExecuteCommandInPersistentObject);
    Register(kGetNextInPersistentObject, &CQVVirtualMachineCommands::ExecuteCommandInPersistentObject);
    Register(kGetFirstItemInInventory, &CQVVirtualMachineCommands::ExecuteCommandItemInInventory);
    Register(kGetNextItemInInventory, &CQVVirtualMachineCommands::ExecuteCommandItemInInventory);
    Register(kGetFirstPlayer, &CQVVirtualMachineCommands::ExecuteCommandPlayer);
    Register(kGetNextPlayer, &CQVVirtualMachineCommands::ExecuteCommandPlayer);
    Register(kGetFirstAttacker, &CQVVirtualMachineCommands::ExecuteCommandAttacker);
    Register(kGetNextAttacker, &CQVVirtualMachineCommands::ExecuteCommandAttacker);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandObjectInArea(std::int32_t command, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // Set before the pop, so a script that passes no mask gets every kind.
    arguments[1].integer = kObjectTypeMaskAll;
    if (!PopScriptArguments(Machine(), "oi", 0, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSArea* const area = AreaToWalk(arguments[0], GetCaller());
    ObjectId id = kInvalidObjectId;
    if (area == nullptr) {
        return PushObject(Machine(), kInvalidObjectId);
    }
    // The area keeps the position itself, one for all scripts, so a first command issued during
    // another walk of the same area moves that walk too.
    std::int32_t more = command == kGetFirstObjectInArea ? area->GetFirstObjectId(id) : area->GetNextObjectId(id);
    for (; more != 0; more = area->GetNextObjectId(id)) {
        // Ids without an object and kinds outside the mask are passed over within the one call;
        // the script sees the invalid id only at the end of the list.
        const CQVSObject* const object = FindServerObject(id);
        if (object != nullptr && MaskHasKind(*object, arguments[1].integer)) {
            return PushObject(Machine(), id);
        }
    }
    return PushObject(Machine(), kInvalidObjectId);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandObjectInShape(std::int32_t command, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // All six arguments are required, including the origin, even for shapes that do not use it.
    if (!PopScriptArguments(Machine(), "ifliiv", 6, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    const CQVSModule* const module = GetServerModule();
    // The walk covers the module's current area, not the one the caller stands in.
    CQVSArea* const area = module != nullptr ? module->GetCurrentArea() : nullptr;
    if (server == nullptr || area == nullptr || server->FindServerObject(server->GetPlayerCreatureId()) == nullptr) {
        return PushObject(Machine(), kInvalidObjectId);
    }
    const std::int32_t kind = arguments[0].integer;
    Vector origin = arguments[5].vector;
    // These two start at the caller and replace the passed origin. If the caller is no object in
    // the world, the passed vector stands.
    if (kind == kShapeCylinder || kind == kShapeSpellCone) {
        if (const CQVSObject* const caller = FindServerObject(GetCaller())) {
            origin = caller->GetPosition();
        }
    }
    const Shape shape(kind, arguments[1].real, arguments[2].location.position, origin);
    const std::int32_t mask = arguments[4].integer;
    std::int32_t index = 0;
    if (command == kGetFirstObjectInShape) {
        // Gives the first index to look at for lowX, which spares the objects to the left of the
        // shape; 0 means there is none.
        if (area->FindObjectIndexByX(index, shape.lowX) == 0) {
            return PushObject(Machine(), kInvalidObjectId);
        }
    } else {
        // The area holds the index of the last object given, so the walk resumes one past it:
        // after a hit at 7 it goes on at 8.
        index = area->shapeWalkIndex + 1;
    }
    const std::vector<ObjectId>& ids = area->GetObjectIds();
    // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
    for (; index >= 0 && static_cast<std::size_t>(index) < ids.size(); ++index) {
        const CQVSObject* const object = FindServerObject(ids[static_cast<std::size_t>(index)]);
        if (object == nullptr) {
            continue;
        }
        const Vector& position = object->GetPosition();
        // The area's ids are walked by rising x, so the first object past highX ends the search.
        // This holds only as long as that order is kept.
        if (position.x > shape.highX) {
            break;
        }
        if (MaskHasKind(*object, mask) && shape.Contains(position)) {
            // Written on a hit only. A call that finds nothing leaves the last hit in place, and
            // another next command searches again from there.
            area->shapeWalkIndex = index;
            return PushObject(Machine(), object->GetId());
        }
    }
    return PushObject(Machine(), kInvalidObjectId);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandInPersistentObject(std::int32_t command,
                                                                         std::int32_t argumentCount)
{
    // Without the mask and zone every kind is taken in the one zone.
    ScriptArguments arguments;
    arguments[1].integer = kObjectTypeMaskAll;
    if (!PopScriptArguments(Machine(), "oii", 0, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    PersistentShape shape;
    CQVSArea* const area =
        arguments[2].integer == 0 && PersistentShape::From(FindServerObject(arguments[0].object), shape)
            ? shape.object->LookUpArea()
            : nullptr;
    if (area == nullptr) {
        return PushObject(Machine(), kInvalidObjectId);
    }
    const std::vector<ObjectId>& ids = area->GetObjectIds();
    // The stored index is where to resume. For a first command it is only a starting value, which
    // FindObjectIndexByX replaces.
    std::int32_t index = *shape.walkIndex;
    if (command == kGetFirstInPersistentObject && area->FindObjectIndexByX(index, shape.lowX) == 0) {
        return PushObject(Machine(), kInvalidObjectId);
    }
    const std::int32_t mask = arguments[1].integer;
    for (; static_cast<std::size_t>(index) < ids.size(); ++index) {
        CQVSObject* const object = FindServerObject(ids[static_cast<std::size_t>(index)]);
        if (object == nullptr ||
            (mask != kObjectTypeMaskAll && ObjectTypeMaskBit(object->GetObjectType()) != mask)) {
            continue;
        }
        const Vector& position = object->GetPosition();
        // Nothing later in the list can be inside once x has passed the zone's right edge, so the
        // walk ends and its index goes back to 0.
        if (position.x > shape.highX) {
            *shape.walkIndex = 0;
            break;
        }
        const bool living = object->IsDead() == 0 && CQVSCreature::IsDownedPartyMember(object) == 0;
        // Keeps the index to look at next, not the one just given as the shape walk does: a hit at
        // 7 stores 8. The handler thus resumes without adding 1, and the two conventions must not
        // be mixed.
        if (shape.Contains(position) && (living || !shape.livingOnly)) {
            *shape.walkIndex = static_cast<std::uint16_t>(index + 1);
            return PushObject(Machine(), object->GetId());
        }
    }
    return PushObject(Machine(), kInvalidObjectId);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandItemInInventory(std::int32_t command, std::int32_t)
{
    ObjectId ownerId = kInvalidObjectId;
    if (!Machine().PopObjectId(ownerId)) {
        return kCommandArgumentFailed;
    }
    const bool first = command == kGetFirstItemInInventory;
    CQVSObject* const owner = FindServerObject(ownerId);
    ObjectId result = kInvalidObjectId;
    if (owner == nullptr) {
        return PushObject(Machine(), result);
    }
    if (CQVSCreature* const creature = owner->AsServerCreature()) {
        // The walk is bound to the creature's own fields, so walks of two different creatures do
        // not disturb each other, while two walks of the same one share a position.
        InventoryWalk walk{creature->GetItemRepository(1), creature->inventoryWalkIndex,
                           creature->inventoryWalkInnerIndex, creature->inventoryWalkContainer};
        result = first ? walk.First() : walk.Next();
    } else if (CQVSPlaceable* const placeable = owner->AsServerPlaceable()) {
        InventoryWalk walk{placeable->GetItemRepository(), placeable->inventoryWalkIndex,
                           placeable->inventoryWalkInnerIndex, placeable->inventoryWalkContainer};
        result = first ? walk.First() : walk.Next();
    } else if (CQVSItem* const item = owner->AsServerItem()) {
        result = WalkContainerItem(*item, first);
    } else if (CQVSStore* const store = owner->AsServerStore()) {
        store->inventoryWalkCounter = first ? 1 : static_cast<std::uint16_t>(store->inventoryWalkCounter + 1);
    }
    return PushObject(Machine(), result);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandPlayer(std::int32_t command, std::int32_t)
{
    CServerExoApp* const server = GetServerExoApp();
    ObjectId result = kInvalidObjectId;
    if (server != nullptr) {
        // The server keeps the place in the player list, so this walk has one position for all
        // scripts.
        result = command == kGetFirstPlayer ? server->GetFirstPlayerCharacter() : server->GetNextPlayerCharacter();
    }
    return PushObject(Machine(), result);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandAttacker(std::int32_t command, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // The caller is the default and must be set before the pop, which overwrites it if the script
    // names a creature.
    arguments[0].object = GetCaller();
    if (!PopScriptArguments(Machine(), "o", 0, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSCreature* const creature = FindServerCreature(arguments[0].object);
    ObjectId result = kInvalidObjectId;
    // A caller or argument that is no creature, such as a door, gives the invalid id and the
    // command still succeeds.
    if (creature != nullptr) {
        result = command == kGetFirstAttacker ? creature->GetFirstAttacker() : creature->GetNextAttacker();
    }
    return PushObject(Machine(), result);
}
