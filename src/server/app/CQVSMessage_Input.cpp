// The player's commands ('p' 6): each minor turns into actions on the
// queue of the creature the player controls, a direct change (pause,
// facing, an effect removed) or a reply. Coordinates from the client are
// checked finite before they reach a path search, a step or a facing.
#include <cmath>

#include "server/app/CQVSMessage.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVServerInfo.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSQueuedAction.h"

namespace {

using P = CQVSActionParameter;

// Turns each input message into work for the creature the player controls. HandleInput finds that
// creature and either deals with the minor itself or passes it to a handler for the longer
// commands. Every path reads its fields in wire order and checks the read before acting on them;
// most movement and object commands then call PrepareForPlayerCommand and queue an action. Two
// pieces of state link separate messages: the creature's playerMove record, which recognises a
// repeated destination, and the parameters of a queued directional walk, which the stop command
// edits.
constexpr float kSameDestinationSquared = 0.01f;
// The square of 1.5, since it is compared with a squared distance.
constexpr float kCombatStepRangeSquared = 2.25f;
constexpr std::int32_t kCombatStepMs = 500;
// The cosine of 45 degrees, rounded: a direction within that angle of the line to the target
// counts as toward it.
constexpr float kStepAlignment = 0.707f;
constexpr std::uint8_t kPriorityFighting = 2;
constexpr std::uint8_t kPriorityContinuing = 1;
constexpr std::int32_t kStepToward = 2;
constexpr std::int32_t kStepAway = 3;
constexpr std::int32_t kStepLeft = 4;
constexpr std::int32_t kStepRight = 5;
// The door code the client sends for a door it shows closed (its closed
// animation): the door is opened; any other code uses it, which closes it.
constexpr std::uint16_t kCodeDoorShownClosed = 10021;
constexpr std::uint32_t kActivityBusy = 8;
constexpr std::uint8_t kSkillSecurity = 1;
constexpr std::uint8_t kExamineTrapSubCode = 102;
constexpr std::int32_t kFeedbackNotCommandable = 213;
constexpr std::int32_t kFeedbackItemUseFailed = 23;
constexpr std::uint16_t kEffectHeldInPlace = 59;
constexpr std::uint16_t kEffectRemovable = 62;
// These three are bits of one flags byte and can be combined: 3 means that a target and a point
// both follow.
constexpr std::uint8_t kSpellSkipFlag = 0x4;
constexpr std::uint8_t kSpellHasTarget = 0x1;
constexpr std::uint8_t kSpellHasPoint = 0x2;
constexpr std::uint8_t kModeApproach = 5;
// Counts from 0 through the parameters HandleInputMoveInDirection queues: x, y, two client values
// and the flags are 0 to 4, keep-going is 5 and the new-command flag 6. The two places have to
// change together.
constexpr std::uint32_t kKeepGoingParameter = 5;

// A client's coordinate that is not finite counts as 0.
float Finite(float value)
{
    // A NaN compares false with every limit, so it would pass through the distance tests unnoticed
    // if it were let in.
    return std::isfinite(value) ? value : 0.0f;
}

// Each coordinate is judged alone: (NaN, 4, 2) becomes (0, 4, 2).
Vector FiniteVector(float x, float y, float z)
{
    return Vector{Finite(x), Finite(y), Finite(z)};
}

// Left squared to spare the root; its limits have to be squares too.
float SquaredDistance(const Vector& a, const Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Two equal points give the zero vector, as the division is skipped for a length of 0.
Vector UnitToward(const Vector& from, const Vector& to)
{
    Vector d{to.x - from.x, to.y - from.y, to.z - from.z};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length > 0.0f) {
        d = Vector{d.x / length, d.y / length, d.z / length};
    }
    return d;
}

// Null counts as not commandable, so a caller that has passed this test can use the pointer
// without another check.
bool Commandable(const CQVSObject* object)
{
    return object != nullptr && object->commandable == 1;
}

} // namespace

