// Whether a creature's combat round still has an action aimed at living
// targets, as the combat scripts ask before they choose another.
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSRoundAction.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// The id names an object that is not a dead creature.
bool IsLiveTarget(ObjectId id)
{
    if (FindServerObject(id) == nullptr) {
        return false;
    }
    const CQVSCreature* const creature = FindServerCreature(id);
    return creature == nullptr || creature->IsDead() == 0;
}

} // namespace

std::int32_t CQVSCreature::HasTargetedRoundAction() const
{
    for (const auto& action : GetCombatRound().scheduledActions) {
        if (IsLiveTarget(action->target) && IsLiveTarget(action->targetObject) && action->requestFlag != 0) {
            return 1;
        }
    }
    return 0;
}
