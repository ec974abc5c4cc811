// Using items: an item's power (a use property that casts a spell), timed
// by the kind of item, and a medical item on a creature, which cures its
// first poison or disease the healing roll beats and heals it.
#include <algorithm>
#include <memory>
#include <vector>

#include "resources/C2DA.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/ActionParameterChecks.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSQueuedAction.h"

namespace {

// Parameters of the use-item action.
constexpr std::uint32_t kUseItem = 0;
constexpr std::uint32_t kUseProperty = 1;
constexpr std::uint32_t kUseTarget = 3;
// The target point fills three slots in a row, 4 to 6, read as x, y and z.
constexpr std::uint32_t kUsePointX = 4;
// Slots 7 and 8 are written by the action's own first run, over anything queued there, and read
// back by later runs to measure how long the use has lasted.
constexpr std::uint32_t kUseStartDay = 7;
constexpr std::uint32_t kUseStartTime = 8;
constexpr std::uint32_t kUseSecondStage = 9;
constexpr std::uint32_t kUseSecondAnimation = 10;
constexpr std::uint32_t kUseSecondDuration = 11;
// Parameter counts: as queued, once started, and in the second stage.
constexpr std::uint16_t kCountQueuedShort = 7;
constexpr std::uint16_t kCountQueued = 8;
// Each count is one more than the highest slot filled: the start time in slot 8 makes nine, the
// second stage's duration in slot 11 makes twelve.
constexpr std::uint16_t kCountRunning = 9;
constexpr std::uint16_t kCountSecondStage = 12;

constexpr std::int32_t kAnimationPause = 10000;
constexpr std::int32_t kAnimationReady = 10001;
constexpr std::int32_t kAnimationUse = 10017;
constexpr std::int32_t kAnimationFirstPart = 11001;
constexpr std::int32_t kAnimationSecondPart = 11002;
constexpr std::int32_t kUseCombatTimer = 3000;
// Cost values of use properties that never run out.
constexpr std::uint16_t kCostUnlimited = 7;
constexpr std::uint16_t kCostUnlimitedToo = 13;
// The caster class of item spells.
constexpr std::uint8_t kItemCaster = 255;

// The medical use.
constexpr std::uint8_t kHealingSkill = 7;
constexpr std::int32_t kHealingString = 330;
constexpr std::int32_t kAnimationTreat = 10017;
constexpr float kTreatSeconds = 2.0f;
constexpr std::uint16_t kEffectDisease = 5;
constexpr std::uint16_t kEffectPoison = 35;
constexpr std::uint16_t kEffectHeal = 39;
constexpr std::uint16_t kEffectVisual = 30;
constexpr std::int32_t kHealVisual = 1001;

// Both times are milliseconds from the start of the action, not from each other. Item type 12,
// with 300 and 1500, casts from 300 ms on and then has 1200 ms left to run.
struct UseTiming {
    std::int32_t effectMs = 1;
    std::int32_t animation = kAnimationUse;
    std::int32_t totalMs = 1;
};

const CQVSpellEntry* SpellRow(std::int32_t id)
{
    const CQVRules* const rules = GetRules();
    return rules != nullptr && rules->GetSpellTable() != nullptr ? rules->GetSpellTable()->GetEntry(id) : nullptr;
}

// A creature whose appearance's "MODELTYPE" is "B" or "F" animates its
// whole body.
bool IsFullBody(const CQVSCreature& creature)
{
    // Without the table or the cell the creature counts as not full-bodied, and TimingFor gives it
    // kAnimationReady for the item types that make the distinction.
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::Appearance);
    CExoText type;
    if (table == nullptr || !table->GetString(creature.GetStatistics().Appearance_Type, CExoText("MODELTYPE"), type)) {
        return false;
    }
    return type == CExoText("B") || type == CExoText("F");
}

