// What `zerun --help` prints: how to name the game's data and where the
// engine keeps its settings, saves and logs on this machine.
#pragma once

#include <string>

namespace Zel {

// What the command line asks for: a run, on at most one resource folder;
// the usage ("--help" or "-h" anywhere); or something the program does not
// take (any other option, a second folder), whose reason is then given.
enum class CommandLineRequest { Run, Usage, Wrong };
CommandLineRequest ReadCommandLine(int argumentCount, const char* const* arguments, std::string* reason);

// The usage text, its folders resolved for the current user and
// environment.
std::string ProgramUsage();

} // namespace Zel
