// Effects that limit what a creature may do or move it against its will:
// the action mask, conditions and their states, haste and slow, the
// entangling, knockdown, spell-failure, curse, silence, dodge-hampering and
// walk-only limits, push back and pull, and relocation, vanishing and
// reappearing.
#include <algorithm>
#include <cmath>

#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/rules/CQVSEffectListHandler.h"
#include "server/rules/EffectHandlerSupport.h"
#include "server/world/CQVCollisionMesh.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/CQVSPlaceable.h"

using namespace EffectSupport;

namespace {

using Handler = CQVSEffectListHandler;

// Action mask bits: 1 move, 3 use force powers, 8 stand.
constexpr std::int32_t kMaskNoMove = -3;
// Each mask is the complement of the bits it takes away: -9 is ~8 and clears bit 3, -15 is ~14 and
// clears bits 1 to 3, -17 is ~16 and clears bit 4, -257 is ~256 and clears bit 8. Being
// complements, they combine by a plain AND in any order.
constexpr std::int32_t kMaskNoCast = -9;
constexpr std::int32_t kMaskNoMoveAttackCast = -15;
constexpr std::int32_t kMaskHindered = -17;
constexpr std::int32_t kMaskNotStanding = -257;
// This is ~350, and 350 is 256 + 64 + 16 + 8 + 4 + 2, so bits 1, 2, 3, 4, 6 and 8 are cleared
// while bits 0, 5 and 7 are left alone.
constexpr std::int32_t kMaskHeld = -351;
// The starting value from which RemoveActionMask rebuilds the mask.
constexpr std::uint16_t kMaskFree = CQVSCreature::kActionMaskFree;

constexpr std::int32_t kCategoryMagical = 8;
constexpr std::int32_t kAbilityDexterity = 1;
constexpr std::int32_t kAbilityConstitution = 2;
constexpr std::int32_t kAbilityCount = 6;
constexpr std::int32_t kDodgeArmorClass = 16391;

// Condition kinds the handlers name.
constexpr std::int32_t kKindPushedBack = 9;
constexpr std::int32_t kKindPulled = 13;
constexpr std::int32_t kLastKind = 13;

// Visual effects and animations.
constexpr std::int32_t kVisualStunned = 1007;
constexpr std::int32_t kVisualHeld = 2002;
constexpr std::int32_t kVisualPull = 1002;
constexpr std::int32_t kAnimationKnockedDownFront = 10007;
constexpr std::int32_t kAnimationKnockedDownBack = 10005;
constexpr std::int32_t kAnimationGetUp = 10001;
// About the cosine of 45 degrees: an attacker counts as being in front within 45 degrees to either
// side of where the creature looks.
constexpr float kFacingCosine = 0.707f;

constexpr float kKnockdownMaskExtraSeconds = 1.5f;
constexpr float kDefaultPushDistance = 5.0f;
constexpr float kPushRecoverySeconds = 2.55f;
constexpr std::int32_t kPullDelayMs = 300;
constexpr std::int32_t kLimboDelayMs = 2000;
constexpr float kRelocationSearch = 20.0f;

// The movement states of forced moves.
constexpr std::int32_t kMovementPushedBack = 4;
constexpr std::int32_t kMovementPulling = 5;
constexpr std::int32_t kMovementPulled = 6;

// Handlers limit actions through a mask effect and do not write actionMask themselves.
// RemoveActionMask rebuilds the field from the mask effects on the creature, so a limit written
// straight into the field would be lost at the next removal.
void ApplyMask(CQVSCreature& creature, const CGameEffectData& parent, std::int32_t mask, std::int32_t loading)
{
    ApplyCompanion(creature, parent, Handler::kTypeActionMask, {{0, mask}}, loading);
}

// A new effect of the creature's own (a fresh id) that scripts do not see.
CGameEffectData* NewHiddenEffect(std::uint16_t type, std::int32_t durationType, ObjectId creator,
                                 std::int32_t spellId)
{
    CGameEffectData* const effect = NewEffect(type, durationType, creator);
    effect->spellId = spellId;
    effect->isExposed = 0;
    return effect;
}

std::int32_t CountOfType(const CQVSObject& object, std::uint16_t type)
{
    std::int32_t count = 0;
    ForEachOfType(object, type, nullptr, [&count](const CGameEffectData&) {
        ++count;
        return true;
    });
    return count;
}

void RemoveFirstOfType(CQVSObject& object, std::uint16_t type)
{
    const std::uint64_t id = FindIdOfType(object, type, [](const CGameEffectData&) { return true; });
    // An id of 0 means that no effect of the type was found. Removal goes by id because the
    // state's companions carry the same one.
    if (id != 0) {
        object.RemoveGameEffectById(id);
    }
}

// The haste state (type 41) for a positive balance of hastes over slows,
// the slow state (type 42) for a negative one.
void ApplySpeedStateFor(CQVSCreature& creature, std::int32_t balance, std::int32_t spellId, std::int32_t loading)
{
    // The balance must not be 0, since anything that is not positive gives the slow state. Both
    // callers make sure of that. The state has an id of its own and belongs to no single haste or
    // slow, which is why it must be removed explicitly when the balance changes.
    CGameEffectData* const state =
        NewHiddenEffect(balance > 0 ? Handler::kTypeHasteState : Handler::kTypeSlowState, kDurationInnate,
                        kInvalidObjectId, spellId);
    state->SetCategory(kCategoryMagical);
    creature.ApplyGameEffect(state, loading, 0);
}

// A creature that is not a player character forgets what it perceived and
// looks again.
void RefreshPerception(CQVSCreature& creature)
{
    if (creature.GetStatistics().IsPC == 0) {
        creature.ClearPerceptionList();
        creature.UpdatePerceptionList(CQVSCreature::kPerceiveAll);
    }
}

// The queue of a creature entering a condition: emptied, combat round
// included, with the creature left uncommandable.
void ClearQueueForCondition(CQVSCreature& creature)
{
    // The creature is commandable while the queue is emptied and uncommandable afterwards,
    // whatever it was before. RemoveCondition is the counterpart that sets the flag back to 1.
    creature.commandable = 1;
    creature.ClearActionQueue(1);
    creature.GetCombatRound().FlushScheduledActions();
    creature.commandable = 0;
}

void RunEndRoundScript(CQVSCreature& creature)
{
    CScriptVirtualMachine* const machine = GetScriptVirtualMachine();
    if (machine != nullptr && !creature.scriptEndRound.IsEmpty()) {
        machine->RunNamedScript(creature.scriptEndRound, creature.GetId(), 1);
    }
}

// Why a creature refuses a condition of the kind: the feedback to send,
// or -1 when it takes it.
std::int32_t ConditionRefusal(const CQVSCreature& creature, const CGameEffectData& effect)
{
    const CQVSCreatureStatistics& statistics = creature.GetStatistics();
    CQVSCreature* const creator = CreatorCreature(effect);
    const auto immune = [&](std::int32_t kind) { return statistics.IsImmuneTo(kind, creator); };
    // A nonzero second integer forces the condition, but for kinds 4, 5 and 8 only. Kind 4 with a
    // 1 there is taken even by a creature with feat 99, whereas kinds 1, 2 and 6 respect the
    // immunity in either case. Kinds not listed are not refused here.
    const bool checked = effect.GetInt(1) == 0;
    switch (effect.GetInt(0)) {
    case 1:
        return immune(16) ? 137 : -1;
    case 2:
        return immune(4) ? 128 : -1;
    case 4:
        return checked && (immune(12) || statistics.HasFeat(99) || statistics.HasFeat(100)) ? 138 : -1;
    case 5:
        return checked && (immune(6) || statistics.HasFeat(100)) ? 130 : -1;
    case 6:
        return immune(13) ? 135 : -1;
    case 8:
        return checked && statistics.HasFeat(98) ? 227 : -1;
    default:
        return -1;
    }
}

std::uint8_t KindOf(const CGameEffectData& effect)
{
    // Clamping comes before the narrowing, because a bare cast would wrap: 300 would turn into 44
    // and pass for another kind, while clamped it is 255. Negative kinds become 0.
    return static_cast<std::uint8_t>(std::clamp(effect.GetInt(0), 0, 255));
}

// The walk test of a straight forced move: the end the creature reaches,
// its start when it cannot move at all.
Vector ReachableEnd(CQVSCreature& creature, const Vector& from, const Vector& to)
{
    CQVSArea* const area = creature.LookUpArea();
    if (area == nullptr) {
        return from;
    }
    CQVSPathSearch& walker = creature.GetPathSearch();
    // The area is told who is walking before the walk is tested; ApplyPull keeps the same order.
    area->SetCurrentWalker(&walker);
    CQVMoveContact contact;
    const std::int32_t result = area->CheckStraightWalk(from, to, &walker.personalSpace, 0, &contact, walker.height);
    if (result == CQVSArea::kWalkReached) {
        return to;
    }
    // A blocked walk ends at the contact point if there is a usable one. Height is taken from the
    // start, as only x and y of the contact are used. With no contact or a point that is not
    // finite the creature stays where it is, so a bad number does not reach its path.
    if (contact.kind != 0 && contact.stopPoint.IsFinite()) {
        return Vector{contact.stopPoint.x, contact.stopPoint.y, from.z};
    }
    return from;
}

// The creature's path becomes the straight line to the point, in the
// movement state given, and the move starts.
void StartStraightMove(CQVSCreature& creature, const Vector& to, std::int32_t movementState)
{
    CQVSPathSearch& walker = creature.GetPathSearch();
    const Vector from = creature.GetPosition();
    // The path is a flat list of x and y pairs, here the start and the end: from (1, 2) to (4, 6)
    // it is {1, 2, 4, 6}. Target and movement state are set before StartForcedMove, so that the
    // move does not begin with leftovers of an earlier one.
    walker.smoothedPath = {from.x, from.y, to.x, to.y};
    walker.targetId = kInvalidObjectId;
    walker.keepExactGoal = 0;
    creature.moveState = movementState;
    creature.StartForcedMove(1);
}

} // namespace

