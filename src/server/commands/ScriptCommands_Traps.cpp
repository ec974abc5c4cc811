// Engine commands about the trap a trigger, placeable or door carries: its
// settings, which creatures have found it, and disarming it. One handler
// serves all twelve; anything that carries no trap gives each command's
// default.
#include "resources/C2DA.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/CScriptEventData.h"
#include "server/commands/ScriptArguments.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"

using namespace ScriptVm;

namespace {

// The numbers from here to kGetTrapDetectDC must stay consecutive, since RegisterTrapCommands
// registers them as a range.
constexpr std::int32_t kGetTrapDisarmable = 527;
constexpr std::int32_t kGetTrapDetectable = 528;
constexpr std::int32_t kGetTrapDetectedBy = 529;
constexpr std::int32_t kGetTrapFlagged = 530;
constexpr std::int32_t kGetTrapBaseType = 531;
constexpr std::int32_t kGetTrapOneShot = 532;
constexpr std::int32_t kGetTrapCreator = 533;
constexpr std::int32_t kGetTrapKeyTag = 534;
constexpr std::int32_t kGetTrapDisarmDC = 535;
constexpr std::int32_t kGetTrapDetectDC = 536;
constexpr std::int32_t kSetTrapDetectedBy = 550;
constexpr std::int32_t kDisarmTrap = 555;

// The script event a disarm sends the trap.
constexpr std::uint16_t kScriptEventDisarmed = 24;
// A disarmed trigger is destroyed a moment after its disarm event.
constexpr std::int32_t kTriggerDestroyDelayMs = 1;

// The trap of a trigger, placeable or door, with what differs by kind.
struct TrapView {
    // These pointers reach into the world object and own nothing, so a view is good only while
    // that object lives; each command builds its own. Either object, record and keyTag are all set
    // or all are null, while trigger is set for a trigger alone.
    CQVSObject* object = nullptr;
    CQVSTrigger* trigger = nullptr;
    CQVSTrapRecord* record = nullptr;
    const CExoText* keyTag = nullptr;

    // Tries the three kinds in turn. A null object, or one of another kind such as a creature,
    // gives the empty view, for which Exists() is false.
    static TrapView Of(CQVSObject* object)
    {
        TrapView view;
        if (object == nullptr) {
            return view;
        }
        if (CQVSTrigger* const trigger = object->AsServerTrigger()) {
            view = {object, trigger, &trigger->trap, &trigger->keyName};
        } else if (CQVSDoor* const door = object->AsServerDoor()) {
            view = {object, nullptr, &door->trap, &door->lock.keyName};
        } else if (CQVSPlaceable* const placeable = object->AsServerPlaceable()) {
            view = {object, nullptr, &placeable->trap, &placeable->lock.keyName};
        }
        return view;
    }

    // Says only that the object is of a kind that can carry a trap. Whether one is set is the
    // answer of IsTrapped(), which reads the record and so must be called after Exists() has held.
    bool Exists() const { return record != nullptr; }
    bool IsTrapped() const { return trigger != nullptr ? trigger->isTrap != 0 : record->trapFlag != 0; }

