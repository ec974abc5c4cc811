// The AI events the AI master hands a creature: effects to apply and
// remove, animations, script events (perception, spells cast at it,
// dialogue, user-defined signals, disturbed inventory, blocked paths),
// spell impacts, melee attacks, forced moves, feedback, controller rumble,
// the arrival of a creature it summoned, harmless shots to show, and its
// destruction after death.
#include <algorithm>
#include <memory>

#include "resources/C2DA.h"
#include "script/CScriptContinuation.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CQVSSpellEventData.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSActionNode.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"
#include "server/world/FixedObjectEvents.h"

namespace {

// HandleEvent compares an effect's type with this to set the last argument of ApplyGameEffect.
constexpr std::uint16_t kTypeLinkEffect = 40;

// Script event types a creature acts on.
constexpr std::uint16_t kScriptPerception = 1;
constexpr std::uint16_t kScriptSpellCastAt = 2;
constexpr std::uint16_t kScriptDialogue = 7;
constexpr std::uint16_t kScriptUserDefined = 11;
constexpr std::uint16_t kScriptInventoryDisturbed = 27;
constexpr std::uint16_t kScriptPathBlocked = 31;

// Perception kinds: 0 heard, 1 inaudible, 2 seen, 3 vanished.
constexpr std::int32_t kPerceptionHeard = 0;
constexpr std::int32_t kPerceptionVanished = 3;

// "ExcitedDuration" rows of the caster and of its target.
constexpr std::int32_t kExcitedCaster = 2;
constexpr std::int32_t kExcitedTarget = 1;

// Feedback record types.
constexpr std::uint8_t kFeedbackToBothPlayers = 1;
constexpr std::uint8_t kFeedbackToCaller = 3;
constexpr std::uint8_t kFeedbackToSelf = 4;

CScriptVirtualMachine* Machine()
{
    return GetScriptVirtualMachine();
}

// Keeps the spell-cast-at and attacked scripts from running on a creature that can't react. The
// bookkeeping around those scripts still happens.
bool IsDeadOrDowned(const CQVSCreature& creature)
{
    return creature.IsDead() != 0 || CQVSCreature::IsDownedPartyMember(&creature) != 0;
}

} // namespace

