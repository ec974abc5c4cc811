// The area's questions about straight lines: whether a line is clear of
// doors, placeables and room walkmeshes, which of them it hits first,
// whether a door it hits can be seen through, which door a step crosses,
// and what surface lies under a point. Doors and placeables are found
// through the blocking boxes their walkmeshes register; a box the line
// meets is confirmed by sweeping a thin cylinder along the line through the
// object's own walkmesh.

#include <algorithm>
#include <limits>

#include "exobase/GeometricQueries.h"
#include "resources/C2DA.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ServerTime.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/world/CQVCollisionMesh.h"
#include "server/world/CQVRoomSurfaceMesh.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSRoom.h"

namespace {

// Lines of sight are swept this thin, so that only the boxes they cross are
// examined.
constexpr float kSightRadius = 0.001f;
// Door crossings are looked for half a unit above the ground.
constexpr float kDoorCrossingLift = 0.5f;
// Sound lost to each obstacle of a line, and how far past a hit the next
// test starts.
constexpr float kWallObstruction = 0.4f;
constexpr float kPlaceableObstruction = 0.4f;
constexpr float kDoorObstruction = 0.55f;
constexpr float kObstructionStep = 0.1f;
// The elapsed time is cut down to whole milliseconds before it is compared, so the limit is passed
// once 100 ms have gone by.
constexpr std::uint64_t kObstructionBudgetMs = 99;

// Whether the door's appearance row blocks sight; a row without the cell
// blocks.
bool DoorBlocksSight(const CQVSDoor& door)
{
    // A nonzero appearance picks the row of the door types table; at zero the generic type picks a
    // row of the generic doors table instead.
    const bool typed = door.appearance != 0;
    const C2DA* const table = GetRulesTable(typed ? CQVRulesTableSet::DoorTypes : CQVRulesTableSet::GenericDoors);
    // Blocking is the default: it stands when the table is missing as well, so a door without data
    // is never looked through.
    std::int32_t blocks = 1;
    if (table != nullptr) {
        table->GetInt(typed ? door.appearance : door.genericType, CExoText("BlockSight"), blocks);
    }
    return blocks != 0;
}

// Whether the box lies within the ground rectangle and meets the height
// band (a box lies outside the band when its bottom is above both values or
// its top below both).
bool BoxMeetsLine(const CQVArea::BlockingBox& box, const Vector& low, const Vector& high, float bandLow,
                  float bandHigh)
{
    // The comparisons are strict, so a box that only touches the rectangle's edge still counts as
    // met.
    if (box.maximum.x < low.x || box.minimum.x > high.x || box.maximum.y < low.y || box.minimum.y > high.y) {
        return false;
    }
    // Testing against both values lets the band come in either order. With a band given as 2 and
    // 1, a box from 1.5 to 3 is not above, since 1.5 is under 2, and not below, so it meets the
    // band.
    const bool above = box.minimum.z > bandLow && box.minimum.z > bandHigh;
    const bool below = box.maximum.z < bandLow && box.maximum.z < bandHigh;
    return !above && !below;
}

} // namespace

// Sweeps the line through one object's own walkmesh. Callers read nonzero as clear and 0 as a
// contact, so an id that finds no object, or one that is neither door nor placeable, counts as
// blocking.
std::int32_t CQVSArea::TestObjectWalkmesh(ObjectId id, const Vector& from, const Vector& to, CQVMoveContact* contact,
                                          float bandLow, float bandHigh, float radius)
{
    CQVSObject* const object = FindServerObject(id);
    if (object == nullptr) {
        return 0;
    }
    if (const CQVSDoor* const door = object->AsServerDoor()) {
        return door->TestCylinderMove(from, to, contact, bandLow, bandHigh, radius);
    }
    if (const CQVSPlaceable* const placeable = object->AsServerPlaceable()) {
        return placeable->TestCylinderMove(from, to, contact, bandLow, bandHigh, radius);
    }
    return 0;
}

