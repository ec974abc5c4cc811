// The instruction loop. The instructions scripts spend their time in (stack
// copies, constants, int and float operators, jumps, calls and returns) run
// here on plain values (ints, floats and objects, which own nothing), with
// the stack's count and arrays held in locals and each instruction's bounds
// checked once. An instruction whose case is not that simple (a string or a
// structure, a stack that must grow, a command, a failure of any kind) is
// handed, untouched, to the general decoder, which gives it its exact effect
// and result code.
#include <bit>
#include <cstdint>

#include "resources/ByteReader.h"
#include "script/CVirtualMachineInternal.h"
#include "script/ScriptOperations.h"

using namespace ScriptCode;
using namespace ScriptVm;

// The loop's helpers are lambdas over its locals. Each is inlined wherever
// it is used: one left as a call would make those locals live in memory.
#define HANDLER_INLINE __attribute__((always_inline))

namespace {

// Ints, floats and objects: copying, dropping or overwriting one is a store.
bool IsPlain(std::uint8_t type)
{
    // The mask 0x58 has bits 3, 4 and 6 set, the codes of int, float and object, so a string (5)
    // gives false. The test against 8 comes first because structure codes start at 16 and a shift
    // by 32 or more would be undefined.
    return type < 8 && ((0x58u >> type) & 1u) != 0;
}

// An empty range counts as plain. The types are read without a bounds check, so the caller must
// first have shown that first to first + count lies within the stack.
bool AllPlain(const std::uint8_t* types, std::int32_t first, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i) {
        if (!IsPlain(types[first + i])) {
            return false;
        }
    }
    return true;
}

// The slot is value-initialised before its one field is set. The type tag lives in a separate
// array, so whoever stores the slot must also see that the tag there says int.
ScriptValue IntValue(std::int32_t value)
{
    ScriptValue slot{};
    slot.intValue = value;
    return slot;
}

ScriptValue FloatValue(float value)
{
    ScriptValue slot{};
    slot.floatValue = value;
    return slot;
}

ScriptValue ObjectValue(ObjectId value)
{
    ScriptValue slot{};
    slot.objectId = value;
    return slot;
}

// Equality of two plain values of one type: their stored bits, so that 0.0
// and -0.0 differ and a NaN equals the same NaN.
bool PlainBitsEqual(std::uint8_t type, const ScriptValue& left, const ScriptValue& right)
{
    // Both values must already be known to have this one type, because the type alone picks the
    // field that is read. Whatever is neither float nor int is read as an object.
    if (type == kTypeFloat) {
        return std::bit_cast<std::uint32_t>(left.floatValue) == std::bit_cast<std::uint32_t>(right.floatValue);
    }
    return type == kTypeInt ? left.intValue == right.intValue : left.objectId == right.objectId;
}

// The type bytes of EQUAL and NOT_EQUAL that compare one value with one.
bool IsSingleValuePair(std::uint8_t type)
{
    // The first range is 0x20 to 0x23 and the second 0x30 to 0x39. The block pair 0x24 and the
    // vector pair 0x3A fall just outside them, since they compare several stack slots at once.
    return (type >= kPairIntInt && type <= kPairStringString) ||
           (type >= kPairStructureFirst && type <= kPairStructureLast);
}

} // namespace

