// The walking and path-finding state of one walker. Every creature owns one
// and every area owns one of its own. It carries the walker's sizes, the
// current request (start, goal, arrival distance, areas), the found path in
// raw and smoothed form, the resume state of the two time-sliced searches
// (the route search over an area's path points and the grid search), the
// route across areas that the module builds, and the bookkeeping of the
// movement code for bumps into creatures and detours.
//
// Every walk test and search of an area first makes the walker's state the
// area's current walker and reads the walker's sizes and ids from there.
//
// Paths are arrays of floats holding (x, y) pairs; their lengths, counted in
// floats, are the vectors' sizes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/Vector.h"
#include "game/CGameObject.h"

class C2DA;

class CQVSPathSearch {
public:
    // Entries of a search's transposition table: two banks of 256.
    static constexpr int kTableEntries = 512;
    static constexpr float kDefaultPersonalSpace = 0.6f;
    static constexpr float kDefaultHeight = 0.5f;
    // Values the appearance table gives when its cells are empty.
    static constexpr float kAppearanceHitDistance = 0.5f;
    static constexpr float kAppearanceHeight = 1.0f;
    static constexpr std::int32_t kFarGridDistance = 700;
    static constexpr float kFarStartGoalDistance = 100000.0f;
    static constexpr float kLargestFloat = 3.4028235e38f;
    // Steps of the area's route search (SearchState).
    static constexpr std::uint32_t kSearchNew = 1;

    struct GridEntry {
        std::int32_t cellX = 0;
        std::int32_t cellY = 0;
        std::int32_t cost = -2147483647 - 1;
        std::int32_t budget = 0;
    };
    struct RouteEntry {
        float x = 0.0f;
        float y = 0.0f;
        float cost = kLargestFloat;
        float budget = 0.0f;
    };
    using GridTable = std::array<GridEntry, kTableEntries>;
    using RouteTable = std::array<RouteEntry, kTableEntries>;
    using Cell = std::array<std::int32_t, 2>;
    // A step of the grid search to a cell, and what it costs.
    struct GridStep {
        std::int32_t cost = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t z = 0;
    };
    // A cell of a grid-search pass being expanded: its cost and remaining
    // budget, its steps in the order they are tried and the next to try.
    struct GridPassFrame {
        std::int32_t cost = 0;
        std::int32_t budget = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t z = 0;
        std::vector<GridStep> steps;
        std::size_t next = 0;
    };

    CQVSPathSearch();
    ~CQVSPathSearch();
    CQVSPathSearch(const CQVSPathSearch&) = delete;
    CQVSPathSearch& operator=(const CQVSPathSearch&) = delete;

    // Every field back to its start value, except the walker's hit
    // distance, the grid frame, the smoothing stage and indexes and the bump
    // count.
    void Reset();

    // ArrivalSteps: the arrival distance in walker radii, truncated; the
    // arrival distance itself, truncated, for a walker without a radius.
    void UpdateStepCount();
    void SwapStartAndGoal();
    // Walks the legs of a route across areas: the current goal and the
    // saved next one change places.
    void SwapGoalWithSaved();
    // The searches hand their failure texts here; nothing is kept.
    void Report(std::int32_t search, std::int32_t level, const char* text) const;

    // The clearing family; none of them frees a resume table, which the
    // searches release when they end.
    void ClearPath();
    void ClearGridResume();
    void ClearSearchResults();
    void ClearSearch();
    void ClearWalk();

    // The sizes from a row of the creature appearance table: "PERSPACE"
    // (0.6 when empty, then the step count), "CREPERSPACE" (the personal
    // space when empty), "CAMERASPACE" (the creature personal space when
    // empty), "hitdist" (0.5) and "HEIGHT" (1.0). Without a table or row
    // every empty-cell value is taken.
    void ReadAppearanceSizes(const C2DA* appearance, std::int32_t row);