void CQVSEffectListHandler::RegisterConditionEffects()
{
    SetHandlers(kTypeActionMask, &CQVSEffectListHandler::ApplyActionMask, &CQVSEffectListHandler::RemoveActionMask);
    SetHandlers(kTypeCondition, &CQVSEffectListHandler::ApplyCondition, &CQVSEffectListHandler::RemoveCondition);
    SetHandlers(kTypeConditionState, &CQVSEffectListHandler::ApplyConditionState,
                &CQVSEffectListHandler::RemoveConditionState);
    for (const std::uint16_t type : {kTypeHaste, kTypeSlow}) {
        SetHandlers(type, &CQVSEffectListHandler::ApplyHasteOrSlow, &CQVSEffectListHandler::RemoveHasteOrSlow);
    }
    // The speed states only bring companions and set no field of the creature, so they need no
    // remove handler of their own.
    for (const std::uint16_t type : {kTypeHasteState, kTypeSlowState}) {
        SetHandlers(type, &CQVSEffectListHandler::ApplySpeedState, &CQVSEffectListHandler::RemoveTakenOut);
    }
    SetHandlers(kTypeEntangle, &CQVSEffectListHandler::ApplyEntangle, &CQVSEffectListHandler::RemoveEntangle);
    SetHandlers(kTypeKnockdown, &CQVSEffectListHandler::ApplyKnockdown, &CQVSEffectListHandler::RemoveKnockdown);
    // ApplyLimit sets no field for this type, only companions, and no remove handler is set here.
    m_apply[kTypeSpellFailureHindrance] = &CQVSEffectListHandler::ApplyLimit;
    for (const std::uint16_t type : {kTypeAbilityCurse, kTypeDodgeHampering}) {
        SetHandlers(type, &CQVSEffectListHandler::ApplyLimit, &CQVSEffectListHandler::RemoveTakenOut);
    }
    SetHandlers(kTypeSilence, &CQVSEffectListHandler::ApplyLimit, &CQVSEffectListHandler::RemoveSilence);
    SetHandlers(kTypeWalkOnly, &CQVSEffectListHandler::ApplyLimit, &CQVSEffectListHandler::RemoveWalkOnly);
    SetHandlers(kTypePushBack, &CQVSEffectListHandler::ApplyPushBack, &CQVSEffectListHandler::RemovePushBack);
    for (const std::uint16_t type : {kTypePull, kTypePulled}) {
        SetHandlers(type, &CQVSEffectListHandler::ApplyPull, &CQVSEffectListHandler::RemoveTakenOut);
    }
    SetHandlers(kTypeRelocation, &CQVSEffectListHandler::ApplyLimbo, &CQVSEffectListHandler::RemoveRelocation);
    // ApplyLimbo returns 1 for vanishing and reappearing on every path, so unlike relocation these
    // two have no second half to run on removal.
    m_apply[kTypeVanish] = &CQVSEffectListHandler::ApplyLimbo;
    m_apply[kTypeReappear] = &CQVSEffectListHandler::ApplyLimbo;
}

