// The server's script machine as the rest of the game sees it: objects run
// their event scripts through it by name, queued actions resume stored
// continuations through it, and every engine command takes its arguments
// from it and gives its result to it. It forwards everything to its
// CVirtualMachineInternal. The server start-up makes the one machine of the
// program and publishes it with SetScriptVirtualMachine.
#pragma once

#include <cstdint>
#include <memory>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"

class CResGFF;
class CScriptContinuation;
class CVirtualMachineCmdImplementer;
class CVirtualMachineInternal;
struct CResGFFStruct;

class CScriptVirtualMachine {
public:
    CScriptVirtualMachine();
    ~CScriptVirtualMachine();
    CScriptVirtualMachine(const CScriptVirtualMachine&) = delete;
    CScriptVirtualMachine& operator=(const CScriptVirtualMachine&) = delete;

    // 1 when the named script loaded, ran without error and left at most one
    // value on the stack; otherwise 0.
    std::int32_t RunNamedScript(const CExoText& name, ObjectId caller, std::int32_t callerValid);
    // 1 with type 3 and the int when the last finished run left one int;
    // otherwise 0 and both untouched.
    std::int32_t GetIntResult(std::int32_t& type, std::int32_t& value) const;
    // Stores the implementer and has it fill its command table.
    void SetCommandImplementer(CVirtualMachineCmdImplementer* implementer);

    // For command handlers: each pop answers 1 when the top value had the
    // type (it is then removed), else 0 with the stack unchanged.
    std::int32_t PopInt(std::int32_t& value);
    std::int32_t PopFloat(float& value);
    std::int32_t PopText(CExoText& value);
    std::int32_t PopObjectId(ObjectId& value);
    // Pops z, then y, then x; stops at the first failure.
    std::int32_t PopVector(Vector& value);
    // The caller owns the structure it receives.
    std::int32_t PopStructure(std::int32_t type, void*& structure);
    std::int32_t PushInt(std::int32_t value);
    std::int32_t PushFloat(float value);
    std::int32_t PushText(const CExoText& value);
    std::int32_t PushObjectId(ObjectId value);
    std::int32_t PushVector(const Vector& value);
    // Pushes a copy; the caller keeps its own structure. 0 without an
    // implementer.
    std::int32_t PushStructure(std::int32_t type, const void* structure);

    // Continuations, for commands with an action argument and the queued
    // actions and AI events that hold them. Capture answers 1 with the new
    // continuation, 0 when no script runs. Running consumes the
    // continuation whatever the outcome.
    std::int32_t CaptureContinuation(std::unique_ptr<CScriptContinuation>& continuation);
    std::int32_t RunContinuation(std::unique_ptr<CScriptContinuation> continuation, ObjectId caller,
                                 std::int32_t callerValid);
    std::int32_t SaveContinuation(CScriptContinuation& continuation, CResGFF& file,
                                  const CResGFFStruct& gffStruct);
    // 1 with the new continuation; 0 when the saved one is refused.
    std::int32_t LoadContinuation(std::unique_ptr<CScriptContinuation>& continuation,
                                  const CResGFF& file, const CResGFFStruct& gffStruct);

    CVirtualMachineInternal& GetInternal() const { return *m_internal; }

private:
    std::unique_ptr<CVirtualMachineInternal> m_internal;
};

// The program's script machine; null outside a running server.
CScriptVirtualMachine* GetScriptVirtualMachine();
void SetScriptVirtualMachine(CScriptVirtualMachine* machine);
