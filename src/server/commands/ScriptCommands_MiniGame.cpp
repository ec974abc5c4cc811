// The engine commands of the track-racing and turret mini-game: its scripts
// read and change the mini-game, its player, its track followers with their
// gun banks and sound slots, and run the built-in reactions that an event
// script replaces. The mini-game's objects are their indices in its object
// table, pushed and popped as object values (255 for none); the commands
// that act on the calling object take the running script's caller as that
// index. Whatever is missing (the mini-game, the object, the bank) gives
// the command's default and never fails the script.
//
// Most of these commands read or set one value: a table says, for each, what
// it pops, which value it is and what it gives without an owner.
#include <array>
#include <utility>
#include <cmath>
#include <cstdint>

#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/CServerMiniGameLink.h"

using namespace ScriptVm;

namespace {

using Value = CServerMiniGameLink::Value;
using Reaction = CServerMiniGameLink::Reaction;

// These commands have handlers of their own because they pop several different arguments or make
// the mini-game act. Their numbers must stay out of kValueCommands, or the same number would be
// registered twice.
constexpr std::int32_t kMGNoEffect = 582;
constexpr std::int32_t kGetMGObjectByModelName = 585;
constexpr std::int32_t kPlayMGObjectAnimation = 586;
constexpr std::int32_t kAdjustMGFollowerHitPoints = 590;
constexpr std::int32_t kMGDefaultBulletHit = 591;
constexpr std::int32_t kMGDefaultObstacleHit = 592;
constexpr std::int32_t kMGDefaultDeath = 598;
constexpr std::int32_t kMGDefaultDamage = 605;
constexpr std::int32_t kStopMGObjectAnimation = 607;
constexpr std::int32_t kSetMGClipPlanes = 610;
constexpr std::int32_t kStartMGFollowerInvincibility = 666;

// Flag words of the object's model: 586 builds its word from three flags,
// 607 stops the named animation.
constexpr std::int32_t kAnimationOnceFlag = 0x01;
// The second and third flags do not follow bit order: the third argument sets 0x08 and the second
// sets 0x20.
constexpr std::int32_t kAnimationThirdFlag = 0x08;
constexpr std::int32_t kAnimationSecondFlag = 0x20;
constexpr std::int32_t kAnimationStopFlag = 0x80;

// What a value command pops before its value, and whom it asks.
enum class Shape : std::uint8_t {
    kGet,          // nothing: the mini-game or its player
    kSet,          // the value
    kCallerGet,    // nothing: the calling object
    kNumberedGet,  // a list position
    kObjectGet,    // an object
    kObjectSet,    // an object, the value
    kBankGet,      // an object, a bank or sound slot
    kBankSet,      // an object, a bank or sound slot, the value
};

// The kind picks the stack operation and the link call together. An object travels as an int
// through ReadInt and becomes an object value only when it is pushed.
enum class Kind : std::uint8_t { kInt, kFloat, kVector, kText, kObject };

// One row describes one command completely. The handler template reads it as a compile-time
// constant, so each field must be a constant expression.
struct ValueCommand {
    std::int32_t command;
    Shape shape;
    // Passed to the link unchanged as the name of what to read or write. A getter and its setter
    // carry the same name, as 616 and 604 do for hit points.
    Value value;
    Kind kind;
    // An int result without an owner; objects give 255, the other kinds
    // their zero.
    std::int32_t fallback = 0;
};

// The position of a row is only its template index, and the command number comes from the row
// itself, so rows may be added or moved freely. Row {634, kBankSet, kBulletDamage, kInt} pops an
// object, a bank and an int, then writes that int as the bank's bullet damage. Row {587,
// kCallerGet, kLastBulletDamage, kInt, -1} pops nothing, asks for the calling object's value and
// pushes -1 when there is none.
constexpr ValueCommand kValueCommands[] = {
    {520, Shape::kSet, Value::kLateralAccel, Kind::kFloat},
    {521, Shape::kGet, Value::kLateralAccel, Kind::kFloat},
    {583, Shape::kCallerGet, Value::kLastAnimEvent, Kind::kText},
    {584, Shape::kCallerGet, Value::kLastAnimEventModel, Kind::kText},
    {587, Shape::kCallerGet, Value::kLastBulletDamage, Kind::kInt, -1},
    {588, Shape::kCallerGet, Value::kLastBulletTargetType, Kind::kInt, -1},
    {589, Shape::kCallerGet, Value::kLastBulletFiredBy, Kind::kObject},
    {593, Shape::kCallerGet, Value::kLastFollowerHitBy, Kind::kObject},
    {594, Shape::kCallerGet, Value::kLastObstacleHit, Kind::kObject},
    {595, Shape::kCallerGet, Value::kReservedValue, Kind::kInt, -1},
    {596, Shape::kCallerGet, Value::kReservedValue, Kind::kInt, -1},
    {597, Shape::kObjectGet, Value::kModelName, Kind::kText},
    {599, Shape::kObjectGet, Value::kIsTrackFollower, Kind::kInt},
    {600, Shape::kObjectGet, Value::kIsPlayer, Kind::kInt},
    {601, Shape::kObjectGet, Value::kIsEnemy, Kind::kInt},
    {602, Shape::kObjectGet, Value::kIsTrigger, Kind::kInt},
    {603, Shape::kObjectGet, Value::kIsObstacle, Kind::kInt},
    {604, Shape::kObjectSet, Value::kHitPoints, Kind::kInt},
    {606, Shape::kCallerGet, Value::kLastDamage, Kind::kInt},
    {608, Shape::kGet, Value::kNearClip, Kind::kFloat},
    {609, Shape::kGet, Value::kFarClip, Kind::kFloat},
    {611, Shape::kGet, Value::kPlayer, Kind::kObject},
    {612, Shape::kGet, Value::kEnemyCount, Kind::kInt},
    {613, Shape::kNumberedGet, Value::kEnemy, Kind::kObject},
    {614, Shape::kGet, Value::kObstacleCount, Kind::kInt},
    {615, Shape::kNumberedGet, Value::kObstacle, Kind::kObject},
    {616, Shape::kObjectGet, Value::kHitPoints, Kind::kInt},
    {617, Shape::kObjectGet, Value::kMaxHitPoints, Kind::kInt},
    {618, Shape::kObjectSet, Value::kMaxHitPoints, Kind::kInt},
    {619, Shape::kObjectGet, Value::kSphereRadius, Kind::kFloat},
    {620, Shape::kObjectSet, Value::kSphereRadius, Kind::kFloat},
    {621, Shape::kObjectGet, Value::kNumLoops, Kind::kInt},
    {622, Shape::kObjectSet, Value::kNumLoops, Kind::kInt},
    {623, Shape::kObjectGet, Value::kPosition, Kind::kVector},
    {624, Shape::kObjectGet, Value::kGunBankCount, Kind::kInt},
    {625, Shape::kBankGet, Value::kBulletModel, Kind::kText},
    {626, Shape::kBankGet, Value::kGunModel, Kind::kText},
    {627, Shape::kBankGet, Value::kBulletDamage, Kind::kInt},
    {628, Shape::kBankGet, Value::kRateOfFire, Kind::kFloat},
    {629, Shape::kBankGet, Value::kBulletSpeed, Kind::kFloat},
    {630, Shape::kBankGet, Value::kLifespan, Kind::kFloat},
    {631, Shape::kBankGet, Value::kTargetType, Kind::kInt},
    {632, Shape::kBankSet, Value::kBulletModel, Kind::kText},
    {633, Shape::kBankSet, Value::kGunModel, Kind::kText},
    {634, Shape::kBankSet, Value::kBulletDamage, Kind::kInt},
    {635, Shape::kBankSet, Value::kRateOfFire, Kind::kFloat},
    {636, Shape::kBankSet, Value::kBulletSpeed, Kind::kFloat},
    {637, Shape::kBankSet, Value::kLifespan, Kind::kFloat},
    {638, Shape::kBankSet, Value::kTargetType, Kind::kInt},
    {639, Shape::kCallerGet, Value::kLastBulletHitPart, Kind::kText},
    {640, Shape::kBankGet, Value::kTargetting, Kind::kInt},
    {641, Shape::kGet, Value::kPlayerOffset, Kind::kVector},
    {642, Shape::kObjectGet, Value::kInvincibilityPeriod, Kind::kFloat},
    {643, Shape::kGet, Value::kPlayerSpeed, Kind::kFloat},
    {644, Shape::kGet, Value::kPlayerMinimumSpeed, Kind::kFloat},
    {645, Shape::kGet, Value::kPlayerAcceleration, Kind::kFloat},
    {646, Shape::kGet, Value::kTunnelPositive, Kind::kVector},
    {647, Shape::kSet, Value::kPlayerOffset, Kind::kVector},
    {648, Shape::kObjectSet, Value::kInvincibilityPeriod, Kind::kFloat},
    {649, Shape::kSet, Value::kPlayerSpeed, Kind::kFloat},
    {650, Shape::kSet, Value::kPlayerMinimumSpeed, Kind::kFloat},
    {651, Shape::kSet, Value::kPlayerAcceleration, Kind::kFloat},
    {652, Shape::kSet, Value::kTunnelPositive, Kind::kVector},
    {653, Shape::kGet, Value::kTunnelNegative, Kind::kVector},
    {654, Shape::kSet, Value::kTunnelNegative, Kind::kVector},
    {655, Shape::kGet, Value::kStartOffset, Kind::kVector},
    {656, Shape::kSet, Value::kStartOffset, Kind::kVector},
    {657, Shape::kBankGet, Value::kHorizSpread, Kind::kFloat},
    {658, Shape::kBankGet, Value::kVertSpread, Kind::kFloat},
    {659, Shape::kBankGet, Value::kSensingRadius, Kind::kFloat},
    {660, Shape::kBankGet, Value::kInaccuracy, Kind::kFloat},
    {661, Shape::kBankSet, Value::kHorizSpread, Kind::kFloat},
    {662, Shape::kBankSet, Value::kVertSpread, Kind::kFloat},
    {663, Shape::kBankSet, Value::kSensingRadius, Kind::kFloat},
    {664, Shape::kBankSet, Value::kInaccuracy, Kind::kFloat},
    {665, Shape::kObjectGet, Value::kInvincible, Kind::kInt},
    {667, Shape::kGet, Value::kPlayerMaximumSpeed, Kind::kFloat},
    {668, Shape::kSet, Value::kPlayerMaximumSpeed, Kind::kFloat},
    {683, Shape::kBankGet, Value::kSoundSetting1, Kind::kInt},
    {684, Shape::kBankSet, Value::kSoundSetting1, Kind::kInt},
    {685, Shape::kBankGet, Value::kSoundSetting2, Kind::kInt},
    {686, Shape::kBankSet, Value::kSoundSetting2, Kind::kInt},
    {687, Shape::kBankGet, Value::kSoundVolume, Kind::kInt},
    {688, Shape::kBankSet, Value::kSoundVolume, Kind::kInt},
    {717, Shape::kGet, Value::kTunnelInfinite, Kind::kVector},
    {718, Shape::kSet, Value::kTunnelInfinite, Kind::kVector},
};

// An object value's low 32 bits index the object table; whatever lies
// outside it names no object.
std::int32_t ObjectIndex(ObjectId id)
{
    return static_cast<std::int32_t>(id);
}

// Pops a value of the kind into the data; false when the top of the stack
// holds no such value. A float or vector that is not finite is taken but
// set nowhere.
template <Kind kind>
bool PopData(CScriptVirtualMachine& machine, CServerMiniGameLink::Data& data, bool& usable)
{
    // Starts true because ints, objects and texts have no unusable values; only the float and
    // vector cases may clear it.
    usable = true;
    switch (kind) {
    case Kind::kInt:
    case Kind::kObject:
        return machine.PopInt(data.integer) != 0;
    case Kind::kFloat:
        if (machine.PopFloat(data.real) == 0) {
            return false;
        }
        // A NaN or an infinity still counts as a successful pop. The value has left the stack, so
        // the script goes on with the right stack depth, and the caller sees from this flag that
        // it must not write it.
        usable = std::isfinite(data.real);
        return true;
    case Kind::kVector:
        if (machine.PopVector(data.vector) == 0) {
            return false;
        }
        usable = data.vector.IsFinite();
        return true;
    case Kind::kText:
        return machine.PopText(data.text) != 0;
    }
    // The cases above return for each kind, so this line only gives the function a result on the
    // path after the switch.
    return false;
}

// Pushes the owner's value, or the row's default when the mini-game has
// no owner of it.
template <std::size_t index>
bool PushValue(CScriptVirtualMachine& machine, CServerMiniGameLink* link, const CServerMiniGameLink::Target& target)
{
    // Binding the row at compile time makes the switch below a choice between constants, so each
    // instance needs only the branch of its own kind.
    static constexpr const ValueCommand& row = kValueCommands[index];
    switch (row.kind) {
    case Kind::kInt:
    case Kind::kObject: {
        // The default goes in before the link is asked, so a missing mini-game needs no branch of
        // its own. The row's fallback counts only for ints; an object row ignores it and uses
        // kNoObject.
        std::int32_t value = row.kind == Kind::kObject ? CServerMiniGameLink::kNoObject : row.fallback;
        // A refused read may have touched the value, so the default is put back before the push.
        // The other kinds below do the same with their zero, empty vector or empty text.
        if (link != nullptr && !link->ReadInt(row.value, target, value)) {
            value = row.kind == Kind::kObject ? CServerMiniGameLink::kNoObject : row.fallback;
        }
        // Both kinds were read as ints but need different stack types: a script expecting an
        // object could not pop a plain int.
        return row.kind == Kind::kObject ? machine.PushObjectId(static_cast<ObjectId>(value)) != 0
                                         : machine.PushInt(value) != 0;
    }
    case Kind::kFloat: {
        float value = 0.0f;
        if (link != nullptr && !link->ReadFloat(row.value, target, value)) {
            value = 0.0f;
        }
        return machine.PushFloat(value) != 0;
    }
    case Kind::kVector: {
        Vector value;
        if (link != nullptr && !link->ReadVector(row.value, target, value)) {
            value = Vector();
        }
        return machine.PushVector(value) != 0;
    }
    case Kind::kText: {
        CExoText value;
        if (link != nullptr && !link->ReadText(row.value, target, value)) {
            value = CExoText();
        }
        return machine.PushText(value) != 0;
    }
    }
    return false;
}

} // namespace

