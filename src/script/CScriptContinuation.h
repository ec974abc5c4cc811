// A stored piece of a running script: the action argument of the engine
// commands that run code later or on behalf of another object. It keeps the
// values the piece needs, where the piece starts, the script's name and,
// once it has travelled through a save game, the code itself. Queued actions
// and AI events hold it until the machine resumes it. It must go while the
// machine that made it exists: its stack frees structures through that
// machine's command implementer.
#pragma once

#include <cstdint>
#include <memory>

#include "exobase/CExoText.h"
#include "script/CScriptValueStack.h"

class CScriptContinuation {
public:
    // The globals and locals the piece needs.
    std::unique_ptr<CScriptValueStack> stack;
    // The machine's value count at capture; saved, not used to resume.
    std::int32_t stackSize = 0;
    std::int32_t resumeOffset = 0;
    // Always 0 when captured; saved, not used to resume.
    std::int32_t secondaryOffset = 0;
    // Present only when the continuation carries its own code.
    std::unique_ptr<std::uint8_t[]> code;
    std::int32_t codeSize = 0;
    CExoText name;
    // Set when the code must travel with this continuation and with every
    // continuation captured while it runs.
    std::int32_t carriesCode = 0;
    // A continuation loaded with this set is never run.
    std::int32_t inert = 0;
};
