// What the value controls share: the 0..maximum rule their values keep,
// the thumb offsets they place by their value, worked in 64 bits (a long
// track times a large value overflows 32), and the plain picture style of
// their thumbs and arrows.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "gui/CQVGuiImage.h"
#include "gui/GuiLayout.h"

// Negative gives 0, above the maximum the maximum.
inline std::int32_t ClampToRange(std::int32_t value, std::int32_t maximum)
{
    return value < 0 ? 0 : std::min(value, maximum);
}

// span x value / divisor, multiplication first, kept in the 32-bit range; 0
// for a divisor of 0.
inline std::int32_t ScaledOffset(std::int32_t span, std::int32_t value, std::int32_t divisor)
{
    if (divisor == 0)
        return 0;
    const std::int64_t offset = static_cast<std::int64_t>(span) * value / divisor;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(offset, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Truncated toward zero and kept in the 32-bit range; what is not a number
// gives 0.
inline std::int32_t TruncateToInt32(float value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<std::int32_t>(std::clamp<double>(value, std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max()));
}

// The length a share of a whole takes, truncated toward zero; a share that
// is not a number takes none.
inline std::int32_t ShareOfLength(float share, std::int32_t length)
{
    return TruncateToInt32(share * static_cast<float>(length));
}

// Stretched, unflipped, centred, unturned, white and opaque.
inline void SetPlainPicture(CQVGuiImage& image, const CQVGuiExtent& extent, const CResName& name)
{
    CQVGuiImageInfo style;
    style.SetPicture(name, false);
    style.SetDrawStyle(0);
    style.SetFlipStyle(0);
    style.SetAlignment(CQVGuiImageInfo::kDefaultAlignment);
    style.SetRotation(0.0f);
    style.SetColour(Vector{1.0f, 1.0f, 1.0f});
    style.SetAlpha(1.0f);
    image.SetStyle(extent, style);
}

// A layout's MAXVALUE, taken when not negative, and CURVALUE, kept in
// 0..maximum; both read 0 when absent.
inline void ReadLayoutRange(const CResGFF& layout, const CResGFFStruct& controlStruct, std::int32_t& maximum,
                            std::int32_t& value)
{
    const std::int32_t newMaximum = ReadLayoutInt32(layout, controlStruct, "MAXVALUE", 0);
    if (newMaximum >= 0)
        maximum = newMaximum;
    value = ClampToRange(ReadLayoutInt32(layout, controlStruct, "CURVALUE", 0), maximum);
}
