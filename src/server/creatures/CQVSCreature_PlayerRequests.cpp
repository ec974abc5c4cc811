// What the player's taps on a feat, a skill, an item power, a spell or the
// rest button become: queued actions and combat-round entries of the
// creature. With them the small helpers the effects use: the stance of the
// creature's condition, the limbo actions and paying for a spell.
#include <algorithm>
#include <vector>

#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemPropertyEntry.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVFeatEntry.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSkillEntry.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPathSearch.h"

namespace {

using P = CQVSActionParameter;

// Feats the combat round plays as special attacks.
constexpr std::uint16_t kSpecialAttackFeats[] = {8, 11, 17, 18, 19, 20, 26, 28, 29, 30, 31, 53, 77, 81, 82, 83, 91, 92};
// Feats that toggle a mode.
constexpr std::uint16_t kModeFeats[] = {2, 25, 54};
// Handed to AddSpecialAttack as the length of a special attack, in milliseconds. Each feat that
// UseFeat enters in the round gets the same length.
constexpr std::int32_t kSpecialAttackMs = 1500;

// The cases of UseSkill. A skill number outside these four still passes the checks there and
// returns 1, but starts no action.
constexpr std::uint8_t kSkillTraps = 1;
constexpr std::uint8_t kSkillStealth = 2;
constexpr std::uint8_t kSkillSecurity = 6;
constexpr std::uint8_t kSkillTreatInjury = 7;
constexpr std::int32_t kModeStealth = 1;

constexpr std::int32_t kFeedbackCannotUseSkill = 0;
constexpr std::int32_t kFeedbackFriendlyTarget = 187;
constexpr std::int32_t kFeedbackEnemyNear = 186;
constexpr std::int32_t kFeedbackCannotRestHere = 54;
constexpr std::int32_t kFeedbackBattleGoingOn = 17;
constexpr std::int32_t kFeedbackResting = 18;
constexpr float kRestEnemyRange = 30.0f;
constexpr std::uint16_t kScriptEventRested = 35;

constexpr std::uint16_t kPropertyCastSpell = 10;
constexpr std::uint16_t kPropertyOpenLock = 37;
constexpr std::uint16_t kPropertyTrap = 46;
// Tested as a bit mask against the flags of a perception entry, so other flags set beside it do
// not matter.
constexpr std::uint8_t kSanctuaryState = 0x10;

// Passed as the class slot of a spell request. PayForSpell tells by it that a special ability is
// marked as used up, where any other slot spends force points.
constexpr std::uint8_t kSpecialAbilityClass = 254;
// How long using an item on oneself keeps a fighting creature busy.
constexpr std::int32_t kSelfUseCombatMs = 3000;
constexpr std::int32_t kLimboReturnDelayMs = 2000;
constexpr std::int32_t kRangesPrimaryRow = 4;

// The stance state of each condition kind, from kind 3 on.
std::uint8_t StateOfCondition(std::uint8_t kind)
{
    // The mapping follows no formula, so a new kind needs its own case: kind 5 gives 12, kind 6
    // gives 11. Kinds below 3, kind 11 and anything above 13 fall to the default and give 0.
    switch (kind) {
    case 3:
        return 8;
    case 4:
        return 2;
    case 5:
        return 12;
    case 6:
        return 11;
    case 7:
        return 5;
    case 8:
        return 7;
    case 9:
        return 9;
    case 10:
        return 6;
    case 12:
        return 10;
    case 13:
        return 13;
    default:
        return 0;
    }
}

// Called before a new walk or a rest, so that the progress counted on an earlier path is not
// carried over into the next one.
void ResetPathCounters(CQVSPathSearch& walker)
{
    walker.progressMarkCount = 0;
    walker.progressWord = 0;
}

} // namespace

std::uint8_t CQVSCreature::GetConditionStance() const
{
    return StateOfCondition(stateScriptRow);
}

