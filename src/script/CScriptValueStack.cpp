/*
 * Holds script values in two parallel arrays, a type code and a ScriptValue at the same index,
 * with m_count marking the top. Strings and structures are heap objects owned by their slot:
 * pushes and copies create them, pops of them hand them over or consume them, and Release frees
 * them. Structures are copied, compared and destroyed through the machine's command implementer,
 * so that machine must outlive them. CopyFrame duplicates part of another stack for a
 * continuation, while TakeValues moves a whole stack without copying its heap objects.
 */
#include "script/CScriptValueStack.h"

#include <algorithm>
#include <bit>

#include "script/CVirtualMachineCmdImplementer.h"
#include "script/CVirtualMachineInternal.h"
#include "script/ScriptConstants.h"

using namespace ScriptVm;

namespace {

bool IsStructureType(std::uint8_t type)
{
    return type >= kTypeStructureFirst && type <= kTypeStructureLast;
}

bool IsValueType(std::uint8_t type)
{
    return (type >= kTypeInt && type <= kTypeObject) || IsStructureType(type);
}

std::int32_t StructureNumber(std::uint8_t type)
{
    return type - kTypeStructureFirst;
}

} // namespace

CScriptValueStack::CScriptValueStack(CVirtualMachineInternal* machine) : m_machine(machine) {}

CScriptValueStack::~CScriptValueStack()
{
    Clear();
}

// An index outside the stack answers 0. The Pop methods rely on this: on an empty stack they ask
// for index -1 and get no read below the array.
std::uint8_t CScriptValueStack::GetType(std::int32_t index) const
{
    return index >= 0 && index < m_count ? m_types[index] : 0;
}

CVirtualMachineCmdImplementer* CScriptValueStack::GetImplementer() const
{
    return m_machine ? m_machine->GetCommandImplementer() : nullptr;
}

// Only ever enlarges. Pointers are carried over as they are, so ownership moves to the new arrays
// and the old ones go without freeing any string or structure.
void CScriptValueStack::Reserve(std::int32_t capacity)
{
    if (capacity <= m_capacity) {
        return;
    }
    auto types = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(capacity));
    auto values = std::make_unique<ScriptValue[]>(static_cast<std::size_t>(capacity));
    std::copy_n(m_types.get(), m_count, types.get());
    std::copy_n(m_values.get(), m_count, values.get());
    m_types = std::move(types);
    m_values = std::move(values);
    m_capacity = capacity;
}

bool CScriptValueStack::Grow()
{
    if (m_count < m_capacity) {
        return true;
    }
    // Tested before adding, so that the new capacity cannot overflow a signed 32-bit count.
    if (m_capacity > INT32_MAX - kStackGrowth) {
        return false;
    }
    Reserve(m_capacity + kStackGrowth);
    return true;
}

// Takes over any heap pointer in value once it succeeds. On failure the pointer is still the
// caller's, which is why callers that allocate run Grow beforehand.
bool CScriptValueStack::PushValue(std::uint8_t type, const ScriptValue& value)
{
    if (!Grow()) {
        return false;
    }
    m_types[m_count] = type;
    m_values[m_count] = value;
    ++m_count;
    return true;
}

bool CScriptValueStack::PushDefault(std::uint8_t type)
{
    ScriptValue value{};
    switch (type) {
    case kTypeInt:
        value.intValue = 0;
        break;
    case kTypeFloat:
        value.floatValue = 0.0f;
        break;
    case kTypeObject:
        value.objectId = kInvalidObjectId;
        break;
    case kTypeString:
        // Made once there is room for it.
        break;
    default:
        // A structure needs an implementer to create it, so without one the push is refused and
        // the stack is unchanged.
        if (!IsStructureType(type) || GetImplementer() == nullptr) {
            return false;
        }
        break;
    }
    // Room is secured before the string or structure is made; PushValue then cannot fail and lose
    // the new object.
    if (!Grow()) {
        return false;
    }
    if (type == kTypeString) {
        value.text = new CExoText();
    } else if (IsStructureType(type)) {
        value.structure = GetImplementer()->CopyStructure(StructureNumber(type), nullptr);
        if (value.structure == nullptr) {
            return false;
        }
    }
    return PushValue(type, value);
}

bool CScriptValueStack::PushInt(std::int32_t value)
{
    ScriptValue slot{};
    slot.intValue = value;
    return PushValue(kTypeInt, slot);
}

bool CScriptValueStack::PushFloat(float value)
{
    ScriptValue slot{};
    slot.floatValue = value;
    return PushValue(kTypeFloat, slot);
}

// Pushes an empty string first and then assigns into it, so the slot owns its own copy of the
// text.
bool CScriptValueStack::PushText(const CExoText& value)
{
    if (!PushDefault(kTypeString)) {
        return false;
    }
    *m_values[m_count - 1].text = value;
    return true;
}

