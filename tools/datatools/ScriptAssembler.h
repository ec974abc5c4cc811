// A small assembler for compiled scripts, shared by the tests, the fuzz seeds,
// the benchmarks and the demo data: readable text in, the bytes of the code
// (and of the whole compiled file) out.
//
// One instruction per line; ';' starts a comment; "name:" defines a label at
// the next instruction. Mnemonics are the machine's opcode names. The type
// byte is written as the instruction's first operand where it has one:
//   int float string object effect event location talent   (3-6, 16-19)
//   ii ff oo ss block if fi vv vf fv                         (0x20-0x26, 0x3A-0x3C)
//   effects events locations talents                         (0x30-0x33)
// and "t:N" (any instruction, first operand) overrides the type byte with
// N. Operands:
//   CONSTANT int 5 | CONSTANT float 1.5 | CONSTANT string "a\n\0b" | CONSTANT object 0
//   CALL_COMMAND number argumentCount
//   COPY_DOWN_SP offset size (also COPY_TOP_SP, COPY_DOWN_BP, COPY_TOP_BP)
//   EQUAL ii | EQUAL block size (also NOT_EQUAL)
//   JUMP label (also JUMP_SUBROUTINE, JUMP_IF_ZERO, JUMP_IF_NOT_ZERO; a
//       number is a displacement)
//   SAVE_STATE label globalsSize localsSize | SAVE_STATE_WHOLE label
//   MOVE_SP offset | INCREMENT_SP offset (also DECREMENT_SP, *_BP)
//   DISCARD_KEEPING blockSize keepOffset keepSize
//   .bytes 01 ff ...   raw bytes, for malformed code
// Numbers are decimal or 0x hexadecimal and may be negative.
#pragma once

#include <string>
#include <string_view>

namespace DataTools {

// The code bytes of the text; false with a message naming the line when the
// text does not assemble.
bool AssembleScriptCode(std::string_view source, std::string& code, std::string& error);
// The compiled file: the header "ZQP V1.0" "B", four zero bytes, the code.
std::string CompiledScriptFile(std::string_view code);
// The compiled file of the text; empty when it does not assemble.
std::string AssembleScript(std::string_view source);

} // namespace DataTools
