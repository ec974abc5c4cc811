// The general decoder of the interpreter: any one instruction, with every
// check and every failure. The instruction loop hands it whatever it does
// not run itself.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "exobase/Vector.h"
#include "resources/ByteReader.h"
#include "script/CVirtualMachineCmdImplementer.h"
#include "script/CVirtualMachineInternal.h"
#include "script/ScriptOperations.h"

using namespace ScriptCode;
using namespace ScriptVm;

namespace {

// Both ends of the range are included. Equality accepts these pairs alongside the plain ones and
// compares one value from each side.
bool IsStructurePair(std::uint8_t type)
{
    return type >= kPairStructureFirst && type <= kPairStructureLast;
}

bool IsStructureType(std::uint8_t type)
{
    return type >= kTypeStructureFirst && type <= kTypeStructureLast;
}

// The operands of the instruction at offset; null when they leave the code.
const std::uint8_t* Operands(const ByteReader& code, std::int32_t offset, std::int32_t length)
{
    // The length counts the opcode and type bytes, which are skipped here: a 6-byte instruction at
    // offset 100 asks for 4 bytes from 102. The offset is widened before the addition so that it
    // cannot overflow.
    return code.GetBytes(static_cast<std::uint64_t>(offset) + 2, static_cast<std::uint64_t>(length - 2));
}

// Takes the components in the reverse of PushVector's order, as z was pushed last and lies on top.
// A failure part way leaves the components already popped off the stack.
bool PopVector(CScriptValueStack& stack, Vector& vector)
{
    return stack.PopFloat(vector.z) && stack.PopFloat(vector.y) && stack.PopFloat(vector.x);
}

// Pushes x first so that z ends on top, the order PopVector relies on.
bool PushVector(CScriptValueStack& stack, const Vector& vector)
{
    return stack.PushFloat(vector.x) && stack.PushFloat(vector.y) && stack.PushFloat(vector.z);
}

} // namespace

// Displacements count from the start of the jump instruction itself, not from the one after it: at
// offset 40, a displacement of -10 leads to 30. On failure the offset is left alone.
std::int32_t CVirtualMachineInternal::Jump(std::int32_t& offset, std::int32_t displacement,
                                           std::int32_t codeSize) const
{
    // Summed in 64 bits, so that an extreme displacement lands outside the range test instead of
    // wrapping back into the code.
    const std::int64_t target = static_cast<std::int64_t>(offset) + displacement;
    // A target equal to codeSize is refused too, since no instruction can start there.
    if (target < 0 || target >= codeSize) {
        return kErrorOutsideCode;
    }
    offset = static_cast<std::int32_t>(target);
    return 0;
}