// Turns the tapped feat into the furthest follow-up the creature owns, then toggles a mode or adds
// an attack to the combat round. Returns 1 just for a special attack. A mode feat is in no attack
// list, so it returns 0 although the mode field has changed.
std::int32_t CQVSCreature::UseFeat(std::uint16_t feat, std::int32_t, ObjectId target)
{
    const CQVSCreatureStatistics& stats = GetStatistics();
    if (!stats.HasFeat(feat)) {
        return 0;
    }
    // The chain is followed at most as many steps as there are feats, and
    // stops where it comes round again.
    const CQVRules* const rules = GetRules();
    // Holds the starting feat too, so that a chain leading back to the first feat ends as well.
    std::vector<std::uint16_t> visited{feat};
    // Without rules the step count is 0, so the loop body, which uses the rules pointer unchecked,
    // is not entered.
    const std::uint32_t steps = rules != nullptr ? rules->GetFeatCount() : 0;
    for (std::uint32_t step = 0; step < steps; ++step) {
        const CQVFeatEntry* const entry = rules->GetFeat(feat);
        // A negative successor ends the chain. The upper bound keeps the narrowing below from
        // wrapping: 65537 would otherwise become feat 1.
        if (entry == nullptr || entry->successor < 0 || entry->successor > UINT16_MAX) {
            break;
        }
        const auto next = static_cast<std::uint16_t>(entry->successor);
        // An unowned link stops the walk even if a later one is owned. With a chain A, B, C and
        // only A and C owned, the feat used stays A.
        if (std::find(visited.begin(), visited.end(), next) != visited.end() || !stats.HasFeat(next)) {
            break;
        }
        visited.push_back(next);
        feat = next;
    }
    if (std::find(std::begin(kModeFeats), std::end(kModeFeats), feat) != std::end(kModeFeats)) {
        // One field holds the mode, and 0 means none. With 25 stored, using 25 writes 0; using it
        // again writes 25.
        toggledModeFeat = toggledModeFeat == 0 ? feat : 0;
    }
    if (std::find(std::begin(kSpecialAttackFeats), std::end(kSpecialAttackFeats), feat) ==
        std::end(kSpecialAttackFeats)) {
        return 0;
    }
    GetCombatRound().AddSpecialAttack(feat, target, kSpecialAttackMs, 1);
    return 1;
}

// Checks the target, the creature's right to the skill and the target's attitude in that order,
// then hands over to the action that fits the skill. A refusal tells the player why and returns 0.
std::int32_t CQVSCreature::UseSkill(std::uint8_t skill, std::uint8_t subId, ObjectId target, const Vector& location,
                                    std::int32_t, ObjectId item, std::int32_t propertyIndex)
{
    CServerExoApp* const server = GetServerExoApp();
    CGameObject* const targetObject = server != nullptr ? server->FindGameObject(target) : nullptr;
    // Both a missing object and an all-zero location are needed to stop here. A trap can be aimed
    // at bare ground, so a lost target with a real location goes on.
    if (targetObject == nullptr && location.x == 0.0f && location.y == 0.0f && location.z == 0.0f) {
        return 1;
    }
    CQVSCreatureStatistics& stats = GetStatistics();
    if (!stats.CanUseSkill(skill)) {
        NotifyFeedback(kFeedbackCannotUseSkill, nullptr);
        return 0;
    }
    const CQVRules* const rules = GetRules();
    const CQVSkillEntry* const entry = rules != nullptr ? rules->GetSkill(skill) : nullptr;
    // The friendly check is for creatures alone and needs the skill's rules row. For doors,
    // placeables or an unreadable row it is passed over.
    if (targetObject != nullptr && targetObject->AsServerCreature() != nullptr && entry != nullptr &&
        (entry->flags & CQVSkillEntry::kHostileSkill) != 0 && GetAttitudeTo(target) == kAttitudeFriendly) {
        NotifyFeedback(kFeedbackFriendlyTarget, nullptr);
        return 0;
    }
    switch (skill) {
    case kSkillTraps: {
        // Disarming is the choice for each subId other than 100, 101 and 102. RequestUseOnTarget
        // passes 0 and so asks for a disarm.
        std::int32_t type = kActionDisarmTrap;
        if (subId == 100) {
            type = kActionFlagTrap;
        } else if (subId == 101) {
            type = kActionRecoverTrap;
        } else if (subId == 102) {
            type = kActionExamineTrap;
        }
        RequestTrapAction(target, type, target, location);
        break;
    }
    case kSkillStealth:
        if (stats.CanUseSkill(kSkillStealth)) {
            ToggleMode(kModeStealth);
        }
        break;
    case kSkillSecurity:
        // Just a creature that belongs to a player has its queue cleared first, so that the tap
        // takes effect ahead of routine actions. The priority must be refreshed before it is
        // compared, and a queue above the routine limit is left alone.
        if (server != nullptr && server->FindPlayerByObjectId(GetId()) != nullptr) {
            RefreshActionPriority();
            if (actionPriority <= kHighestRoutinePriority) {
                ClearActionQueue(0);
            }
        }
        // The item and property are passed through from UseItemProperty when an item is used on
        // the lock.
        QueueOpenLockAction(target, item, propertyIndex);
        break;
    case kSkillTreatInjury:
        if (stats.CanUseSkill(kSkillTreatInjury)) {
            RequestUseItemOnCreature(item, target, 0);
        } else {
            NotifyFeedback(kFeedbackCannotUseSkill, nullptr);
        }
        break;
    default:
        break;
    }
    return 1;
}

