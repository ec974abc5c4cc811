// The script interpreter behind CScriptVirtualMachine. A run opens a run
// level holding a private copy of a compiled script's code, executes it one
// instruction at a time on the shared value stack and calls engine commands
// through the command implementer. Commands may start further runs, so runs
// nest up to eight levels deep; every level shares one value stack, one
// return stack and one instruction budget.
//
// Compiled code arrives from resources and from save games, so every code
// read, jump, call and return target is checked against the code, and every
// stack index against the stack, before it is used.
//
// The instruction loop runs the common cases (plain values, control flow)
// itself, with the stack's count and arrays held in locals and each
// instruction's bounds checked once; anything else (strings, structures,
// commands, a stack that must grow, every failure) goes through the general
// decoder, which gives every outcome its exact effect and code.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"
#include "resources/CResHelper.h"
#include "resources/CResZQP.h"
#include "script/CScriptValueStack.h"
#include "script/ScriptConstants.h"

class ByteReader;
class CResGFF;
class CScriptContinuation;
class CVirtualMachineCmdImplementer;
struct CResGFFStruct;

// One open run: the script's name and its own copy of the code.
struct CScriptRunLevel {
    std::unique_ptr<std::uint8_t[]> code;
    std::int32_t codeSize = 0;
    CExoText name;
    // Set when the code came with a continuation that carried it, so that
    // continuations captured in this level carry it on.
    std::int32_t carriesCode = 0;
    // A level opened for an inert continuation is closed without running.
    std::int32_t inert = 0;

    void Close();
};

// What the last SAVE_STATE or SAVE_STATE_WHOLE recorded: where an action's
// code begins and how much of the stack it needs (in bytes).
struct ScriptStateStore {
    std::int32_t resumeOffset = 0;
    std::int32_t globalsSize = 0;
    std::int32_t localsSize = 0;
};

class CVirtualMachineInternal : public CResHelper<CResZQP, ScriptVm::kResourceTypeCompiledScript> {
public:
    CVirtualMachineInternal();
    ~CVirtualMachineInternal() override;

    // Runs the named script for the caller. 1 when it loaded, ran without
    // error and left at most one value; otherwise 0.
    std::int32_t RunScript(const CExoText& name, ObjectId caller, std::int32_t callerValid);
    // Opens the next level with the named script's code: 0, or the failure
    // code (too many levels, not found, bad header).
    std::int32_t LoadScript(const CExoText& name);
    // Runs one pass of the current level's code from the offset: 0 or the
    // failure code.
    std::int32_t ExecuteCode(std::int32_t startOffset);
    // The instruction loop: 0 when the offset reaches the end marker, else
    // the failure code; offset is left where the loop stopped.
    std::int32_t RunCode(std::int32_t& offset, const std::uint8_t* code, std::int32_t codeSize);
    // True, with type 3 and the int, when the last finished run left one int.
    bool GetIntResult(std::int32_t& type, std::int32_t& value) const;

    // A continuation of the running level from the last state store; null
    // when no script runs or a value could not be copied.
    std::unique_ptr<CScriptContinuation> CaptureContinuation();
    // Resumes the piece on a fresh stack: 1 when it ran to its end without
    // error. Refused (0) while a script runs.
    std::int32_t RunContinuation(std::unique_ptr<CScriptContinuation> continuation, ObjectId caller,
                                 std::int32_t callerValid);
    // Writes the continuation with its code (the script's, read by name,
    // when it carries none); returns 1.
    std::int32_t SaveContinuation(CScriptContinuation& continuation, CResGFF& file,
                                  const CResGFFStruct& gffStruct);
    // Null, with a warning, when a count, offset or the stack read from the
    // file does not hold together.
    std::unique_ptr<CScriptContinuation> LoadContinuation(const CResGFF& file,
                                                          const CResGFFStruct& gffStruct);

    void SetCommandImplementer(CVirtualMachineCmdImplementer* implementer)
    {
        m_implementer = implementer;
    }
    CVirtualMachineCmdImplementer* GetCommandImplementer() const { return m_implementer; }
    CScriptValueStack& GetStack() { return m_stack; }
    // -1 when no script runs.
    std::int32_t GetCurrentLevel() const { return m_currentLevel; }
    std::int32_t GetInstructionCount() const { return m_instructionCount; }
    std::int32_t GetReturnDepth() const { return m_returnDepth; }
    const ScriptStateStore& GetStateStore() const { return m_stateStore; }

