#include "server/rules/Log_Base2.h"

#include <cmath>

std::int32_t Log_Base2(std::int32_t flag)
{
    if (flag <= 0) {
        return -1;
    }
    // The base-10 logarithm scaled by log2(10), rounded: exact for one-bit
    // flags, the nearest bit for the others.
    const auto bucket = static_cast<std::int32_t>(std::log10(static_cast<float>(flag)) * 3.321928f + 0.5f);
    return bucket < kDamageBucketCount ? bucket : -1;
}
