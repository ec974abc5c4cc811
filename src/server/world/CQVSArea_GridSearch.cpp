// The grid search: a walkable path between the walker's start and goal
// over cells of the walker's size, laid along the line from the goal to the
// start, moving from cell to cell only where a straight walk succeeds. It
// is an iterative-deepening depth-first search with a 512-entry position
// table, cut into slices by a time budget and resumed on the next call (a
// pass that runs out of time stops between two cells and goes on from
// there); it may settle for the path to the cell nearest the goal. Every sixth cost
// level it tries a direct jump toward the goal, so that open floor costs a
// few walk tests instead of one per cell. A found path is smoothed within
// the same budget: what does not fit goes on in the next calls, which
// answer "in progress" until the smoothed path is ready.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "server/app/CQVSAIMaster.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ServerTime.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPathSearch.h"

namespace {

constexpr std::int32_t kSearching = 1;
constexpr std::int32_t kFound = 2;
constexpr std::int32_t kFailed = 3;
constexpr float kSmallestCell = 0.1f;
constexpr float kResumeTolerance = 1e-4f;
// The deepening bound goes at most this far past the start cell's distance.
constexpr std::int32_t kDepthAllowance = 36;
constexpr std::int32_t kRouteRoom = 38;
constexpr std::int32_t kBoundStep = 2;
// The 64th expansion of a pass stops it.
constexpr std::uint32_t kPassExpansions = 63;
constexpr std::int32_t kJumpCostPhase = 4;
constexpr std::int32_t kJumpCostPeriod = 6;
constexpr float kJumpAimDivisor = 1.2f;
constexpr float kBisectLastStep = 0.005f;
// Elapsed budgets (in multiples of the call's budget) of the time rules.
constexpr std::uint64_t kClosestAfter = 4;
constexpr std::uint64_t kGiveUpWithoutProgress = 10;
constexpr std::uint64_t kGiveUpAfter = 40;
// A grid longer than this many cells from start to goal is not searched:
// no area is that wide, and the count must fit the cells' integers.
constexpr float kMaxGridCells = 1000000.0f;

// The position table's key of a cell, in 0..255 also for cells far in
// negative coordinates.
std::int32_t CellKey(std::int32_t x, std::int32_t y)
{
    const std::int64_t raw = 17LL * x + 23LL * y + 6000;
    return static_cast<std::int32_t>(((raw % 256) + 256) % 256);
}

std::int32_t Estimate(const CQVSArea::GridSuccessor& entry)
{
    return std::abs(entry.x) + std::abs(entry.y);
}

} // namespace

