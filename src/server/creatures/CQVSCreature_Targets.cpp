// What a creature may act against: the target test, the targets around it
// that the touch interface cycles through, and the nearest enemy it sees.
#include <algorithm>
#include <cmath>
#include <vector>

#include "exobase/Quaternion.h"
#include "exobase/Vector.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CQVSPerceptionEntry.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"

namespace {

// Decides what a creature may act against and searches its area for such things. Both searches
// take the creature's own index in the area's object list from FindIndexInArea and walk outward
// from it, one step down and one step up in turn. CollectNearbyTargets filters with IsValidTarget
// and fills two sorted lists, while GetNearestSeenEnemy applies its own test and shrinks its range
// with each hit. A creature missing from its area's list finds nothing either way.
constexpr float kEyeHeight = 1.5f;
// The front cone: seen from 4 m behind the creature, 30 degrees either side.
constexpr float kConeApexBack = 4.0f;
constexpr float kConeCosine = 0.866f;
constexpr std::int32_t kTrapFriendReputation = 89;
constexpr std::int32_t kPlaceableHostileReputation = 11;

Vector Raised(const Vector& position)
{
    return Vector{position.x, position.y, position.z + kEyeHeight};
}

} // namespace

// Starts at the index found for the creature's x and walks up past neighbours that share that x.
// If this misses, a search of the whole list decides; -1 means the creature is not in it.
std::int32_t CQVSCreature::FindIndexInArea(const CQVSArea& area) const
{
    const std::vector<ObjectId>& objects = area.GetObjectIds();
    std::int32_t index = 0;
    if (area.FindObjectIndexByX(index, GetPosition().x) != 0) {
        for (std::size_t at = static_cast<std::size_t>(index); at < objects.size(); ++at) {
            if (objects[at] == GetId()) {
                return static_cast<std::int32_t>(at);
            }
            const CQVSObject* const object = FindServerObject(objects[at]);
            if (object == nullptr || object->GetPosition().x > GetPosition().x) {
                break;
            }
        }
    }
    const auto found = std::find(objects.begin(), objects.end(), GetId());
    return found != objects.end() ? static_cast<std::int32_t>(found - objects.begin()) : -1;
}

// hostile is reset first, so it stays 0 for rejected objects, doors and traps. Null is accepted
// and is no target.
std::int32_t CQVSCreature::IsValidTarget(CQVSObject* object, std::int32_t& hostile)
{
    hostile = 0;
    if (object == nullptr) {
        return 0;
    }
    if (CQVSCreature* const creature = object->AsServerCreature()) {
        if (creature->IsDead() != 0 || IsDownedPartyMember(creature) != 0) {
            return 0;
        }
        const CQVSPerceptionEntry* const entry = FindPerceptionEntry(creature->GetId());
        const bool seen = entry != nullptr && (entry->flags & CQVSPerceptionEntry::kSeen) != 0;
        // TestSight runs only when the perception list does not already mark the creature as seen,
        // so one not yet perceived can still pass.
        if (!seen && TestSight(*creature, 0) == 0) {
            return 0;
        }
        // The target's attitude toward this creature counts here; GetNearestSeenEnemy asks the
        // other way round.
        hostile = creature->GetAttitudeTo(GetId()) == kAttitudeHostile ? 1 : 0;
        return 1;
    }
    if (const CQVSTrigger* const trigger = object->AsServerTrigger()) {
        if (trigger->isTrap == 0) {
            return 0;
        }
        // A trap counts once detected, or undetected if it regards the creature above 89 or shares
        // its faction.
        return trigger->trap.HasDetected(GetId()) || trigger->GetReputationToward(GetId()) > kTrapFriendReputation ||
                       static_cast<std::int32_t>(trigger->faction) == GetFactionId()
                   ? 1
                   : 0;
    }
    if (const CQVSPlaceable* const placeable = object->AsServerPlaceable()) {
        if (placeable->useable == 0) {
            return 0;
        }
        hostile = placeable->hostile == 1 &&
                          placeable->GetReputationToward(GetId()) < kPlaceableHostileReputation
                      ? 1
                      : 0;
        return 1;
    }
    if (const CQVSDoor* const door = object->AsServerDoor()) {
        return door->GetOpenState() == 0 && door->isStatic == 0 ? 1 : 0;
    }
    return 0;
}

