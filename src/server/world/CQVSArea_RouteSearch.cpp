// The route search over the area's path points: long walks go from the
// start to the nearest path point it reaches, along the point connections
// to the point nearest the goal, and on to the goal, each leg a straight
// walk or a grid search; the pieces are joined and smoothed. The search is
// time-sliced: each call has a budget and keeps its progress in the
// walker's state, answering 1 until it is done. The graph search is an
// iterative-deepening depth-first search whose bound grows by a quarter of
// the start-goal distance per pass, with a 512-entry position table that
// prunes revisits.

#include <algorithm>
#include <cmath>
#include <limits>

#include "exobase/FloatConversions.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ServerTime.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPathSearch.h"

namespace {

constexpr std::int32_t kSearching = 1;
constexpr std::int32_t kFound = 2;
constexpr std::int32_t kFailed = 3;

// Steps of the search, kept in the walker's SearchState.
constexpr std::uint32_t kStateNew = 1;
constexpr std::uint32_t kStateStartLeg = 2;
constexpr std::uint32_t kStateEndLeg = 3;
constexpr std::uint32_t kStateRoute = 4;
constexpr std::uint32_t kStateAssemble = 5;

constexpr float kStandingSearchLimit = 2.0f;
constexpr float kResumeTolerance = 1e-4f;
constexpr float kFirstBoundExtra = 10.0f;
// A bound step below this (start and goal nearly together) is raised so
// that deepening makes progress.
constexpr float kSmallestBoundStep = 0.01f;
// The 4096th expansion of a pass aborts the search.
constexpr std::uint32_t kMaxExpansions = 4095;
constexpr float kWindowHalf = 10.0f;
constexpr float kInnerShrink = 0.01f;
constexpr std::int32_t kMaxWindowPasses = 50;
constexpr std::uint64_t kAssemblyBudget = 10000;
constexpr float kObjectBand = 1000.0f;

// The position table's key of a path point, in 0..255 also for negative
// coordinates.
std::int32_t PointKey(float x, float y)
{
    const std::int64_t raw = 17LL * SaturatingInt32(x) + 23LL * SaturatingInt32(y) + 6000;
    return static_cast<std::int32_t>(((raw % 256) + 256) % 256);
}


// One leg between an end of the walk and the path point nearest it: the
// start leg runs from the start to the first point of the route, the end
// leg from the last point to the goal. The leg is a straight walk when the
// walker can walk it (for the end leg, also when only a creature stands in
// the way: it may have moved on when the walker gets there), else a grid
// sub-search between the two. A failed grid search drops that end's path
// point from the route and lets the next call try from the following one;
// with no point left to drop the whole search fails. 2 when the leg is in
// place, 1 while searching, 3 on failure.
std::int32_t RunRouteLeg(CQVSArea& area, CQVSPathSearch& w, bool startLeg, std::uint32_t budget)
{
    const std::int32_t pointIndex = startLeg ? w.startPoint : w.endPoint;
    const CQVSArea::PathPoint& point = area.GetPathPoints()[static_cast<std::size_t>(pointIndex)];
    const Vector P{point.x, point.y, 0.0f};
    const Vector S = w.start;
    const Vector G = w.goal;
    std::vector<float>& leg = startLeg ? w.startLeg : w.endLeg;
    w.skipCreatureTest = w.startPoint != w.endPoint ? 1 : 0;
    const std::int32_t walk = startLeg ? area.CheckStraightWalk(S, P, &w.personalSpace, 0, nullptr, w.height)
                                       : area.CheckStraightWalk(G, P, &w.personalSpace, 0, nullptr, w.height);
    if (walk == CQVSArea::kWalkReached || (!startLeg && walk == CQVSArea::kWalkCreature)) {
        leg = startLeg ? std::vector<float>{S.x, S.y, P.x, P.y} : std::vector<float>{P.x, P.y, G.x, G.y};
        w.skipCreatureTest = 0;
        return kFound;
    }
    // The grid search runs between the walker's start and goal: one of them
    // stands in for the path point while it runs.
    w.legStart = S;
    w.legGoal = G;
    Vector& replaced = startLeg ? w.goal : w.start;
    const Vector kept = replaced;
    replaced.x = P.x;
    replaced.y = P.y;
    w.isSubSearch = 1;
    const std::int32_t result = area.GridSearch(&w, budget);
    w.isSubSearch = 0;
    replaced.x = kept.x;
    replaced.y = kept.y;
    w.skipCreatureTest = 0;
    if (result == kFound) {
        leg = std::move(w.rawPath);
        w.rawPath.clear();
        return kFound;
    }
    if (result != kFailed) {
        return kSearching;
    }
    if (w.pointRoute.size() < 2) {
        w.searchState = kStateNew;
        w.Report(0, 0,
                 startLeg ? "    failed to grid based pathfind from the creatures position to the starting path point."
                          : "    failed to grid based pathfind from the ending path point ot the destiantion.");
        return kFailed;
    }
    if (startLeg) {
        w.pointRoute.erase(w.pointRoute.begin());
        w.startPoint = w.pointRoute.front();
    } else {
        w.pointRoute.pop_back();
        w.endPoint = w.pointRoute.back();
    }
    return kSearching;
}

} // namespace

