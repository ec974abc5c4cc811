// The creature's activity: its flags (stealth, detection, conversation and
// two groups of exclusive states; a bit set in the locks keeps the same
// activity bit as it is), the priority of what it is about to do and whom
// it attends to.
#include "server/creatures/CQVSCreature.h"

#include <cmath>

#include "server/app/CServerExoApp.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/EffectHandlerSupport.h"
#include "server/world/CQVSQueuedAction.h"

// Only an on of 1 sets bits; other values take the clearing path. The flags change first, then the
// stealth, detection and conversation follow-ups run for what really changed, so the methods
// called below already see the new flags.
void CQVSCreature::ChangeActivityFlags(std::uint32_t bits, std::int32_t on, std::int32_t arg)
{
    // Nothing happens when each requested bit is locked, or when no bit is requested.
    if ((bits & ~activityLocks) == 0) {
        return;
    }
    const bool setting = on == 1;
    // Setting one bit of a group first empties that group, which keeps its states exclusive.
    // Clearing empties a group here only when the request names exactly that group.
    for (const std::uint32_t group : {kActivityGroupLow, kActivityGroupHigh}) {
        if ((setting && (bits & group) != 0) || (!setting && bits == group)) {
            ClearActivityFlags(group);
        }
    }
    // Taken after the group clearing, so a group bit that was on and is set again counts as a
    // change.
    const std::uint32_t before = activityFlags;
    const std::uint32_t free = bits & ~activityLocks;
    if (setting) {
        activityFlags |= free;
    } else {
        activityFlags &= ~free;
    }
    const bool changed = setting ? (free & ~before) != 0 : (free & before) != 0;
    // Asking for the stealth state the creature is already in must not run SetStealthMode again,
    // which would rebuild its effects.
    const bool stealthChanged = setting ? (before & kActivityStealth) == 0 : (before & kActivityStealth) != 0;
    if ((free & kActivityStealth) != 0 && stealthChanged) {
        if (setting) {
            // The check reads the flags with the new bits already in. On refusal the stealth bit
            // set above is taken back and SetStealthMode is not called.
            if (HasActivityFlag(kActivityConversation | kActivityBlocksStealth)) {
                activityFlags &= ~kActivityStealth;
            } else {
                SetStealthMode(1, arg);
            }
        } else if (on == 0) {
            SetStealthMode(0, arg);
        }
    }
    const bool detectChanged = setting ? (before & kActivityDetect) == 0 : (before & kActivityDetect) != 0;
    if ((free & kActivityDetect) != 0 && detectChanged) {
        SetDetectMode(on != 0 ? 1 : 0);
    }
    if (changed && (bits & kActivityConversation) != 0 && on == 0) {
        StopConversation();
    }
}

// Goes through the bits from the lowest up, so that stealth and conversation can run their own
// shutdown. Bits that are locked or already clear are skipped. With bits 0x5 it looks at 1, 2 and
// 4, skips 2, and stops at 8.
void CQVSCreature::ClearActivityFlags(std::uint32_t bits)
{
    // The test for zero ends the loop when bits includes the top bit: shifting 0x80000000 left
    // gives 0, which would otherwise stay below bits forever.
    for (std::uint32_t bit = 1; bit != 0 && bit <= bits; bit <<= 1) {
        if ((bits & bit) == 0 || (activityFlags & bit) == 0 || (activityLocks & bit) != 0) {
            continue;
        }
        if (bit == kActivityStealth) {
            activityFlags &= ~bit;
            SetStealthMode(0, 0);
        } else if (bit == kActivityConversation) {
            // StopConversation clears the flag itself, so the bit is not cleared here.
            StopConversation();
        } else {
            activityFlags &= ~bit;
        }
    }
}

// The conversation kind drops just its three flags and returns. Other kinds clear the high group,
// and kInterruptAll then clears the low eight bits as well, though ClearActivityFlags still spares
// the locked ones among them.
void CQVSCreature::InterruptActivities(std::int32_t kind)
{
    if (kind == kInterruptConversation) {
        ClearActivityFlags(kActivityStealth | kActivityConversation | kActivityBlocksStealth);
        return;
    }
    if ((kActivityGroupHigh & ~activityLocks) != 0) {
        ClearActivityFlags(kActivityGroupHigh);
        // With one bit free the whole group goes, locked bits included.
        activityFlags &= ~kActivityGroupHigh;
    }
    if (kind == kInterruptAll) {
        ClearActivityFlags(0xFF);
    }
}

// Sets the mode but not the activity flag; ChangeActivityFlags and ClearActivityFlags update the
// flag before they call this.
void CQVSCreature::SetStealthMode(std::int32_t on, std::int32_t arg)
{
    stealthMode = on != 0 ? 1 : 0;
    stealthActive = on != 0 ? 1 : 0;
    stealthValue = arg;
    // Must come after stealthMode is stored, because the refresh reads it to decide whether the
    // marker is needed.
    RefreshStealthEffects();
}

void CQVSCreature::SetDetectMode(std::int32_t on)
{
    detectMode = on != 0 ? 1 : 0;
    RefreshStealthEffects();
}

