// The area's geometric questions about walking: which room lies under a
// point and how high its floor is there, whether a walker can go straight
// from one point to another, whether it can stand at a point, where the
// nearest standable spot is and which way to step away from a threat. They
// work on the rooms' walkmeshes, on the x-sorted object list for creatures
// and on the object tests of the sight code for doors and placeables.

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "exobase/GeometricQueries.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVCollisionMesh.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSRoom.h"

namespace {

// The vertical probe reaches this far above and below a point.
constexpr float kProbeReach = 1000.0f;
// Walk-test bands reach this far beyond the floor and the walker's height.
constexpr float kBandMargin = 0.1f;
// The object test of a straight walk spans a band this much wider.
constexpr float kObjectBandMargin = 1000.0f;
// A walk's end counts as reached within this in x and in y.
constexpr float kReachTolerance = 1e-4f;
// Creatures farther than this in x from a segment are not looked at.
constexpr float kCreatureSearchMargin = 6.0f;
constexpr float kCreatureRadiusMargin = 0.01f;
// The standing test's segment: half its ground diagonal and half its height.
constexpr float kStandHalfWidth = 0.01f;
constexpr float kStandHalfHeight = 0.1f;
// The standing-spot searches step by the walker's radius, but never by
// less than this, so that a radius of 0 or less cannot stall them.
constexpr float kMinSearchStep = 0.1f;
constexpr float kFirstRingHalfSize = 1.0f;
// Creatures this far outside a box are left where they stand.
constexpr float kBoxMargin = 3.0f;
constexpr float kMoveOutLimit = 10.0f;
// Directions of the point away from a threat: 45 degrees apart, weighted
// to prefer straight away (index 4).
constexpr int kAwayDirections = 8;
constexpr float kAwayStep = 0.7853982f;
constexpr float kAwayWeights[kAwayDirections] = {1.0f, 4.0f, 16.0f, 64.0f, 256.0f, 64.0f, 16.0f, 4.0f};
constexpr int kAwayHalvings = 8;

bool ReachedInGround(const Vector& point, const Vector& target)
{
    return std::fabs(point.x - target.x) < kReachTolerance && std::fabs(point.y - target.y) < kReachTolerance;
}

// The standing-spot searches' cost grows with the square of their limit:
// a limit from a save or a script is bounded by the largest the engine
// itself asks, and one that is not a finite number searches nothing.
float BoundedSearchLimit(float limit)
{
    return std::isfinite(limit) ? std::min(limit, CQVSArea::kMaxStandingSearchLimit) : 0.0f;
}

// A personal space that is not a number (a table's may be one) steps by
// the least step too.
float SearchStep(const CQVSPathSearch& walker)
{
    return std::fmax(walker.personalSpace, kMinSearchStep);
}

// The number of steps of the size that fit into the length, counting a
// last one that ends within rounding of it.
int StepsWithin(float length, float step)
{
    return length < 0.0f ? -1 : static_cast<int>(length / step + 1e-4f);
}

// A walk's segment in the ground plane, asked whether creatures' circles
// cut it.
class GroundSegment {
public:
    GroundSegment(const Vector& from, const Vector& to)
        : m_minX(std::min(from.x, to.x)), m_maxX(std::max(from.x, to.x)), m_minY(std::min(from.y, to.y)),
          m_maxY(std::max(from.y, to.y)), m_x(from.x), m_vertical(from.x == to.x)
    {
        if (!m_vertical) {
            m_slope = (to.y - from.y) / (to.x - from.x);
            m_intercept = from.y - m_slope * from.x;
            m_slopeNorm = std::sqrt(m_slope * m_slope + 1.0f);
        }
    }

    bool IsVertical() const { return m_vertical; }
    float MinX() const { return m_minX; }
    float MaxX() const { return m_maxX; }

