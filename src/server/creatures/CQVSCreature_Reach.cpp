// Where a creature must stand to reach another object and how far from it
// it may be, the reach of its body and weapon, and its walking and running
// speeds.
#include <algorithm>

#include "resources/C2DA.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"

namespace {

// What the ranges add to the personal space.
constexpr float kCreatureGap = 0.3f;
constexpr float kTriggerGap = 0.5f;
constexpr float kObjectGap = 0.75f;
constexpr float kPreciseUseRange = 0.1f;
constexpr float kCorpseGap = 5.0f;
// The body reach between two creatures: with the body flag from their
// personal spaces, else from their hit radii.
constexpr float kBodyReachGap = 0.5f + 0.2f;
constexpr float kHitRadiusReachGap = 1.6f;
constexpr float kOtherObjectReach = 1.5f;
constexpr float kWeaponReachGap = 0.5f;
constexpr float kShortRangedReach = 20.0f;
constexpr float kDefaultRangedReach = 30.0f;
constexpr float kSearchRangeGap = 2.0f;
// Speeds at or below this walk speed do not walk; runs are never slower
// than the floor.
constexpr float kSlowestWalk = 100.0f;
constexpr float kSlowestRun = 1000.0f;

// The "HITRADIUS" cell of the creature's appearance row; 0 when it cannot be
// read.
float HitRadiusOf(const CQVSCreature& creature)
{
    // A missing table and an unreadable cell both give 0, so the reach then rests on the fixed gap
    // and the other creature's radius.
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::Appearance);
    float radius = 0.0f;
    if (table == nullptr ||
        !table->GetFloatAt(creature.GetStatistics().Appearance_Type, GetRulesColumn(RulesColumn::Appearance_HITRADIUS), radius)) {
        return 0.0f;
    }
    return radius;
}

} // namespace

// Gives the point to walk to and the distance from it that is close enough. On a return of 0 the
// range already holds the personal space, but the point is left as the caller set it.
std::int32_t CQVSCreature::GetApproachPoint(ObjectId target, Vector& point, float& range, std::int32_t attackFlag)
{
    CQVSPathSearch& walker = GetPathSearch();
    range = walker.personalSpace;
    CQVSObject* const object = FindServerObject(target);
    if (object == nullptr || object->LookUpArea() == nullptr) {
        return 0;
    }
    // True after RequestApproach has stored this target. The id test keeps an invalid target from
    // matching an unset approachTargetId.
    const bool remembered = target != kInvalidObjectId && approachTargetId == target;
    CQVSArea* const ownArea = LookUpArea();
    const auto canStandAt = [&](const Vector& spot) {
        return ownArea != nullptr && ownArea->CanStandAt(spot, &walker) == 1;
    };
    point = object->GetPosition();
    if (CQVSCreature* const creature = object->AsServerCreature()) {
        const float base = remembered ? approachRange : walker.creaturePersonalSpace;
        // The sum covers both bodies and the gap: spaces of 0.6 and 0.6 give 1.5. For a remembered
        // target approachRange replaces this creature's own share.
        range = creature->GetPathSearch().creaturePersonalSpace + base + kCreatureGap;
    } else if (CQVSTrigger* const trigger = object->AsServerTrigger()) {
        // A transition keeps the object's position and the plain personal space set above.
        if (trigger->isTransition == 0) {
            trigger->GetNearestEdgePoint(GetPosition(), point);
            range = walker.personalSpace + kTriggerGap;
        }
    } else if (CQVSPlaceable* const placeable = object->AsServerPlaceable()) {
        point = placeable->GetNearestUsePoint(GetPosition());
        // The close range of 0.1 needs a spot where the creature can stand, otherwise it could
        // never get that near. Attacks do not use it.
        const bool precise = attackFlag == 0 && placeable->preciseUse != 0 && canStandAt(point);
        range = precise ? kPreciseUseRange : walker.personalSpace + kObjectGap;
        if (placeable->isCorpse != 0) {
            // Added on top of either range, so a corpse with precise use ends at 5.1.
            range += kCorpseGap;
        }
    } else if (CQVSDoor* const door = object->AsServerDoor()) {
        point = door->GetNearestUsePoint(GetPosition(), 0);
        // The use point gets its height from the door's own area, which was checked for null
        // above. This comes before canStandAt tests the point.
        point.z = object->LookUpArea()->GetHeightAt(point, 1);
        if (remembered) {
            range = approachRange + walker.personalSpace;
        } else if (door->preciseUse != 0 && attackFlag == 0 && door->lock.locked != 0 && canStandAt(point)) {
            range = kPreciseUseRange;
        } else {
            range = walker.personalSpace + kObjectGap;
        }
    }
    return 1;
}

