/*
 * Carries a script from its name to its result: it binds the resource, copies the code into a run
 * level, executes it and takes one int off the stack as the result. RunScript drives the steps and
 * undoes them in reverse, closing the level and giving the implementer back the caller of the
 * script below. Nested runs work on the same value stack and return stack, so each pass notes
 * where both stood when it began and measures its outcome from there. Counters are reset only when
 * no level is open.
 */
#include "script/CVirtualMachineInternal.h"

#include <algorithm>
#include <string_view>

#include "exobase/CExoSystem.h"
#include "resources/CResName.h"
#include "script/CVirtualMachineCmdImplementer.h"

using namespace ScriptVm;

void CScriptRunLevel::Close()
{
    code.reset();
    codeSize = 0;
    name = CExoText();
    carriesCode = 0;
    inert = 0;
}

CVirtualMachineInternal::CVirtualMachineInternal() : m_stack(this)
{
    m_callers.fill(kInvalidObjectId);
}

CVirtualMachineInternal::~CVirtualMachineInternal()
{
    for (CScriptRunLevel& level : m_levels) {
        level.Close();
    }
    // Done in the body, while m_implementer can still be reached, because freeing structures goes
    // through it.
    m_stack.Clear();
}

// The level starts at -1, so the first run gets level 0; with level 7 open, an eighth nested run
// is refused.
bool CVirtualMachineInternal::RaiseLevel()
{
    if (m_currentLevel + 1 >= kMaxRunLevels) {
        return false;
    }
    ++m_currentLevel;
    return true;
}

// A level must be open, since the current level is used as the index.
void CVirtualMachineInternal::CloseLevel()
{
    m_levels[static_cast<std::size_t>(m_currentLevel)].Close();
    --m_currentLevel;
}

// On success the new level stays open and the caller must close it; every failure lowers the level
// again. The code is copied, so the run does not depend on the resource staying loaded.
std::int32_t CVirtualMachineInternal::LoadScript(const CExoText& name)
{
    if (!RaiseLevel()) {
        return kErrorTooManyLevels;
    }
    ForgetKeptScriptsIfSourcesChanged();
    const CResName resName(name);
    SetResName(resName);
    CResZQP* const script = GetRes();
    if (script == nullptr || script->Pin() == nullptr) {
        // Nothing has been stored in the level yet, so lowering the count is enough.
        --m_currentLevel;
        // The resource checks the header as it loads and refuses a bad one.
        return script != nullptr && script->HasRejectedHeader() ? kErrorBadHeader
                                                                : kErrorScriptNotFound;
    }
    CScriptRunLevel& level = m_levels[static_cast<std::size_t>(m_currentLevel)];
    level.name = name;
    const std::uint8_t* const file = script->GetCode();
    const std::int32_t fileSize = script->GetCodeSize();
    if (!CResZQP::IsCompiledScriptHeader(file, fileSize)) {
        level.Close();
        --m_currentLevel;
        script->Unpin();
        return kErrorBadHeader;
    }
    level.carriesCode = 0;
    level.inert = 0;
    // The header is left out of the copy, so offset 0 is the first byte of code.
    level.codeSize = fileSize - kHeaderSize;
    level.code = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(level.codeSize));
    std::copy_n(file + kHeaderSize, level.codeSize, level.code.get());
    script->Unpin();
    // The machine's own binding lets go as before; the kept one holds the
    // resource, whose data now waits on the manager's release list.
    KeepScript(resName);
    SetResName(CResName());
    return 0;
}

void CVirtualMachineInternal::KeepScript(const CResName& name)
{
    // FNV-1a over the name's bytes picks the slot.
    std::uint32_t hash = 2166136261u;
    // The cast keeps a character above 127 from being sign-extended over the upper bits of the
    // hash.
    for (const char character : std::string_view(name.GetBytes(), CResName::kLength)) {
        hash = (hash ^ static_cast<std::uint8_t>(character)) * 16777619u;
    }
    // Names that share a slot replace each other: hashes 2 and 130 both give slot 2. The script
    // that is pushed out merely loses its binding.
    m_keptScripts[hash % kKeptScripts].SetResName(name);
}

void CVirtualMachineInternal::ForgetKeptScriptsIfSourcesChanged()
{
    const CExoResourceManager* const manager = GetExoResourceManager();
    const std::uint32_t generation = manager != nullptr ? manager->GetSourceGeneration() : 0;
    if (generation == m_keptGeneration) {
        return;
    }
    for (ScriptBinding& binding : m_keptScripts) {
        binding.SetResName(CResName());
    }
    m_keptGeneration = generation;
}

void CVirtualMachineInternal::ResetStack()
{
    if (m_stack.GetCapacity() > kKeptStackCapacity) {
        m_stack.Clear();
    }
    m_stack.DropTo(0);
    m_stack.SetBasePointer(0);
    m_stack.SetMachine(this);
}

