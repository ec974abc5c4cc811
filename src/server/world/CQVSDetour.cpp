/*
 * Bends a creature's smoothed path round a blocker by testing two ways along a surrounding hexagon
 * and writing the better one into the path. GoAroundCreature drives the steps in a fixed order:
 * Build lays the corners and clears the crossings, FindPathCrossings sets the entry and exit
 * members, BuildRoute reads them once per turn side, ScoreRoute rates each result through TestLeg,
 * and SpliceIntoPath stores the winner. The steps pass their results through the object's members,
 * so none can be moved ahead of the one that feeds it. Paths are flat lists of x, y pairs:
 * entryPathIndex and exitPathIndex count points, while pathCursor counts floats.
 */
#include "server/world/CQVSDetour.h"

#include <algorithm>
#include <cmath>

#include "exobase/CExoText.h"
#include "exobase/GeometricQueries.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVCollisionMesh.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPathSearch.h"

namespace {

// The hexagon's corners lie this much farther out than its edges.
constexpr float kEdgeToCorner = 0.866025f;
// Minus 60 degrees in radians; with y pointing up, a negative turn runs clockwise.
constexpr float kCornerTurn = -1.0471976f;
// Creatures keep this much room between them on a detour.
constexpr float kDetourMargin = 0.2f;
// A path point this near a corner (squared) touches it.
constexpr float kTouchSquared = 0.001f;

// The caller must keep index below path.size() / 2, as nothing is checked here. Height comes back
// as 0 because the path stores none.
Vector PathPoint(const std::vector<float>& path, std::size_t index)
{
    return Vector{path[2 * index], path[2 * index + 1], 0.0f};
}

// The fail object is stored before the script starts, so it is already in place while the script
// runs. It stays stored even when there is no script machine.
void RunPathFailScript(CQVSCreature& walker, ObjectId failObject)
{
    walker.GetPathSearch().pathFailObjectId = failObject;
    if (CScriptVirtualMachine* const machine = GetScriptVirtualMachine()) {
        machine->RunNamedScript(CExoText(CQVSDetour::kPathFailScript), walker.GetId(), 1);
    }
}

// The blocker's view of the walker decides, not the reverse: a reputation of 10 is hostile, 11 is
// not.
bool IsHostileTo(const CQVSCreature& blocker, ObjectId walker)
{
    return blocker.GetReputationToward(walker) <= CQVSDetour::kHostileReputation;
}

} // namespace

std::int32_t CQVSDetour::GoAroundCreature(CQVSCreature& walker, CQVSCreature& blocker)
{
    CQVSPathSearch& state = walker.GetPathSearch();
    // Recorded ahead of every return, so the last blocker is known whatever the outcome.
    state.lastBlockerId = blocker.GetId();
    state.lastBlockerPosition = blocker.GetPosition();

    if (IsHostileTo(blocker, walker.GetId())) {
        RunPathFailScript(walker, blocker.GetId());
        // Read after the script call, so a change the script has made to the flag by then counts.
        if (walker.commandable != 0) {
            return kNoDetour;
        }
    }

    // Spaces of 0.3 and 0.5 give an inner radius of 0.3 + 0.5 + 0.2 = 1.0, which Build turns into
    // corners about 1.155 from the blocker.
    const float inner = blocker.GetPathSearch().creaturePersonalSpace + state.creaturePersonalSpace + kDetourMargin;
    Build(blocker.GetPosition(), walker.GetOrientation(), inner, blocker.LookUpArea());

    const std::vector<float>& path = state.smoothedPath;
    // Tests the last path point, the goal. A path too short to hold a point skips this and is
    // turned down by FindPathCrossings.
    if (path.size() >= 2 && ContainsPoint(PathPoint(path, path.size() / 2 - 1))) {
        return kGoalInside;
    }
    if (!FindPathCrossings(state)) {
        return kNoDetour;
    }

    ObjectId blockerA = kInvalidObjectId;
    ObjectId blockerB = kInvalidObjectId;
    const Route routeA = BuildRoute();
    const std::int32_t scoreA = ScoreRoute(walker.GetId(), routeA, blockerA);
    // Flipped once and not restored, whichever route wins; the returns above leave it as it was.
    turnSide = 1 - turnSide;
    const Route routeB = BuildRoute();
    const std::int32_t scoreB = ScoreRoute(walker.GetId(), routeB, blockerB);

    const Route* chosen = nullptr;
    ObjectId chosenBlocker = kInvalidObjectId;
    // Equal scores favour the side tried first: 2 and 2 take route A, 1 and 2 take route B, 0 and
    // 0 take neither.
    if (scoreA >= scoreB && scoreA > 0) {
        chosen = &routeA;
        chosenBlocker = blockerA;
    } else if (scoreB > scoreA) {
        chosen = &routeB;
        chosenBlocker = blockerB;
    } else {
        // Walls or objects both ways: the scripts decide what happens.
        RunPathFailScript(walker, kInvalidObjectId);
        return kNoDetour;
    }

    SpliceIntoPath(entryPathIndex, exitPathIndex, *chosen, state);
    // The route's first point lands at float 2 * entryPathIndex. A cursor already beyond it is
    // pulled back, or the walker would skip the start of the detour: with entry index 2 and cursor
    // 6, the cursor becomes 4.
    const std::int32_t entryCursor = 2 * entryPathIndex;
    if (entryCursor < static_cast<std::int32_t>(state.pathCursor)) {
        state.pathCursor = static_cast<std::uint32_t>(std::max(entryCursor, 0));
    }
    // A route that scored 1 is still taken although a creature stands on it; the script hears of
    // that creature if it is hostile.
    if (chosenBlocker != kInvalidObjectId) {
        CServerExoApp* const server = GetServerExoApp();
        const CQVSCreature* const other = server != nullptr ? server->FindCreature(chosenBlocker) : nullptr;
        if (other != nullptr && IsHostileTo(*other, walker.GetId())) {
            RunPathFailScript(walker, chosenBlocker);
        }
    }
    return kDetoured;
}