// Rebuilds all, ordered by angle from the facing, but only adds to front, ordered by distance.
// hostileRadius applies to what IsValidTarget reports as hostile, otherRadius to the rest.
void CQVSCreature::CollectNearbyTargets(std::vector<ObjectId>& front, std::vector<ObjectId>& all,
                                        float hostileRadius, float otherRadius)
{
    all.clear();
    const CQVSArea* const area = LookUpArea();
    const std::int32_t own = area != nullptr ? FindIndexInArea(*area) : -1;
    if (own < 0) {
        return;
    }
    const std::vector<ObjectId> objects = area->GetObjectIds();
    const Vector position = GetPosition();
    const Vector facing = GetOrientation();
    const Vector apex = position - kConeApexBack * facing;
    const float heading = HeadingDegreesOf(facing);
    std::vector<float> angles;
    // One zero per id already in front keeps both lists parallel. upper_bound goes past equal
    // values, so new ids land behind the old ones.
    std::vector<float> distances(front.size(), 0.0f);

    const auto consider = [&](ObjectId id) {
        CQVSObject* const object = FindServerObject(id);
        std::int32_t hostile = 0;
        if (IsValidTarget(object, hostile) == 0) {
            return;
        }
        const Vector offset = object->GetPosition() - position;
        const float distanceSquared = DistanceSquared(object->GetPosition(), position);
        const float radius = hostile != 0 ? hostileRadius : otherRadius;
        if (!(distanceSquared < radius * radius)) {
            return;
        }
        float angle = HeadingDegreesOf(offset) - heading;
        while (angle < 0.0f) {
            angle += 360.0f;
        }
        // The angle ends above -1 and at most 359: 359.5 becomes -0.5 and sorts ahead of 0.
        while (angle > 359.0f) {
            angle -= 360.0f;
        }
        const auto at = std::upper_bound(angles.begin(), angles.end(), angle);
        all.insert(all.begin() + (at - angles.begin()), id);
        angles.insert(at, angle);

        const Vector fromApex = (object->GetPosition() - apex).Normalized();
        // The apex behind the creature admits close targets at its side: one 2 m straight sideways
        // gives 4 / 4.47 = 0.89 and passes, one 3 m sideways gives 4 / 5 = 0.8 and fails. The
        // first test drops what lies behind the creature but still inside the cone.
        if (DotProduct(facing, offset) >= 0.0f && DotProduct(facing, fromApex) > kConeCosine) {
            const auto place = std::upper_bound(distances.begin(), distances.end(), distanceSquared);
            front.insert(front.begin() + (place - distances.begin()), id);
            distances.insert(place, distanceSquared);
        }
    };
    // Starting at step 1 leaves out the creature itself. The walk ends only when both directions
    // have run off the list, so no object is missed.
    for (std::int32_t step = 1;; ++step) {
        const std::int32_t down = own - step;
        const std::int32_t up = own + step;
        if (down < 0 && up >= static_cast<std::int32_t>(objects.size())) {
            break;
        }
        if (down >= 0) {
            consider(objects[static_cast<std::size_t>(down)]);
        }
        if (up < static_cast<std::int32_t>(objects.size())) {
            consider(objects[static_cast<std::size_t>(up)]);
        }
    }
}

ObjectId CQVSCreature::GetNearestSeenEnemy(ObjectId excluded, ObjectId reference, float maximum)
{
    CQVSArea* const area = LookUpArea();
    const std::int32_t own = area != nullptr ? FindIndexInArea(*area) : -1;
    if (own < 0 || !std::isfinite(maximum)) {
        return kInvalidObjectId;
    }
    const CQVSCreature* referenceCreature = nullptr;
    Vector from = GetPosition();
    if (reference != kInvalidObjectId) {
        referenceCreature = FindServerCreature(reference);
        from = referenceCreature != nullptr ? referenceCreature->GetPosition() : Vector{};
    }
    // With a reference creature, distance, eye point and attitude are taken from it, but the
    // perception list and the walk's starting index remain this creature's.
    const CQVSObject& judge = referenceCreature != nullptr ? *referenceCreature : *this;
    const Vector eye = Raised(from);
    const float ownRadius = GetPathSearch().personalSpace;
    const float ownX = GetPosition().x;
    const std::vector<ObjectId>& objects = area->GetObjectIds();
    const auto count = static_cast<std::int32_t>(objects.size());

    float best = maximum;
    ObjectId nearest = kInvalidObjectId;
    // Examines one object; false once the object lies farther along x than
    // the best distance, which ends the walk in its direction.
    const auto examine = [&](ObjectId id) {
        CQVSObject* const object = FindServerObject(id);
        if (object == nullptr) {
            return true;
        }
        CQVSCreature* const candidate = object->AsServerCreature();
        if (candidate != nullptr && candidate != this && id != excluded) {
            // The gap runs between the edges of the personal spaces: 10 m apart with 0.5 m each
            // gives 9 m.
            const float gap = Distance(from, candidate->GetPosition()) - ownRadius -
                              candidate->GetPathSearch().personalSpace;
            const CQVSPerceptionEntry* const entry = gap < best ? FindPerceptionEntry(id) : nullptr;
            if (entry != nullptr && (entry->flags & CQVSPerceptionEntry::kSeen) != 0 &&
                judge.GetAttitudeTo(id) == kAttitudeHostile && candidate->IsDead() == 0 &&
                candidate->IsIncapacitatedStub() == 0 && IsDownedPartyMember(candidate) == 0) {
                Vector hit;
                ObjectId blocker = kInvalidObjectId;
                // The sight line is traced last, only for candidates that passed every other test.
                if (area->TestLineOfSight(eye, Raised(candidate->GetPosition()), &hit, &blocker, GetId(), id, 1, 0) ==
                    1) {
                    best = gap;
                    nearest = id;
                }
            }
        }
        // Relies on the list being ordered by x: after a hit at 6 m, a direction closes at the
        // first object more than 6 m away along x.
        return std::fabs(object->GetPosition().x - ownX) <= best;
    };
    bool downOpen = own > 0;
    bool upOpen = own + 1 < count;
    for (std::int32_t step = 1; downOpen || upOpen; ++step) {
        if (downOpen) {
            const std::int32_t down = own - step;
            downOpen = examine(objects[static_cast<std::size_t>(down)]) && down > 0;
        }
        if (upOpen) {
            const std::int32_t up = own + step;
            upOpen = examine(objects[static_cast<std::size_t>(up)]) && up + 1 < count;
        }
    }
    return nearest;
}