// Compares the direction to the clicked point with the direction to the target and names the step
// that fits: toward, away, left or right.
std::int32_t CQVSMessage::CombatStepCode(const Vector& creature, const Vector& target, const Vector& point)
{
    const Vector d1 = UnitToward(creature, target);
    const Vector d2 = UnitToward(creature, point);
    const float s = d2.x * d1.x + d2.y * d1.y + d1.z * d1.z;
    if (s >= kStepAlignment) {
        return kStepToward;
    }
    if (s <= -kStepAlignment) {
        return kStepAway;
    }
    // The sign of the flat cross product tells the side. With the target along (1, 0) and the
    // point along (0, 1) it is 1 * 1 - 0 * 0 = 1, a step to the left; a point along (0, -1) gives
    // -1, to the right.
    const float crossZ = d1.x * d2.y - d1.y * d2.x;
    return crossZ >= 0.0f ? kStepLeft : kStepRight;
}

// The three reads are separate statements because C++ does not fix the order in which call
// arguments are evaluated; inside the call, x and z could change places.
Vector CQVSMessage::ReadInputPoint()
{
    const float x = ReadFloat(32);
    const float y = ReadFloat(32);
    const float z = ReadFloat(32);
    return FiniteVector(x, y, z);
}

// A strict check also refuses bytes left over after the last field; a lenient one refuses only a
// payload that ran short.
bool CQVSMessage::InputReadFailed(bool strict) const
{
    return IsReadPastEnd() || (strict && HasUnreadData());
}