// The kind decides what the untyped payload really is, so each cast must match what the sender
// packed. Pointer payloads are mostly wrapped in a unique_ptr at once and so freed on every path,
// including early returns. Small numbers travel in the pointer itself and own nothing.
void CQVSCreature::HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t, std::uint32_t)
{
    // Event scripts never run before the spawn script.
    if (spawnScriptFired == 0) {
        UpdateScriptTimers(0);
    }
    switch (kind) {
    case kEventTimedEvent: {
        // Ownership is taken before the machine is checked, so the continuation is freed even when
        // it can't run.
        std::unique_ptr<CScriptContinuation> continuation(static_cast<CScriptContinuation*>(data));
        if (continuation != nullptr && Machine() != nullptr) {
            Machine()->RunContinuation(std::move(continuation), GetId(), 1);
        }
        return;
    }
    case kEventRemoveFromArea:
        RemoveFromArea(CQVSEvent::SmallInteger(data));
        return;
    case kEventApplyEffect:
        if (data != nullptr) {
            // The one payload not wrapped here: the raw effect is passed on to ApplyGameEffect.
            auto* effect = static_cast<CGameEffectData*>(data);
            ApplyGameEffect(effect, 0, effect->type == kTypeLinkEffect ? 1 : 0);
        }
        return;
    case kEventPlayAnimation: {
        const std::int32_t animation = CQVSEvent::SmallInteger(data);
        // A late animation event must not make a dead, incapacitated or downed creature move.
        // Animation 0 is ignored.
        if (animation != 0 && IsDead() == 0 && IsIncapacitatedStub() == 0 && IsDownedPartyMember(this) == 0) {
            ChangeAnimation(animation);
        }
        return;
    }
    case kEventRemoveEffect: {
        // The payload is a copy of the applied effect's header: its id
        // names every effect to go.
        const std::unique_ptr<CGameEffectData> effect(static_cast<CGameEffectData*>(data));
        if (effect != nullptr) {
            RemoveGameEffectById(effect->id);
        }
        return;
    }
    case kEventSpellImpact:
    case kEventItemOnHitSpellImpact:
        HandleSpellImpact(kind, caller, std::unique_ptr<CQVSSpellEventData>(static_cast<CQVSSpellEventData*>(data)));
        return;
    case kEventSignalEvent:
        HandleScriptEvent(caller, std::unique_ptr<CScriptEventData>(static_cast<CScriptEventData*>(data)));
        return;
    case kEventDestroyObject:
        // May delete the creature: nothing of it is touched after this.
        HandleDestroyEvent(CQVSEvent::SmallInteger(data));
        return;
    case kEventOnMeleeAttacked:
        HandleMeleeAttacked(caller, std::unique_ptr<CQVSAttackRecord>(static_cast<CQVSAttackRecord*>(data)));
        return;
    case kEventForcedAction: {
        // The walk the jump backs is still waiting: it goes, and the
        // creature is set down at its goal.
        const std::unique_ptr<CQVSActionNode> jump(static_cast<CQVSActionNode*>(data));
        // CancelActionGroup is tested first on purpose. A result of 0 means the walk is no longer
        // waiting, and the jump is then dropped so the creature isn't thrown back to an old goal.
        // The group is cancelled even if the jump turns out not to be a move to a point.
        if (jump != nullptr && CancelActionGroup(static_cast<std::uint16_t>(jump->groupId)) != 0 &&
            jump->actionId == kActionMoveToPoint) {
            RunForcedMove(*jump);
        }
        return;
    }
    case kEventFeedbackMessage:
        HandleFeedbackEvent(caller, std::unique_ptr<CQVMessageData>(static_cast<CQVMessageData*>(data)));
        return;
    case kEventControllerRumble:
        if (CServerClientLink* const link = GetServerClientLink()) {
            link->StartRumble(CQVSEvent::SmallInteger(data));
        }
        return;
    case kEventSummonCreature:
        HandleSummonEvent(std::unique_ptr<CScriptEventData>(static_cast<CScriptEventData*>(data)));
        return;
    case kEventBroadcastSafeProjectile:
        HandleSafeProjectile(caller, std::unique_ptr<CQVSAttackRecord>(static_cast<CQVSAttackRecord*>(data)));
        return;
    default:
        // Triggers, locks, stacks, body bags, attacks of opportunity,
        // acquired items and transitions are no business of a creature.
        CQVSAIMaster::FreeEventData(kind, data);
        return;
    }
}

// Publishes the spell's data in members, runs the impact script, then clears part of it. The
// script gets no arguments of its own here, so everything must be set before RunScript.
void CQVSCreature::HandleSpellImpact(std::uint32_t kind, ObjectId caller, std::unique_ptr<CQVSSpellEventData> impact)
{
    // An impact whose caster isn't the sender of the event is dropped and its data freed.
    if (impact == nullptr || impact->casterId != caller) {
        return;
    }
    spellImpactSpellId = impact->spellId;
    spellImpactTargetId = impact->targetId;
    spellImpactTargetPosition = impact->targetPosition;
    CServerExoApp* const server = GetServerExoApp();
    const CQVSObject* const target = server != nullptr ? server->FindServerObject(impact->targetId) : nullptr;
    // The target may have walked on since the spell was cast, so its present position replaces the
    // recorded one. If it is gone or in another area, the recorded position stands.
    if (target != nullptr && target->GetObjectType() > kObjectTypeArea && target->GetAreaId() == GetAreaId()) {
        spellImpactTargetPosition = target->GetPosition();
    }
    spellImpactItemId = impact->itemId;
    SetCastSpellId(impact->spellId);
    eventSpellId = impact->spellId;
    // A spell set off by an item's hit fills the cast target fields here too, using the position
    // just corrected above.
    if (kind == kEventItemOnHitSpellImpact) {
        onHitSpellActive = 1;
        onHitSpellValue = impact->extraValue;
        castTargetId = impact->targetId;
        castTargetLocation = spellImpactTargetPosition;
        ComputeSpellImpactDelay(0);
    }
    FixedObjectEvents::RunScript(*this, impact->script);
    // The spell ids and on-hit values go back to their idle state so that later scripts don't take
    // them for a running spell. The spellImpact members keep their values.
    SetCastSpellId(-1);
    eventSpellId = -1;
    onHitSpellActive = 0;
    onHitSpellValue = -1;
}