    // A line through the segment meets the circle in a chord; the chord's
    // x interval must overlap the segment's. A vertical segment is met
    // near its ends by distance, in between by x.
    bool CutBy(const Vector& centre, float radius) const
    {
        if (!m_vertical) {
            const float distance = std::fabs(centre.y - (m_slope * centre.x + m_intercept)) / m_slopeNorm;
            if (radius <= distance) {
                return false;
            }
            const float footX = (centre.x + m_slope * (centre.y - m_intercept)) / (m_slope * m_slope + 1.0f);
            const float halfWidth = std::sqrt(radius * radius - distance * distance) / m_slopeNorm;
            return footX - halfWidth <= m_maxX && footX + halfWidth >= m_minX;
        }
        if (centre.y <= m_minY) {
            return DistanceXY(centre, Vector{m_x, m_minY, 0.0f}) < radius;
        }
        if (centre.y >= m_maxY) {
            return DistanceXY(centre, Vector{m_x, m_maxY, 0.0f}) < radius;
        }
        return std::fabs(centre.x - m_x) < radius;
    }

private:
    float m_minX;
    float m_maxX;
    float m_minY;
    float m_maxY;
    float m_x;
    bool m_vertical;
    float m_slope = 0.0f;
    float m_intercept = 0.0f;
    float m_slopeNorm = 1.0f;
};

// Whether a vertical probe at the point can meet the room at all: the
// point must lie over the root box of its walkmesh's tree, give or take the
// small step a probe that found nothing retries after. Rooms elsewhere are
// passed over without probing them.
bool RoomMayLieUnder(const CQVSRoom& room, const Vector& point)
{
    constexpr float kRetrySlack = 0.01f;
    const CQVRoomSurfaceMesh* const mesh = room.GetWalkmesh();
    if (mesh == nullptr || mesh->GetNodes() == nullptr || mesh->GetRootNode() < 0 ||
        mesh->GetRootNode() >= mesh->GetNodeCount()) {
        return true;
    }
    const CQVAabbNode& root = mesh->GetNodes()[mesh->GetRootNode()];
    return point.x >= root.minimum.x - kRetrySlack && point.x <= root.maximum.x + kRetrySlack &&
           point.y >= root.minimum.y - kRetrySlack && point.y <= root.maximum.y + kRetrySlack;
}

} // namespace

// Rooms under points ---------------------------------------------------------

CQVSRoom* CQVSArea::FindRoomUnder(const Vector& point, std::int32_t* face) const
{
    const Vector top{point.x, point.y, point.z + kProbeReach};
    const Vector bottom{point.x, point.y, point.z - kProbeReach};
    for (const auto& room : m_rooms) {
        if (room->HasNoModel() || !RoomMayLieUnder(*room, point)) {
            continue;
        }
        CQVSurfaceHit query(CQVCollisionMesh::kAllMaterials);
        if (room->ProbeWalkCheck(query, top, bottom) != 0) {
            if (face != nullptr) {
                *face = query.face;
            }
            return room.get();
        }
    }
    if (face != nullptr) {
        *face = -1;
    }
    return nullptr;
}

std::int32_t CQVSArea::FindRoomIndexUnder(const Vector& point, std::int32_t anySurface) const
{
    const Vector top{point.x, point.y, point.z + kProbeReach};
    const Vector bottom{point.x, point.y, point.z - kProbeReach};
    for (std::int32_t index = 0; index < GetRoomCount(); ++index) {
        const CQVSRoom& room = *m_rooms[static_cast<std::size_t>(index)];
        if (room.HasNoModel()) {
            continue;
        }
        CQVSurfaceHit query(CQVCollisionMesh::kAllMaterials);
        const std::int32_t hit =
            anySurface != 0 ? room.ProbeAnySurface(query, top, bottom) : room.ProbeWalkCheck(query, top, bottom);
        if (hit != 0) {
            return index;
        }
    }
    return -1;
}

float CQVSArea::GetHeightAt(const Vector& point, std::int32_t nearestFace, CQVSRoom** room) const
{
    std::int32_t face = -1;
    CQVSRoom* const under = FindRoomUnder(point, &face);
    if (room != nullptr) {
        *room = under;
    }
    if (under == nullptr) {
        return 0.0f;
    }
    return nearestFace != 0 ? under->GetHeightOnFace(face, point.x, point.y)
                            : under->GetHeightAt(1, point.x, point.y, point.z);
}

// Straight walks -------------------------------------------------------------

void CQVSArea::IgnoreWalkersObject(IgnoreList& list) const
{
    if (m_currentWalker == nullptr) {
        return;
    }
    if (CQVSObject* const ignored = FindServerObject(m_currentWalker->ignoredObjectId)) {
        list.Add(ignored);
    }
}

