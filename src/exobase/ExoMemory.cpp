/*
 * Thin wrappers over the C heap, with no bookkeeping of their own.
 */
#include "exobase/ExoMemory.h"

#include <cstdlib>

void* ExoMalloc(std::size_t size)
{
    return std::malloc(size);
}

void ExoFree(void* pointer)
{
    std::free(pointer);
}
