// The actions a creature schedules inside its combat round: attacks, spells,
// item powers and the script-requested actions. Each is due when the ones
// before it have played.
#include <memory>
#include <utility>

#include "server/combat/CQVSCombatRound.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"

namespace {

constexpr std::int32_t kCastMs = 500;
constexpr std::int32_t kEquipmentChangeMs = 1500;
constexpr std::uint16_t kCastAnimation = 10017;

CQVSItem* FindItem(ObjectId id)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->FindItem(id) : nullptr;
}

void SetTargetPoint(CQVSRoundAction& action, const Vector& point)
{
    action.targetPoint[0] = point.x;
    action.targetPoint[1] = point.y;
    action.targetPoint[2] = point.z;
}

} // namespace

void CQVSCombatRound::AddScheduledAction(std::unique_ptr<CQVSRoundAction> action)
{
    if (scheduledActions.empty()) {
        action->actionTimer = timer;
        scheduledActions.push_front(std::move(action));
        return;
    }
    const CQVSRoundAction& last = *scheduledActions.back();
    action->actionTimer = last.actionTimer + last.animationTime;
    scheduledActions.push_back(std::move(action));
}

void CQVSCombatRound::ScheduleAttack(ObjectId target, std::int32_t value, std::int32_t clearRound, std::int32_t ms,
                                     std::int32_t flag)
{
    auto action = std::make_unique<CQVSRoundAction>();
    action->actionType = CQVSRoundAction::kAttack;
    action->target = target;
    action->animationTime = ms;
    action->requestArgument = value;
    action->retargettable = clearRound;
    action->requestFlag = flag;
    AddScheduledAction(std::move(action));
}

void CQVSCombatRound::ScheduleCast(const std::int32_t (&arguments)[5], ObjectId target, const Vector& point,
                                   std::int32_t flags)
{
    auto action = std::make_unique<CQVSRoundAction>();
    action->actionType = CQVSRoundAction::kCastSpell;
    action->animation = kCastAnimation;
    action->animationTime = kCastMs;
    for (int index = 0; index < 5; ++index) {
        action->spellArguments[index] = arguments[index];
    }
    action->targetObject = target;
    SetTargetPoint(*action, point);
    action->castArgument = flags;
    AddScheduledAction(std::move(action));
}

void CQVSCombatRound::ScheduleItemPower(ObjectId item, std::int32_t property, std::int32_t value, ObjectId target,
                                       const Vector& point)
{
    auto action = std::make_unique<CQVSRoundAction>();
    action->actionType = CQVSRoundAction::kUseTalent;
    action->item = item;
    action->talentIndex = property;
    action->talentArgument = value;
    action->targetObject = target;
    SetTargetPoint(*action, point);
    action->animationTime = kCastMs;
    AddScheduledAction(std::move(action));
}

void CQVSCombatRound::ScheduleObjectAction(std::int32_t first, std::int32_t second, std::int32_t third,
                                           std::int32_t fourth)
{
    auto action = std::make_unique<CQVSRoundAction>();
    action->actionType = CQVSRoundAction::kAttack;
    action->scriptedAttack = 1;
    action->specialAttack = first;
    action->scriptedParameters[0] = second;
    action->scriptedParameters[1] = third;
    action->scriptedParameters[2] = fourth;
    AddScheduledAction(std::move(action));
}

void CQVSCombatRound::SchedulePointAction(std::int32_t first, std::int32_t second, const Vector& point)
{
    auto action = std::make_unique<CQVSRoundAction>();
    action->actionType = CQVSRoundAction::kMove;
    action->specialAttack = first;
    action->requestArgument = second;
    SetTargetPoint(*action, point);
    AddScheduledAction(std::move(action));
}

void CQVSCombatRound::ScheduleEquip(ObjectId item, std::uint32_t slot, std::int32_t flag, std::int32_t requestFlag)
{
    if (FindItem(item) == nullptr) {
        return;
    }
    ShortenRound(kEquipmentChangeMs, 1);
    auto action = std::make_unique<CQVSRoundAction>();
    action->actionType = CQVSRoundAction::kEquip;
    action->target = item;
    action->inventorySlot = slot;
    action->animationTime = kEquipmentChangeMs;
    action->requestArgument = flag;
    action->requestFlag = requestFlag;
    scheduledActions.push_front(std::move(action));
}

void CQVSCombatRound::ScheduleUnequip(ObjectId item, ObjectId container, std::int32_t flag)
{
    ShortenRound(kEquipmentChangeMs, 1);
    if (const CQVSItem* const found = FindItem(item); found != nullptr && owner != nullptr) {
        owner->ReleaseRangedPair(found);
    }
    auto action = std::make_unique<CQVSRoundAction>();
    action->actionType = CQVSRoundAction::kUnequip;
    action->target = item;
    action->targetRepository = container;
    action->animationTime = kEquipmentChangeMs;
    action->requestArgument = flag;
    scheduledActions.push_front(std::move(action));
}

void CQVSCombatRound::FlushScheduledActions()
{
    scheduledActions.clear();
}

std::int32_t CQVSCombatRound::HasDueAction() const
{
    return !scheduledActions.empty() && scheduledActions.front()->actionTimer <= timer ? 1 : 0;
}

void CQVSCombatRound::RetargetScheduledAttacks(ObjectId target)
{
    for (const auto& action : scheduledActions) {
        if (action->actionType == CQVSRoundAction::kAttack && action->retargettable == 1) {
            action->target = target;
        }
    }
}

void CQVSCombatRound::AddSpecialAttack(std::uint16_t feat, ObjectId target, std::int32_t ms, std::int32_t flag)
{
    requestedSpecialAttacks.push_back({feat, target, ms, flag});
}
