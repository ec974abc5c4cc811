// Wishes of the player's input, the scripts and the AI turned into queued
// actions or combat-round actions: attacks, spells and item powers, equipping
// and unequipping, picking up, dropping, using items on creatures and trap
// actions. A request decides whether the wish is allowed, in which order the
// approach, facing and acting steps are queued (one group, so cancelling one
// cancels all) and what the player is told when it is refused.
#include <algorithm>
#include <cmath>

#include "platform/WinRuntime.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/combat/CQVSRoundAction.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"

namespace {

using P = CQVSActionParameter;

constexpr std::int32_t kFeedbackAttackFriend = 187;
constexpr std::int32_t kFeedbackNoMedicalSkill = 0;
constexpr std::uint8_t kSkillMedical = 7;
constexpr std::uint8_t kSkillTraps = 1;
constexpr std::int32_t kAttackDelayMs = 1500;
constexpr std::uint16_t kScriptEventFailedToOpen = 34;
// Two slot values steer the payment check in RequestCastSpell: 255 skips it and 254 asks for a
// ready special ability instead of force points.
constexpr std::uint8_t kClassSlotNoCheck = 255;
constexpr std::uint8_t kClassSlotSpecialAbility = 254;
// The top two bits of a cast's flags. RequestCastSpell adds them to what the caller passed, so a
// cast with no checks and a mode carries 0xC0000000 besides the caller's bits.
constexpr std::uint32_t kFlagNoChecks = 0x80000000u;
constexpr std::uint32_t kFlagMode = 0x40000000u;
// Two switches in one number: bit 0 becomes the move's run value and bit 10 (0x400) its
// keepExactGoal, both read in QueueApproachAndAct.
constexpr std::int32_t kMoveRunStopOnSight = 0x401;
// A squared distance: 0.25 stands for 0.5 units.
constexpr float kHudWalkSquared = 0.25f;
constexpr std::int32_t kHudWalkingToCast = 42477;
constexpr float kAllyAlertRangeControlled = 30.0f;
constexpr std::uint32_t kPerceptionValueMask = 0xC;
constexpr std::uint32_t kPerceptionValueRefused = 0x4;
constexpr std::uint32_t kPerceptionSeen = 0x1;
constexpr std::uint32_t kPerceptionState = 0x10;

// The creature's perception entry for the target holds the refused value
// in bits 2-3.
bool PerceptionRefuses(const CQVSCreature& creature, ObjectId target)
{
    const CQVSPerceptionEntry* const entry = creature.FindPerceptionEntry(target);
    // No entry means no refusal here, while AcceptsSpellTarget turns an unperceived creature down.
    // With flags 0x7 the masked value is 0x4 and refuses; with 0xC it is 0xC and does not.
    return entry != nullptr && (entry->flags & kPerceptionValueMask) == kPerceptionValueRefused;
}

bool IsPartyStateMember(ObjectId id)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr && server->GetPartyState().IsNPCPartyMember(id);
}

const CQVSpellEntry* FindSpell(std::int32_t spell)
{
    const CQVRules* const rules = GetRules();
    const CQVSpellTable* const table = rules != nullptr ? rules->GetSpellTable() : nullptr;
    return table != nullptr ? table->GetEntry(spell) : nullptr;
}

// The secondary range of the "Ranges" row a spell's range letter names.
float RangeForLetter(CExoText letter)
{
    const CQVRules* const rules = GetRules();
    // A range text that is not exactly one character gives 0, which leaves GetSpellRangeToTarget
    // with the creatures' personal space alone.
    if (rules == nullptr || letter.Length() != 1) {
        return 0.0f;
    }
    return rules->GetRangeForLetter(letter.GetChars()[0]);
}

bool HasPointsForSpell(const CQVSCreatureStatistics& statistics, const CQVSpellEntry& spell)
{
    // The cost depends on the caster's GoodEvil value, and bonus points count like current ones:
    // 12 current and 3 bonus points pay for a cost of 15 but not for 16.
    const std::int32_t cost = spell.GetForcePointCost(statistics.GoodEvil, true);
    return statistics.CurrentForce + statistics.ForcePointsBonus >= cost;
}

} // namespace

// ---- Preparing for and refusing player commands.

