// Engine commands that say where things are and what state a server object
// is in: whether an id is valid or an item, the area an object is in, its
// location and facing, distances between objects and between locations, the
// commandable, listening, one-hit-point and conversation flags; and the
// command that turns an object away from another.
#include <cmath>

#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSObject.h"

using namespace ScriptVm;

namespace {

// Each number is used twice: a command is registered under it, and a handler that serves several
// commands compares its command parameter with the same constant. Change a number here and both
// uses follow; write it as a literal in one place and they can drift apart.
constexpr std::int32_t kGetArea = 24;
constexpr std::int32_t kGetFacing = 28;
constexpr std::int32_t kGetDistanceToObject = 41;
constexpr std::int32_t kGetIsObjectValid = 42;
constexpr std::int32_t kGetDistanceBetween = 151;
constexpr std::int32_t kGetCommandable = 163;
constexpr std::int32_t kGetIsListening = 174;
constexpr std::int32_t kGetLocation = 213;
constexpr std::int32_t kGetPositionFromLocation = 223;
constexpr std::int32_t kGetFacingFromLocation = 225;
constexpr std::int32_t kGetDistanceBetweenLocations = 298;
constexpr std::int32_t kGetDistanceBetween2D = 319;
constexpr std::int32_t kGetIsItem = 332;
constexpr std::int32_t kGetDistanceBetweenLocations2D = 334;
constexpr std::int32_t kGetDistanceToObject2D = 335;
constexpr std::int32_t kGetIsInConversation = 445;
constexpr std::int32_t kSetFacingAwayFrom = 553;
constexpr std::int32_t kGetIsMinOneHP = 715;

// 180 divided by pi. A direction of (0, 1) gives atan2 = 1.570796, and times this factor that is
// 90 degrees.
constexpr float kDegreesPerRadian = 57.295776f;
// A length is 0 or more, so -1 cannot be mistaken for one. GetFacing also answers with it, since
// its angles start at 0.
constexpr float kNoDistance = -1.0f;
// Two objects closer than this (squared) have no direction between them.
constexpr float kSamePointSquared = 0.0001f;

// The length of the difference, in the plane when flat.
float Distance(const Vector& from, const Vector& to, bool flat)
{
    Vector difference = to - from;
    // Dropping the height before the length is taken turns the distance into one on the ground
    // plane. From (0, 0, 0) to (3, 4, 12) is 13, and 5 when flat.
    if (flat) {
        difference.z = 0.0f;
    }
    return difference.Magnitude();
}

// 1 when the object's partner is the owner of a conversation: an object
// that names itself as its partner.
std::int32_t IsInConversation(const CQVSObject& object)
{
    // Follows the partner one step and no further. If A names B and B names itself, both A and B
    // are in conversation; if A names B and B names A back, neither is, as no owner is found.
    const CQVSObject* const owner = FindServerObject(object.conversationPartner);
    return owner != nullptr && owner->conversationPartner == owner->GetId() ? 1 : 0;
}

} // namespace

void CQVVirtualMachineCommands::RegisterPositionCommands()
{
    // These six share one handler, which tells them apart by number. GetIsMinOneHP has no case of
    // its own there and is answered by the default branch, so a command added to this list without
    // a case would answer with the one-hit-point flag.
    for (const std::int32_t command :
         {kGetIsObjectValid, kGetCommandable, kGetIsListening, kGetIsItem, kGetIsInConversation, kGetIsMinOneHP}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandObjectState);
    }
    Register(kGetArea, &CQVVirtualMachineCommands::ExecuteCommandGetArea);
    Register(kGetFacing, &CQVVirtualMachineCommands::ExecuteCommandGetFacing);
    for (const std::int32_t command :
         {kGetDistanceToObject, kGetDistanceToObject2D, kGetDistanceBetween, kGetDistanceBetween2D}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandObjectDistance);
    }
    Register(kGetLocation, &CQVVirtualMachineCommands::ExecuteCommandGetLocation);
    for (const std::int32_t command : {kGetPositionFromLocation, kGetFacingFromLocation,
                                       kGetDistanceBetweenLocations, kGetDistanceBetweenLocations2D}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandLocationValue);
    }
    Register(kSetFacingAwayFrom, &CQVVirtualMachineCommands::ExecuteCommandSetFacingAwayFrom);
}

