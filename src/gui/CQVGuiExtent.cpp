/*
 * Works out the overlap and the enclosing rectangle of two extents from their edges, with the
 * lengths clamped to what an extent can hold.
 */
#include "gui/CQVGuiExtent.h"

#include <algorithm>

namespace {

// Right and bottom edges in 64 bits: an extent read from a layout may reach
// past an int.
std::int64_t Right(const CQVGuiExtent& extent)
{
    return static_cast<std::int64_t>(extent.left) + extent.width;
}

std::int64_t Bottom(const CQVGuiExtent& extent)
{
    return static_cast<std::int64_t>(extent.top) + extent.height;
}

std::int32_t Span(std::int64_t from, std::int64_t to)
{
    // Rectangles that do not meet give a negative length, stored as 0: 0 to 10 and 20 to 30
    // overlap from 20 to 10.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(to - from, 0, INT32_MAX));
}

} // namespace

CQVGuiExtent IntersectExtents(const CQVGuiExtent& a, const CQVGuiExtent& b)
{
    const std::int32_t left = std::max(a.left, b.left);
    const std::int32_t top = std::max(a.top, b.top);
    return {left, top, Span(left, std::min(Right(a), Right(b))), Span(top, std::min(Bottom(a), Bottom(b)))};
}

CQVGuiExtent UnionExtents(const CQVGuiExtent& a, const CQVGuiExtent& b)
{
    // An empty rectangle still counts through its start.
    const std::int32_t left = std::min(a.left, b.left);
    const std::int32_t top = std::min(a.top, b.top);
    return {left, top, Span(left, std::max(Right(a), Right(b))), Span(top, std::max(Bottom(a), Bottom(b)))};
}