std::int32_t CQVSArea::GridSearch(CQVSPathSearch* walker, std::uint32_t budget)
{
    const std::uint64_t started = ServerMicroseconds();
    const auto elapsed = [started] { return ServerMicroseconds() - started; };
    if (CServerExoApp* const server = GetServerExoApp()) {
        if (CQVSAIMaster* const master = server->GetAIMaster()) {
            master->MarkAiStep(1);
        }
    }
    m_currentWalker = walker;
    if (walker == nullptr) {
        return kFailed;
    }
    CQVSPathSearch& w = *walker;
    const Vector start{w.start.x, w.start.y, 0.0f};
    const Vector goal{w.goal.x, w.goal.y, 0.0f};
    // A found path is smoothed in slices of the call's budget: the calls
    // after the one that found it go on with the smoothing.
    const auto smoothInSlices = [&] {
        m_smoothSlice = std::max<std::uint64_t>(budget, 1);
        const std::int32_t more = SmoothGridPathSliced(started);
        m_smoothSlice = 0;
        return more != 0 ? kSearching : kFound;
    };
    if (w.gridSmoothStage != 0) {
        if (DistanceSquaredXY(start, w.gridResumeStart) < kResumeTolerance &&
            DistanceSquaredXY(goal, w.gridResumeGoal) < kResumeTolerance) {
            return smoothInSlices();
        }
        w.gridSmoothStage = 0;
    }

    // The frame: the goal is cell (0, 0), the start cell (0, n).
    const float step = std::max(w.personalSpace, kSmallestCell);
    const float dx = w.start.x - w.goal.x;
    const float dy = w.start.y - w.goal.y;
    const float length = std::hypot(dx, dy);
    const float ux = length > 0.0f ? dx / length : 1.0f;
    const float uy = length > 0.0f ? dy / length : 0.0f;
    const float cells = length / step + 0.5f;
    if (!(cells < kMaxGridCells)) {
        w.Report(1, 2, "Exceeded limits:start and goal too far apart");
        return kFailed;
    }
    const std::int32_t n = static_cast<std::int32_t>(cells);
    w.gridOrigin = Vector{w.goal.x, w.goal.y, 0.0f};
    w.gridAxisX = Vector{step * uy, -step * ux, 0.0f};
    w.gridAxisY = Vector{step * ux, step * uy, 0.0f};
    w.gridAxisZ = Vector{0.0f, 0.0f, 1.0f};
    w.gridGoalCell = {0, n, 0};
    w.allowClosest = 1;
    w.gridRoute.clear();
    w.gridRoute.reserve(static_cast<std::size_t>(n) + kRouteRoom);

    std::int32_t bound = n;
    const bool resuming = w.gridResumeTable != nullptr && DistanceSquaredXY(start, w.gridResumeStart) < kResumeTolerance &&
                          DistanceSquaredXY(goal, w.gridResumeGoal) < kResumeTolerance;
    if (resuming) {
        m_gridTable = std::move(w.gridResumeTable);
        bound = static_cast<std::int32_t>(w.gridResumeBound);
    } else {
        if (w.gridResumeTable != nullptr) {
            m_gridTable = std::move(w.gridResumeTable);
        } else if (m_gridTable == nullptr) {
            m_gridTable = std::make_unique<CQVSPathSearch::GridTable>();
        }
        m_gridTable->fill(CQVSPathSearch::GridEntry{});
        w.gridPassFrames.clear();
    }

    std::int32_t result = kSearching;
    if (w.pointsReversed == 1) {
        w.Report(1, 2, "we can not return a closest result if points are reversed.");
        result = kFailed;
    }
    m_gridStop = 0;
    m_gridExpansions = 0;
    m_gridDepthBase = 0;
    w.gridBestDistance = std::min(w.gridBestDistance, n + 1);
    const std::int32_t firstBest = w.gridBestDistance;

    // Passes stop between two cells once the call's time is spent; the
    // next call of the same search goes on with the cells where they were.
    const std::uint64_t deadline = started + std::max<std::uint64_t>(budget, 1);
    std::int32_t passes = 0;
    bool interrupted = false;
    // A first pass that ends without the goal may settle for the cell
    // nearest it when it took long.
    const auto settleForClosest = [&] {
        if (passes == 1 && result == kSearching && w.allowClosest == 1 && w.gridBestRoute.size() >= 2) {
            const std::uint64_t spent = elapsed();
            if (spent >= kClosestAfter * budget || (spent >= budget && w.gridBestDistance == firstBest)) {
                if (m_gridStop == 0) {
                    w.gridRoute = w.gridBestRoute;
                    result = kFound;
                }
            }
        }
    };
    const auto finishPass = [&](std::int32_t outcome) {
        if (outcome < 0) {
            interrupted = true;
            return;
        }
        result = outcome == 1 ? kFound : kSearching;
        settleForClosest();
    };
    if (result == kSearching && !w.gridPassFrames.empty()) {
        // The pass the last call left, at its own bound.
        ++passes;
        m_gridStop = w.gridPassStop;
        m_gridExpansions = w.gridPassExpansions;
        for (const CQVSPathSearch::GridPassFrame& frame : w.gridPassFrames) {
            w.gridRoute.push_back({frame.x, frame.y});
        }
        finishPass(RunGridPass(deadline));
    }

    const std::int32_t limit = n + kDepthAllowance;
    if (!interrupted) {
        bound += kBoundStep;
    }
    while (!interrupted && bound < limit && result == kSearching && elapsed() < budget) {
        ++passes;
        bound += kBoundStep;
        m_gridStop = 0;
        m_gridExpansions = 0;
        w.gridPassFrames.clear();
        w.gridRoute.clear();
        const std::int32_t entered = EnterGridCell(0, bound, 0, n, 0);
        finishPass(entered >= 0 ? entered : RunGridPass(deadline));
    }
    if (interrupted) {
        w.gridPassStop = m_gridStop;
        w.gridPassExpansions = m_gridExpansions;
    } else {
        w.gridPassFrames.clear();
    }
    if (result != kFound && !interrupted) {
        const std::uint64_t spent = elapsed();
        const bool tooLong = spent >= kGiveUpAfter * budget;
        const bool noProgress = spent >= kGiveUpWithoutProgress * budget && w.gridBestDistance == firstBest;
        const auto reportTime = [&] {
            if (tooLong) {
                w.Report(1, 2, "Exceeded limits:Time limit");
            }
            if (noProgress) {
                w.Report(1, 2, "Exceeded limits:Distance to goal");
            }
        };
        if (bound >= limit) {
            w.Report(1, 2, "Exceeded limits:Max search deapth");
            if (passes == 1) {
                reportTime();
            }
            result = kFailed;
        } else if (passes == 1 && (tooLong || noProgress)) {
            reportTime();
            result = kFailed;
        }
    }

    if (result == kSearching) {
        w.gridResumeStart = start;
        w.gridResumeGoal = goal;
        w.gridResumeBound = static_cast<std::uint32_t>(bound);
        w.gridResumeTable = std::move(m_gridTable);
    } else {
        w.gridResumeStart = Vector{};
        w.gridResumeGoal = Vector{};
        w.gridResumeBound = 0;
    }
    if (result == kFound) {
        w.rawPath.clear();
        w.rawPath.reserve(2 * w.gridRoute.size());
        w.rawPath.push_back(w.start.x);
        w.rawPath.push_back(w.start.y);
        for (std::size_t index = 1; index < w.gridRoute.size(); ++index) {
            const auto [i, j] = w.gridRoute[index];
            const Vector point = w.gridOrigin + w.gridAxisX * static_cast<float>(i) + w.gridAxisY * static_cast<float>(j);
            w.rawPath.push_back(point.x);
            w.rawPath.push_back(point.y);
        }
    }
    if (result != kSearching) {
        w.gridBestRoute.clear();
        w.gridBestRoute.shrink_to_fit();
        w.gridPassFrames.clear();
    }
    w.gridRoute.clear();
    if (result != kFound) {
        return result;
    }
    if (w.isSubSearch == 1) {
        SmoothGridPath();
        return kFound;
    }
    // The smoothing goes on in the next calls while the walker's start and
    // goal stay those of this search; a call whose time is spent leaves it
    // all to them.
    w.gridResumeStart = start;
    w.gridResumeGoal = goal;
    w.smoothedPath.clear();
    w.smoothPass1.clear();
    w.smoothPass2.clear();
    w.smoothPass3.clear();
    w.smoothInputIndex = 0;
    w.smoothPendingCount = -1;
    w.smoothPending.clear();
    w.smoothJump = 0;
    w.smoothCornerIndex = 0;
    w.smoothCorners.clear();
    w.gridSmoothStage = 1;
    if (elapsed() >= budget) {
        return kSearching;
    }
    return smoothInSlices();
}