std::int32_t CQVSEffectListHandler::ApplyActionMask(CQVSObject* object, CGameEffectData* effect, std::int32_t)
{
    if (CQVSCreature* const creature = CreatureOf(object)) {
        // An AND can only take permissions away, so masks may arrive in any order and the same one
        // twice does no harm.
        creature->actionMask = static_cast<std::uint16_t>(creature->actionMask & effect->GetInt(0));
    }
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveActionMask(CQVSObject* object, CGameEffectData* effect)
{
    CQVSCreature* const creature = CreatureOf(object);
    // A dead creature's empty mask stays.
    if (creature == nullptr || creature->actionMask == 0) {
        return 1;
    }
    // A cleared bit does not tell how many masks cleared it, so the field cannot be undone bit by
    // bit. It is built again from the free mask and every other mask effect: with -3 and -9 on the
    // creature, the end of -3 gives back bit 1 while bit 3 stays cleared.
    std::uint16_t mask = kMaskFree;
    ForEachOfType(*creature, kTypeActionMask, effect, [&mask](const CGameEffectData& other) {
        mask = static_cast<std::uint16_t>(mask & other.GetInt(0));
        return true;
    });
    creature->actionMask = mask;
    return 1;
}

// A condition comes in two layers. The condition effect carries the kind and a mask of its own; a
// single hidden state effect, made for the strongest kind, carries the consequences that
// ApplyConditionState brings. stateScriptRow remembers the kind of that state, with 0 for none.
std::int32_t CQVSEffectListHandler::ApplyCondition(CQVSObject* object, CGameEffectData* effect, std::int32_t loading)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 0;
    }
    if (effect->GetInt(1) == 0 && creature->GetStatistics().CheckEffectImmunity(effect)) {
        return 1;
    }
    const std::uint8_t kind = KindOf(*effect);
    CQVSCreature* const creator = CreatorCreature(*effect);
    // The result of the attack is noted in the creator's current attack record. The kind is
    // written before the refusal is known, so a resisted condition still shows which kind was
    // tried, with specialEffectResisted beside it. The immunity test above returns earlier and
    // leaves the record untouched.
    CQVSAttackRecord* const record = creator != nullptr ? &creator->GetCombatRound().GetCurrentAttackRecord() : nullptr;
    if (record != nullptr) {
        record->strikeDetails.specialEffectKind = kind;
    }
    const std::int32_t refusal = ConditionRefusal(*creature, *effect);
    if (refusal >= 0) {
        SendFeedbackWithCopy(*creature, refusal, *effect);
        if (record != nullptr) {
            record->strikeDetails.specialEffectResisted = 1;
        }
        return 1;
    }
    ApplyMask(*creature, *effect, kMaskNotStanding, loading);
    // A weaker or equal kind adds its mask but no new state. With row 5, a condition of kind 3
    // stops here; one of kind 6 raises the row to 6 and replaces the state. The mask goes on first
    // because it belongs to each condition, whether or not it is the strongest.
    if (creature->stateScriptRow >= kind) {
        return 0;
    }
    creature->stateScriptRow = kind;
    // The old state goes before the new one is made, which keeps a creature at one condition state
    // at a time.
    RemoveAllOfType(*creature, kTypeConditionState, [](const CGameEffectData&) { return true; });
    // The state gets a fresh id, so it does not leave together with the condition. RemoveCondition
    // has to take it away and, if need be, make another.
    CGameEffectData* const state = NewHiddenEffect(kTypeConditionState, kDurationInnate, effect->creatorId,
                                                   effect->spellId);
    state->SetInt(0, kind);
    creature->ApplyGameEffect(state, loading, 0);
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveCondition(CQVSObject* object, CGameEffectData* effect)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 1;
    }
    // The creature is freed first and bound again below if another condition remains, so the end
    // of the last condition leaves it commandable with row 0.
    creature->commandable = 1;
    creature->stateScriptRow = 0;
    const CGameEffectData* strongest = nullptr;
    ForEachOfType(*creature, kTypeCondition, effect, [&strongest](const CGameEffectData& other) {
        // The strict comparison keeps the first of several equal kinds: of the kinds 3, 5 and 5
        // the first 5 supplies the creator of the new state.
        if (strongest == nullptr || other.GetInt(0) > strongest->GetInt(0)) {
            strongest = &other;
        }
        return true;
    });
    // Kind and creator are copied out before the states are removed, because a removal changes the
    // effect list. After that the pointer is only compared with null, not read through.
    const std::uint8_t kind = strongest != nullptr ? KindOf(*strongest) : 0;
    const ObjectId creator = strongest != nullptr ? strongest->creatorId : kInvalidObjectId;
    RemoveAllOfType(*creature, kTypeConditionState, [](const CGameEffectData&) { return true; });
    if (strongest != nullptr) {
        creature->stateScriptRow = kind;
        creature->commandable = 0;
        CGameEffectData* const state = NewHiddenEffect(kTypeConditionState, kDurationPermanent, creator, -1);
        state->SetInt(0, kind);
        creature->ApplyGameEffect(state, 0, 0);
    }
    return 1;
}

