// The trap actions: disarming, recovering, flagging and examining the trap
// of a trigger, a door or a placeable, and setting a trap from a trap item
// on a door, a placeable or the ground. Each walks into reach, turns, plays
// its animation with the progress bar showing, and then rolls the trap
// skill: d20 (20, taken, outside combat) plus the skill rank against a
// difficulty drawn from the trap's disarm difficulty or the "Traps" table.
// The trap phase flag marks that the animation has played; every end of a
// trap action clears it.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "resources/C2DA.h"
#include "resources/CResName.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/combat/ItemWorld.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/ActionParameterChecks.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSQueuedAction.h"
#include "server/world/CQVSTrapRecord.h"
#include "server/world/CQVSTrigger.h"
#include "server/world/FixedObjectEvents.h"

namespace {

using P = CQVSActionParameter;

constexpr std::uint8_t kSkillTraps = 1;
// The talk-table reference of the trap skill in the roll's record.
constexpr std::int32_t kTrapSkillString = 324;
// The activity flags every trap action drops: the combat modes.
constexpr std::int32_t kInterruptCombatModes = 2;
constexpr std::int32_t kDisarmLimit = 35;
// Examination grade of a trap out of reach.
constexpr std::uint8_t kGradeOutOfReach = 4;
// The trigger's "entered" event, which sets a trap trigger off.
constexpr std::uint16_t kScriptEventEntered = 12;
// Sound-set cues: a trap set, a trap action failed.
constexpr std::uint8_t kCueTrapSet = 19;
constexpr std::uint8_t kCueTrapFailed = 24;
// Destroyed trap triggers fade this fast.
constexpr std::int32_t kTrapFadeDelayMs = 2;
constexpr std::uint32_t kProgressMs = 4500;
// A ground trap is set from its stand point, or from within 1.5 m of it.
constexpr float kStandSlackSquared = 2.25f;
// A trap laid on the ground covers a square of 2 m.
constexpr float kMineHalfSize = 1.0f;

// Roll outcomes of the feedback record.
enum Outcome : std::int32_t {
    kOutcomeFailed = 0,
    kOutcomeSuccess = 1,
    kOutcomeFailedBadly = 2,
    kOutcomeFailedTaking20 = 3,
    kOutcomeOwnTrap = 4,
};

// What sets the trap actions 25-29 apart.
struct TrapActionKind {
    float reachExtra;
    // Animations on a trigger or the ground, a door, a placeable.
    std::int32_t triggerAnimation;
    std::int32_t doorAnimation;
    std::int32_t placeableAnimation;
    float seconds;
    std::uint8_t progressKind;
    std::int32_t feedbackString;
};

constexpr TrapActionKind kTrapActionKinds[] = {
    {0.25f, 10132, 10134, 10135, 4.5f, 3, 1529}, // disarm
    {0.25f, 10141, 10060, 10060, 4.5f, 2, 1531}, // recover
    {0.0f, 10059, 10060, 10060, 4.5f, 1, 0},     // flag
    {0.0f, 10059, 10060, 10060, 4.5f, 4, 1532},  // examine
    {0.5f, 10140, 10060, 10060, 2.0f, 5, 1530},  // set
};

const TrapActionKind& KindOf(std::int32_t type)
{
    return kTrapActionKinds[type - kActionDisarmTrap];
}

std::int32_t TrapsInt(std::int32_t row, const char* column, std::int32_t fallback = 0)
{
    std::int32_t value = fallback;
    if (const C2DA* const table = GetRulesTable(CQVRulesTableSet::Traps)) {
        table->GetInt(row, CExoText(column), value);
    }
    return value;
}

CExoText TrapsText(std::int32_t row, const char* column)
{
    CExoText value;
    if (const C2DA* const table = GetRulesTable(CQVRulesTableSet::Traps)) {
        table->GetString(row, CExoText(column), value);
    }
    return value;
}

// The trap an action works on: the trap of a trap trigger, or the trap
// record of a door or placeable. A trigger that is no trap is kept (a trap
// may be set on it) but carries no trap; any other object carries none the
// actions know.
struct TrapTarget {
    CQVSObject* object = nullptr;
    CQVSTrigger* trigger = nullptr;
    CQVSTrapRecord* record = nullptr;
    bool door = false;