std::int32_t CQVSArea::FindPath(CQVSPathSearch* walker, std::uint32_t budget)
{
    const std::uint64_t started = ServerMicroseconds();
    const auto overBudget = [&] { return ServerMicroseconds() - started > budget; };
    m_currentWalker = walker;
    if (walker == nullptr) {
        return kFailed;
    }
    CQVSPathSearch& w = *walker;

    if (w.searchState == kStateNew) {
        const bool startStands = CanStandAt(w.start, walker) != 0;
        const bool goalStands = CanStandAt(w.goal, walker) != 0;
        if (!startStands) {
            // The walker stands where it cannot: it moves to a spot nearby
            // first.
            Vector spot = w.start;
            if (FindStandingSpotNear(w.start, walker, 1, spot, kStandingSearchLimit) == 0) {
                spot = w.start;
            }
            if (spot.x != w.start.x || spot.y != w.start.y || spot.z != w.start.z) {
                CServerExoApp* const server = GetServerExoApp();
                if (CQVSCreature* const owner = server != nullptr ? server->FindCreature(w.ownerId) : nullptr) {
                    owner->SetPosition(spot);
                }
            }
            w.start = spot;
        }
        if (!goalStands) {
            Vector spot = w.goal;
            if (FindStandingSpotNear(w.goal, walker, 1, spot, kStandingSearchLimit) == 0) {
                spot = w.goal;
            }
            w.goal = spot;
        }
        std::int32_t startPoint = -1;
        std::int32_t endPoint = -1;
        const bool startFound = FindClosestPathPoint(w.start, startPoint) != 0;
        const bool endFound = startFound && FindClosestPathPoint(w.goal, endPoint) != 0;
        w.startPoint = startPoint;
        w.endPoint = endPoint;
        if (!startFound || !endFound) {
            w.Report(0, 2, "Error could not find closest path node to start or end");
            return kFailed;
        }
        w.searchState = kStateRoute;
        if (overBudget()) {
            return kSearching;
        }
    }

    if (w.startPoint == w.endPoint && w.searchState == kStateRoute) {
        w.pointRoute.assign(1, w.endPoint);
        w.searchState = kStateStartLeg;
    }

    const Vector S = w.start;
    const Vector G = w.goal;
    if (w.searchState == kStateRoute) {
        w.pointRoute.clear();
        w.pointRoute.reserve(m_pathPoints.size());
        const float distance = std::sqrt(DistanceSquared(G, S));
        const float boundStep = std::max(0.25f * distance, kSmallestBoundStep);
        float bound = 0.0f;
        if (w.routeResumeTable != nullptr && DistanceSquared(S, w.routeResumeStart) < kResumeTolerance &&
            DistanceSquared(G, w.routeResumeGoal) < kResumeTolerance) {
            m_routeTable = std::move(w.routeResumeTable);
            bound = w.routeResumeBound + boundStep;
        } else {
            if (w.routeResumeTable != nullptr) {
                m_routeTable = std::move(w.routeResumeTable);
            } else if (m_routeTable == nullptr) {
                m_routeTable = std::make_unique<CQVSPathSearch::RouteTable>();
            }
            m_routeTable->fill(CQVSPathSearch::RouteEntry{});
            bound = boundStep + kFirstBoundExtra;
        }
        w.nearestStartGoalDistance = std::min(w.nearestStartGoalDistance, distance);

        std::int32_t found = 0;
        do {
            m_routeExpansions = 0;
            m_routeAbort = 0;
            m_routeBoundCut = 0;
            m_routeWalker = walker;
            bound += boundStep;
            found = RouteSearchStep(0, w.startPoint, w.endPoint, 0.0f, bound);
            if (m_routeAbort != 0) {
                w.Report(0, 0, "we exceeded 4096 levels of searching.. ");
                w.searchState = kStateNew;
                return kFailed;
            }
            if (found == 0 && m_routeBoundCut == 0) {
                // Nothing was cut by the bound: no larger bound reaches the
                // end point either.
                w.Report(0, 0, "no route between the path points of start and end");
                w.searchState = kStateNew;
                return kFailed;
            }
        } while (found == 0 && !overBudget());

        if (found == 0) {
            w.routeResumeStart = S;
            w.routeResumeGoal = G;
            w.routeResumeBound = bound;
            w.routeResumeTable = std::move(m_routeTable);
            return kSearching;
        }
        w.routeResumeStart = Vector{};
        w.routeResumeGoal = Vector{};
        w.routeResumeBound = 0.0f;
        w.searchState = kStateStartLeg;
        return kSearching;
    }

    if (w.searchState == kStateStartLeg) {
        const std::int32_t leg = RunRouteLeg(*this, w, true, budget);
        if (leg != kFound) {
            return leg;
        }
        w.searchState = kStateEndLeg;
        if (overBudget()) {
            return kSearching;
        }
    }

    if (w.searchState == kStateEndLeg) {
        const std::int32_t leg = RunRouteLeg(*this, w, false, budget);
        if (leg != kFound) {
            return leg;
        }
        w.searchState = kStateAssemble;
        w.smoothStage = 0;
        if (overBudget()) {
            return kSearching;
        }
    }

    if (w.searchState == kStateAssemble) {
        if (w.smoothStage == 0) {
            const std::uint64_t assembling = ServerMicroseconds();
            // The start leg without its last point, the route, the end leg
            // without its first point.
            w.rawPath.clear();
            if (w.startLeg.size() >= 2) {
                w.rawPath.assign(w.startLeg.begin(), w.startLeg.end() - 2);
            }
            for (const std::int32_t index : w.pointRoute) {
                const PathPoint& point = m_pathPoints[static_cast<std::size_t>(index)];
                w.rawPath.push_back(point.x);
                w.rawPath.push_back(point.y);
            }
            if (w.endLeg.size() >= 2) {
                w.rawPath.insert(w.rawPath.end(), w.endLeg.begin() + 2, w.endLeg.end());
            }
            w.startLeg.clear();
            w.endLeg.clear();
            w.pointRoute.clear();
            w.smoothStage = 1;
            if (ServerMicroseconds() - assembling > kAssemblyBudget) {
                return kSearching;
            }
        }
        m_smoothSlice = std::max<std::uint64_t>(1, std::min<std::uint64_t>(budget, kAssemblyBudget));
        m_smoothCallStart = started;
        const std::int32_t smoothing = SmoothRoutePath();
        m_smoothSlice = 0;
        m_smoothCallStart = 0;
        if (smoothing == 1) {
            return kSearching;
        }
        w.searchState = kStateNew;
        return kFound;
    }
    // A state the search never sets: start again with the next call.
    w.searchState = kStateNew;
    return kFailed;
}