// Pops one object id, looks it up and pushes one int. An id that finds nothing is no error: the
// answer is 0 and the script goes on. Just a failed pop or a failed push returns an error code.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandObjectState(std::int32_t command, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // GetCommandable asks about the caller, whatever its flag, when no
    // object is passed.
    arguments[0].object = GetCaller();
    // The caller stands in as the default for GetCommandable alone. The other commands must be
    // given an object, or the pop fails before any answer is pushed.
    const std::int32_t required = command == kGetCommandable ? 0 : 1;
    if (!PopScriptArguments(Machine(), "o", required, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    const ObjectId id = arguments[0].object;
    const CQVSObject* const object = FindServerObject(id);
    std::int32_t result = 0;
    switch (command) {
    case kGetIsObjectValid:
        // Asks the server itself and not the object found above, because FindServerObject does not
        // find areas or the module, and those ids are valid too.
        result = server != nullptr && server->FindGameObject(id) != nullptr ? 1 : 0;
        break;
    case kGetIsItem:
        result = FindServerItem(id) != nullptr ? 1 : 0;
        break;
    case kGetCommandable:
        result = object != nullptr ? object->commandable : 0;
        break;
    case kGetIsListening:
        result = object != nullptr ? object->listening : 0;
        break;
    case kGetIsInConversation:
        result = object != nullptr ? IsInConversation(*object) : 0;
        break;
    default:
        result = object != nullptr ? object->min1Hp : 0;
        break;
    }
    // The machine's push reports success as nonzero, while a command reports success as 0, hence
    // the turned-round test here and in the other handlers.
    return Machine().PushInt(result) != 0 ? 0 : kCommandResultFailed;
}

// Answers with an area's id, or the invalid id when the object is unknown or is in no area. The
// invalid id is pushed like any other result, so the script can test it.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetArea(std::int32_t, std::int32_t)
{
    ObjectId id = kInvalidObjectId;
    if (!Machine().PopObjectId(id)) {
        return kCommandArgumentFailed;
    }
    ObjectId area = kInvalidObjectId;
    // An area is its own area. This lookup comes first because an area's id would find nothing
    // among the placed objects and would end as invalid.
    if (FindServerArea(id) != nullptr) {
        area = id;
    } else if (const CQVSObject* const object = FindServerObject(id)) {
        const CQVSArea* const found = object->LookUpArea();
        area = found != nullptr ? found->GetId() : kInvalidObjectId;
    }
    return Machine().PushObjectId(area) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetFacing(std::int32_t, std::int32_t)
{
    ObjectId id = kInvalidObjectId;
    if (!Machine().PopObjectId(id)) {
        return kCommandArgumentFailed;
    }
    // Stays -1 when no object is found, which is outside the range of real facings.
    float facing = kNoDistance;
    if (const CQVSObject* const object = FindServerObject(id)) {
        // A compass angle from 0 up to 360: the half turn below the x axis
        // comes out of atan2 negative.
        const Vector flat{object->GetOrientation().x, object->GetOrientation().y, 0.0f};
        // An orientation of (0, -1) gives -90 here, and the step below makes it 270; (0, 1) gives
        // 90 and is left alone. The height of the orientation plays no part.
        facing = std::atan2(flat.y, flat.x) * kDegreesPerRadian;
        if (flat.Normalized().y < 0.0f) {
            facing += 360.0f;
        }
    }
    return Machine().PushFloat(facing) != 0 ? 0 : kCommandResultFailed;
}

// Serves four commands through two flags: whether the distance starts at the caller, and whether
// height is ignored. The two kinds also differ when an object is missing: the caller's commands
// push -1, the two-object commands push 0.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandObjectDistance(std::int32_t command, std::int32_t)
{
    const bool fromCaller = command == kGetDistanceToObject || command == kGetDistanceToObject2D;
    const bool flat = command == kGetDistanceToObject2D || command == kGetDistanceBetween2D;
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), fromCaller ? "o" : "oo", fromCaller ? 1 : 2, 0, arguments)) {
        return kCommandArgumentFailed;
    }
    // This 0 is the answer of the two-object branch when either lookup fails. The caller's branch
    // overwrites it in both outcomes.
    float distance = 0.0f;
    if (fromCaller) {
        // From the caller, in its own area only.
        const CQVSObject* const caller = GetCallerValid() == 1 ? FindServerObject(GetCaller()) : nullptr;
        const CQVSObject* const target = FindServerObject(arguments[0].object);
        distance = caller != nullptr && target != nullptr && caller->LookUpArea() == target->LookUpArea()
                       ? Distance(caller->GetPosition(), target->GetPosition(), flat)
                       : kNoDistance;
    } else {
        // Any two placed objects, whatever their areas; areas and the
        // module have no place and count as not found.
        const CQVSObject* const first = FindServerObject(arguments[0].object);
        const CQVSObject* const second = FindServerObject(arguments[1].object);
        if (first != nullptr && second != nullptr) {
            distance = Distance(first->GetPosition(), second->GetPosition(), flat);
        }
    }
    return Machine().PushFloat(distance) != 0 ? 0 : kCommandResultFailed;
}