    bool HasTrap() const { return record != nullptr; }
    // A door or placeable whose trap record a trap may be set into.
    bool IsFixedObject() const { return trigger == nullptr && record != nullptr; }
    // A trigger's difficulties are the "Traps" row's modifiers it was given
    // (or its setter's roll added to them).
    std::int32_t DisarmDC() const
    {
        if (record == nullptr) {
            return 0;
        }
        return trigger != nullptr ? trigger->disarmDCMod : record->disarmDC;
    }
    std::uint8_t TrapType() const { return record != nullptr ? record->trapType : CQVSTrapRecord::kNoTrapType; }
    std::int32_t Disarmable() const { return record != nullptr ? record->trapDisarmable : 0; }
    std::int32_t Animation(const TrapActionKind& kind) const
    {
        if (trigger != nullptr || record == nullptr) {
            return kind.triggerAnimation;
        }
        return door ? kind.doorAnimation : kind.placeableAnimation;
    }
};

TrapTarget ResolveTrap(CQVSObject* object)
{
    TrapTarget trap;
    trap.object = object;
    if (object == nullptr) {
        return trap;
    }
    if (CQVSDoor* const door = object->AsServerDoor()) {
        trap.record = &door->trap;
        trap.door = true;
    } else if (CQVSPlaceable* const placeable = object->AsServerPlaceable()) {
        trap.record = &placeable->trap;
    } else if (CQVSTrigger* const trigger = object->AsServerTrigger()) {
        trap.trigger = trigger;
        if (trigger->isTrap != 0) {
            trap.record = &trigger->trap;
        }
    }
    return trap;
}

// Whether the creature (by id) is of the player's side: a party member, or
// a player character by its statistics.
bool IsOnPlayersSide(ObjectId id)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || id == kInvalidObjectId) {
        return false;
    }
    if (server->GetPartyState().IsNPCPartyMember(id)) {
        return true;
    }
    CQVSObject* const object = server->FindServerObject(id);
    CQVSCreature* const creature = object != nullptr ? object->AsServerCreature() : nullptr;
    return creature != nullptr && creature->GetStatistics().IsPC != 0;
}

// A trap trigger the creature laid itself is its own; for disarming and
// recovery so is one laid by anyone of the player's side when the creature
// is of that side too. Door and placeable traps are nobody's own.
bool IsOwnTrap(const TrapTarget& trap, ObjectId creature, bool sideCounts)
{
    if (trap.trigger == nullptr || !trap.HasTrap() || trap.trigger->creatorId == kInvalidObjectId) {
        return false;
    }
    const ObjectId creator = trap.trigger->creatorId;
    if (creator == creature) {
        return true;
    }
    return sideCounts && IsOnPlayersSide(creator) && IsOnPlayersSide(creature);
}

// A script event from the creature to the object, delivered at once.
void PostTrapEvent(ObjectId caller, ObjectId target, std::uint16_t type, ObjectId object0, std::int32_t int0)
{
    auto* const event = new CScriptEventData();
    event->eventType = type;
    if (object0 != kInvalidObjectId) {
        event->SetObjectId(0, object0);
    }
    if (int0 != 0) {
        event->SetInt(0, int0);
    }
    PostScriptEvent(caller, target, event);
}

// The trap goes off on the creature: a trigger as if entered, a door or
// placeable with its trap-triggered event.
void SetOffTrap(const TrapTarget& trap, ObjectId creature, std::int32_t forced)
{
    if (trap.trigger != nullptr) {
        PostTrapEvent(creature, trap.object->GetId(), kScriptEventEntered, creature, forced);
    } else if (trap.record != nullptr) {
        PostTrapEvent(creature, trap.object->GetId(), ScriptEventType::kTrapTriggered, kInvalidObjectId, forced);
    }
}

// A disarmed or recovered trap: the object hears it was disarmed; a
// trigger then goes.
void EndTrap(const TrapTarget& trap, ObjectId creature)
{
    PostTrapEvent(creature, trap.object->GetId(), ScriptEventType::kDisarmed, kInvalidObjectId, 0);
    if (trap.trigger != nullptr) {
        trap.trigger->SetFadeDelay(kTrapFadeDelayMs);
        if (GetServerExoApp() != nullptr && GetServerExoApp()->GetAIMaster() != nullptr) {
            GetServerExoApp()->GetAIMaster()->ScheduleEventAfter(0, 0, trap.object->GetId(), trap.object->GetId(),
                                                        kEventDestroyObject, nullptr);
        }
    }
    if (CQVSArea* const area = trap.object->LookUpArea()) {
        area->RemoveTrappedObject(trap.object->GetId());
    }
}

