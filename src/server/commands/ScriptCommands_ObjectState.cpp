// Engine commands that change the stored settings of server objects
// (facing, commandable, destroyable, locked, plot, listening, hit points,
// AI state, alignment, the fixed local booleans and numbers) and give the
// caller work at the end of its action queue: a camera turn, a spoken line,
// a wait, a formation move. Objects of the wrong kind are left alone.
#include <algorithm>
#include <cmath>
#include <limits>

#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSQueuedAction.h"

using namespace ScriptVm;

namespace {

// The numbers these commands are registered under. Where several share a handler, the number comes
// back as its first parameter and selects the argument signature or the branch.
constexpr std::int32_t kSetFacing = 10;
constexpr std::int32_t kSetCameraFacing = 45;
constexpr std::int32_t kActionSpeakLine = 46;
constexpr std::int32_t kSetFacingPoint = 143;
constexpr std::int32_t kSetCommandable = 162;
constexpr std::int32_t kSetListening = 175;
constexpr std::int32_t kSetListenPattern = 176;
constexpr std::int32_t kActionWaitCommand = 202;
constexpr std::int32_t kSetIsDestroyable = 323;
constexpr std::int32_t kSetLocked = 324;
constexpr std::int32_t kSpeakOneLinerConversation = 417;
constexpr std::int32_t kSetPlotFlag = 456;
constexpr std::int32_t kSetLocalBoolean = 680;
constexpr std::int32_t kSetLocalNumber = 682;
constexpr std::int32_t kSetAIState = 707;
constexpr std::int32_t kSetMinOneHP = 716;
constexpr std::int32_t kMoveToFormationPosition = 729;
constexpr std::int32_t kSetCreatureObjectSlot = 731;
constexpr std::int32_t kSetGoodEvilValue = 750;
constexpr std::int32_t kSetMaxHitPoints = 758;

// The factors the commands have always converted angles with.
constexpr float kCommandDegreesToRadians = 0.017453292f;
constexpr float kCommandRadiansToDegrees = 57.295776f;

// A dead creature made destroyable decays this long after.
constexpr std::int32_t kDestroyDelayMs = 3000;

// The fixed local numbers hold one signed byte each.
constexpr std::int32_t kLocalNumberMin = -128;
constexpr std::int32_t kLocalNumberMax = 127;

// The fixed variable store of an area, the module or a server object.
QVVarTable* FixedVariablesOf(ObjectId id)
{
    // Gives null when there is no server, when the id names no object and when the object is of
    // none of the three kinds, so both callers test the pointer before storing.
    const CServerExoApp* const server = GetServerExoApp();
    CGameObject* const object = server != nullptr ? server->FindGameObject(id) : nullptr;
    if (object == nullptr) {
        return nullptr;
    }
    // The module and areas are tried first because their stores are reached through their own
    // types. Whatever is neither must be a server object to have a store here.
    if (CQVSModule* const module = object->AsServerModule()) {
        return &module->fixedVariables;
    }
    if (CQVSArea* const area = object->AsServerArea()) {
        return &area->fixedVariables;
    }
    CQVSObject* const serverObject = object->AsServerObject();
    return serverObject != nullptr ? &serverObject->fixedVariables : nullptr;
}

// Doors and placeables are the two kinds that give a lock record. A null object is accepted and
// gives null, so the result of FindServerObject can be passed in without a test.
CQVSLockRecord* LockOf(CQVSObject* object)
{
    if (object == nullptr) {
        return nullptr;
    }
    if (CQVSDoor* const door = object->AsServerDoor()) {
        return &door->lock;
    }
    CQVSPlaceable* const placeable = object->AsServerPlaceable();
    return placeable != nullptr ? &placeable->lock : nullptr;
}

// Clamps before narrowing: 40000 becomes 32767, where a plain cast would wrap it round to -25536.
// Values from -32768 to 32767 pass unchanged.
std::int16_t SaturatingInt16(std::int32_t value)
{
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                             std::numeric_limits<std::int16_t>::max()));
}

// A command that sets one value of one object: its arguments and what it
// sets. The object is the first argument; the value the rest.
struct ObjectSetting {
    std::int32_t command;
    // One letter for each argument in the order the script writes them: o is read as an object id,
    // i as an integer. The position of a letter is the index that apply uses, so the two must be
    // changed together.
    const char* signature;
    // The lambdas in the table capture nothing, which is what lets them convert to a plain
    // function pointer. Each looks its object up itself and does nothing when the look-up fails.
    void (*apply)(const ScriptArguments& arguments);
};

