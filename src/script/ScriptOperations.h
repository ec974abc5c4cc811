// How the interpreter reads compiled code and computes its operators:
// big-endian operands, instruction lengths, byte sizes turned into value
// counts, and the results of the int and float operators. Shared by the
// instruction loop and the general decoder, so that both read and compute
// every instruction the same way.
#pragma once

#include <cstdint>

#include "script/ScriptConstants.h"

namespace ScriptCode {

// Instruction lengths, counting the opcode and type bytes.
inline constexpr std::int32_t kLengthBare = 2;
inline constexpr std::int32_t kLengthOffset = 6;
inline constexpr std::int32_t kLengthOffsetSize = 8;
inline constexpr std::int32_t kLengthCallCommand = 5;
inline constexpr std::int32_t kLengthBlockEqual = 4;
inline constexpr std::int32_t kLengthDiscardKeeping = 8;
inline constexpr std::int32_t kLengthSaveState = 10;
inline constexpr std::int32_t kLengthStringConstantHeader = 4;

inline std::int32_t BigEndian32(const std::uint8_t* bytes)
{
    return static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
        (static_cast<std::uint32_t>(bytes[2]) << 8) | static_cast<std::uint32_t>(bytes[3]));
}

inline std::int16_t BigEndian16(const std::uint8_t* bytes)
{
    return static_cast<std::int16_t>((bytes[0] << 8) | bytes[1]);
}

// Byte offsets and sizes in the code count 4 bytes per value; negative
// offsets count whole values below the top.
inline std::int32_t ValuesOf(std::int32_t bytes)
{
    return bytes >> 2;
}

inline std::int32_t Wrap(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// Shift counts are taken modulo 32.
inline std::int32_t Shift(std::int32_t right)
{
    return right & 31;
}

// SHIFT_RIGHT_MAGNITUDE: the magnitude is shifted and the sign put back; the
// most negative value is its own negation.
inline std::int32_t ShiftRightMagnitude(std::int32_t left, std::int32_t right)
{
    if (left >= 0) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(left) >> Shift(right));
    }
    const std::int32_t magnitude = Wrap(-static_cast<std::int64_t>(left));
    return Wrap(-static_cast<std::int64_t>(magnitude >> Shift(right)));
}

// The result of an operator on two ints: the logical and bitwise operators,
// the shifts, MODULO and the four arithmetic operators. False for a division
// or remainder by zero.
inline bool IntResult(ScriptVm::Opcode op, std::int32_t left, std::int32_t right, std::int32_t& result)
{
    using ScriptVm::Opcode;
    switch (op) {
    case Opcode::LOGICAL_AND:
        result = left != 0 && right != 0;
        return true;
    case Opcode::LOGICAL_OR:
        result = left != 0 || right != 0;
        return true;
    case Opcode::BITWISE_OR:
        result = left | right;
        return true;
    case Opcode::BITWISE_XOR:
        result = left ^ right;
        return true;
    case Opcode::BITWISE_AND:
        result = left & right;
        return true;
    case Opcode::SHIFT_LEFT:
        result = static_cast<std::int32_t>(static_cast<std::uint32_t>(left) << Shift(right));
        return true;
    case Opcode::SHIFT_RIGHT_MAGNITUDE:
        result = ShiftRightMagnitude(left, right);
        return true;
    case Opcode::SHIFT_RIGHT_ARITHMETIC:
        result = left >> Shift(right);
        return true;
    case Opcode::ADD:
        result = Wrap(static_cast<std::int64_t>(left) + right);
        return true;
    case Opcode::SUBTRACT:
        result = Wrap(static_cast<std::int64_t>(left) - right);
        return true;
    case Opcode::MULTIPLY:
        result = Wrap(static_cast<std::int64_t>(left) * right);
        return true;
    case Opcode::DIVIDE:
        if (right == 0) {
            return false;
        }
        // The most negative value divided by -1 wraps back to itself.
        result = Wrap(static_cast<std::int64_t>(left) / right);
        return true;
    default:
        if (right == 0) {
            return false;
        }
        // The most negative value divided by -1 has no int quotient; its
        // remainder is 0.
        result = right == -1 ? 0 : left % right;
        return true;
    }
}

// The result of ADD, SUBTRACT, MULTIPLY or DIVIDE on two floats; false for a
// division by zero of either sign.
inline bool FloatResult(ScriptVm::Opcode op, float left, float right, float& result)
{
    using ScriptVm::Opcode;
    switch (op) {
    case Opcode::ADD:
        result = left + right;
        return true;
    case Opcode::SUBTRACT:
        result = left - right;
        return true;
    case Opcode::MULTIPLY:
        result = left * right;
        return true;
    default:
        if (right == 0.0f) {
            return false;
        }
        result = left / right;
        return true;
    }
}

// GREATER_EQUAL, GREATER, LESS or LESS_EQUAL on two ints or two floats; a
// NaN orders with nothing.
template <typename Number>
bool Ordered(ScriptVm::Opcode op, Number left, Number right)
{
    using ScriptVm::Opcode;
    switch (op) {
    case Opcode::GREATER_EQUAL:
        return left >= right;
    case Opcode::GREATER:
        return left > right;
    case Opcode::LESS:
        return left < right;
    default:
        return left <= right;
    }
}

} // namespace ScriptCode