std::int32_t CQVSArea::FindClosestPathPoint(const Vector& q, std::int32_t& index)
{
    index = -1;
    CQVSPathSearch* const walker = m_currentWalker;
    if (m_pathPoints.empty() || walker == nullptr) {
        index = 0;
        return 1;
    }
    const float firstX = m_pathPoints.front().x;
    const float lastX = m_pathPoints.back().x;
    float left = q.x - kWindowHalf;
    float right = q.x + kWindowHalf;
    float bottom = q.y - kWindowHalf;
    float top = q.y + kWindowHalf;
    // The box already examined, empty at first.
    float innerLeft = 0.0f;
    float innerRight = 0.0f;
    float innerBottom = 0.0f;
    float innerTop = 0.0f;
    bool haveInner = false;
    const Vector from{q.x, q.y, 0.0f};
    for (std::int32_t pass = 0; pass < kMaxWindowPasses; ++pass) {
        float best = std::numeric_limits<float>::max();
        const auto first = std::lower_bound(m_pathPoints.begin(), m_pathPoints.end(), left,
                                            [](const PathPoint& point, float x) { return point.x < x; });
        for (auto it = first; it != m_pathPoints.end() && it->x <= right; ++it) {
            if (haveInner && it->x > innerLeft && it->x < innerRight && it->y > innerBottom && it->y < innerTop) {
                continue;
            }
            if (it->y < bottom || it->y > top) {
                continue;
            }
            const float dx = it->x - q.x;
            const float dy = it->y - q.y;
            const float squared = dx * dx + dy * dy;
            if (!(squared < best)) {
                continue;
            }
            const Vector to{it->x, it->y, 0.0f};
            const std::int32_t walk = CheckStraightWalk(from, to, &walker->personalSpace, 0, nullptr, walker->height);
            if (walk == kWalkReached || walk == kWalkCreature) {
                best = squared;
                index = static_cast<std::int32_t>(it - m_pathPoints.begin());
            }
        }
        if (index >= 0) {
            return 1;
        }
        innerLeft = left + kInnerShrink;
        innerRight = right - kInnerShrink;
        innerBottom = bottom + kInnerShrink;
        innerTop = top - kInnerShrink;
        haveInner = true;
        left = std::max(left - kWindowHalf, std::min(firstX, left));
        right = std::min(right + kWindowHalf, std::max(lastX, right));
        bottom -= kWindowHalf;
        top += kWindowHalf;
    }
    return 0;
}