void CQVSCreature::PrepareForPlayerCommand(std::int32_t kind)
{
    // Creatures without a controlling player keep their queue whatever the command.
    if (FindPlayerControlling(GetId()) == nullptr) {
        return;
    }
    RefreshActionPriority();
    // The priority has to be refreshed first, since it decides here: spell and object commands
    // clear the queue only while nothing above routine priority is going on. The two replace
    // commands clear it regardless, and other kinds leave it alone.
    if ((kind == kCommandSpell || kind == kCommandObject) && actionPriority <= kHighestRoutinePriority) {
        ClearActionQueue(1);
    } else if (kind == kCommandReplace || kind == kCommandReplaceAlso) {
        ClearActionQueue(1);
    }
}

void CQVSCreature::RefreshAiDriven()
{
    aiDriven = FindPlayerControlling(GetId()) != nullptr ? 0 : 1;
}

void CQVSCreature::QueueCombatStepOnce()
{
    // One queued step serves whatever the round has scheduled, because RunRoundAction stays in the
    // queue while the round runs. A second one would be a duplicate taking from the same schedule.
    if (HasQueuedAction(kActionRunCombatStep) == 0) {
        QueueAction(kActionRunCombatStep, kNewGroup, ActionParameters(P::Int(1)));
    }
}

// ---- Attacks.

std::int32_t CQVSCreature::RequestAttack(ObjectId target, std::int32_t roundValue, std::int32_t clearRound,
                                         std::int32_t attackValue, std::int32_t clearQueue, std::int32_t atFront,
                                         std::int32_t direct, const std::array<std::int32_t, 8>& further)
{
    CServerExoApp* const server = GetServerExoApp();
    // The method has two forms. With direct 0 the attack is merely scheduled in the combat round
    // and none of the checks further down are made; RunRoundAction later calls back with direct 1,
    // and the target is judged then, as it stands at that moment.
    if (direct == 0) {
        CQVSCombatRound& round = GetCombatRound();
        // Earlier requests are dropped only when both flags are set; clearRound on its own is
        // still handed to ScheduleAttack below.
        if (clearRound != 0 && clearQueue != 0) {
            ClearActionQueue(1);
            round.FlushScheduledActions();
            round.ClearPendingAttacks();
        }
        round.ScheduleAttack(target, roundValue, clearRound, kAttackDelayMs, 1);
        // A player's creature that is not yet fighting gives up its old actions. This has to come
        // before the combat step is queued, or the clearing would take that step away too.
        if (inCombat == 0 && FindPlayerControlling(GetId()) != nullptr) {
            RefreshActionPriority();
            ClearActionQueue(1);
        }
        QueueCombatStepOnce();
        return 1;
    }
    RefreshActionPriority();
    // These two refusals are silent; the friendly target below is the one case in which the player
    // is told why.
    if (commandable == 0 || PerceptionRefuses(*this, target)) {
        return 0;
    }
    CQVSCreature* const victim = server != nullptr ? server->FindCreature(target) : nullptr;
    // Attitude is asked for creatures alone, so doors and other objects pass without it.
    if (victim != nullptr && GetAttitudeTo(target) == kAttitudeFriendly) {
        NotifyFeedback(kFeedbackAttackFriend, nullptr);
        return 0;
    }
    // Clearing waits until the refusals are behind, so a refused attack leaves the running actions
    // as they were.
    if (clearQueue != 0) {
        ClearActionQueue(1);
    }
    // A result of 1 does not prove that an attack was queued: an id that finds no object passes
    // through with nothing added.
    CQVSObject* const object = server != nullptr ? server->FindServerObject(target) : nullptr;
    if (object != nullptr) {
        // The caller's eight values do not stay together. Place 0 is further[0], place 1 the
        // target, places 2 to 5 further[1] to further[4], place 6 roundValue and places 7 to 9
        // further[5] to further[7]. A change of this order must be matched where the attack action
        // reads its parameters.
        auto parameters = ActionParameters(P::Int(further[0]), P::Object(target), P::Int(further[1]),
                                           P::Int(further[2]), P::Int(further[3]), P::Int(further[4]),
                                           P::Int(roundValue), P::Int(further[5]), P::Int(further[6]),
                                           P::Int(further[7]));
        if (atFront != 0) {
            QueueActionAtFront(kActionAttackObject, kNewGroup, std::move(parameters));
        } else {
            QueueAction(kActionAttackObject, kNewGroup, std::move(parameters));
        }
        if (victim != nullptr) {
            // Only player characters and party members remember who attacked them last; the
            // hostility update below applies to other creatures as well.
            if (victim->IsPlayerCharacter() || IsPartyStateMember(target)) {
                victim->lastAttackerId = GetId();
            }
            victim->UpdateHostility(GetId());
            RefreshAiDriven();
        }
        // A player character outside combat speaks up in three cases of four (remainders 0, 1 and
        // 2). Otherwise a player-controlled creature does so in one of ten, and the rest stay
        // silent.
        const bool cue = inCombat == 0 && IsPlayerCharacter() ? Zel::rand() % 4 != 3
                                                              : IsPlayerControlled() && Zel::rand() % 10 == 0;
        if (cue) {
            PlayCombatVoiceCue();
        }
        // Place 2 keeps the first target until something sets it back to invalid, so later attacks
        // do not replace it. UpdateHostility reads this place and has already run above, so it
        // judged a first attack by the value from before.
        if (combatTargetIds[2] == kInvalidObjectId) {
            combatTargetIds[2] = target;
        }
        attackRequestValue = attackValue;
    }
    // A plot door still gets its attack queued; the event is posted in addition.
    if (object != nullptr && object->AsServerDoor() != nullptr && object->plot == 1) {
        PostScriptEventOfType(GetId(), target, kScriptEventFailedToOpen);
    }
    return 1;
}