// The fold expands to one Register call per row and so instantiates one handler per row: row 0
// binds command 520 to ExecuteCommandMiniGameValue<0>, row 1 binds 521 to
// ExecuteCommandMiniGameValue<1>, and so on. The handler template may be defined further down
// because it is in the same translation unit.
template <std::size_t... rows>
void CQVVirtualMachineCommands::RegisterMiniGameValueCommands(std::index_sequence<rows...>)
{
    (Register(kValueCommands[rows].command, &CQVVirtualMachineCommands::ExecuteCommandMiniGameValue<rows>), ...);
}

void CQVVirtualMachineCommands::RegisterMiniGameCommands()
{
    // The sequence takes its length from the table, so a new row is registered without any change
    // here.
    RegisterMiniGameValueCommands(std::make_index_sequence<std::size(kValueCommands)>());
    Register(kMGNoEffect, &CQVVirtualMachineCommands::ExecuteCommandMGNoEffect);
    Register(kGetMGObjectByModelName, &CQVVirtualMachineCommands::ExecuteCommandGetMGObjectByModelName);
    Register(kPlayMGObjectAnimation, &CQVVirtualMachineCommands::ExecuteCommandMGObjectAnimation);
    Register(kStopMGObjectAnimation, &CQVVirtualMachineCommands::ExecuteCommandMGObjectAnimation);
    Register(kAdjustMGFollowerHitPoints, &CQVVirtualMachineCommands::ExecuteCommandAdjustMGFollowerHitPoints);
    // One handler serves the four default reactions and the start of invincibility, and picks the
    // reaction by command number.
    for (const std::int32_t command : {kMGDefaultBulletHit, kMGDefaultObstacleHit, kMGDefaultDeath, kMGDefaultDamage,
                                       kStartMGFollowerInvincibility}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandMGReaction);
    }
    Register(kSetMGClipPlanes, &CQVVirtualMachineCommands::ExecuteCommandSetMGClipPlanes);
}