// The distance matters only for item type 6 on a full body, and the spell only for types without a
// case of their own. The effect time is at least 1 in every row, so a run with no time elapsed
// always takes the preparing branch of RunUseItemAction. Keep that true for new rows, since the
// branch also rearms the cast.
UseTiming TimingFor(std::uint8_t itemType, bool fullBody, float pointDistance, const CQVSpellEntry& spell)
{
    constexpr float kNearDistance = 10.0f;
    switch (itemType) {
    case 6: {
        // The limit itself is not near: at 9.9 a full body gets 700 ms and animation 10130, at
        // exactly 10.0 it gets 800 ms and 10129.
        const bool near = pointDistance < kNearDistance;
        if (fullBody) {
            return {near ? 700 : 800, near ? 10130 : 10129, 1500};
        }
        return {800, kAnimationReady, 1500};
    }
    case 12: return {300, kAnimationFirstPart, 1500};
    case 20: return {600, fullBody ? 10136 : kAnimationReady, 1000};
    case 25:
    case 26:
    case 45: return {750, fullBody ? 10070 : kAnimationReady, 1500};
    case 47: return {750, fullBody ? 10136 : kAnimationReady, 1500};
    // The added 1 matches the effect time of 1 ms: a CastTime of 0 gives an end at 1, level with
    // the effect, and a CastTime of 1500 gives an end at 1501.
    default: return {1, kAnimationUse, static_cast<std::int32_t>(spell.CastTime) + 1};
    }
}

} // namespace

