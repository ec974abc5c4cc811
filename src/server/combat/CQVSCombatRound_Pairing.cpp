// Pairing of two fighting creatures' rounds: whether a target is free to be
// engaged, and which of the two leads the shared clock.
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// The creature the player controls: the leader of the client's party, or
// the local player's creature while the client forms no party.
bool IsPlayersCreature(ObjectId id)
{
    if (const CServerClientLink* const link = GetServerClientLink()) {
        const std::vector<ObjectId> members = link->GetPartyMemberIds();
        if (!members.empty()) {
            return members.front() == id;
        }
    }
    const CServerAppCore* const core = GetServerAppCore();
    return core != nullptr && id != kInvalidObjectId && core->GetPlayerCreatureId() == id;
}

} // namespace

std::int32_t CQVSCombatRound::ShouldEngage(ObjectId targetId) const
{
    const CQVSCreature* const target = FindServerCreature(targetId);
    if (target == nullptr) {
        return 0;
    }
    const ObjectId attacker = OwnerId();
    // A target already busy with another fight is left to it.
    std::int32_t answer = 0;
    if (target->attackTarget == attacker || target->spellTarget == attacker) {
        answer = 1;
    } else {
        answer = target->attackTarget == kInvalidObjectId ? 1 : 0;
    }
    if (IsPlayersCreature(targetId)) {
        // The player's creature is engaged only by what it fights itself.
        if (target->attackTarget != kInvalidObjectId) {
            if (target->attackTarget != attacker) {
                answer = 0;
            }
        } else if (target->spellTarget == kInvalidObjectId || target->spellTarget != attacker) {
            answer = 0;
        }
        if (target->requestedAttackTarget != kInvalidObjectId && target->requestedAttackTarget != attacker) {
            answer = 0;
        }
    }
    if (CQVSCreature::IsDisabled(target) != 0) {
        answer = 0;
    }
    return answer;
}

std::int32_t CQVSCombatRound::ShouldLeadPair(ObjectId targetId, std::int32_t isEngaged) const
{
    const CQVSCreature* const target = FindServerCreature(targetId);
    if (isEngaged == 0 || target == nullptr) {
        return 0;
    }
    if (owner != nullptr && owner->IsPlayerControlled()) {
        return 1;
    }
    if (target->attackTarget == kInvalidObjectId) {
        return 1;
    }
    return target->attackTarget == OwnerId() && target->GetCombatRound().master == 0 ? 1 : 0;
}