// The result is not a success flag: several commands return false after doing their work, such as
// a skill use or a stack split.
bool CQVSMessage::HandleInput(CQVSPlayer& player, std::uint8_t minor)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || IsReadPastEnd()) {
        return false;
    }
    // Both may be null, and a controlled object that is no creature leaves only the second one
    // null. Each case tests the one it uses.
    CQVSObject* const controlled = server->FindServerObject(player.GetControlledObject());
    CQVSCreature* const creature = server->FindCreature(player.GetControlledObject());
    switch (minor) {
    case kInputMoveToPoint:
        return HandleInputMoveToPoint(player, controlled, creature);
    case kInputMoveInDirection:
        return HandleInputMoveInDirection(controlled, creature);
    case kInputAttack: {
        const ObjectId target = ReadObjectId();
        const std::uint16_t code = ReadUInt16(16);
        if (InputReadFailed(true) || creature == nullptr) {
            return false;
        }
        // The attack code travels twice, as its own argument and as the first of the eight further
        // values; the other seven stay 0.
        std::array<std::int32_t, 8> further{};
        further[0] = code;
        creature->RequestAttack(target, code, 0, 0, 1, 0, 0, further);
        // If the request did not make this the current attack target, it is noted as the requested
        // one.
        if (creature->attackTarget != target) {
            creature->requestedAttackTarget = target;
        }
        return true;
    }
    case kInputDoor: {
        const ObjectId door = ReadObjectId();
        const std::uint16_t code = ReadUInt16(16);
        if (InputReadFailed(true) || creature == nullptr) {
            return false;
        }
        // Preparation happens even for a creature that cannot be commanded; only the queueing
        // depends on that.
        creature->PrepareForPlayerCommand(CQVSCreature::kCommandObject);
        if (Commandable(creature)) {
            creature->QueueAction(code == kCodeDoorShownClosed ? kActionOpenDoor : kActionUseObject, CQVSObject::kNewGroup,
                                  ActionParameters(P::Object(door), P::Int(0)));
        }
        return true;
    }
    case kInputAnimation: {
        const std::uint16_t animation = ReadUInt16(16);
        const ObjectId object = ReadObjectId();
        const Vector point = ReadInputPoint();
        if (InputReadFailed(true) || !Commandable(creature)) {
            return false;
        }
        // A busy creature drops what it has queued, so the animation does not wait behind it.
        if (creature->HasActivityFlag(kActivityBusy)) {
            creature->ClearActionQueue(1);
        }
        // Built anew at each use, as the two paths below queue the same animation in different
        // ways.
        const auto animationParameters = [animation] {
            return ActionParameters(P::Int(animation), P::Float(1.0f), P::Float(0.0f), P::Int(1));
        };
        // An animation aimed at the creature itself needs no turn, so it goes to the front of the
        // queue.
        if (object == creature->GetId()) {
            creature->QueueActionAtFront(kActionPlayAnimation, CQVSObject::kNewGroup, animationParameters());
            return true;
        }
        // With no object the creature turns to the point. The point is part of every such message
        // and is read even when an object is named.
        if (object == kInvalidObjectId) {
            creature->QueueAction(kActionFacePoint, CQVSObject::kNewGroup,
                                  ActionParameters(P::Float(point.x), P::Float(point.y), P::Float(point.z)));
        } else {
            creature->QueueAction(kActionFaceObject, CQVSObject::kNewGroup, ActionParameters(P::Object(object)));
        }
        // Queued in the current group, so that it belongs with the turn queued just before it.
        creature->QueueAction(kActionPlayAnimation, CQVSObject::kCurrentGroup, animationParameters());
        return true;
    }
    case kInputExamine: {
        const ObjectId object = ReadObjectId();
        if (InputReadFailed(true) || creature == nullptr) {
            return false;
        }
        return HandleInputExamine(player, *creature, object);
    }
    case kInputCombatFeat: {
        const std::uint16_t feat = ReadUInt16(16);
        // Not used, but it has to be read: the target's id comes after it.
        ReadUInt16(16);
        const ObjectId target = ReadObjectId();
        // A creature that stands in no area uses no feat.
        if (InputReadFailed(true) || creature == nullptr || creature->GetAreaId() == kInvalidObjectId) {
            return false;
        }
        creature->UseFeat(feat, 0, target);
        return true;
    }
    case kInputUseSkill: {
        const std::uint8_t skill = ReadUInt8(8);
        const std::uint8_t subCode = ReadUInt8(8);
        const ObjectId target = ReadObjectId();
        const Vector point = ReadInputPoint();
        if (InputReadFailed(true) || creature == nullptr) {
            return false;
        }
        creature->UseSkill(skill, subCode, target, point, 0, kInvalidObjectId, 0);
        return false;
    }
    case kInputTalkTo: {
        const ObjectId target = ReadObjectId();
        if (InputReadFailed(false) || creature == nullptr) {
            return false;
        }
        creature->PrepareForPlayerCommand(CQVSCreature::kCommandReplace);
        // A creature at level 0 is raised to 1 before the conversation is queued.
        if (creature->aiLevel == 0 && server->GetAIMaster() != nullptr) {
            server->GetAIMaster()->ChangeObjectLevel(creature, 1);
        }
        creature->QueueAction(kActionStartConversation, CQVSObject::kNewGroup,
                              ActionParameters(P::Object(target), P::Text(CExoText("")), P::Int(0), P::Int(1),
                                               P::Int(0), P::Object(kInvalidObjectId)));
        return true;
    }
    case kInputUseItem:
        return HandleInputUseItem(player, creature);
    case kInputMode: {
        const std::uint8_t mode = ReadUInt8(8);
        // The target is on the wire for mode 5 alone. The strict check below holds both forms to
        // that: mode 5 without an id runs short, and another mode with one has data left over.
        const ObjectId target = mode == kModeApproach ? ReadObjectId() : kInvalidObjectId;
        if (InputReadFailed(true) || !Commandable(creature)) {
            return false;
        }
        // A target that is the creature itself or no creature at all skips the approach, but the
        // mode is toggled all the same.
        if (mode == kModeApproach && target != creature->GetId() && server->FindCreature(target) != nullptr) {
            creature->RequestApproach(target);
        }
        creature->ToggleMode(mode);
        return false;
    }
    case kInputUsePlaceable: {
        const ObjectId placeable = ReadObjectId();
        if (InputReadFailed(true) || creature == nullptr) {
            return false;
        }
        creature->PrepareForPlayerCommand(CQVSCreature::kCommandObject);
        if (Commandable(creature)) {
            creature->QueueAction(kActionUsePlaceable, CQVSObject::kNewGroup, ActionParameters(P::Object(placeable)));
        }
        return true;
    }
    case kInputOpenLock: {
        const ObjectId object = ReadObjectId();
        const ObjectId tool = ReadObjectId();
        if (InputReadFailed(true) || !Commandable(creature)) {
            return false;
        }
        creature->PrepareForPlayerCommand(CQVSCreature::kCommandObject);
        // A tool named with the lock must be the creature's own.
        const CQVSItem* const toolItem = server->FindItem(tool);
        // A tool the creature does not carry is replaced by the invalid id; the attempt on the
        // lock is still queued, without it.
        const ObjectId ownTool = toolItem != nullptr && creature->CarriesItem(*toolItem) ? tool : kInvalidObjectId;
        // An object that is not locked, or is neither a door nor a placeable, queues nothing and
        // is still answered with true.
        if (const CQVSDoor* const door = server->FindDoor(object); door != nullptr && door->lock.locked != 0) {
            creature->QueueOpenLockAction(object, ownTool, 0);
        } else if (const CQVSPlaceable* const box = server->FindPlaceable(object); box != nullptr && box->lock.locked != 0) {
            creature->QueueOpenLockAction(object, kInvalidObjectId, 0);
        }
        return true;
    }
    case kInputRest:
        if (InputReadFailed(false) || creature == nullptr) {
            return false;
        }
        // The creature is known to exist here, so this is about its commandable flag. It tells the
        // player why nothing happens, while a busy creature passes over the request without a
        // word.
        if (!Commandable(creature)) {
            creature->NotifyFeedback(kFeedbackNotCommandable, nullptr);
        } else if (!creature->HasActivityFlag(kActivityBusy)) {
            creature->RequestRest();
        }
        return false;
    case kInputLock: {
        const ObjectId object = ReadObjectId();
        if (InputReadFailed(true) || !Commandable(creature)) {
            return false;
        }
        creature->PrepareForPlayerCommand(CQVSCreature::kCommandObject);
        const CQVSDoor* const door = server->FindDoor(object);
        const CQVSPlaceable* const box = server->FindPlaceable(object);
        // The reverse of opening a lock: only what is unlocked now can be locked.
        if ((door != nullptr && door->lock.locked == 0) || (box != nullptr && box->lock.locked == 0)) {
            creature->QueueLockAction(object);
        }
        return true;
    }
    case kInputUnused16:
        // Reads 1 + 4 + 1 + 1 + 1 = 8 bytes and drops them. The comma operator runs the reads from
        // left to right.
        ReadUInt8(8), ReadUInt32(32), ReadUInt8(8), ReadUInt8(8), ReadUInt8(8);
        return false;
    case kInputUnused17:
        ReadUInt8(8), ReadUInt8(8), ReadUInt8(8);
        return false;
    case kInputCastSpell:
        return HandleInputCastSpell(creature);
    case kInputCancelGroup: {
        // Read past to reach the group number behind it.
        ReadUInt16(16);
        const std::uint16_t group = ReadUInt16(16);
        if (!InputReadFailed(false) && creature != nullptr) {
            creature->CancelActionGroup(group);
        }
        return false;
    }
    case kInputDebugInfo: {
        // Only the server's cheat switch lets a player look inside objects.
        const ObjectId object = ReadObjectId();
        if (InputReadFailed(false) || server->GetCheatsEnabled() == 0) {
            return false;
        }
        return SendDebugInfo(player.GetPlayerId(), object);
    }
    case kInputMergeStacks:
        return HandleInputMergeStacks(player, creature);
    case kInputSplitStack: {
        const ObjectId itemId = ReadObjectId();
        const std::uint16_t count = ReadUInt16(16);
        CQVSItem* const item = server->FindItem(itemId);
        // Only a stack the creature carries is split, and the item is not touched until the read
        // has been checked.
        if (!InputReadFailed(false) && Commandable(creature) && item != nullptr && creature->CarriesItem(*item)) {
            creature->SplitItemStack(item, count);
        }
        return false;
    }
    case kInputTogglePause:
        // The toggle counts only from a creature that is in an area, and only while the server's
        // pause option is on.
        if (!InputReadFailed(false) && creature != nullptr && creature->GetAreaId() != kInvalidObjectId &&
            server->GetServerOptions() != nullptr && server->GetServerOptions()->pauseAndPlay != 0) {
            server->TogglePause(CServerAppCore::kPlayerPause);
        }
        return false;
    case kInputSetPause: {
        const bool on = ReadBool();
        if (!InputReadFailed(true)) {
            // Sets the player's pause bit to the value sent, where the toggle command turns it
            // over.
            server->ChangePauseBit(CServerAppCore::kPlayerPause, on);
        }
        return false;
    }
    case kInputMarkPlayer:
        // The value makes no difference: the flag becomes 1 for true and false alike.
        ReadBool();
        if (!InputReadFailed(false)) {
            player.markedFlag = 1;
        }
        return false;
    case kInputFacing: {
        const float x = Finite(ReadFloat(32));
        const float y = Finite(ReadFloat(32));
        // Works on the controlled object, which need not be a creature. One that is dead or a
        // downed party member keeps its facing.
        if (InputReadFailed(false) || !Commandable(controlled) || controlled->IsDead() != 0 ||
            CQVSCreature::IsDownedPartyMember(controlled) != 0) {
            return false;
        }
        const float length = std::sqrt(x * x + y * y);
        // Scaled to length 1 on the flat: (3, 4) has length 5 and becomes (0.6, 0.8, 0). A
        // direction of almost no length cannot be divided by and falls back to (1, 0, 0).
        const Vector facing = length < 1e-9f ? Vector{1.0f, 0.0f, 0.0f} : Vector{x / length, y / length, 0.0f};
        controlled->SetOrientation(facing);
        return false;
    }
    case kInputRemoveEffect: {
        const ObjectId targetId = ReadObjectId();
        CQVSCreature* const target = server->FindCreature(targetId);
        // Only the player's own party is touched.
        if (InputReadFailed(false) || target == nullptr || !target->IsPlayerControlled()) {
            return false;
        }
        // Takes away the first matching effect only. The loop has to end there, since a removal
        // changes the list that the index runs over.
        for (std::int32_t index = 0; index < target->GetEffectCount(); ++index) {
            if (const CGameEffectData* const effect = target->GetEffect(index); effect->type == kEffectRemovable) {
                target->RemoveGameEffectById(effect->id);
                break;
            }
        }
        return false;
    }
    case kInputCharacterFile:
        if (!InputReadFailed(false)) {
            player.SendCharacterFile(false);
        }
        return false;
    case kInputStopMoving:
        if (InputReadFailed(true) || controlled == nullptr) {
            return false;
        }
        // The walk is not taken off the queue: its keep-going value is set to 0 and the action
        // ends by itself. A head action of another type is left as it is.
        if (CQVSQueuedAction* const head = Commandable(creature) ? creature->GetHeadAction() : nullptr;
            head != nullptr && head->type == kActionMoveInDirection) {
            // Setting a parameter drops those after it: the new-command flag
            // after the keep-going one is set again, or the walk under way
            // could not read it and would end where it stands, still in its
            // walking animation.
            std::int32_t fresh = 0;
            // Read before the next line drops it; it stays 0 if the action holds no such value.
            head->GetInt(kKeepGoingParameter + 1, fresh);
            head->SetParameter(kKeepGoingParameter, P::Int(0));
            head->SetParameter(kKeepGoingParameter + 1, P::Int(fresh));
        }
        return true;
    case kInputClearQueue:
        if (InputReadFailed(false) || controlled == nullptr) {
            return false;
        }
        if (Commandable(creature)) {
            creature->ClearActionQueue(1);
        }
        return true;
    case kInputCastPower:
        return HandleInputCastPower(creature);
    case kInputTransferItem: {
        const ObjectId creatureId = ReadObjectId();
        const ObjectId item = ReadObjectId();
        const ObjectId placeable = ReadObjectId();
        const std::int32_t count = ReadInt32(32);
        // The message has to name the very creature the player controls, a count of at least 1,
        // and an item and a placeable that both exist.
        if (InputReadFailed(true) || creature == nullptr || creatureId != creature->GetId() || count < 1 ||
            server->FindItem(item) == nullptr || server->FindPlaceable(placeable) == nullptr) {
            return false;
        }
        creature->QueueGiveItemAction(item, placeable, count, 0);
        return false;
    }
    default:
        return false;
    }
}