std::int32_t CQVSArea::RouteSearchStep(std::int32_t depth, std::int32_t point, std::int32_t endPoint, float cost,
                                       float budget)
{
    CQVSPathSearch& w = *m_routeWalker;
    // A route never holds more entries than there are path points: a
    // branch that long revisits a point, and is cut.
    if (depth < 0 || static_cast<std::size_t>(depth) >= m_pathPoints.size()) {
        return 0;
    }
    w.pointRoute.resize(static_cast<std::size_t>(depth) + 1);
    w.pointRoute[static_cast<std::size_t>(depth)] = point;
    if (point == endPoint) {
        return 1;
    }
    const PathPoint& here = m_pathPoints[static_cast<std::size_t>(point)];
    const PathPoint& end = m_pathPoints[static_cast<std::size_t>(endPoint)];
    if (DistanceXY(Vector{here.x, here.y, 0.0f}, Vector{end.x, end.y, 0.0f}) > budget) {
        m_routeBoundCut = 1;
        return 0;
    }

    CQVSPathSearch::RouteTable& table = *m_routeTable;
    const std::int32_t key = PointKey(here.x, here.y);
    const auto holds = [&](const CQVSPathSearch::RouteEntry& entry) { return entry.x == here.x && entry.y == here.y; };
    const CQVSPathSearch::RouteEntry* seen = nullptr;
    if (holds(table[key])) {
        seen = &table[key];
    } else if (holds(table[key + 256])) {
        seen = &table[key + 256];
    }
    if (seen != nullptr && (seen->cost < cost || seen->budget >= budget)) {
        return 0;
    }
    if (m_routeExpansions++ >= kMaxExpansions) {
        m_routeAbort = 1;
    }

    std::vector<RouteSuccessor> successors;
    RouteSuccessors(point, successors);

    CQVSPathSearch::RouteEntry& first = table[key];
    const bool useFirst = holds(first) || cost < first.cost || (cost == first.cost && budget < first.budget);
    CQVSPathSearch::RouteEntry& slot = useFirst ? first : table[key + 256];
    slot = CQVSPathSearch::RouteEntry{here.x, here.y, cost, budget};

    for (const RouteSuccessor& next : successors) {
        if (m_routeAbort != 0) {
            break;
        }
        const std::int32_t found =
            RouteSearchStep(depth + 1, next.point, endPoint, cost + next.cost, budget - next.cost);
        if (found != 0) {
            return found;
        }
    }
    return 0;
}

