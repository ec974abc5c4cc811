// The names of the engine commands that scripts call by number, for the
// command table's diagnostics and its list of commands without a handler.
#pragma once

#include <cstdint>

// The command's name; null for a number outside the table.
const char* GetScriptCommandName(std::int32_t command);
