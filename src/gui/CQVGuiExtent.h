// A rectangle of the GUI in pixels: controls, drawables and panels keep
// their place as one, in the coordinates of the panel that holds them.
// Captions are placed in the overlap of their borders' inner rectangles.
#pragma once

#include <cstdint>

struct CQVGuiExtent {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const CQVGuiExtent&) const = default;
};

// The overlap of the two rectangles; an empty overlap keeps its start with
// no width or no height.
CQVGuiExtent IntersectExtents(const CQVGuiExtent& a, const CQVGuiExtent& b);
// The smallest rectangle that holds both.
CQVGuiExtent UnionExtents(const CQVGuiExtent& a, const CQVGuiExtent& b);
