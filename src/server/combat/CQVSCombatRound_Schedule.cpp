// The requests a creature schedules inside its combat round: attacks, spells,
// talent uses, moves and equipment changes. They stand in the order in which
// they fall due, at most four of them; equipment changes go first past that
// limit. The round action (CQVSCreature_RoundAction.cpp) performs them.
#include <iterator>
#include <memory>
#include <utility>

#include "server/combat/CQVSCombatRound.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSDoor.h"

namespace {

// Most requests the insertion keeps waiting at once.
constexpr std::size_t kMostScheduled = 4;
constexpr std::int32_t kCastMs = 500;
// 3000 / 2 gives 1500 ms, so the attack time follows any change to the round length, while the
// cast and equipment times are fixed numbers.
constexpr std::int32_t kAttackMs = CQVSCombatRound::kRoundLength / 2;
constexpr std::int32_t kEquipmentChangeMs = 1500;
constexpr std::uint16_t kAttackAnimation = 10009;
constexpr std::uint16_t kCastAnimation = 10017;

// Without a server the lookup gives null, which the callers treat like a vanished item:
// ScheduleEquip schedules nothing and ScheduleUnequip leaves out the release of the ranged pair.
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

// An attack needs a living server object that is no open door.
bool CanBeAttacked(ObjectId target)
{
    CQVSObject* const object = FindServerObject(target);
    if (object == nullptr || object->IsDead() != 0) {
        return false;
    }
    const CQVSDoor* const door = object->AsServerDoor();
    return door == nullptr || door->GetOpenState() == 0;
}

} // namespace

void CQVSCombatRound::InsertRoundAction(std::unique_ptr<CQVSRoundAction> action, std::int32_t position)
{
    // A refused action is freed when the parameter goes out of scope, and the caller gets no sign
    // of it. Equipment changes count towards the size although they bypass this check, so three
    // attacks and one equip already turn a further attack away.
    if (action == nullptr || scheduledActions.size() >= kMostScheduled) {
        return;
    }
    auto place = scheduledActions.begin();
    if (position == -1) {
        // The comparison includes equal due times, so requests due together keep the order in
        // which they were made. With 0, 0 and 700 waiting, a new action due at 0 passes both
        // zeros, stops at 700 and becomes third.
        while (place != scheduledActions.end() && (*place)->actionTimer <= action->actionTimer) {
            ++place;
        }
    } else if (position > 0) {
        // The skip is capped at the list's size, because advancing past the end is undefined.
        // Position 3 in a list of two appends the action.
        const auto skip = std::min<std::size_t>(static_cast<std::size_t>(position), scheduledActions.size());
        std::advance(place, static_cast<std::ptrdiff_t>(skip));
    }
    scheduledActions.insert(place, std::move(action));
}

std::int32_t CQVSCombatRound::HasDueRoundAction() const
{
    // Only the front is tested, so an action further back waits until those before it are gone,
    // even if its own time has come. The empty test must come first, as front() needs an element.
    return !scheduledActions.empty() && timer >= scheduledActions.front()->actionTimer ? 1 : 0;
}

std::int32_t CQVSCombatRound::HasDueType2Action() const
{
    // The whole list is searched, not just the front. An answer of 1 therefore does not mean that
    // PopDueRoundAction hands out a type 2 action next.
    for (const auto& action : scheduledActions) {
        if (timer >= action->actionTimer && action->actionType == 2) {
            return 1;
        }
    }
    return 0;
}

std::unique_ptr<CQVSRoundAction> CQVSCombatRound::PopDueRoundAction()
{
    if (HasDueRoundAction() == 0) {
        return nullptr;
    }
    // The move leaves a null pointer at the front, so the entry must be popped at once: the loops
    // over the list dereference each action without a null test. Ownership passes to the caller.
    std::unique_ptr<CQVSRoundAction> action = std::move(scheduledActions.front());
    scheduledActions.pop_front();
    return action;
}

std::int32_t CQVSCombatRound::RemoveLastRoundAction()
{
    if (scheduledActions.empty()) {
        return 0;
    }
    scheduledActions.pop_back();
    return 1;
}

void CQVSCombatRound::RemoveType2Actions()
{
    scheduledActions.remove_if([](const auto& action) { return action->actionType == 2; });
}

void CQVSCombatRound::ScheduleAttack(ObjectId target, std::int32_t specialAttack, std::int32_t requestFlag,
                                     std::int32_t /*animationTime*/, std::int32_t numAttacks)
{
    if (!CanBeAttacked(target)) {
        return;
    }
    auto action = std::make_unique<CQVSRoundAction>();
    // The type also decides retargeting: RetargetScheduledAttacks matches kAttack alone, so a
    // special attack keeps its target.
    action->actionType = specialAttack != 0 ? CQVSRoundAction::kSpecialAttack : CQVSRoundAction::kAttack;
    action->specialAttack = specialAttack;
    action->target = target;
    action->animation = kAttackAnimation;
    action->animationTime = kAttackMs;
    action->numAttacks = numAttacks;
    action->requestFlag = requestFlag;
    InsertRoundAction(std::move(action), -1);
    // This runs whether or not the insertion kept the request, so a full list still gives an idle
    // creature its attack target. A target already set is never replaced here.
    if (owner != nullptr && owner->attackTarget == kInvalidObjectId) {
        owner->attackTarget = target;
    }
}