// Runs the one instruction at offset and returns 0 or an error code. On success offset has moved
// to the next instruction to run, be it the following one or a jump target; on failure it still
// points at the instruction that failed. Operands already popped are not put back.
std::int32_t CVirtualMachineInternal::ExecuteInstruction(std::uint8_t opcode, std::uint8_t type,
                                                         const ByteReader& code, std::int32_t& offset)
{
    const auto codeSize = static_cast<std::int32_t>(code.GetSize());
    // For instructions of a fixed length with operands: checks that they lie inside the code, runs
    // the body, and steps past the instruction only if the body gave 0. The body therefore still
    // sees the offset of its own instruction.
    const auto withOperands = [&](std::int32_t length, auto&& execute) -> std::int32_t {
        const std::uint8_t* const operands = Operands(code, offset, length);
        if (operands == nullptr) {
            return kErrorOutsideCode;
        }
        const std::int32_t result = execute(operands);
        if (result == 0) {
            offset += length;
        }
        return result;
    };
    // For instructions that are just opcode and type byte. The work is done while the argument is
    // evaluated, before this decides whether to advance.
    const auto bare = [&](std::int32_t result) {
        if (result == 0) {
            offset += kLengthBare;
        }
        return result;
    };
    // Both are read before the instruction changes anything, so displacements refer to the stack
    // as it stood at its start. The indexes derived from them are range-checked in CopyDown,
    // CopyTop and Step.
    const std::int32_t base = m_stack.GetBasePointer();
    const std::int32_t count = m_stack.GetCount();

    switch (static_cast<Opcode>(opcode)) {
    case Opcode::COPY_DOWN_SP:
    case Opcode::COPY_DOWN_BP:
        return withOperands(kLengthOffsetSize, [&](const std::uint8_t* operands) {
            // The SP forms count from the top of the stack, the BP forms from the base pointer.
            // With 10 values on the stack, a displacement worth -3 values gives index 7 for the SP
            // form.
            const std::int32_t from = static_cast<Opcode>(opcode) == Opcode::COPY_DOWN_SP ? count : base;
            return CopyDown(static_cast<std::int64_t>(from) + ValuesOf(BigEndian32(operands)),
                            BigEndian16(operands + 4));
        });
    case Opcode::COPY_TOP_SP:
    case Opcode::COPY_TOP_BP:
        return withOperands(kLengthOffsetSize, [&](const std::uint8_t* operands) {
            const std::int32_t from = static_cast<Opcode>(opcode) == Opcode::COPY_TOP_SP ? count : base;
            return CopyTop(static_cast<std::int64_t>(from) + ValuesOf(BigEndian32(operands)),
                           BigEndian16(operands + 4));
        });
    case Opcode::RESERVE:
        return bare(Reserve(type));
    case Opcode::CONSTANT:
        // The constant's length depends on its type and, for text, on its content, so PushConstant
        // advances the offset itself.
        return PushConstant(type, code, offset);
    case Opcode::CALL_COMMAND:
        return withOperands(kLengthCallCommand,
                            [&](const std::uint8_t* operands) { return CallCommand(operands); });
    case Opcode::LOGICAL_AND:
    case Opcode::LOGICAL_OR:
    case Opcode::BITWISE_OR:
    case Opcode::BITWISE_XOR:
    case Opcode::BITWISE_AND:
    case Opcode::SHIFT_LEFT:
    case Opcode::SHIFT_RIGHT_MAGNITUDE:
    case Opcode::SHIFT_RIGHT_ARITHMETIC:
    case Opcode::MODULO:
        return bare(IntOperation(opcode, type));
    case Opcode::EQUAL:
    case Opcode::NOT_EQUAL:
        // Advances the offset itself, because the block form is longer than the others.
        return Equality(static_cast<Opcode>(opcode) == Opcode::EQUAL, type, code, offset);
    case Opcode::GREATER_EQUAL:
    case Opcode::GREATER:
    case Opcode::LESS:
    case Opcode::LESS_EQUAL:
        return bare(Compare(opcode, type));
    case Opcode::ADD:
    case Opcode::SUBTRACT:
    case Opcode::MULTIPLY:
    case Opcode::DIVIDE:
        return bare(Arithmetic(opcode, type));
    case Opcode::NEGATE:
    case Opcode::COMPLEMENT:
    case Opcode::LOGICAL_NOT:
        return bare(UnaryOperation(opcode, type));
    case Opcode::MOVE_SP:
        return withOperands(kLengthOffset, [&](const std::uint8_t* operands) {
            const std::int64_t target =
                static_cast<std::int64_t>(count) + ValuesOf(BigEndian32(operands));
            // This instruction only shrinks the stack. With 10 values, a displacement worth -3
            // values drops it to 7; a target at or above the count, or below zero, changes nothing
            // and the script goes on.
            if (target >= 0 && target < count) {
                m_stack.DropTo(static_cast<std::int32_t>(target));
            }
            return 0;
        });
    case Opcode::SAVE_STATE_WHOLE:
        // The type byte is the distance from this instruction to the place where a captured
        // continuation resumes: at offset 200 with type 16 it resumes at 216. Both frame sizes are
        // zero in this form.
        m_stateStore = {offset + type, 0, 0};
        offset += kLengthBare;
        return 0;
    case Opcode::SAVE_STATE:
        return withOperands(kLengthSaveState, [&](const std::uint8_t* operands) {
            // Only notes where to resume and how much of the stack to take along; the copying
            // happens later, in CaptureContinuation, so a second save before that replaces this
            // one.
            m_stateStore = {offset + type, BigEndian32(operands), BigEndian32(operands + 4)};
            return 0;
        });
    case Opcode::JUMP: {
        const std::uint8_t* const operands = Operands(code, offset, kLengthOffset);
        return operands ? Jump(offset, BigEndian32(operands), codeSize) : kErrorOutsideCode;
    }
    case Opcode::JUMP_SUBROUTINE: {
        const std::uint8_t* const operands = Operands(code, offset, kLengthOffset);
        if (operands == nullptr) {
            return kErrorOutsideCode;
        }
        // Tested before the jump, so a full return stack fails with the offset still on the call.
        if (m_returnDepth >= kMaxReturnDepth) {
            return kErrorReturnStackFull;
        }
        // Worked out before Jump overwrites the offset. It is stored only if the jump succeeds, so
        // a refused call leaves no stray entry on the return stack.
        const std::int32_t returnOffset = offset + kLengthOffset;
        const std::int32_t result = Jump(offset, BigEndian32(operands), codeSize);
        if (result == 0) {
            m_returnStack[static_cast<std::size_t>(m_returnDepth++)] = returnOffset;
        }
        return result;
    }
    case Opcode::JUMP_IF_ZERO:
    case Opcode::JUMP_IF_NOT_ZERO: {
        // The operands are looked up before the condition is popped, so a truncated instruction
        // leaves the stack untouched.
        const std::uint8_t* const operands = Operands(code, offset, kLengthOffset);
        if (operands == nullptr) {
            return kErrorOutsideCode;
        }
        std::int32_t condition = 0;
        if (!m_stack.PopInt(condition)) {
            return kErrorStack;
        }
        const bool jumpOnZero = static_cast<Opcode>(opcode) == Opcode::JUMP_IF_ZERO;
        // Jumps when the test and the opcode agree. A condition of 5 makes both sides false for
        // JUMP_IF_NOT_ZERO, which jumps; for JUMP_IF_ZERO they differ and control falls through.
        // The condition is consumed either way.
        if ((condition == 0) == jumpOnZero) {
            return Jump(offset, BigEndian32(operands), codeSize);
        }
        offset += kLengthOffset;
        return 0;
    }
    case Opcode::RETURN:
        // With no call to return from there is no offset to take, and the index below would go
        // under zero.
        if (m_returnDepth == 0) {
            return kErrorStack;
        }
        offset = m_returnStack[static_cast<std::size_t>(--m_returnDepth)];
        return 0;
    case Opcode::DISCARD_KEEPING:
        return withOperands(kLengthDiscardKeeping, [&](const std::uint8_t* operands) {
            return DiscardKeeping(BigEndian16(operands), BigEndian16(operands + 2),
                                  BigEndian16(operands + 4));
        });
    case Opcode::DECREMENT_SP:
    case Opcode::INCREMENT_SP:
    case Opcode::DECREMENT_BP:
    case Opcode::INCREMENT_BP:
        return withOperands(kLengthOffset, [&](const std::uint8_t* operands) {
            // With any other type byte the instruction does nothing but is still stepped over.
            if (type != kTypeInt) {
                return 0;
            }
            const auto op = static_cast<Opcode>(opcode);
            const std::int32_t from =
                op == Opcode::DECREMENT_SP || op == Opcode::INCREMENT_SP ? count : base;
            const std::int32_t delta = op == Opcode::DECREMENT_SP || op == Opcode::DECREMENT_BP ? -1 : 1;
            return Step(static_cast<std::int64_t>(from) + ValuesOf(BigEndian32(operands)), delta);
        });
    case Opcode::SAVE_BP:
        // The old base goes into the slot at count, and the new base is that same index. With 10
        // values and base 4, slot 10 holds 4, the base becomes 10, and the count is 11. Pushing
        // first keeps the old base in force if the push fails.
        if (!m_stack.PushInt(base)) {
            return kErrorStack;
        }
        m_stack.SetBasePointer(count);
        offset += kLengthBare;
        return 0;
    case Opcode::RESTORE_BP: {
        std::int32_t restored = 0;
        // The value saved by SAVE_BP must be back on top by now, so everything pushed since has to
        // be dropped first.
        if (!m_stack.PopInt(restored)) {
            return kErrorStack;
        }
        m_stack.SetBasePointer(restored);
        offset += kLengthBare;
        return 0;
    }
    }
    // Every case above returns, so only an opcode byte without a case arrives here.
    return kErrorBadOpcode;
}

