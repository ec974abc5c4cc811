// Smoothing of a found path. A path along grid cells or path points
// zigzags; straightening passes drop every point a straight walk can skip
// and cut long segments into one-metre pieces so that later passes can
// shortcut them, and corner cutting then replaces each remaining corner by
// two points on its legs, as far from the corner as a straight walk between
// them allows. Grid paths are smoothed in one call; route paths, which can
// be long, in slices of 10 ms that resume where they stopped.

#include <algorithm>
#include <cmath>

#include "server/app/ServerTime.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPathSearch.h"

namespace {

constexpr float kSubdivideThreshold = 1.1f;
constexpr float kFirstSlicedThreshold = 5.0f;
constexpr std::uint64_t kSmoothSlice = 10000;
// Turns whose cosine is at least this (under about 26 degrees) keep their
// corner.
constexpr float kStraightEnough = 0.9f;
constexpr float kShortestLeg = 1e-4f;
constexpr float kFinestCornerStep = 0.1f;
// The sliced passes test with a radius this much larger.
constexpr float kSlicedRadiusMargin = 0.001f;

// Smoothing stages of a route path.
constexpr std::uint32_t kStageAssembled = 1;
constexpr std::uint32_t kStagePass1 = 2;
constexpr std::uint32_t kStagePass2 = 3;
constexpr std::uint32_t kStagePass3 = 4;

Vector PointAt(const std::vector<float>& path, std::size_t index)
{
    return Vector{path[2 * index], path[2 * index + 1], 0.0f};
}

void Append(std::vector<float>& path, const Vector& point)
{
    path.push_back(point.x);
    path.push_back(point.y);
}

float PlaneDistance(const Vector& a, const Vector& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

std::int32_t CQVSArea::RunStraightenPass(const std::vector<float>& input, std::vector<float>& output, bool subdivide,
                                         bool skip, float threshold, float radius, std::int32_t& cursor,
                                         std::vector<float>& pending, bool sliced, std::uint64_t started)
{
    CQVSPathSearch* const walker = m_currentWalker;
    const float height = walker != nullptr ? walker->height : CQVSPathSearch::kDefaultHeight;
    const std::int32_t count = static_cast<std::int32_t>(input.size() / 2);
    if (count == 0) {
        return 0;
    }
    if (output.empty()) {
        const std::int32_t first = cursor >= 0 && cursor < count ? cursor : 0;
        Append(output, PointAt(input, static_cast<std::size_t>(first)));
    }
    if (count < 2) {
        return 0;
    }
    const std::int32_t last = count - 1;
    cursor = std::clamp(cursor, 0, last);
    // Pending subdivision points, the next one to emit at the back.
    const auto walks = [&](const Vector& from, const Vector& to) {
        return CheckStraightWalk(from, to, &radius, 0, nullptr, height) == kWalkReached;
    };
    // A sliced pass yields once its time is spent, or sooner when the point
    // just taken would not fit again into what is left.
    const std::uint64_t slice = m_smoothSlice != 0 ? m_smoothSlice : kSmoothSlice;
    std::uint64_t lastPoint = 0;
    while (cursor < last || !pending.empty()) {
        const std::uint64_t pointBegan = sliced ? ServerMicroseconds() : 0;
        const Vector from = PointAt(output, output.size() / 2 - 1);
        Vector next;
        bool chosen = false;
        if (skip) {
            std::int32_t jump = last - cursor;
            while (jump >= 1) {
                if (walks(from, PointAt(input, static_cast<std::size_t>(cursor + jump)))) {
                    break;
                }
                jump = jump < 5 ? jump - 1 : jump / 2;
            }
            if (jump >= 1) {
                cursor += jump;
                next = PointAt(input, static_cast<std::size_t>(cursor));
                pending.clear();
                chosen = true;
            }
        }
        if (!chosen) {
            if (!pending.empty()) {
                next = Vector{pending[pending.size() - 2], pending.back(), 0.0f};
                pending.resize(pending.size() - 2);
            } else {
                ++cursor;
                next = PointAt(input, static_cast<std::size_t>(cursor));
            }
        }
        const float distance = PlaneDistance(from, next);
        if (subdivide && distance >= threshold) {
            // Points at d, d - 1, d - 2, ... from the last one; the nearest
            // is emitted now, the others pending, nearest at the back.
            const float ux = (next.x - from.x) / distance;
            const float uy = (next.y - from.y) / distance;
            float along = distance;
            for (; along - 1.0f > 0.0f; along -= 1.0f) {
                pending.push_back(from.x + ux * along);
                pending.push_back(from.y + uy * along);
            }
            next = Vector{from.x + ux * along, from.y + uy * along, 0.0f};
        }
        Append(output, next);
        if (sliced) {
            const std::uint64_t now = ServerMicroseconds();
            lastPoint = now - pointBegan;
            if (now - started + lastPoint > slice && (cursor < last || !pending.empty())) {
                return 1;
            }
        }
    }
    return 0;
}

void CQVSArea::StraightenPass(const std::vector<float>& input, std::vector<float>& output, std::int32_t subdivide,
                              std::int32_t skip)
{
    output.clear();
    const float radius = m_currentWalker != nullptr ? m_currentWalker->personalSpace : 0.0f;
    std::int32_t cursor = 0;
    std::vector<float> pending;
    RunStraightenPass(input, output, subdivide != 0, skip != 0, kSubdivideThreshold, radius, cursor, pending, false,
                      0);
}

std::int32_t CQVSArea::StraightenPassSliced(const std::vector<float>& input, std::vector<float>& output,
                                            std::int32_t subdivide, std::int32_t skip, float threshold)
{
    CQVSPathSearch* const walker = m_currentWalker;
    if (walker == nullptr) {
        return 0;
    }
    const std::uint64_t started = m_smoothCallStart != 0 ? m_smoothCallStart : ServerMicroseconds();
    if (walker->smoothPendingCount < 0) {
        walker->smoothPending.clear();
    }
    const float radius = walker->personalSpace + kSlicedRadiusMargin;
    const std::int32_t interrupted = RunStraightenPass(input, output, subdivide != 0, skip != 0, threshold, radius,
                                                       walker->smoothInputIndex, walker->smoothPending, true, started);
    if (interrupted != 0) {
        walker->smoothPendingCount = static_cast<std::int32_t>(walker->smoothPending.size() / 2);
        return 1;
    }
    walker->smoothPendingCount = -1;
    walker->smoothPending.clear();
    walker->smoothInputIndex = 0;
    return 0;
}

void CQVSArea::StraightenPath(const std::vector<float>& input, std::vector<float>& output)
{
    std::vector<float> first;
    std::vector<float> second;
    StraightenPass(input, first, 1, 0);
    StraightenPass(first, second, 1, 1);
    StraightenPass(second, output, 0, 1);
}

std::int32_t CQVSArea::StraightenPathSliced(const std::vector<float>& input, std::vector<float>& output)
{
    CQVSPathSearch* const walker = m_currentWalker;
    if (walker == nullptr) {
        return 0;
    }
    if (walker->smoothStage == kStagePass1) {
        if (StraightenPassSliced(input, walker->smoothPass1, 1, 0, kFirstSlicedThreshold) != 0) {
            return 1;
        }
        walker->smoothStage = kStagePass2;
    }
    if (walker->smoothStage == kStagePass2) {
        if (StraightenPassSliced(walker->smoothPass1, walker->smoothPass2, 1, 1, kSubdivideThreshold) != 0) {
            return 1;
        }
        walker->smoothStage = kStagePass3;
    }
    if (StraightenPassSliced(walker->smoothPass2, output, 0, 1, kSubdivideThreshold) != 0) {
        return 1;
    }
    walker->smoothPass1.clear();
    walker->smoothPass2.clear();
    return 0;
}

std::int32_t CQVSArea::SmoothRoutePath()
{
    CQVSPathSearch* const walker = m_currentWalker;
    if (walker == nullptr) {
        return 0;
    }
    if (walker->rawPath.empty()) {
        walker->smoothedPath.clear();
        return 0;
    }
    if (walker->smoothStage == kStageAssembled) {
        walker->smoothedPath.clear();
        if (walker->isSubSearch == 1) {
            walker->smoothedPath = walker->rawPath;
            return 0;
        }
        walker->smoothPendingCount = -1;
        walker->smoothPending.clear();
        walker->smoothInputIndex = 0;
        walker->smoothStage = kStagePass1;
        walker->smoothPass1.clear();
        walker->smoothPass2.clear();
        walker->smoothPass3.clear();
    }
    if (StraightenPathSliced(walker->rawPath, walker->smoothPass3) != 0) {
        return 1;
    }
    CutPathCorners(walker->smoothPass3, walker->smoothedPath);
    walker->smoothPass3.clear();
    return 0;
}

std::int32_t CQVSArea::SmoothGridPath()
{
    CQVSPathSearch* const walker = m_currentWalker;
    if (walker == nullptr) {
        return 1;
    }
    walker->smoothedPath.clear();
    if (walker->rawPath.empty()) {
        return 1;
    }
    if (walker->isSubSearch == 1) {
        walker->smoothedPath = walker->rawPath;
        return 1;
    }
    std::vector<float> straight;
    StraightenPath(walker->rawPath, straight);
    CutPathCorners(straight, walker->smoothedPath);
    return 1;
}

bool CQVSArea::CutCorner(Vector& p1, Vector& p2, const Vector& a, const Vector& b, const Vector& c, float radius,
                         float height)
{
    const float g = PlaneDistance(a, b);
    const float h = PlaneDistance(b, c);
    if (g < kShortestLeg || h < kShortestLeg) {
        return false;
    }
    const float turn = ((b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y)) / (g * h);
    if (turn >= kStraightEnough) {
        return false;
    }
    const float shorter = std::min(g, h);
    float fraction = 0.5f;
    float step = 0.25f;
    bool cut = false;
    do {
        const float along = fraction * shorter;
        const Vector first{b.x + (a.x - b.x) * along / g, b.y + (a.y - b.y) * along / g, 0.0f};
        const Vector second{b.x + (c.x - b.x) * along / h, b.y + (c.y - b.y) * along / h, 0.0f};
        if (CheckStraightWalk(first, second, &radius, 0, nullptr, height) == kWalkReached) {
            p1 = first;
            p2 = second;
            cut = true;
            fraction += step;
        } else {
            fraction -= step;
        }
        step *= 0.5f;
    } while (shorter * step > kFinestCornerStep);
    return cut;
}

void CQVSArea::CutPathCorners(const std::vector<float>& input, std::vector<float>& output)
{
    output.clear();
    const std::size_t count = input.size() / 2;
    if (count == 0) {
        return;
    }
    const float radius = m_currentWalker != nullptr ? m_currentWalker->personalSpace : 0.0f;
    const float height = m_currentWalker != nullptr ? m_currentWalker->height : CQVSPathSearch::kDefaultHeight;
    Append(output, PointAt(input, 0));
    for (std::size_t index = 1; index + 1 < count; ++index) {
        const Vector a = PointAt(output, output.size() / 2 - 1);
        const Vector b = PointAt(input, index);
        const Vector c = PointAt(input, index + 1);
        Vector p1;
        Vector p2;
        if (!CutCorner(p1, p2, a, b, c, radius, height)) {
            Append(output, b);
            continue;
        }
        Vector q1;
        Vector q2;
        Vector r1;
        Vector r2;
        if (CutCorner(q1, q2, a, p1, p2, radius, height)) {
            Append(output, q1);
            Append(output, q2);
            if (CutCorner(r1, r2, q2, p2, c, radius, height)) {
                Append(output, r1);
                Append(output, r2);
            } else {
                Append(output, p2);
            }
        } else {
            Append(output, p1);
            if (CutCorner(r1, r2, p1, p2, c, radius, height)) {
                Append(output, r1);
                Append(output, r2);
            } else {
                Append(output, p2);
            }
        }
    }
    if (count >= 2) {
        Append(output, PointAt(input, count - 1));
    }
}