std::int32_t CQVSEffectListHandler::ApplyConditionState(CQVSObject* object, CGameEffectData* effect,
                                                        std::int32_t loading)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 0;
    }
    // The next heartbeat, with its state script, runs at once.
    creature->lastHeartbeatStamp = {0, 1};
    const std::int32_t kind = effect->GetInt(0);
    // Kinds outside 1 to 13 have no consequences beyond the early heartbeat.
    if (kind < 1 || kind > kLastKind) {
        return 0;
    }
    // A push back must not go through ClearQueueForCondition: ApplyPushBack has already started
    // the forced move when this state arrives. It therefore returns early, with the queue and the
    // commandable flag as they were.
    if (kind == kKindPushedBack) {
        ApplyMask(*creature, *effect, kMaskNoMove, loading);
        creature->UpdateAmbientAnimState();
        if (CQVSCreature* const creator = CreatorCreature(*effect)) {
            creator->NoteConditionInflicted(kind, creature->GetId());
        }
        return 0;
    }
    ClearQueueForCondition(*creature);
    const std::int32_t anyRace = AnyRace();
    switch (kind) {
    case 2:
        ApplyCompanion(*creature, *effect, kTypeSaveDecrease, {{0, 2}, {1, 0}, {3, anyRace}}, loading);
        break;
    case 3:
        ApplyCompanion(*creature, *effect, kTypeVisualEffect, {{0, kVisualStunned}}, loading);
        ApplyCompanion(*creature, *effect, kTypeSaveDecrease, {{0, 2}, {1, 0}, {3, anyRace}}, loading);
        ApplyMask(*creature, *effect, kMaskNoMove, loading);
        break;
    case 4: {
        // The hold and its visual last as long as the condition that made
        // the state.
        const CGameEffectData* condition = nullptr;
        // Looks for the first condition of this kind; the callback returns false once it has one,
        // which ends the search.
        ForEachOfType(*creature, kTypeCondition, nullptr, [&condition, kind](const CGameEffectData& other) {
            if (other.GetInt(0) == kind) {
                condition = &other;
            }
            return condition == nullptr;
        });
        using Companion = std::pair<std::uint16_t, std::int32_t>;
        for (const auto& [type, value] :
             {Companion{kTypeActionMask, kMaskNoMove}, Companion{kTypeVisualEffect, kVisualHeld}}) {
            CGameEffectData* const companion = NewCompanion(*effect, type);
            companion->SetInt(0, value);
            // The state itself is innate and would not run out, so its hold must borrow the time
            // of the condition. If no matching condition is found, the companions keep the
            // duration they were made with.
            if (condition != nullptr) {
                companion->SetDurationType(condition->GetDurationType());
                companion->duration = condition->duration;
            }
            creature->ApplyGameEffect(companion, loading, 0);
        }
        break;
    }
    case 5:
        ApplyMask(*creature, *effect, kMaskNoMoveAttackCast, loading);
        break;
    case 6:
        ApplyMask(*creature, *effect, kMaskHeld, loading);
        break;
    case 7:
    case 8:
    case 10:
        ApplyMask(*creature, *effect, kMaskNoMove, loading);
        break;
    default:
        break;
    }
    // Of this range 9 has returned long before, so in effect these are kinds 3 to 8 and 10.
    if (kind >= 3 && kind <= 10) {
        creature->UpdateAmbientAnimState();
    }
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveConditionState(CQVSObject* object, CGameEffectData* effect)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 1;
    }
    const std::int32_t kind = effect->GetInt(0);
    // Three groups: kinds 1 and 3 to 10 run the end-of-round script and then refresh the
    // animation, kinds 12 and 13 refresh the animation only, and the rest do neither. The
    // perception refresh at the end applies to all of them.
    if (kind == 1 || (kind >= 3 && kind <= 10)) {
        RunEndRoundScript(*creature);
        creature->UpdateAmbientAnimState();
    } else if (kind == 12 || kind == kKindPulled) {
        creature->UpdateAmbientAnimState();
    }
    RefreshPerception(*creature);
    return 1;
}