// A valid click ends in one of three ways: a repeat of the last destination only updates the run
// code, a near point during a fight becomes a combat step, and anything else queues a walk.
bool CQVSMessage::HandleInputMoveToPoint(CQVSPlayer&, CQVSObject* controlled, CQVSCreature* creature)
{
    const ObjectId areaId = ReadObjectId();
    const Vector point = ReadInputPoint();
    const std::uint8_t runCode = ReadUInt8(8);
    const bool flagA = ReadBool();
    const bool flagB = ReadBool();
    const std::uint8_t mode = ReadUInt8(8);
    const ObjectId finalTarget = ReadObjectId();
    if (InputReadFailed(true) || controlled == nullptr || controlled->GetAreaId() == kInvalidObjectId) {
        return false;
    }
    // A controlled object that is no creature has nothing to walk with; the message is accepted
    // and ignored.
    if (creature == nullptr) {
        return true;
    }
    // The destination must be an area.
    if (FindServerArea(areaId) == nullptr) {
        return false;
    }
    CQVSCreature::PlayerMoveRecord& record = creature->playerMove;
    // The limit is a squared 0.1. A point 0.05 away gives 0.0025 and counts as the same, so the
    // walk under way is not queued anew; one 0.2 away gives 0.04 and is a new destination.
    if (record.areaId == areaId && SquaredDistance(record.point, point) < kSameDestinationSquared) {
        record.runCode = runCode;
        return true;
    }
    // Cleared before the early returns below, so that a click which queues no walk does not leave
    // the old destination behind to be taken for a repeat.
    record = CQVSCreature::PlayerMoveRecord{};
    if (mode == 1) {
        record.resetMode = 1;
    }
    // Both must hold: the point lies within 1.5 of the creature, and it is fighting. A fighting
    // creature sent farther off takes the ordinary walk.
    if (SquaredDistance(creature->GetPosition(), point) < kCombatStepRangeSquared &&
        creature->actionPriority == kPriorityFighting) {
        const CQVSObject* const target = FindServerObject(creature->actionPriorityTarget);
        if (target == nullptr) {
            return true;
        }
        CQVSCombatRound& round = creature->GetCombatRound();
        // The combat round is paused for the same 500 ms that the step takes.
        round.SetPaused(1, creature->GetId());
        round.AddPauseTime(kCombatStepMs, 0);
        creature->CombatStep(CombatStepCode(creature->GetPosition(), target->GetPosition(), point), kCombatStepMs,
                             target->GetId());
        return true;
    }
    if (!Commandable(creature)) {
        return true;
    }
    // Must come before the group is chosen, which depends on the priority.
    creature->RefreshActionPriority();
    const std::uint16_t group =
        creature->actionPriority == kPriorityContinuing ? CQVSObject::kCurrentGroup : CQVSObject::kNewGroup;
    creature->ChangeCombatMode(0, 1);
    creature->GetCombatRound().ClearPendingAttacks();
    creature->PrepareForPlayerCommand(CQVSCreature::kCommandReplace);
    CQVSCreature::MoveRequest request;
    request.point = point;
    request.areaId = areaId;
    request.goalObject = finalTarget;
    request.run = flagA ? 1 : 0;
    request.noPartialPath = flagB ? 1 : 0;
    // Keeps the two low bits of the mode: 1 stays 1, 6 becomes 2 and 4 becomes 0.
    request.passThroughHigh = mode != 0 ? (mode & 3) : 0;
    creature->QueueMoveToPoint(group, request);
    // Filled in only once the walk is queued; this is what the next click is compared with.
    record.areaId = areaId;
    record.point = point;
    record.runCode = runCode;
    return true;
}