std::int32_t CQVSArea::GridSearchStep(std::int32_t depth, std::int32_t cost, std::int32_t budget, std::int32_t x,
                                      std::int32_t y, std::int32_t z)
{
    CQVSPathSearch& w = *m_currentWalker;
    w.gridPassFrames.clear();
    w.gridRoute.resize(static_cast<std::size_t>(std::max(depth, 0)));
    // The pass's cells sit at depth + their place on the stack.
    m_gridDepthBase = std::max(depth, 0);
    const std::int32_t entered = EnterGridCell(cost, budget, x, y, z);
    if (entered >= 0) {
        return entered;
    }
    return RunGridPass(0);
}

std::int32_t CQVSArea::EnterGridCell(std::int32_t cost, std::int32_t budget, std::int32_t x, std::int32_t y,
                                     std::int32_t z)
{
    CQVSPathSearch& w = *m_currentWalker;
    const std::int32_t depth = m_gridDepthBase + static_cast<std::int32_t>(w.gridPassFrames.size());
    w.gridRoute.resize(static_cast<std::size_t>(depth) + 1);
    w.gridRoute[static_cast<std::size_t>(depth)] = {x, y};
    const std::int32_t distance = std::abs(x) + std::abs(y);
    if (distance < w.gridBestDistance) {
        // The best route grows with the route, whatever size it had.
        w.gridBestDistance = distance;
        w.gridBestRoute.assign(w.gridRoute.begin(), w.gridRoute.end());
    }
    if (x == 0 && y == 0 && z == 0) {
        return 1;
    }
    const std::int64_t steps = w.arrivalSteps;
    if (depth >= 1 && static_cast<std::int64_t>(x) * x + static_cast<std::int64_t>(y) * y +
                              static_cast<std::int64_t>(z) * z <=
                          steps * steps) {
        return 1;
    }
    if (distance - w.arrivalSteps > budget) {
        return 0;
    }

    const CQVSPathSearch::GridTable& table = *m_gridTable;
    const std::int32_t key = CellKey(x, y);
    const auto holds = [&](const CQVSPathSearch::GridEntry& entry) { return entry.cellX == x && entry.cellY == y; };
    const CQVSPathSearch::GridEntry* seen = nullptr;
    if (holds(table[key])) {
        seen = &table[key];
    } else if (holds(table[key + 256])) {
        seen = &table[key + 256];
    }
    if (seen != nullptr && (seen->budget >= budget || seen->cost < cost)) {
        return 0;
    }
    if (m_gridExpansions++ >= kPassExpansions) {
        m_gridStop = 1;
    }
    CQVSPathSearch::GridPassFrame frame;
    frame.cost = cost;
    frame.budget = budget;
    frame.x = x;
    frame.y = y;
    frame.z = z;
    GridSuccessors(cost, budget, x, y, z, frame.steps);
    w.gridPassFrames.push_back(std::move(frame));
    return -1;
}

