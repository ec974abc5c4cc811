// Capturing, resuming, saving and loading continuations.
#include <algorithm>

#include "exobase/CExoSystem.h"
#include "resources/CResGFF.h"
#include "script/CScriptContinuation.h"
#include "script/CVirtualMachineCmdImplementer.h"
#include "script/CVirtualMachineInternal.h"

using namespace ScriptVm;

namespace {

// The largest code a saved continuation may carry; no compiled script comes
// near it.
constexpr std::int32_t kMaxSavedCodeSize = 16 * 1024 * 1024;

// Callers of LoadContinuation get only a null pointer back; the reason goes into this warning and
// nowhere else.
void ReportRefusedContinuation(const char* reason)
{
    CExoText message;
    message.Format("Saved script continuation refused: %s", reason);
    ReportExoWarning(__LINE__, __FILE__, message.GetChars());
}

} // namespace

// Snapshots the current level and the part of the value stack described by m_stateStore, so a
// SAVE_STATE or SAVE_STATE_WHOLE must have run first. The running level is only read and carries
// on unchanged. Returns null when no level is running or the frame cannot be copied.
std::unique_ptr<CScriptContinuation> CVirtualMachineInternal::CaptureContinuation()
{
    if (m_currentLevel < 0) {
        return nullptr;
    }
    const CScriptRunLevel& level = m_levels[static_cast<std::size_t>(m_currentLevel)];
    auto continuation = std::make_unique<CScriptContinuation>();
    // A level that does not carry its code leaves code null here, and EnterContinuationLevel then
    // finds the script again by name.
    if (level.carriesCode != 0) {
        continuation->code = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(level.codeSize));
        // Copied rather than moved, because the level still needs its own code to go on running.
        std::copy_n(level.code.get(), level.codeSize, continuation->code.get());
        continuation->codeSize = level.codeSize;
    }
    continuation->carriesCode = level.carriesCode;
    continuation->inert = level.inert;
    continuation->resumeOffset = m_stateStore.resumeOffset;
    continuation->secondaryOffset = 0;
    // This is the count of the whole running stack, not of the frame copied below.
    continuation->stackSize = m_stack.GetCount();
    continuation->stack = std::make_unique<CScriptValueStack>(this);
    if (!continuation->stack->CopyFrame(m_stack, m_stateStore.localsSize, m_stateStore.globalsSize)) {
        return nullptr;
    }
    continuation->name = level.name;
    return continuation;
}

// Opens a level from the code the continuation holds, or through LoadScript by its name when it
// holds none. After a result of 0 the new level is current and the caller has to close it;
// RunContinuation closes nothing after any other result.
std::int32_t CVirtualMachineInternal::EnterContinuationLevel(CScriptContinuation& continuation)
{
    if (continuation.code != nullptr) {
        if (!RaiseLevel()) {
            return kErrorTooManyLevels;
        }
        CScriptRunLevel& level = m_levels[static_cast<std::size_t>(m_currentLevel)];
        // The code moves into the level, so a continuation that holds code can be entered this way
        // only once.
        level.code = std::move(continuation.code);
        level.codeSize = continuation.codeSize;
        level.carriesCode = continuation.carriesCode;
    } else {
        const std::int32_t result = LoadScript(continuation.name);
        if (result != 0) {
            return result;
        }
        // Cleared so that a continuation captured during this run is again resumed by name instead
        // of copying the code.
        m_levels[static_cast<std::size_t>(m_currentLevel)].carriesCode = 0;
    }
    CScriptRunLevel& level = m_levels[static_cast<std::size_t>(m_currentLevel)];
    level.name = continuation.name;
    level.inert = continuation.inert;
    return 0;
}

// Runs a captured piece to its end on an idle machine: stack first, then the level, the start
// check, the caller and the code. Returns 1 only when ExecuteCode reports 0; a null, inert or
// refused continuation gives 0, as does a failed run.
std::int32_t CVirtualMachineInternal::RunContinuation(std::unique_ptr<CScriptContinuation> continuation,
                                                      ObjectId caller, std::int32_t callerValid)
{
    // Resuming replaces the machine's stacks, which a running script still
    // needs.
    if (continuation == nullptr || m_currentLevel >= 0) {
        return 0;
    }
    if (continuation->stack != nullptr) {
        m_stack.TakeValues(*continuation->stack, 16);
    } else {
        m_stack.Clear();
    }
    m_stack.SetMachine(this);
    // A capture stores no return offsets, so the resumed code begins with an empty return stack.
    m_returnDepth = 0;
    m_instructionCount = 0;
    m_runFailures = 0;
    if (EnterContinuationLevel(*continuation) != 0) {
        return 0;
    }
    const auto level = static_cast<std::size_t>(m_currentLevel);
    // An inert continuation still opens its level, which therefore has to be closed again before
    // leaving.
    if (m_levels[level].inert != 0) {
        CloseLevel();
        return 0;
    }
    // A piece resumed by name meets its code only now; its start must lie
    // in it.
    const std::int32_t resumeOffset = continuation->resumeOffset;
    if (resumeOffset < 0 || resumeOffset >= m_levels[level].codeSize) {
        ReportFailure(m_levels[level].name, kErrorOutsideCode);
        CloseLevel();
        return 0;
    }
    // Must be set before ExecuteCode, since ObjectConstant reads both when the script pushes
    // object constant 0.
    m_callers[level] = caller;
    m_callerValid[level] = callerValid;
    if (m_implementer != nullptr) {
        m_implementer->SetCaller(caller, callerValid);
    }
    const std::int32_t result = ExecuteCode(resumeOffset);
    // The name is copied because the level is closed before the failures are reported under it.
    const CExoText name = m_levels[level].name;
    CloseLevel();
    ReportUnlistedFailures(name);
    return result == 0 ? 1 : 0;
}

