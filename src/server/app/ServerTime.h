// The real time the server reads: the program clock of the base system
// object, so that tests can drive it with a time source of their own; a
// clock of the platform's counters when no system object exists.
#pragma once

#include <cstdint>

std::uint64_t ServerMicroseconds();
std::uint32_t ServerMilliseconds();