void CQVSArea::StoreGridCell(const CQVSPathSearch::GridPassFrame& frame)
{
    CQVSPathSearch::GridTable& table = *m_gridTable;
    const std::int32_t key = CellKey(frame.x, frame.y);
    CQVSPathSearch::GridEntry& first = table[key];
    const bool useFirst = (first.cellX == frame.x && first.cellY == frame.y) || first.cost > frame.cost ||
                          (first.cost == frame.cost && first.budget > frame.budget);
    CQVSPathSearch::GridEntry& slot = useFirst ? first : table[key + 256];
    slot = CQVSPathSearch::GridEntry{frame.x, frame.y, frame.cost, frame.budget};
}

std::int32_t CQVSArea::RunGridPass(std::uint64_t deadline)
{
    // A depth-first walk with the cells being expanded on an explicit
    // stack, so that a pass can stop between two cells and go on later.
    // Each cell tries its steps in order while the pass's stop flag is
    // clear; a cell is filed in the position table once it is done with
    // them, and a reached goal files every cell on the way back.
    // A cell is not entered when the last one's time would take the call
    // past its deadline.
    CQVSPathSearch& w = *m_currentWalker;
    std::vector<CQVSPathSearch::GridPassFrame>& frames = w.gridPassFrames;
    std::uint64_t lastCell = 0;
    while (!frames.empty()) {
        CQVSPathSearch::GridPassFrame& top = frames.back();
        if (m_gridStop != 0 || top.next >= top.steps.size()) {
            StoreGridCell(top);
            frames.pop_back();
            continue;
        }
        const std::uint64_t now = deadline != 0 ? ServerMicroseconds() : 0;
        if (deadline != 0 && now + lastCell >= deadline) {
            return -1;
        }
        const CQVSPathSearch::GridStep step = top.steps[top.next++];
        const std::int32_t entered = EnterGridCell(top.cost + step.cost, top.budget - step.cost, step.x, step.y, step.z);
        lastCell = deadline != 0 ? ServerMicroseconds() - now : 0;
        if (entered == 1) {
            while (!frames.empty()) {
                StoreGridCell(frames.back());
                frames.pop_back();
            }
            return 1;
        }
    }
    return 0;
}