// The roll of the trap skill.
struct TrapRoll {
    std::int32_t d20 = 20;
    bool took20 = true;
    std::int32_t skill = 0;
    std::int32_t total = 0;
};

std::int32_t OutcomeOf(bool own, bool success, const TrapRoll& roll, std::int32_t dc, bool badFailureCounts)
{
    if (own) {
        return kOutcomeOwnTrap;
    }
    if (success) {
        return kOutcomeSuccess;
    }
    if (roll.took20) {
        return kOutcomeFailedTaking20;
    }
    if (badFailureCounts && roll.total < dc - 10) {
        return kOutcomeFailedBadly;
    }
    return kOutcomeFailed;
}

// Out of reach: the action comes back after a turn toward the trap (the
// face action and its parameters) and a run to the point.
void QueueApproach(CQVSCreature& creature, const CQVSQueuedAction& entry, std::int32_t faceType,
                   std::vector<CQVSActionParameter> face, const CQVSCreature::MoveRequest& move)
{
    creature.QueueActionAtFront(entry.type, entry.groupId, ActionEntry::Copy(entry));
    creature.QueueActionAtFront(faceType, entry.groupId, std::move(face));
    creature.QueueMoveToPointAtFront(entry.groupId, move);
}

// The roll's record for the player: the target only for disarming and
// recovery.
void SendRoll(CQVSCreature& creature, const TrapActionKind& kind, ObjectId target, const TrapRoll& roll,
              std::int32_t dc, std::int32_t outcome)
{
    auto record = std::make_unique<CQVMessageData>();
    record->SetObjectId(0, creature.GetId());
    if (target != kInvalidObjectId) {
        record->SetObjectId(1, target);
    }
    record->SetInt(0, kind.feedbackString);
    record->SetInt(1, roll.d20);
    record->SetInt(2, roll.skill);
    record->SetInt(3, dc);
    record->SetInt(4, roll.took20 ? 1 : 0);
    record->SetInt(5, outcome);
    record->SetInt(6, kTrapSkillString);
    creature.SendRollFeedback(std::move(record));
}

// What a trap laid on the ground is made of: the "Traps" row, the
// difficulties the setter's roll gave it and its script.
struct MineSpec {
    std::int32_t row = 0;
    std::int32_t detectDC = 0;
    std::int32_t disarmDC = 0;
    CExoText script;
};

// A trap set anywhere but on a door or placeable: a new trap trigger of the
// setter and its faction at the trap point, a square of 2 m on the area's
// floor round it.
CQVSTrigger* LayMine(CQVSCreature& setter, CQVSArea& area, const Vector& point, const MineSpec& spec)
{
    auto* const mine = new CQVSTrigger();
    mine->SetCreator(setter.GetId());
    mine->faction = static_cast<std::uint32_t>(setter.GetFactionId());
    mine->isTrap = 1;
    mine->trap.trapType = static_cast<std::uint8_t>(spec.row);
    mine->trap.trapScript = spec.script;
    mine->trap.trapDetectable = 1;
    mine->trap.trapDisarmable = 1;
    mine->trap.trapOneShot = 1;
    mine->detectDCMod = spec.detectDC;
    mine->disarmDCMod = spec.disarmDC;
    const std::int32_t nameRef = TrapsInt(spec.row, "TrapName", -1);
    if (nameRef >= 0) {
        mine->name.SetStringRef(static_cast<std::uint32_t>(nameRef));
    }
    mine->SetPosition(point, 0);
    mine->MakeSquareGeometry(&area, kMineHalfSize);
    mine->AddToArea(&area, 1, point.x, point.y, point.z);
    return mine;
}

} // namespace

