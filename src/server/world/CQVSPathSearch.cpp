/*
 * Keeps the working state of a path search and walk, and puts it back to known values at several
 * depths. Reset goes deepest: the constructor runs it, and it also returns body sizes and object
 * ids to their defaults. The lighter clears nest: ClearWalk calls ClearSearch, which calls
 * ClearSearchResults, which calls ClearGridResume and ClearPath, so a field added to an inner one
 * is cleared by the outer ones too. ReadAppearanceSizes fills the sizes from an appearance row,
 * and personalSpace together with arrivalDistance gives arrivalSteps.
 */
#include "server/world/CQVSPathSearch.h"

#include <utility>

#include "exobase/FloatConversions.h"
#include "resources/C2DA.h"

CQVSPathSearch::CQVSPathSearch()
{
    Reset();
}

CQVSPathSearch::~CQVSPathSearch() = default;

// The sizes stay at their defaults afterwards until ReadAppearanceSizes runs again. Unlike the
// lighter clears, this also drops both resume tables.
void CQVSPathSearch::Reset()
{
    noPartialPath = 0;
    personalSpace = kDefaultPersonalSpace;
    creaturePersonalSpace = kDefaultPersonalSpace;
    cameraSpace = kDefaultPersonalSpace;
    height = kDefaultHeight;
    isSubSearch = 0;
    allowClosest = 0;
    ownerId = kInvalidObjectId;
    targetId = kInvalidObjectId;
    ignoredCreatureId = kInvalidObjectId;
    auxObjectId = kInvalidObjectId;
    requestCallCount = 0;
    savedGoal = Vector();
    savedArrivalDistance = 0.0f;
    savedGoalAreaId = 0;
    newRequest = 0;
    goal = Vector();
    arrivalDistance = 0.0f;
    arrivalSteps = 0;
    goalAreaId = 0;
    start = Vector();
    startAreaId = 0;
    pointsReversed = 0;
    pathComplete = 1;
    smoothedPath.clear();
    rawPath.clear();
    pathCursor = 0;
    routeFlag = 0;
    routeLegStarted = 0;
    routeLegCount = 0;
    routeAreaIds.clear();
    routeTransitionIds.clear();
    excludedTransitionIds.clear();
    ignoredObjectId = kInvalidObjectId;
    progressMarked = 0;
    progressWord = 0;
    progressMarkCount = 0;
    progressRemainingPoints = 0;
    progressPosition = Vector();
    progressFacing = kUnitX;
    gridRoute.clear();
    gridResumeBound = 0;
    gridResumeTable.reset();
    gridResumeStart = Vector();
    gridResumeGoal = Vector();
    gridBestRoute.clear();
    gridBestDistance = kFarGridDistance;
    useGridSearch = 0;
    approachStraight = 0;
    directWalkResult = 0;
    startPoint = -1;
    endPoint = -1;
    pointRoute.clear();
    routeResumeTable.reset();
    routeResumeStart = Vector();
    routeResumeGoal = Vector();
    routeResumeBound = 0.0f;
    nearestStartGoalDistance = kFarStartGoalDistance;
    searchState = kSearchNew;
    legStart = Vector();
    legGoal = Vector();
    startLeg.clear();
    endLeg.clear();
    skipCreatureTest = 0;
    smoothPass1.clear();
    smoothPass2.clear();
    smoothPass3.clear();
    smoothPending.clear();
    smoothJump = 0;
    smoothCornerIndex = 0;
    smoothCorners.clear();
    gridSmoothStage = 0;
    keepExactGoal = 0;
    detourTurn = 0;
    bumpValues = {};
    lastBlockerId = kInvalidObjectId;
    lastBlockerPosition = Vector();
    pathFailObjectId = kInvalidObjectId;
    forcedMoveValues = {};
}