// Pushes a location whether or not the object exists. For an unknown id it is a default-built
// CQVSLocation, so the script still receives a structure of the right kind.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetLocation(std::int32_t, std::int32_t)
{
    ObjectId id = kInvalidObjectId;
    if (!Machine().PopObjectId(id)) {
        return kCommandArgumentFailed;
    }
    const CQVSObject* const object = FindServerObject(id);
    const CQVSLocation location = object != nullptr ? object->GetLocation() : CQVSLocation();
    return Machine().PushStructure(kStructureLocation, &location) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandLocationValue(std::int32_t command, std::int32_t)
{
    // The two distance commands pop two locations, the other two pop one. The second argument slot
    // is therefore read in the default branch alone, which just the distance commands reach.
    const bool pair = command == kGetDistanceBetweenLocations || command == kGetDistanceBetweenLocations2D;
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), pair ? "ll" : "l", pair ? 2 : 1, 0, arguments)) {
        return kCommandArgumentFailed;
    }
    const CQVSLocation& first = arguments[0].location;
    switch (command) {
    case kGetPositionFromLocation:
        return Machine().PushVector(first.position) != 0 ? 0 : kCommandResultFailed;
    case kGetFacingFromLocation: {
        // Unlike an object's facing, -180 up to 180.
        const float facing = std::atan2(first.orientation.y, first.orientation.x) * kDegreesPerRadian;
        return Machine().PushFloat(facing) != 0 ? 0 : kCommandResultFailed;
    }
    default: {
        // The areas of the two locations are not compared: the positions are measured as if they
        // shared one set of coordinates.
        const float distance =
            Distance(first.position, arguments[1].location.position, command == kGetDistanceBetweenLocations2D);
        return Machine().PushFloat(distance) != 0 ? 0 : kCommandResultFailed;
    }
    }
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetFacingAwayFrom(std::int32_t, std::int32_t)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oo", 2, 0, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSObject* const turner = FindServerObject(arguments[0].object);
    const CQVSObject* const other = FindServerObject(arguments[1].object);
    // An unknown object, or two objects in different areas, leaves the facing as it is. That
    // counts as success, so the script is not stopped by it.
    if (turner == nullptr || other == nullptr || turner->GetAreaId() != other->GetAreaId()) {
        return 0;
    }
    // The difference points from the other object towards the turner, so it is already the
    // direction to face. With the turner at (5, 2, 0) and the other at (2, 2, 0) it is (3, 0, 0),
    // normalised to (1, 0, 0).
    const Vector away = turner->GetPosition() - other->GetPosition();
    // The squared length is compared with a squared limit, which saves a root; 0.0001 is a
    // distance of 0.01. Objects 0.005 apart give 0.000025 and the turner keeps its orientation,
    // because so short a difference has no useful direction to normalise.
    if (away.x * away.x + away.y * away.y + away.z * away.z > kSamePointSquared) {
        turner->SetOrientation(away.Normalized());
    }
    return 0;
}