// Writes the continuation with its code embedded, even when it is normally resumed by name: the
// script is then loaded into a temporary level just for the write. If that load fails, the size is
// written as 0 without a Code field, and LoadContinuation yields a piece that resumes by name.
std::int32_t CVirtualMachineInternal::SaveContinuation(CScriptContinuation& continuation, CResGFF& file,
                                                       const CResGFFStruct& gffStruct)
{
    const std::uint8_t* code = continuation.code.get();
    std::int32_t codeSize = continuation.codeSize;
    const bool loaded = code == nullptr && LoadScript(continuation.name) == 0;
    if (loaded) {
        const CScriptRunLevel& level = m_levels[static_cast<std::size_t>(m_currentLevel)];
        code = level.code.get();
        codeSize = level.codeSize;
    } else if (code == nullptr) {
        codeSize = 0;
    }
    file.WriteInt32(gffStruct, codeSize, "CodeSize");
    if (codeSize > 0) {
        file.WriteBinary(gffStruct, code, static_cast<std::uint32_t>(codeSize), "Code");
    }
    // Closed only after the write, as code points into this level's buffer.
    if (loaded) {
        CloseLevel();
    }
    // LoadContinuation takes any nonzero value here as inert, so writing 0 makes the saved piece
    // come back able to run.
    file.WriteUInt32(gffStruct, 0, "CRC");
    file.WriteInt32(gffStruct, continuation.resumeOffset, "InstructionPtr");
    file.WriteInt32(gffStruct, continuation.secondaryOffset, "SecondaryPtr");
    file.WriteText(gffStruct, continuation.name, "Name");
    file.WriteInt32(gffStruct, continuation.stackSize, "StackSize");
    CResGFFStruct stack;
    if (file.WriteStruct(stack, gffStruct, "Stack", 0)) {
        if (continuation.stack != nullptr) {
            continuation.stack->SaveToGff(file, stack);
        } else {
            // A freshly built stack is written in place of a missing one, so the Stack struct gets
            // its contents either way.
            CScriptValueStack(this).SaveToGff(file, stack);
        }
    }
    continuation.inert = 0;
    return 1;
}

// Rebuilds what SaveContinuation wrote and checks it before any of it can run. Returns null, after
// a warning, when the code size, the code, the resume offset or the stack does not hold up.
std::unique_ptr<CScriptContinuation>
CVirtualMachineInternal::LoadContinuation(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    auto continuation = std::make_unique<CScriptContinuation>();
    bool found = false;
    const std::int32_t codeSize = file.ReadInt32(gffStruct, "CodeSize", found, 0);
    // Checked before the allocation below, which takes its size straight from the file.
    if (codeSize < 0 || codeSize > kMaxSavedCodeSize) {
        ReportRefusedContinuation("code size out of range");
        return nullptr;
    }
    if (codeSize > 0) {
        // Zero-filled, so code shorter than its size reads as opcode 0,
        // which the interpreter refuses.
        continuation->code = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(codeSize));
        file.ReadBinary(gffStruct, continuation->code.get(), static_cast<std::uint32_t>(codeSize),
                        "Code", found, nullptr);
        if (!found) {
            ReportRefusedContinuation("code missing");
            return nullptr;
        }
        continuation->codeSize = codeSize;
    }
    continuation->inert = file.ReadUInt32(gffStruct, "CRC", found, 0) != 0 ? 1 : 0;
    // EnterContinuationLevel hands this on to the level, so a capture made while the loaded code
    // runs copies that code too. For a piece without code it is reset to 0 there.
    continuation->carriesCode = 1;
    continuation->resumeOffset = file.ReadInt32(gffStruct, "InstructionPtr", found, 0);
    continuation->secondaryOffset = file.ReadInt32(gffStruct, "SecondaryPtr", found, 0);
    continuation->name = file.ReadText(gffStruct, "Name", found, CExoText());
    continuation->stackSize = file.ReadInt32(gffStruct, "StackSize", found, 0);
    // Without code there is nothing to measure the offset against yet; RunContinuation checks it
    // once the script is loaded by name.
    if (continuation->code != nullptr &&
        (continuation->resumeOffset < 0 || continuation->resumeOffset >= codeSize)) {
        ReportRefusedContinuation("resume offset outside its code");
        return nullptr;
    }
    continuation->stack = std::make_unique<CScriptValueStack>(this);
    CResGFFStruct stack;
    // A file without a Stack struct is accepted and keeps the new stack; only a struct that is
    // present but fails to load is refused.
    if (file.ReadStruct(stack, gffStruct, "Stack") && !continuation->stack->LoadFromGff(file, stack)) {
        ReportRefusedContinuation("stack does not hold together");
        return nullptr;
    }
    return continuation;
}
