// The module's answer to a walking creature's path request. A goal in
// another area is reached through a chain of areas joined by transition
// doors and triggers, the walker heading for the first transition; inside
// the module's area a straight line to the goal is tried first,
// with an optional search for the farthest point of it a straight walk
// reaches; the area's own path searches come next; and when they give up,
// the walker takes the part of the straight line that it can walk.

#include <algorithm>
#include <cmath>

#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/CQVSTrigger.h"

namespace {

// Arrival distances at most this small keep the goal where it is; a larger
// one stops this much short of its full length.
constexpr float kMinArrivalDistance = 0.001f;
constexpr float kMinGoalSquaredDistance = 9.999999e-9f;
// The bisection of a straight line starts half way, moves by a quarter and
// halves its move while it stays above the last value.
constexpr float kBisectStart = 0.5f;
constexpr float kBisectFirstMove = 0.25f;
constexpr float kBisectLastMove = 0.005f;
// A walker heading for a door stops this far beyond its own radius.
constexpr float kDoorArrivalMargin = 0.5f;
// The direct result when the farthest-point search found nothing.
constexpr std::int32_t kNoStraightPart = -4;
// No area reaches this far from its origin: a start or goal beyond it, or
// one that is not a finite number, lies outside every area.
constexpr float kMaxAreaCoordinate = 100000.0f;

bool WithinAreaReach(const Vector& point)
{
    return std::fabs(point.x) <= kMaxAreaCoordinate && std::fabs(point.y) <= kMaxAreaCoordinate &&
           std::isfinite(point.z);
}

bool SearchesAreaForResult(std::int32_t direct)
{
    return direct == CQVSArea::kWalkNoRoom || direct == CQVSArea::kWalkWall || direct == CQVSArea::kWalkObject ||
           direct == CQVSArea::kWalkCreature;
}

Vector OnGround(const Vector& point)
{
    return Vector{point.x, point.y, 0.0f};
}

// Reverses the order of the path's (x, y) pairs.
void ReversePoints(std::vector<float>& path)
{
    const std::size_t points = path.size() / 2;
    for (std::size_t i = 0; i < points / 2; ++i) {
        const std::size_t j = points - 1 - i;
        std::swap(path[2 * i], path[2 * j]);
        std::swap(path[2 * i + 1], path[2 * j + 1]);
    }
}

} // namespace

std::int32_t CQVSModule::FindPath(CQVSPathSearch* walker, std::uint32_t budget)
{
    if (walker == nullptr) {
        return kPathFailed;
    }
    if (walker->newRequest == 1) {
        if (walker->routeLegStarted == 1) {
            walker->ClearGridResume();
            walker->routeLegStarted = 0;
        } else {
            const std::uint32_t reversed = walker->pointsReversed;
            walker->ClearSearch();
            walker->pointsReversed = reversed;
        }
        walker->requestCallCount = 0;
        walker->pathComplete = 0;
        walker->newRequest = 0;
    } else if (walker->pathComplete == 1) {
        return kPathReady;
    }
    CServerExoApp* const server = GetServerExoApp();
    if (CQVSAIMaster* const master = server != nullptr ? server->GetAIMaster() : nullptr) {
        master->MarkAiStep(0);
    }
    return PlanPathStep(*walker, budget);
}

std::int32_t CQVSModule::PlanPathStep(CQVSPathSearch& walker, std::uint32_t budget)
{
    if (walker.goalAreaId != walker.startAreaId) {
        if (!walker.routeAreaIds.empty()) {
            walker.SwapGoalWithSaved();
        } else if (FindAreaRoute(walker) == 0) {
            return kPathFailed;
        }
    } else if (walker.routeFlag == 0) {
        walker.routeFlag = 1;
        walker.routeLegCount = 1;
        walker.routeAreaIds.assign(1, walker.goalAreaId);
        walker.routeTransitionIds.clear();
    }
    const std::int32_t result = PlanPathInArea(walker, budget);
    if (walker.routeLegCount < 2) {
        return result;
    }
    if (result == kPathFailed) {
        // The leg's transition led nowhere: rule it out and route again.
        if (!walker.routeTransitionIds.empty()) {
            walker.excludedTransitionIds.push_back(walker.routeTransitionIds.front());
        }
        walker.ClearSearchResults();
        walker.SwapGoalWithSaved();
        return FindAreaRoute(walker) != 0 ? kPathSearching : kPathFailed;
    }
    walker.SwapGoalWithSaved();
    return result;
}

