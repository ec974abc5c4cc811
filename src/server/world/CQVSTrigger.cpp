/*
 * Enrolls a trigger with the AI master, puts it into an area and takes it out again, and answers
 * where points and steps lie against its shape. The shape tests that take a point branch on
 * isTrap: a trap is a sphere of the shared g_trapRadius round the position, while other triggers
 * use the closed outline in points. The bounding rectangle is worked out from those points on
 * first need and serves the grid search of FindPointInside. Joining an area starts with leaving
 * the old one, and the destructor leaves through the same path.
 */
#include "server/world/CQVSTrigger.h"

#include <algorithm>
#include <cmath>

#include "exobase/GeometricQueries.h"
#include "game/CQVArea.h"
#include "resources/C2DA.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSWaypoint.h"

namespace {

// The "Ranges" row of the trap radius.
constexpr int kTrapRadiusRow = 17;
constexpr float kDefaultTrapRadius = 1.0f;
// A first edge point counts only when nearer than this (squared).
constexpr float kFarEdgeDistance = 1e8f;
constexpr float kAtCentreSquared = 0.0001f;
// The inside-point search keeps a grid point only below this distance.
constexpr float kNoPointYet = 1e11f;
constexpr float kFoundLimit = 1e10f;
constexpr std::size_t kGridSteps = 5;

// One value serves all triggers: constructing a trigger reads the table again, and a changed
// radius then applies to traps already standing.
float g_trapRadius = kDefaultTrapRadius;

void ReadTrapRadius()
{
    const C2DA* const ranges = GetRulesTable(CQVRulesTableSet::Ranges);
    float radius = kDefaultTrapRadius;
    if (ranges == nullptr || !ranges->GetFloat(kTrapRadiusRow, "PrimaryRange", radius)) {
        radius = kDefaultTrapRadius;
    }
    g_trapRadius = radius;
}

// The grid's coordinates along one side: from the minimum in steps of a
// fifth of the side; a side of no length is tested once. A side narrower
// than the floats at its coordinates can tell apart gives steps that move
// nothing: the line then ends after its usual count of points.
std::vector<float> GridLine(float minimum, float maximum)
{
    const float step = (maximum - minimum) / kGridSteps;
    // Written as a negation so that a step that is not a number also ends in a single point.
    if (!(step > 0.0f)) {
        return {minimum};
    }
    std::vector<float> line;
    // A side from 0 to 10 has step 2 and gives 0, 2, 4, 6, 8 and 10: five steps, six points, which
    // is why the size test is <= and not <.
    for (float value = minimum; value <= maximum && line.size() <= kGridSteps; value += step) {
        line.push_back(value);
    }
    return line;
}

} // namespace

CQVSTrigger::CQVSTrigger(ObjectId id) : CQVSObject(kObjectTypeTrigger, id)
{
    ReadTrapRadius();
    trap.trapScript = "default";
    trap.disarmScript = "default";
    if (CServerExoApp* const server = GetServerExoApp()) {
        server->GetAIMaster()->EnrollObject(this, 0);
    }
    ChangeAnimation(kAnimationTrapHidden);
}

CQVSTrigger::~CQVSTrigger()
{
    RemoveFromArea();
    if (CServerExoApp* const server = GetServerExoApp()) {
        server->GetAIMaster()->WithdrawObject(this);
    }
    UnregisterTag();
}

float CQVSTrigger::GetTrapRadius()
{
    return g_trapRadius;
}

void CQVSTrigger::UnregisterTag() const
{
    CServerExoApp* const server = GetServerExoApp();
    if (CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr) {
        module->RemoveTaggedObject(tag, GetId());
    }
}