std::int32_t CQVSArea::CheckStraightWalk(const Vector& from, const Vector& to, const float* radius, std::int32_t,
                                         CQVMoveContact* contact, float height)
{
    CQVSRoom* room = FindRoomUnder(from, nullptr);
    if (room == nullptr) {
        return kWalkNoRoom;
    }
    IgnoreList ignore;
    IgnoreWalkersObject(ignore);
    // A straight line enters each room a bounded number of times; the bound
    // ends a walk that rooms with inconsistent edges would hand back and
    // forth.
    const std::int32_t maxRoomSteps = 4 * GetRoomCount() + 1;
    Vector current = from;
    for (std::int32_t step = 0; step < maxRoomSteps; ++step) {
        Vector partStart;
        Vector partEnd;
        float lowest = 0.0f;
        float highest = 0.0f;
        std::int32_t edge = -1;
        if (room->WalkSurface(current, to, partStart, partEnd, lowest, highest, edge) != 1) {
            return kWalkWall;
        }
        const float bandLow = lowest - kBandMargin;
        const float bandHigh = highest + height + kBandMargin;
        if (room->TestCylinderMove(partStart, partEnd, &bandLow, &bandHigh, radius, contact) == 0) {
            return kWalkWall;
        }
        ObjectId blocker = kInvalidObjectId;
        if (TestLineAgainstObjects(partStart, partEnd, &blocker, &ignore, 0, bandLow - kObjectBandMargin,
                                   bandHigh + kObjectBandMargin, *radius, contact, 0) == 0) {
            return kWalkObject;
        }
        if (m_currentWalker == nullptr) {
            return kWalkCreature;
        }
        if (m_currentWalker->skipCreatureTest == 0 &&
            (*radius <= 0.0f ||
             CheckCreatureClearance(partStart, partEnd, m_currentWalker, 0, 0, nullptr, 1, contact) == 0)) {
            return kWalkCreature;
        }
        if (ReachedInGround(partEnd, to)) {
            return kWalkReached;
        }
        CQVSRoom* const next = GetRoom(room->GetEdgeTransition(edge));
        if (next == nullptr || next->HasNoModel()) {
            return kWalkNoRoom;
        }
        room = next;
        current = partEnd;
    }
    return kWalkWall;
}

// Creatures in the way -------------------------------------------------------

std::int32_t CQVSArea::CanIgnoreBlocker(const CQVSCreature& candidate, const Vector& from, float combinedRadius,
                                        const CQVSPathSearch& walker, ObjectId* blocker,
                                        std::int32_t targetExemption)
{
    // A creature on the walker's own start blocks whatever it stands next
    // to: stepping off the start would walk through it.
    if ((candidate.GetPosition() - from).Magnitude() <= combinedRadius) {
        return 1;
    }
    if (blocker != nullptr) {
        *blocker = candidate.GetId();
    }
    if (targetExemption == 0) {
        return 1;
    }
    const CQVSCreature* const target = FindServerCreature(walker.targetId);
    if (target == nullptr) {
        return 1;
    }
    const float together =
        candidate.GetPathSearch().creaturePersonalSpace + target->GetPathSearch().creaturePersonalSpace;
    return DistanceXY(candidate.GetPosition(), target->GetPosition()) < together ? 0 : 1;
}

void CQVSArea::FillCreatureContact(CQVMoveContact* contact, const Vector& from, const Vector& to,
                                   const Vector& blockerPosition, float combinedRadius, ObjectId blocker)
{
    if (contact == nullptr) {
        return;
    }
    Vector first;
    Vector second;
    if (SegmentCircleCrossings(blockerPosition, from, to, first, second, combinedRadius) == 0) {
        return;
    }
    const Vector stop = first;
    const Vector normal = (stop - blockerPosition).Normalized();
    contact->kind = CQVMoveContact::kKindContact;
    contact->stopPoint = stop;
    contact->contactNormal = normal;
    contact->contactStart = stop + Vector{normal.y, -normal.x, -normal.z};
    contact->contactEnd = stop + Vector{-normal.y, normal.x, normal.z};
    contact->faceNormal = normal;
    contact->object = blocker;
    contact->contactClass = CQVMoveContact::kClassEdge;
}

