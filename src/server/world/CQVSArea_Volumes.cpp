// Which trigger volumes of an area a step crosses or a point lies in: the
// enter and exit events of walking creatures come from these.
#include <algorithm>

#include "server/app/CServerExoApp.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSTrigger.h"

namespace {

bool Listed(const std::vector<ObjectId>& ids, ObjectId id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

CQVSTrigger* FindTrigger(ObjectId id)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const object = server != nullptr ? server->FindServerObject(id) : nullptr;
    return object != nullptr ? object->AsServerTrigger() : nullptr;
}

} // namespace

bool CQVSArea::CollectVolumesCrossedBySegment(const Vector& from, const Vector& to, std::vector<ObjectId>& ids)
{
    bool appended = false;
    for (const ObjectId id : m_regionObjects) {
        const CQVSTrigger* const trigger = Listed(ids, id) ? nullptr : FindTrigger(id);
        if (trigger != nullptr && trigger->SegmentCrossesShape(from, to) != 0) {
            ids.push_back(id);
            appended = true;
        }
    }
    return appended;
}

bool CQVSArea::CollectVolumesContainingPoint(const Vector& point, std::vector<ObjectId>& ids)
{
    bool appended = false;
    ObjectId stale = kInvalidObjectId;
    CServerExoApp* const server = GetServerExoApp();
    for (const ObjectId id : m_regionObjects) {
        if (Listed(ids, id)) {
            continue;
        }
        if (server == nullptr || server->FindServerObject(id) == nullptr) {
            stale = id;
            continue;
        }
        const CQVSTrigger* const trigger = FindTrigger(id);
        if (trigger != nullptr && trigger->ContainsPoint(point) != 0) {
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