// Stores the event's details in members before running the matching script, so the script can ask
// for them. Unknown types are ignored, and the event is freed when the method returns.
void CQVSCreature::HandleScriptEvent(ObjectId caller, std::unique_ptr<CScriptEventData> event)
{
    if (event == nullptr) {
        return;
    }
    CServerExoApp* const server = GetServerExoApp();
    switch (event->eventType) {
    case kScriptPerception: {
        lastPerceivedId = event->GetObjectId(0);
        // The order must follow the perception kinds, as the kind is used as the index.
        std::int32_t* const flags[] = {&lastPerceptionHeard, &lastPerceptionInaudible, &lastPerceptionSeen,
                                       &lastPerceptionVanished};
        const std::int32_t perception = event->GetInt(0);
        // Exactly one flag is left set: kind 2 gives 0, 0, 1, 0. A kind outside 0 to 3 leaves all
        // four flags as the previous event set them.
        if (perception >= kPerceptionHeard && perception <= kPerceptionVanished) {
            for (std::int32_t index = 0; index < 4; ++index) {
                *flags[index] = index == perception ? 1 : 0;
            }
        }
        const CServerClientLink* const link = GetServerClientLink();
        bool inFormation = false;
        if (link != nullptr) {
            const std::vector<ObjectId> members = link->GetPartyMemberIds();
            inFormation = std::find(members.begin(), members.end(), GetId()) != members.end();
        }
        // A player-controlled creature runs its notice script only while it is listed in the
        // party. All others run it regardless.
        if (!IsPlayerControlled() || inFormation) {
            FixedObjectEvents::RunScript(*this, scriptOnNotice);
        }
        break;
    }
    case kScriptSpellCastAt: {
        ObjectId caster = kInvalidObjectId;
        // The spell may come from a creature or from an area of effect. For the latter the blame
        // goes to its creator, provided that creature still exists; anything else leaves the
        // caster invalid.
        CGameObject* const object = server != nullptr ? server->FindGameObject(event->GetObjectId(0)) : nullptr;
        if (object != nullptr && object->AsServerCreature() != nullptr) {
            caster = event->GetObjectId(0);
        } else if (const CQVSAreaOfEffectObject* const area = object != nullptr ? object->AsServerAreaOfEffect()
                                                                                : nullptr) {
            caster = server->FindCreature(area->GetCreatorId()) != nullptr ? area->GetCreatorId() : kInvalidObjectId;
        }
        lastSpellCaster = caster;
        lastSpellId = event->GetInt(0);
        lastSpellHarmful = event->GetInt(1);
        // Recorded before the script runs, so the script already sees the attacker.
        if (lastSpellHarmful != 0) {
            RecordLastAttacker(caster, 0);
        }
        if (!IsDeadOrDowned(*this)) {
            FixedObjectEvents::RunScript(*this, scriptSpellAt);
        }
        // Looked up by id only after the script has run, because a script can change the world and
        // an older pointer might no longer hold.
        CQVSCreature* const casterCreature = server != nullptr ? server->FindCreature(caster) : nullptr;
        // A harmful spell makes both sides update their hostility and become excited, each with
        // its own kind, and it ends the caster's concealment. This happens even if the target is
        // dead and its script was skipped.
        if (lastSpellHarmful != 0 && casterCreature != nullptr) {
            casterCreature->UpdateHostility(GetId());
            casterCreature->SetExcitedState(kExcitedCaster);
            casterCreature->BreakConcealment();
            UpdateHostility(caster);
            SetExcitedState(kExcitedTarget);
        }
        break;
    }
    case kScriptDialogue:
        // An empty name or "default" is replaced in the member itself, so later dialogue events
        // find the real script name already there.
        if (scriptDialogue.IsEmpty() || scriptDialogue == "default") {
            scriptDialogue = FixedObjectEvents::kDefaultDialogScript;
        }
        FixedObjectEvents::HandleHeardSpeech(*this, *event, caller, scriptDialogue);
        break;
    case kScriptUserDefined:
        userDefinedEventNumber = event->GetInt(0);
        FixedObjectEvents::RunScript(*this, scriptUserDefine);
        break;
    case kScriptInventoryDisturbed:
        lastDisturber = caller;
        // Whoever disturbs the inventory is recorded in the same way as an attacker.
        RecordLastAttacker(caller, 0);
        lastDisturbKind = event->GetInt(0);
        lastDisturbedItem = event->GetObjectId(0);
        FixedObjectEvents::RunScript(*this, scriptDisturbed);
        break;
    case kScriptPathBlocked:
        // Only for creatures that aren't a player's own object; for those neither the blocker nor
        // the script is touched.
        if (server != nullptr && server->FindPlayerByObjectId(GetId()) == nullptr) {
            blockingObjectId = caller;
            FixedObjectEvents::RunScript(*this, scriptOnBlocked);
        }
        break;
    default:
        break;
    }
}