std::int32_t CQVSArea::CheckCreatureClearance(const Vector& from, const Vector& to, CQVSPathSearch* walker,
                                              std::int32_t, std::int32_t, ObjectId* blocker,
                                              std::int32_t targetExemption, CQVMoveContact* contact)
{
    if (from == to) {
        return 1;
    }
    if (walker == nullptr) {
        return 0;
    }
    const GroundSegment segment(from, to);
    std::int32_t index = 0;
    if (FindObjectIndexByX(index, segment.MinX() - kCreatureSearchMargin) != 0) {
        for (std::size_t at = static_cast<std::size_t>(index); at < m_objects.size(); ++at) {
            CQVSObject* const object = FindServerObject(m_objects[at]);
            if (object == nullptr || object->GetPosition().x > segment.MaxX() + kCreatureSearchMargin) {
                break;
            }
            CQVSCreature* const candidate = object->AsServerCreature();
            if (candidate == nullptr) {
                continue;
            }
            const float radius =
                walker->creaturePersonalSpace + kCreatureRadiusMargin + candidate->GetPathSearch().creaturePersonalSpace;
            const Vector& position = candidate->GetPosition();
            const bool cuts = segment.CutBy(position, radius);
            // Only creatures in the way are asked who they are: most of the
            // window's creatures stand clear of the segment.
            const ObjectId id = candidate->GetId();
            if (!cuts || id == walker->ownerId || id == walker->targetId || id == walker->ignoredCreatureId ||
                candidate->IsDead() != 0 || CQVSCreature::IsDownedPartyMember(candidate) != 0) {
                continue;
            }
            if (CanIgnoreBlocker(*candidate, from, radius, *walker, blocker, targetExemption) == 0) {
                continue;
            }
            if (!segment.IsVertical()) {
                FillCreatureContact(contact, from, to, position, radius, id);
                if (blocker != nullptr) {
                    *blocker = id;
                }
            }
            return 0;
        }
    }
    if (blocker != nullptr) {
        *blocker = kInvalidObjectId;
    }
    return 1;
}

// Standing -------------------------------------------------------------------

std::int32_t CQVSArea::CanStandAt(const Vector& point, CQVSPathSearch* walker)
{
    m_currentWalker = walker;
    if (walker == nullptr) {
        return 0;
    }
    const Vector start{point.x - kStandHalfWidth, point.y - kStandHalfWidth, point.z - kStandHalfHeight};
    const Vector end{point.x + kStandHalfWidth, point.y + kStandHalfWidth, point.z + kStandHalfHeight};
    const float bandLow = point.z - kBandMargin;
    const float bandHigh = point.z - kBandMargin + walker->height + kBandMargin;
    CQVSRoom* room = FindRoomUnder(start, nullptr);
    if (room == nullptr) {
        return 0;
    }
    Vector current = start;
    Vector partStart = start;
    for (std::int32_t step = 0; step <= 4 * GetRoomCount(); ++step) {
        Vector partEnd;
        std::int32_t edge = -1;
        room->GetWalkmesh()->ClipSegmentToPerimeter(current, end, partStart, partEnd, edge);
        if (room->TestCylinderMove(partStart, partEnd, &bandLow, &bandHigh, &walker->personalSpace, nullptr) == 0) {
            return 0;
        }
        if (ReachedInGround(partEnd, end) || (partEnd.x == current.x && partEnd.y == current.y)) {
            break;
        }
        CQVSRoom* const next = GetRoom(room->GetEdgeTransition(edge));
        if (next == nullptr || next->HasNoModel()) {
            return 0;
        }
        room = next;
        current = partEnd;
    }
    IgnoreList ignore;
    IgnoreWalkersObject(ignore);
    ObjectId blocker = kInvalidObjectId;
    if (TestLineAgainstObjects(partStart, end, &blocker, &ignore, 0, bandLow, bandHigh, walker->personalSpace,
                               nullptr, 0) == 0) {
        return 0;
    }
    return CheckCreatureClearance(start, end, walker, 0, 0, nullptr, 0, nullptr);
}

float CQVSArea::SampleHeight(float x, float y, float lastHeight) const
{
    CQVSRoom* room = nullptr;
    const Vector probe{x, y, lastHeight};
    std::int32_t face = -1;
    room = FindRoomUnder(probe, &face);
    return room != nullptr ? room->GetHeightAt(1, x, y, lastHeight) : 0.0f;
}

bool CQVSArea::ObjectStandsOn(const Vector& point, const CQVSPathSearch& walker)
{
    const Vector start{point.x - kStandHalfWidth, point.y - kStandHalfWidth, point.z};
    const Vector end{point.x + kStandHalfWidth, point.y + kStandHalfWidth, point.z};
    ObjectId blocker = kInvalidObjectId;
    return TestLineAgainstObjects(start, end, &blocker, nullptr, 0, point.z, point.z + walker.height,
                                  walker.personalSpace, nullptr, 0) == 0;
}