// Looks the item up by id and chooses the action from the kind of the property at the given index.
// Returns 0 when the item, the property or its uses do not allow it, 2 when the target is under
// sanctuary, and otherwise the result of the request made.
std::int32_t CQVSCreature::UseItemProperty(ObjectId itemId, std::int32_t propertyIndex, std::int32_t,
                                           ObjectId target, const Vector& location, std::int32_t, std::int32_t)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSItem* const item = server != nullptr ? server->FindItem(itemId) : nullptr;
    if (item == nullptr || IsItemUsable(item) == 0) {
        return 0;
    }
    const CQVItemPropertyEntry* const property = item->GetUseProperty(propertyIndex);
    if (property == nullptr) {
        return 0;
    }
    switch (property->kind) {
    case kPropertyCastSpell: {
        // A property behind an upgrade slot counts once the slot is fitted.
        if (!item->IsPropertyActive(*property) || item->GetUsesLeft(propertyIndex) == 0) {
            return 0;
        }
        // A found item proves that the server pointer is set, so it is used here without a test. A
        // target that is not a creature, or one with no perception entry, skips the sanctuary
        // check.
        if (server->FindCreature(target) != nullptr) {
            const CQVSPerceptionEntry* const entry = FindPerceptionEntry(target);
            if (entry != nullptr && (entry->flags & kSanctuaryState) != 0) {
                return 2;
            }
        }
        // An invalid target id means that the power goes to the location. The same value fills two
        // arguments of the request, so both have to follow the target together.
        const std::int32_t noTarget = target == kInvalidObjectId ? 1 : 0;
        const std::int32_t attackQueued = HasQueuedAction(kActionAttackObject) != 0 ? 1 : 0;
        return RequestUseItemPower(itemId, propertyIndex, 0, target, noTarget, attackQueued, 0, location, noTarget,
                                   1);
    }
    case kPropertyTrap:
        // The item id goes where UseSkill passes the target again, since a trap being set comes
        // from an item and one being disarmed is itself the target.
        return RequestTrapAction(target, kActionSetTrap, itemId, location);
    case kPropertyOpenLock:
        // Goes through UseSkill, so the skill check and the clearing of the player's queue apply
        // to a lock opened with an item too.
        return UseSkill(kSkillSecurity, 0, target, location, 0, itemId, propertyIndex);
    default:
        return 0;
    }
}

// The kind decides which arguments count: 2 reads id as a skill, 1 passes id on to the attack
// request, and 0 ignores id and uses spellId. The target must be a creature, and this one must be
// commandable and in an area.
std::int32_t CQVSCreature::RequestUseOnTarget(std::int32_t kind, std::int32_t id, ObjectId target,
                                              std::int32_t spellId, ObjectId item, std::int32_t propertyIndex)
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSCreature* const targetCreature = server != nullptr ? server->FindCreature(target) : nullptr;
    if (targetCreature == nullptr || commandable == 0 || GetAreaId() == kInvalidObjectId) {
        return 0;
    }
    const Vector location = targetCreature->GetPosition();
    switch (kind) {
    case 2:
        return UseSkill(static_cast<std::uint8_t>(id), 0, target, location, 0, item, propertyIndex);
    case 1:
        return RequestAttack(target, id, 0, 0, 0, 0, 1, {});
    case 0:
        return RequestSpellOrItemPower(spellId, target, location, 0, item, propertyIndex);
    default:
        return 0;
    }
}