std::uint8_t CQVSCreature::GetTrapDifficultyGrade(std::int32_t rank, std::int32_t disarmDC, std::int32_t disarmable)
{
    if (disarmable == 0 || disarmDC > kDisarmLimit) {
        return kGradeOutOfReach;
    }
    for (std::uint8_t grade = 0; grade < kGradeOutOfReach; ++grade) {
        if (rank + 5 * (grade + 1) >= disarmDC) {
            return grade;
        }
    }
    return kGradeOutOfReach;
}

std::int32_t CQVSCreature::EndTrapAction(std::int32_t result)
{
    if (IsPlayerCharacter()) {
        StopActionProgress();
    }
    trapActionPhase = 0;
    return result;
}

std::int32_t CQVSCreature::RunDisarmTrapAction(CQVSQueuedAction& entry)
{
    return RunTrapSkillAction(entry, kActionDisarmTrap);
}

std::int32_t CQVSCreature::RunRecoverTrapAction(CQVSQueuedAction& entry)
{
    return RunTrapSkillAction(entry, kActionRecoverTrap);
}

std::int32_t CQVSCreature::RunFlagTrapAction(CQVSQueuedAction& entry)
{
    return RunTrapSkillAction(entry, kActionFlagTrap);
}

std::int32_t CQVSCreature::RunExamineTrapAction(CQVSQueuedAction& entry)
{
    return RunTrapSkillAction(entry, kActionExamineTrap);
}

std::int32_t CQVSCreature::RunTrapSkillAction(CQVSQueuedAction& entry, std::int32_t type)
{
    InterruptActivities(kInterruptCombatModes);
    const TrapActionKind& kind = KindOf(type);
    if (!ActionEntry::Match(entry, 1, {P::kObject})) {
        return EndTrapAction(kActionFailed);
    }
    ObjectId targetId = kInvalidObjectId;
    entry.GetObjectId(0, targetId);
    const TrapTarget trap = ResolveTrap(FindServerObject(targetId));
    if (trap.object == nullptr) {
        return EndTrapAction(kActionFailed);
    }
    const std::uint16_t group = entry.groupId;

    // Out of reach: walk to the trap, turn to it, and try again.
    if (IsWithinRange(targetId, 0, kind.reachExtra) == 0) {
        MoveRequest move;
        GetApproachPoint(targetId, move.point, move.range, 0);
        move.areaId = GetAreaId();
        move.run = 1;
        move.range += kind.reachExtra;
        QueueApproach(*this, entry, kActionFaceObject, ActionParameters(P::Object(targetId)), move);
        return kActionDone;
    }

    // In reach: turn, play the animation, and come back for the roll.
    if (trapActionPhase == 0) {
        trapActionPhase = 1;
        QueueActionAtFront(type, group, ActionEntry::Copy(entry));
        QueueActionAtFront(kActionPlayAnimation, group,
                           ActionParameters(P::Int(trap.Animation(kind)), P::Float(1.0f), P::Float(kind.seconds),
                                            P::Int(1)));
        QueueActionAtFront(kActionFaceObject, group, ActionParameters(P::Object(targetId)));
        if (IsPlayerCharacter()) {
            StartActionProgress(kProgressMs, kind.progressKind);
        }
        return kActionDone;
    }

    TrapRoll roll;
    roll.took20 = inCombat == 0;
    roll.d20 = roll.took20 ? 20 : CQVRules::RollDice(1, 20);
    roll.skill = GetStatistics().GetSkillRank(kSkillTraps, trap.object, 0);
    roll.total = roll.d20 + roll.skill;

    const bool own = IsOwnTrap(trap, GetId(), type == kActionDisarmTrap || type == kActionRecoverTrap);
    const std::int32_t disarmDC = trap.DisarmDC();
    std::int32_t dc = 0;
    bool success = false;
    bool goesOff = false;
    switch (type) {
    case kActionDisarmTrap:
        if (trap.HasTrap()) {
            dc = std::max(disarmDC, 1);
            success = own || (roll.total >= dc && dc <= kDisarmLimit);
            goesOff = !success && roll.total < dc - 10;
        }
        break;
    case kActionRecoverTrap:
        if (trap.HasTrap()) {
            dc = std::max(disarmDC + 10, 1);
            success = own || roll.total >= dc;
            goesOff = !success && roll.total < dc - 5;
        }
        break;
    case kActionFlagTrap:
        if (trap.HasTrap()) {
            dc = disarmDC > 5 ? disarmDC - 5 : 1;
            success = own || roll.total >= dc;
        }
        break;
    default:
        if (trap.HasTrap()) {
            dc = disarmDC >= 8 ? disarmDC - 7 : 1;
            success = own || roll.total >= dc;
        }
        break;
    }
    if (own) {
        dc = 0;
    }
    const std::uint8_t trapType = trap.TrapType();

    if (success) {
        switch (type) {
        case kActionDisarmTrap:
            EndTrap(trap, GetId());
            break;
        case kActionRecoverTrap: {
            EndTrap(trap, GetId());
            const CExoText resref = TrapsText(trapType, "ResRef");
            if (!resref.IsEmpty()) {
                auto item = std::make_unique<CQVSItem>();
                if (item->ReadTemplate(CResName(resref.GetChars())) != 0) {
                    CQVSItem* stored = item.get();
                    if (ReceiveItem(stored, kInvalidObjectId, kInvalidObjectId, 1) == 1) {
                        item.release();
                    }
                }
            }
            break;
        }
        case kActionFlagTrap:
            if (trap.record != nullptr) {
                trap.record->trapFlagged = 1;
            }
            break;
        default:
            break;
        }
    } else if (type == kActionDisarmTrap || type == kActionRecoverTrap) {
        if (CServerClientLink* const client = GetServerClientLink()) {
            client->PlayCreatureSoundSetEntry(GetId(), kCueTrapFailed);
        }
        if (goesOff) {
            SetOffTrap(trap, GetId(), 0);
        }
    }

    const bool disarming = type == kActionDisarmTrap || type == kActionRecoverTrap;
    SendRoll(*this, kind, disarming ? targetId : kInvalidObjectId, roll, dc,
             OutcomeOf(own, success, roll, dc, disarming));

    if (type == kActionExamineTrap) {
        CQVSPlayer* const player = FindPlayerControlling(GetId());
        CQVSMessage* const messages = GetServerMessages();
        if (player != nullptr && messages != nullptr) {
            messages->SendTrapExamination(player->GetPlayerId(), targetId, success, trap.HasTrap(), trapType,
                                          GetTrapDifficultyGrade(roll.skill, disarmDC, trap.Disarmable()));
        }
    }
    return EndTrapAction(kActionDone);
}