// Removes the old effects and builds anew, so repeated calls leave one marker rather than a pile
// of them.
void CQVSCreature::RefreshStealthEffects()
{
    constexpr std::uint16_t kTypeSpeedDecrease = 29;
    constexpr std::uint16_t kTypeWalkOnly = 59;
    constexpr std::int32_t kStealthMarker = 1;
    const ObjectId self = GetId();
    // The innate duration and the 1 in the first int tell this marker from walk-only effects of
    // other origin, which must stay.
    EffectSupport::RemoveAllOfType(*this, kTypeWalkOnly, [](const CGameEffectData& effect) {
        return effect.GetDurationType() == kDurationInnate && effect.GetInt(0) == kStealthMarker;
    });
    // Innate slowdowns the creature put on itself go in either mode; those from other creators are
    // kept.
    EffectSupport::RemoveAllOfType(*this, kTypeSpeedDecrease, [self](const CGameEffectData& effect) {
        return effect.GetDurationType() == kDurationInnate && effect.creatorId == self;
    });
    if (stealthMode != 1) {
        return;
    }
    CGameEffectData* const marker = EffectSupport::NewEffect(kTypeWalkOnly, kDurationInnate, self);
    marker->isExposed = 0;
    marker->SetInt(0, kStealthMarker);
    ApplyGameEffect(marker, 0, 0);
}

std::int32_t CQVSCreature::StopConversation()
{
    // Clears the bit without looking at the locks; ClearActivityFlags tests them before it calls
    // this method.
    activityFlags &= ~kActivityConversation;
    return CQVSObject::StopConversation();
}

// Without force, a dead creature or downed party member keeps its old target.
void CQVSCreature::SetAttentionTarget(ObjectId id, std::int32_t force)
{
    if (force == 0 && (IsDead() != 0 || IsDownedPartyMember(this) != 0)) {
        return;
    }
    const ObjectId previous = attentionTarget;
    CServerExoApp* const server = GetServerExoApp();
    // Turning happens only when attention is dropped: the creature ends up facing whom it last
    // attended to. Switching straight to another target leaves the orientation alone.
    if (id == kInvalidObjectId && previous != kInvalidObjectId && previous != GetId() && server != nullptr) {
        const CQVSObject* const object = server->FindServerObject(previous);
        if (object != nullptr && object->GetObjectType() > kObjectTypeArea) {
            Vector toward = object->GetPosition() - GetPosition();
            const float length = std::sqrt(toward.x * toward.x + toward.y * toward.y + toward.z * toward.z);
            // Two objects at the same spot give length 0, and the division would fail. An offset
            // of (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0).
            if (length > 0.0f) {
                SetOrientation(toward * (1.0f / length));
            }
        }
    }
    attentionTarget = id;
}

// Starts from zero and offers the queued actions in order, then the running one. The order
// matters, since RaiseActionPriority lets the first of equal rank win.
void CQVSCreature::RefreshActionPriority()
{
    actionPriority = 0;
    actionPriorityTarget = kInvalidObjectId;
    const auto offer = [this](const CQVSQueuedAction& action) {
        ObjectId target = kInvalidObjectId;
        if (action.type != kActionAttackObject || !action.GetObjectId(0, target)) {
            target = kInvalidObjectId;
        }
        RaiseActionPriority(action.type, target);
    };
    for (const CQVSQueuedAction& action : GetActionQueue()) {
        offer(action);
    }
    if (const CQVSQueuedAction* const running = GetCurrentAction()) {
        offer(*running);
    }
}

// Codes up to 9 can be replaced by an object action, but an object action's code stays: a pick-up
// (10) followed by using an object (16) leaves 10. Types found nowhere below change nothing.
void CQVSCreature::RaiseActionPriority(std::int32_t type, ObjectId target)
{
    // Item, spell and object actions: the code each sets over a code of 9 or
    // less.
    struct ObjectActionCode {
        std::int32_t type;
        std::uint8_t code;
    };
    static constexpr ObjectActionCode kObjectActionCodes[] = {
        {kActionPickUpItem, 10},     {kActionDropItem, 11},      {kActionEquipItem, 12},
        {kActionUnequipItem, 13},    {kActionCastSpell, 14},     {kActionUseItemOrTalent, 14},
        {kActionOpenDoor, 15},       {kActionUseObject, 16},     {kActionDisarmTrap, 17},
        {kActionRecoverTrap, 18},    {kActionFlagTrap, 19},      {kActionExamineTrap, 20},
        {kActionSetTrap, 21},        {kActionGiveItem, 22},      {kActionTakeItem, 23},
        {kActionOpenLock, 24},       {kActionLockObject, 25},    {kActionUsePlaceable, 26},
        {kActionAlwaysFail41, 27},   {kActionAlwaysSucceed42, 28}, {kActionAlwaysFail54, 29},
        {kActionUseItemOnCreature, 30},
    };
    constexpr std::uint8_t kMoving = 1;
    constexpr std::uint8_t kApproaching = 2;
    // Approach and attack share the value 2, so whichever is offered first keeps it.
    constexpr std::uint8_t kAttacking = 2;
    constexpr std::uint8_t kHighestPlainCode = 9;
    if (type == kActionMoveToPoint || type == kActionMoveInDirection) {
        if (actionPriority == 0) {
            actionPriority = kMoving;
        }
        return;
    }
    if (type == kActionApproachCreature) {
        if (actionPriority <= kMoving) {
            actionPriority = kApproaching;
        }
        return;
    }
    if (type == kActionAttackObject) {
        if (actionPriority < kAttacking) {
            actionPriority = kAttacking;
            actionPriorityTarget = target;
        }
        return;
    }
    for (const ObjectActionCode& entry : kObjectActionCodes) {
        if (entry.type == type) {
            if (actionPriority <= kHighestPlainCode) {
                actionPriority = entry.code;
            }
            return;
        }
    }
}