void CQVSCombatRound::ScheduleScriptedAttack(ObjectId target, std::int32_t forcedResult, std::int32_t forcedMiddle,
                                             std::int32_t forcedDamage)
{
    auto action = std::make_unique<CQVSRoundAction>();
    action->actionType = CQVSRoundAction::kAttack;
    action->target = target;
    action->animation = kAttackAnimation;
    action->animationTime = kAttackMs;
    action->scriptedAttack = 1;
    action->scriptedParameters[0] = forcedResult;
    action->scriptedParameters[1] = forcedMiddle;
    action->scriptedParameters[2] = forcedDamage;
    InsertRoundAction(std::move(action), -1);
    if (owner != nullptr && owner->attackTarget == kInvalidObjectId) {
        owner->attackTarget = target;
    }
}

void CQVSCombatRound::ScheduleSpellCast(const SpellCastArguments& cast)
{
    auto action = std::make_unique<CQVSRoundAction>();
    action->actionType = CQVSRoundAction::kCastSpell;
    action->animation = kCastAnimation;
    action->animationTime = kCastMs;
    for (int index = 0; index < 5; ++index) {
        action->spellArguments[index] = cast.spell[index];
    }
    action->targetObject = cast.target;
    SetTargetPoint(*action, cast.point);
    action->castArgument = cast.flags;
    action->castArgumentPair = cast.asLocation;
    // Only the low eight bits of the mode survive: 256 would arrive as 0.
    action->castArgumentByte = static_cast<std::uint8_t>(cast.mode);
    action->requestArgument = cast.noChecks;
    // A cast carries its first extra value in the special attack field, so that field must be read
    // together with the action type.
    action->specialAttack = cast.first;
    action->castArgumentLast = cast.second;
    const ObjectId target = cast.target;
    InsertRoundAction(std::move(action), -1);
    if (owner != nullptr && owner->spellTarget == kInvalidObjectId) {
        owner->spellTarget = target;
    }
}

void CQVSCombatRound::ScheduleTalentUse(ObjectId item, std::int32_t talentIndex, std::int32_t talentArgument,
                                       ObjectId target, std::int32_t castArgument, std::int32_t requestFlag,
                                       const Vector& point)
{
    auto action = std::make_unique<CQVSRoundAction>();
    action->actionType = CQVSRoundAction::kUseTalent;
    action->item = item;
    action->talentIndex = talentIndex;
    action->talentArgument = talentArgument;
    action->targetObject = target;
    SetTargetPoint(*action, point);
    action->castArgument = castArgument;
    action->requestFlag = requestFlag;
    InsertRoundAction(std::move(action), -1);
    if (owner != nullptr && owner->spellTarget == kInvalidObjectId) {
        owner->spellTarget = target;
    }
}

void CQVSCombatRound::ScheduleMove(ObjectId target, std::int32_t moveArgument, const Vector& point)
{
    auto action = std::make_unique<CQVSRoundAction>();
    action->actionType = CQVSRoundAction::kMove;
    action->target = target;
    action->requestArgument = moveArgument;
    SetTargetPoint(*action, point);
    InsertRoundAction(std::move(action), -1);
}

void CQVSCombatRound::ScheduleEquip(ObjectId item, std::uint32_t slot, std::int32_t flag, std::int32_t requestFlag)
{
    // The test comes before the round is shortened, so a vanished item costs no round time.
    if (FindItem(item) == nullptr) {
        return;
    }
    // The shortening runs before the new action joins the list, so it rescales just the actions
    // already waiting.
    ShortenRound(kEquipmentChangeMs, 1);
    auto action = std::make_unique<CQVSRoundAction>();
    action->actionType = CQVSRoundAction::kEquip;
    action->target = item;
    action->inventorySlot = slot;
    action->animationTime = kEquipmentChangeMs;
    action->requestArgument = flag;
    action->requestFlag = requestFlag;
    // Going in at the front reverses successive changes: equip A and then equip B leaves B ahead
    // of A.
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
    // Waiting equipment changes are dropped too, but activeRoundAction is not touched.
    scheduledActions.clear();
}

void CQVSCombatRound::RetargetScheduledAttacks(ObjectId target)
{
    for (const auto& action : scheduledActions) {
        if (action->actionType == CQVSRoundAction::kAttack && action->retargettable == 1) {
            action->target = target;
        }
    }
}

void CQVSCombatRound::AddSpecialAttack(std::uint16_t feat, ObjectId target, std::int32_t /*ms*/, std::int32_t flag)
{
    // The feat is passed to the creature's own attack request instead of being put in the list
    // here. A round without an owner ignores it.
    if (owner != nullptr) {
        owner->RequestAttack(target, feat, flag, 0, 0, 0, 0, {});
    }
}