// Hastes and slows cancel one another by count, and the creature has at most the one speed state
// that matches the sign of the balance. A state is made or removed only when the balance leaves or
// reaches 0, so a second haste does not double the bonuses.
std::int32_t CQVSEffectListHandler::ApplyHasteOrSlow(CQVSObject* object, CGameEffectData* effect,
                                                     std::int32_t loading)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 0;
    }
    const bool slow = effect->type == kTypeSlow;
    if (slow && RefusedByImmunity(*creature, 9, 146, *effect)) {
        return 1;
    }
    // The counts are taken as not yet including the new effect, which is added by hand in the next
    // step. One haste plus a new slow goes from 1 to 0 and ends the haste state; two hastes plus a
    // slow go from 2 to 1 and change nothing; a slow alone goes from 0 to -1 and brings the slow
    // state.
    const std::int32_t before = CountOfType(*creature, kTypeHaste) - CountOfType(*creature, kTypeSlow);
    const std::int32_t after = slow ? before - 1 : before + 1;
    if (before > 0 && after == 0) {
        RemoveFirstOfType(*creature, kTypeHasteState);
    } else if (before < 0 && after == 0) {
        RemoveFirstOfType(*creature, kTypeSlowState);
    } else if (before == 0) {
        ApplySpeedStateFor(*creature, after, effect->spellId, loading);
    }
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveHasteOrSlow(CQVSObject* object, CGameEffectData* effect)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 1;
    }
    // Here the counts are taken as still including the departing effect. With one haste and one
    // slow, the end of the haste goes from 0 to -1, and the slow that was cancelled so far takes
    // hold.
    const std::int32_t before = CountOfType(*creature, kTypeHaste) - CountOfType(*creature, kTypeSlow);
    const std::int32_t after = effect->type == kTypeSlow ? before + 1 : before - 1;
    if (before > 0 && after <= 0) {
        RemoveFirstOfType(*creature, kTypeHasteState);
    } else if (before < 0 && after >= 0) {
        RemoveFirstOfType(*creature, kTypeSlowState);
    } else if (before == 0 && after != 0) {
        ApplySpeedStateFor(*creature, after, effect->spellId, 0);
    }
    return 1;
}

std::int32_t CQVSEffectListHandler::ApplySpeedState(CQVSObject* object, CGameEffectData* effect, std::int32_t loading)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 0;
    }
    const std::int32_t anyRace = AnyRace();
    // All bonuses and penalties are companions of the state and carry its id, so removing the
    // state by id is enough to end them.
    if (effect->type == kTypeHasteState) {
        ApplyCompanion(*creature, *effect, kTypeSpeedIncrease, {{0, 150}}, loading);
        ApplyCompanion(*creature, *effect, kTypeArmorClassIncrease,
                       {{0, 0}, {1, 4}, {2, anyRace}, {5, kDodgeArmorClass}}, loading);
        return 0;
    }
    ApplyCompanion(*creature, *effect, kTypeSpeedDecrease, {{0, 50}}, loading);
    ApplyCompanion(*creature, *effect, kTypeArmorClassDecrease, {{0, 0}, {1, 2}, {2, anyRace}, {5, kDodgeArmorClass}},
                   loading);
    ApplyCompanion(*creature, *effect, kTypeAttackDecrease, {{0, 2}, {1, 0}, {2, anyRace}}, loading);
    ApplyCompanion(*creature, *effect, kTypeSaveDecrease, {{0, 2}, {1, 2}, {3, anyRace}}, loading);
    // This companion reaches the default case of ApplyLimit, which sets walkOnly; RemoveWalkOnly
    // clears it when the slow state ends and no other walk-only effect is left.
    ApplyCompanion(*creature, *effect, kTypeWalkOnly, {{0, 0}}, loading);
    return 0;
}

std::int32_t CQVSEffectListHandler::ApplyEntangle(CQVSObject* object, CGameEffectData* effect, std::int32_t loading)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 0;
    }
    // The immunity is tested first, so an immune creature is refused on that ground even when it
    // is invulnerable as well. Nothing has been changed yet at this point, so a refusal needs no
    // undoing.
    if (RefusedByImmunity(*creature, 10, 144, *effect) || IsInvulnerable(*creature)) {
        return 1;
    }
    creature->ClearActionQueue(1);
    ApplyCompanion(*creature, *effect, kTypeAttackDecrease, {{0, 2}, {1, 0}, {2, AnyRace()}}, loading);
    ApplyCompanion(*creature, *effect, kTypeAbilityDecrease, {{0, kAbilityDexterity}, {1, 4}}, loading);
    ApplyMask(*creature, *effect, kMaskNoMove, loading);
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveEntangle(CQVSObject* object, CGameEffectData*)
{
    if (CQVSCreature* const creature = CreatureOf(object)) {
        RefreshPerception(*creature);
    }
    return 1;
}

