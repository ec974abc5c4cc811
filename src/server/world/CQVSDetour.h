// One attempt of a walking creature to go round another that stands on its
// path. A hexagon is laid round the blocker, the walker's smoothed path is
// cut where it enters and leaves the hexagon, and the part inside is
// replaced by a walk along the hexagon's corners, clockwise or the other
// way, whichever the walk tests like better. A blocker hostile to the walker
// first has the walker's path-fail script run, so that the game's scripts
// may react; a walker that stays commandable leaves the decision to them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "exobase/Vector.h"
#include "game/CGameObject.h"

class CQVSArea;
class CQVSCreature;
class CQVSPathSearch;

class CQVSDetour {
public:
    // The walker's path goes round the blocker.
    static constexpr std::int32_t kDetoured = 1;
    // No way round: the walk ends.
    static constexpr std::int32_t kNoDetour = 0;
    // The walker's path ends where the blocker stands.
    static constexpr std::int32_t kGoalInside = -2;
    static constexpr int kCorners = 6;
    // Entry point, up to six corners, exit point.
    static constexpr int kMaxRoutePoints = 8;
    // The script run for a walker a hostile or unavoidable creature blocks.
    static constexpr const char* kPathFailScript = "k_def_pathfail01";
    // Reputations at or below this count as hostile.
    static constexpr std::int32_t kHostileReputation = 10;

    using Route = std::vector<Vector>;

    // The answer, with the record's turn side flipped for the next attempt.
    std::int32_t GoAroundCreature(CQVSCreature& walker, CQVSCreature& blocker);

    // The hexagon round the position, corner 0 behind it as seen along the
    // facing, the others clockwise; its edges pass at the inner radius.
    // Forgets any crossings found before. The corners stand on the floor of
    // the area (the module's current area when none is given).
    void Build(const Vector& position, const Vector& facing, float innerRadius, const CQVSArea* area = nullptr);
    // Where the walker's smoothed path enters and leaves the hexagon; true
    // when both are known. A path that starts inside enters at the corner
    // nearest the point the walker comes from.
    bool FindPathCrossings(const CQVSPathSearch& walker);
    // 0..5, the lowest index of equal distances; -1 when none is nearer than
    // the largest float.
    std::int32_t NearestCorner(const Vector& point) const;
    // Entry, the corners on the turn side's way round, exit; just entry and
    // exit when both lie on one edge.
    Route BuildRoute() const;
    Route BuildRouteBackward() const;
    // 1 when the walker can walk the leg straight; 0 otherwise, with the
    // creature in the way when it was one.
    static std::int32_t TestLeg(ObjectId walkerId, const Vector& from, const Vector& to, ObjectId& blocker);
    bool ContainsPoint(const Vector& point) const;
    // Replaces the path between the entry and exit indexes by the route.
    static void SpliceIntoPath(std::int32_t entryIndex, std::int32_t exitIndex, const Route& route,
                               CQVSPathSearch& walker);

    // 0: the corners in ascending order; 1: descending.
    std::uint32_t turnSide = 0;
    std::array<Vector, kCorners> corners{};
    std::int32_t entryPathIndex = -1;
    std::int32_t entryEdge = -1;
    Vector entryPoint;
    std::int32_t exitPathIndex = -1;
    std::int32_t exitEdge = -1;
    Vector exitPoint;

private:
    // Scores a route by walking its legs: 2 all clear, 1 stopped by a
    // creature (named in blocker), 0 stopped by a wall or an object.
    static std::int32_t ScoreRoute(ObjectId walkerId, const Route& route, ObjectId& blocker);
};