// Replaces whatever the creature was doing with a walk along (x, y), which is passed on at the
// length the client sent. The payload is exactly 4 + 4 + 2 + 1 + 1 = 12 bytes.
bool CQVSMessage::HandleInputMoveInDirection(CQVSObject* controlled, CQVSCreature* creature)
{
    const float x = Finite(ReadFloat(32));
    const float y = Finite(ReadFloat(32));
    const std::uint16_t valueA = ReadUInt16(16);
    const std::uint8_t valueB = ReadUInt8(8);
    const std::uint8_t keepGoing = ReadUInt8(8);
    if (InputReadFailed(true) || controlled == nullptr) {
        return false;
    }
    if (!Commandable(creature)) {
        return true;
    }
    creature->ChangeCombatMode(0, 1);
    creature->GetCombatRound().ClearPendingAttacks();
    creature->ClearActionQueue(1);
    creature->PrepareForPlayerCommand(CQVSCreature::kCommandReplace);
    if (creature->GetAreaId() != kInvalidObjectId) {
        // Under this effect the walk is still queued, but with flags of 0 in place of 2.
        const std::int32_t flags = creature->HasEffectOfType(kEffectHeldInPlace) ? 0 : 2;
        // The order of the parameters is a contract with the stop command, which finds keep-going
        // at index 5 and the new-command flag, the closing 1, at index 6.
        creature->QueueAction(kActionMoveInDirection, CQVSObject::kNewGroup,
                              ActionParameters(P::Float(x), P::Float(y), P::Int(valueA), P::Int(valueB),
                                               P::Int(flags), P::Int(keepGoing), P::Int(1)));
    }
    return true;
}