std::int32_t CQVSEffectListHandler::ApplyKnockdown(CQVSObject* object, CGameEffectData* effect, std::int32_t loading)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 0;
    }
    if (RefusedByImmunity(*creature, 28, 129, *effect) || IsInvulnerable(*creature)) {
        return 1;
    }
    // A creature already down keeps the effect but gets no pause, mask or animation.
    // RemoveKnockdown makes the same test, so it does not make a dead creature stand up.
    if (creature->IsDead() != 0 || CQVSCreature::IsDownedPartyMember(creature) != 0) {
        return 0;
    }
    CQVSCombatRound& round = creature->GetCombatRound();
    round.SetPaused(1, effect->creatorId);
    round.AddPauseTime(0, 1);
    CGameEffectData* const mask = NewCompanion(*effect, kTypeActionMask);
    mask->SetInt(0, kMaskNotStanding);
    // The mask is built by hand and not through ApplyMask because it outlasts the knockdown: one
    // of 3 seconds forbids standing for 4.5.
    mask->duration = effect->duration + kKnockdownMaskExtraSeconds;
    creature->ApplyGameEffect(mask, loading, 0);
    creature->commandable = 0;
    // Knocked down from the front it falls on its back; from behind, on
    // its face.
    bool facing = true;
    CServerExoApp* const server = GetServerExoApp();
    if (const CQVSObject* const creator = server != nullptr ? server->FindServerObject(effect->creatorId) : nullptr) {
        Vector toward = creator->GetPosition() - creature->GetPosition();
        const float length = toward.Magnitude();
        // With the creator on the same spot there is no direction and the division would be by 0.
        // In that case, as with a creator that cannot be found, the creature counts as struck from
        // the front.
        if (length > 0.0f && std::isfinite(length)) {
            toward = toward * (1.0f / length);
            const Vector own = creature->GetOrientation();
            // Both vectors point away from the creature, so the product is 1 when it looks
            // straight at the creator and 0 when the creator is at its side. A blow from the side
            // is below 0.707 and so counts as one from behind.
            facing = DotProduct(own, toward) >= kFacingCosine;
        }
    }
    creature->ChangeAnimation(facing ? kAnimationKnockedDownFront : kAnimationKnockedDownBack);
    return 0;
}

std::int32_t CQVSEffectListHandler::RemoveKnockdown(CQVSObject* object, CGameEffectData*)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 1;
    }
    CQVSCombatRound& round = creature->GetCombatRound();
    // The round may have been released by something else in the meantime, or not paused at all for
    // a creature that was down already, so the pause is lifted only if there is one.
    if (round.roundPaused != 0) {
        round.SetPaused(0, kInvalidObjectId);
        round.AddPauseTime(0, 0);
    }
    if (creature->IsDead() == 0 && CQVSCreature::IsDownedPartyMember(creature) == 0) {
        creature->ChangeAnimation(kAnimationGetUp);
        creature->commandable = 1;
    }
    return 1;
}

// Five effect types share this handler. Each refuses with 1 before it changes anything, and then
// works through companions, through a flag on the creature, or both. A flag, unlike a companion,
// needs a remove handler: silenced has RemoveSilence and walkOnly has RemoveWalkOnly.
std::int32_t CQVSEffectListHandler::ApplyLimit(CQVSObject* object, CGameEffectData* effect, std::int32_t loading)
{
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 0;
    }
    switch (effect->type) {
    case kTypeSpellFailureHindrance:
        if (RefusedByImmunity(*creature, 8, 140, *effect) || IsInvulnerable(*creature)) {
            return 1;
        }
        ApplyMask(*creature, *effect, kMaskHindered, loading);
        ApplyCompanion(*creature, *effect, kTypeSpellFailure, {{0, 20}}, loading);
        return 0;
    case kTypeAbilityCurse: {
        if (IsInvulnerable(*creature) || RefusedByImmunity(*creature, 17, 141, *effect)) {
            return 1;
        }
        for (std::int32_t ability = 0; ability < kAbilityCount; ++ability) {
            CGameEffectData* const decrease = NewCompanion(*effect, kTypeAbilityDecrease);
            decrease->SetInt(0, ability);
            // The curse stores its six decreases in integers 0 to 5, indexed by ability, so
            // integer 2 is the loss of constitution.
            decrease->SetInt(1, effect->GetInt(ability));
            // Constitution comes last, through the AI master, so that the
            // hit points it takes away follow the other five.
            CQVSAIMaster* const master = GetServerAIMaster();
            if (ability == kAbilityConstitution && master != nullptr) {
                // The event takes over the decrease, so it must not be applied or freed here as
                // well. Without an AI master the decrease is applied directly, in its turn among
                // the others.
                master->ScheduleEventAfter(0, 0, effect->creatorId, creature->GetId(), kEventApplyEffect, decrease);
            } else {
                creature->ApplyGameEffect(decrease, loading, 0);
            }
        }
        return 0;
    }
    case kTypeSilence:
        if (RefusedByImmunity(*creature, 11, 145, *effect) || IsInvulnerable(*creature)) {
            return 1;
        }
        ApplyMask(*creature, *effect, kMaskNoCast, loading);
        creature->silenced = 1;
        return 0;
    case kTypeDodgeHampering:
        if (IsInvulnerable(*creature)) {
            return 1;
        }
        ApplyCompanion(*creature, *effect, kTypeArmorClassDecrease,
                       {{0, 0}, {1, effect->GetInt(0)}, {2, AnyRace()}, {5, kDodgeArmorClass}}, loading);
        ApplyCompanion(*creature, *effect, kTypeSpellFailure, {{0, 30}}, loading);
        return 0;
    // Walk-only is the one remaining type that is registered for this handler. A new type
    // registered without a case would end up here and restrict the creature to walking.
    default:
        if (IsInvulnerable(*creature)) {
            return 1;
        }
        creature->walkOnly = 1;
        return 0;
    }
}

std::int32_t CQVSEffectListHandler::RemoveSilence(CQVSObject* object, CGameEffectData*)
{
    if (CQVSCreature* const creature = CreatureOf(object)) {
        creature->silenced = 0;
    }
    return 1;
}

std::int32_t CQVSEffectListHandler::RemoveWalkOnly(CQVSObject* object, CGameEffectData* effect)
{
    if (CQVSCreature* const creature = CreatureOf(object)) {
        // Several sources can hold this flag, the slow state among them, so it stays at 1 while
        // another walk-only effect remains.
        creature->walkOnly = HasOtherOfType(*creature, kTypeWalkOnly, effect) ? 1 : 0;
    }
    return 1;
}

