// Conversions of floats read from files and saves to integers: a float
// outside the integer's range, or not a number, is undefined to convert
// directly.
#pragma once

#include <cmath>
#include <cstdint>

// The value truncated toward zero; beyond the range the nearest end of it,
// and 0 for NaN.
inline std::int32_t SaturatingInt32(float value)
{
    constexpr float kFirstBeyond = 2147483648.0f;
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= kFirstBeyond) {
        return INT32_MAX;
    }
    if (value <= -kFirstBeyond) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(value);
}