bool CQVSArea::VisitRingSamples(const Vector& point, float step, float limit,
                                const std::function<bool(float, float)>& visit)
{
    for (float half = kFirstRingHalfSize; half < limit; half += step) {
        const int rowSteps = StepsWithin(2.0f * half, step);
        for (int i = 0; i <= rowSteps; ++i) {
            const float x = point.x - half + static_cast<float>(i) * step;
            if (visit(x, point.y - half) || visit(x, point.y + half)) {
                return true;
            }
        }
        const int columnSteps = StepsWithin(2.0f * half - 2.0f * step, step);
        for (int i = 0; i <= columnSteps; ++i) {
            const float y = point.y - half + step + static_cast<float>(i) * step;
            if (visit(point.x - half, y) || visit(point.x + half, y)) {
                return true;
            }
        }
    }
    return false;
}

std::int32_t CQVSArea::FindStandingSpotNear(const Vector& point, CQVSPathSearch* walker, std::int32_t reachable,
                                            Vector& out, float limit)
{
    out = point;
    if (point == Vector() || walker == nullptr) {
        return 0;
    }
    limit = BoundedSearchLimit(limit);
    m_currentWalker = walker;
    const Vector floor{point.x, point.y, GetHeightAt(point, 1)};
    if (CanStandAt(floor, walker) != 0) {
        out = floor;
        return 1;
    }
    if (reachable != 0 && (IsWalkableAt(floor.x, floor.y, floor.z) == 0 || ObjectStandsOn(floor, *walker))) {
        reachable = 0;
    }
    if (limit <= 1.0f) {
        return 0;
    }
    const float step = SearchStep(*walker);
    float lastHeight = floor.z;
    const auto tryAt = [&](float x, float y) {
        lastHeight = SampleHeight(x, y, lastHeight);
        const Vector sample{x, y, lastHeight};
        if (CanStandAt(sample, walker) == 0) {
            return false;
        }
        if (reachable != 0) {
            const std::int32_t walk = CheckStraightWalk(sample, floor, &walker->personalSpace, 0, nullptr, walker->height);
            ObjectId blocker = kInvalidObjectId;
            if ((walk != kWalkReached && walk != kWalkCreature) ||
                TestLineAgainstObjects(sample, floor, &blocker, nullptr, 0, std::min(sample.z, floor.z) - kBandMargin,
                                       std::max(sample.z, floor.z) + walker->height, walker->personalSpace, nullptr,
                                       0) == 0) {
                return false;
            }
        }
        out = sample;
        return true;
    };
    if (VisitRingSamples(point, step, limit, tryAt)) {
        return 1;
    }
    out = point;
    return 0;
}

std::int32_t CQVSArea::FindPlacement(const Vector& point, CQVSPathSearch* walker, float limit, Vector& out)
{
    if (FindStandingSpotNear(point, walker, 0, out, limit) != 0) {
        return kPlacementFound;
    }
    if (point.IsFinite() && FindRoomUnder(point, nullptr) != nullptr) {
        out = point;
        return kPlacementNearest;
    }
    out = Vector{-1.0f, -1.0f, -1.0f};
    return kPlacementNone;
}

std::int32_t CQVSArea::FindStandingSpotAlong(const Vector& point, const Vector& offset, CQVSPathSearch* walker,
                                             std::int32_t reachable, Vector& out, float limit)
{
    out = point;
    if (walker == nullptr) {
        return 0;
    }
    m_currentWalker = walker;
    Vector candidate = point + offset;
    candidate.z = SampleHeight(candidate.x, candidate.y, point.z);
    if (CanStandAt(candidate, walker) != 0) {
        out = candidate;
        return 1;
    }
    if (reachable != 0 &&
        (IsWalkableAt(candidate.x, candidate.y, candidate.z) == 0 || ObjectStandsOn(candidate, *walker))) {
        reachable = 0;
    }
    const Vector along = Vector{offset.x, offset.y, 0.0f}.Normalized();
    const Vector across{along.y, -along.x, 0.0f};
    const float step = SearchStep(*walker);
    limit = BoundedSearchLimit(limit);
    for (float reach = step; reach < limit; reach += step) {
        const int rows = static_cast<int>((reach + 0.01f) / step);
        for (int i = -rows; i <= rows; ++i) {
            Vector sample = point + along * static_cast<float>(rows) + across * static_cast<float>(i);
            sample.z = SampleHeight(sample.x, sample.y, point.z);
            if (CanStandAt(sample, walker) == 0) {
                continue;
            }
            if (reachable != 0) {
                const float low = std::min(point.z, sample.z);
                ObjectId blocker = kInvalidObjectId;
                if (TestLineAgainstObjects(point, sample, &blocker, nullptr, 0, low - kBandMargin, low + walker->height,
                                           walker->personalSpace, nullptr, 0) == 0) {
                    continue;
                }
            }
            out = sample;
            return 1;
        }
    }
    return FindStandingSpotNear(point, walker, reachable, out, limit);
}