std::int32_t CQVSEffectListHandler::ApplyPushBack(CQVSObject* object, CGameEffectData* effect, std::int32_t)
{
    CQVSCreature* const creature = CreatureOf(object);
    CServerExoApp* const server = GetServerExoApp();
    const CQVSObject* const creator = server != nullptr ? server->FindServerObject(effect->creatorId) : nullptr;
    // The creator must exist even when the push comes from a stored point and its position is not
    // needed.
    if (creature == nullptr || creator == nullptr) {
        return 0;
    }
    // A nonzero first integer means that floats 0 to 2 hold the origin of the push. Only then can
    // the second integer switch off the walk test; a push away from the creator itself is tested
    // in any case.
    const bool fromPoint = effect->GetInt(0) != 0;
    const Vector origin = fromPoint ? Vector{effect->GetFloat(0), effect->GetFloat(1), effect->GetFloat(2)}
                                    : creator->GetPosition();
    const bool checkPath = !fromPoint || effect->GetInt(1) == 0;
    const float distance = effect->GetFloat(3) == 0.0f ? kDefaultPushDistance : effect->GetFloat(3);
    const Vector position = creature->GetPosition();
    const Vector away = position - origin;
    const float length = away.Magnitude();
    // A point or a distance that is no number pushes nothing.
    if (!origin.IsFinite() || !std::isfinite(distance) || !std::isfinite(length)) {
        return 0;
    }
    // With origin (0, 0) and the creature at (3, 4) the length is 5 and the direction (0.6, 0.8),
    // so a push of 5 ends at (6, 8). A creature right on the origin gets a zero direction, keeps
    // its orientation and has its own position as target.
    const Vector direction = length > 0.0f ? away * (1.0f / length) : Vector{};
    Vector target = position + direction * distance;
    // Finite inputs can still overflow in the sum, so the target is tested again before it is
    // used.
    if (!target.IsFinite()) {
        return 0;
    }
    if (length > 0.0f) {
        // The creature is turned to face the origin and is thus pushed backwards.
        creature->SetOrientation(direction * -1.0f);
    }
    if (checkPath) {
        target = ReachableEnd(*creature, position, target);
    }
    // The move begins before the condition is applied, since the condition's state brings a mask
    // that forbids moving.
    StartStraightMove(*creature, target, kMovementPushedBack);
    CGameEffectData* const stun = NewCompanion(*effect, kTypeCondition);
    stun->SetDurationType(kDurationTemporary);
    stun->SetInt(0, kKindPushedBack);
    creature->ApplyGameEffect(stun, 0, 0);
    return 0;
}

std::int32_t CQVSEffectListHandler::RemovePushBack(CQVSObject* object, CGameEffectData*)
{
    if (CQVSCreature* const creature = CreatureOf(object)) {
        creature->SetAttentionTarget(kInvalidObjectId, 0);
        // A new effect with an id of its own, not a companion: it has to outlive the push back
        // that is just being removed, and it runs out by itself after 2.55 seconds.
        CGameEffectData* const hold = NewEffect(kTypeActionMask, kDurationTemporary, kInvalidObjectId);
        hold->duration = kPushRecoverySeconds;
        hold->SetInt(0, kMaskHeld);
        creature->ApplyGameEffect(hold, 0, 0);
    }
    return 1;
}

// The pull takes two steps, both applied to the puller. The pull effect turns the puller, shows
// the visual and schedules the second effect; that one arrives 300 ms later in this same method
// and does the moving. The creature to be pulled is object id 0 in both.
std::int32_t CQVSEffectListHandler::ApplyPull(CQVSObject* object, CGameEffectData* effect, std::int32_t loading)
{
    CQVSCreature* const puller = CreatureOf(object);
    CQVSCreature* const pulled = FindServerCreature(effect->GetObjectId(0));
    if (puller == nullptr || pulled == nullptr) {
        return 0;
    }
    puller->SetAttentionTarget(pulled->GetId(), 0);
    if (effect->type == kTypePull) {
        CGameEffectData* const follow = NewCompanion(*effect, kTypePulled);
        follow->SetDurationType(kDurationTemporary);
        follow->SetObjectId(0, pulled->GetId());
        if (CQVSAIMaster* const master = GetServerAIMaster()) {
            // The scheduled event takes over the effect. Without an AI master nobody would, so it
            // is deleted in the other branch and the pull goes no further than its visual.
            master->ScheduleEventAfter(0, kPullDelayMs, puller->GetId(), puller->GetId(), kEventApplyEffect, follow);
        } else {
            delete follow;
        }
        CGameEffectData* const visual = NewCompanion(*effect, kTypeVisualEffect);
        visual->SetDurationType(kDurationInstant);
        visual->SetInt(0, kVisualPull);
        puller->ApplyGameEffect(visual, loading, 0);
        return 0;
    }
    // The pulled creature stops within reach of the puller.
    const Vector from = pulled->GetPosition();
    const Vector toward = puller->GetPosition() - from;
    const float length = toward.Magnitude();
    const float reach = puller->GetReachTo(pulled->GetId(), 1);
    if (!std::isfinite(length) || !std::isfinite(reach)) {
        return 0;
    }
    // At a distance of 10 with a reach of 2 the creature travels 8, and the factor travel / length
    // is 0.8. Already within reach, say at 1.5, the travel is held at 0, so it is not pushed away
    // from the puller.
    const float travel = std::max(0.0f, length - reach);
    const Vector stop = length > 0.0f ? from + toward * (travel / length) : from;
    CQVSArea* const area = pulled->LookUpArea();
    CQVSPathSearch& walker = pulled->GetPathSearch();
    if (area != nullptr) {
        area->SetCurrentWalker(&walker);
    }
    // Unlike a push back, which stops at an obstacle, the pull is all or nothing: no contact is
    // asked for, and a blocked line leaves the creature where it stands without the pulled
    // condition.
    const bool free = area != nullptr && area->CheckStraightWalk(from, stop, &walker.personalSpace, 0, nullptr,
                                                                 walker.height) == CQVSArea::kWalkReached;
    if (free) {
        CQVSCreature::MoveRequest request;
        request.point = stop;
        request.areaId = area->GetId();
        pulled->QueueMoveToPointAtFront(CQVSObject::kNewGroup, request);
        StartStraightMove(*pulled, stop, kMovementPulled);
        CGameEffectData* const held = NewCompanion(*effect, kTypeCondition);
        held->SetDurationType(kDurationTemporary);
        held->SetInt(0, kKindPulled);
        pulled->ApplyGameEffect(held, 0, 0);
    }
    // The puller's own movement state starts in either case, also when the way of the other
    // creature is blocked.
    StartStraightMove(*puller, pulled->GetPosition(), kMovementPulling);
    return 0;
}