// Answers 1 when the line is clear and 0 when something blocks it. The loop does not stop at a
// hit, so blocker and contact end up with the last entry hit in list order, which need not be the
// nearest. With retest 1 a see-through door can leave its id in blocker although the answer is 1,
// so read the answer first.
std::int32_t CQVSArea::TestLineAgainstObjects(const Vector& from, const Vector& to, ObjectId* blocker,
                                              IgnoreList* ignore, std::int32_t retest, float bandLow,
                                              float bandHigh, float radius, CQVMoveContact* contact,
                                              std::int32_t closedDoorsOnly)
{
    // The rectangle is widened by the radius to catch boxes the cylinder only grazes: a line from
    // (0,0) to (10,0) with radius 0.5 covers x -0.5 to 10.5 and y -0.5 to 0.5. The z values here
    // are not used; height is judged by the band alone.
    const Vector low{std::min(from.x, to.x) - radius, std::min(from.y, to.y) - radius, 0.0f};
    const Vector high{std::max(from.x, to.x) + radius, std::max(from.y, to.y) + radius, 0.0f};
    std::int32_t result = 1;
    for (std::int32_t index = 0; index < GetBlockingBoxCount(); ++index) {
        const ObjectId id = GetBlockingBoxId(index);
        CQVSObject* const object = FindServerObject(id);
        // An entry whose object is gone is tested in both modes; its test
        // finds no walkmesh to sweep and reports a contact.
        if (closedDoorsOnly != 0 && object != nullptr) {
            const CQVSDoor* const door = object->AsServerDoor();
            if (door == nullptr || door->GetOpenState() != CQVSDoor::kStateClosed) {
                continue;
            }
        }
        // The walkmesh sweep comes last, so it runs only for entries whose box is met and which
        // are not ignored.
        if (!BoxMeetsLine(GetBlockingBox(index), low, high, bandLow, bandHigh) ||
            IsInIgnoreList(object, ignore) != 0 ||
            TestObjectWalkmesh(id, from, to, contact, bandLow, bandHigh, radius) != 0) {
            continue;
        }
        // The id has to be stored before the retest below, which reads it to learn which door to
        // look past.
        if (blocker != nullptr) {
            *blocker = id;
        }
        if (contact != nullptr) {
            contact->object = id;
        }
        if (retest == 1) {
            // The AND keeps an earlier 0. With see-through doors A and B in list order, the retest
            // for A meets B and gives 0; the one for B then has both on the ignore list and gives
            // 1, but the line stays blocked.
            result &= RetestLinePastSeeThroughObject(from, to, blocker, ignore, bandLow, bandHigh, radius);
        } else {
            result = 0;
        }
    }
    return result;
}

// Decides whether a line stopped by the object in blocker is clear once that object is looked
// past. Only a door that does not block sight qualifies, and an ignore list is required, since the
// second test would otherwise hit the same door again. The door stays on the caller's list
// afterwards.
std::int32_t CQVSArea::RetestLinePastSeeThroughObject(const Vector& from, const Vector& to, ObjectId* blocker,
                                                      IgnoreList* ignore, float bandLow, float bandHigh,
                                                      float radius)
{
    if (blocker == nullptr || *blocker == kInvalidObjectId) {
        return 0;
    }
    CQVSObject* const object = FindServerObject(*blocker);
    CQVSDoor* const door = object != nullptr ? object->AsServerDoor() : nullptr;
    if (door == nullptr || ignore == nullptr || DoorBlocksSight(*door)) {
        return 0;
    }
    // Only one see-through door is looked past: a second one behind it,
    // tested without retest, blocks.
    ignore->Add(door);
    // The whole line is tested again, not just the part behind the door. Retest 0 ends the
    // recursion here, and a new obstacle replaces the door's id in blocker.
    return TestLineAgainstObjects(from, to, blocker, ignore, 0, bandLow, bandHigh, radius, nullptr, 0);
}

std::int32_t CQVSArea::TestSegmentAgainstObjects(const Vector& from, const Vector& to, CQVMoveContact* contact,
                                                 std::int32_t closedDoorsOnly, float bandLow, float bandHigh,
                                                 float radius)
{
    ObjectId blocker = kInvalidObjectId;
    // The id is dropped here; a caller learns which object was hit from the contact record's
    // object field.
    return TestLineAgainstObjects(from, to, &blocker, nullptr, 0, bandLow, bandHigh, radius, contact,
                                  closedDoorsOnly);
}