std::int32_t CVirtualMachineInternal::RunScript(const CExoText& name, ObjectId caller,
                                                std::int32_t callerValid)
{
    if (name.IsEmpty()) {
        return 0;
    }
    // Only an outermost run starts afresh. A nested one goes on counting against the same
    // instruction budget and must leave the outer script's values and return addresses alone.
    if (m_currentLevel < 0) {
        ResetStack();
        m_instructionCount = 0;
        m_returnDepth = 0;
        m_runFailures = 0;
    }
    // Returning here leaves the result of an earlier run in place, so callers should check for 1
    // before asking for the int.
    if (LoadScript(name) != 0) {
        return 0;
    }
    const auto level = static_cast<std::size_t>(m_currentLevel);
    m_levels[level].inert = 0;
    m_callers[level] = caller;
    m_callerValid[level] = callerValid;
    if (m_implementer != nullptr) {
        m_implementer->NoteScriptStart(name);
        m_implementer->SetCaller(caller, callerValid);
    }

    const std::int32_t startCount = m_stack.GetCount();
    const std::int32_t result = ExecuteCode(0);
    CloseLevel();
    // The command handler that started a nested run carries on after it and must find its own
    // script's caller again.
    RestoreCallerOfCurrentLevel();
    if (m_currentLevel < 0) {
        ReportUnlistedFailures(name);
    }
    if (result != 0) {
        return 0;
    }
    const std::int32_t endCount = m_stack.GetCount();
    // With 4 values at the start and 5 at the end, index 4 holds the result. It is read before the
    // drop below; a single value of another type still counts as success but gives no int.
    if (endCount == startCount + 1 && m_stack.GetType(startCount) == kTypeInt) {
        m_resultType = kTypeInt;
        m_resultValue = m_stack.GetValue(startCount).intValue;
    }
    m_stack.DropTo(startCount);
    if (m_currentLevel < 0) {
        ResetStack();
    }
    // Uses the count from before the drop: going from 4 values to 6, or to 3, answers 0 even
    // though the code ran without error.
    return endCount == startCount || endCount == startCount + 1 ? 1 : 0;
}

void CVirtualMachineInternal::RestoreCallerOfCurrentLevel()
{
    if (m_currentLevel >= 0 && m_implementer != nullptr) {
        const auto level = static_cast<std::size_t>(m_currentLevel);
        m_implementer->SetCaller(m_callers[level], m_callerValid[level]);
    }
}

std::int32_t CVirtualMachineInternal::ExecuteCode(std::int32_t startOffset)
{
    const std::int32_t startCount = m_stack.GetCount();
    const std::int32_t startDepth = m_returnDepth;
    m_resultType = 0;
    m_resultValue = 0;
    const CScriptRunLevel& level = m_levels[static_cast<std::size_t>(m_currentLevel)];

    std::int32_t result = kErrorReturnStackFull;
    if (m_returnDepth < kReturnStackSize) {
        // The end marker serves as the return address of the outermost code, so its final return
        // ends the loop and brings the depth back to startDepth.
        m_returnStack[static_cast<std::size_t>(m_returnDepth++)] = kEndOfCode;
        std::int32_t offset = startOffset;
        result = RunCode(offset, level.code.get(), level.codeSize);
        if (result >= 0 && m_returnDepth == startDepth) {
            return result;
        }
    }
    // A pass that ends with its subroutines still open has not finished
    // either, whatever the loop said.
    if (result >= 0) {
        result = kErrorStack;
    }
    ReportFailure(level.name, result);
    // Values and return addresses left by the failed pass are removed, so an outer script finds
    // its own on top again.
    m_stack.DropTo(startCount);
    m_returnDepth = startDepth;
    return result;
}

void CVirtualMachineInternal::ReportFailure(const CExoText& name, std::int32_t code)
{
    // Failures past the limit are only counted for the log, but the implementer is still told of
    // each one.
    if (++m_runFailures <= kListedFailuresPerRun) {
        CExoText message;
        message.Format("Script %s stopped with error %d: %s", name.GetChars(), code, ScriptErrorMeaning(code));
        ReportExoWarning(__LINE__, __FILE__, message.GetChars());
    }
    if (m_implementer != nullptr) {
        m_implementer->ReportScriptError(name, -code);
    }
}

// With a limit of 8, 11 failures give eight lines of their own and one line here saying 3 more.
void CVirtualMachineInternal::ReportUnlistedFailures(const CExoText& name)
{
    if (m_runFailures > kListedFailuresPerRun) {
        CExoText message;
        message.Format("Script %s and the scripts it ran stopped %d more times, not listed", name.GetChars(),
                       m_runFailures - kListedFailuresPerRun);
        ReportExoWarning(__LINE__, __FILE__, message.GetChars());
    }
    m_runFailures = 0;
}

// The type is what tells a result of 0 from no result.
bool CVirtualMachineInternal::GetIntResult(std::int32_t& type, std::int32_t& value) const
{
    if (m_resultType != kTypeInt) {
        return false;
    }
    type = m_resultType;
    value = m_resultValue;
    return true;
}