// Runs from offset until the code ends, which gives 0, or until an instruction fails, which gives
// a negative code. The offset is also an output: on return it holds kEndOfCode or the place where
// the run stopped. The stack, the base pointer, the return stack and the instruction count live in
// the members, so they carry over from one call to the next.
std::int32_t CVirtualMachineInternal::RunCode(std::int32_t& offset, const std::uint8_t* code,
                                              std::int32_t codeSize)
{
    // A pass that has already ended succeeds at once and counts no instruction. Without this test
    // the dispatch would report -1 as an offset outside the code.
    if (offset == kEndOfCode) {
        return 0;
    }
    // A negative size is taken as zero, because widening it to 64 unsigned bits would turn it into
    // a huge one. With size zero the first dispatch stops with kErrorOutsideCode.
    const ByteReader reader(code, codeSize > 0 ? static_cast<std::uint64_t>(codeSize) : 0);
    const std::uint64_t size = reader.GetSize();

    // The machine's state as the loop works on it; the members see it again
    // before the general decoder runs and when the loop stops. The return
    // stack and the stack's capacity, which few instructions use, stay in the
    // members.
    std::int32_t pc = offset;
    std::int32_t executed = m_instructionCount;
    std::int32_t sp = 0;
    std::uint8_t* types = nullptr;
    ScriptValue* values = nullptr;
    // The array pointers are fetched again along with the count, because a stack that grows in the
    // general decoder may have moved its arrays and left the old pointers dangling.
    const auto readBack = [&]() HANDLER_INLINE {
        pc = offset;
        executed = m_instructionCount;
        sp = m_stack.m_count;
        types = m_stack.m_types.get();
        values = m_stack.m_values.get();
    };
    // The array pointers need no writing back, since the loop changes what the arrays hold but
    // does not replace them. The base pointer and the return stack are changed directly in the
    // members.
    const auto writeBack = [&]() HANDLER_INLINE {
        offset = pc;
        m_instructionCount = executed;
        m_stack.m_count = sp;
    };
    const auto stop = [&](std::int32_t result) HANDLER_INLINE {
        writeBack();
        return result;
    };
    readBack();

    // The running instruction's type byte and operands, and whether its
    // length lies in the code.
    const auto typeByte = [&]() HANDLER_INLINE { return code[pc + 1]; };
    // Operands start after the opcode and the type byte, and nothing is checked here, so fits must
    // have passed first. For example, operand16(4) reads the bytes at pc + 6 and pc + 7.
    const auto operand32 = [&](std::int32_t at) HANDLER_INLINE { return BigEndian32(code + pc + 2 + at); };
    const auto operand16 = [&](std::int32_t at) HANDLER_INLINE { return BigEndian16(code + pc + 2 + at); };
    const auto fits = [&](std::int32_t length) HANDLER_INLINE {
        // The sum is made in 64 bits, so it cannot overflow near the top of the 32-bit range. The
        // dispatch has already ruled out a negative pc.
        return static_cast<std::uint64_t>(pc) + static_cast<std::uint64_t>(length) <= size;
    };
    // Comparing with the free slots left, instead of adding count to sp, keeps a large count from
    // overflowing.
    const auto room = [&](std::int32_t count) HANDLER_INLINE { return count <= m_stack.m_capacity - sp; };

    // ADD, SUBTRACT, MULTIPLY and DIVIDE on ints, floats or an int and a
    // float; the result takes the left operand's slot.
    const auto arithmetic = [&](Opcode op) HANDLER_INLINE {
        // As in the helpers below, false means that pc, sp and the stack are unchanged, so the
        // general decoder can run the instruction from its start. Every test must therefore come
        // before the first store.
        if (sp < 2) {
            return false;
        }
        const std::uint8_t type = typeByte();
        const std::uint8_t leftType = types[sp - 2];
        const std::uint8_t rightType = types[sp - 1];
        ScriptValue& left = values[sp - 2];
        const ScriptValue& right = values[sp - 1];
        // The type byte says what the instruction expects and the tags say what the stack holds.
        // Both must agree before a field is read, or the bits of one type would be used as
        // another.
        if (type == kPairIntInt) {
            std::int32_t result = 0;
            if (leftType != kTypeInt || rightType != kTypeInt ||
                !IntResult(op, left.intValue, right.intValue, result)) {
                return false;
            }
            left = IntValue(result);
        } else {
            float leftFloat = 0.0f;
            float rightFloat = 0.0f;
            if (type == kPairFloatFloat && leftType == kTypeFloat && rightType == kTypeFloat) {
                leftFloat = left.floatValue;
                rightFloat = right.floatValue;
            } else if (type == kPairIntFloat && leftType == kTypeInt && rightType == kTypeFloat) {
                // The int is converted to float before the operation. For ADD on int 2 and float
                // 0.5 this gives 2.0 and 0.5, and the slot of the 2 ends up holding 2.5.
                leftFloat = static_cast<float>(left.intValue);
                rightFloat = right.floatValue;
            } else if (type == kPairFloatInt && leftType == kTypeFloat && rightType == kTypeInt) {
                leftFloat = left.floatValue;
                rightFloat = static_cast<float>(right.intValue);
            } else {
                return false;
            }
            float result = 0.0f;
            if (!FloatResult(op, leftFloat, rightFloat, result)) {
                return false;
            }
            // The left slot may have been tagged int, as in an int and float pair, so the tag has
            // to change together with the value.
            types[sp - 2] = kTypeFloat;
            left = FloatValue(result);
        }
        // Lowering the count is enough to drop the right operand, because a plain value has
        // nothing to release.
        --sp;
        pc += kLengthBare;
        return true;
    };
    // The logical, bitwise and shift operators and MODULO on two ints.
    const auto intOperator = [&](Opcode op) HANDLER_INLINE {
        std::int32_t result = 0;
        if (typeByte() != kPairIntInt || sp < 2 || types[sp - 2] != kTypeInt || types[sp - 1] != kTypeInt ||
            !IntResult(op, values[sp - 2].intValue, values[sp - 1].intValue, result)) {
            return false;
        }
        // The left slot was already checked to be an int, so its tag stays as it is.
        values[sp - 2] = IntValue(result);
        --sp;
        pc += kLengthBare;
        return true;
    };
    const auto ordering = [&](Opcode op) HANDLER_INLINE {
        if (sp < 2) {
            return false;
        }
        const std::uint8_t type = typeByte();
        bool ordered = false;
        // Mixed int and float pairs are not compared here. They fall through to false, as do pairs
        // whose tags disagree with the type byte.
        if (type == kPairIntInt && types[sp - 2] == kTypeInt && types[sp - 1] == kTypeInt) {
            ordered = Ordered(op, values[sp - 2].intValue, values[sp - 1].intValue);
        } else if (type == kPairFloatFloat && types[sp - 2] == kTypeFloat && types[sp - 1] == kTypeFloat) {
            ordered = Ordered(op, values[sp - 2].floatValue, values[sp - 1].floatValue);
        } else {
            return false;
        }
        // The answer is an int even when two floats were compared, so the slot is tagged again.
        types[sp - 2] = kTypeInt;
        values[sp - 2] = IntValue(ordered ? 1 : 0);
        --sp;
        pc += kLengthBare;
        return true;
    };
    const auto equality = [&](bool wantEqual) HANDLER_INLINE {
        if (!IsSingleValuePair(typeByte()) || sp < 2) {
            return false;
        }
        const std::uint8_t leftType = types[sp - 2];
        const std::uint8_t rightType = types[sp - 1];
        if (!IsPlain(leftType) || !IsPlain(rightType)) {
            return false;
        }
        // The tags decide here, not the exact type byte. Int 1 against float 1.0 is therefore
        // unequal rather than an error, and the tag test must come first so that PlainBitsEqual is
        // given two values of one type.
        const bool equal = leftType == rightType && PlainBitsEqual(rightType, values[sp - 2], values[sp - 1]);
        types[sp - 2] = kTypeInt;
        // One expression serves both opcodes. For two equal values EQUAL gets true == true and
        // stores 1, while NOT_EQUAL gets true == false and stores 0.
        values[sp - 2] = IntValue(equal == wantEqual ? 1 : 0);
        --sp;
        pc += kLengthBare;
        return true;
    };
    // A jump by the displacement operand when the target lies in the code.
    const auto jumpTarget = [&](std::int32_t& target) HANDLER_INLINE {
        // The displacement counts from the start of the jump itself, not from the instruction
        // after it. With pc at 100, a displacement of -40 leads to 60. The 64-bit sum lets an
        // extreme displacement fail the range test instead of wrapping into the code.
        const std::int64_t to = static_cast<std::int64_t>(pc) + operand32(0);
        if (to < 0 || static_cast<std::uint64_t>(to) >= size) {
            return false;
        }
        target = static_cast<std::int32_t>(to);
        return true;
    };
    // Overwrites older slots with the values on top, which stay where they are. With from and sp
    // at 10, an offset of -12 bytes and a size of 4, slot 9 is copied to slot 7 and sp remains 10.
    const auto copyDown = [&](std::int32_t from) HANDLER_INLINE {
        const std::int64_t destination = static_cast<std::int64_t>(from) + ValuesOf(operand32(0));
        const std::int32_t count = ValuesOf(operand16(4));
        if (destination < 0 || count <= 0 || destination + count > sp) {
            return false;
        }
        const auto to = static_cast<std::int32_t>(destination);
        const std::int32_t source = sp - count;
        if (count == 1) {
            // Most copies move one value.
            if (!IsPlain(types[source]) || !IsPlain(types[to])) {
                return false;
            }
            types[to] = types[source];
            values[to] = values[source];
        } else {
            // The destination is tested as well as the source, because a string or structure there
            // would have to be released before its slot is overwritten.
            if (!AllPlain(types, source, count) || !AllPlain(types, to, count)) {
                return false;
            }
            // The two ranges may overlap. Since destination + count is at most sp, the destination
            // never starts above the source, so copying upward reads each slot before it is
            // overwritten.
            for (std::int32_t i = 0; i < count; ++i) {
                types[to + i] = types[source + i];
                values[to + i] = values[source + i];
            }
        }
        pc += kLengthOffsetSize;
        return true;
    };
    // Pushes copies of older slots. With from and sp at 10, an offset of -8 bytes and a size of 8,
    // slots 8 and 9 are copied to 10 and 11 and sp becomes 12.
    const auto copyTop = [&](std::int32_t from) HANDLER_INLINE {
        const std::int64_t source = static_cast<std::int64_t>(from) + ValuesOf(operand32(0));
        const std::int32_t count = ValuesOf(operand16(4));
        // The source has to end at or below sp, so it cannot overlap the new slots, and room is
        // tested here because the loop itself does not grow the stack.
        if (source < 0 || count <= 0 || source + count > sp || !room(count)) {
            return false;
        }
        const auto first = static_cast<std::int32_t>(source);
        if (count == 1) {
            if (!IsPlain(types[first])) {
                return false;
            }
            types[sp] = types[first];
            values[sp] = values[first];
        } else {
            if (!AllPlain(types, first, count)) {
                return false;
            }
            for (std::int32_t i = 0; i < count; ++i) {
                types[sp + i] = types[first + i];
                values[sp + i] = values[first + i];
            }
        }
        sp += count;
        pc += kLengthOffsetSize;
        return true;
    };
    const auto step = [&](std::int32_t from, std::int32_t delta) HANDLER_INLINE {
        // With any other type byte the instruction changes nothing and is simply passed over.
        if (typeByte() == kTypeInt) {
            const std::int64_t index = static_cast<std::int64_t>(from) + ValuesOf(operand32(0));
            if (index < 0 || index >= sp) {
                return false;
            }
            // A slot of another type is left alone and the instruction still completes. Only an
            // index outside the stack is declined.
            if (types[index] == kTypeInt) {
                std::int32_t& value = values[index].intValue;
                // The addition is done in 64 bits because adding 1 to 2147483647 in 32 signed bits
                // would be undefined. Wrap then brings the sum back to 32 bits.
                value = Wrap(static_cast<std::int64_t>(value) + delta);
            }
        }
        pc += kLengthOffset;
        return true;
    };
    // Nothing is checked here: the caller must have tested room(1) and must pass a tag that fits
    // the value's field.
    const auto push = [&](std::uint8_t valueType, const ScriptValue& value) HANDLER_INLINE {
        types[sp] = valueType;
        values[sp] = value;
        ++sp;
    };
    // No length test is needed, because this reads nothing past the type byte, which the dispatch
    // has shown to lie in the code.
    const auto reserve = [&]() HANDLER_INLINE {
        const std::uint8_t type = typeByte();
        if (!room(1) || !IsPlain(type)) {
            return false;
        }
        push(type, type == kTypeInt     ? IntValue(0)
                   : type == kTypeFloat ? FloatValue(0.0f)
                                        : ObjectValue(kInvalidObjectId));
        pc += kLengthBare;
        return true;
    };
    const auto constant = [&]() HANDLER_INLINE {
        const std::uint8_t type = typeByte();
        if (!room(1) || !IsPlain(type) || !fits(kLengthOffset)) {
            return false;
        }
        const std::int32_t value = operand32(0);
        // A float constant is stored in the code as its bit pattern, so it is reinterpreted and
        // not converted: 0x3F800000 becomes 1.0. Since IsPlain has passed, the last branch can
        // only be an object.
        push(type, type == kTypeInt     ? IntValue(value)
                   : type == kTypeFloat ? FloatValue(std::bit_cast<float>(value))
                                        : ObjectValue(ObjectConstant(value)));
        pc += kLengthOffset;
        return true;
    };
    const auto negate = [&]() HANDLER_INLINE {
        const std::uint8_t type = typeByte();
        if (sp < 1 || types[sp - 1] != type) {
            return false;
        }
        if (type == kTypeInt) {
            // Negating in 64 bits covers -2147483648, whose positive counterpart does not fit in
            // 32 bits.
            values[sp - 1] = IntValue(Wrap(-static_cast<std::int64_t>(values[sp - 1].intValue)));
        } else if (type == kTypeFloat) {
            // Flipping the sign bit turns 0.0 into -0.0, which a subtraction from zero would not
            // do.
            const auto flipped = std::bit_cast<std::uint32_t>(values[sp - 1].floatValue) ^ 0x80000000u;
            values[sp - 1] = FloatValue(std::bit_cast<float>(flipped));
        } else {
            return false;
        }
        pc += kLengthBare;
        return true;
    };
    // COMPLEMENT and LOGICAL_NOT.
    const auto intUnary = [&](auto operation) HANDLER_INLINE {
        if (sp < 1 || typeByte() != kTypeInt || types[sp - 1] != kTypeInt) {
            return false;
        }
        values[sp - 1] = IntValue(operation(values[sp - 1].intValue));
        pc += kLengthBare;
        return true;
    };

    // Threaded dispatch: each instruction ends in its own fetch and jump to
    // the next one's handler, so that the processor predicts every jump from
    // the instruction it follows. The offset test and the budget share one
    // branch; the offset is widened so that no negative offset passes.
    std::uint8_t opcode = 0;
// An offset needs its type byte in the code too: with a size of 10, offset 8 passes and 9 does
// not. An offset of -1 widens to 4294967295 and fails. A count of 131,070 may still run one more
// instruction, while 131,071 stops the run. When both tests fail, the offset error wins and the
// count is not raised. Opcodes above the last one share entry 0 with opcode 0.
#define NEXT_INSTRUCTION()                                                                        \
    do {                                                                                         \
        const bool outside = static_cast<std::uint64_t>(static_cast<std::uint32_t>(pc)) + 1 >= size; \
        const bool spent = executed > kLastInstructionCount;                                     \
        if (outside | spent) {                                                                   \
            if (outside) {                                                                       \
                return stop(kErrorOutsideCode);                                                  \
            }                                                                                    \
            ++executed;                                                                          \
            return stop(kErrorInstructionBudget);                                                \
        }                                                                                        \
        ++executed;                                                                              \
        opcode = code[pc];                                                                       \
        goto* kHandlers[opcode <= kLastOpcode ? opcode : 0];                                     \
    } while (false)

    // The entries are indexed by opcode value, so their order must match the Opcode enum exactly:
    // RETURN is 0x20 and must stay at index 32. A new opcode needs its entry here as well as a new
    // kLastOpcode.
    static const void* const kHandlers[kLastOpcode + 1] = {
        &&BadOpcode,
        &&Handle_COPY_DOWN_SP,
        &&Handle_RESERVE,
        &&Handle_COPY_TOP_SP,
        &&Handle_CONSTANT,
        &&Handle_CALL_COMMAND,
        &&Handle_LOGICAL_AND,
        &&Handle_LOGICAL_OR,
        &&Handle_BITWISE_OR,
        &&Handle_BITWISE_XOR,
        &&Handle_BITWISE_AND,
        &&Handle_EQUAL,
        &&Handle_NOT_EQUAL,
        &&Handle_GREATER_EQUAL,
        &&Handle_GREATER,
        &&Handle_LESS,
        &&Handle_LESS_EQUAL,
        &&Handle_SHIFT_LEFT,
        &&Handle_SHIFT_RIGHT_MAGNITUDE,
        &&Handle_SHIFT_RIGHT_ARITHMETIC,
        &&Handle_ADD,
        &&Handle_SUBTRACT,
        &&Handle_MULTIPLY,
        &&Handle_DIVIDE,
        &&Handle_MODULO,
        &&Handle_NEGATE,
        &&Handle_COMPLEMENT,
        &&Handle_MOVE_SP,
        &&Handle_SAVE_STATE_WHOLE,
        &&Handle_JUMP,
        &&Handle_JUMP_SUBROUTINE,
        &&Handle_JUMP_IF_ZERO,
        &&Handle_RETURN,
        &&Handle_DISCARD_KEEPING,
        &&Handle_LOGICAL_NOT,
        &&Handle_DECREMENT_SP,
        &&Handle_INCREMENT_SP,
        &&Handle_JUMP_IF_NOT_ZERO,
        &&Handle_COPY_DOWN_BP,
        &&Handle_COPY_TOP_BP,
        &&Handle_DECREMENT_BP,
        &&Handle_INCREMENT_BP,
        &&Handle_SAVE_BP,
        &&Handle_RESTORE_BP,
        &&Handle_SAVE_STATE,
    };

    NEXT_INSTRUCTION();

    Handle_COPY_DOWN_SP:
        // The length test must come first, because copyDown reads its operands unchecked.
        if (fits(kLengthOffsetSize) && copyDown(sp)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_COPY_DOWN_BP:
        // The base pointer can be whatever int RESTORE_BP last took from the stack, so it is not
        // known to be in range. The helpers check the slot they compute from it.
        if (fits(kLengthOffsetSize) && copyDown(m_stack.m_basePointer)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_COPY_TOP_SP:
        if (fits(kLengthOffsetSize) && copyTop(sp)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_COPY_TOP_BP:
        if (fits(kLengthOffsetSize) && copyTop(m_stack.m_basePointer)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_RESERVE:
        if (reserve()) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_CONSTANT:
        if (constant()) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_LOGICAL_AND:
        if (intOperator(Opcode::LOGICAL_AND)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_LOGICAL_OR:
        if (intOperator(Opcode::LOGICAL_OR)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_BITWISE_OR:
        if (intOperator(Opcode::BITWISE_OR)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_BITWISE_XOR:
        if (intOperator(Opcode::BITWISE_XOR)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_BITWISE_AND:
        if (intOperator(Opcode::BITWISE_AND)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_SHIFT_LEFT:
        if (intOperator(Opcode::SHIFT_LEFT)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_SHIFT_RIGHT_MAGNITUDE:
        if (intOperator(Opcode::SHIFT_RIGHT_MAGNITUDE)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_SHIFT_RIGHT_ARITHMETIC:
        if (intOperator(Opcode::SHIFT_RIGHT_ARITHMETIC)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_MODULO:
        if (intOperator(Opcode::MODULO)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_EQUAL:
        if (equality(true)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_NOT_EQUAL:
        if (equality(false)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_GREATER_EQUAL:
        if (ordering(Opcode::GREATER_EQUAL)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_GREATER:
        if (ordering(Opcode::GREATER)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_LESS:
        if (ordering(Opcode::LESS)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_LESS_EQUAL:
        if (ordering(Opcode::LESS_EQUAL)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_ADD:
        if (arithmetic(Opcode::ADD)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_SUBTRACT:
        if (arithmetic(Opcode::SUBTRACT)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_MULTIPLY:
        if (arithmetic(Opcode::MULTIPLY)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_DIVIDE:
        if (arithmetic(Opcode::DIVIDE)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_NEGATE:
        if (negate()) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_COMPLEMENT:
        if (intUnary([](std::int32_t value) { return ~value; })) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_LOGICAL_NOT:
        if (intUnary([](std::int32_t value) { return value == 0 ? 1 : 0; })) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_MOVE_SP: {
        if (!fits(kLengthOffset)) {
            goto General;
        }
        const std::int64_t target = static_cast<std::int64_t>(sp) + ValuesOf(operand32(0));
        // With sp at 10 and an offset of -16 bytes the target is 6, and slots 6 to 9 are dropped.
        // A target below zero, or not below the current top, drops nothing and the instruction
        // still completes.
        if (target >= 0 && target < sp) {
            const auto kept = static_cast<std::int32_t>(target);
            // Dropped strings and structures must be released, which merely lowering sp would not
            // do, so one of them sends the whole instruction to the general decoder.
            if (!AllPlain(types, kept, sp - kept)) {
                goto General;
            }
            sp = kept;
        }
        pc += kLengthOffset;
        NEXT_INSTRUCTION();
    }
    Handle_JUMP: {
        std::int32_t target = 0;
        if (!fits(kLengthOffset) || !jumpTarget(target)) {
            goto General;
        }
        pc = target;
        NEXT_INSTRUCTION();
    }
    Handle_JUMP_SUBROUTINE: {
        std::int32_t target = 0;
        // All the tests precede the store, so a declined call leaves no entry behind on the return
        // stack. The depth limit keeps the index used below at 126 or less.
        if (!fits(kLengthOffset) || m_returnDepth >= kMaxReturnDepth || !jumpTarget(target)) {
            goto General;
        }
        // The saved offset is that of the instruction after the call, where the matching RETURN
        // continues.
        m_returnStack[static_cast<std::size_t>(m_returnDepth++)] = pc + kLengthOffset;
        pc = target;
        NEXT_INSTRUCTION();
    }
    Handle_JUMP_IF_ZERO:
    Handle_JUMP_IF_NOT_ZERO: {
        if (!fits(kLengthOffset) || sp < 1 || types[sp - 1] != kTypeInt) {
            goto General;
        }
        const bool jumpOnZero = static_cast<Opcode>(opcode) == Opcode::JUMP_IF_ZERO;
        // The target starts as the next instruction, and jumpTarget replaces it only when the jump
        // is taken. A displacement that leads outside the code therefore does not matter while the
        // condition says to go on.
        std::int32_t target = pc + kLengthOffset;
        if ((values[sp - 1].intValue == 0) == jumpOnZero && !jumpTarget(target)) {
            goto General;
        }
        // The condition is popped only once the target is settled, so a declined jump still finds
        // it on the stack.
        --sp;
        pc = target;
        NEXT_INSTRUCTION();
    }
    Handle_RETURN:
        if (m_returnDepth == 0) {
            goto General;
        }
        pc = m_returnStack[static_cast<std::size_t>(--m_returnDepth)];
        // The end marker on the return stack closes this pass of code. It has to be caught before
        // the next dispatch, which would call -1 an offset outside the code.
        if (pc == kEndOfCode) {
            return stop(0);
        }
        NEXT_INSTRUCTION();
    Handle_DISCARD_KEEPING: {
        if (!fits(kLengthDiscardKeeping)) {
            goto General;
        }
        const std::int32_t block = ValuesOf(operand16(0));
        const std::int32_t keepFrom = ValuesOf(operand16(2));
        const std::int32_t keep = ValuesOf(operand16(4));
        // The kept part must lie inside the block and the block inside the stack. The whole block
        // has to be plain, since its values are either dropped or overwritten.
        if (block < 0 || keepFrom < 0 || keep < 0 || keepFrom + keep > block || block > sp ||
            !AllPlain(types, sp - block, block)) {
            goto General;
        }
        // With sp at 10, a block of 5, keepFrom 1 and keep 2, bottom is 5, slots 6 and 7 move to 5
        // and 6, and sp becomes 7. Copying upward is right for overlapping ranges because values
        // only move down.
        const std::int32_t bottom = sp - block;
        for (std::int32_t i = 0; i < keep; ++i) {
            types[bottom + i] = types[bottom + keepFrom + i];
            values[bottom + i] = values[bottom + keepFrom + i];
        }
        sp = bottom + keep;
        pc += kLengthDiscardKeeping;
        NEXT_INSTRUCTION();
    }
    Handle_DECREMENT_SP:
        if (fits(kLengthOffset) && step(sp, -1)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_INCREMENT_SP:
        if (fits(kLengthOffset) && step(sp, 1)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_DECREMENT_BP:
        if (fits(kLengthOffset) && step(m_stack.m_basePointer, -1)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_INCREMENT_BP:
        if (fits(kLengthOffset) && step(m_stack.m_basePointer, 1)) {
            NEXT_INSTRUCTION();
        }
        goto General;
    Handle_SAVE_BP:
        if (!room(1)) {
            goto General;
        }
        // The old base is pushed before it is replaced, and the new base is the slot that holds
        // it. With sp at 7 and a base of 0, slot 7 receives 0, the base becomes 7 and sp becomes
        // 8.
        push(kTypeInt, IntValue(m_stack.m_basePointer));
        m_stack.m_basePointer = sp - 1;
        pc += kLengthBare;
        NEXT_INSTRUCTION();
    Handle_RESTORE_BP:
        if (sp < 1 || types[sp - 1] != kTypeInt) {
            goto General;
        }
        // Undoes SAVE_BP, provided the code has brought the stack back so that the saved base is
        // on top again.
        m_stack.m_basePointer = values[--sp].intValue;
        pc += kLengthBare;
        NEXT_INSTRUCTION();
    Handle_CALL_COMMAND:
    Handle_SAVE_STATE_WHOLE:
    Handle_SAVE_STATE:
        goto General;
    BadOpcode:
        return stop(kErrorBadOpcode);

General:
    // Everything the handlers above left alone.
    {
        // The handlers that come here have left pc on the instruction and opcode as fetched, so
        // the type byte can still be read from the code.
        const std::uint8_t type = typeByte();
        writeBack();
        // The decoder works on the members, so they must be written before this call and read
        // again after it. It moves offset on itself, and the loop adds no length of its own.
        const std::int32_t result = ExecuteInstruction(opcode, type, reader, offset);
        readBack();
        // The members are already up to date here, so the result is returned without going through
        // stop.
        if (result < 0) {
            return result;
        }
        if (pc == kEndOfCode) {
            return 0;
        }
    }
    NEXT_INSTRUCTION();
#undef NEXT_INSTRUCTION
}

#undef HANDLER_INLINE