    // A trigger's difficulties are the "Traps" row's modifiers for its type;
    // a placeable's or door's its own bytes.
    std::int32_t DC(bool disarm) const
    {
        // No trigger means a placeable or door, whose record holds the difficulty itself.
        if (trigger == nullptr) {
            return disarm ? record->disarmDC : record->trapDetectDC;
        }
        const C2DA* const traps = GetRulesTable(CQVRulesTableSet::Traps);
        std::int32_t value = 0;
        // The trap type is the row and the flag picks the column: a trigger of type 3 reads row 3
        // of "DisarmDCMod" when disarming. A table that is not loaded or a cell that cannot be
        // read gives 0.
        if (traps == nullptr || !traps->GetInt(record->trapType, CExoText(disarm ? "DisarmDCMod" : "DetectDCMod"), value)) {
            return 0;
        }
        return value;
    }
};

// Reads the record without a test, so it may be called only on a view that Exists().
std::int32_t IntSetting(const TrapView& trap, std::int32_t command)
{
    switch (command) {
    case kGetTrapDisarmable:
        return trap.record->trapDisarmable;
    case kGetTrapDetectable:
        return trap.record->trapDetectable;
    case kGetTrapFlagged:
        return trap.record->trapFlagged;
    case kGetTrapBaseType:
        return trap.record->trapType;
    case kGetTrapOneShot:
        return trap.record->trapOneShot;
    case kGetTrapDisarmDC:
        return trap.DC(true);
    // Stands for kGetTrapDetectDC. The commands with a case of their own in ExecuteCommandTrap
    // never get here.
    default:
        return trap.DC(false);
    }
}

// Tells the trap it is disarmed by the caller; a trigger is destroyed
// right after.
void QueueDisarm(const TrapView& trap, ObjectId caller)
{
    // Tested before the event is allocated, so that leaving early loses no memory.
    CQVSAIMaster* const master = GetServerAIMaster();
    if (master == nullptr) {
        return;
    }
    auto* const event = new CScriptEventData();
    event->eventType = kScriptEventDisarmed;
    const ObjectId id = trap.object->GetId();
    // Events name the trap by id and not by pointer. The disarm event goes out with no delay and
    // the destruction 1 ms later, so the trigger is still there to receive the first; with both at
    // 0 that order would rest on the queue alone. Doors and placeables stay in the world.
    master->ScheduleEventAfter(0, 0, caller, id, kEventSignalEvent, event);
    if (trap.trigger != nullptr) {
        master->ScheduleEventAfter(0, kTriggerDestroyDelayMs, caller, id, kEventDestroyObject, nullptr);
    }
}

} // namespace

void CQVVirtualMachineCommands::RegisterTrapCommands()
{
    // Covers 527 to 536, ten commands; the two that change something lie outside the range and
    // follow one by one.
    for (std::int32_t command = kGetTrapDisarmable; command <= kGetTrapDetectDC; ++command) {
        Register(command, &CQVVirtualMachineCommands::ExecuteCommandTrap);
    }
    Register(kSetTrapDetectedBy, &CQVVirtualMachineCommands::ExecuteCommandTrap);
    Register(kDisarmTrap, &CQVVirtualMachineCommands::ExecuteCommandTrap);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandTrap(std::int32_t command, std::int32_t argumentCount)
{
    const bool withCreature = command == kGetTrapDetectedBy || command == kSetTrapDetectedBy;
    ScriptArguments arguments;
    // The minimum equals the length of the format in both cases, so no argument may be left out.
    if (!PopScriptArguments(Machine(), withCreature ? "oo" : "o", withCreature ? 2 : 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    const TrapView trap = TrapView::Of(FindServerObject(arguments[0].object));
    // Filled by the pop for the two detection commands alone; the other cases must not use it.
    const ObjectId creature = arguments[1].object;
    switch (command) {
    case kGetTrapCreator: {
        // A creator is read from triggers only; a door or placeable answers with the invalid id,
        // just as an object without a trap does.
        const ObjectId creator = trap.trigger != nullptr ? trap.trigger->creatorId : kInvalidObjectId;
        return Machine().PushObjectId(creator) ? 0 : kCommandResultFailed;
    }
    case kGetTrapKeyTag:
        return Machine().PushText(trap.Exists() ? *trap.keyTag : CExoText()) ? 0 : kCommandResultFailed;
    case kGetTrapDetectedBy:
        return Machine().PushInt(trap.Exists() && trap.record->HasDetected(creature) ? 1 : 0) ? 0
                                                                                               : kCommandResultFailed;
    case kSetTrapDetectedBy: {
        // The id must belong to a creature that exists now, so a stale id or that of a door is not
        // added to the detectors and the script gets 0.
        const bool added = trap.Exists() && FindServerCreature(creature) != nullptr;
        if (added) {
            trap.record->AddDetector(creature);
        }
        return Machine().PushInt(added ? 1 : 0) ? 0 : kCommandResultFailed;
    }
    case kDisarmTrap:
        // Exists() has to be asked first, because IsTrapped() reads through the record.
        if (trap.Exists() && trap.IsTrapped()) {
            QueueDisarm(trap, GetCaller());
        }
        // Pushes nothing, unlike the other cases: the command gives the script no value, and an
        // object without a set trap is not an error.
        return 0;
    default: {
        // The type is a table row, and rows count from 0, so -1 keeps "no trap" apart from type 0.
        const std::int32_t fallback = command == kGetTrapBaseType ? -1 : 0;
        return Machine().PushInt(trap.Exists() ? IntSetting(trap, command) : fallback) ? 0 : kCommandResultFailed;
    }
    }
}
