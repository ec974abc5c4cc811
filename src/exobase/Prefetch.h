#pragma once

#include <cstddef>

// Asks the processor to start loading the cache lines of a range without
// waiting for them. Passes over many objects call it for the object they
// will reach next, so that its loads overlap the work on the current one.
// It reads nothing itself and changes nothing; null or empty does nothing.
inline void PrefetchBytes(const void* start, std::size_t size)
{
    constexpr std::size_t kLineSize = 64;
    if (start == nullptr) {
        return;
    }
    const auto* const bytes = static_cast<const char*>(start);
    for (std::size_t offset = 0; offset < size; offset += kLineSize) {
#if defined(__GNUC__) || defined(__clang__)
        __builtin_prefetch(bytes + offset);
#endif
    }
}
