// Engine commands about doors, placeables and their locks: the lock's
// settings, whether the object is locked, open or trapped, and whether the
// caller's creature could act on it: open it, pick its lock, break it or
// force it open. Objects of other kinds give the defaults.
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"

using namespace ScriptVm;

namespace {

constexpr std::int32_t kGetLocked = 325;
constexpr std::int32_t kGetDoorActionPossible = 337;
constexpr std::int32_t kGetIsOpen = 443;
constexpr std::int32_t kGetLockKeyRequired = 537;
constexpr std::int32_t kGetLockKeyTag = 538;
constexpr std::int32_t kGetLockLockable = 539;
constexpr std::int32_t kGetLockUnlockDC = 540;
constexpr std::int32_t kGetLockLockDC = 541;
constexpr std::int32_t kGetPlaceableActionPossible = 546;
constexpr std::int32_t kGetIsTrapped = 551;

// The actions a script asks about.
constexpr std::int32_t kActionOpen = 0;
constexpr std::int32_t kActionPickLock = 1;
constexpr std::int32_t kActionBash = 2;
constexpr std::int32_t kActionAlways = 3;
constexpr std::int32_t kActionForceOpen = 4;
// Picking a lock uses this skill; the roll it is compared with is taken as
// this much.
constexpr std::uint8_t kSkillOpenLock = 6;
constexpr std::int32_t kTakenRoll = 20;
// The power that forces a lock.
constexpr std::int32_t kSpellForceOpen = 93;

// What the commands read of a door or a placeable.
struct LockedObject {
    CQVSObject* object = nullptr;
    const CQVSLockRecord* lock = nullptr;
    const CQVSTrapRecord* trap = nullptr;
    // The door or placeable is part of the scenery.
    std::int32_t isStatic = 0;
    // Closed and open, by the object's own rule.
    bool closed = false;
    bool open = false;
};

// The door or placeable the id names; an empty record for any other id.
LockedObject FindLockedObject(ObjectId id)
{
    CQVSObject* const object = FindServerObject(id);
    LockedObject found;
    if (object == nullptr) {
        return found;
    }
    if (CQVSDoor* const door = object->AsServerDoor()) {
        found = {door, &door->lock, &door->trap, door->isStatic, door->GetAnimation() == CQVSDoor::kAnimationClosed,
                 door->GetOpenState() != CQVSDoor::kStateClosed};
    } else if (CQVSPlaceable* const placeable = object->AsServerPlaceable()) {
        found = {placeable, &placeable->lock, &placeable->trap, placeable->isStatic,
                 placeable->GetAnimation() == CQVSPlaceable::kAnimationClosed,
                 placeable->GetAnimation() == CQVSPlaceable::kAnimationOpen};
    }
    return found;
}

// Whether the creature could cast the power from one of its class slots.
bool HasPointsForForceOpen(const CQVSCreatureStatistics& statistics)
{
    for (std::int32_t slot = 0; slot < statistics.ClassCount; ++slot) {
        if (statistics.HasPointsForSpell(kSpellForceOpen, slot)) {
            return true;
        }
    }
    return false;
}

bool ActionPossible(std::int32_t action, const LockedObject& target, const CQVSCreature& creature)
{
    const CQVSLockRecord& lock = *target.lock;
    switch (action) {
    case kActionOpen:
        return target.closed && lock.locked == 0;
    case kActionPickLock: {
        const std::int32_t rank = creature.GetStatistics().GetSkillRank(kSkillOpenLock, nullptr, 0);
        return lock.locked != 0 && lock.keyRequired == 0 && rank > 0 && rank + kTakenRoll >= lock.openLockDC;
    }
    case kActionBash:
        return target.object->plot == 0;
    case kActionAlways:
        return true;
    case kActionForceOpen:
        return target.object->plot == 0 && lock.keyRequired == 0 && HasPointsForForceOpen(creature.GetStatistics());
    default:
        return false;
    }
}

} // namespace

void CQVVirtualMachineCommands::RegisterLockCommands()
{
    for (const std::int32_t command : {kGetLocked, kGetIsOpen, kGetLockKeyRequired, kGetLockLockable,
                                       kGetLockUnlockDC, kGetLockLockDC, kGetIsTrapped}) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandGetLockValue);
    }
    Register(kGetLockKeyTag, &CQVVirtualMachineCommands::ExecuteCommandGetLockKeyTag);
    Register(kGetDoorActionPossible, &CQVVirtualMachineCommands::ExecuteCommandGetActionPossible);
    Register(kGetPlaceableActionPossible, &CQVVirtualMachineCommands::ExecuteCommandGetActionPossible);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetLockValue(std::int32_t command, std::int32_t)
{
    ObjectId targetId = kInvalidObjectId;
    if (!Machine().PopObjectId(targetId)) {
        return kCommandArgumentFailed;
    }
    const LockedObject target = FindLockedObject(targetId);
    std::int32_t value = 0;
    if (command == kGetIsTrapped && target.lock == nullptr) {
        // A trigger is a trap by its type.
        CQVSObject* const object = FindServerObject(targetId);
        const CQVSTrigger* const trigger = object != nullptr ? object->AsServerTrigger() : nullptr;
        value = trigger != nullptr && trigger->isTrap != 0 ? 1 : 0;
    } else if (target.lock != nullptr) {
        switch (command) {
        case kGetLocked:
            value = target.lock->locked;
            break;
        case kGetIsOpen:
            value = target.open ? 1 : 0;
            break;
        case kGetLockKeyRequired:
            value = target.lock->keyRequired;
            break;
        case kGetLockLockable:
            value = target.lock->lockable;
            break;
        case kGetLockUnlockDC:
            value = target.lock->openLockDC;
            break;
        case kGetLockLockDC:
            value = target.lock->closeLockDC;
            break;
        default:
            value = target.trap->trapFlag;
            break;
        }
    }
    return Machine().PushInt(value) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetLockKeyTag(std::int32_t, std::int32_t)
{
    ObjectId targetId = kInvalidObjectId;
    if (!Machine().PopObjectId(targetId)) {
        return kCommandArgumentFailed;
    }
    const LockedObject target = FindLockedObject(targetId);
    const CExoText key = target.lock != nullptr ? target.lock->keyName : CExoText();
    return Machine().PushText(key) != 0 ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetActionPossible(std::int32_t command,
                                                                         std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oi", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    const LockedObject target = FindLockedObject(arguments[0].object);
    const bool rightKind = target.object != nullptr && (command == kGetDoorActionPossible
                                                            ? target.object->AsServerDoor() != nullptr
                                                            : target.object->AsServerPlaceable() != nullptr);
    // The caller is looked up by its id whatever its flag.
    const CQVSCreature* const creature = FindServerCreature(GetCaller());
    const bool possible = rightKind && target.isStatic == 0 && creature != nullptr &&
                          ActionPossible(arguments[1].integer, target, *creature);
    return Machine().PushInt(possible ? 1 : 0) != 0 ? 0 : kCommandResultFailed;
}