    std::uint32_t noPartialPath = 0;
    float personalSpace = kDefaultPersonalSpace;
    float creaturePersonalSpace = kDefaultPersonalSpace;
    float cameraSpace = kDefaultPersonalSpace;
    float height = kDefaultHeight;
    float hitDistance = kAppearanceHitDistance;
    std::uint32_t isSubSearch = 0;
    std::uint32_t allowClosest = 0;
    ObjectId ownerId = kInvalidObjectId;
    ObjectId targetId = kInvalidObjectId;
    ObjectId ignoredCreatureId = kInvalidObjectId;
    ObjectId auxObjectId = kInvalidObjectId;
    std::uint32_t requestCallCount = 0;
    Vector savedGoal;
    float savedArrivalDistance = 0.0f;
    ObjectId savedGoalAreaId = 0;
    std::uint32_t newRequest = 0;
    Vector goal;
    float arrivalDistance = 0.0f;
    std::int32_t arrivalSteps = 0;
    ObjectId goalAreaId = 0;
    Vector start;
    ObjectId startAreaId = 0;
    std::uint32_t pointsReversed = 0;
    std::uint32_t pathComplete = 1;
    // The path the walker follows, its first point the start.
    std::vector<float> smoothedPath;
    // The path as found, before smoothing.
    std::vector<float> rawPath;
    // Float index in the smoothed path of the point the walker heads for.
    std::uint32_t pathCursor = 0;
    std::uint32_t routeFlag = 0;
    std::uint32_t routeLegStarted = 0;
    std::uint32_t routeLegCount = 0;
    std::vector<ObjectId> routeAreaIds;
    std::vector<ObjectId> routeTransitionIds;
    std::vector<ObjectId> excludedTransitionIds;
    ObjectId ignoredObjectId = kInvalidObjectId;
    std::uint32_t progressMarked = 0;
    std::uint32_t progressWord = 0;
    std::uint8_t progressMarkCount = 0;
    std::uint32_t progressRemainingPoints = 0;
    Vector progressPosition;
    Vector progressFacing = kUnitX;
    std::array<std::int32_t, 3> gridGoalCell{};
    Vector gridOrigin;
    Vector gridAxisX;
    Vector gridAxisY;
    Vector gridAxisZ;
    std::vector<Cell> gridRoute;
    std::uint32_t gridResumeBound = 0;
    std::unique_ptr<GridTable> gridResumeTable;
    Vector gridResumeStart;
    Vector gridResumeGoal;
    std::vector<Cell> gridBestRoute;
    std::int32_t gridBestDistance = kFarGridDistance;
    // A grid-search pass that ran out of its call's time: the cells being
    // expanded, the start cell first, and the pass's expansion count and
    // stop flag; it goes on with the next call of the same search.
    std::vector<GridPassFrame> gridPassFrames;
    std::uint32_t gridPassExpansions = 0;
    std::uint32_t gridPassStop = 0;
    std::uint32_t useGridSearch = 0;
    std::uint32_t approachStraight = 0;
    std::int32_t directWalkResult = 0;
    std::int32_t startPoint = -1;
    std::int32_t endPoint = -1;
    std::vector<std::int32_t> pointRoute;
    std::unique_ptr<RouteTable> routeResumeTable;
    Vector routeResumeStart;
    Vector routeResumeGoal;
    float routeResumeBound = 0.0f;
    float nearestStartGoalDistance = kFarStartGoalDistance;
    std::uint32_t searchState = kSearchNew;
    Vector legStart;
    Vector legGoal;
    std::vector<float> startLeg;
    std::vector<float> endLeg;
    std::uint32_t skipCreatureTest = 0;
    std::uint32_t smoothStage = 0;
    std::vector<float> smoothPass1;
    std::vector<float> smoothPass2;
    std::vector<float> smoothPass3;
    std::int32_t smoothInputIndex = 0;
    std::int32_t smoothPendingCount = -1;
    std::vector<float> smoothPending;
    // Smoothing cut into slices finer than a point: a skip search stopped
    // between two tries keeps the next jump to try (0: none); corner
    // cutting keeps its next interior point and its output so far
    // (smoothCornerIndex 0: not begun).
    std::int32_t smoothJump = 0;
    std::size_t smoothCornerIndex = 0;
    std::vector<float> smoothCorners;
    // A found grid path being smoothed over the next calls of its search:
    // 0 none, 1 to 3 the straightening passes, 4 the corner cuts.
    std::uint32_t gridSmoothStage = 0;
    std::uint32_t keepExactGoal = 0;
    std::uint32_t detourTurn = 0;
    std::array<std::uint32_t, 3> bumpValues{};
    ObjectId lastBlockerId = kInvalidObjectId;
    Vector lastBlockerPosition;
    ObjectId pathFailObjectId = kInvalidObjectId;
    std::uint32_t bumpCount = 0;
    std::array<std::uint32_t, 3> forcedMoveValues{};
    // The door a script's door action (its mode 3) left for the walker.
    ObjectId scriptDoorId = kInvalidObjectId;
};