// Unlike the test against all objects, this one skips entries whose object is gone and settles the
// answer at the first door hit in list order.
std::int32_t CQVSArea::TestSegmentAgainstDoors(const Vector& from, const Vector& to, ObjectId* blocker,
                                               IgnoreList* ignore, std::int32_t retest, float bandLow,
                                               float bandHigh, float radius)
{
    const Vector low{std::min(from.x, to.x) - radius, std::min(from.y, to.y) - radius, 0.0f};
    const Vector high{std::max(from.x, to.x) + radius, std::max(from.y, to.y) + radius, 0.0f};
    for (std::int32_t index = 0; index < GetBlockingBoxCount(); ++index) {
        const ObjectId id = GetBlockingBoxId(index);
        CQVSObject* const object = FindServerObject(id);
        if (object == nullptr || object->AsServerDoor() == nullptr ||
            !BoxMeetsLine(GetBlockingBox(index), low, high, bandLow, bandHigh) ||
            IsInIgnoreList(object, ignore) != 0 ||
            TestObjectWalkmesh(id, from, to, nullptr, bandLow, bandHigh, radius) != 0) {
            continue;
        }
        if (blocker != nullptr) {
            *blocker = id;
        }
        if (retest != 1) {
            return 0;
        }
        // The retest needs an id to read and a list to add to, so local ones stand in when the
        // caller passed none.
        ObjectId hit = id;
        IgnoreList temporary;
        const std::int32_t clear = RetestLinePastSeeThroughObject(from, to, &hit, ignore != nullptr ? ignore : &temporary,
                                                                  bandLow, bandHigh, radius);
        if (blocker != nullptr) {
            *blocker = hit;
        }
        // Returning at the first door is enough, because the retest goes over all boxes again. It
        // includes placeables, so the blocker reported with a 0 may be a placeable.
        return clear;
    }
    return 1;
}

// Tests the objects first and the rooms after them, answering 1 only when both are clear. An
// object hit ends the test at once unless testRoomsAfterObject is set.
std::int32_t CQVSArea::TestLineOfSight(const Vector& from, const Vector& to, Vector* hitPoint, ObjectId* blocker,
                                       ObjectId ignore1, ObjectId ignore2, std::int32_t lookPastSeeThrough,
                                       std::int32_t testRoomsAfterObject)
{
    IgnoreList ignore;
    for (const ObjectId id : {ignore1, ignore2}) {
        if (CQVSObject* const object = FindServerObject(id)) {
            ignore.Add(object);
        }
    }
    // The record keeps the contact of the last entry the sweep hit.
    CQVMoveContact contact;
    std::int32_t result = TestLineAgainstObjects(from, to, blocker, &ignore, lookPastSeeThrough,
                                                 std::min(from.z, to.z), std::max(from.z, to.z), kSightRadius,
                                                 &contact, 0);
    if (result == 0) {
        if (hitPoint != nullptr) {
            *hitPoint = contact.stopPoint;
        }
        if (testRoomsAfterObject == 0) {
            return 0;
        }
    }
    float nearest = std::numeric_limits<float>::max();
    for (const auto& room : m_rooms) {
        Vector hit;
        if (room->TestLineOfSight(&hit, from, to) != 0) {
            continue;
        }
        // Squared distances order the room hits just as well as true ones, so no root is taken.
        const Vector offset = hit - from;
        const float distance = DotProduct(offset, offset);
        if (distance < nearest) {
            nearest = distance;
            if (hitPoint != nullptr) {
                *hitPoint = hit;
            }
            // A room hit leaves blocker alone. A caller that set it to the invalid id beforehand
            // can tell by this that a room, not an object, stopped the line.
            result = 0;
        }
    }
    return result;
}