// Called on the creature that was wronged, with the wrongdoer's id. It first puts this creature
// into combat and then rouses the members of its faction in the area that are near enough and
// hostile to the actor themselves.
void CQVSCreature::UpdateHostility(ObjectId actorId)
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSCreature* const actor = server != nullptr ? server->FindCreature(actorId) : nullptr;
    const auto kindToward = [&](const CQVSCreature& member) -> std::uint8_t {
        // Gives 1 when the actor's spell or kept combat target is this very member, otherwise 2,
        // also when the actor is not found. If the actor's target is A, then A gets 1 and its ally
        // B, roused by the same attack, gets 2.
        const bool remembered =
            actor != nullptr && (actor->spellTargetId == member.GetId() || actor->combatTargetIds[2] == member.GetId());
        return remembered ? 1 : 2;
    };
    // An actor id equal to its own skips the reputation test, so a creature acting on itself
    // always enters the combat state.
    if (actorId == GetId() || GetReputationToward(actorId) <= kHostileReputation) {
        SetCombatState(1, kindToward(*this));
    }
    CQVSArea* const area = LookUpArea();
    // A plot creature may enter combat itself but does not rouse its allies.
    if (plot != 0 || area == nullptr || server == nullptr) {
        return;
    }
    // The -1 marks that no shared range applies. Around a player-controlled creature allies answer
    // within 30 units; otherwise each ally's own first perception range counts.
    const float controlledRange = IsPlayerControlled() ? kAllyAlertRangeControlled : -1.0f;
    for (const ObjectId id : area->GetObjectIds()) {
        CQVSCreature* const member = id != GetId() ? server->FindCreature(id) : nullptr;
        if (member == nullptr || member->GetFactionId() != GetFactionId()) {
            continue;
        }
        const float range = controlledRange >= 0.0f ? controlledRange : member->perceptionRanges[0];
        // With the range of 30 the limit is 900: an ally 20 units off (400) is roused, one 31
        // units off (961) is not. Reputation is the ally's own, so faction members who do not
        // count the actor as hostile stay out.
        if (DistanceSquared(member->GetPosition(), GetPosition()) <= range * range &&
            member->GetReputationToward(actorId) <= kHostileReputation) {
            member->SetCombatState(1, kindToward(*member));
            member->SetExcitedState(1);
        }
    }
}

// ---- Spells and item powers.

float CQVSCreature::GetSpellRangeToTarget(const CExoText& letter, ObjectId target)
{
    float range = RangeForLetter(letter);
    // Distances run between centres, so the bodies are added, each less 0.1. With a letter range
    // of 10 and personal spaces of 0.6 and 0.5 the result is 10 + 0.5 + 0.4 = 10.9; without a
    // creature as target it is 10.5.
    range += GetPathSearch().creaturePersonalSpace - 0.1f;
    CServerExoApp* const server = GetServerExoApp();
    if (const CQVSCreature* const other = server != nullptr ? server->FindCreature(target) : nullptr) {
        range += other->GetPathSearch().creaturePersonalSpace - 0.1f;
    }
    return range;
}