std::int32_t CQVSModule::FindAreaRoute(CQVSPathSearch& walker)
{
    walker.routeFlag = 0;
    walker.routeLegCount = kMaxRouteAreas;
    walker.routeAreaIds.assign(kMaxRouteAreas, kInvalidObjectId);
    walker.routeTransitionIds.assign(kMaxRouteAreas - 1, kInvalidObjectId);
    // Deepening limits find the route through the fewest transitions.
    for (std::int32_t limit = 1; limit < kMaxRouteAreas && walker.routeFlag == 0; ++limit) {
        walker.routeAreaIds[0] = walker.startAreaId;
        if (m_currentArea != nullptr) {
            m_currentArea->SetCrossAreaMark(0);
        }
        if (SearchAreaRoute(0, limit, walker) == 1) {
            walker.routeFlag = 1;
        }
    }
    if (walker.routeFlag == 0) {
        walker.routeLegCount = 0;
        walker.routeAreaIds.clear();
        walker.routeTransitionIds.clear();
        return 0;
    }
    walker.routeAreaIds.resize(walker.routeLegCount);
    walker.routeTransitionIds.resize(walker.routeLegCount - 1);
    SetRouteExitPoint(walker);
    return 1;
}

std::int32_t CQVSModule::SearchAreaRoute(std::int32_t depth, std::int32_t limit, CQVSPathSearch& walker)
{
    if (walker.routeAreaIds[depth] == walker.goalAreaId) {
        walker.routeLegCount = static_cast<std::uint32_t>(depth + 1);
        return 1;
    }
    if (depth >= limit || depth + 1 >= kMaxRouteAreas) {
        return 0;
    }
    std::vector<ObjectId> transitions;
    GetAreaTransitions(depth, walker, transitions);
    CServerExoApp* const server = GetServerExoApp();
    for (const ObjectId id : transitions) {
        walker.routeTransitionIds[depth] = id;
        CQVSObject* const object = server != nullptr ? server->FindServerObject(id) : nullptr;
        const CQVSArea* next = nullptr;
        if (const CQVSTrigger* const trigger = object != nullptr ? object->AsServerTrigger() : nullptr) {
            next = trigger->isTransition != 0 ? server->FindArea(trigger->GetTransitionTargetAreaId()) : nullptr;
        } else if (CQVSDoor* const door = object != nullptr ? object->AsServerDoor() : nullptr) {
            const CQVSObject* const target = door->IsAreaTransition() != 0 ? door->ResolveTransitionTarget() : nullptr;
            next = target != nullptr ? target->LookUpArea() : nullptr;
        }
        if (next == nullptr) {
            continue;
        }
        walker.routeAreaIds[depth + 1] = next->GetId();
        if (SearchAreaRoute(depth + 1, limit, walker) == 1) {
            return 1;
        }
    }
    return 0;
}

std::int32_t CQVSModule::GetAreaTransitions(std::int32_t, CQVSPathSearch& walker, std::vector<ObjectId>& out)
{
    // The module's one area holds every transition a route can take.
    if (m_currentArea == nullptr) {
        return 0;
    }
    return m_currentArea->CollectExitTransitions(&out, walker.excludedTransitionIds);
}

void CQVSModule::SetRouteExitPoint(CQVSPathSearch& walker)
{
    if (walker.routeLegCount <= 1 || walker.routeTransitionIds.empty()) {
        return;
    }
    walker.savedGoal = walker.goal;
    walker.savedGoalAreaId = walker.goalAreaId;
    walker.savedArrivalDistance = walker.arrivalDistance;
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const object = server != nullptr ? server->FindServerObject(walker.routeTransitionIds.front()) : nullptr;
    if (const CQVSTrigger* const trigger = object != nullptr ? object->AsServerTrigger() : nullptr) {
        Vector edge;
        if (trigger->GetNearestEdgePoint(walker.start, edge) != 1) {
            return;
        }
        walker.goal = edge;
        walker.arrivalDistance = 0.0f;
    } else if (const CQVSDoor* const door = object != nullptr ? object->AsServerDoor() : nullptr) {
        walker.goal = door->GetNearestUsePoint(walker.start, 0);
        walker.arrivalDistance = walker.personalSpace + kDoorArrivalMargin;
    } else {
        return;
    }
    walker.UpdateStepCount();
    walker.goalAreaId = walker.startAreaId;
}

