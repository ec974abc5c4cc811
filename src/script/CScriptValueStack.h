// The script machine's value stack: typed values (int, float, string, object
// and engine structures) in two parallel arrays, one of type codes and one of
// value slots. The interpreter computes on one, command handlers take their
// arguments from it and give their results to it, and every stored
// continuation keeps one holding the values its piece of script needs.
//
// The stack owns its strings and structures: a value is copied in and out,
// never shared, and freed when it leaves. Structures are made, copied,
// compared and freed by the command implementer of the machine the stack
// points back at; a stack without a machine cannot hold them.
#pragma once

#include <cstdint>
#include <memory>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"

class CResGFF;
class CVirtualMachineInternal;
class CVirtualMachineCmdImplementer;
struct CResGFFStruct;

// One value slot; the type code beside it says which member is in use.
union ScriptValue {
    std::int32_t intValue;
    float floatValue;
    ObjectId objectId;
    CExoText* text;
    void* structure;
};

class CScriptValueStack {
public:
    explicit CScriptValueStack(CVirtualMachineInternal* machine = nullptr);
    ~CScriptValueStack();
    CScriptValueStack(const CScriptValueStack&) = delete;
    CScriptValueStack& operator=(const CScriptValueStack&) = delete;

    void SetMachine(CVirtualMachineInternal* machine) { m_machine = machine; }
    CVirtualMachineInternal* GetMachine() const { return m_machine; }

    std::int32_t GetCount() const { return m_count; }
    std::int32_t GetCapacity() const { return m_capacity; }
    std::int32_t GetBasePointer() const { return m_basePointer; }
    void SetBasePointer(std::int32_t basePointer) { m_basePointer = basePointer; }
    // 0 for an index outside the values.
    std::uint8_t GetType(std::int32_t index) const;
    // The index must be below the count.
    const ScriptValue& GetValue(std::int32_t index) const { return m_values[index]; }
    ScriptValue& GetValue(std::int32_t index) { return m_values[index]; }

    // Pushes the type's default: 0, 0.0, an empty string, the invalid object
    // or a new default structure. False, pushing nothing, for a code that is
    // not a value type or a structure the implementer cannot make.
    bool PushDefault(std::uint8_t type);
    bool PushInt(std::int32_t value);
    bool PushFloat(float value);
    bool PushText(const CExoText& value);
    bool PushObjectId(ObjectId value);
    // Pushes the implementer's copy of the structure; false without one.
    bool PushStructure(std::int32_t type, const void* structure);

    // Each pop takes the top value when it has the type; otherwise false with
    // the stack unchanged.
    bool PopInt(std::int32_t& value);
    bool PopFloat(float& value);
    bool PopText(CExoText& value);
    bool PopObjectId(ObjectId& value);
    // Hands out the top structure itself, which the caller then owns.
    bool PopStructure(std::int32_t type, void*& structure);

    // Frees the values above count.
    void DropTo(std::int32_t count);
    // Copies the value at source onto destination, which may be the count
    // (the copy is pushed). False, changing nothing, for indexes outside the
    // values or a structure that cannot be copied.
    bool AssignValue(std::int32_t source, std::int32_t destination);
    // Compares the value at first with the value at second by second's type:
    // ints, floats and objects by their bits, strings ignoring ASCII case,
    // structures through the implementer. Values of different types differ.
    // Returns 0 with equal set, or the machine's failure code.
    std::int32_t CompareValues(std::int32_t first, std::int32_t second, bool& equal) const;

    // Frees every value and the storage.
    void Clear();
    // Replaces this stack by the frame of other that a continuation keeps:
    // the globals just below other's base pointer and the locals on its top
    // (sizes in bytes; both under 4 take all of other). Neither part reaches
    // outside other's values. False, leaving this stack empty, when a
    // structure could not be copied.
    bool CopyFrame(const CScriptValueStack& other, std::int32_t localsSize, std::int32_t globalsSize);
    // Takes over other's values, leaving other empty; room for spare more.
    void TakeValues(CScriptValueStack& other, std::int32_t spare);

    bool SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct) const;
    // Replaces this stack by the one saved in the struct. Every count, index
    // and type code is checked against the saved list; a stack that does not
    // hold together leaves this one empty and answers false.
    bool LoadFromGff(const CResGFF& file, const CResGFFStruct& gffStruct);

private:
    // The interpreter keeps the count and the two arrays in registers while
    // it runs plain values, and hands the stack back to the operations below
    // for everything else.
    friend class CVirtualMachineInternal;

    CVirtualMachineCmdImplementer* GetImplementer() const;
    void Reserve(std::int32_t capacity);
    // Makes room for one more value; false when the stack cannot grow.
    bool Grow();
    bool PushValue(std::uint8_t type, const ScriptValue& value);
    void Release(std::int32_t index);
    // A copy of the value at index for a new slot: a new text or structure.
    bool CopyOut(std::int32_t index, ScriptValue& copy) const;
    bool LoadValue(const CResGFF& file, const CResGFFStruct& element, std::uint8_t type);

    std::int32_t m_count = 0;
    std::int32_t m_basePointer = 0;
    std::int32_t m_capacity = 0;
    std::unique_ptr<std::uint8_t[]> m_types;
    std::unique_ptr<ScriptValue[]> m_values;
    CVirtualMachineInternal* m_machine = nullptr;
};