// Records the attack on both sides, then runs the attacked script. The attacker may already be
// gone; its part is then skipped, but the caller's id is still stored.
void CQVSCreature::HandleMeleeAttacked(ObjectId caller, std::unique_ptr<CQVSAttackRecord> record)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSCreature* const attacker = server != nullptr ? server->FindCreature(caller) : nullptr;
    CQVSItem* weapon = nullptr;
    // Without a record the last attack type and mode keep their earlier values, and the weapon
    // counts as unknown.
    if (record != nullptr) {
        lastAttackType = record->attackType;
        lastAttackMode = record->attackMode;
        const std::uint32_t slot = FixedObjectEvents::WeaponSlotOf(record->weaponAttackType);
        // Slot 0 means the attack type has no weapon slot. The weapon is whatever the attacker
        // holds there now, not at the moment of the blow.
        if (attacker != nullptr && slot != 0) {
            weapon = attacker->GetInventory().GetEquippedItem(slot);
        }
    }
    lastMeleeAttacker = caller;
    RecordLastAttacker(caller, 0);
    if (attacker != nullptr) {
        attacker->UpdateHostility(GetId());
        attacker->BreakConcealment();
        // Written on the attacker, not on the creature that was hit, and set to the invalid id
        // when no weapon was found, so an old weapon doesn't linger.
        attacker->lastWeaponUsed = weapon != nullptr ? weapon->GetId() : kInvalidObjectId;
    }
    UpdateHostility(caller);
    if (!IsDeadOrDowned(*this)) {
        FixedObjectEvents::RunScript(*this, scriptAttacked);
    }
}

// This creature only receives the event; the shot runs from the caller to the record's
// reactObject. All three of shooter, target and ammunition must still exist, otherwise nothing is
// shown.
void CQVSCreature::HandleSafeProjectile(ObjectId caller, std::unique_ptr<CQVSAttackRecord> record)
{
    CServerExoApp* const server = GetServerExoApp();
    if (record == nullptr || server == nullptr) {
        return;
    }
    CQVSCreature* const shooter = server->FindCreature(caller);
    const CQVSCreature* const target = server->FindCreature(record->reactObject);
    const CQVSItem* const ammunition = server->FindItem(record->ammoItem);
    if (shooter == nullptr || target == nullptr || ammunition == nullptr) {
        return;
    }
    // Nothing is rolled: the shot is only shown, landing at once.
    shooter->BroadcastProjectileVolley(
        shooter->ShotOf(*ammunition, target->GetId(), target->GetPosition(), 0, record->attackResult != kMissResult));
}

