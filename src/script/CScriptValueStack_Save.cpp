// The value stack's save form, kept with stored continuations in save games.
#include <algorithm>

#include "resources/CResGFF.h"
#include "script/CScriptValueStack.h"
#include "script/CVirtualMachineCmdImplementer.h"
#include "script/CVirtualMachineInternal.h"
#include "script/ScriptConstants.h"

using namespace ScriptVm;

namespace {

// More values than a run can push within its instruction budget; a saved
// stack claiming more is not one this machine wrote.
constexpr std::int32_t kMaxSavedValues = 1 << 20;

} // namespace

// Writes the three counters, then one list element per value from the bottom of the stack up, so
// an element's place in the list is the value's index. The first failed write ends the work with
// false; what was written before it stays in the struct.
bool CScriptValueStack::SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    bool written = file.WriteInt32(gffStruct, m_basePointer, "BasePointer") &&
                   file.WriteInt32(gffStruct, m_count, "StackPointer") &&
                   file.WriteInt32(gffStruct, m_capacity, "TotalSize");
    // A stack without storage holds no values, so the counters are its whole saved form, and the
    // loader looks for no list when the capacity is 0.
    if (!written || m_capacity <= 0) {
        return written;
    }
    CResGFFList list;
    if (!file.WriteList(list, gffStruct, "Stack")) {
        return false;
    }
    for (std::int32_t i = 0; i < m_count && written; ++i) {
        CResGFFStruct element;
        const std::uint8_t type = m_types[i];
        const ScriptValue& value = m_values[i];
        written = file.AppendListItem(element, list, static_cast<std::uint32_t>(i)) &&
                  file.WriteInt8(element, static_cast<std::int8_t>(type), "Type");
        if (!written) {
            break;
        }
        switch (type) {
        case kTypeInt:
            written = file.WriteInt32(element, value.intValue, "Value");
            break;
        case kTypeFloat:
            written = file.WriteFloat(element, value.floatValue, "Value");
            break;
        case kTypeString:
            written = file.WriteText(element, *value.text, "Value");
            break;
        case kTypeObject:
            written = file.WriteUInt32(element, value.objectId, "Value");
            break;
        // Any other code is a structure. The implementer numbers structures from zero, so
        // kTypeStructureFirst + 2 is saved as its type 2.
        default: {
            CVirtualMachineCmdImplementer* const implementer = GetImplementer();
            written = implementer != nullptr &&
                      implementer->SaveStructure(type - kTypeStructureFirst, value.structure, file,
                                                 element) != 0;
            break;
        }
        }
    }
    return written;
}

// Clears first, so a refusal leaves nothing of the old values. The machine must be set before
// loading, because saved structures are read through its implementer.
bool CScriptValueStack::LoadFromGff(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    Clear();
    bool found = false;
    const std::int32_t basePointer = file.ReadInt32(gffStruct, "BasePointer", found, 0);
    const std::int32_t count = file.ReadInt32(gffStruct, "StackPointer", found, 0);
    const std::int32_t capacity = file.ReadInt32(gffStruct, "TotalSize", found, 0);
    if (capacity <= 0) {
        return count <= 0;
    }
    CResGFFList list;
    // The numbers are checked before any storage is reserved or the list is read. The base pointer
    // may equal the count: with 5 values, 5 passes and 6 is refused. List elements beyond the
    // count are ignored.
    if (capacity > kMaxSavedValues || count < 0 || count > capacity || basePointer < 0 ||
        basePointer > count || !file.ReadList(list, gffStruct, "Stack") ||
        file.GetListSize(list) < static_cast<std::uint32_t>(count)) {
        return false;
    }
    Reserve(capacity);
    for (std::int32_t i = 0; i < count; ++i) {
        CResGFFStruct element;
        // The type was written as a signed byte; the cast back restores it, so a code of 200 is
        // stored as -56 and read as 200 again.
        if (!file.GetListItem(element, list, static_cast<std::uint32_t>(i)) ||
            !LoadValue(file, element,
                       static_cast<std::uint8_t>(file.ReadInt8(element, "Type", found, 0)))) {
            Clear();
            return false;
        }
    }
    m_basePointer = basePointer;
    return true;
}

bool CScriptValueStack::LoadValue(const CResGFF& file, const CResGFFStruct& element, std::uint8_t type)
{
    bool found = false;
    switch (type) {
    case kTypeInt:
        return PushInt(file.ReadInt32(element, "Value", found, 0));
    case kTypeFloat:
        return PushFloat(file.ReadFloat(element, "Value", found, 0.0f));
    case kTypeString:
        return PushText(file.ReadText(element, "Value", found, CExoText()));
    case kTypeObject:
        return PushObjectId(file.ReadUInt32(element, "Value", found, 0));
    default:
        break;
    }
    CVirtualMachineCmdImplementer* const implementer = GetImplementer();
    if (type < kTypeStructureFirst || type > kTypeStructureLast || implementer == nullptr) {
        return false;
    }
    // Room is made before the structure exists, so a stack that cannot grow leaves no loaded
    // structure without an owner.
    if (!Grow()) {
        return false;
    }
    ScriptValue slot{};
    if (implementer->LoadStructure(type - kTypeStructureFirst, slot.structure, file, element) == 0 ||
        slot.structure == nullptr) {
        // A failed load may still have set the pointer, so it goes back to the implementer under
        // the same type number.
        implementer->DestroyStructure(type - kTypeStructureFirst, slot.structure);
        return false;
    }
    // Pushes the loaded pointer itself, which the stack then owns; PushStructure would push a copy
    // and leave this one to be freed here.
    return PushValue(type, slot);
}