bool CQVSCreature::AcceptsSpellTarget(ObjectId target, std::int32_t noChecks, Vector& point)
{
    CServerExoApp* const server = GetServerExoApp();
    // Perception binds only creatures without a controlling player, and only toward other
    // creatures. Casting on oneself, on objects or with noChecks set goes straight to the object
    // test below.
    if (noChecks == 0 && target != GetId() && server != nullptr && server->FindCreature(target) != nullptr &&
        FindPlayerControlling(GetId()) == nullptr) {
        const CQVSPerceptionEntry* const entry = FindPerceptionEntry(target);
        // Once the state bit 0x10 is set, the seen bit must be set too: flags 0x11 pass, 0x10 is
        // refused, 0x0 passes and 0x4 is refused by its value bits.
        if (entry == nullptr || (entry->flags & kPerceptionValueMask) == kPerceptionValueRefused ||
            ((entry->flags & kPerceptionState) != 0 && (entry->flags & kPerceptionSeen) == 0)) {
            return false;
        }
    }
    const CQVSObject* const object = server != nullptr ? server->FindServerObject(target) : nullptr;
    // The target must share the caster's area, since the range is later measured between plain
    // positions.
    if (object == nullptr || object->GetObjectType() < kObjectTypeCreature || object->GetAreaId() != GetAreaId()) {
        return false;
    }
    // Overwrites the caller's point with the target's present position, and only on success; the
    // range test and the queued steps then use this point.
    point = object->GetPosition();
    return true;
}

// Queues the walk, the ranged approach, the facing and the act so that they run in that order
// within one group. The first two are left out when the point is already in range; standing
// exactly at the range counts as in range.
void CQVSCreature::QueueApproachAndAct(const SpellApproach& approach, std::int32_t actType,
                                       std::vector<CQVSActionParameter> actParameters)
{
    CServerExoApp* const server = GetServerExoApp();
    const bool location = approach.asLocation != 0;
    const bool outOfRange = std::sqrt(DistanceSquared(GetPosition(), approach.point)) > approach.range;
    const auto approachParameters = [&]() {
        return location ? ActionParameters(P::Float(approach.point.x), P::Float(approach.point.y),
                                           P::Float(approach.point.z), P::Object(GetAreaId()),
                                           P::Object(kInvalidObjectId), P::Int(1), P::Float(approach.range))
                        : ActionParameters(P::Object(approach.target), P::Int(1), P::Float(approach.range));
    };
    const auto faceParameters = [&]() {
        return location ? ActionParameters(P::Float(approach.point.x), P::Float(approach.point.y),
                                           P::Float(approach.point.z))
                        : ActionParameters(P::Object(approach.target));
    };
    const std::int32_t approachType = location ? kActionMoveToLocationInRange : kActionMoveToObjectInRange;
    const std::int32_t faceType = location ? kActionFacePoint : kActionFaceObject;
    MoveRequest move;
    move.point = approach.point;
    move.areaId = GetAreaId();
    move.goalObject = location ? kInvalidObjectId : approach.target;
    move.run = kMoveRunStopOnSight & 0x1;
    move.keepExactGoal = (kMoveRunStopOnSight & 0x400) != 0 ? 1 : 0;
    move.range = approach.range;
    // At the back, the first step queued opens the group. That is the walk when there is one and
    // otherwise the facing, which is why the facing chooses its group by outOfRange.
    if (approach.atFront == 0) {
        if (outOfRange) {
            QueueMoveToPoint(kNewGroup, move);
            QueueAction(approachType, kCurrentGroup, approachParameters());
        }
        QueueAction(faceType, outOfRange ? kCurrentGroup : kNewGroup, faceParameters());
        QueueAction(actType, kCurrentGroup, std::move(actParameters));
        return;
    }
    // At the front, later entries go before earlier ones, so the steps are queued backwards: the
    // act first, which opens the group, and the walk last, which then runs first.
    QueueActionAtFront(actType, kNewGroup, std::move(actParameters));
    QueueActionAtFront(faceType, kCurrentGroup, faceParameters());
    if (outOfRange) {
        QueueActionAtFront(approachType, kCurrentGroup, approachParameters());
        QueueMoveToPointAtFront(kCurrentGroup, move);
        CServerClientLink* const link = GetServerClientLink();
        // The notice is sent for front requests alone, and not for a walk of half a unit or less.
        // The link needs the client's form of the id, hence the conversion.
        if (FindPlayerControlling(GetId()) != nullptr && link != nullptr && server != nullptr &&
            DistanceSquared(GetPosition(), approach.point) > kHudWalkSquared) {
            link->SetPartyMemberStatusStrRef(ServerToClientObjectId(GetId()), kHudWalkingToCast);
        }
    }
}

