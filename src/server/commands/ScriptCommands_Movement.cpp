// Engine commands that make the caller walk, run, flee, jump or follow. Each
// checks the caller and its arguments and puts one or two actions on the
// caller's queue; the action runner does the walking later. A walk to a
// point always goes through the creature's move request, which also clears
// what the creature was attending to.
#include "exobase/Vector.h"
#include "game/CQVParty.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSObject.h"
#include "server/world/CQVSQueuedAction.h"

using namespace ScriptVm;

namespace {

// Puts actions on creatures' queues in answer to script commands, with one handler often serving
// two command numbers. A handler that takes arguments pops them before it looks at the caller, so
// they are consumed even when nothing gets queued. A failed pop returns kCommandArgumentFailed,
// while an unfit caller or a missing target returns 0 and leaves the queue alone. Handlers shared
// by two commands use the command number to pick the argument signature or the end of the queue.
// Walks to a point are packed into a MoveRequest, and some are followed by a second action in the
// same group that finishes the approach or the flight.
constexpr std::int32_t kActionRandomWalkCommand = 20;
constexpr std::int32_t kActionMoveToLocationCommand = 21;
constexpr std::int32_t kActionMoveToObjectCommand = 22;
constexpr std::int32_t kActionMoveAwayFromObjectCommand = 23;
constexpr std::int32_t kActionFollowCommand = 167;
constexpr std::int32_t kActionJumpToObjectCommand = 196;
constexpr std::int32_t kActionJumpToLocationCommand = 214;
constexpr std::int32_t kActionJumpToLocationAtFrontCommand = 313;
constexpr std::int32_t kActionMoveAwayFromLocationCommand = 360;
constexpr std::int32_t kActionMoveToLocationWithTimeoutCommand = 382;
constexpr std::int32_t kActionMoveToObjectWithTimeoutCommand = 383;
constexpr std::int32_t kActionJumpToObjectAtFrontCommand = 385;
constexpr std::int32_t kActionFollowLeaderCommand = 730;

// Defaults of the optional arguments.
constexpr float kDefaultRange = 1.0f;
constexpr float kDefaultFleeDistance = 40.0f;
constexpr float kDefaultTimeout = 30.0f;
constexpr std::int32_t kDefaultJumpFlag = 1;
// The tries a flee gets to find its way before it gives up.
constexpr std::int32_t kFleeRetries = 10;
// The search radius a jump to a point is given.
constexpr float kJumpSearchRadius = 20.0f;

using P = CQVSActionParameter;

// The argument's int, or the default when the script did not pass it.
std::int32_t IntOr(const ScriptArgument& argument, std::int32_t fallback)
{
    // Only a missing argument takes the default; a passed zero is kept. A jump flag left out
    // becomes 1, but one passed as 0 stays 0.
    return argument.passed ? argument.integer : fallback;
}

float FloatOr(const ScriptArgument& argument, float fallback)
{
    return argument.passed ? argument.real : fallback;
}

// Any nonzero value counts as commandable, so the field is not limited to 0 and 1 here.
bool IsCommandable(const CQVSObject& object)
{
    return object.commandable != 0;
}

// The queue position of a command that has an at-front form.
void QueueOn(CQVSObject& object, bool atFront, std::int32_t type, std::vector<CQVSActionParameter> parameters)
{
    // Both ends use kNewGroup, so the action stands as a group of its own and does not join
    // whatever is queued beside it. Only one branch runs, so the parameters are moved out once.
    if (atFront) {
        object.QueueActionAtFront(type, CQVSObject::kNewGroup, std::move(parameters));
    } else {
        object.QueueAction(type, CQVSObject::kNewGroup, std::move(parameters));
    }
}

// Where a party member follows to: the point the client's formation keeps
// for its slot, drawn back by the formation's spacing; false outside it.
bool FormationGoal(ObjectId member, Vector& goal)
{
    // The goal is written only when every step succeeds. ExecuteCommandActionFollow ignores the
    // result and relies on this: on false, its own goal must still be intact.
    CServerClientLink* const link = GetServerClientLink();
    // Without a client link there is no party to ask, so a missing link and a missing party end in
    // the same false below.
    CQVParty* const party = link != nullptr ? link->GetClientParty() : nullptr;
    if (party == nullptr) {
        return false;
    }
    // A local point takes the answer, so a failed GetFormationPoint cannot leave the caller's goal
    // half changed.
    Vector point;
    // The party is asked with client ids, so the server id has to be converted before its slot can
    // be looked up.
    if (!party->GetFormationPoint(party->IndexOfMember(ServerToClientObjectId(member)), point)) {
        return false;
    }
    goal = point;
    goal.y -= party->GetSpacing();
    return true;
}

} // namespace