// Registration walks this table and the shared handler searches it by number, so a new row needs
// neither a Register call nor a method of its own.
const ObjectSetting kObjectSettings[] = {
    {kSetListening, "oi",
     [](const ScriptArguments& a) {
         if (CQVSObject* const object = FindServerObject(a[0].object)) {
             // The script's integer is handed on as it came, here and for locked and plot below.
             // It is not reduced to 0 or 1 as the minimum hit point flag is.
             object->listening = a[1].integer;
         }
     }},
    {kSetLocked, "oi",
     [](const ScriptArguments& a) {
         if (CQVSLockRecord* const lock = LockOf(FindServerObject(a[0].object))) {
             lock->locked = a[1].integer;
         }
     }},
    {kSetPlotFlag, "oi",
     [](const ScriptArguments& a) {
         if (CQVSObject* const object = FindServerObject(a[0].object)) {
             object->plot = a[1].integer;
         }
     }},
    // A negative index passes as a huge unsigned one, which the store
    // refuses like any other past its end.
    {kSetLocalBoolean, "oii",
     [](const ScriptArguments& a) {
         if (QVVarTable* const table = FixedVariablesOf(a[0].object)) {
             // Whatever is not zero is stored as 1, so a script passing 5 sets the same boolean as
             // one passing 1.
             table->SetBoolean(static_cast<std::uint32_t>(a[1].integer), a[2].integer != 0 ? 1 : 0);
         }
     }},
    {kSetLocalNumber, "oii",
     [](const ScriptArguments& a) {
         QVVarTable* const table = FixedVariablesOf(a[0].object);
         const std::int32_t value = a[2].integer;
         // A number outside the signed byte range is dropped, not clamped: 127 is stored, while
         // 200 leaves the old number in place.
         if (table != nullptr && value >= kLocalNumberMin && value <= kLocalNumberMax) {
             table->SetNumber(static_cast<std::uint32_t>(a[1].integer), value);
         }
     }},
    {kSetAIState, "oi",
     [](const ScriptArguments& a) {
         if (CQVSCreature* const creature = FindServerCreature(a[0].object)) {
             // The low 16 bits are kept: 3 stays 3, and -1 is stored as 65535.
             creature->GetStatistics().AIState = static_cast<std::uint16_t>(a[1].integer);
         }
     }},
    {kSetMinOneHP, "oi",
     [](const ScriptArguments& a) {
         if (CQVSObject* const object = FindServerObject(a[0].object)) {
             object->min1Hp = a[1].integer != 0 ? 1 : 0;
         }
     }},
    {kSetCreatureObjectSlot, "oo",
     [](const ScriptArguments& a) {
         // This row turns the usual order round: the creature to change is the second argument and
         // the value it receives is the first.
         if (CQVSCreature* const creature = FindServerCreature(a[1].object)) {
             // The id is stored without being looked up, so it may name no object. Code that reads
             // the slot has to resolve it first.
             creature->scriptObjectSlot = a[0].object;
         }
     }},
    {kSetGoodEvilValue, "oi",
     [](const ScriptArguments& a) {
         if (CQVSCreature* const creature = FindServerCreature(a[0].object)) {
             CQVSCreatureStatistics& statistics = creature->GetStatistics();
             // The command names a target value but the statistics take a change, so the
             // difference is worked out first. With a value of 50 and a request for 80, the
             // adjustment is +30; a request for 50 gives 0. The difference has to fit in 16 bits.
             const auto change = static_cast<std::int16_t>(a[1].integer - statistics.GoodEvil);
             statistics.AdjustGoodEvil(change);
         }
     }},
    // The base hit points are a 16-bit field: larger values saturate.
    {kSetMaxHitPoints, "oi",
     [](const ScriptArguments& a) {
         if (CQVSObject* const object = FindServerObject(a[0].object)) {
             // Clamped once and used twice, so the maximum and the hit points left are given the
             // same number.
             const std::int16_t hitPoints = SaturatingInt16(a[1].integer);
             // The maximum goes in first, so SetHitPointsLeft works with the new one. The command
             // also resets the current hit points: an object with 10 left that is given a maximum
             // of 50 is set to 50 left as well.
             object->maxHitPoints = hitPoints;
             object->SetHitPointsLeft(hitPoints);
         }
     }},
};