std::int32_t CQVSCreature::RequestUseAtLocation(std::int32_t immediate, std::int32_t spellId, const Vector& location,
                                                ObjectId target, ObjectId item, std::int32_t propertyIndex)
{
    const CQVSArea* const area = LookUpArea();
    if (area == nullptr || area->GetId() == kInvalidObjectId) {
        return 0;
    }
    if (immediate != 0) {
        return 1;
    }
    return RequestSpellOrItemPower(spellId, target, location, 1, item, propertyIndex);
}

std::int32_t CQVSCreature::UsePowerOnTarget(std::int32_t spell, ObjectId target, std::uint8_t value)
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSCreature* const targetCreature = server != nullptr ? server->FindCreature(target) : nullptr;
    if (targetCreature == nullptr || commandable == 0 || GetAreaId() == kInvalidObjectId) {
        return 0;
    }
    // The invalid item makes the request search the creature's items first. The special ability
    // slot and the value are used only if no item holds the spell.
    return RequestSpellOrItemPower(spell, target, targetCreature->GetPosition(), 0, kInvalidObjectId, -1,
                                   kSpecialAbilityClass, value);
}

std::int32_t CQVSCreature::UsePowerAtPoint(std::int32_t spell, const Vector& point, std::uint8_t value)
{
    if (commandable == 0 || LookUpArea() == nullptr) {
        return 0;
    }
    return RequestSpellOrItemPower(spell, kInvalidObjectId, point, 1, kInvalidObjectId, -1, kSpecialAbilityClass,
                                   value);
}

// Decides whether a spell comes from an item or from the creature itself. A known item is used as
// given. Otherwise the statistics are asked for one, and the outcome of that search picks the
// branch.
std::int32_t CQVSCreature::RequestSpellOrItemPower(std::int32_t spellId, ObjectId target, const Vector& location,
                                                   std::int32_t atLocation, ObjectId item,
                                                   std::int32_t propertyIndex, std::uint8_t classSlot,
                                                   std::uint8_t firstByte)
{
    if (item == kInvalidObjectId) {
        // Item and propertyIndex are filled in together by the search, as the index is meaningful
        // only for that item. If the item is still invalid afterwards, the creature casts the
        // spell itself.
        GetStatistics().FindItemWithSpell(spellId, item, propertyIndex);
    }
    if (item == kInvalidObjectId) {
        SpellRequest request;
        request.spell = spellId;
        request.classSlot = classSlot;
        request.firstByte = firstByte;
        request.target = target;
        request.point = location;
        request.asLocation = atLocation;
        return RequestCastSpell(request);
    }
    // Just the item branch clears the queue here, and only for a use at a location. An item used
    // on a target leaves the queue to UseItemProperty.
    if (atLocation != 0) {
        ClearActionQueue(0);
    }
    return UseItemProperty(item, propertyIndex, 0, target, location, 0, 0);
}

// Puts three actions of one group at the front of the queue and remembers the target for
// GetApproachPoint. Refused with 0 for the creature itself, for a target that is no creature, when
// either is outside an area, or when the move action is masked out.
std::int32_t CQVSCreature::RequestApproach(ObjectId target)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSCreature* const other = server != nullptr && target != GetId() ? server->FindCreature(target) : nullptr;
    if (other == nullptr || other->GetAreaId() == kInvalidObjectId || GetAreaId() == kInvalidObjectId ||
        (actionMask & kActionMaskMove) == 0) {
        return 0;
    }
    const CQVRules* const rules = GetRules();
    const float range = rules != nullptr ? rules->GetPrimaryRange(kRangesPrimaryRow) : 0.0f;
    // Each goes in front of the one before: the walk comes first, then the
    // approach in range, then the approach itself.
    QueueActionAtFront(kActionApproachCreature, kNewGroup, ActionParameters(P::Object(target)));
    // Must be read straight after the first action is put in front, while that action is the head.
    // The next two use its group id, so that the three belong together.
    const std::uint16_t group = GetActionQueue().front().groupId;
    QueueActionAtFront(kActionMoveToObjectInRange, group,
                       ActionParameters(P::Object(target), P::Int(1), P::Float(range), P::Float(range), P::Int(1)));
    ResetPathCounters(GetPathSearch());
    MoveRequest walk;
    walk.point = other->GetPosition();
    walk.areaId = other->GetAreaId();
    walk.goalObject = target;
    walk.run = 1;
    QueueMoveToPointAtFront(group, walk);
    SetAttentionTarget(kInvalidObjectId, 0);
    // GetApproachPoint compares its target with this id and then uses approachRange in place of
    // the usual personal space.
    approachTargetId = target;
    return 1;
}