std::int32_t CQVSArea::RouteSuccessors(std::int32_t point, std::vector<RouteSuccessor>& list)
{
    list.clear();
    CQVSPathSearch* const walker = m_routeWalker;
    if (walker == nullptr || point < 0 || static_cast<std::size_t>(point) >= m_pathPoints.size()) {
        return 0;
    }
    CServerExoApp* const server = GetServerExoApp();
    const float radius = walker->personalSpace;
    const PathPoint& here = m_pathPoints[static_cast<std::size_t>(point)];
    const bool haveEnd = walker->endPoint >= 0 && static_cast<std::size_t>(walker->endPoint) < m_pathPoints.size();
    const PathPoint& end = haveEnd ? m_pathPoints[static_cast<std::size_t>(walker->endPoint)] : here;
    const Vector from{here.x, here.y, 0.0f};
    for (std::uint32_t c = 0; c < here.connectionCount; ++c) {
        const std::uint32_t destination = m_pathConnections[here.firstConnection + c];
        const PathPoint& there = m_pathPoints[destination];
        const Vector to{there.x, there.y, 0.0f};
        float cost = DistanceXY(from, to);

        // A creature on the way: the step goes round it.
        ObjectId blocker = kInvalidObjectId;
        if (CheckCreatureClearance(from, to, walker, 0, 0, &blocker, 0, nullptr) == 0 &&
            blocker != kInvalidObjectId) {
            const CQVSCreature* const creature = server != nullptr ? server->FindCreature(blocker) : nullptr;
            if (creature == nullptr) {
                continue;
            }
            const float dx = there.x - here.x;
            const float dy = there.y - here.y;
            const float length = std::hypot(dx, dy);
            const float sideX = length > 0.0f ? -dy / length : 0.0f;
            const float sideY = length > 0.0f ? dx / length : 0.0f;
            const float offset = radius + creature->GetPathSearch().personalSpace;
            const Vector position = creature->GetPosition();
            const Vector pass{position.x + sideX * offset, position.y + sideY * offset, 0.0f};
            cost = DistanceXY(from, pass) + DistanceXY(pass, to);
        }

        // A placeable or a static door on the way rules the step out.
        ObjectId object = kInvalidObjectId;
        if (TestLineAgainstObjects(from, to, &object, nullptr, 0, -kObjectBand, kObjectBand, radius, nullptr, 0) ==
                0 &&
            object != kInvalidObjectId && server != nullptr) {
            if (server->FindPlaceable(object) != nullptr) {
                continue;
            }
            if (const CQVSDoor* const door = server->FindDoor(object); door != nullptr && door->isStatic != 0) {
                continue;
            }
        }

        list.push_back({static_cast<std::int32_t>(destination), cost,
                        DistanceXY(to, Vector{end.x, end.y, 0.0f})});
        for (std::size_t index = list.size() - 1; index >= 1; --index) {
            if (list[index].estimate <= list[index - 1].estimate) {
                std::swap(list[index - 1], list[index]);
            }
        }
    }
    return static_cast<std::int32_t>(list.size());
}
