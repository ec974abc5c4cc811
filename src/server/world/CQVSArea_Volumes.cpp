// Which volumes of an area a step crosses or a point lies in, and which
// area transitions lead out of it: the enter and exit events of walking
// creatures come from the first two, routes across areas from the third.
#include <algorithm>

#include "server/app/CServerExoApp.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSEncounter.h"
#include "server/world/CQVSTrigger.h"

namespace {

// Linear search, run once for most objects a collector visits, so its cost grows with the length
// of the list passed in.
bool Listed(std::span<const ObjectId> ids, ObjectId id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

// The ids already in the list act as an exclusion set: they are neither looked up nor tested, and
// the result reports only new entries. With 5 listed and regions 5 and 7 both crossed, 7 is
// appended and the result is true; with region 5 alone it is false.
bool CQVSArea::CollectVolumesCrossedBySegment(const Vector& from, const Vector& to, std::vector<ObjectId>& ids)
{
    bool appended = false;
    for (const ObjectId id : m_regionObjects) {
        CQVSObject* const object = Listed(ids, id) ? nullptr : FindServerObject(id);
        if (object == nullptr) {
            continue;
        }
        bool crosses = false;
        if (const CQVSTrigger* const trigger = object->AsServerTrigger()) {
            crosses = trigger->SegmentCrossesShape(from, to) != 0;
        } else if (const CQVSAreaOfEffectObject* const effect = object->AsServerAreaOfEffect()) {
            crosses = effect->SegmentCrossesShape(from.x, from.y, to.x, to.y) != 0;
        } else if (const CQVSEncounter* const encounter = object->AsServerEncounter()) {
            crosses = encounter->SegmentCrossesGeometry(from, to) != 0;
        }
        if (crosses) {
            ids.push_back(id);
            appended = true;
        }
    }
    return appended;
}

// Skips listed ids as the segment test does, but also accepts doors and prunes the region list, so
// a call can change m_regionObjects even when it returns false.
bool CQVSArea::CollectVolumesContainingPoint(const Vector& point, std::vector<ObjectId>& ids)
{
    bool appended = false;
    ObjectId stale = kInvalidObjectId;
    for (const ObjectId id : m_regionObjects) {
        if (Listed(ids, id)) {
            continue;
        }
        CQVSObject* const object = FindServerObject(id);
        if (object == nullptr) {
            // Only remembered here, because erasing inside the range-for would invalidate its
            // iterators. A later missing id overwrites an earlier one, so a call drops at most
            // one: three missing ids take three calls.
            stale = id;
            continue;
        }
        bool inside = false;
        if (const CQVSTrigger* const trigger = object->AsServerTrigger()) {
            inside = trigger->ContainsPoint(point) != 0;
        } else if (const CQVSAreaOfEffectObject* const effect = object->AsServerAreaOfEffect()) {
            inside = effect->ContainsPoint(point.x, point.y, point.z) != 0;
        } else if (const CQVSEncounter* const encounter = object->AsServerEncounter()) {
            inside = encounter->ContainsPoint(point.x, point.y) != 0;
        }
        if (!inside) {
            if (const CQVSDoor* const door = object->AsServerDoor()) {
                inside = door->ContainsPoint(point.x, point.y) != 0;
            }
        }
        if (inside) {
            ids.push_back(id);
            appended = true;
        }
    }
    // An object gone from the world leaves the region list.
    const auto gone = std::find(m_regionObjects.begin(), m_regionObjects.end(), stale);
    if (stale != kInvalidObjectId && gone != m_regionObjects.end()) {
        m_regionObjects.erase(gone);
    }
    return appended;
}

// With a list given, each target area is taken once, through the first transition in m_objects
// order that leads there. With null nothing is marked, so two doors into one unmarked area count
// as 2 instead of 1.
std::int32_t CQVSArea::CollectExitTransitions(std::vector<ObjectId>* out, std::span<const ObjectId> excluded)
{
    std::int32_t count = 0;
    for (const ObjectId id : m_objects) {
        CQVSObject* const object = FindServerObject(id);
        if (object == nullptr) {
            continue;
        }
        CQVSArea* target = nullptr;
        if (const CQVSTrigger* const trigger = object->AsServerTrigger()) {
            if (trigger->isTransition != 0) {
                CServerExoApp* const server = GetServerExoApp();
                target = server != nullptr ? server->FindArea(trigger->GetTransitionTargetAreaId()) : nullptr;
            }
        } else if (CQVSDoor* const door = object->AsServerDoor()) {
            if (door->IsAreaTransition() != 0) {
                // A door names a destination object rather than an area, so the target is
                // whichever area that object is in; no object or no area leaves the door out.
                const CQVSObject* const destination = door->ResolveTransitionTarget();
                target = destination != nullptr ? destination->LookUpArea() : nullptr;
            }
        }
        // An excluded transition does not mark its target, so another one into the same area can
        // still be taken.
        if (target == nullptr || target->GetCrossAreaMark() != 0 || Listed(excluded, id)) {
            continue;
        }
        if (out != nullptr) {
            out->push_back(id);
            // The mark outlives this call and is not reset here; while it is set, later calls pass
            // over the area, counting calls included.
            target->SetCrossAreaMark(1);
        }
        ++count;
    }
    return count;
}