// Works in two forms like RequestAttack: with direct 0 the request is stored in the round
// unchecked and 1 means no more than scheduled; with direct 1 it is checked and queued now.
std::int32_t CQVSCreature::RequestCastSpell(const SpellRequest& request)
{
    CQVSCombatRound& round = GetCombatRound();
    if (request.direct == 0) {
        CQVSCombatRound::SpellCastArguments cast;
        // RunRoundAction reads these five places back by index, so their order must stay the same
        // on both sides.
        cast.spell[0] = request.spell;
        cast.spell[1] = request.classSlot;
        cast.spell[2] = request.firstByte;
        cast.spell[3] = request.secondByte;
        cast.spell[4] = request.value;
        cast.target = request.target;
        cast.point = request.point;
        cast.flags = static_cast<std::int32_t>(request.flags);
        cast.asLocation = request.asLocation;
        cast.mode = request.mode;
        cast.noChecks = request.noChecks;
        cast.first = request.first;
        cast.second = request.second;
        round.ScheduleSpellCast(cast);
        FollowRoundSchedule();
        return 1;
    }
    // Both are cleared before the checks, so a refused cast leaves no earlier target behind.
    spellTargetId = kInvalidObjectId;
    actionTargetOrArea = kInvalidObjectId;
    const CQVSpellEntry* const spell = FindSpell(request.spell);
    // Payment is looked at only when the slot is not 255, checks are wanted and value is 0.
    // Ordinary slots need the spell to exist and enough force points.
    if (request.classSlot != kClassSlotNoCheck && request.noChecks == 0 && request.value == 0) {
        // Slot 254 casts one of the creature's special abilities, which is
        // what the cast later pays from.
        const bool available = request.classSlot == kClassSlotSpecialAbility
                                   ? GetStatistics().HasReadySpecialAbility(static_cast<std::uint32_t>(request.spell))
                                   : spell != nullptr && HasPointsForSpell(GetStatistics(), *spell);
        if (!available) {
            return 0;
        }
    }
    Vector point = request.point;
    // A location cast skips the target test and keeps the point it came with.
    if (request.asLocation == 0 && !AcceptsSpellTarget(request.target, request.noChecks, point)) {
        return 0;
    }
    // The payment check can be skipped, so a missing spell has to be caught here, before its Range
    // is read below.
    if (spell == nullptr || LookUpArea() == nullptr || commandable == 0) {
        return 0;
    }
    SpellApproach approach;
    approach.target = request.target;
    approach.point = point;
    approach.asLocation = request.asLocation;
    approach.atFront = request.atFront;
    approach.range = GetSpellRangeToTarget(spell->Range, request.target);
    std::uint32_t flags = request.flags | (request.noChecks != 0 ? kFlagNoChecks : 0);
    if (request.mode != 0) {
        flags |= kFlagMode;
    }
    // A location cast carries an invalid object id, and the point at places 6 to 8 is then what
    // names the goal. The unsigned flags are cast to signed for the Int parameter; the bits stay
    // the same.
    auto cast = ActionParameters(P::Int(request.spell), P::Int(request.classSlot), P::Int(request.firstByte),
                                 P::Int(request.secondByte), P::Int(request.value),
                                 P::Object(request.asLocation != 0 ? kInvalidObjectId : request.target),
                                 P::Float(point.x), P::Float(point.y), P::Float(point.z),
                                 P::Int(static_cast<std::int32_t>(flags)), P::Int(request.first),
                                 P::Int(request.second));
    // Mode 1 queues the cast alone, with no walk and no facing. Other modes approach as usual,
    // although a non-zero mode sets kFlagMode in either case.
    if (request.mode == 1) {
        if (request.atFront != 0) {
            QueueActionAtFront(kActionCastSpell, kNewGroup, std::move(cast));
        } else {
            QueueAction(kActionCastSpell, kNewGroup, std::move(cast));
        }
    } else {
        QueueApproachAndAct(approach, kActionCastSpell, std::move(cast));
    }
    // For a location cast the area's id stands in as the target. UpdateHostility compares this
    // field with creature ids when it tells the actor's chosen target from the bystanders.
    spellTargetId = request.asLocation != 0 ? GetAreaId() : request.target;
    return 1;
}

