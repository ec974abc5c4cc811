// What a creature the player leads does when its combat round ends: it
// keeps at a target that is still hostile and within reach, turns to the
// nearest hostile creature when its target went down, or stands down.
#include <limits>

#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CQVSObject_ActionSupport.h"
#include "server/world/CQVSArea.h"

namespace {

// The stance of a creature out of combat.
constexpr std::int32_t kIdleAnimation = 10000;
// An attack the round schedules on its own: no special attack, half a round
// long, made as a request.
constexpr std::int32_t kNoSpecialAttack = 0;
constexpr std::int32_t kScheduledAttackMs = 1500;
constexpr std::int32_t kRequestFlag = 1;

bool IsDeadOrDown(const CQVSCreature& creature)
{
    return creature.IsDead() != 0 || CQVSCreature::IsDownedPartyMember(&creature) != 0;
}

} // namespace

ObjectId CQVSCreature::FindNearestHostileAround(ObjectId centre)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSArea* const area = LookUpArea();
    const CQVSObject* const centreObject = server != nullptr ? server->FindServerObject(centre) : nullptr;
    if (area == nullptr || centreObject == nullptr) {
        return kInvalidObjectId;
    }
    const Vector around = centreObject->GetPosition();
    ObjectId nearest = kInvalidObjectId;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const ObjectId id : area->GetObjectIds()) {
        CQVSCreature* const candidate = id != GetId() ? server->FindCreature(id) : nullptr;
        if (candidate == nullptr || IsDeadOrDown(*candidate) || GetReputationToward(id) > kHostileReputation) {
            continue;
        }
        const float reach = GetAttackSearchRange(id, 0, 0);
        const float distance = DistanceSquared(candidate->GetPosition(), around);
        if (distance <= reach * reach && distance < nearestDistance) {
            nearest = id;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void CQVSCreature::ContinueAfterRound(std::int32_t targetWentDown, std::int32_t spellRound, ObjectId candidate)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return;
    }
    CQVSCombatRound& round = GetCombatRound();
    const ObjectId watched = spellRound != 0 ? spellTarget : round.roundTarget;
    bool keep = false;
    bool wentDown = targetWentDown != 0;
    if (round.scheduledActions.empty()) {
        if (watched != kInvalidObjectId) {
            CQVSObject* const target = server->FindServerObject(watched);
            if (target == nullptr) {
                round.roundTarget = kInvalidObjectId;
            } else if (const CQVSCreature* const creature = target->AsServerCreature()) {
                keep = !IsDeadOrDown(*creature) && !IsDeadOrDown(*this) &&
                       GetReputationToward(watched) <= kHostileReputation;
                if (keep && spellRound != 0) {
                    const float reach = GetAttackSearchRange(watched, 0, 0);
                    keep = DistanceSquared(creature->GetPosition(), GetPosition()) <= reach * reach;
                }
            } else {
                keep = true;
            }
        } else {
            wentDown = true;
        }
    }

    ObjectId next = watched;
    if (wentDown) {
        next = FindNearestHostileAround(candidate);
        if (next == kInvalidObjectId) {
            next = FindNearestHostileAround(GetId());
        }
        if (next == kInvalidObjectId) {
            SetAttentionTarget(kInvalidObjectId, 0);
            ChangeAnimation(kIdleAnimation);
            combatMode = 0;
            round.ClearPendingAttacks();
            return;
        }
        SetAttentionTarget(next, 0);
        currentAttackTarget = next;
        attackTarget = next;
        round.RetargetScheduledAttacks(next);
        targetChangedMarker = 1;
    }
    if (wentDown || keep) {
        round.ScheduleAttack(next, kNoSpecialAttack, kRequestFlag, kScheduledAttackMs, 1);
        if (requestedAttackTarget == next) {
            requestedAttackTarget = kInvalidObjectId;
        }
    }
}
