// Seeds of the script interpreter's fuzz target: the code of small scripts
// that loop, call subroutines, handle every value type, call the target's
// commands, nest and capture a continuation.
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "datatools/ScriptAssembler.h"

namespace {

const char* const kSources[] = {
    // A counting loop over a local.
    R"(
        CONSTANT int 0
    loop:
        COPY_TOP_SP -4 4
        CONSTANT int 50
        LESS ii
        JUMP_IF_ZERO done
        INCREMENT_SP -4
        JUMP loop
    done:
        RETURN
    )",
    // Subroutines with a base pointer and a kept result.
    R"(
        RESERVE int
        CONSTANT int 6
        JUMP_SUBROUTINE square
        MOVE_SP -4
        RETURN
    square:
        SAVE_BP
        COPY_TOP_BP -4 4
        COPY_TOP_BP -4 4
        MULTIPLY ii
        COPY_DOWN_BP -8 4
        MOVE_SP -4
        RESTORE_BP
        RETURN
    )",
    // Every value type, compared and combined.
    R"(
        CONSTANT string "Alpha"
        CONSTANT string "alpha"
        EQUAL ss
        CONSTANT float 1.5
        CONSTANT float 2.5
        CONSTANT float 3.5
        CONSTANT float 2
        MULTIPLY vf
        RESERVE location
        RESERVE location
        EQUAL locations
        CONSTANT object 0
        CONSTANT object 0
        EQUAL oo
        DISCARD_KEEPING 24 4 8
        RETURN
    )",
    // The target's commands, a nested run and a continuation.
    R"(
        CONSTANT int 1
        CALL_COMMAND 0 1
        CONSTANT float 2
        CALL_COMMAND 1 1
        CONSTANT string "ab"
        CALL_COMMAND 2 1
        CONSTANT object 0
        CALL_COMMAND 3 1
        SAVE_STATE action 4 8
        CALL_COMMAND 5 0
        CALL_COMMAND 4 0
        RETURN
    action:
        CONSTANT int 3
        MOVE_SP -4
        RETURN
    )",
};

// Inputs the fuzzer found that once took seconds, kept as they were found:
// code whose nested runs of itself fail tens of thousands of times within
// one run's budget, each failure once written to the warnings log.
const unsigned char kManyFailingNestedRuns[] = {
    0x04, 0x05, 0x00, 0x05, 0x03, 0x00, 0x00, 0x00, 0x01, 0x05, 0x00, 0x00, 0x04, 0x00, 0x04, 0x05, 0x00, 0x05,
    0x03, 0x00, 0x00, 0x00, 0x01, 0x05, 0x00, 0x00, 0x04, 0x00, 0x01, 0x40, 0x05, 0x00, 0x9a, 0x04, 0x00, 0x00,
    0x04, 0x03, 0x03, 0x00, 0x2f, 0x00, 0x05, 0x00, 0x00, 0x04, 0x00, 0x04, 0x05, 0x00, 0x05, 0x03, 0x00, 0x00,
    0x00, 0x01, 0x05, 0x00, 0x00, 0x04, 0xff, 0xff, 0xff, 0x00, 0xff, 0xff, 0xff, 0x09, 0x00, 0x04, 0x04, 0x40,
};

std::vector<std::string> ScriptVmSeeds()
{
    std::vector<std::string> seeds;
    seeds.emplace_back(reinterpret_cast<const char*>(kManyFailingNestedRuns), sizeof kManyFailingNestedRuns);
    for (const char* source : kSources) {
        std::string code;
        std::string error;
        if (DataTools::AssembleScriptCode(source, code, error)) {
            seeds.push_back(code);
        }
    }
    return seeds;
}

} // namespace

ZEL_FUZZ_SEEDS("script_vm", ScriptVmSeeds);