void CQVSDetour::Build(const Vector& position, const Vector& facing, float innerRadius, const CQVSArea* area)
{
    if (area == nullptr) {
        const CServerExoApp* const server = GetServerExoApp();
        const CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr;
        area = module != nullptr ? module->GetCurrentArea() : nullptr;
    }
    const float reach = innerRadius / kEdgeToCorner;
    Vector offset = (-facing).Normalized() * reach;
    corners[0] = position + offset;
    const float c = std::cos(kCornerTurn);
    const float s = std::sin(kCornerTurn);
    for (int i = 1; i < kCorners; ++i) {
        // Turns the previous offset rather than the first one, so each pass moves one corner
        // further round.
        offset = Vector{offset.x * c - offset.y * s, offset.x * s + offset.y * c, offset.z};
        Vector corner{position.x + offset.x, position.y + offset.y, 0.0f};
        corner.z = area != nullptr ? area->GetHeightAt(corner, 1) : position.z;
        corners[static_cast<std::size_t>(i)] = corner;
    }
    entryPathIndex = -1;
    entryEdge = -1;
    entryPoint = Vector{};
    exitPathIndex = -1;
    exitEdge = -1;
    exitPoint = Vector{};
}

// Walks the path segment by segment and holds the latest crossing in current. When a further plain
// crossing turns up, the held one becomes the entry, and what is held at the end becomes the exit.
bool CQVSDetour::FindPathCrossings(const CQVSPathSearch& walker)
{
    const std::vector<float>& path = walker.smoothedPath;
    const std::size_t count = path.size() / 2;
    if (count == 0) {
        return false;
    }
    struct Crossing {
        std::int32_t pathIndex = -1;
        std::int32_t edge = -1;
        Vector point;
    };
    Crossing current;
    bool haveCurrent = false;
    bool entryMoved = false;
    std::int32_t counted = 0;
    const auto moveToEntry = [&] {
        entryPathIndex = current.pathIndex;
        entryEdge = current.edge;
        entryPoint = current.point;
        entryMoved = true;
    };
    for (std::size_t k = 1; k < count; ++k) {
        const Vector a = PathPoint(path, k - 1);
        const Vector b = PathPoint(path, k);
        // A crossing is filed under the end point of its segment: one between points 2 and 3 gets
        // index 3, the first point to be replaced.
        const auto index = static_cast<std::int32_t>(k);
        for (int i = 0; i < kCorners; ++i) {
            Vector c0 = corners[static_cast<std::size_t>(i)];
            Vector c1 = corners[static_cast<std::size_t>((i + 1) % kCorners)];
            // Corners carry floor heights but path points have height 0, so the edge is flattened
            // to the same plane.
            c0.z = 0.0f;
            c1.z = 0.0f;
            const bool aTouches = DistanceSquaredXY(a, c0) <= kTouchSquared || DistanceSquaredXY(a, c1) <= kTouchSquared;
            const bool bTouches = DistanceSquaredXY(b, c0) <= kTouchSquared || DistanceSquaredXY(b, c1) <= kTouchSquared;
            // Counts matches between segment ends and edge corners, within about 0.03 of each
            // other. Two matches, such as a on c0 and b on c1, leave no single crossing point to
            // compute.
            const int touching = (DistanceSquaredXY(a, c0) <= kTouchSquared) + (DistanceSquaredXY(a, c1) <= kTouchSquared) +
                                 (DistanceSquaredXY(b, c0) <= kTouchSquared) + (DistanceSquaredXY(b, c1) <= kTouchSquared);
            if (touching >= 2) {
                // The path runs along the edge.
                if (!haveCurrent && aTouches) {
                    current = {index, i, a};
                    haveCurrent = true;
                    ++counted;
                }
                if (bTouches) {
                    current = {index, i, b};
                    haveCurrent = true;
                    ++counted;
                }
                continue;
            }
            Vector crossing;
            if (SegmentsIntersect2D(a, b, c0, c1, crossing)) {
                crossing.z = 0.0f;
                if (haveCurrent) {
                    moveToEntry();
                }
                current = {index, i, crossing};
                haveCurrent = true;
                ++counted;
                break;
            }
        }
    }
    if (!entryMoved) {
        if (!haveCurrent) {
            return false;
        }
        // The path starts inside: it enters at the corner nearest the point
        // the walker comes from.
        const std::uint32_t cursor = walker.pathCursor;
        // The point before the cursor: cursor 6 gives point 2. Values below 2 are handled apart
        // because the unsigned subtraction would wrap round.
        const std::size_t before = cursor < 2 ? 0 : std::min<std::size_t>((cursor - 2) / 2, count - 1);
        const std::int32_t corner = NearestCorner(PathPoint(path, before));
        if (corner < 0) {
            return false;
        }
        // Edge i starts at corner i, so a corner's number also serves as an edge number.
        entryEdge = corner;
        entryPoint = corners[static_cast<std::size_t>(corner)];
        entryPathIndex = cursor < 4 ? 0 : static_cast<std::int32_t>((cursor - 2) / 2);
        ++counted;
    }
    exitPathIndex = current.pathIndex;
    exitEdge = current.edge;
    exitPoint = current.point;
    return counted >= 2;
}