    // How many compiled scripts stay bound after their run, so that their
    // data stays parked with the resource manager and a later run of one of
    // them reads no file.
    static constexpr std::int32_t kKeptScripts = 64;
    // The value storage an idle machine keeps for the next run; a run that
    // needed more gives the rest back when it ends.
    static constexpr std::int32_t kKeptStackCapacity = 4 * ScriptVm::kStackGrowth;
    // The failures of one outermost run (with the runs nested in it) that
    // the warnings log lists one by one: a failure that stops every level
    // is shown whole. The rest are counted in one line when the run ends,
    // so that a script starting tens of thousands of failing runs within
    // its budget neither floods the log nor spends its time writing it.
    static constexpr std::int32_t kListedFailuresPerRun = ScriptVm::kMaxRunLevels;

private:
    using ScriptBinding = CResHelper<CResZQP, ScriptVm::kResourceTypeCompiledScript>;
    // Opens a level with the continuation's code, or its script's: 0 or the
    // failure code.
    std::int32_t EnterContinuationLevel(CScriptContinuation& continuation);
    // Raises the level; false when all eight are in use.
    bool RaiseLevel();
    // Closes the current level and lowers the count.
    void CloseLevel();
    void RestoreCallerOfCurrentLevel();
    void ReportFailure(const CExoText& name, std::int32_t code);
    // At the end of an outermost run: one line for its failures not listed.
    void ReportUnlistedFailures(const CExoText& name);
    // Keeps a binding to the script just loaded, in the slot its name hashes
    // to; every kept binding is let go once the resource sources change.
    void KeepScript(const CResName& name);
    void ForgetKeptScriptsIfSourcesChanged();
    // Empties the stack for the next outermost run, keeping its storage up
    // to kKeptStackCapacity values.
    void ResetStack();

    // One instruction at the offset, whose opcode and type byte are known to
    // lie in the code; moves the offset on.
    std::int32_t ExecuteInstruction(std::uint8_t opcode, std::uint8_t type, const ByteReader& code,
                                    std::int32_t& offset);
    std::int32_t Reserve(std::uint8_t type);
    std::int32_t PushConstant(std::uint8_t type, const ByteReader& code, std::int32_t& offset);
    // The object an object constant stands for in the running level.
    ObjectId ObjectConstant(std::int32_t value) const;
    std::int32_t CallCommand(const std::uint8_t* operands);
    std::int32_t IntOperation(std::uint8_t opcode, std::uint8_t type);
    std::int32_t Compare(std::uint8_t opcode, std::uint8_t type);
    std::int32_t Equality(bool wantEqual, std::uint8_t type, const ByteReader& code,
                          std::int32_t& offset);
    std::int32_t Arithmetic(std::uint8_t opcode, std::uint8_t type);
    std::int32_t VectorArithmetic(std::uint8_t opcode, std::uint8_t type);
    std::int32_t UnaryOperation(std::uint8_t opcode, std::uint8_t type);
    std::int32_t CopyDown(std::int64_t destination, std::int32_t size);
    std::int32_t CopyTop(std::int64_t source, std::int32_t size);
    std::int32_t Step(std::int64_t index, std::int32_t delta);
    std::int32_t DiscardKeeping(std::int32_t blockSize, std::int32_t keepOffset, std::int32_t keepSize);
    // Moves the offset by the displacement when the target lies in the code.
    std::int32_t Jump(std::int32_t& offset, std::int32_t displacement, std::int32_t codeSize) const;

    std::int32_t m_resultType = 0;
    std::int32_t m_resultValue = 0;
    std::int32_t m_instructionCount = 0;
    // Failures in the current outermost run.
    std::int32_t m_runFailures = 0;
    std::int32_t m_currentLevel = -1;
    std::array<CScriptRunLevel, ScriptVm::kMaxRunLevels> m_levels;
    std::array<std::int32_t, ScriptVm::kMaxRunLevels> m_callerValid{};
    std::array<ObjectId, ScriptVm::kMaxRunLevels> m_callers{};
    CScriptValueStack m_stack;
    std::int32_t m_returnDepth = 0;
    std::array<std::int32_t, ScriptVm::kReturnStackSize> m_returnStack{};
    ScriptStateStore m_stateStore;
    CVirtualMachineCmdImplementer* m_implementer = nullptr;
    std::array<ScriptBinding, kKeptScripts> m_keptScripts;
    std::uint32_t m_keptGeneration = 0;
};