Vector CQVSArea::FindPointAwayFrom(const Vector& centre, const Vector& threat, CQVSPathSearch* walker,
                                   float distance)
{
    const Vector toward = (threat - centre).Normalized();
    Vector best = centre;
    float bestScore = 0.0f;
    if (walker == nullptr) {
        return best;
    }
    for (int i = 0; i < kAwayDirections; ++i) {
        const float angle = static_cast<float>(i) * kAwayStep;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        const Vector offset{(toward.x * c + toward.y * s) * distance, (toward.y * c - toward.x * s) * distance, 0.0f};
        Vector candidate = centre + offset;
        if ((threat - candidate).Magnitude() < distance) {
            candidate = centre + offset * 2.0f;
        }
        m_currentWalker = walker;
        const auto walks = [&](const Vector& to) {
            return CheckStraightWalk(centre, to, &walker->personalSpace, 0, nullptr, walker->height) == kWalkReached;
        };
        bool scored = walks(candidate);
        if (!scored) {
            float fraction = 1.0f;
            for (int halving = 0; halving < kAwayHalvings; ++halving, fraction *= 0.5f) {
                const Vector shorter = centre + offset * fraction;
                if (walks(shorter)) {
                    candidate = shorter;
                    scored = (shorter - threat).Magnitude() >= (centre - threat).Magnitude();
                    break;
                }
            }
        }
        if (!scored) {
            continue;
        }
        const float score = (candidate - threat).Magnitude() * kAwayWeights[i];
        if (score >= bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

// Clearing a box ---------------------------------------------------------------

void CQVSArea::MoveCreaturesOutOfBox(const Vector& centre, const Vector& minimum, const Vector& maximum,
                                     ObjectId owner, std::int32_t useOwnersPoint)
{
    std::int32_t index = 0;
    if (FindObjectIndexByX(index, minimum.x - kBoxMargin) == 0) {
        index = 0;
    }
    // The creatures near the box, taken before any of them moves: a move
    // reorders the object list.
    std::vector<CQVSCreature*> nearBox;
    for (std::size_t at = static_cast<std::size_t>(index); at < m_objects.size(); ++at) {
        CQVSCreature* const creature = FindServerCreature(m_objects[at]);
        if (creature == nullptr) {
            continue;
        }
        const Vector& position = creature->GetPosition();
        if (position.x >= maximum.x + kBoxMargin) {
            break;
        }
        if (position.y > minimum.y - kBoxMargin && position.y < maximum.y + kBoxMargin) {
            nearBox.push_back(creature);
        }
    }
    CQVSObject* const ownerObject = FindServerObject(owner);
    for (CQVSCreature* const creature : nearBox) {
        const Vector position = creature->GetPosition();
        CQVSPathSearch& walker = creature->GetPathSearch();
        if (CanStandAt(position, &walker) != 0) {
            continue;
        }
        Vector target;
        if (useOwnersPoint != 0) {
            if (const CQVSDoor* const door = ownerObject != nullptr ? ownerObject->AsServerDoor() : nullptr) {
                target = door->GetNearestUsePoint(position, 0);
            } else if (const CQVSPlaceable* const placeable =
                           ownerObject != nullptr ? ownerObject->AsServerPlaceable() : nullptr) {
                target = placeable->GetNearestUsePoint(position);
            }
        } else {
            target = position + (position - centre).Normalized();
        }
        Vector spot;
        if (FindStandingSpotNear(target, &walker, 0, spot, kMoveOutLimit) != 0) {
            creature->SetPosition(spot);
        }
    }
}