// Ties each command number to its handler. Paired numbers, such as 21 and 382 or 196 and 385,
// share one handler, which compares the number it is given with one of the two; a further number
// on the same handler would fall into the "other" branch.
void CQVVirtualMachineCommands::RegisterMovementCommands()
{
    Register(kActionRandomWalkCommand, &CQVVirtualMachineCommands::ExecuteCommandActionRandomWalk);
    Register(kActionMoveToLocationCommand, &CQVVirtualMachineCommands::ExecuteCommandActionMoveToLocation);
    Register(kActionMoveToLocationWithTimeoutCommand, &CQVVirtualMachineCommands::ExecuteCommandActionMoveToLocation);
    Register(kActionMoveToObjectCommand, &CQVVirtualMachineCommands::ExecuteCommandActionMoveToObject);
    Register(kActionMoveToObjectWithTimeoutCommand, &CQVVirtualMachineCommands::ExecuteCommandActionMoveToObject);
    Register(kActionMoveAwayFromObjectCommand, &CQVVirtualMachineCommands::ExecuteCommandActionMoveAwayFromObject);
    Register(kActionFollowCommand, &CQVVirtualMachineCommands::ExecuteCommandActionFollow);
    Register(kActionJumpToObjectCommand, &CQVVirtualMachineCommands::ExecuteCommandActionJumpToObject);
    Register(kActionJumpToObjectAtFrontCommand, &CQVVirtualMachineCommands::ExecuteCommandActionJumpToObject);
    Register(kActionJumpToLocationCommand, &CQVVirtualMachineCommands::ExecuteCommandActionJumpToLocation);
    Register(kActionJumpToLocationAtFrontCommand, &CQVVirtualMachineCommands::ExecuteCommandActionJumpToLocation);
    Register(kActionMoveAwayFromLocationCommand, &CQVVirtualMachineCommands::ExecuteCommandActionMoveAwayFromLocation);
    Register(kActionFollowLeaderCommand, &CQVVirtualMachineCommands::ExecuteCommandActionFollowLeader);
}

// This command has no arguments, so nothing is popped.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionRandomWalk(std::int32_t, std::int32_t)
{
    CQVSObject* const caller = FindValidCaller(*this);
    // The area is tested as well as the caller because the action stores the area id beside the
    // position; a caller outside any area gets no walk.
    if (caller != nullptr && caller->LookUpArea() != nullptr && IsCommandable(*caller)) {
        const Vector& at = caller->GetPosition();
        caller->QueueAction(kActionRandomWalk, CQVSObject::kNewGroup,
                            ActionParameters(P::Float(at.x), P::Float(at.y), P::Float(at.z),
                                             P::Object(caller->GetAreaId())));
    }
    return 0;
}