// Sends one record to this creature, to the caller or to both, depending on its type. If the
// caller is no longer a creature, its share is dropped.
void CQVSCreature::HandleFeedbackEvent(ObjectId caller, std::unique_ptr<CQVMessageData> data)
{
    if (data == nullptr) {
        return;
    }
    CServerExoApp* const server = GetServerExoApp();
    CQVSCreature* const other = server != nullptr ? server->FindCreature(caller) : nullptr;
    // Read first, because the branches below move the data away.
    const std::int32_t message = data->GetInt(0);
    switch (data->type) {
    case kFeedbackToSelf:
        NotifyFeedback(message, std::move(data));
        return;
    case kFeedbackToCaller:
        if (other != nullptr) {
            other->NotifyFeedback(message, std::move(data));
        }
        return;
    case kFeedbackToBothPlayers:
        // Both calls only borrow the record, so one copy serves both players and is freed on
        // return.
        SendFeedbackToOwnPlayer(data.get());
        if (other != nullptr) {
            other->SendFeedbackToOwnPlayer(data.get());
        }
        return;
    default: {
        // NotifyFeedback takes ownership of its record, so the second receiver needs a copy, made
        // before the first call gives the original away.
        auto copy = std::make_unique<CQVMessageData>();
        data->CopyTo(copy.get());
        NotifyFeedback(message, std::move(data));
        if (other != nullptr) {
            other->NotifyFeedback(message, std::move(copy));
        }
        return;
    }
    }
}

void CQVSCreature::SendFeedbackToOwnPlayer(const CQVMessageData* data)
{
    ForwardMessageToPlayer(data);
}

// Removes the creature for good unless it is a player character, is controlled by a player or is
// marked as not destroyable. In those cases nothing changes at all.
void CQVSCreature::HandleDestroyEvent(std::int32_t noFade)
{
    if (IsPlayerCharacter() || destroyable == 0 || IsPlayerControlled()) {
        return;
    }
    // Done while the creature is still in its area. One that is destroyed alive leaves no bag.
    if (IsDead() != 0) {
        CreateBodyBag();
    }
    if (noFade == 0) {
        std::int32_t delay = 0;
        const C2DA* const table = GetRulesTable(CQVRulesTableSet::Appearance);
        // The delay comes from the row of the creature's appearance. If the table or the entry is
        // missing, the default fade is switched on; if a delay is found, it is switched off. A
        // nonzero noFade skips both.
        if (table != nullptr &&
            table->GetInt(GetStatistics().Appearance_Type, CExoText("FadeDelayOnDeath"), delay)) {
            SetFadeDelay(delay);
            SetDeathFadeDefault(0);
        } else {
            SetDeathFadeDefault(1);
        }
    }
    RemoveFromArea(0);
    if (CQVSArea* const area = LookUpArea()) {
        CServerExoApp* const server = GetServerExoApp();
        for (const ObjectId id : area->GetObjectIds()) {
            CGameObject* const object = server != nullptr ? server->FindGameObject(id) : nullptr;
            CQVSTrapRecord* trap = nullptr;
            if (CQVSTrigger* const trigger = object != nullptr ? object->AsServerTrigger() : nullptr) {
                trap = &trigger->trap;
            } else if (CQVSObject* const fixed = object != nullptr ? object->AsServerObject() : nullptr) {
                // TrapOf may find none, hence the null test below. Triggers are handled apart
                // because their trap is read straight from the object.
                trap = FixedObjectEvents::TrapOf(fixed);
            }
            if (trap != nullptr) {
                // Otherwise the trap would go on listing the id of a creature that no longer
                // exists.
                trap->RemoveDetector(GetId());
            }
        }
    }
    // Has to come before the delete, as it still works on the living object.
    NotifySpawningEncounter();
    // The creature must live on the heap, and callers may not use it after this call. HandleEvent
    // returns at once for that reason.
    delete this;
}