// Copies the top values over older ones further down, leaving the count as it is. This is how a
// result on top is stored into a variable. A size that comes to no values succeeds without
// touching the stack, provided the destination is not negative.
std::int32_t CVirtualMachineInternal::CopyDown(std::int64_t destination, std::int32_t size)
{
    const std::int32_t values = ValuesOf(size);
    const std::int32_t count = m_stack.GetCount();
    if (destination < 0) {
        return kErrorStack;
    }
    if (values <= 0) {
        return 0;
    }
    // The destination block has to end within the stack, which also means it never starts above
    // the source.
    if (values > count || destination + values > count) {
        return kErrorStack;
    }
    const std::int32_t source = count - values;
    // Ascending order keeps overlapping blocks correct. With 10 values, copying 3 to index 6 moves
    // 7 to 6, 8 to 7 and 9 to 8, each read before it is overwritten.
    for (std::int32_t i = 0; i < values; ++i) {
        if (!m_stack.AssignValue(source + i, static_cast<std::int32_t>(destination) + i)) {
            return kErrorStack;
        }
    }
    return 0;
}

// Appends copies of a run of existing values to the top, in their original order. The run must lie
// wholly within the stack as it was on entry.
std::int32_t CVirtualMachineInternal::CopyTop(std::int64_t source, std::int32_t size)
{
    const std::int32_t values = ValuesOf(size);
    const std::int32_t count = m_stack.GetCount();
    if (source < 0) {
        return kErrorStack;
    }
    if (values <= 0) {
        return 0;
    }
    if (source + values > count) {
        return kErrorStack;
    }
    for (std::int32_t i = 0; i < values; ++i) {
        // The count is read afresh for each value, as the destination is the slot just past the
        // current top and moves up with every copy. With 10 values, copying 2 from index 4 fills
        // slots 10 and 11.
        if (!m_stack.AssignValue(static_cast<std::int32_t>(source) + i, m_stack.GetCount())) {
            return kErrorStack;
        }
    }
    return 0;
}