// The distance between two positions at which the target is in reach, 0 if it does not exist. With
// the body flag, spaces of 0.6 and 0.6 give 1.9; without it, hit radii of 0.5 and 0.5 give 2.6.
float CQVSCreature::GetReachTo(ObjectId target, std::int32_t bodyFlag)
{
    CQVSObject* const object = FindServerObject(target);
    if (object == nullptr) {
        return 0.0f;
    }
    if (const CQVSCreature* const creature = object->AsServerCreature()) {
        if (bodyFlag != 0) {
            return GetPathSearch().creaturePersonalSpace + creature->GetPathSearch().creaturePersonalSpace +
                   kBodyReachGap;
        }
        return HitRadiusOf(*this) + kHitRadiusReachGap + HitRadiusOf(*creature);
    }
    if (object->AsServerDoor() != nullptr || object->AsServerPlaceable() != nullptr) {
        Vector point = object->GetPosition();
        float range = 0.0f;
        // The result is not tested, since the range is set even on failure; an object outside an
        // area then gives the personal space alone.
        GetApproachPoint(target, point, range, 0);
        return range;
    }
    return kOtherObjectReach;
}

// A ranged weapon in the right hand decides the range without looking at the target. An empty
// hand, an unreadable base item or a melee weapon uses the reach plus 0.5.
float CQVSCreature::GetAttackRange(ObjectId target, std::int32_t bodyFlag, std::int32_t shortRange)
{
    const CQVSItem* const weapon = GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand);
    const CQVBaseItemEntry* const baseItem = weapon != nullptr ? weapon->GetBaseItemRow() : nullptr;
    if (baseItem == nullptr || baseItem->RangedWeapon == 0) {
        return GetReachTo(target, bodyFlag) + kWeaponReachGap;
    }
    if (shortRange != 0) {
        return kShortRangedReach;
    }
    // A maximum of 0 in the base item row counts as not given and yields 30.
    return baseItem->MaxAttackRange != 0.0f ? baseItem->MaxAttackRange : kDefaultRangedReach;
}

float CQVSCreature::GetAttackSearchRange(ObjectId target, std::int32_t bodyFlag, std::int32_t shortRange)
{
    return GetAttackRange(target, bodyFlag, shortRange) + kSearchRangeGap;
}

float CQVSCreature::GetWalkSpeed() const
{
    // The rate is scaled by 1000, so a rate of 1.75 with a factor of 1 gives 1750. A result of
    // exactly 100 still counts as not walking.
    const float speed = GetStatistics().WalkRate * 1000.0f * GetMovementRateFactor();
    if (speed <= kSlowestWalk) {
        return 0.0f;
    }
    // In stealth the creature walks at the pace its client copy shows.
    float rate = 0.0f;
    const CServerClientLink* const link = GetServerClientLink();
    if (HasActivityFlag(kActivityStealth) && link != nullptr &&
        link->GetClientCreatureWalkRate(ServerToClientObjectId(GetId()), rate)) {
        // The client's rate is scaled by 1000 but not by the movement factor. If the client gives
        // no rate, the speed worked out above is used.
        return rate * 1000.0f;
    }
    return speed;
}

float CQVSCreature::GetRunSpeed() const
{
    // The floor applies after the factor: a rate of 5.4 slowed to a tenth would be 540 and is
    // raised to 1000.
    return std::max(GetStatistics().RunRate * 1000.0f * GetMovementRateFactor(), kSlowestRun);
}