bool CQVSMessage::HandleInputUseItem(CQVSPlayer&, CQVSCreature* creature)
{
    const ObjectId itemId = ReadObjectId();
    const std::uint8_t property = ReadUInt8(8);
    // This and the next two fields are optional, each behind its own flag. A missing one becomes
    // 0, the invalid id or the zero point, and takes no more room than its flag.
    const std::uint8_t subCode = ReadBool() ? ReadUInt8(8) : 0;
    const ObjectId target = ReadBool() ? ReadObjectId() : kInvalidObjectId;
    const Vector point = ReadBool() ? ReadInputPoint() : Vector{};
    if (InputReadFailed(true) || creature == nullptr) {
        return false;
    }
    // Only an item the creature carries is used.
    const CQVSItem* const item = FindServerItem(itemId);
    if (item == nullptr || !creature->CarriesItem(*item)) {
        creature->NotifyFeedback(kFeedbackItemUseFailed, nullptr);
        return false;
    }
    // In combat the creature's present commands are left as they are.
    if (creature->inCombat == 0) {
        creature->PrepareForPlayerCommand(CQVSCreature::kCommandSpell);
    }
    // A result of 0 gives the player the same message as an item that is not carried.
    if (creature->UseItemProperty(itemId, property, subCode, target, point, 0, 0) == 0) {
        creature->NotifyFeedback(kFeedbackItemUseFailed, nullptr);
    }
    return false;
}