void CQVSTrigger::EnsureBounds()
{
    // A rectangle that has an extent is kept, so code that changes the points later has to set
    // each minimum equal to its maximum to have it worked out again.
    if ((boundsMinX != boundsMaxX || boundsMinY != boundsMaxY) || points.empty()) {
        return;
    }
    boundsMinX = boundsMaxX = points.front().x;
    boundsMinY = boundsMaxY = points.front().y;
    for (const Vector& point : points) {
        boundsMinX = std::min(boundsMinX, point.x);
        boundsMaxX = std::max(boundsMaxX, point.x);
        boundsMinY = std::min(boundsMinY, point.y);
        boundsMaxY = std::max(boundsMaxY, point.y);
    }
}

void CQVSTrigger::AddToArea(CQVSArea* area, std::int32_t notify, float x, float y, float z)
{
    // Comes before the null test, so a null area still takes the trigger out of its old one. It
    // also has to precede SetPosition, because leaving an area zeroes the position.
    RemoveFromArea();
    if (area == nullptr) {
        return;
    }
    AssignArea(area);
    SetPosition(Vector{x, y, z}, 0);
    area->AttachObject(GetId(), notify);
    area->GetRegionObjects().push_back(GetId());
    EnsureBounds();
}

void CQVSTrigger::RemoveFromArea()
{
    CQVSArea* const area = LookUpArea();
    // Without an area there is nothing to undo, which makes a second call harmless; the destructor
    // relies on this after the destroy event has already left the area.
    if (area == nullptr) {
        return;
    }
    area->DetachObject(GetId());
    std::vector<ObjectId>& regions = area->GetRegionObjects();
    if (const auto found = std::find(regions.begin(), regions.end(), GetId()); found != regions.end()) {
        regions.erase(found);
    }
    area->RemoveTrappedObject(GetId());
    AssignArea(nullptr);
    SetPosition(Vector{0.0f, 0.0f, 0.0f}, 1);
}

std::int32_t CQVSTrigger::ContainsPoint(const Vector& p) const
{
    if (isTrap != 0) {
        // With radius 1, an offset of (0.5, 0.5, 0.5) gives 0.75 and is inside; (0.5, 0.5, 1)
        // gives 1.5 and is outside, as height counts too.
        return DistanceSquared(p, GetPosition()) <= g_trapRadius * g_trapRadius ? 1 : 0;
    }
    return OutlineContainsPoint(points.data(), points.size(), p) ? 1 : 0;
}

std::int32_t CQVSTrigger::FindPointInside(const Vector& p, Vector& inside)
{
    EnsureBounds();
    if (boundsMinX > boundsMaxX) {
        return 0;
    }
    float best = kNoPointYet;
    float bestX = 0.0f;
    float bestY = 0.0f;
    const std::vector<float> ys = GridLine(boundsMinY, boundsMaxY);
    for (const float x : GridLine(boundsMinX, boundsMaxX)) {
        for (const float y : ys) {
            // Grid points lie at height 0, so p.z adds the same amount to every candidate and does
            // not change which one wins.
            const float distance = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y) + p.z * p.z;
            // The distance is tested first, so the shape test runs just for points that would
            // improve the result. On a tie the earlier point stays: the lower x, then the lower y.
            if (distance < best && ContainsPoint(Vector{x, y, 0.0f}) != 0) {
                best = distance;
                bestX = x;
                bestY = y;
            }
        }
    }
    // Catches both an untouched best and a point 100000 units or more away (1e5 squared is 1e10);
    // inside is then left unwritten.
    if (best >= kFoundLimit) {
        return 0;
    }
    inside = Vector{bestX, bestY, 0.0f};
    return 1;
}