// Runs again and again until it returns something other than kActionInProgress. What must survive
// between runs lives in the entry's parameters (start time, second stage) and in the creature's
// cast fields; item, property, spell and target are looked up afresh by id on each run that gets
// that far.
std::int32_t CQVSCreature::RunUseItemAction(CQVSQueuedAction& entry)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVWorldClock* const clock = server != nullptr ? server->GetClockForObject(this) : nullptr;
    // Copied before any parameter is written, so that the first-run test below sees the count as
    // queued. The second-stage test reads the entry's own count instead.
    const std::uint16_t count = entry.parameterCount;
    if (clock == nullptr || (count != kCountQueuedShort && count != kCountQueued && count != kCountRunning &&
                             count != kCountSecondStage)) {
        return kActionFailed;
    }
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    clock->CurrentDayAndTime(day, time);
    // Only a first run has so few parameters. Stamping the start raises the count to nine, so
    // later runs keep the original start; on this run the start equals the present and the elapsed
    // time is 0.
    if (count <= kCountQueued) {
        entry.SetParameter(kUseStartDay, CQVSActionParameter::Int(static_cast<std::int32_t>(day)));
        entry.SetParameter(kUseStartTime, CQVSActionParameter::Int(static_cast<std::int32_t>(time)));
    }
    ShowHudBusyStatus();
    combatTimer = kUseCombatTimer;
    if (!CanTakeActions()) {
        ChangeAnimation(kAnimationPause);
        return kActionFailed;
    }
    std::uint32_t days = 0;
    std::uint32_t ms = 0;
    const auto startDay = static_cast<std::uint32_t>(ActionEntry::IntAt(entry, kUseStartDay));
    const auto startTime = static_cast<std::uint32_t>(ActionEntry::IntAt(entry, kUseStartTime));
    std::int64_t elapsed = 0;
    // A refused difference leaves elapsed at 0, which is treated as a use that has just begun. The
    // days are widened to 64 bits before the multiplication, so a long gap does not overflow.
    if (clock->DiffDayTimes(day, time, startDay, startTime, days, ms) != CQVWorldClock::kRefused) {
        elapsed = static_cast<std::int64_t>(days) * clock->GetMsPerDay() + ms;
    }

    // This comes before the item lookup on purpose: the cast may have spent the last use and taken
    // the item away, and the closing animation must still play out without it.
    if (entry.parameterCount == kCountSecondStage && ActionEntry::IntAt(entry, kUseSecondStage) != 0) {
        // The duration is the whole length of the use, since elapsed still counts from the first
        // run. For type 12 this stage therefore lasts until 1500 ms after the start, not 1500 ms
        // after the cast.
        if (elapsed < ActionEntry::IntAt(entry, kUseSecondDuration)) {
            ChangeAnimation(ActionEntry::IntAt(entry, kUseSecondAnimation));
            return kActionInProgress;
        }
        ChangeAnimation(GetDefaultAnimation());
        return kActionDone;
    }

    ObjectId itemId = kInvalidObjectId;
    ObjectId target = kInvalidObjectId;
    std::int32_t propertyIndex = 0;
    Vector point;
    entry.GetObjectId(kUseItem, itemId);
    entry.GetInt(kUseProperty, propertyIndex);
    entry.GetObjectId(kUseTarget, target);
    entry.GetFloat(kUsePointX, point.x);
    entry.GetFloat(kUsePointX + 1, point.y);
    entry.GetFloat(kUsePointX + 2, point.z);
    CQVSObject* const targetObject = target != kInvalidObjectId ? server->FindServerObject(target) : nullptr;
    CQVSCreature* const targetCreature = targetObject != nullptr ? targetObject->AsServerCreature() : nullptr;
    CQVSItem* const item = server->FindItem(itemId);
    CQVItemPropertyEntry* const property = item != nullptr ? item->GetUseProperty(propertyIndex) : nullptr;
    const CQVSpellEntry* const spell = property != nullptr ? SpellRow(property->subtype) : nullptr;
    const CQVBaseItemEntry* const row = item != nullptr ? item->GetBaseItemRow() : nullptr;
    // Having no target is allowed, as an item can be used on a point, but a target id that no
    // longer resolves ends the use. Death is checked only for creatures; any other object passes.
    if ((target != kInvalidObjectId && targetObject == nullptr) ||
        (targetCreature != nullptr && (targetCreature->IsDead() != 0 || IsDownedPartyMember(targetCreature) != 0)) ||
        spell == nullptr || row == nullptr) {
        ChangeAnimation(GetDefaultAnimation());
        return kActionFailed;
    }
    // With no target, the creature's area stands in for it in both fields.
    usedItemTarget = target != kInvalidObjectId ? target : GetAreaId();
    actionTargetOrArea = usedItemTarget;
    if (spell->HostileSetting != 0) {
        InterruptActivities(kInterruptAll);
        SetCombatState(1, 1);
    } else {
        InterruptActivities(2);
    }

    const UseTiming timing = TimingFor(row->ItemType, IsFullBody(*this), (point - GetPosition()).Magnitude(), *spell);
    CQVSCombatRound& round = GetCombatRound();
    // A round already under way is left as it is. Otherwise one is opened and paused for the full
    // length of the use, for example 1500 ms for type 6.
    if (round.roundStarted == 0) {
        round.InitializeNewRound(target, row->ItemType == 6 ? 1 : 0, 1, 0, 0);
        round.SetPaused(1, GetId());
        round.AddPauseTime(timing.totalMs, 0);
    }
    useItemFlag = 1;

    // What the creature casts, as the spell's release reads it.
    auto record = [&](std::int32_t phase) {
        castSpellId = property->subtype;
        castTargetId = target;
        castTargetLocation = point;
        usedItemId = itemId;
        useItemPhase = phase;
        const CQVSCreatureStatistics& statistics = GetStatistics();
        // The level comes from the last class in the list: with two classes index 1 is asked for.
        // A creature without classes records 0 rather than asking for index -1.
        useItemPhaseValue = statistics.ClassCount > 0 ? statistics.GetClassLevel(statistics.ClassCount - 1, 0) : 0;
        ComputeSpellImpactDelay(0);
    };
    if (elapsed < timing.effectMs) {
        // Uses are checked only before the effect. Checked later, a use that had just spent the
        // last charge would fail itself while its animation was still running.
        if (item->GetUsesLeft(propertyIndex) == 0 && property->costValue != kCostUnlimited &&
            property->costValue != kCostUnlimitedToo) {
            ChangeAnimation(GetDefaultAnimation());
            useItemFlag = 0;
            NotifyFeedback(kFeedbackNoUsesLeft, nullptr);
            return kActionFailed;
        }
        // The cast below happens only while this is 0, so each use clears it while preparing. The
        // first run always passes here, whatever an earlier use left behind.
        castImpactScheduled = 0;
        record(0);
        const std::uint8_t type = row->ItemType;
        // Types 25, 45 and 47 animate the creature they are used on. Type 26 shares the timing of
        // 25 and 45 but animates the user.
        const bool onTarget = targetCreature != nullptr && (type == 25 || type == 45 || type == 47);
        (onTarget ? static_cast<CQVSObject*>(targetCreature) : this)->ChangeAnimation(timing.animation);
        return kActionInProgress;
    }
    if (castImpactScheduled == 0) {
        record(1);
        ++round.actionsThisRound;
        castClass = kItemCaster;
        // The cast goes first because the property belongs to the item: its subtype has to be read
        // before SpendUse can take the item away.
        ScheduleSpellImpact(property->subtype, target, point, itemId, 0);
        // Spending the last use may take the item away.
        item->SpendUse(propertyIndex, GetId());
        if (row->ItemType == 12) {
            // Filling slots 9 to 11 brings the count to twelve, which sends the next run to the
            // second-stage branch at the top. If the cast falls at 320 ms, this run already starts
            // the second part and later ones hold it until 1500 ms.
            entry.SetParameter(kUseSecondStage, CQVSActionParameter::Int(1));
            entry.SetParameter(kUseSecondAnimation, CQVSActionParameter::Int(kAnimationSecondPart));
            entry.SetParameter(kUseSecondDuration, CQVSActionParameter::Int(timing.totalMs));
        }
    }
    // No return separates this from the cast, so when a single step of the clock passes both
    // times, the same run casts and finishes.
    if (elapsed < timing.totalMs) {
        if (row->ItemType == 12) {
            ChangeAnimation(kAnimationSecondPart);
        }
        return kActionInProgress;
    }
    ChangeAnimation(GetDefaultAnimation());
    useItemFlag = 0;
    return kActionDone;
}

