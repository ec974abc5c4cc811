/*
 * Turns the interpreter's bools and owning pointers into the 1 or 0 that the game's callers
 * expect. Runs and continuations go to the interpreter in m_internal, while pops and pushes go
 * straight to its value stack, the same one the running script computes on. A command handler
 * therefore has to take its arguments off and put its result on in the order the script expects.
 * The published machine pointer is separate from all this and only tells callers which machine to
 * use.
 */
#include "script/CScriptVirtualMachine.h"

#include "script/CScriptContinuation.h"
#include "script/CVirtualMachineCmdImplementer.h"
#include "script/CVirtualMachineInternal.h"

namespace {

// Does not own the machine; whoever publishes one must set null again before destroying it.
CScriptVirtualMachine* g_scriptVirtualMachine = nullptr;

} // namespace

CScriptVirtualMachine* GetScriptVirtualMachine()
{
    return g_scriptVirtualMachine;
}

void SetScriptVirtualMachine(CScriptVirtualMachine* machine)
{
    g_scriptVirtualMachine = machine;
}

CScriptVirtualMachine::CScriptVirtualMachine() : m_internal(std::make_unique<CVirtualMachineInternal>())
{
}

// Defined here because deleting m_internal needs the complete CVirtualMachineInternal, which the
// header only declares.
CScriptVirtualMachine::~CScriptVirtualMachine() = default;

std::int32_t CScriptVirtualMachine::RunNamedScript(const CExoText& name, ObjectId caller,
                                                   std::int32_t callerValid)
{
    return m_internal->RunScript(name, caller, callerValid);
}

// Reads the copy kept by the interpreter, since the run has already dropped its values from the
// stack. Read it before running another script, because each pass starts by clearing it.
std::int32_t CScriptVirtualMachine::GetIntResult(std::int32_t& type, std::int32_t& value) const
{
    return m_internal->GetIntResult(type, value) ? 1 : 0;
}

// The pointer is kept but not owned. The implementer must outlive the machine's stack, which frees
// its structures through it.
void CScriptVirtualMachine::SetCommandImplementer(CVirtualMachineCmdImplementer* implementer)
{
    m_internal->SetCommandImplementer(implementer);
    if (implementer != nullptr) {
        implementer->FillCommandTable();
    }
}

std::int32_t CScriptVirtualMachine::PopInt(std::int32_t& value)
{
    return m_internal->GetStack().PopInt(value) ? 1 : 0;
}

std::int32_t CScriptVirtualMachine::PopFloat(float& value)
{
    return m_internal->GetStack().PopFloat(value) ? 1 : 0;
}

std::int32_t CScriptVirtualMachine::PopText(CExoText& value)
{
    return m_internal->GetStack().PopText(value) ? 1 : 0;
}

std::int32_t CScriptVirtualMachine::PopObjectId(ObjectId& value)
{
    return m_internal->GetStack().PopObjectId(value) ? 1 : 0;
}

std::int32_t CScriptVirtualMachine::PopVector(Vector& value)
{
    CScriptValueStack& stack = m_internal->GetStack();
    // PushVector leaves z on top, so (1, 2, 3) comes back as 3, 2, 1. When y is not a float, z has
    // already been removed and stored.
    return stack.PopFloat(value.z) && stack.PopFloat(value.y) && stack.PopFloat(value.x) ? 1 : 0;
}

std::int32_t CScriptVirtualMachine::PopStructure(std::int32_t type, void*& structure)
{
    return m_internal->GetStack().PopStructure(type, structure) ? 1 : 0;
}

std::int32_t CScriptVirtualMachine::PushInt(std::int32_t value)
{
    return m_internal->GetStack().PushInt(value) ? 1 : 0;
}

std::int32_t CScriptVirtualMachine::PushFloat(float value)
{
    return m_internal->GetStack().PushFloat(value) ? 1 : 0;
}

std::int32_t CScriptVirtualMachine::PushText(const CExoText& value)
{
    return m_internal->GetStack().PushText(value) ? 1 : 0;
}

std::int32_t CScriptVirtualMachine::PushObjectId(ObjectId value)
{
    return m_internal->GetStack().PushObjectId(value) ? 1 : 0;
}

std::int32_t CScriptVirtualMachine::PushVector(const Vector& value)
{
    CScriptValueStack& stack = m_internal->GetStack();
    return stack.PushFloat(value.x) && stack.PushFloat(value.y) && stack.PushFloat(value.z) ? 1 : 0;
}

std::int32_t CScriptVirtualMachine::PushStructure(std::int32_t type, const void* structure)
{
    return m_internal->GetStack().PushStructure(type, structure) ? 1 : 0;
}

std::int32_t
CScriptVirtualMachine::CaptureContinuation(std::unique_ptr<CScriptContinuation>& continuation)
{
    // The assignment frees any continuation the caller's pointer still held, and on failure leaves
    // it null.
    continuation = m_internal->CaptureContinuation();
    return continuation != nullptr ? 1 : 0;
}

std::int32_t CScriptVirtualMachine::RunContinuation(std::unique_ptr<CScriptContinuation> continuation,
                                                    ObjectId caller, std::int32_t callerValid)
{
    return m_internal->RunContinuation(std::move(continuation), caller, callerValid);
}

std::int32_t CScriptVirtualMachine::SaveContinuation(CScriptContinuation& continuation, CResGFF& file,
                                                     const CResGFFStruct& gffStruct)
{
    return m_internal->SaveContinuation(continuation, file, gffStruct);
}

std::int32_t CScriptVirtualMachine::LoadContinuation(std::unique_ptr<CScriptContinuation>& continuation,
                                                     const CResGFF& file, const CResGFFStruct& gffStruct)
{
    continuation = m_internal->LoadContinuation(file, gffStruct);
    return continuation != nullptr ? 1 : 0;
}
