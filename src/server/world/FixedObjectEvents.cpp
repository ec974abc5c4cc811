/*
 * Holds the event handling that doors and placeables have in common, as free functions that work
 * on the base object plus the lock, trap and script members passed in. HandleSharedEvent takes the
 * kinds that are handled alike and reports whether it did; the other handlers are for the owner to
 * call with its own records. They mostly store who did what on the object first and run its script
 * last, so that the script can ask for it. RunAreaTransition is the exception in shape: it runs
 * twice for one transition, with the area's pending flag telling the passes apart.
 */
#include "server/world/FixedObjectEvents.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "exobase/CExoClock.h"
#include "exobase/CExoSystem.h"
#include "script/CScriptContinuation.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSLockRecord.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrapRecord.h"

namespace FixedObjectEvents {

namespace {

// Feedback events whose first byte is this go to the player as they are.
constexpr std::uint8_t kForwardedFeedback = 1;
// Traps are immunity kind 5.
constexpr std::int32_t kImmunityTraps = 5;
// An object regards a creature above this as a friend.
constexpr std::int32_t kFriendlyReputation = 89;
// The "ExcitedDuration" row of a creature that casts a harmful spell.
constexpr std::int32_t kExcitedBySpell = 2;
// Hardness is a permanent resistance of every damage type.
constexpr std::uint16_t kEffectDamageResistance = 2;
// A mask with the low 14 bits set, passed to the effect as its damage types.
constexpr std::int32_t kEveryDamageType = 0x3FFF;
// A transition's second pass follows the first after this long, while the
// screen fades for this many seconds; the first pass lets the player's
// pause bit go.
constexpr std::uint32_t kTransitionDelayMs = 500;
// Equal to the 500 ms delay of the second pass, so the fade has run its time when the module
// change is asked for; change the two together.
constexpr float kTransitionFadeSeconds = 0.5f;
constexpr std::uint8_t kPlayerPauseBit = 2;
constexpr const char* kTransitionFailScript = "k_trg_transfail";

// Owns the data, so it is freed on the early returns as well. A caller that is no creature gets
// nothing.
void HandleFeedback(ObjectId caller, std::unique_ptr<CQVMessageData> data)
{
    CQVSCreature* const creature = FindServerCreature(caller);
    if (creature == nullptr || data == nullptr) {
        return;
    }
    if (data->type == kForwardedFeedback) {
        creature->ForwardMessageToPlayer(data.get());
        return;
    }
    // The number is taken out before the data is moved away in the next call. Only the low 16 bits
    // count: 0x10005 gives message 5.
    const std::int32_t message = data->GetInt(0) & 0xFFFF;
    creature->NotifyFeedback(message, std::move(data));
}

// Without a record the attacker stays null: the caller is still noted and the script still runs,
// but no creature is updated and no trap goes off.
void HandleMeleeAttacked(CQVSObject& self, ObjectId caller, std::unique_ptr<CQVSAttackRecord> record,
                         std::int32_t trapFlag, const CExoText& script)
{
    CQVSCreature* const attacker = record != nullptr ? FindServerCreature(caller) : nullptr;
    CQVSItem* weapon = nullptr;
    if (record != nullptr) {
        self.lastAttackType = record->attackType;
        self.lastAttackResult = record->attackResult;
        const std::uint32_t slot = WeaponSlotOf(record->weaponAttackType);
        // Slot 0 means the attack kind has no equipment slot, so the weapon stays null and the
        // attacker's last weapon becomes the invalid id.
        if (attacker != nullptr && slot != 0) {
            weapon = attacker->GetInventory().GetEquippedItem(slot);
        }
    }
    self.lastMeleeAttacker = caller;
    self.RecordLastAttacker(caller, 0);
    if (attacker != nullptr) {
        attacker->UpdateHostility(kInvalidObjectId);
        attacker->BreakConcealment();
        attacker->lastWeaponUsed = weapon != nullptr ? weapon->GetId() : kInvalidObjectId;
    }
    // The script comes after all the attack fields are set, since it may ask for them.
    RunScript(self, script);
    if (attacker == nullptr || trapFlag != 1) {
        return;
    }
    const Vector apart = attacker->GetPosition() - self.GetPosition();
    // Squared lengths are compared, which saves the square root. An attacker exactly at the range
    // still sets off the trap.
    if (DotProduct(apart, apart) > kMeleeTrapRangeSquared) {
        return;
    }
    // The trap is posted as an event of its own and not run here, so the checks in
    // HandleTrapTriggered apply to it as to any other.
    PostScriptEventOfType(caller, self.GetId(), ScriptEventType::kTrapTriggered);
}

// The record a door or a placeable keeps in the member.
template <typename Record>
Record* RecordOf(CQVSObject* object, Record CQVSDoor::*ofDoor, Record CQVSPlaceable::*ofPlaceable)
{
    if (object == nullptr) {
        return nullptr;
    }
    if (CQVSDoor* const door = object->AsServerDoor()) {
        return &(door->*ofDoor);
    }
    if (CQVSPlaceable* const placeable = object->AsServerPlaceable()) {
        return &(placeable->*ofPlaceable);
    }
    return nullptr;
}

} // namespace

CQVSLockRecord* LockOf(CQVSObject* object)
{
    return RecordOf(object, &CQVSDoor::lock, &CQVSPlaceable::lock);
}

CQVSTrapRecord* TrapOf(CQVSObject* object)
{
    return RecordOf(object, &CQVSDoor::trap, &CQVSPlaceable::trap);
}

// Either reason is enough: a reputation of 90 or more, as 89 itself is not yet friendly, or
// membership in the trap's faction. For an id that is no creature only the reputation counts.
bool TrapSpares(const CQVSObject& object, std::int32_t trapFaction, ObjectId creature)
{
    const CQVSCreature* const found = FindServerCreature(creature);
    return object.GetReputationToward(creature) > kFriendlyReputation ||
           (found != nullptr && found->GetFactionId() == trapFaction);
}

// Turns an attack's weapon kind into the inventory slot bit that GetEquippedItem expects. Kinds 1
// and 6 share the right hand, 7 and 8 share 0x8, and an unknown kind gives 0, which callers must
// test for.
std::uint32_t WeaponSlotOf(std::uint8_t weaponKind)
{
    switch (weaponKind) {
    case 1:
    case 6:
        return CQVInventory::kSlotRightHand;
    case 2:
        return CQVInventory::kSlotLeftHand;
    case 3:
        return 0x4000;
    case 4:
        return 0x8000;
    case 5:
        return 0x10000;
    case 7:
    case 8:
        return 0x8;
    default:
        return 0;
    }
}

// An empty script name is normal and gives 0 without a call, so the handlers needn't check whether
// a script is set.
std::int32_t RunScript(const CQVSObject& self, const CExoText& script)
{
    CScriptVirtualMachine* const machine = GetScriptVirtualMachine();
    if (machine == nullptr || script.IsEmpty()) {
        return 0;
    }
    return machine->RunNamedScript(script, self.GetId(), 1);
}

void RunTick(CQVSObject& self, HeartbeatStamp& heartbeat, const CExoText& heartbeatScript)
{
    CServerExoApp* const server = GetServerExoApp();
    CExoSystem* const system = GetExoSystem();
    CQVWorldClock* const clock = server != nullptr ? server->GetMainClock() : nullptr;
    if (clock == nullptr || system == nullptr) {
        return;
    }
    const std::uint64_t tickStart = system->GetClock().GetMicroseconds();
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    clock->CurrentDayAndTime(day, time);
    // The stamp moves on whenever the interval has passed, even if the script is held back. A time
    // of 0 marks a heartbeat not yet stamped: that first round only sets the stamp, and the script
    // starts with the next one. A dead object keeps stamping without running it.
    if (clock->ElapsedMs(day, time, heartbeat.day, heartbeat.time) >= kHeartbeatIntervalMs) {
        if (heartbeat.time != 0 && self.IsDead() == 0) {
            RunScript(self, heartbeatScript);
        }
        heartbeat.day = day;
        heartbeat.time = time;
    }
    self.UpdateTimedEffects(day, time);
    self.RunActionQueue(day, time, tickStart);
}

// True means the event is finished here and its data dealt with. False leaves the data untouched,
// so it is still the caller's to handle and free.
bool HandleSharedEvent(CQVSObject& self, std::uint32_t kind, ObjectId caller, void* data, std::int32_t trapFlag,
                       const CExoText& meleeAttackedScript)
{
    switch (kind) {
    case kEventTimedEvent: {
        // Taken into the smart pointer before the machine is looked up, so the continuation is
        // freed even when there is no machine to run it.
        std::unique_ptr<CScriptContinuation> continuation(static_cast<CScriptContinuation*>(data));
        CScriptVirtualMachine* const machine = GetScriptVirtualMachine();
        if (continuation != nullptr && machine != nullptr) {
            machine->RunContinuation(std::move(continuation), self.GetId(), 1);
        }
        return true;
    }
    case kEventApplyEffect:
        if (data != nullptr) {
            self.ApplyGameEffect(static_cast<CGameEffectData*>(data), 0, 1);
        }
        return true;
    case kEventPlayAnimation:
        if (self.IsDead() == 0) {
            self.ChangeAnimation(CQVSEvent::SmallInteger(data));
        }
        return true;
    case kEventOnMeleeAttacked:
        HandleMeleeAttacked(self, caller, std::unique_ptr<CQVSAttackRecord>(static_cast<CQVSAttackRecord*>(data)),
                            trapFlag, meleeAttackedScript);
        return true;
    case kEventFeedbackMessage:
        HandleFeedback(caller, std::unique_ptr<CQVMessageData>(static_cast<CQVMessageData*>(data)));
        return true;
    default:
        return false;
    }
}

// The tests run from the creature to the trap: immunity holds even for a forced trigger, while
// forced skips only the friend and faction test. Each early return leaves the trap and its
// detectors as they were. A caller that is no creature can still set it off, just without
// feedback.
void HandleTrapTriggered(CQVSObject& self, CQVSTrapRecord& trap, std::int32_t objectFaction, ObjectId caller,
                         std::int32_t forced, ObjectId& lastTriggeredBy)
{
    CQVSCreature* const creature = FindServerCreature(caller);
    if (creature != nullptr && creature->GetStatistics().IsImmuneTo(kImmunityTraps, nullptr)) {
        return;
    }
    if (forced == 0 && TrapSpares(self, objectFaction, caller)) {
        return;
    }
    if (trap.trapFlag == 0) {
        return;
    }
    if (creature != nullptr) {
        creature->NotifyFeedback(kFeedbackTrapTriggered, nullptr);
    }
    // Set before the script, which may ask who triggered the trap.
    lastTriggeredBy = caller;
    RunScript(self, trap.trapScript);
    // A one-shot trap stays armed while its script runs and is cleared afterwards, together with
    // its entry in the area's list. Other traps keep the flag and can go off again, but must be
    // detected anew.
    if (trap.trapOneShot != 0) {
        trap.trapFlag = 0;
        if (CQVSArea* const area = self.LookUpArea()) {
            area->RemoveTrappedObject(self.GetId());
        }
    }
    trap.ForgetDetectors();
}

void HandleTrapDisarmed(CQVSObject& self, CQVSTrapRecord& trap, ObjectId caller, ObjectId& lastDisarmedBy)
{
    // The flag goes before the script here, so the script sees a trap already disarmed. A second
    // disarm event finds the flag at 0 and runs nothing, though the detectors are forgotten again.
    if (trap.trapFlag != 0) {
        trap.trapFlag = 0;
        lastDisarmedBy = caller;
        RunScript(self, trap.disarmScript);
    }
    trap.ForgetDetectors();
}

// The event's numbers are, by index: 0 the count of texts, 1 the listen pattern, 2 the heard value
// and 3 the dialog event value. Text 0 is the whole line and the later ones are its matched
// pieces.
void HandleHeardSpeech(CQVSObject& self, const CScriptEventData& event, ObjectId caller,
                       const CExoText& dialogScript)
{
    self.lastSpeaker = caller;
    self.listenPatternNumber = event.GetInt(1);
    self.lastHeardText = event.GetText(0);
    CServerExoApp* const server = GetServerExoApp();
    if (server != nullptr) {
        server->SetPendingDialogName(event.GetText(0));
    }
    self.lastHeardValue = event.GetInt(2);
    if (server != nullptr) {
        server->SetDialogEventFlag(1);
        server->SetDialogEventValue(event.GetInt(3));
    }
    // Pieces of an earlier line must go first, as the loop only appends.
    self.ClearHeardStrings();
    // The count is the sender's word: only the strings the record holds are
    // copied.
    const std::int32_t count = std::min(event.GetInt(0), event.texts.GetCount());
    // Starts at 1 because text 0 is already in lastHeardText. With a count of 4 but 3 texts held,
    // the limit is 3 and pieces 1 and 2 are copied; a count of 0 copies none.
    for (std::int32_t index = 1; index < count; ++index) {
        self.AddHeardString(event.GetText(index));
    }
    RunScript(self, dialogScript);
    // A talk someone asked for (no listen pattern counts its pieces) that
    // the script did not begin, or that has no script: the flag goes, and
    // the client no longer waits for it, or it would refuse every later talk.
    if (server != nullptr && event.GetInt(0) == kTalkRequestPieces && server->GetDialogEventFlag() != 0) {
        server->SetDialogEventFlag(0);
        if (CServerClientLink* const link = GetServerClientLink()) {
            link->SetConversationPending(false);
        }
    }
}

void HandleSpellCastAt(CQVSObject& self, const CScriptEventData& event, const CExoText& script)
{
    const ObjectId caster = event.GetObjectId(0);
    self.lastSpellCaster = caster;
    self.lastSpellId = event.GetInt(0);
    self.lastSpellHarmful = event.GetInt(1);
    // A harmless spell is still recorded and still runs the script, but it makes nobody an
    // attacker and leaves the caster's hostility and concealment alone.
    if (self.lastSpellHarmful != 0) {
        self.RecordLastAttacker(caster, 0);
        if (CQVSCreature* const creature = FindServerCreature(caster)) {
            creature->UpdateHostility(kInvalidObjectId);
            creature->SetExcitedState(kExcitedBySpell);
            creature->BreakConcealment();
        }
    }
    RunScript(self, script);
}

void HandleDamaged(CQVSObject& self, ObjectId caller, const CExoText& script)
{
    self.lastDamager = caller;
    self.RecordLastAttacker(caller, 0);
    RunScript(self, script);
}

// The first pass checks the creature, stamps a number on a copy of the event and schedules it; the
// second, after the fade, asks for the module change. numberSlot is the integer index in the event
// that carries the number, so it must be one the event doesn't use otherwise.
void RunAreaTransition(CQVSObject& self, CQVSCreature* creature, const CScriptEventData& pass,
                       std::int32_t numberSlot, const CExoText& linkedToModule, const CExoText& linkedTo)
{
    CQVSArea* const area = self.LookUpArea();
    CServerClientLink* const client = GetServerClientLink();
    CServerExoApp* const server = GetServerExoApp();
    // A missing client doesn't block the transition; only a client with a conversation pending
    // does. When not ready, a transition under way is called off by clearing the area's flag.
    const bool ready = creature != nullptr && server != nullptr && (client == nullptr || !client->IsConversationPending());
    if (!ready) {
        if (area != nullptr) {
            area->SetTransitionPending(0, 0);
        }
        return;
    }
    if (area == nullptr || linkedToModule.IsEmpty()) {
        return;
    }
    if (area->IsTransitionPending() == 0) {
        // Only the player's character or the party's leader may start a transition, so other
        // creatures walking in have no effect.
        if (!creature->IsPlayerCharacter() && !server->GetPartyState().IsLeaderNPC(creature->GetId())) {
            return;
        }
        if (client != nullptr && !client->IsPartyGatheredAroundPlayer()) {
            RunScript(*creature, CExoText(kTransitionFailScript));
            return;
        }
        const std::uint8_t transition = area->NextTransitionId();
        auto again = std::make_unique<CScriptEventData>();
        // The pass belongs to the caller and may be gone when the delay ends, so the later event
        // gets its own copy. Release hands that copy to the scheduled event; without a master it
        // is freed here.
        again->CopyFrom(&pass);
        again->SetInt(numberSlot, transition);
        if (CQVSAIMaster* const master = server->GetAIMaster()) {
            master->ScheduleEventAfter(0, kTransitionDelayMs, self.GetId(), self.GetId(), kEventSignalEvent,
                                       again.release());
        }
        if (client != nullptr) {
            client->StartFade(0, Vector{0.0f, 0.0f, 0.0f}, 0.0f, kTransitionFadeSeconds);
        }
        area->SetTransitionPending(1, transition);
        server->ChangePauseBit(kPlayerPauseBit, false);
        return;
    }
    // A pass of an older transition, or a second one started while this
    // one fades, is dropped.
    if (pass.GetInt(numberSlot) != area->GetCurrentTransitionId()) {
        return;
    }
    // The creature may have fallen during the fade, so it is tested again. The fade is then taken
    // down, as no module change will follow.
    if (creature->IsDead() != 0 || CQVSCreature::IsDownedPartyMember(creature) != 0) {
        if (client != nullptr) {
            client->RemoveFadePanel();
        }
    } else if (CResName::IsPlainName(linkedToModule) && CResName::IsPlainName(linkedTo)) {
        server->SetModuleChangePending(1);
        server->SetNextModuleName(linkedToModule);
        server->SetNextModuleWaypoint(linkedTo);
    }
    area->SetTransitionPending(0, 0);
}

void ApplyHardness(CQVSObject& self, std::uint8_t hardness)
{
    // The effect is left out of saves: the field brings it back on load.
    self.doNotSaveEffects = 1;
    // Integer 0 of the effect holds the damage types and integer 1 the amount resisted, so a
    // hardness of 5 resists 5 of each type in the mask.
    auto* const effect = new CGameEffectData(1);
    effect->type = kEffectDamageResistance;
    effect->SetDurationType(kDurationPermanent);
    effect->SetInt(0, kEveryDamageType);
    effect->SetInt(1, hardness);
    effect->isExposed = 0;
    self.ApplyGameEffect(effect, 0, 0);
    // The flag covers just this one effect and is cleared at once, so effects applied later are
    // saved as usual.
    self.doNotSaveEffects = 0;
}

// Gives the name back unchanged or an empty text, with a warning, so callers can store the result
// directly. The warning names the class and the field but not the refused text, as in:
// CQVSTrigger: "LinkedTo" is not a resource name and is ignored.
CExoText PlainLinkName(const CExoText& name, const char* owner, const char* label)
{
    if (CResName::IsPlainName(name)) {
        return name;
    }
    char comment[96];
    std::snprintf(comment, sizeof(comment), "%s: \"%s\" is not a resource name and is ignored", owner, label);
    ReportExoWarning(__LINE__, __FILE__, comment);
    return CExoText();
}

} // namespace FixedObjectEvents