std::int32_t CQVSCreature::RunSetTrapAction(CQVSQueuedAction& entry)
{
    InterruptActivities(kInterruptCombatModes);
    const TrapActionKind& kind = KindOf(kActionSetTrap);
    if (!ActionEntry::Match(entry, 5, {P::kObject, P::kObject, P::kFloat, P::kFloat, P::kFloat})) {
        return EndTrapAction(kActionFailed);
    }
    ObjectId itemId = kInvalidObjectId;
    ObjectId targetId = kInvalidObjectId;
    Vector point;
    entry.GetObjectId(0, itemId);
    entry.GetObjectId(1, targetId);
    entry.GetFloat(2, point.x);
    entry.GetFloat(3, point.y);
    entry.GetFloat(4, point.z);
    CQVSItem* const item = GetServerExoApp() != nullptr ? GetServerExoApp()->FindItem(itemId) : nullptr;
    if (item == nullptr) {
        return EndTrapAction(kActionFailed);
    }
    CQVSObject* const targetObject = targetId != kInvalidObjectId ? FindServerObject(targetId) : nullptr;
    const TrapTarget target = ResolveTrap(targetObject);
    if (targetObject != nullptr) {
        point = targetObject->GetPosition();
    } else if (point.x == 0.0f && point.y == 0.0f && point.z == 0.0f) {
        return EndTrapAction(kActionFailed);
    }
    CQVSArea* const area = LookUpArea();
    if (area != nullptr && area->CanPlaceMoreTraps() == 0) {
        return EndTrapAction(kActionFailed);
    }
    const std::uint16_t group = entry.groupId;

    // Out of reach: to the target's approach point, or to the stand point a
    // metre short of the trap point.
    MoveRequest move;
    move.areaId = GetAreaId();
    move.run = 1;
    if (targetObject != nullptr) {
        if (IsWithinRange(targetId, 0, kind.reachExtra) == 0) {
            GetApproachPoint(targetId, move.point, move.range, 0);
            move.goalObject = targetId;
            QueueApproach(*this, entry, kActionFaceObject, ActionParameters(P::Object(targetId)), move);
            return kActionDone;
        }
    } else {
        Vector toward = GetPosition() - point;
        toward.z = 0.0f;
        const float length = std::sqrt(toward.x * toward.x + toward.y * toward.y);
        move.point = point;
        if (length > 0.0f) {
            move.point.x += toward.x / length;
            move.point.y += toward.y / length;
        }
        const Vector offset = GetPosition() - move.point;
        if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z >= kStandSlackSquared) {
            move.range = 1.0f;
            QueueApproach(*this, entry, kActionFacePoint,
                          ActionParameters(P::Float(point.x), P::Float(point.y), P::Float(point.z)), move);
            return kActionDone;
        }
    }

    if (trapActionPhase == 0) {
        trapActionPhase = 1;
        QueueActionAtFront(kActionSetTrap, group, ActionEntry::Copy(entry));
        QueueActionAtFront(kActionPlayAnimation, group,
                           ActionParameters(P::Int(target.Animation(kind)), P::Float(1.0f), P::Float(kind.seconds),
                                            P::Int(1)));
        if (IsPlayerCharacter()) {
            StartActionProgress(static_cast<std::uint32_t>(kind.seconds * 1000.0f), kind.progressKind);
        }
        return kActionDone;
    }

    // The trap item names its row of the "Traps" table by its first use
    // property; an item without one sets no trap.
    if (item->useProperties.empty()) {
        return EndTrapAction(kActionFailed);
    }
    const std::int32_t row = item->useProperties.front().subtype;
    std::int32_t dc = TrapsInt(row, "SetDC");
    if (dc < 2) {
        dc = 1;
    }
    TrapRoll roll;
    roll.took20 = inCombat == 0;
    roll.skill = GetStatistics().GetSkillRank(kSkillTraps, targetObject, 0);
    if (GetStatistics().GetSkillRank(kSkillTraps, nullptr, 1) > 4) {
        roll.skill += 2;
    }
    roll.d20 = roll.took20 ? 20 : CQVRules::RollDice(1, 20);
    roll.total = roll.d20 + roll.skill;
    const bool reached = roll.total >= dc;
    const bool badly = !roll.took20 && roll.total < dc - 10;

    if (reached || badly) {
        const std::int32_t detectDC = TrapsInt(row, "DetectDCMod") + roll.total;
        const std::int32_t disarmDC = TrapsInt(row, "DisarmDCMod") + roll.total;
        const CExoText script = TrapsText(row, "TrapScript");
        CQVSObject* trapped = nullptr;
        if (target.IsFixedObject()) {
            CQVSTrapRecord& record = *target.record;
            record.trapFlag = 1;
            record.trapType = static_cast<std::uint8_t>(row);
            record.trapScript = script;
            record.trapDetectDC = static_cast<std::uint8_t>(detectDC);
            record.disarmDC = static_cast<std::uint8_t>(disarmDC);
            record.trapDetectable = 1;
            record.trapDisarmable = 1;
            record.trapOneShot = 1;
            trapped = targetObject;
        } else if (area != nullptr) {
            MineSpec mine;
            mine.row = row;
            mine.detectDC = detectDC;
            mine.disarmDC = disarmDC;
            mine.script = script;
            trapped = LayMine(*this, *area, point, mine);
        }
        if (trapped != nullptr) {
            if (CQVSArea* const trapArea = trapped->LookUpArea()) {
                trapArea->GetTrappedObjects().push_back(trapped->GetId());
            }
        }
    }
    ConsumeItem(item);
    if (badly && targetObject != nullptr) {
        // A trigger aimed at becomes a trap as it goes off.
        if (target.trigger != nullptr) {
            target.trigger->isTrap = 1;
        }
        SetOffTrap(target, GetId(), 1);
    }

    SendRoll(*this, kind, kInvalidObjectId, roll, dc, OutcomeOf(false, reached, roll, dc, true));
    PlaySoundCueNearby(reached ? kCueTrapSet : kCueTrapFailed);
    ClearActivityFlags(14);
    BreakConcealment();
    return EndTrapAction(kActionDone);
}