// Scripts call these at every frame of a race: each command has its own
// handler, in which what its row says is known when it is compiled.
template <std::size_t index>
std::int32_t CQVVirtualMachineCommands::ExecuteCommandMiniGameValue(std::int32_t, std::int32_t)
{
    // The shape and kind of the row steer the if constexpr branches below. Branches that don't
    // apply are not instantiated, so PopData is generated only for the commands that set
    // something.
    static constexpr const ValueCommand& row = kValueCommands[index];
    CScriptVirtualMachine& machine = Machine();
    CServerMiniGameLink::Target target;
    // The calling object comes from the running script and not from the stack, so these commands
    // take no argument at all.
    if constexpr (row.shape == Shape::kCallerGet) {
        target.object = ObjectIndex(GetCaller());
    } else if constexpr (row.shape == Shape::kNumberedGet) {
        if (machine.PopInt(target.number) == 0) {
            return kCommandArgumentFailed;
        }
    } else if constexpr (row.shape != Shape::kGet && row.shape != Shape::kSet) {
        ObjectId object = 0;
        if (machine.PopObjectId(object) == 0) {
            return kCommandArgumentFailed;
        }
        target.object = ObjectIndex(object);
        if constexpr (row.shape == Shape::kBankGet || row.shape == Shape::kBankSet) {
            if (machine.PopInt(target.number) == 0) {
                return kCommandArgumentFailed;
            }
        }
    }

    // The link is fetched only after the target has been popped, and tested only after the value
    // has been popped too. Returning early without a mini-game would leave arguments on the stack
    // for the next command to trip over.
    CServerMiniGameLink* const link = GetServerMiniGameLink();
    if constexpr (row.shape == Shape::kSet || row.shape == Shape::kObjectSet || row.shape == Shape::kBankSet) {
        CServerMiniGameLink::Data data;
        bool usable = true;
        if (!PopData<row.kind>(machine, data, usable)) {
            return kCommandArgumentFailed;
        }
        // The write is skipped without a mini-game or for a value that is not finite, and its
        // outcome is not looked at. In each case the setter returns 0 and the script runs on.
        if (link != nullptr && usable) {
            link->Write(row.value, target, data);
        }
        return 0;
    } else {
        return PushValue<index>(machine, link, target) ? 0 : kCommandResultFailed;
    }
}