// Refuses the dead and incapacitated silently and gives feedback for the other refusals. Then it
// ends stealth and conversation where the locks allow, signals the module, and queues the rest
// itself last.
void CQVSCreature::RequestRest()
{
    if (IsDead() != 0 || IsIncapacitatedStub() != 0) {
        return;
    }
    CServerExoApp* const server = GetServerExoApp();
    const CQVSArea* const area = LookUpArea();
    // The area's ban and the battle check below hold for player characters only. A nearby enemy
    // stops any creature.
    if (IsPlayerCharacter() && area != nullptr && area->GetProperties().noRest != 0) {
        NotifyFeedback(kFeedbackCannotRestHere, nullptr);
        return;
    }
    if (GetNearestSeenEnemy(kInvalidObjectId, kInvalidObjectId, kRestEnemyRange) != kInvalidObjectId) {
        NotifyFeedback(kFeedbackEnemyNear, nullptr);
        return;
    }
    ClearActionQueue(0);
    if (IsPlayerCharacter() && excitedTime > 0) {
        NotifyFeedback(kFeedbackBattleGoingOn, nullptr);
        return;
    }
    ResetPathCounters(GetPathSearch());
    // A set lock bit means that the activity may not be changed from here, so each of these steps
    // tests its own bit first.
    if ((activityLocks & kActivityStealth) == 0) {
        activityFlags &= ~kActivityStealth;
        SetStealthMode(0, 0);
    }
    if ((activityLocks & kActivityConversation) == 0) {
        StopConversation();
    }
    if ((activityLocks & kActivityBlocksStealth) == 0) {
        // Clears the low group except for the bits that are locked. If the group were bits 1, 2
        // and 4 with 2 locked, bits 1 and 4 would go and 2 would stay.
        activityFlags &= ~(kActivityGroupLow & ~activityLocks);
        activityFlags |= kActivityBlocksStealth;
    }
    const bool playersCreature = server != nullptr && server->FindPlayerByObjectId(GetId()) != nullptr;
    if (playersCreature) {
        RefreshActionPriority();
        ClearActionQueue(0);
    }
    if (IsPlayerCharacter()) {
        NotifyFeedback(kFeedbackResting, nullptr);
        CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr;
        if (module != nullptr) {
            auto event = std::make_unique<CScriptEventData>();
            event->eventType = kScriptEventRested;
            event->SetInt(0, 1);
            // The event data is handed over with release, so the unique pointer no longer frees
            // it. A module was found, which also proves that the server pointer is set.
            server->GetAIMaster()->AddEvent(0, 0, GetId(), module->GetId(), kEventSignalEvent, event.release());
        }
    }
    // Queued after the queue has been cleared above, as a clear that came later could drop the
    // rest again.
    QueueAction(kActionAlwaysSucceed42, kNewGroup, ActionParameters(P::Int(IsPlayerCharacter() ? 1 : 0), P::Int(0)));
}

std::int32_t CQVSCreature::QueueLimboAction()
{
    if (commandable == 0) {
        return 0;
    }
    // Taken before the new group is queued, so that it names the group current until then. That
    // earlier group is the one made uncancellable, not the new one.
    const std::uint16_t previous = GetCurrentGroupId();
    QueueAction(kActionHoldAnimation10063, kNewGroup, {});
    SetGroupCancellable(previous, 0);
    return 1;
}

