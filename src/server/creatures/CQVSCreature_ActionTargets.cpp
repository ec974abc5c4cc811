// What a creature forgets when its action queue runs empty or is cleared:
// the targets the finished actions left behind and the state of the walk.
#include "server/app/CServerClientLink.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSPathSearch.h"

namespace {

// The walk keeps its goal object's last known place in the first two bump
// values.
void ForgetGoalObject(CQVSPathSearch& walker)
{
    walker.targetId = kInvalidObjectId;
    walker.bumpValues[0] = 0;
    walker.bumpValues[1] = 0;
}

} // namespace

void CQVSCreature::ClearActionTargets()
{
    for (ObjectId& target : combatTargetIds) {
        if (target != kInvalidObjectId) {
            target = kInvalidObjectId;
        }
    }
    ForgetGoalObject(GetPathSearch());
}

void CQVSCreature::ResetWalkAfterQueueClear(std::int32_t clearCombat)
{
    CQVSPathSearch& walker = GetPathSearch();
    walker.Reset();
    // The reset forgets who walks; without it the creature's own body
    // blocks every step it tries next.
    walker.ownerId = GetId();
    moveState = kMovementStopped;
    // The partner slot that names the current walk's goal object.
    combatTargetIds[1] = kInvalidObjectId;
    ForgetGoalObject(walker);
    if (clearCombat != 0) {
        GetCombatRound().ClearPendingAttacks();
    }
    // A party member the player steers drops its target on the client too.
    if (IsPlayerControlled()) {
        if (CServerClientLink* const link = GetServerClientLink()) {
            link->ClearPartyMemberTarget(ServerToClientObjectId(GetId()));
        }
    }
}