bool CScriptValueStack::PushObjectId(ObjectId value)
{
    ScriptValue slot{};
    slot.objectId = value;
    return PushValue(kTypeObject, slot);
}

// Here type is the structure's number counted from 0, not a stack type code; number 2 is stored as
// kTypeStructureFirst + 2. The stack keeps a copy, and the caller's structure stays the caller's.
bool CScriptValueStack::PushStructure(std::int32_t type, const void* structure)
{
    CVirtualMachineCmdImplementer* const implementer = GetImplementer();
    if (implementer == nullptr || type < 0 || type > kTypeStructureLast - kTypeStructureFirst) {
        return false;
    }
    if (!Grow()) {
        return false;
    }
    ScriptValue slot{};
    slot.structure = implementer->CopyStructure(type, structure);
    return slot.structure != nullptr &&
        PushValue(static_cast<std::uint8_t>(kTypeStructureFirst + type), slot);
}

bool CScriptValueStack::PopInt(std::int32_t& value)
{
    if (GetType(m_count - 1) != kTypeInt) {
        return false;
    }
    value = m_values[--m_count].intValue;
    return true;
}

bool CScriptValueStack::PopFloat(float& value)
{
    if (GetType(m_count - 1) != kTypeFloat) {
        return false;
    }
    value = m_values[--m_count].floatValue;
    return true;
}

bool CScriptValueStack::PopText(CExoText& value)
{
    if (GetType(m_count - 1) != kTypeString) {
        return false;
    }
    // Lowering the count gives up the slot, and the unique_ptr then frees the string object once
    // its text has been moved out.
    --m_count;
    std::unique_ptr<CExoText> text(m_values[m_count].text);
    value = std::move(*text);
    return true;
}

bool CScriptValueStack::PopObjectId(ObjectId& value)
{
    if (GetType(m_count - 1) != kTypeObject) {
        return false;
    }
    value = m_values[--m_count].objectId;
    return true;
}

// Hands the stored structure itself to the caller, who must now destroy it. A mismatch of type
// leaves the value on the stack.
bool CScriptValueStack::PopStructure(std::int32_t type, void*& structure)
{
    if (GetImplementer() == nullptr || type < 0 || GetType(m_count - 1) != kTypeStructureFirst + type) {
        return false;
    }
    structure = m_values[--m_count].structure;
    return true;
}

// Frees what a slot owns but leaves m_count and the type code alone; the caller must lower the
// count or refill the slot.
void CScriptValueStack::Release(std::int32_t index)
{
    const std::uint8_t type = m_types[index];
    if (type == kTypeString) {
        delete m_values[index].text;
    } else if (IsStructureType(type)) {
        if (CVirtualMachineCmdImplementer* const implementer = GetImplementer()) {
            implementer->DestroyStructure(StructureNumber(type), m_values[index].structure);
        }
    }
    m_values[index].structure = nullptr;
}

// Releases from the top down. A negative count empties the stack, and a count at or above the
// present one changes nothing.
void CScriptValueStack::DropTo(std::int32_t count)
{
    while (m_count > std::max(count, 0)) {
        Release(--m_count);
    }
}

// Copies the slot whole, then replaces an owned pointer with a fresh duplicate so that two slots
// never share one. After a false answer copy.structure is null and there is nothing to free.
bool CScriptValueStack::CopyOut(std::int32_t index, ScriptValue& copy) const
{
    const std::uint8_t type = m_types[index];
    copy = m_values[index];
    if (type == kTypeString) {
        copy.text = new CExoText(*m_values[index].text);
    } else if (IsStructureType(type)) {
        CVirtualMachineCmdImplementer* const implementer = GetImplementer();
        copy.structure =
            implementer ? implementer->CopyStructure(StructureNumber(type), m_values[index].structure)
                        : nullptr;
        return copy.structure != nullptr;
    }
    return true;
}

// Overwrites a slot or, when destination equals m_count, appends one. With 3 values, destination 3
// appends and 4 is refused.
bool CScriptValueStack::AssignValue(std::int32_t source, std::int32_t destination)
{
    if (source < 0 || source >= m_count || destination < 0 || destination > m_count) {
        return false;
    }
    if (source == destination) {
        return true;
    }
    if (destination == m_count && !Grow()) {
        return false;
    }
    ScriptValue copy{};
    // The duplicate is made before the old value is released, so a failed copy leaves the
    // destination as it was.
    if (!CopyOut(source, copy)) {
        return false;
    }
    const std::uint8_t type = m_types[source];
    if (destination == m_count) {
        ++m_count;
    } else {
        Release(destination);
    }
    m_types[destination] = type;
    m_values[destination] = copy;
    return true;
}