// Works as QueueLimboAction does, but with another animation and with a delayed event that the
// creature sends to itself.
std::int32_t CQVSCreature::QueueLimboReturnAction(std::int32_t flag)
{
    if (commandable == 0) {
        return 0;
    }
    const std::uint16_t previous = GetCurrentGroupId();
    QueueAction(kActionHoldAnimation10062, kNewGroup, {});
    SetGroupCancellable(previous, 0);
    if (CServerExoApp* const server = GetServerExoApp()) {
        // The event comes 2000 ms later. A nonzero flag removes the creature from its area and 0
        // destroys it; the flag also travels along as the event's data.
        server->GetAIMaster()->ScheduleEventAfter(0, kLimboReturnDelayMs, GetId(), GetId(),
                                                  flag != 0 ? kEventRemoveFromArea : kEventDestroyObject,
                                                  CQVSEvent::SmallIntegerData(flag));
    }
    return 1;
}

// Returns 1 when the spell may go ahead. Free casting comes first, so then neither an ability nor
// any force points are used up.
std::int32_t CQVSCreature::PayForSpell(std::int32_t spellId, std::int32_t classSlot, std::int32_t, std::int32_t,
                                       std::int32_t casterLevel)
{
    if (freeCasting != 0) {
        return 1;
    }
    CQVSCreatureStatistics& stats = GetStatistics();
    if (classSlot == kSpecialAbilityClass) {
        const auto spell = static_cast<std::uint32_t>(spellId);
        // Without a given level the ability's own caster level is looked up, so that the entry
        // marked as used is the one with that spell and level.
        const auto level = casterLevel == kAnyCasterLevel ? stats.GetSpecialAbilityCasterLevel(spell)
                                                          : static_cast<std::uint8_t>(casterLevel);
        stats.SetSpecialAbilityReady(spell, 0, level);
        return 1;
    }
    // The one path that can refuse: 0 comes back when the statistics do not spend the points.
    return stats.SpendForcePoints(spellId) ? 1 : 0;
}

std::int32_t CQVSCreature::IsHeadActionType61() const
{
    const auto& queue = GetActionQueue();
    // Looks at the head alone, so an action of this type waiting further back gives 0, as does an
    // empty queue.
    return !queue.empty() && queue.front().type == kActionHoldForPlayerCreature ? 1 : 0;
}

// Walks from the head and removes the first action of the type whose cancelling succeeds. One that
// refuses stays queued, and the search goes on to the next of its type.
std::int32_t CQVSCreature::CancelQueuedActionOfType(std::int32_t type)
{
    CQVSActionQueue& queue = EditActionQueue();
    for (auto entry = queue.begin(); entry != queue.end(); ++entry) {
        const std::int32_t isHead = entry == queue.begin() ? 1 : 0;
        if (entry->type == type && CancelQueuedAction(*entry, isHead) == 1) {
            const CQVSQueuedAction* const chosen = &*entry;
            // Matched by address, so that other actions of the same type stay. The loop must be
            // left right after this, because the removal may invalidate the iterator.
            RemoveQueuedActionsIf([chosen](const CQVSQueuedAction& queued) { return &queued == chosen; });
            return 1;
        }
    }
    return 0;
}

// Uses the first cast-spell property of the item on the creature's own position and id. Later ones
// are not reached, and an item without one does nothing.
void CQVSCreature::UseItemOnSelf(ObjectId itemId)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSItem* const item = server != nullptr ? server->FindItem(itemId) : nullptr;
    if (item == nullptr) {
        return;
    }
    for (std::int32_t index = 0; index < item->GetUsePropertyCount(); ++index) {
        const CQVItemPropertyEntry* const property = item->GetUseProperty(index);
        if (property == nullptr || property->kind != kPropertyCastSpell) {
            continue;
        }
        // The subtype is the spell to cast. It is read before the use is spent, since the property
        // belongs to the item.
        CastSpellAt(property->subtype, GetPosition(), GetId(), itemId);
        // Spending the last use may take the item away.
        item->SpendUse(index, GetId());
        if (inCombat != 0) {
            combatTimer = kSelfUseCombatMs;
        }
        return;
    }
}