// Counts the arrival distance in steps of one personal space: 3.0 with a space of 0.5 gives 6. A
// space of 0 cannot be divided by, so the distance itself becomes the count.
void CQVSPathSearch::UpdateStepCount()
{
    // A range beyond what the count holds counts the most it holds.
    arrivalSteps = SaturatingInt32(personalSpace == 0.0f ? arrivalDistance : arrivalDistance / personalSpace);
}

void CQVSPathSearch::SwapStartAndGoal()
{
    std::swap(start, goal);
    std::swap(startAreaId, goalAreaId);
}

// A second call undoes the first, so a goal can be set aside and brought back later. The start is
// untouched, and arrivalSteps is not recomputed here.
void CQVSPathSearch::SwapGoalWithSaved()
{
    std::swap(goal, savedGoal);
    std::swap(arrivalDistance, savedArrivalDistance);
    std::swap(goalAreaId, savedGoalAreaId);
}

void CQVSPathSearch::Report(std::int32_t, std::int32_t, const char*) const {}

// Points and cursor are cleared together, since a cursor kept from the old path would lie beyond
// the end of an empty one.
void CQVSPathSearch::ClearPath()
{
    smoothedPath.clear();
    rawPath.clear();
    pathCursor = 0;
    progressMarked = 0;
    progressRemainingPoints = 0;
    progressPosition = Vector();
    progressFacing = kUnitX;
}

void CQVSPathSearch::ClearGridResume()
{
    gridResumeStart = Vector();
    gridResumeGoal = Vector();
    gridBestRoute.clear();
    gridBestDistance = kFarGridDistance;
    gridPassFrames.clear();
    gridPassExpansions = 0;
    gridPassStop = 0;
    gridSmoothStage = 0;
    nearestStartGoalDistance = kFarStartGoalDistance;
}

void CQVSPathSearch::ClearSearchResults()
{
    routeFlag = 0;
    routeLegStarted = 0;
    routeLegCount = 0;
    routeAreaIds.clear();
    routeTransitionIds.clear();
    ClearGridResume();
    ClearPath();
    routeResumeStart = Vector();
    routeResumeGoal = Vector();
    routeResumeBound = 0.0f;
    // Has to follow ClearGridResume, which sets the same field to kFarStartGoalDistance; the value
    // given here is the one that stands.
    nearestStartGoalDistance = kLargestFloat;
}

// Also forgets the excluded transitions, which ClearSearchResults alone leaves in place.
void CQVSPathSearch::ClearSearch()
{
    excludedTransitionIds.clear();
    pointsReversed = 0;
    pathComplete = 1;
    isSubSearch = 0;
    ClearSearchResults();
}

void CQVSPathSearch::ClearWalk()
{
    useGridSearch = 0;
    startAreaId = 0;
    savedGoal = Vector();
    savedGoalAreaId = 0;
    newRequest = 0;
    goal = Vector();
    arrivalDistance = 0.0f;
    goalAreaId = 0;
    start = Vector();
    ClearSearch();
}

// Each of the three spaces falls back on the one before it, so their order matters: a row with
// only PERSPACE 0.4 gives 0.4 for all three. With no table, every size takes its default.
void CQVSPathSearch::ReadAppearanceSizes(const C2DA* appearance, std::int32_t row)
{
    const auto read = [appearance, row](const char* column, float& value) {
        return appearance != nullptr && appearance->GetFloat(row, CExoText(column), value);
    };
    float value = 0.0f;
    personalSpace = read("PERSPACE", value) ? value : kDefaultPersonalSpace;
    // Runs once personalSpace is final, because the step count divides by it.
    UpdateStepCount();
    creaturePersonalSpace = read("CREPERSPACE", value) ? value : personalSpace;
    cameraSpace = read("CAMERASPACE", value) ? value : creaturePersonalSpace;
    hitDistance = read("hitdist", value) ? value : kAppearanceHitDistance;
    height = read("HEIGHT", value) ? value : kAppearanceHeight;
}