std::int32_t CQVSEffectListHandler::ApplyLimbo(CQVSObject* object, CGameEffectData* effect, std::int32_t)
{
    if (object == nullptr) {
        return 1;
    }
    CQVSCreature* const creature = CreatureOf(object);
    CQVSAIMaster* const master = GetServerAIMaster();
    if (creature == nullptr) {
        const bool placeable = object->AsServerPlaceable() != nullptr;
        // Of the objects that are not creatures only placeables can be relocated. Their removal is
        // put off by 2 seconds through the AI master, as destruction is for a vanishing one;
        // reappearing does nothing to them.
        if (effect->type == kTypeRelocation && !placeable) {
            return 1;
        }
        if (placeable && effect->type != kTypeReappear && master != nullptr) {
            master->ScheduleEventAfter(0, kLimboDelayMs, effect->creatorId, object->GetId(),
                                       effect->type == kTypeRelocation ? kEventRemoveFromArea : kEventDestroyObject,
                                       nullptr);
        }
        // The 0 keeps a relocation on the object, so that its end runs RemoveRelocation, which
        // puts the placeable into the new area. The other types are finished at once and return 1.
        return effect->type == kTypeRelocation ? 0 : 1;
    }
    switch (effect->type) {
    case kTypeRelocation: {
        CServerExoApp* const server = GetServerExoApp();
        // The destination is checked before anything is changed, so a creature is not sent to
        // limbo without an area to come back to.
        if (server == nullptr || server->FindArea(effect->GetObjectId(0)) == nullptr) {
            return 1;
        }
        creature->ClearActionQueue(1);
        creature->ClearTargetingInArea();
        // The return location pairs the new area with the position the creature has now. The point
        // where it will actually stand is in the effect's floats and is read by RemoveRelocation.
        creature->returnLocation = {effect->GetObjectId(0), creature->GetPosition(), 0};
        CQVSCombatRound& round = creature->GetCombatRound();
        round.AddPauseTime(0, 1);
        round.SetPaused(1, creature->GetId());
        creature->QueueLimboReturnAction(1);
        return 0;
    }
    case kTypeVanish:
        creature->ClearActionQueue(1);
        creature->QueueLimboReturnAction(0);
        // Vanishing and reappearing only queue an action; returning 1 leaves no effect behind on
        // the creature.
        return 1;
    default:
        creature->ClearActionQueue(1);
        creature->QueueLimboAction();
        return 1;
    }
}

// The second half of a relocation: the end of the effect places the object. The area comes from
// object id 0 and the point from floats 0 to 2; if the area is gone or the point is not finite,
// the object is not moved at all.
std::int32_t CQVSEffectListHandler::RemoveRelocation(CQVSObject* object, CGameEffectData* effect)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSArea* const area = server != nullptr ? server->FindArea(effect->GetObjectId(0)) : nullptr;
    const Vector point{effect->GetFloat(0), effect->GetFloat(1), effect->GetFloat(2)};
    if (object == nullptr || area == nullptr || !point.IsFinite()) {
        return 1;
    }
    if (CQVSPlaceable* const placeable = object->AsServerPlaceable()) {
        placeable->RemoveFromArea();
        placeable->AddToArea(area, point);
        return 1;
    }
    CQVSCreature* const creature = CreatureOf(object);
    if (creature == nullptr) {
        return 1;
    }
    creature->ClearActionQueue(1);
    CQVSCombatRound& round = creature->GetCombatRound();
    // The pause that ApplyLimbo set with the creature as its holder is released first. The round
    // is then given 2000 ms of pause time and paused again without a holder.
    round.SetPaused(0, kInvalidObjectId);
    round.AddPauseTime(kLimboDelayMs, 0);
    round.SetPaused(1, kInvalidObjectId);
    creature->QueueLimboAction();
    Vector spot = point;
    // The search may write to spot even when it finds nothing, so on failure spot is set back to
    // the wanted point, with its height taken from the ground of the new area. The creature is
    // therefore placed in either case.
    if (area->FindStandingSpotNear(point, &creature->GetPathSearch(), 0, spot, kRelocationSearch) == 0) {
        spot = point;
        spot.z = area->GetHeightAt(point, 1);
    }
    creature->PlaceInArea(area, 1, 1, spot.x, spot.y, spot.z);
    return 1;
}
