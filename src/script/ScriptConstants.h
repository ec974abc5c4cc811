// The numbers the script machine and its users share: the result codes of a
// run, the value type codes of the stack, the opcodes and type bytes of the
// compiled code, and the machine's limits. The interpreter, the command
// implementer, the script assembler and the tests all name them from here.
#pragma once

#include <cstdint>

namespace ScriptVm {

// Result codes. A run stops at the first negative code.
inline constexpr std::int32_t kErrorInstructionBudget = -93;
inline constexpr std::int32_t kErrorTooManyLevels = -94;
inline constexpr std::int32_t kErrorScriptNotFound = -95;
inline constexpr std::int32_t kErrorBadHeader = -96;
inline constexpr std::int32_t kErrorBadTypeByte = -97;
inline constexpr std::int32_t kErrorReturnStackFull = -99;
inline constexpr std::int32_t kErrorStack = -100;
inline constexpr std::int32_t kErrorBadOpcode = -101;
inline constexpr std::int32_t kErrorDivideByZero = -105;
inline constexpr std::int32_t kErrorOutsideCode = -107;
inline constexpr std::int32_t kErrorNoImplementer = -108;
inline constexpr std::int32_t kErrorUnknownValueType = -109;
// Engine-command handler results.
inline constexpr std::int32_t kCommandResultFailed = -2000;
inline constexpr std::int32_t kCommandArgumentFailed = -2001;
inline constexpr std::int32_t kCommandNotFound = -2002;

// What a result code means, in words a script's author can act on ("an
// unknown error" for a code that is none of the above).
const char* ScriptErrorMeaning(std::int32_t code);

// Value type codes of the stack; an engine structure of type number n has
// code kTypeStructureFirst + n.
inline constexpr std::uint8_t kTypeInt = 3;
inline constexpr std::uint8_t kTypeFloat = 4;
inline constexpr std::uint8_t kTypeString = 5;
inline constexpr std::uint8_t kTypeObject = 6;
inline constexpr std::uint8_t kTypeStructureFirst = 16;
inline constexpr std::uint8_t kTypeStructureLast = 25;

// Engine structure type numbers.
inline constexpr std::int32_t kStructureEffect = 0;
inline constexpr std::int32_t kStructureEvent = 1;
inline constexpr std::int32_t kStructureLocation = 2;
inline constexpr std::int32_t kStructureTalent = 3;

// Type bytes of the binary operators, left operand type first.
inline constexpr std::uint8_t kPairIntInt = 0x20;
inline constexpr std::uint8_t kPairFloatFloat = 0x21;
inline constexpr std::uint8_t kPairObjectObject = 0x22;
inline constexpr std::uint8_t kPairStringString = 0x23;
inline constexpr std::uint8_t kPairBlock = 0x24;
inline constexpr std::uint8_t kPairIntFloat = 0x25;
inline constexpr std::uint8_t kPairFloatInt = 0x26;
inline constexpr std::uint8_t kPairStructureFirst = 0x30;
inline constexpr std::uint8_t kPairStructureLast = 0x39;
inline constexpr std::uint8_t kPairVectorVector = 0x3A;
inline constexpr std::uint8_t kPairVectorFloat = 0x3B;
inline constexpr std::uint8_t kPairFloatVector = 0x3C;

enum class Opcode : std::uint8_t {
    COPY_DOWN_SP = 0x01,
    RESERVE = 0x02,
    COPY_TOP_SP = 0x03,
    CONSTANT = 0x04,
    CALL_COMMAND = 0x05,
    LOGICAL_AND = 0x06,
    LOGICAL_OR = 0x07,
    BITWISE_OR = 0x08,
    BITWISE_XOR = 0x09,
    BITWISE_AND = 0x0A,
    EQUAL = 0x0B,
    NOT_EQUAL = 0x0C,
    GREATER_EQUAL = 0x0D,
    GREATER = 0x0E,
    LESS = 0x0F,
    LESS_EQUAL = 0x10,
    SHIFT_LEFT = 0x11,
    SHIFT_RIGHT_MAGNITUDE = 0x12,
    SHIFT_RIGHT_ARITHMETIC = 0x13,
    ADD = 0x14,
    SUBTRACT = 0x15,
    MULTIPLY = 0x16,
    DIVIDE = 0x17,
    MODULO = 0x18,
    NEGATE = 0x19,
    COMPLEMENT = 0x1A,
    MOVE_SP = 0x1B,
    SAVE_STATE_WHOLE = 0x1C,
    JUMP = 0x1D,
    JUMP_SUBROUTINE = 0x1E,
    JUMP_IF_ZERO = 0x1F,
    RETURN = 0x20,
    DISCARD_KEEPING = 0x21,
    LOGICAL_NOT = 0x22,
    DECREMENT_SP = 0x23,
    INCREMENT_SP = 0x24,
    JUMP_IF_NOT_ZERO = 0x25,
    COPY_DOWN_BP = 0x26,
    COPY_TOP_BP = 0x27,
    DECREMENT_BP = 0x28,
    INCREMENT_BP = 0x29,
    SAVE_BP = 0x2A,
    RESTORE_BP = 0x2B,
    SAVE_STATE = 0x2C,
};
inline constexpr std::uint8_t kFirstOpcode = 0x01;
inline constexpr std::uint8_t kLastOpcode = 0x2C;

// The compiled file: "ZQP V1.0" and "B", four unread bytes, then the code.
inline constexpr std::int32_t kHeaderSize = 13;
inline constexpr std::int32_t kHeaderVersion = 10;
inline constexpr std::uint16_t kResourceTypeCompiledScript = 2010;

// Limits.
inline constexpr std::int32_t kMaxRunLevels = 8;
inline constexpr std::int32_t kReturnStackSize = 128;
// A subroutine call is refused once this many return offsets are held.
inline constexpr std::int32_t kMaxReturnDepth = 127;
// The last instruction count that may still run: an outermost run and every
// run nested in it execute at most 131,071 instructions.
inline constexpr std::int32_t kLastInstructionCount = 0x1FFFE;
inline constexpr std::int32_t kStackGrowth = 256;
// The most globals or locals a continuation keeps.
inline constexpr std::int32_t kMaxFrameValues = 65536;
// The end marker of the return stack and of a pass of code.
inline constexpr std::int32_t kEndOfCode = -1;
// Stack offsets and sizes in the code count 4 bytes per value.
inline constexpr std::int32_t kBytesPerValue = 4;

inline constexpr std::int32_t kCommandCount = 772;

} // namespace ScriptVm