bool CQVSMessage::HandleInputCastSpell(CQVSCreature* creature)
{
    const std::uint32_t spell = ReadUInt32(32);
    const std::uint8_t classSlot = ReadUInt8(8);
    const std::uint8_t value1 = ReadUInt8(8);
    const std::uint8_t value2 = ReadUInt8(8);
    const std::uint8_t flags = ReadUInt8(8);
    // The flags byte decides what follows, the target ahead of the point; with neither bit set the
    // message ends here.
    const ObjectId target = (flags & kSpellHasTarget) != 0 ? ReadObjectId() : kInvalidObjectId;
    const Vector point = (flags & kSpellHasPoint) != 0 ? ReadInputPoint() : Vector{};
    // The skip bit is looked at only after the whole message has been read.
    if (InputReadFailed(true) || creature == nullptr || (flags & kSpellSkipFlag) != 0) {
        return false;
    }
    // Tested before the creature is prepared, so that a spell it has no points for does not
    // disturb its commands.
    if (!creature->GetStatistics().HasPointsForSpell(static_cast<std::int32_t>(spell), classSlot)) {
        return false;
    }
    if (creature->inCombat == 0) {
        creature->PrepareForPlayerCommand(CQVSCreature::kCommandSpell);
    }
    CQVSCreature::SpellRequest request;
    request.spell = static_cast<std::int32_t>(spell);
    request.classSlot = classSlot;
    request.firstByte = value1;
    request.secondByte = value2;
    request.target = target;
    request.point = point;
    // The point bit alone decides this, even when a target was sent too.
    request.asLocation = (flags & kSpellHasPoint) != 0 ? 1 : 0;
    creature->RequestCastSpell(request);
    return false;
}

