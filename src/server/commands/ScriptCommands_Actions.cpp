// Engine commands that make objects act over time: a piece of script handed
// to another object to run at once in its name, run later in the caller's
// name, or queued behind what the caller is doing; and the commands that
// empty the caller's action queue, take its effects off and call off a
// creature's fight. A piece of script is the command's action argument, a
// continuation the handler captures and must hand on or free.
#include <memory>

#include "exobase/FloatConversions.h"
#include "script/CScriptContinuation.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSObject.h"

using namespace ScriptVm;

namespace {

constexpr std::int32_t kAssignCommand = 6;
constexpr std::int32_t kDelayCommand = 7;
constexpr std::int32_t kClearAllActions = 9;
constexpr std::int32_t kCancelCombat = 54;
constexpr std::int32_t kActionDoCommand = 294;
constexpr std::int32_t kRemoveEffectsFromCaller = 710;

constexpr float kMillisecondsPerSecond = 1000.0f;

// Hands the continuation to the AI master as a run-this-script event; the
// master frees it when the moment cannot be worked out.
void ScheduleContinuation(std::int32_t ms, ObjectId caller, ObjectId target,
                          std::unique_ptr<CScriptContinuation> continuation)
{
    if (CQVSAIMaster* const master = GetServerAIMaster()) {
        master->ScheduleEventAfter(0, ms, caller, target, kEventTimedEvent, continuation.release());
    }
}

} // namespace

void CQVVirtualMachineCommands::RegisterActionCommands()
{
    Register(kAssignCommand, &CQVVirtualMachineCommands::ExecuteCommandAssignCommand);
    Register(kDelayCommand, &CQVVirtualMachineCommands::ExecuteCommandDelayCommand);
    Register(kClearAllActions, &CQVVirtualMachineCommands::ExecuteCommandClearAllActions);
    Register(kCancelCombat, &CQVVirtualMachineCommands::ExecuteCommandCancelCombat);
    Register(kActionDoCommand, &CQVVirtualMachineCommands::ExecuteCommandActionDoCommand);
    Register(kRemoveEffectsFromCaller, &CQVVirtualMachineCommands::ExecuteCommandRemoveEffectsFromCaller);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandAssignCommand(std::int32_t, std::int32_t)
{
    ObjectId targetId = kInvalidObjectId;
    std::unique_ptr<CScriptContinuation> continuation;
    if (!Machine().PopObjectId(targetId) || !Machine().CaptureContinuation(continuation)) {
        return kCommandArgumentFailed;
    }
    if (FindServerObject(targetId) != nullptr) {
        // The piece runs for the target; its event names the caller only
        // when the running script has one.
        const ObjectId caller = GetCallerValid() == 1 ? GetCaller() : kInvalidObjectId;
        ScheduleContinuation(0, caller, targetId, std::move(continuation));
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandDelayCommand(std::int32_t, std::int32_t)
{
    float seconds = 0.0f;
    std::unique_ptr<CScriptContinuation> continuation;
    if (!Machine().PopFloat(seconds) || !Machine().CaptureContinuation(continuation)) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    if (GetCallerValid() == 1 && server != nullptr && server->FindGameObject(GetCaller()) != nullptr) {
        // A delay too long for an int saturates, and the AI master refuses
        // one of a day or more.
        const std::int32_t ms = SaturatingInt32(seconds * kMillisecondsPerSecond);
        ScheduleContinuation(ms, GetCaller(), GetCaller(), std::move(continuation));
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandClearAllActions(std::int32_t, std::int32_t)
{
    CQVSObject* const caller = GetCallerValid() != 0 ? FindServerObject(GetCaller()) : nullptr;
    if (caller != nullptr) {
        caller->ClearActionQueue(1);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandCancelCombat(std::int32_t, std::int32_t argumentCount)
{
    ObjectId creatureId = kInvalidObjectId;
    std::int32_t runEndActions = 0;
    if (!Machine().PopObjectId(creatureId) || (argumentCount >= 2 && !Machine().PopInt(runEndActions))) {
        return kCommandArgumentFailed;
    }
    CServerExoApp* const server = GetServerExoApp();
    if (CQVSCreature* const creature = server != nullptr ? server->FindCreature(creatureId) : nullptr) {
        creature->CancelCombat(runEndActions);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandActionDoCommand(std::int32_t, std::int32_t)
{
    std::unique_ptr<CScriptContinuation> continuation;
    if (!Machine().CaptureContinuation(continuation)) {
        return kCommandArgumentFailed;
    }
    // An object that takes no commands lets the continuation go with it.
    if (CQVSObject* const caller = FindServerObject(GetCaller())) {
        caller->QueueRunScriptAction(std::move(continuation));
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandRemoveEffectsFromCaller(std::int32_t, std::int32_t)
{
    CQVSObject* const caller = GetCallerValid() == 1 ? FindServerObject(GetCaller()) : nullptr;
    if (caller != nullptr) {
        caller->StripEffects(0);
    }
    return 0;
}