// Adds delta to an integer in place. A slot of another type is left as it is and still counts as
// success; only an index outside the stack fails.
std::int32_t CVirtualMachineInternal::Step(std::int64_t index, std::int32_t delta)
{
    if (index < 0 || index >= m_stack.GetCount()) {
        return kErrorStack;
    }
    const auto at = static_cast<std::int32_t>(index);
    if (m_stack.GetType(at) == kTypeInt) {
        std::int32_t& value = m_stack.GetValue(at).intValue;
        // Added in 64 bits, so stepping past either end of the 32-bit range is not a signed
        // overflow before Wrap brings the sum back.
        value = Wrap(static_cast<std::int64_t>(value) + delta);
    }
    return 0;
}

// Removes a block from the top of the stack but keeps one run of values inside it, moved down to
// where the block began. Sizes and offset come in as the instruction encodes them and are turned
// into value counts first.
std::int32_t CVirtualMachineInternal::DiscardKeeping(std::int32_t blockSize, std::int32_t keepOffset,
                                                     std::int32_t keepSize)
{
    const std::int32_t block = ValuesOf(blockSize);
    const std::int32_t keepFrom = ValuesOf(keepOffset);
    const std::int32_t keep = ValuesOf(keepSize);
    const std::int32_t count = m_stack.GetCount();
    // The kept run has to lie inside the block and the block inside the stack; otherwise nothing
    // has been changed yet.
    if (block < 0 || keepFrom < 0 || keep < 0 || keepFrom + keep > block || block > count) {
        return kErrorStack;
    }
    const std::int32_t bottom = count - block;
    // First everything above the kept run goes. With 10 values, a block of 5 and a run of 2 at
    // offset 1, the stack drops to 8, values 6 and 7 move to 5 and 6, and the last drop leaves 7.
    m_stack.DropTo(bottom + keepFrom + keep);
    // Moves downwards in ascending order, so an overlapping run is not overwritten before it is
    // read.
    for (std::int32_t i = 0; i < keep; ++i) {
        if (!m_stack.AssignValue(bottom + keepFrom + i, bottom + i)) {
            return kErrorStack;
        }
    }
    m_stack.DropTo(bottom + keep);
    return 0;
}