// The two ints the callers pass ride along with neither form of the use.
std::int32_t CQVSCreature::RequestUseItemPower(ObjectId itemId, std::int32_t property, std::int32_t value,
                                               ObjectId target, std::int32_t /*first*/, std::int32_t /*second*/,
                                               std::int32_t atFront, const Vector& targetPoint, std::int32_t asLocation,
                                               std::int32_t direct)
{
    CQVSCombatRound& round = GetCombatRound();
    // The scheduled form comes back through PerformScheduledTalentUse with direct 1. Item, power
    // and target are not looked up until then, so an item lost in between is refused at that time.
    if (direct == 0) {
        round.ScheduleTalentUse(itemId, property, value, target, asLocation, 0, targetPoint);
        FollowRoundSchedule();
        return 1;
    }
    spellTargetId = kInvalidObjectId;
    actionTargetOrArea = kInvalidObjectId;
    Vector point = targetPoint;
    if (asLocation == 0 && !AcceptsSpellTarget(target, 0, point)) {
        return 0;
    }
    CServerExoApp* const server = GetServerExoApp();
    CQVSItem* const item = server != nullptr ? server->FindItem(itemId) : nullptr;
    if (item == nullptr) {
        return 0;
    }
    // The item property leads to the spell: its subtype is the row in the spell table, and that
    // spell's range letter sets how near the user must go. An item without such a power, or a
    // power without a spell, ends the request.
    const CQVItemPropertyEntry* const power = item->GetUseProperty(property);
    const CQVSpellEntry* const spell = power != nullptr ? FindSpell(power->subtype) : nullptr;
    if (LookUpArea() == nullptr || spell == nullptr) {
        return 0;
    }
    SpellApproach approach;
    approach.target = target;
    approach.point = point;
    approach.asLocation = asLocation;
    approach.atFront = atFront;
    approach.range = GetSpellRangeToTarget(spell->Range, target);
    // A fresh use: the handler stamps its start day and time into the
    // entry's eighth and ninth places and reads a longer entry as a use
    // already under way.
    QueueApproachAndAct(approach, kActionUseItemOrTalent,
                        ActionParameters(P::Object(itemId), P::Int(property), P::Int(value),
                                         P::Object(asLocation != 0 ? kInvalidObjectId : target), P::Float(point.x),
                                         P::Float(point.y), P::Float(point.z)));
    spellTargetId = asLocation != 0 ? GetAreaId() : target;
    return 1;
}

void CQVSCreature::ScheduleRoundActionOnObject(std::int32_t first, std::int32_t second, std::int32_t third,
                                               std::int32_t fourth)
{
    // The first int is really an object id and is cast back here.
    GetCombatRound().ScheduleScriptedAttack(static_cast<ObjectId>(first), second, third, fourth);
    FollowRoundSchedule();
}

void CQVSCreature::ScheduleRoundActionAtPoint(std::int32_t first, const Vector& point, std::int32_t second)
{
    // The point goes last in the round's call, after the second int, unlike in this method's own
    // parameters.
    GetCombatRound().ScheduleMove(static_cast<ObjectId>(first), second, point);
    FollowRoundSchedule();
}

void CQVSCreature::FollowRoundSchedule()
{
    // Unlike RequestAttack, this also asks whether a round action is already due, and if one is,
    // the old queue stays. The callers schedule first, so the new request is counted in that test.
    if (inCombat == 0 && GetCombatRound().HasDueRoundAction() == 0 && FindPlayerControlling(GetId()) != nullptr) {
        RefreshActionPriority();
        ClearActionQueue(1);
    }
    // Has to stay last, or the clearing above would remove the step that carries out the schedule.
    QueueCombatStepOnce();
}

// ---- Items and traps.

std::int32_t CQVSCreature::RequestPickUpItem(ObjectId itemId, ObjectId second, std::int32_t value)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || server->FindItem(itemId) == nullptr || LookUpArea() == nullptr || commandable == 0) {
        return 0;
    }
    QueueAction(kActionPickUpItem, kNewGroup, ActionParameters(P::Object(itemId), P::Object(second), P::Int(value)));
    return 1;
}

