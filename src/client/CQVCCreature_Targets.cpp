// The head a client creature turns toward its target.
#include <cmath>

#include "client/CQVCCreature.h"
#include "game/CGameObjectTable.h"

std::int32_t CQVCCreature::TurnHeadTowards(ObjectId target, float distance)
{
    // The old target is dropped first, so every refusal below leaves the head without one.
    m_headTarget = kInvalidObjectId;
    if (target == kInvalidObjectId || target == GetId() || GetObjectTable() == nullptr || !std::isfinite(distance)) {
        return 0;
    }
    CGameObject* found = nullptr;
    GetObjectTable()->GetObject(target, found);
    const CQVCObject* const object = found != nullptr ? found->AsClientObject() : nullptr;
    // Written as a negated <= so that a distance that is not a number is refused too; a target
    // exactly at the limit is accepted.
    if (object == nullptr || !(Distance(GetPosition(), object->GetPosition()) <= distance)) {
        return 0;
    }
    m_headTarget = target;
    return 1;
}