bool CQVSModule::FindFarthestStraightPoint(CQVSArea& area, CQVSPathSearch& walker, const Vector& start,
                                           const Vector& end, Vector& farthest)
{
    bool found = false;
    float fraction = kBisectStart;
    float move = kBisectFirstMove;
    for (;;) {
        const Vector candidate = start + (end - start) * fraction;
        if (area.CheckStraightWalk(start, candidate, &walker.personalSpace, 0, nullptr, walker.height) ==
            CQVSArea::kWalkReached) {
            farthest = candidate;
            found = true;
            fraction += move;
        } else {
            fraction -= move;
        }
        move *= 0.5f;
        if (!(move > kBisectLastMove)) {
            return found;
        }
    }
}

std::int32_t CQVSModule::PlanPathInArea(CQVSPathSearch& walker, std::uint32_t budget)
{
    CQVSArea* const area = m_currentArea;
    if (area == nullptr || area->GetId() != walker.startAreaId) {
        return kPathFailed;
    }
    if (!WithinAreaReach(walker.start) || !WithinAreaReach(walker.goal)) {
        walker.Report(1, 2, "start or goal outside the area");
        walker.pathComplete = 1;
        return kPathFailed;
    }
    ++walker.requestCallCount;
    area->SetCurrentWalker(&walker);

    // The walker may stop short of its goal by the arrival distance; the
    // stored goal stays, so that a resumed search sees the same request.
    const Vector start = OnGround(walker.start);
    Vector target = OnGround(walker.goal);
    float pullIn = walker.arrivalDistance;
    if (pullIn > kMinArrivalDistance && walker.keepExactGoal == 0) {
        const float dx = walker.start.x - walker.goal.x;
        const float dy = walker.start.y - walker.goal.y;
        const float squared = dx * dx + dy * dy;
        if (squared >= kMinGoalSquaredDistance) {
            pullIn = squared > pullIn * pullIn ? pullIn - kMinArrivalDistance : std::sqrt(squared);
            const float length = std::sqrt(squared);
            target.x += dx / length * pullIn;
            target.y += dy / length * pullIn;
        }
    }

    std::int32_t direct = walker.directWalkResult;
    if (walker.requestCallCount == 1) {
        direct = area->CheckStraightWalk(start, target, &walker.personalSpace, 0, nullptr, walker.height);
        walker.directWalkResult = direct;
    }
    if (walker.approachStraight != 0) {
        if (direct != CQVSArea::kWalkReached && walker.pointsReversed == 0) {
            Vector farthest;
            if (FindFarthestStraightPoint(*area, walker, start, target, farthest)) {
                direct = CQVSArea::kWalkReached;
                target = farthest;
            } else {
                direct = kNoStraightPart;
            }
        }
        walker.useGridSearch = 0;
        walker.approachStraight = 0;
    }

    std::int32_t answer = kPathFailed;
    if (direct == CQVSArea::kWalkReached) {
        walker.smoothedPath = {start.x, start.y, target.x, target.y};
        answer = kPathReady;
    } else {
        CServerExoApp* const server = GetServerExoApp();
        const CQVSCreature* const creature = server != nullptr ? server->FindCreature(walker.ownerId) : nullptr;
        if (creature == nullptr || creature->aiLevel != 0) {
            if (walker.useGridSearch != 0) {
                answer = area->GridSearch(&walker, budget);
            } else if (SearchesAreaForResult(direct)) {
                answer = area->GetPathPoints().empty() ? area->GridSearch(&walker, budget)
                                                       : area->FindPath(&walker, budget);
            }
            if (answer == kPathSearching && walker.requestCallCount > kMaxPlanningCalls) {
                answer = kPathFailed;
            }
        }
        if (answer == kPathFailed) {
            // No search found a way: the walker takes the part of the
            // straight line to its goal that it can walk, unless it was
            // stopped by a wall or asked for whole paths only.
            Vector farthest;
            if (walker.noPartialPath == 0) {
                walker.pointsReversed = 0;
                if (direct != CQVSArea::kWalkWall &&
                    FindFarthestStraightPoint(*area, walker, start, OnGround(walker.goal), farthest)) {
                    walker.smoothedPath = {start.x, start.y, farthest.x, farthest.y};
                    answer = kPathReady;
                }
            }
        }
    }
    if (answer == kPathReady && walker.pointsReversed != 0) {
        ReversePoints(walker.smoothedPath);
        walker.pointsReversed = 0;
        walker.SwapStartAndGoal();
    }
    if (answer == kPathReady || answer == kPathFailed) {
        walker.pathComplete = 1;
    }
    return answer;
}