std::int32_t CQVSCreature::RequestDropItem(ObjectId itemId, const Vector& point, std::int32_t value)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || server->FindItem(itemId) == nullptr || LookUpArea() == nullptr) {
        return 0;
    }
    // Tested before commandable, so a player hears why worn armour cannot be dropped in a fight
    // even when the creature takes no commands. Armour that is merely carried may be dropped.
    if (IsWornBodyArmour(itemId) && inCombat != 0) {
        NotifyFeedback(kFeedbackArmourOffInCombat, nullptr);
        return 0;
    }
    if (commandable == 0) {
        return 0;
    }
    QueueAction(kActionDropItem, kNewGroup,
                ActionParameters(P::Object(itemId), P::Float(point.x), P::Float(point.y), P::Float(point.z),
                                 P::Int(value)));
    return 1;
}

std::int32_t CQVSCreature::RequestUseItemOnCreature(ObjectId itemId, ObjectId target, std::int32_t value)
{
    // The skill comes before commandable for the same reason: this refusal is reported, the next
    // one is silent.
    if (GetStatistics().CanUseSkill(kSkillMedical) == 0) {
        NotifyFeedback(kFeedbackNoMedicalSkill, nullptr);
        return 0;
    }
    if (commandable == 0) {
        return 0;
    }
    // The handler reads the patient first and the medical item second.
    QueueAction(kActionUseItemOnCreature, kNewGroup,
                ActionParameters(P::Object(target), P::Object(itemId), P::Int(value), P::Int(1)));
    return 1;
}

std::int32_t CQVSCreature::RequestTrapAction(ObjectId target, std::int32_t type, ObjectId object, const Vector& point)
{
    // The test relies on the trap actions having consecutive numbers from kActionDisarmTrap to
    // kActionSetTrap; a new action placed between them would be let through here.
    if (commandable == 0 || type < kActionDisarmTrap || type > kActionSetTrap) {
        return 0;
    }
    const CQVSArea* const area = LookUpArea();
    // Setting a trap is the one type that needs an area with room for another; the others work on
    // a trap that is already there.
    if (type == kActionSetTrap && (area == nullptr || area->CanPlaceMoreTraps() == 0)) {
        return 0;
    }
    if (FindPlayerControlling(GetId()) != nullptr) {
        RefreshActionPriority();
        // A player's routine actions give way at this point, before the target and the skill are
        // tested, so a request refused below has already cleared them.
        if (actionPriority <= kHighestRoutinePriority) {
            ClearActionQueue(1);
        }
    }
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const trapped = server != nullptr ? server->FindServerObject(target) : nullptr;
    if (trapped == nullptr) {
        return 0;
    }
    // Just disarming and recovering are stopped by an undisarmable trap; the remaining types go
    // on.
    if ((type == kActionDisarmTrap || type == kActionRecoverTrap) && IsUndisarmableTrap(*trapped)) {
        return 0;
    }
    if (GetStatistics().CanUseSkill(kSkillTraps) == 0) {
        return 0;
    }
    // Setting a trap passes the target, the object and the point, five parameters in all; the
    // other types need the target alone.
    if (type == kActionSetTrap) {
        QueueAction(type, kNewGroup,
                    ActionParameters(P::Object(target), P::Object(object), P::Float(point.x), P::Float(point.y),
                                     P::Float(point.z)));
    } else {
        QueueAction(type, kNewGroup, ActionParameters(P::Object(target)));
    }
    return 1;
}

// ---- Items carried.

bool CQVSCreature::IsWornBodyArmour(ObjectId itemId) const
{
    // Compares ids and not mere presence, so armour in the pack does not count while another suit
    // is worn.
    const CQVSItem* const worn = GetInventory().GetEquippedItem(CQVInventory::kSlotBody);
    return worn != nullptr && worn->GetId() == itemId;
}

bool CQVSCreature::IsUndisarmableTrap(CQVSObject& object)
{
    const CQVSTrapRecord* trap = nullptr;
    if (const CQVSDoor* const door = object.AsServerDoor()) {
        trap = &door->trap;
    } else if (const CQVSPlaceable* const placeable = object.AsServerPlaceable()) {
        trap = &placeable->trap;
    } else if (const CQVSTrigger* const trigger = object.AsServerTrigger()) {
        // A trigger's trap is live by its own flag; its record's is unused.
        return trigger->isTrap != 0 && trigger->trap.trapDisarmable == 0;
    }
    // A trap with trapFlag 1 and trapDisarmable 0 gives true. With trapFlag 0 there is no live
    // trap and the answer is false, as it is for objects of other types.
    return trap != nullptr && trap->trapFlag != 0 && trap->trapDisarmable == 0;
}
