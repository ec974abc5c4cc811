// The base library's raw allocation pair. The key-table reader allocates its
// tables with it, and whatever it allocates is freed with ExoFree.
#pragma once

#include <cstddef>

// Null when the memory cannot be had.
void* ExoMalloc(std::size_t size);
// Null is allowed and does nothing.
void ExoFree(void* pointer);
