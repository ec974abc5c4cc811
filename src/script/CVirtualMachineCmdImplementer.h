// The script machine's one window on the game: the machine calls engine
// commands by number through it, tells it when scripts start and fail, and
// has it create, copy, compare, free, save and load the engine structures
// (effects, events, locations, talents) that scripts hold as values. The
// server implements it (CQVVirtualMachineCommands); tests implement it with
// fakes. It also holds the caller of the running script, which the machine
// sets for every run and the command handlers read.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"

class CResGFF;
struct CResGFFStruct;

class CVirtualMachineCmdImplementer {
public:
    CVirtualMachineCmdImplementer() = default;
    virtual ~CVirtualMachineCmdImplementer() = default;
    CVirtualMachineCmdImplementer(const CVirtualMachineCmdImplementer&) = delete;
    CVirtualMachineCmdImplementer& operator=(const CVirtualMachineCmdImplementer&) = delete;

    virtual void FillCommandTable() = 0;
    // The handler's result for the command, or the not-found code.
    virtual std::int32_t DispatchCommand(std::int32_t command, std::int32_t argumentCount) = 0;
    virtual void NoteScriptStart(const CExoText& name) = 0;
    // code is the failure code negated (a positive number).
    virtual void ReportScriptError(const CExoText& name, std::int32_t code) = 0;

    // Structures are handed around as untyped pointers whose type number
    // travels beside them; null stands for none.
    virtual void* CreateStructure(std::int32_t type) = 0;
    virtual void DestroyStructure(std::int32_t type, void* structure) = 0;
    virtual std::int32_t StructuresEqual(std::int32_t type, const void* first, const void* second) = 0;
    // A null source gives a new default structure; an unknown type gives null.
    virtual void* CopyStructure(std::int32_t type, const void* source) = 0;
    // Writes the structure as a "GameDefinedStrct" struct field of parent.
    virtual std::int32_t SaveStructure(std::int32_t type, const void* structure, CResGFF& file,
                                       const CResGFFStruct& parent) = 0;
    // Reads a new structure from the "GameDefinedStrct" field of parent.
    virtual std::int32_t LoadStructure(std::int32_t type, void*& structure, const CResGFF& file,
                                       const CResGFFStruct& parent) = 0;

    void SetCaller(ObjectId caller, std::int32_t callerValid)
    {
        m_caller = caller;
        m_callerValid = callerValid;
    }
    ObjectId GetCaller() const { return m_caller; }
    std::int32_t GetCallerValid() const { return m_callerValid; }

private:
    std::int32_t m_callerValid = 0;
    ObjectId m_caller = kInvalidObjectId;
};
