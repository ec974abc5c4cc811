// Smoothing of a found path. A path along grid cells or path points
// zigzags; straightening passes drop every point a straight walk can skip
// and cut long segments into one-metre pieces so that later passes can
// shortcut them, and corner cutting then replaces each remaining corner by
// two points on its legs, as far from the corner as a straight walk between
// them allows. Route paths, which can be long, are smoothed in slices of
// 10 ms that resume where they stopped; grid paths in one call, or, when
// their search has a time budget, in slices of that budget. A slice may
// end between two points, between two tries of a skip search or between
// two corners: the next one goes on from there, and the points are those
// an uninterrupted run gives.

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

} // namespace

std::int32_t CQVSArea::RunStraightenPass(const std::vector<float>& input, std::vector<float>& output, bool subdivide,
                                         bool skip, float threshold, float radius, std::int32_t& cursor,
                                         std::vector<float>& pending, std::int32_t& jumpToTry, bool sliced,
                                         std::uint64_t started)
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
    // just taken would not fit again into what is left. A skip search over
    // a long path tries long walks: it yields between two tries the same
    // way, and the next call tries the jump it would have tried next.
    const std::uint64_t slice = m_smoothSlice != 0 ? m_smoothSlice : kSmoothSlice;
    std::uint64_t lastPoint = 0;
    while (cursor < last || !pending.empty()) {
        const std::uint64_t pointBegan = sliced ? ServerMicroseconds() : 0;
        const Vector from = PointAt(output, output.size() / 2 - 1);
        Vector next;
        bool chosen = false;
        if (skip) {
            std::int32_t jump = jumpToTry >= 1 && jumpToTry <= last - cursor ? jumpToTry : last - cursor;
            jumpToTry = 0;
            std::uint64_t tryBegan = pointBegan;
            while (jump >= 1) {
                if (walks(from, PointAt(input, static_cast<std::size_t>(cursor + jump)))) {
                    break;
                }
                jump = jump < 5 ? jump - 1 : jump / 2;
                if (sliced && jump >= 1) {
                    const std::uint64_t now = ServerMicroseconds();
                    const std::uint64_t lastTry = now - tryBegan;
                    tryBegan = now;
                    if (now - started + lastTry > slice) {
                        jumpToTry = jump;
                        return 1;
                    }
                }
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
        const float distance = DistanceXY(from, next);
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
    std::int32_t jump = 0;
    RunStraightenPass(input, output, subdivide != 0, skip != 0, kSubdivideThreshold, radius, cursor, pending, jump,
                      false, 0);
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
    return RunStraightenPassSliced(input, output, subdivide != 0, skip != 0, threshold, radius, started);
}

std::int32_t CQVSArea::RunStraightenPassSliced(const std::vector<float>& input, std::vector<float>& output,
                                               bool subdivide, bool skip, float threshold, float radius,
                                               std::uint64_t started)
{
    CQVSPathSearch& w = *m_currentWalker;
    const std::int32_t interrupted = RunStraightenPass(input, output, subdivide, skip, threshold, radius,
                                                       w.smoothInputIndex, w.smoothPending, w.smoothJump, true,
                                                       started);
    if (interrupted != 0) {
        w.smoothPendingCount = static_cast<std::int32_t>(w.smoothPending.size() / 2);
        return 1;
    }
    w.smoothPendingCount = -1;
    w.smoothPending.clear();
    w.smoothInputIndex = 0;
    w.smoothJump = 0;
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
        walker->smoothJump = 0;
        walker->smoothCornerIndex = 0;
        walker->smoothCorners.clear();
        walker->smoothStage = kStagePass1;
        walker->smoothPass1.clear();
        walker->smoothPass2.clear();
        walker->smoothPass3.clear();
    }
    const std::uint64_t started = m_smoothCallStart != 0 ? m_smoothCallStart : ServerMicroseconds();
    // Corner cutting goes on where the last call left it; it begins once
    // the straightening is done.
    if (walker->smoothCornerIndex == 0 && StraightenPathSliced(walker->rawPath, walker->smoothPass3) != 0) {
        return 1;
    }
    if (CutPathCornersSliced(walker->smoothPass3, started) != 0) {
        return 1;
    }
    walker->smoothedPath = std::move(walker->smoothCorners);
    walker->smoothCorners.clear();
    walker->smoothPass3.clear();
    return 0;
}

std::int32_t CQVSArea::SmoothGridPathSliced(std::uint64_t started)
{
    CQVSPathSearch& w = *m_currentWalker;
    const float radius = w.personalSpace;
    // The passes of StraightenPath, each resumable.
    struct Pass {
        const std::vector<float>* input;
        std::vector<float>* output;
        bool subdivide;
        bool skip;
    };
    const Pass passes[] = {{&w.rawPath, &w.smoothPass1, true, false},
                           {&w.smoothPass1, &w.smoothPass2, true, true},
                           {&w.smoothPass2, &w.smoothPass3, false, true}};
    while (w.gridSmoothStage >= 1 && w.gridSmoothStage <= 3) {
        const Pass& pass = passes[w.gridSmoothStage - 1];
        if (RunStraightenPassSliced(*pass.input, *pass.output, pass.subdivide, pass.skip, kSubdivideThreshold,
                                    radius, started) != 0) {
            return 1;
        }
        ++w.gridSmoothStage;
    }
    if (CutPathCornersSliced(w.smoothPass3, started) != 0) {
        return 1;
    }
    w.smoothedPath = std::move(w.smoothCorners);
    w.smoothCorners.clear();
    w.smoothPass1.clear();
    w.smoothPass2.clear();
    w.smoothPass3.clear();
    w.gridSmoothStage = 0;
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
    const float g = DistanceXY(a, b);
    const float h = DistanceXY(b, c);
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
    std::size_t index = 0;
    RunCornerCuts(input, output, index, false, 0);
}

std::int32_t CQVSArea::CutPathCornersSliced(const std::vector<float>& input, std::uint64_t started)
{
    CQVSPathSearch& w = *m_currentWalker;
    if (w.smoothCornerIndex == 0) {
        w.smoothCorners.clear();
    }
    if (RunCornerCuts(input, w.smoothCorners, w.smoothCornerIndex, true, started) != 0) {
        return 1;
    }
    w.smoothCornerIndex = 0;
    return 0;
}

std::int32_t CQVSArea::RunCornerCuts(const std::vector<float>& input, std::vector<float>& output, std::size_t& index,
                                     bool sliced, std::uint64_t started)
{
    const std::size_t count = input.size() / 2;
    if (count == 0) {
        return 0;
    }
    const float radius = m_currentWalker != nullptr ? m_currentWalker->personalSpace : 0.0f;
    const float height = m_currentWalker != nullptr ? m_currentWalker->height : CQVSPathSearch::kDefaultHeight;
    // A sliced run yields between two corners, once its time is spent or
    // when the last corner's time would not fit into what is left. A run
    // that goes on from an earlier call cuts at least one corner first; one
    // that begins has made its progress with the first point.
    bool mayYield = index == 0;
    if (index == 0) {
        Append(output, PointAt(input, 0));
        index = 1;
    }
    const std::uint64_t slice = m_smoothSlice != 0 ? m_smoothSlice : kSmoothSlice;
    std::uint64_t lastCorner = 0;
    for (; index + 1 < count; ++index) {
        const std::uint64_t cornerBegan = sliced ? ServerMicroseconds() : 0;
        if (sliced && mayYield && cornerBegan - started + lastCorner > slice) {
            return 1;
        }
        CutOneCorner(input, output, index, radius, height);
        if (sliced) {
            lastCorner = ServerMicroseconds() - cornerBegan;
            mayYield = true;
        }
    }
    if (count >= 2) {
        Append(output, PointAt(input, count - 1));
    }
    return 0;
}

void CQVSArea::CutOneCorner(const std::vector<float>& input, std::vector<float>& output, std::size_t index,
                            float radius, float height)
{
    const Vector a = PointAt(output, output.size() / 2 - 1);
    const Vector b = PointAt(input, index);
    const Vector c = PointAt(input, index + 1);
    Vector p1;
    Vector p2;
    if (!CutCorner(p1, p2, a, b, c, radius, height)) {
        Append(output, b);
        return;
    }
    // The two new corners are cut in turn: the one at P1, then the one at
    // P2 from where the first cut ends.
    Vector q1;
    Vector q2;
    Vector beforeP2 = p1;
    if (CutCorner(q1, q2, a, p1, p2, radius, height)) {
        Append(output, q1);
        Append(output, q2);
        beforeP2 = q2;
    } else {
        Append(output, p1);
    }
    Vector r1;
    Vector r2;
    if (CutCorner(r1, r2, beforeP2, p2, c, radius, height)) {
        Append(output, r1);
        Append(output, r2);
    } else {
        Append(output, p2);
    }
}