// Serves the plain walk and the one with a timeout. Command 21 with only a location gives run 0
// and timeout 0; command 382 with only a location gives run 0 and timeout 30.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionMoveToLocation(std::int32_t command,
                                                                           std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // The signature has to match the command, since it decides what is popped. Only the location
    // is required; the rest may be left out.
    if (!PopScriptArguments(Machine(), command == kActionMoveToLocationCommand ? "li" : "lif", 1, argumentCount,
                            arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSObject* const caller = FindValidCaller(*this);
    CQVSCreature* const creature = caller != nullptr ? caller->AsServerCreature() : nullptr;
    if (creature == nullptr || creature->LookUpArea() == nullptr) {
        return 0;
    }
    CQVSCreature::MoveRequest move;
    move.point = arguments[0].location.position;
    // Only the position is taken from the location. The walk is always set in the area the
    // creature is in now, which is why a creature without an area was turned away above.
    move.areaId = creature->GetAreaId();
    move.run = IntOr(arguments[1], 0);
    // The third argument is read only for the timeout form, because the signature "li" has no such
    // argument.
    move.timeout = command == kActionMoveToLocationCommand ? 0.0f : FloatOr(arguments[2], kDefaultTimeout);
    creature->QueueMoveToPoint(CQVSObject::kNewGroup, move);
    return 0;
}

// Queues a walk to the target's position and then, in the same group, an action that closes in on
// the object by its id. The first carries the point as it is now, the second only the id and the
// distances.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionMoveToObject(std::int32_t command,
                                                                         std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), command == kActionMoveToObjectCommand ? "oif" : "oiff", 1, argumentCount,
                            arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSObject* const caller = FindValidCaller(*this);
    CQVSCreature* const creature = caller != nullptr ? caller->AsServerCreature() : nullptr;
    const ObjectId targetId = arguments[0].object;
    CQVSObject* const target = FindServerObject(targetId);
    // The target is looked up before the approach distance is asked for, so an id that names
    // nothing ends here with no action queued.
    if (creature == nullptr || !IsCommandable(*creature) || target == nullptr) {
        return 0;
    }
    // The walk stops at the range asked for, but never nearer than the
    // target's kind lets a mover stand.
    Vector point;
    // Only the distance is used from the call below. The point it fills is not read again, since
    // the walk heads for the target's own position and the range makes it stop short.
    float approach = 0.0f;
    creature->GetApproachPoint(targetId, point, approach, 0);
    const float range = FloatOr(arguments[2], kDefaultRange);
    // The larger value wins. A range of 1 with an approach distance of 2.5 stops at 2.5, while a
    // range of 5 stops at 5.
    const float stop = range > approach ? range : approach;
    if (target->LookUpArea() == nullptr) {
        return 0;
    }
    const std::int32_t run = IntOr(arguments[1], 0);
    CQVSCreature::MoveRequest move;
    move.point = target->GetPosition();
    // This is the target's area, not the creature's, so the request may name an area other than
    // the one the creature stands in.
    move.areaId = target->GetAreaId();
    move.goalObject = targetId;
    move.run = run;
    move.range = stop;
    move.timeout = command == kActionMoveToObjectCommand ? 0.0f : FloatOr(arguments[3], kDefaultTimeout);
    creature->QueueMoveToPoint(CQVSObject::kNewGroup, move);
    // Must come after the move request: kCurrentGroup attaches this action to the walk just
    // queued, so the two belong together.
    creature->QueueAction(kActionMoveToObjectInRange, CQVSObject::kCurrentGroup,
                          ActionParameters(P::Object(targetId), P::Int(run), P::Float(stop), P::Float(stop),
                                           P::Int(1)));
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionMoveAwayFromObject(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oif", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSObject* const caller = FindValidCaller(*this);
    CQVSCreature* const creature = caller != nullptr ? caller->AsServerCreature() : nullptr;
    // The object has to exist when the command runs, but the action stores just its id, not a
    // pointer.
    if (creature == nullptr || !IsCommandable(*creature) || FindServerObject(arguments[0].object) == nullptr) {
        return 0;
    }
    // With only the object given, the creature walks rather than runs (0), the distance is 40 and
    // there are 10 tries.
    creature->QueueAction(kActionMoveAwayFromObject, CQVSObject::kCurrentGroup,
                          ActionParameters(P::Object(arguments[0].object), P::Int(IntOr(arguments[1], 0)),
                                           P::Float(FloatOr(arguments[2], kDefaultFleeDistance)),
                                           P::Int(kFleeRetries)));
    return 0;
}

// Both arguments are required, so the distance is read without a default. The caller only has to
// be a creature; neither its area nor its commandable state is tested.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionFollow(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "of", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    const ObjectId targetId = arguments[0].object;
    CQVSCreature* const creature = FindServerCreature(GetCaller());
    CQVSObject* const target = targetId != kInvalidObjectId ? FindServerObject(targetId) : nullptr;
    if (creature == nullptr || target == nullptr) {
        return 0;
    }
    // The fallback goal lies the given distance along the target's facing. For a target at (10, 5,
    // 0) facing (0, 1, 0), a distance of 2 gives (10, 7, 0) and -2 gives (10, 3, 0), behind it.
    Vector goal = target->GetPosition() + target->GetOrientation() * arguments[1].real;
    // A party member with a formation point has the goal replaced, and the distance argument then
    // has no effect. For others the call changes nothing.
    FormationGoal(creature->GetId(), goal);
    const Vector& from = creature->GetPosition();
    // The first walk goes in ahead of the follow action, so the creature has a goal to head for
    // before following starts. It also records where the creature stood, in x and y only.
    creature->QueueAction(kActionFollowPartyLeader, CQVSObject::kNewGroup,
                          ActionParameters(P::Object(targetId), P::Int(1), P::Float(goal.x), P::Float(goal.y),
                                           P::Int(0), P::Float(from.x), P::Float(from.y)));
    // The follow action queues itself and the walk again each time it
    // runs, so the follow lasts until the queue is cleared.
    creature->QueueAction(kActionStartFollowing, CQVSObject::kNewGroup,
                          ActionParameters(P::Object(targetId), P::Int(1), P::Float(goal.x), P::Float(goal.y)));
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionJumpToObject(std::int32_t command,
                                                                         std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oi", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    // The target need not exist yet: the jump looks for it when it runs.
    CQVSCreature* const creature = FindServerCreature(GetCaller());
    // No area is asked for here, unlike the jump to a location, whose action has to carry an area
    // id.
    if (creature != nullptr && IsCommandable(*creature)) {
        QueueOn(*creature, command == kActionJumpToObjectAtFrontCommand, kActionJumpToObject,
                ActionParameters(P::Object(arguments[0].object), P::Int(IntOr(arguments[1], kDefaultJumpFlag))));
    }
    return 0;
}