// Returns the first door in list order whose box the step meets and whose plane separates the two
// ends. The door's open state plays no part.
ObjectId CQVSArea::FindDoorCrossedBySegment(const Vector& from, const Vector& to)
{
    const Vector start{from.x, from.y, from.z + kDoorCrossingLift};
    const Vector end{to.x, to.y, to.z + kDoorCrossingLift};
    for (std::int32_t index = 0; index < GetBlockingBoxCount(); ++index) {
        const BlockingBox& box = GetBlockingBox(index);
        if (SegmentIntersectsBox(start, end, box.minimum, box.maximum) == kBoxMissed) {
            continue;
        }
        CQVSObject* const object = FindServerObject(GetBlockingBoxId(index));
        if (object == nullptr || object->AsServerDoor() == nullptr) {
            continue;
        }
        const Vector& facing = object->GetOrientation();
        // The sign of the dot product gives the side of the door. For a door at the origin facing
        // (0,1,0), a step from y -1 to y 1 gives -1 and 1 and crosses; one from y 1 to y 2 stays
        // in front, even if it clips the box. A point exactly on the plane counts as behind.
        const bool startInFront = DotProduct(facing, start - object->GetPosition()) > 0.0f;
        const bool endInFront = DotProduct(facing, end - object->GetPosition()) > 0.0f;
        if (startInFront != endInFront) {
            return object->GetId();
        }
    }
    return kInvalidObjectId;
}

std::int32_t CQVSArea::GetSurfaceMaterialAt(float x, float y, float z) const
{
    const CQVSRoom* const room = FindRoomUnder(Vector{x, y, z}, nullptr);
    // Where no room lies under the point the answer is 0, the same value a material number 0 would
    // give.
    return room != nullptr ? room->GetWalkmesh()->GetMaterialAt(x, y, z) : 0;
}

std::int32_t CQVSArea::IsWalkableAt(float x, float y, float z) const
{
    const CQVSRoom* const room = FindRoomUnder(Vector{x, y, z}, nullptr);
    const C2DA* const materials = SurfaceMaterialTable();
    if (room == nullptr || materials == nullptr) {
        return 0;
    }
    const std::int32_t material = room->GetWalkmesh()->GetWalkCheckMaterialAt(x, y, z);
    std::int32_t walk = 0;
    // A material whose cell cannot be read counts as not walkable, like a point without a room or
    // a missing table.
    return materials->GetInt(material, CExoText("Walk"), walk) && walk != 0 ? 1 : 0;
}

// Adds up the loss of each obstacle between two points by testing sight again from just behind
// each hit. A door and a wall give 0.55 + 0.4 = 0.95; a second wall brings 1.35, which is capped
// at 1.
float GetLineObstruction(const Vector& from, const Vector& to)
{
    if (from == to) {
        return 0.0f;
    }
    CServerExoApp* const server = GetServerExoApp();
    CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr;
    CQVSArea* const area = module != nullptr ? module->GetCurrentArea() : nullptr;
    if (area == nullptr) {
        return 0.0f;
    }
    const std::uint64_t began = ServerMicroseconds();
    Vector hit;
    ObjectId blocker = kInvalidObjectId;
    if (area->TestLineOfSight(from, to, &hit, &blocker, kInvalidObjectId, kInvalidObjectId, 0, 0) != 0) {
        return 0.0f;
    }
    float total = 0.0f;
    for (;;) {
        // An id still invalid after a blocked test means a room stopped the line, which counts as
        // a wall.
        if (blocker == kInvalidObjectId) {
            total += kWallObstruction;
        } else if (CQVSObject* const object = FindServerObject(blocker)) {
            total += object->AsServerPlaceable() != nullptr ? kPlaceableObstruction
                     : object->AsServerDoor() != nullptr    ? kDoorObstruction
                                                            : 0.0f;
        }
        if (total > 1.0f) {
            return 1.0f;
        }
        // Starting 0.1 further on keeps the next test from finding the same wall: a hit at x 3 on
        // the way to x 10 continues from 3.1. An object can be thicker than that, so its id is
        // also passed on to be ignored.
        const Vector start = hit + (to - hit).Normalized() * kObstructionStep;
        const ObjectId previous = blocker;
        // Without this reset a wall behind an object would be counted as that object again,
        // because a room hit does not write the id.
        blocker = kInvalidObjectId;
        // The clock is checked only after a further obstacle was found; when time is up, that
        // obstacle is left out of the total.
        if (area->TestLineOfSight(start, to, &hit, &blocker, previous, kInvalidObjectId, 0, 0) != 0 ||
            (ServerMicroseconds() - began) / 1000 > kObstructionBudgetMs) {
            return total;
        }
    }
}