// The return value is an error code, 0 for success, and the answer itself is in equal, which is
// not set on an error. Neither index is checked, so both must lie within the stack.
std::int32_t CScriptValueStack::CompareValues(std::int32_t first, std::int32_t second, bool& equal) const
{
    const std::uint8_t type = m_types[second];
    const ScriptValue& left = m_values[first];
    const ScriptValue& right = m_values[second];
    if (!IsValueType(type)) {
        return kErrorUnknownValueType;
    }
    if (m_types[first] != type) {
        // A value of another type is never equal, and its slot is not read
        // as a pointer of the wrong kind.
        equal = false;
        return 0;
    }
    switch (type) {
    case kTypeInt:
        equal = left.intValue == right.intValue;
        return 0;
    case kTypeFloat:
        // Floats are compared by their bits: 0.0 and -0.0 differ, while a NaN equals another with
        // the same bits.
        equal = std::bit_cast<std::uint32_t>(left.floatValue) ==
                std::bit_cast<std::uint32_t>(right.floatValue);
        return 0;
    case kTypeObject:
        equal = left.objectId == right.objectId;
        return 0;
    case kTypeString:
        equal = left.text->EqualsNoCaseAscii(*right.text);
        return 0;
    default: {
        CVirtualMachineCmdImplementer* const implementer = GetImplementer();
        if (implementer == nullptr) {
            return kErrorNoImplementer;
        }
        equal =
            implementer->StructuresEqual(StructureNumber(type), left.structure, right.structure) != 0;
        return 0;
    }
    }
}

void CScriptValueStack::Clear()
{
    // The values must be released while the arrays still exist.
    DropTo(0);
    m_count = 0;
    m_basePointer = 0;
    m_capacity = 0;
    m_types.reset();
    m_values.reset();
}

bool CScriptValueStack::CopyFrame(const CScriptValueStack& other, std::int32_t localsSize,
                                  std::int32_t globalsSize)
{
    Clear();
    std::int64_t globals = 0;
    std::int64_t locals = 0;
    // Sizes are in bytes. When both are below one value, the whole stack is taken: with 10 values
    // and a base pointer of 4, that is 4 globals and 6 locals.
    if (localsSize < kBytesPerValue && globalsSize < kBytesPerValue) {
        globals = other.m_basePointer;
        locals = static_cast<std::int64_t>(other.m_count) - other.m_basePointer;
    } else {
        globals = globalsSize / kBytesPerValue;
        locals = localsSize / kBytesPerValue;
    }
    // The globals lie below the other's base pointer and the locals on its
    // top; neither may reach outside the values the other really holds.
    const std::int64_t basePointer = std::clamp<std::int64_t>(other.m_basePointer, 0, other.m_count);
    globals = std::clamp<std::int64_t>(globals, 0, kMaxFrameValues);
    globals = std::min(globals, basePointer);
    locals = std::clamp<std::int64_t>(locals, 0, kMaxFrameValues);
    locals = std::min<std::int64_t>(locals, other.m_count);
    if (globals + locals == 0) {
        return true;
    }
    Reserve(static_cast<std::int32_t>(globals + locals + 16));
    const auto copyRange = [&](std::int64_t from, std::int64_t count) {
        for (std::int64_t i = 0; i < count; ++i) {
            const auto index = static_cast<std::int32_t>(from + i);
            if (!other.CopyOut(index, m_values[m_count])) {
                return false;
            }
            m_types[m_count++] = other.m_types[index];
        }
        return true;
    };
    // With 10 values, base pointer 4, 2 globals and 3 locals, this copies indices 2 to 3 and then
    // 7 to 9, and the new base pointer becomes 2. If a copy fails, Clear releases those already
    // counted.
    if (!copyRange(basePointer - globals, globals) || !copyRange(other.m_count - locals, locals)) {
        Clear();
        return false;
    }
    m_basePointer = static_cast<std::int32_t>(globals);
    return true;
}

// Both stacks must be different objects, as this one is cleared first. m_machine is not taken
// over, so moved structures are later destroyed through this stack's machine.
void CScriptValueStack::TakeValues(CScriptValueStack& other, std::int32_t spare)
{
    Clear();
    Reserve(other.m_count + std::max(spare, 0));
    std::copy_n(other.m_types.get(), other.m_count, m_types.get());
    std::copy_n(other.m_values.get(), other.m_count, m_values.get());
    m_count = other.m_count;
    m_basePointer = other.m_basePointer;
    // Zeroing the count first makes Clear drop only the arrays; otherwise it would free the
    // strings and structures now owned here.
    other.m_count = 0;
    other.Clear();
}