// Turns the object to the direction; a creature's client copy stops facing
// whatever it kept turning to.
void FaceDirection(CQVSObject& object, const Vector& direction)
{
    // Both callers pass a direction of length one: the cosine and sine of an angle, or a
    // normalized offset.
    object.SetOrientation(direction);
    if (object.AsServerCreature() != nullptr) {
        if (CGameObject* const client = object.GetClientObject()) {
            client->ClientSetFacingTarget(kInvalidObjectId);
        }
    }
}

} // namespace

void CQVVirtualMachineCommands::RegisterObjectStateCommands()
{
    // The angle and the point form share one handler, which tells them apart by the command
    // number.
    Register(kSetFacing, &CQVVirtualMachineCommands::ExecuteCommandSetFacing);
    Register(kSetFacingPoint, &CQVVirtualMachineCommands::ExecuteCommandSetFacing);
    Register(kSetCameraFacing, &CQVVirtualMachineCommands::ExecuteCommandQueueCallerAction);
    Register(kActionSpeakLine, &CQVVirtualMachineCommands::ExecuteCommandQueueCallerAction);
    Register(kActionWaitCommand, &CQVVirtualMachineCommands::ExecuteCommandQueueCallerAction);
    // The table's commands all go to one handler, which finds the row again by its number.
    for (const ObjectSetting& row : kObjectSettings) {
        Register(row.command, &CQVVirtualMachineCommands::ExecuteCommandSetObjectValue);
    }
    Register(kSetCommandable, &CQVVirtualMachineCommands::ExecuteCommandSetCommandable);
    Register(kSetListenPattern, &CQVVirtualMachineCommands::ExecuteCommandSetListenPattern);
    Register(kSetIsDestroyable, &CQVVirtualMachineCommands::ExecuteCommandSetIsDestroyable);
    Register(kSpeakOneLinerConversation, &CQVVirtualMachineCommands::ExecuteCommandSpeakOneLinerConversation);
    Register(kMoveToFormationPosition, &CQVVirtualMachineCommands::ExecuteCommandMoveToFormationPosition);
}