std::int32_t CQVSTrigger::GetNearestEdgePoint(const Vector& p, Vector& nearest) const
{
    if (isTrap != 0) {
        const Vector toward = p - GetPosition();
        const float squared = DistanceSquared(p, GetPosition());
        // With radius 1 and a point 4 units away along x, the factor is 1 / 4 and the result lies
        // 1 unit from the centre. A point within the radius is pushed outward in the same way.
        // Next to the centre there is no usable direction, and the division could be by zero, so
        // the point itself is the answer.
        nearest = squared <= kAtCentreSquared ? p : GetPosition() + toward * (g_trapRadius / std::sqrt(squared));
        return 1;
    }
    // Stays the answer when there are no points or no edge lies within 10000 units.
    nearest = Vector{0.0f, 0.0f, 0.0f};
    float best = kFarEdgeDistance;
    const std::size_t count = points.size();
    for (std::size_t index = 0; index < count; ++index) {
        const Vector& a = points[index];
        // The modulo joins the last corner back to the first, closing the outline.
        const Vector edge = points[(index + 1) % count] - a;
        const float length = edge.x * edge.x + edge.y * edge.y + edge.z * edge.z;
        const Vector offset = p - a;
        // The share of the edge at which the point projects: for an edge from (0, 0, 0) to (10, 0,
        // 0) and the point (3, 4, 0), t is 30 / 100 = 0.3 and the candidate (3, 0, 0). Two equal
        // corners have length 0 and use the corner itself. The clamp below keeps the candidate
        // between the two ends.
        float t = length > 0.0f ? (offset.x * edge.x + offset.y * edge.y + offset.z * edge.z) / length : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const Vector candidate = a + edge * t;
        const float distance = DistanceSquared(p, candidate);
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return 1;
}

std::int32_t CQVSTrigger::SegmentCrossesShape(const Vector& start, const Vector& end) const
{
    if (LookUpArea() == nullptr) {
        return 0;
    }
    const std::size_t count = points.size();
    for (std::size_t index = 0; index < count; ++index) {
        const Vector& a = points[index];
        const Vector& b = points[(index + 1) % count];
        float x = 0.0f;
        float y = 0.0f;
        // Edges alone are tested, so a step that lies wholly inside the outline answers 0.
        if (CQVArea::IntersectSegments(x, y, start.x, start.y, end.x, end.y, a.x, a.y, b.x, b.y)) {
            return 1;
        }
    }
    return 0;
}

ObjectId CQVSTrigger::GetTransitionTargetAreaId() const
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr;
    if (isTransition == 0 || module == nullptr) {
        return kInvalidObjectId;
    }
    const CQVSWaypoint* const waypoint = server->FindWaypoint(module->FindWaypointByTag(linkedTo));
    return waypoint != nullptr ? waypoint->GetAreaId() : kInvalidObjectId;
}

void CQVSTrigger::SetCreator(ObjectId creator)
{
    creatorId = creator;
    // Cleared first, so an invalid creator or a missing server leaves the mine as not the party's.
    setByPlayerParty = 0;
    CServerExoApp* const server = GetServerExoApp();
    if (creator == kInvalidObjectId || server == nullptr) {
        return;
    }
    setByPlayerParty =
        creator == server->GetPlayerCreatureId() || server->GetPartyState().IsNPCPartyMember(creator) ? 1 : 0;
}

// The corners are built round GetPosition, so the position has to be set beforehand. A bounding
// rectangle already worked out from earlier points is not touched here.
void CQVSTrigger::MakeSquareGeometry(CQVSArea* area, float halfSize)
{
    points.clear();
    if (area == nullptr) {
        return;
    }
    const Vector& centre = GetPosition();
    // Counter-clockwise from the corner at low x and high y: centre (10, 20) with half size 2
    // gives (8, 22), (8, 18), (12, 18), (12, 22).
    const float corners[4][2] = {{-halfSize, halfSize}, {-halfSize, -halfSize}, {halfSize, -halfSize},
                                 {halfSize, halfSize}};
    for (const auto& corner : corners) {
        Vector point{centre.x + corner[0], centre.y + corner[1], centre.z};
        const float height = area->GetHeightAt(point, 1);
        // A height of exactly 0 is replaced by the centre's own height.
        point.z = height == 0.0f ? centre.z : height;
        points.push_back(point);
    }
}
