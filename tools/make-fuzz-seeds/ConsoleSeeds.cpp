// Seeds of the console's fuzz target: a mode byte (bit 0: the text is a
// command file, bit 1: lines go into the history) and console lines naming the target's commands "noop",
// "say", "saying", "set" and "run", with bracketed parts and quotes.
#include "FuzzSeeds.h"

namespace {

std::vector<std::string> ConsoleSeeds()
{
    const std::string lines = "noop\nsay hello there\nset = 12\nsa\nrun say [noop]\n"
                              "say \"[quoted]\" [run set 3]\n[[noop]]\nmissing [bracket\n";
    return {std::string(1, '\0') + lines, std::string(1, '\1') + "# a script\n" + lines,
            std::string(1, '\2') + "run run run [run [noop]]\nnoop\nnoop\nsay again"};
}

} // namespace

ZEL_FUZZ_SEEDS("console", ConsoleSeeds);