// Pushes a default value of the given type, making room for a variable. Type bytes outside the
// plain and structure ranges are refused before the stack is touched.
std::int32_t CVirtualMachineInternal::Reserve(std::uint8_t type)
{
    const bool known = (type >= kTypeInt && type <= kTypeObject) || IsStructureType(type);
    if (!known) {
        return kErrorBadTypeByte;
    }
    if (IsStructureType(type) && m_implementer == nullptr) {
        return kErrorReturnStackFull;
    }
    return m_stack.PushDefault(type) ? 0 : kErrorBadTypeByte;
}

// Pushes the constant embedded in the code and moves the offset past it only once the push has
// succeeded. Text has a length of its own; the other three types share one fixed length.
std::int32_t CVirtualMachineInternal::PushConstant(std::uint8_t type, const ByteReader& code,
                                                   std::int32_t& offset)
{
    if (type == kTypeString) {
        // Read in two steps: the header must be inside the code before its length can be trusted
        // to say how far the text reaches, and that whole extent is checked again below.
        const std::uint8_t* const header = Operands(code, offset, kLengthStringConstantHeader);
        if (header == nullptr) {
            return kErrorOutsideCode;
        }
        const std::int32_t length = BigEndian16(header);
        // A negative length would make the extent shorter than the header that has just been read.
        if (length < 0) {
            return kErrorOutsideCode;
        }
        const std::uint8_t* const text = Operands(code, offset, kLengthStringConstantHeader + length);
        if (text == nullptr) {
            return kErrorOutsideCode;
        }
        // Skips the two length bytes. The length is passed along because the text in the code is
        // not taken to end in a zero byte.
        if (!m_stack.PushText(CExoText(reinterpret_cast<const char*>(text + 2), length))) {
            return kErrorStack;
        }
        offset += kLengthStringConstantHeader + length;
        return 0;
    }
    if (type != kTypeInt && type != kTypeFloat && type != kTypeObject) {
        return kErrorBadTypeByte;
    }
    const std::uint8_t* const operands = Operands(code, offset, kLengthOffset);
    if (operands == nullptr) {
        return kErrorOutsideCode;
    }
    const std::int32_t value = BigEndian32(operands);
    bool pushed = false;
    if (type == kTypeInt) {
        pushed = m_stack.PushInt(value);
    } else if (type == kTypeFloat) {
        // The four bytes are the float's bit pattern, so they are reinterpreted, not converted:
        // 0x3F800000 becomes 1.0.
        pushed = m_stack.PushFloat(std::bit_cast<float>(value));
    } else {
        pushed = m_stack.PushObjectId(ObjectConstant(value));
    }
    if (!pushed) {
        return kErrorStack;
    }
    offset += kLengthOffset;
    return 0;
}

ObjectId CVirtualMachineInternal::ObjectConstant(std::int32_t value) const
{
    // Object constant 0 is the caller of the running script.
    const auto level = static_cast<std::size_t>(m_currentLevel);
    // The level is tested before either array is indexed. Any other constant, a missing level or a
    // caller not marked valid gives the invalid id.
    if (value == 0 && m_currentLevel >= 0 && m_callerValid[level] == 1) {
        return m_callers[level];
    }
    return kInvalidObjectId;
}

// Hands the command over to the implementer, with the first two operand bytes and the third as its
// arguments.
std::int32_t CVirtualMachineInternal::CallCommand(const std::uint8_t* operands)
{
    if (m_implementer == nullptr) {
        return kErrorNoImplementer;
    }
    const std::int32_t result = m_implementer->DispatchCommand(BigEndian16(operands), operands[2]);
    // Only negative results are errors. Positive ones become 0, because withOperands steps past
    // the instruction only on 0.
    return result < 0 ? result : 0;
}

// Serves the logical, bitwise, shift and modulo opcodes, which accept only a pair of integers.
std::int32_t CVirtualMachineInternal::IntOperation(std::uint8_t opcode, std::uint8_t type)
{
    if (type != kPairIntInt) {
        return kErrorBadTypeByte;
    }
    std::int32_t right = 0;
    std::int32_t left = 0;
    // The right operand was pushed last and comes off first. Swapping the two would turn 7 modulo
    // 3 into 3 modulo 7.
    if (!m_stack.PopInt(right) || !m_stack.PopInt(left)) {
        return kErrorStack;
    }
    std::int32_t result = 0;
    if (!IntResult(static_cast<Opcode>(opcode), left, right, result)) {
        return kErrorDivideByZero;
    }
    return m_stack.PushInt(result) ? 0 : kErrorStack;
}