std::int32_t CQVSArea::GridSuccessors(std::int32_t cost, std::int32_t budget, std::int32_t x, std::int32_t y,
                                      std::int32_t z, std::vector<GridSuccessor>& list)
{
    list.clear();
    CQVSPathSearch& w = *m_currentWalker;
    const auto cellPoint = [&w](std::int32_t i, std::int32_t j) {
        const Vector point =
            w.gridOrigin + w.gridAxisX * static_cast<float>(i) + w.gridAxisY * static_cast<float>(j);
        return Vector{point.x, point.y, 0.0f};
    };
    const Vector from = cost == 0 ? Vector{w.start.x, w.start.y, 0.0f} : cellPoint(x, y);
    const auto walks = [&](std::int32_t i, std::int32_t j) {
        return CheckStraightWalk(from, cellPoint(i, j), &w.personalSpace, 0, nullptr, w.height) == kWalkReached;
    };

    if (budget == kJumpCostPhase || (budget > kJumpCostPhase && cost % kJumpCostPeriod == kJumpCostPhase)) {
        const std::int32_t steps = w.arrivalSteps;
        std::int32_t aimX = 0;
        std::int32_t aimY = 0;
        if (steps > 1) {
            const float q = static_cast<float>(x) * x + static_cast<float>(y) * y + static_cast<float>(z) * z;
            const float root = std::sqrt(q);
            const float reach = static_cast<float>(steps) / kJumpAimDivisor;
            aimX = root > 0.0f ? static_cast<std::int32_t>(static_cast<float>(x) / root * reach) : 0;
            aimY = root > 0.0f ? static_cast<std::int32_t>(static_cast<float>(y) / root * reach) : 0;
            if (q >= static_cast<float>(steps) * static_cast<float>(steps) && walks(aimX, aimY)) {
                list.push_back({std::abs(x - aimX) + std::abs(y - aimY), aimX, aimY, 0});
                return 1;
            }
        } else if (walks(0, 0)) {
            list.push_back({std::abs(x) + std::abs(y), 0, 0, 0});
            return 1;
        }
        // Bisection toward the aim cell: the farthest cell on the way a
        // straight walk reaches. Without one the neighbours are tried.
        float fraction = 0.5f;
        float move = 0.25f;
        bool found = false;
        GridSuccessor best;
        while (move > kBisectLastStep) {
            const std::int32_t across = static_cast<std::int32_t>(fraction * static_cast<float>(aimX - x));
            const std::int32_t along = static_cast<std::int32_t>(fraction * static_cast<float>(aimY - y));
            if (across != 0 || along != 0) {
                if (walks(x + across, y + along)) {
                    best = GridSuccessor{std::abs(across) + std::abs(along), x + across, y + along, 0};
                    found = true;
                    fraction += move;
                } else {
                    fraction -= move;
                }
            }
            move *= 0.5f;
        }
        if (found) {
            list.push_back(best);
            return 1;
        }
    }

    // The eight neighbours, those nearer the goal first.
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) {
                continue;
            }
            if (!walks(x + dx, y + dy)) {
                continue;
            }
            list.push_back({std::abs(dx) + std::abs(dy), x + dx, y + dy, 0});
            for (std::size_t index = list.size() - 1; index >= 1; --index) {
                if (Estimate(list[index - 1]) >= Estimate(list[index])) {
                    std::swap(list[index - 1], list[index]);
                }
            }
        }
    }
    return static_cast<std::int32_t>(list.size());
}