// Pops a text, two ints and a float and drops them. The pops are the whole point: they leave the
// stack as the script expects it after the call.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandMGNoEffect(std::int32_t, std::int32_t)
{
    CExoText text;
    std::int32_t first = 0;
    std::int32_t second = 0;
    float real = 0.0f;
    if (Machine().PopText(text) == 0 || Machine().PopInt(first) == 0 || Machine().PopInt(second) == 0 ||
        Machine().PopFloat(real) == 0) {
        return kCommandArgumentFailed;
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetMGObjectByModelName(std::int32_t, std::int32_t)
{
    CExoText model;
    if (Machine().PopText(model) == 0) {
        return kCommandArgumentFailed;
    }
    CServerMiniGameLink* const link = GetServerMiniGameLink();
    // Without a mini-game the answer is kNoObject, the same index the object getters give for
    // nothing found.
    const std::int32_t index = link != nullptr ? link->FindObjectByModelName(model) : CServerMiniGameLink::kNoObject;
    return Machine().PushObjectId(static_cast<ObjectId>(index)) ? 0 : kCommandResultFailed;
}

// Playing and stopping both start with an object and an animation name. Only command 586 has three
// more ints to pop, so 607 must not enter the branch that reads them.
std::int32_t CQVVirtualMachineCommands::ExecuteCommandMGObjectAnimation(std::int32_t command, std::int32_t)
{
    ObjectId object = 0;
    CExoText animation;
    if (Machine().PopObjectId(object) == 0 || Machine().PopText(animation) == 0) {
        return kCommandArgumentFailed;
    }
    // Stopping sends this flag alone. For playing the word is replaced as a whole below, so the
    // stop flag never mixes with the others.
    std::int32_t flags = kAnimationStopFlag;
    if (command == kPlayMGObjectAnimation) {
        std::int32_t once = 0;
        std::int32_t second = 0;
        std::int32_t third = 0;
        if (Machine().PopInt(once) == 0 || Machine().PopInt(second) == 0 || Machine().PopInt(third) == 0) {
            return kCommandArgumentFailed;
        }
        // The first argument works in reverse: a zero sets 0x01 and any other value leaves it
        // clear, while the other two set their flag when nonzero. Arguments 0, 1, 1 give 0x01 +
        // 0x20 + 0x08 = 0x29, and 1, 0, 0 give 0.
        flags = (once == 0 ? kAnimationOnceFlag : 0) | (second != 0 ? kAnimationSecondFlag : 0) |
                (third != 0 ? kAnimationThirdFlag : 0);
    }
    if (CServerMiniGameLink* const link = GetServerMiniGameLink()) {
        link->PlayAnimation(ObjectIndex(object), animation, flags);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandAdjustMGFollowerHitPoints(std::int32_t, std::int32_t)
{
    ObjectId follower = 0;
    std::int32_t amount = 0;
    if (Machine().PopObjectId(follower) == 0 || Machine().PopInt(amount) == 0) {
        return kCommandArgumentFailed;
    }
    if (CServerMiniGameLink* const link = GetServerMiniGameLink()) {
        // The amount is passed on as damage with its sign as popped; no range is checked here.
        link->TakeDamage(ObjectIndex(follower), amount);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandMGReaction(std::int32_t command, std::int32_t)
{
    // Command 591 has no case of its own: it falls to the default label and keeps this bullet hit.
    // A further command registered for this handler without a case would do the same.
    Reaction reaction = Reaction::kBulletHit;
    // The four default reactions act on the caller. Only command 666 replaces this index, with the
    // follower it pops.
    std::int32_t object = ObjectIndex(GetCaller());
    switch (command) {
    case kMGDefaultObstacleHit:
        reaction = Reaction::kObstacleHit;
        break;
    case kMGDefaultDeath:
        reaction = Reaction::kDeath;
        break;
    case kMGDefaultDamage:
        reaction = Reaction::kDamage;
        break;
    case kStartMGFollowerInvincibility: {
        reaction = Reaction::kStartInvincibility;
        ObjectId follower = 0;
        // This is the one pop in the handler, and it belongs in this case: the other commands have
        // no argument, and a pop for them would take a value that belongs to the rest of the
        // script.
        if (Machine().PopObjectId(follower) == 0) {
            return kCommandArgumentFailed;
        }
        object = ObjectIndex(follower);
        break;
    }
    default:
        break;
    }
    if (CServerMiniGameLink* const link = GetServerMiniGameLink()) {
        link->React(reaction, object);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetMGClipPlanes(std::int32_t, std::int32_t)
{
    float first = 0.0f;
    float second = 0.0f;
    if (Machine().PopFloat(first) == 0 || Machine().PopFloat(second) == 0) {
        return kCommandArgumentFailed;
    }
    CServerMiniGameLink* const link = GetServerMiniGameLink();
    // The two distances are set together or not at all: if either is NaN or infinite, both planes
    // stay as they were and the command still succeeds.
    if (link != nullptr && std::isfinite(first) && std::isfinite(second)) {
        link->SetClipPlanes(first, second);
    }
    return 0;
}