// Like a spell cast but with no class slot, no test of points here, and the creature prepared in
// combat as well.
bool CQVSMessage::HandleInputCastPower(CQVSCreature* creature)
{
    const std::uint32_t spell = ReadUInt32(32);
    const std::uint8_t value = ReadUInt8(8);
    const std::uint8_t flags = ReadUInt8(8);
    const ObjectId target = (flags & kSpellHasTarget) != 0 ? ReadObjectId() : kInvalidObjectId;
    const Vector point = (flags & kSpellHasPoint) != 0 ? ReadInputPoint() : Vector{};
    if (InputReadFailed(true) || creature == nullptr) {
        return false;
    }
    creature->PrepareForPlayerCommand(CQVSCreature::kCommandSpell);
    const auto power = static_cast<std::int32_t>(spell);
    // When both bits are set the target wins and the point goes unused; with neither, the power is
    // used at the zero point.
    if ((flags & kSpellHasTarget) != 0) {
        creature->UsePowerOnTarget(power, target, value);
    } else {
        creature->UsePowerAtPoint(power, point, value);
    }
    return false;
}

// Moves the second stack into the first, fetching it from the open container if need be. The
// answer is false on every path, merged or not.
bool CQVSMessage::HandleInputMergeStacks(CQVSPlayer& player, CQVSCreature* creature)
{
    const ObjectId idA = ReadObjectId();
    const ObjectId idB = ReadObjectId();
    CQVSItem* const itemA = FindServerItem(idA);
    CQVSItem* itemB = FindServerItem(idB);
    // The same id sent twice is refused, or a stack would be merged into itself.
    if (InputReadFailed(false) || !Commandable(creature) || itemA == nullptr || itemB == nullptr || itemA == itemB) {
        return false;
    }
    // The stack merged into must be the creature's own; the one dropped on
    // it the creature's too, or one of the container the player has open.
    if (!creature->CarriesItem(*itemA)) {
        return false;
    }
    if (!creature->CarriesItem(*itemB)) {
        // The item's holder must be the container this player has open, and a placeable; otherwise
        // the container stays null.
        CQVSPlaceable* const container =
            itemB->possessor == player.openInventoryId ? GetServerExoApp()->FindPlaceable(itemB->possessor) : nullptr;
        // The item leaves the container before the creature stores it, so the two never hold it at
        // once. If it cannot be detached, nothing has moved.
        if (container == nullptr || container->DetachItem(itemB) == 0) {
            return false;
        }
        // The creature's repository takes any item.
        CQVItemRepository& carried = creature->GetItemRepository(1);
        // The call can clear itemB, which is why the pointer is tested again right after it.
        carried.StoreItem(itemB, 0, 1, 0);
        if (itemB == nullptr) {
            // Credits or cards: taken as such, nothing is left to merge.
            return false;
        }
        // The item's possessor is changed to the creature only when the repository is not the
        // party's.
        if (!carried.IsParty()) {
            itemB->ChangePossessor(creature->GetId(), 1, 0);
        }
    }
    creature->MergeItemIntoStack(itemA, itemB);
    return false;
}

// Picks the reply by the object's type. An id that finds nothing is accepted in silence.
bool CQVSMessage::HandleInputExamine(CQVSPlayer& player, CQVSCreature& creature, ObjectId objectId)
{
    // Any object of the table, areas included, is examined.
    CServerExoApp* const server = GetServerExoApp();
    const CGameObject* const object = server != nullptr ? server->FindGameObject(objectId) : nullptr;
    if (object == nullptr) {
        return true;
    }
    const std::uint32_t playerId = player.GetPlayerId();
    switch (object->GetObjectType()) {
    case kObjectTypeCreature:
        return SendInfoPopupCreature(playerId, creature, objectId);
    case kObjectTypeItem:
        return SendInfoPopupItem(playerId, &creature, objectId);
    case kObjectTypeTrigger:
        // A trigger has no popup of its own: examining it becomes a use of the security skill on
        // it.
        creature.UseSkill(kSkillSecurity, kExamineTrapSubCode, objectId, Vector{}, 0, kInvalidObjectId, 0);
        return true;
    case kObjectTypePlaceable:
        return SendInfoPopupDescribed(playerId, kGuiInfoPlaceable, objectId);
    case kObjectTypeDoor:
        return SendInfoPopupDescribed(playerId, kGuiInfoDoor, objectId);
    default:
        // Other types, areas among them, get a line of text as the reply.
        SendServerText(playerId, CExoText("Feature not implemented: Examine unhandled for this object type."));
        return true;
    }
}
