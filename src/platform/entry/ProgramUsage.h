// What `zerun --help` prints: how to name the game's data and where the
// engine keeps its settings, saves and logs on this machine.
#pragma once

#include <string>

namespace Zel {

// True for the arguments that ask for the usage: "--help" and "-h".
bool AsksForUsage(int argumentCount, const char* const* arguments);

// The usage text, its folders resolved for the current user and
// environment.
std::string ProgramUsage();

} // namespace Zel