// Orders two integers or two floats and pushes 1 or 0. Mixed pairs are refused rather than
// converted, unlike in Arithmetic.
std::int32_t CVirtualMachineInternal::Compare(std::uint8_t opcode, std::uint8_t type)
{
    bool result = false;
    const auto op = static_cast<Opcode>(opcode);
    if (type == kPairIntInt) {
        std::int32_t right = 0;
        std::int32_t left = 0;
        if (!m_stack.PopInt(right) || !m_stack.PopInt(left)) {
            return kErrorStack;
        }
        result = Ordered(op, left, right);
    } else if (type == kPairFloatFloat) {
        float right = 0.0f;
        float left = 0.0f;
        if (!m_stack.PopFloat(right) || !m_stack.PopFloat(left)) {
            return kErrorStack;
        }
        result = Ordered(op, left, right);
    } else {
        return kErrorBadTypeByte;
    }
    return m_stack.PushInt(result ? 1 : 0) ? 0 : kErrorStack;
}

// Compares two equally long runs lying next to each other on top of the stack and replaces both
// with 1 or 0. Only the block form can span several values; the other types compare one with one.
std::int32_t CVirtualMachineInternal::Equality(bool wantEqual, std::uint8_t type, const ByteReader& code,
                                               std::int32_t& offset)
{
    std::int32_t values = 1;
    std::int32_t length = kLengthBare;
    if (type == kPairBlock) {
        const std::uint8_t* const operands = Operands(code, offset, kLengthBlockEqual);
        if (operands == nullptr) {
            return kErrorOutsideCode;
        }
        // A negative size is taken as zero. With no values to compare, the runs count as equal and
        // nothing is dropped before the result is pushed.
        values = std::max(ValuesOf(BigEndian16(operands)), 0);
        length = kLengthBlockEqual;
    } else if (!(type >= kPairIntInt && type <= kPairStringString) && !IsStructurePair(type)) {
        return kErrorBadTypeByte;
    }
    const std::int32_t count = m_stack.GetCount();
    if (2 * values > count) {
        return kErrorStack;
    }
    bool equal = true;
    for (std::int32_t i = 0; i < values; ++i) {
        bool pairEqual = false;
        // With 10 values and runs of 3, index 4 is compared with 7, 5 with 8 and 6 with 9; the
        // stack then drops to 4 and the result makes it 5.
        const std::int32_t right = count - values + i;
        const std::int32_t result = m_stack.CompareValues(right - values, right, pairEqual);
        if (result < 0) {
            return result;
        }
        // The loop goes on after a mismatch, so an error in a later pair is still reported.
        equal = equal && pairEqual;
    }
    m_stack.DropTo(count - 2 * values);
    if (!m_stack.PushInt(equal == wantEqual ? 1 : 0)) {
        return kErrorStack;
    }
    offset += length;
    return 0;
}

// Picks the operand types from the type byte, pops the right operand first, and pushes the result.
// Pairs that are neither numbers nor strings go to VectorArithmetic, which also refuses the
// unknown ones.
std::int32_t CVirtualMachineInternal::Arithmetic(std::uint8_t opcode, std::uint8_t type)
{
    const auto op = static_cast<Opcode>(opcode);
    if (type == kPairIntInt) {
        std::int32_t right = 0;
        std::int32_t left = 0;
        if (!m_stack.PopInt(right) || !m_stack.PopInt(left)) {
            return kErrorStack;
        }
        std::int32_t result = 0;
        if (!IntResult(op, left, right, result)) {
            return kErrorDivideByZero;
        }
        return m_stack.PushInt(result) ? 0 : kErrorStack;
    }
    if (type == kPairFloatFloat || type == kPairIntFloat || type == kPairFloatInt) {
        float right = 0.0f;
        float left = 0.0f;
        std::int32_t integer = 0;
        // The pair is named left type first, so for kPairIntFloat the float lies on top and the
        // integer beneath it. Popping in the wrong order would meet the wrong type.
        const bool popped = type == kPairFloatFloat ? m_stack.PopFloat(right) && m_stack.PopFloat(left)
                            : type == kPairIntFloat ? m_stack.PopFloat(right) && m_stack.PopInt(integer)
                                                    : m_stack.PopInt(integer) && m_stack.PopFloat(left);
        if (!popped) {
            return kErrorStack;
        }
        // The integer side is converted before the operation: integer 3 plus float 0.5 is computed
        // as 3.0 + 0.5 and pushed as the float 3.5.
        if (type == kPairIntFloat) {
            left = static_cast<float>(integer);
        } else if (type == kPairFloatInt) {
            right = static_cast<float>(integer);
        }
        float result = 0.0f;
        if (!FloatResult(op, left, right, result)) {
            return kErrorDivideByZero;
        }
        return m_stack.PushFloat(result) ? 0 : kErrorStack;
    }
    if (type == kPairStringString) {
        CExoText right;
        CExoText left;
        if (!m_stack.PopText(right) || !m_stack.PopText(left)) {
            return kErrorStack;
        }
        if (op == Opcode::ADD && !m_stack.PushText(left + right)) {
            return kErrorStack;
        }
        return 0;
    }
    return VectorArithmetic(opcode, type);
}

