// Loops that run eight floats at a time build twice on x86 processors: once
// for the baseline instruction set, where an eight-float vector is two of
// four, and once for the 256-bit instructions most processors have, taken
// when the processor running the program has them. Both builds do the same
// IEEE arithmetic (the wide one adds no fused multiply-adds), so they give
// the same bits.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#define ZEL_WIDE_VECTOR_BUILD 1
#define ZEL_WIDE_VECTORS __attribute__((target("avx2")))
#else
#define ZEL_WIDE_VECTOR_BUILD 0
#define ZEL_WIDE_VECTORS
#endif

namespace Zel {

// Whether the processor runs the wide build.
inline bool HasWideVectors()
{
#if ZEL_WIDE_VECTOR_BUILD
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

} // namespace Zel