// Takes ownership of the data and frees it on return; only a plain pointer is lent to the message.
// For a creature that no player controls, nothing is sent.
void CQVSCreature::SendRollFeedback(std::unique_ptr<CQVMessageData> data)
{
    CServerExoApp* const server = GetServerExoApp();
    CServerAppCore* const core = server != nullptr ? server->GetCore() : nullptr;
    CQVSMessage* const messages = core != nullptr ? core->GetMessageObject() : nullptr;
    const CQVSPlayer* const player = FindPlayerControlling(GetId());
    if (messages != nullptr && player != nullptr && data != nullptr) {
        messages->SendFeedbackMessage(player->GetPlayerId(), CQVSMessage::kFeedbackSkillCheck, data.get(), 0);
    }
}

// Works in passes by queueing a copy of itself and returning kActionDone: walk to the target if
// needed, play the treating animation, then roll and heal. useOnCreaturePhase is 1 between the
// animation and the cure; the failing exits and the final one set it back to 0, so the next use
// starts with its animation.
std::int32_t CQVSCreature::RunUseItemOnCreatureAction(CQVSQueuedAction& entry)
{
    if (!CanTakeActions()) {
        useOnCreaturePhase = 0;
        return kActionFailed;
    }
    InterruptActivities(2);
    CServerExoApp* const server = GetServerExoApp();
    ObjectId targetId = kInvalidObjectId;
    ObjectId itemId = kInvalidObjectId;
    std::int32_t approach = 0;
    // Slots 0 and 1 hold target and item, slot 3 the wish to walk up first. Slot 2 is not used
    // here, only carried over into the copy.
    entry.GetObjectId(0, targetId);
    entry.GetObjectId(1, itemId);
    entry.GetInt(3, approach);
    CQVSCreature* const target = server != nullptr ? server->FindCreature(targetId) : nullptr;
    CQVSItem* const item = server != nullptr ? server->FindItem(itemId) : nullptr;
    if (target == nullptr || item == nullptr) {
        useOnCreaturePhase = 0;
        return kActionFailed;
    }
    const std::uint16_t group = entry.groupId;
    auto requeue = [&](std::int32_t approachFlag) {
        // The copy is built in full from the entry before anything is queued. It has to be queued
        // ahead of the steps that precede it, because each later insertion at the front runs
        // earlier.
        std::vector<CQVSActionParameter> copy;
        copy.push_back(CQVSActionParameter::Object(targetId));
        copy.push_back(CQVSActionParameter::Object(itemId));
        copy.push_back(CQVSActionParameter::Int(ActionEntry::IntAt(entry, 2)));
        copy.push_back(CQVSActionParameter::Int(approachFlag));
        QueueActionAtFront(kActionUseItemOnCreature, group, std::move(copy));
    };
    if (approach != 0 && IsWithinRange(targetId, 0, 0.0f) == 0) {
        Vector point;
        float range = 0.0f;
        GetApproachPoint(targetId, point, range, 0);
        // The copy no longer asks to approach, so the walk happens once at most: if the target has
        // moved off again by then, the treatment goes on from where the creature stands.
        requeue(0);
        // Queued in reverse. They run as move to the point, move into range of the target, face
        // it, then the copy of this action.
        QueueActionAtFront(kActionFaceObject, group, ActionParameters(CQVSActionParameter::Object(targetId)));
        QueueActionAtFront(kActionMoveToObjectInRange, group,
                           ActionParameters(CQVSActionParameter::Object(targetId), CQVSActionParameter::Int(1),
                                            CQVSActionParameter::Float(range), CQVSActionParameter::Float(range),
                                            CQVSActionParameter::Int(1)));
        MoveRequest move;
        move.point = point;
        move.areaId = GetAreaId();
        move.goalObject = targetId;
        move.run = 1;
        move.range = range;
        QueueMoveToPointAtFront(group, move);
        return kActionDone;
    }
    if (useOnCreaturePhase == 0) {
        useOnCreaturePhase = 1;
        // The approach flag is kept, so the range is tested again after the animation. If the
        // target has left by then, the creature follows it and treats it without a second
        // animation, as the phase is already 1.
        requeue(approach);
        QueueActionAtFront(kActionPlayAnimation, group,
                           ActionParameters(CQVSActionParameter::Int(kAnimationTreat), CQVSActionParameter::Float(1.0f),
                                            CQVSActionParameter::Float(kTreatSeconds), CQVSActionParameter::Int(1)));
        return kActionDone;
    }

    const std::int32_t skill = GetStatistics().GetSkillRank(kHealingSkill, target, 0);
    const bool rolled = inCombat != 0;
    // Out of combat the die counts as 20 without a roll. A skill of 7 then gives 27; in combat a
    // roll of 4 gives 11.
    const std::int32_t d20 = rolled ? CQVRules::RollDice(1, 20) : 20;
    const std::int32_t total = d20 + skill;
    // The first poison or disease on the target, in effect order.
    CGameEffectData* affliction = nullptr;
    // Relies on the effects being ordered by rising type: the walk stops at the first type above
    // 35, and a disease (5) is found before a poison (35). One use cures one affliction at most.
    for (std::int32_t index = 0; index < target->GetEffectCount(); ++index) {
        CGameEffectData* const effect = target->GetEffect(index);
        if (effect->type > kEffectPoison) {
            break;
        }
        if (effect->type == kEffectPoison || effect->type == kEffectDisease) {
            affliction = effect;
            break;
        }
    }
    std::int32_t dc = 0;
    if (affliction != nullptr) {
        const bool poison = affliction->type == kEffectPoison;
        const C2DA* const table = GetRulesTable(poison ? CQVRulesTableSet::poison : CQVRulesTableSet::disease);
        if (table != nullptr) {
            table->GetInt(affliction->GetInt(0), CExoText(poison ? "Save_DC" : "Subs_Save"), dc);
        }
        // A missing table or cell leaves 0, raised here to 1, so an affliction always has a DC of
        // at least 1.
        dc = std::max(dc, 1);
        if (total >= dc) {
            target->RemoveEffect(affliction);
        }
    } else {
        NotifyFeedback(kFeedbackNothingToCure, nullptr);
        // Full health with nothing to cure ends the use before the item is consumed. A target with
        // an affliction is treated even at full hit points.
        if (target->GetHitPointsLeft(0) >= target->GetHitPointsMax(0)) {
            NotifyFeedback(kFeedbackAlreadyHealthy, nullptr);
            useOnCreaturePhase = 0;
            return kActionFailed;
        }
    }
    auto roll = std::make_unique<CQVMessageData>();
    roll->SetObjectId(0, GetId());
    roll->SetInt(0, kHealingString);
    roll->SetInt(1, d20);
    roll->SetInt(2, skill);
    roll->SetInt(3, dc);
    roll->SetInt(4, rolled ? 0 : 1);
    // The result is 1 for success, 0 for a failed roll and 3 for a failure without a roll. Out of
    // combat, skill 3 against DC 25 makes 23 and sends 3. With no affliction the DC is 0, so any
    // total from 0 up counts as success.
    roll->SetInt(5, total >= dc ? 1 : (rolled ? 0 : 3));
    roll->SetInt(6, kHealingString);
    SendRollFeedback(std::move(roll));
    // The item is used up and the healing applied even if the cure failed. With a roll of 5 and
    // skill 8 against DC 15, the affliction stays, the item is consumed and the heal effect
    // carries 13.
    ConsumeItem(item);
    auto* const heal = new CGameEffectData(1);
    heal->type = kEffectHeal;
    heal->SetCreator(GetId());
    heal->SetInt(0, total);
    target->ApplyGameEffect(heal, 0, 0);
    auto* const visual = new CGameEffectData(1);
    visual->type = kEffectVisual;
    visual->SetCreator(GetId());
    visual->SetInt(0, kHealVisual);
    target->ApplyGameEffect(visual, 0, 0);
    useOnCreaturePhase = 0;
    return kActionDone;
}