// Both forms queue the same action with the same parameters; 313 puts it at the front of the queue
// and 214 at the back.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionJumpToLocation(std::int32_t command,
                                                                           std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "li", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSObject* const caller = FindValidCaller(*this);
    CQVSCreature* const creature = caller != nullptr ? caller->AsServerCreature() : nullptr;
    if (creature == nullptr || !IsCommandable(*creature) || creature->LookUpArea() == nullptr) {
        return 0;
    }
    const CQVSLocation& where = arguments[0].location;
    // The landing area is the creature's own, not one read from the location. Of the facing only x
    // and y are passed on.
    QueueOn(*creature, command == kActionJumpToLocationAtFrontCommand, kActionJumpToPoint,
            ActionParameters(P::Float(where.position.x), P::Float(where.position.y), P::Float(where.position.z),
                             P::Object(creature->GetAreaId()), P::Int(IntOr(arguments[1], kDefaultJumpFlag)),
                             P::Float(kJumpSearchRadius), P::Float(where.orientation.x),
                             P::Float(where.orientation.y)));
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionMoveAwayFromLocation(std::int32_t,
                                                                                 std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "lif", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSObject* const caller = FindValidCaller(*this);
    CQVSCreature* const creature = caller != nullptr ? caller->AsServerCreature() : nullptr;
    // Folds three tests into one pointer: it is null for a caller that is no creature, for one
    // that may not be commanded and for one outside any area.
    CQVSArea* const area = creature != nullptr && creature->commandable == 1 ? creature->LookUpArea() : nullptr;
    if (area == nullptr) {
        return 0;
    }
    const Vector& from = arguments[0].location.position;
    const std::int32_t run = IntOr(arguments[1], 0);
    // The test below compares squares, which spares a square root. With the default of 40 the
    // limit is 1600: a creature 30 away (900) flees, one 50 away (2500) does not, and one at
    // exactly 40 still flees because the comparison is strict.
    const float distance = FloatOr(arguments[2], kDefaultFleeDistance);
    // A creature already that far away has nothing to flee.
    if (DistanceSquared(creature->GetPosition(), from) > distance * distance) {
        return 0;
    }
    CQVSCreature::MoveRequest move;
    // The area picks the point, using the creature's own path search, so this needs the area found
    // above.
    move.point = area->FindPointAwayFrom(creature->GetPosition(), from, &creature->GetPathSearch(), distance);
    move.areaId = creature->GetAreaId();
    move.run = run;
    move.approachStraight = 1;
    creature->QueueMoveToPoint(CQVSObject::kNewGroup, move);
    // Joins the group of the walk above, so it must be queued second. It keeps the point fled from
    // and the distance, not the chosen goal, which gives a retry what it needs to choose again.
    creature->QueueAction(kActionMoveAwayFromPoint, CQVSObject::kCurrentGroup,
                          ActionParameters(P::Float(from.x), P::Float(from.y), P::Float(from.z), P::Int(run),
                                           P::Float(distance), P::Int(kFleeRetries)));
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionFollowLeader(std::int32_t, std::int32_t)
{
    CQVSObject* const caller = FindValidCaller(*this);
    CQVSCreature* const creature = caller != nullptr ? caller->AsServerCreature() : nullptr;
    // Only a player-controlled creature gets an action, and that action carries no parameters. For
    // other callers the command succeeds without effect.
    if (creature != nullptr && IsCommandable(*creature) && creature->IsPlayerControlled()) {
        creature->QueueAction(kActionHoldForPlayerCreature, CQVSObject::kNewGroup, {});
    }
    return 0;
}