// Compares squared distances, which order the corners the same way without a square root.
std::int32_t CQVSDetour::NearestCorner(const Vector& point) const
{
    std::int32_t nearest = -1;
    float best = CQVSPathSearch::kLargestFloat;
    for (int i = 0; i < kCorners; ++i) {
        const Vector d = corners[static_cast<std::size_t>(i)] - point;
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

CQVSDetour::Route CQVSDetour::BuildRoute() const
{
    if (turnSide != 0) {
        return BuildRouteBackward();
    }
    Route route{entryPoint};
    // Both edges must be known: with exitEdge at -1 the loop below would never meet its stop.
    if (entryEdge != exitEdge && entryEdge >= 0 && exitEdge >= 0) {
        // Edge i runs from corner i to corner i + 1, so this way round starts at the entry edge's
        // far corner and ends at the exit edge's near one. Entry edge 4 and exit edge 1 give
        // corners 5, 0, 1.
        for (int corner = (entryEdge + 1) % kCorners;; corner = (corner + 1) % kCorners) {
            route.push_back(corners[static_cast<std::size_t>(corner)]);
            if (corner == exitEdge) {
                break;
            }
        }
    }
    route.push_back(exitPoint);
    return route;
}

CQVSDetour::Route CQVSDetour::BuildRouteBackward() const
{
    Route route{entryPoint};
    if (entryEdge != exitEdge && entryEdge >= 0 && exitEdge >= 0) {
        const int last = (exitEdge + 1) % kCorners;
        // The mirror of the forward walk: entry edge 4 and exit edge 1 give corners 4, 3, 2, the
        // three the other way leaves out. Adding kCorners before the remainder keeps the index
        // from going negative.
        for (int corner = entryEdge;; corner = (corner + kCorners - 1) % kCorners) {
            route.push_back(corners[static_cast<std::size_t>(corner)]);
            if (corner == last) {
                break;
            }
        }
    }
    route.push_back(exitPoint);
    return route;
}

std::int32_t CQVSDetour::TestLeg(ObjectId walkerId, const Vector& from, const Vector& to, ObjectId& blocker)
{
    blocker = kInvalidObjectId;
    CServerExoApp* const server = GetServerExoApp();
    CQVSCreature* const walker = server != nullptr ? server->FindCreature(walkerId) : nullptr;
    CQVSArea* const area = walker != nullptr ? walker->LookUpArea() : nullptr;
    // A missing server, walker or area reads like a wall: 0 with no blocker named.
    if (area == nullptr) {
        return 0;
    }
    CQVSPathSearch& state = walker->GetPathSearch();
    area->SetCurrentWalker(&state);
    CQVMoveContact contact;
    contact.object = kInvalidObjectId;
    const std::int32_t walk = area->CheckStraightWalk(from, to, &state.personalSpace, 0, &contact, state.height);
    if (walk == CQVSArea::kWalkReached) {
        return 1;
    }
    if (walk == CQVSArea::kWalkCreature) {
        blocker = contact.object;
    }
    return 0;
}

bool CQVSDetour::ContainsPoint(const Vector& point) const
{
    for (int i = 0; i < kCorners; ++i) {
        const Vector& corner = corners[static_cast<std::size_t>(i)];
        const Vector edge = corners[static_cast<std::size_t>((i + 1) % kCorners)] - corner;
        // Points to the inside only because Build lays the corners clockwise; in the opposite
        // order the test would turn inside out.
        const Vector inward = Vector{edge.y, -edge.x, 0.0f}.Normalized();
        Vector toPoint = point - corner;
        toPoint.z = 0.0f;
        // A point practically on the corner has no usable direction to normalise, so this edge
        // does not judge it.
        if (LengthXY(toPoint) < kMinDirectionLength) {
            continue;
        }
        // A point exactly on an edge gives 0 and counts as inside.
        if (DotProduct(inward, toPoint.Normalized()) < 0.0f) {
            return false;
        }
    }
    return true;
}

void CQVSDetour::SpliceIntoPath(std::int32_t entryIndex, std::int32_t exitIndex, const Route& route,
                                CQVSPathSearch& walker)
{
    const std::vector<float>& old = walker.smoothedPath;
    const auto count = static_cast<std::int32_t>(old.size() / 2);
    const std::int32_t resume = entryIndex == exitIndex ? exitIndex + 1 : exitIndex;
    const std::int32_t kept = std::clamp(entryIndex, 0, count);
    // With entry 3 and exit 5, points 0 to 2 are kept, the route follows, and the old path resumes
    // at point 5, dropping 3 and 4. The result is built apart because old refers to the very
    // vector replaced at the end.
    std::vector<float> path(old.begin(), old.begin() + 2 * kept);
    for (const Vector& point : route) {
        path.push_back(point.x);
        path.push_back(point.y);
    }
    for (std::int32_t i = std::max(resume, 0); i < count; ++i) {
        path.push_back(old[2 * static_cast<std::size_t>(i)]);
        path.push_back(old[2 * static_cast<std::size_t>(i) + 1]);
    }
    walker.smoothedPath = std::move(path);
}

std::int32_t CQVSDetour::ScoreRoute(ObjectId walkerId, const Route& route, ObjectId& blocker)
{
    blocker = kInvalidObjectId;
    // Writing k + 1 on the left avoids the unsigned wrap that size() - 1 would give for an empty
    // route.
    for (std::size_t k = 0; k + 1 < route.size(); ++k) {
        if (TestLeg(walkerId, route[k], route[k + 1], blocker) == 0) {
            // The first leg that fails settles the score, and blocker names what stopped that leg.
            return blocker != kInvalidObjectId ? 1 : 0;
        }
    }
    return 2;
}