// Handles vector with vector and vector with float. A vector takes three float slots, so a vector
// pair uses six and a scaled vector four.
std::int32_t CVirtualMachineInternal::VectorArithmetic(std::uint8_t opcode, std::uint8_t type)
{
    const auto op = static_cast<Opcode>(opcode);
    if (type == kPairVectorVector) {
        Vector right;
        Vector left;
        if (!PopVector(m_stack, right) || !PopVector(m_stack, left)) {
            return kErrorStack;
        }
        if (op == Opcode::ADD || op == Opcode::SUBTRACT) {
            const Vector result = op == Opcode::ADD ? left + right : left - right;
            return PushVector(m_stack, result) ? 0 : kErrorStack;
        }
        return 0;
    }
    if (type != kPairVectorFloat && type != kPairFloatVector) {
        return kErrorBadTypeByte;
    }
    Vector vector;
    float scale = 0.0f;
    // Whichever operand is named second lies on top, so the type decides whether the float or the
    // vector is popped first.
    const bool popped = type == kPairVectorFloat ? m_stack.PopFloat(scale) && PopVector(m_stack, vector)
                                                 : PopVector(m_stack, vector) && m_stack.PopFloat(scale);
    if (!popped) {
        return kErrorStack;
    }
    if (op == Opcode::MULTIPLY) {
        return PushVector(m_stack, vector * scale) ? 0 : kErrorStack;
    }
    if (op == Opcode::DIVIDE) {
        // Tested before the reciprocal is taken; negative zero compares equal to zero and is
        // caught as well.
        if (scale == 0.0f) {
            return kErrorDivideByZero;
        }
        return PushVector(m_stack, vector * (1.0f / scale)) ? 0 : kErrorStack;
    }
    return 0;
}

// NEGATE works on integers and floats; the other two opcodes take integers only.
std::int32_t CVirtualMachineInternal::UnaryOperation(std::uint8_t opcode, std::uint8_t type)
{
    const auto op = static_cast<Opcode>(opcode);
    if (op == Opcode::NEGATE && type == kTypeFloat) {
        float value = 0.0f;
        if (!m_stack.PopFloat(value)) {
            return kErrorStack;
        }
        // Flipping the sign bit negates every float alike, so 0.0 becomes -0.0, which subtracting
        // from zero would not give.
        const auto flipped = std::bit_cast<std::uint32_t>(value) ^ 0x80000000u;
        return m_stack.PushFloat(std::bit_cast<float>(flipped)) ? 0 : kErrorStack;
    }
    if (type != kTypeInt) {
        return kErrorBadTypeByte;
    }
    std::int32_t value = 0;
    if (!m_stack.PopInt(value)) {
        return kErrorStack;
    }
    std::int32_t result = 0;
    if (op == Opcode::NEGATE) {
        // Widened first, because the negative of -2147483648 does not fit in 32 bits.
        result = Wrap(-static_cast<std::int64_t>(value));
    } else if (op == Opcode::COMPLEMENT) {
        result = ~value;
    } else {
        // What remains is LOGICAL_NOT: any nonzero value gives 0, and zero gives 1.
        result = value == 0 ? 1 : 0;
    }
    return m_stack.PushInt(result) ? 0 : kErrorStack;
}