// Turns the calling object, either to an angle in degrees or towards a point. Without a valid
// caller it does nothing and still returns 0; only a failed argument read gives an error code.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetFacing(std::int32_t command, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    const bool toPoint = command == kSetFacingPoint;
    // The argument is taken off the stack before the caller is looked at, so a missing caller does
    // not leave it behind.
    if (!PopScriptArguments(Machine(), toPoint ? "v" : "f", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSObject* const caller = GetCallerValid() == 1 ? FindServerObject(GetCaller()) : nullptr;
    if (caller == nullptr) {
        return 0;
    }
    if (!toPoint) {
        const float radians = arguments[0].real * kCommandDegreesToRadians;
        // The angle is measured from the x axis in the ground plane: 0 degrees gives (1, 0, 0) and
        // 90 degrees gives about (0, 1, 0).
        FaceDirection(*caller, Vector{std::cos(radians), std::sin(radians), 0.0f});
        return 0;
    }
    // The offset from the caller to the point. A caller at (2, 3, 0) and a point at (2, 7, 0) give
    // (0, 4, 0), which normalizes to (0, 1, 0). A difference in height stays in the direction.
    const Vector toward = arguments[0].vector - caller->GetPosition();
    // A point at the caller's own position gives a zero offset, which has no direction to
    // normalize. The caller then keeps its facing.
    if (toward.Magnitude() > 0.0f) {
        FaceDirection(*caller, toward.Normalized());
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandQueueCallerAction(std::int32_t command,
                                                                        std::int32_t argumentCount)
{
    using P = CQVSActionParameter;
    ScriptArguments arguments;
    // The spoken line takes a string; the camera turn and the wait take one float.
    if (!PopScriptArguments(Machine(), command == kActionSpeakLine ? "s" : "f", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    // A caller that takes no commands is given no work.
    CQVSObject* const caller = GetCallerValid() == 1 ? FindServerObject(GetCaller()) : nullptr;
    // The flag tested here is the one ExecuteCommandSetCommandable writes. The action is dropped,
    // not kept until the caller takes commands again.
    if (caller == nullptr || caller->commandable == 0) {
        return 0;
    }
    switch (command) {
    case kSetCameraFacing:
        // The camera turn is queued for creatures only; from a door or a placeable the command has
        // no effect. The other two actions are queued for whatever server object calls them.
        if (caller->AsServerCreature() != nullptr) {
            caller->QueueAction(kActionSendPlayerMessage, CQVSObject::kNewGroup,
                                ActionParameters(P::Int(1), P::Float(arguments[0].real * kCommandRadiansToDegrees),
                                                 P::Float(0.0f), P::Float(0.0f), P::Int(0)));
        }
        break;
    case kActionSpeakLine:
        caller->QueueAction(kActionBroadcastTextNearby, CQVSObject::kNewGroup, ActionParameters(P::Text(arguments[0].text)));
        break;
    // Of the commands registered for this handler only the wait is left, and its length is queued
    // as the script gave it.
    default:
        caller->QueueAction(kActionWait, CQVSObject::kNewGroup, ActionParameters(P::Float(arguments[0].real)));
        break;
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetObjectValue(std::int32_t command,
                                                                     std::int32_t argumentCount)
{
    const ObjectSetting* const row = FindCommandRow(kObjectSettings, command);
    ScriptArguments arguments;
    // The row is tested first because its signature is read in the same condition. A number
    // without a row is reported like a failed argument read.
    if (row == nullptr || !PopScriptArguments(Machine(), row->signature, kAllScriptArguments, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    // A row that finds no matching object changes nothing, and the command still returns 0.
    row->apply(arguments);
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetCommandable(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // The default target is the caller and must be set before the read, which leaves arguments the
    // script did not pass as they are. With one argument a script therefore changes the object it
    // runs on.
    arguments[1].object = GetCaller();
    if (!PopScriptArguments(Machine(), "io", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    if (CQVSObject* const target = FindServerObject(arguments[1].object)) {
        // Reduced to 0 or 1, so passing 7 stores 1.
        target->commandable = arguments[0].integer != 0 ? 1 : 0;
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetListenPattern(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // All three arguments are required: the listener, the pattern's text and the number that goes
    // with it.
    if (!PopScriptArguments(Machine(), "osi", 3, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    if (CQVSObject* const listener = FindServerObject(arguments[0].object)) {
        listener->AddListenExpression(arguments[1].text, arguments[2].integer);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetIsDestroyable(std::int32_t, std::int32_t argumentCount)
{
    // Only what the script passed is taken: raiseable defaults to 1,
    // selectable-when-dead to 0.
    ScriptArguments arguments;
    // Must come before the read, or it would overwrite a value the script passed. A script giving
    // one argument gets raisable 1.
    arguments[1].integer = 1;
    if (!PopScriptArguments(Machine(), "iii", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSObject* const caller = FindServerObject(GetCaller());
    if (caller == nullptr) {
        return 0;
    }
    const bool destroyable = arguments[0].integer != 0;
    // The three flags are stored for a caller of whatever kind, before the tests below that
    // concern dead creatures.
    caller->destroyable = destroyable ? 1 : 0;
    caller->raisable = arguments[1].integer;
    caller->selectableWhenDead = arguments[2].integer;
    CQVSCreature* const creature = caller->AsServerCreature();
    // Only a creature that is already dead, was just made destroyable and is not under player
    // control goes on. For the others the flags are the whole effect, so a living creature gets no
    // decay event from this call.
    if (!destroyable || creature == nullptr || creature->IsDead() == 0 || creature->IsPlayerControlled()) {
        return 0;
    }
    creature->SetAttentionTarget(kInvalidObjectId, 1);
    // A player character loses its attention target above but is never scheduled for destruction
    // here.
    if (creature->GetStatistics().IsPC == 0) {
        if (CQVSAIMaster* const master = GetServerAIMaster()) {
            // The event is filed with the creature's id rather than a pointer, and falls due 3000
            // milliseconds from now, so the body is still there when this command returns.
            master->ScheduleEventAfter(0, kDestroyDelayMs, creature->GetId(), creature->GetId(),
                                       kEventDestroyObject, nullptr);
        }
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSpeakOneLinerConversation(std::int32_t,
                                                                                std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // No argument is required. Whatever the script leaves out keeps the value a fresh
    // ScriptArguments holds.
    if (!PopScriptArguments(Machine(), "so", 0, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSObject* const caller = GetCallerValid() == 1 ? FindServerObject(GetCaller()) : nullptr;
    if (caller != nullptr) {
        caller->SpeakOneLiner(arguments[0].text, arguments[1].object);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandMoveToFormationPosition(std::int32_t,
                                                                              std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // All four arguments are required. The first is the object to gather round and the second is
    // the creature that moves.
    if (!PopScriptArguments(Machine(), "ooii", 4, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    if (CQVSCreature* const creature = FindServerCreature(arguments[1].object)) {
        // The move is queued on the named creature, which need not be the caller. When the id is
        // not a creature, nothing is queued.
        creature->QueueMoveToPointAroundObject(arguments[0].object, arguments[2].integer, arguments[3].integer);
    }
    return 0;
}
