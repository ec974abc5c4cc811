// Damage and death: every hit point lost arrives as a damage effect (type
// 38) and every death as a death effect (type 19). Damage is resolved
// against immunity, resistance and reduction, taken, reported, breaks a
// cast the victim fails to hold and, when the victim drops, brings the
// death effect. Death ends the creature's fight, runs its death script,
// strips the effects that do not outlive it and schedules the corpse's
// removal. Neither effect is ever kept.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/WinRuntime.h"
#include "resources/C2DA.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSEffectListHandler.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSEncounter.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSObject.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/FixedObjectEvents.h"

namespace {

// Damage effect parameters.
constexpr std::int32_t kAmountSlot = 14;
// Pause time that ApplyDamage adds to the victim's combat round when the blow staggers it.
constexpr std::int32_t kStaggerSlot = 16;
// Damage type bits. ApplyDamage keeps the low 16 and hands them to the immunity and resistance
// steps.
constexpr std::int32_t kFlagsSlot = 17;
// Non-zero when the amounts are final: ApplyDamage then skips ReduceAmount and the hit reactions,
// and lets a creature's damage shields answer.
constexpr std::int32_t kResolvedSlot = 19;
// Read only for resolved damage, where any non-zero value keeps the damage shields from answering.
constexpr std::int32_t kNoShieldsSlot = 20;
// A value of exactly 1 silences the damage report. Effects may carry fewer integers than this slot
// needs, so the count is checked before it is read.
constexpr std::int32_t kNoReportSlot = 21;
// Damage reduction applies only to these damage types.
constexpr std::uint32_t kReducibleTypes = 0x4007;
// The amount-table slots the hit reaction reads.
constexpr std::int32_t kReactionSlotA = 7;
constexpr std::int32_t kReactionSlotB = 9;

constexpr std::int32_t kCategoryDeathSpell = 8;
constexpr std::int32_t kImmunityDeath = 32;
constexpr std::int32_t kFeedbackDeathImmune = 127;

// Animations.
constexpr std::int32_t kAnimationReady = 10000;
constexpr std::int32_t kAnimationCombatReady = 10001;
constexpr std::int32_t kAnimationHit = 10014;
constexpr std::int32_t kAnimationCastA = 10015;
constexpr std::int32_t kAnimationCastB = 10016;
constexpr std::int32_t kAnimationCastC = 11000;
constexpr std::int32_t kAnimationDoorClosed = 10022;
constexpr std::int32_t kAnimationDamaged = 10023;
constexpr std::int32_t kAnimationDestroyed = 10072;
constexpr std::int32_t kAnimationContainerBroken = 10075;
constexpr std::int32_t kAnimationPlaceableIdle = 10076;
constexpr std::int32_t kAnimationFlinch = 10302;

constexpr std::uint16_t kScriptEventDamaged = 4;
constexpr std::uint16_t kScriptEventDeath = 10;
constexpr std::int32_t kContainerOpenDelayMs = 1000;
constexpr std::int32_t kDoorRemovalDelayMs = 2000;
constexpr std::int32_t kDefaultDestroyDelayMs = 3000;
constexpr std::int32_t kDyingVisualEffect = 6003;
constexpr std::int32_t kInterruptedVisualEffect = 0;
constexpr std::uint8_t kSoundSetDeath = 16;
constexpr std::int32_t kFloatingDamage = 0;
// The report kind has to match the layout MakeDamageReport built: with an attacker, object 0 is
// the creator and object 1 the victim; alone, object 0 is the victim.
constexpr std::int32_t kDamageReportWithAttacker = 0;
constexpr std::int32_t kDamageReportAlone = 1;
// The client's auto-pause option for a fallen party member.
constexpr std::uint32_t kAutoPauseMemberDown = 1u << 14;
constexpr std::int32_t kAutoPauseReasonMemberDown = 9;
// A listed "removefxondeath" type 21 also spares beam visuals.
constexpr std::int32_t kScriptTypeBeam = 21;
constexpr std::uint16_t kFirstStandardFaction = 0;

CServerExoApp* Server()
{
    return GetServerExoApp();
}

// The check against the invalid id matters: an effect without a creator must not match a player
// creature that does not exist either.
bool IsLocalPlayerCreature(ObjectId id)
{
    CServerExoApp* const server = Server();
    return server != nullptr && id != kInvalidObjectId && server->GetPlayerCreatureId() == id;
}

void ShowFloatingDamage(const CQVSObject& object, std::int32_t amount)
{
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->ShowFloatingFeedback(ServerToClientObjectId(object.GetId()), kFloatingDamage, amount);
    }
}

// Takes over the payload in both cases: it goes to the AI master with the event, or is freed
// according to its kind when there is no server. Callers must not touch or free it afterwards, and
// the kind has to fit the payload.
void ScheduleEvent(std::int32_t ms, ObjectId caller, ObjectId target, std::uint32_t kind, void* data)
{
    if (CServerExoApp* const server = Server()) {
        server->GetAIMaster()->ScheduleEventAfter(0, ms, caller, target, kind, data);
    } else {
        CQVSAIMaster::FreeEventData(kind, data);
    }
}

// Queues a script event instead of running the script on the spot, so the caller finishes its own
// work first. Damage events carry the amount in integer 0; death events pass withValue as false
// and carry none.
void ScheduleScriptEvent(ObjectId caller, ObjectId target, std::uint16_t type, std::int32_t value, bool withValue)
{
    auto event = std::make_unique<CScriptEventData>();
    event->eventType = type;
    if (withValue) {
        event->SetInt(0, value);
    }
    ScheduleEvent(0, caller, target, kEventSignalEvent, event.release());
}

// Returns a bare effect that the caller still has to fill. The helpers below give it to
// ApplyGameEffect and do not use the pointer again.
CGameEffectData* NewEffect(std::uint16_t type, std::int32_t durationType, ObjectId creator)
{
    auto* effect = new CGameEffectData(1);
    effect->type = type;
    effect->SetDurationType(durationType);
    effect->SetCreator(creator);
    return effect;
}

// Integer 0 is the value ApplyDeath reads back: 1 asks for the dying visual and the notice to the
// encounter, 0 for the plain removal.
void ApplyDeathEffect(CQVSObject& object, ObjectId creator, std::int32_t dying, std::int32_t loading)
{
    CGameEffectData* const death = NewEffect(CQVSEffectListHandler::kTypeDeath, kDurationInstant, creator);
    death->SetInt(0, dying);
    death->SetInt(1, 1);
    object.ApplyGameEffect(death, loading, 0);
}

void ApplyVisual(CQVSObject& object, std::int32_t row, ObjectId creator, std::int32_t loading)
{
    CGameEffectData* const visual = NewEffect(CQVSEffectListHandler::kTypeVisualEffect, kDurationInstant, creator);
    visual->SetInt(0, row);
    object.ApplyGameEffect(visual, loading, 0);
}

// The damage report of a damage effect: the amount table with the creator
// and the victim, and the effect's text while the debug switch is on.
CQVMessageData MakeDamageReport(ObjectId creator, const CQVSObject& victim, const std::array<std::int32_t, 15>& table,
                                const CGameEffectData& effect, bool withAttacker)
{
    CQVMessageData report;
    if (withAttacker) {
        report.SetObjectId(0, creator);
        report.SetObjectId(1, victim.GetId());
    } else {
        report.SetObjectId(0, victim.GetId());
    }
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(table.size()); ++index) {
        report.SetInt(index, table[static_cast<std::size_t>(index)]);
    }
    CServerExoApp* const server = Server();
    // The effect's text goes out only in the layout with an attacker; the lone report never
    // carries it.
    if (withAttacker && server != nullptr && server->IsDebugMode()) {
        report.SetText(0, effect.GetText(0));
    }
    return report;
}

// The amount after immunity, resistance and, for the reducible types,
// reduction of the object against the attacker.
std::int32_t ReduceAmount(CQVSObject& object, CQVSCreature* attacker, std::int32_t amount, std::uint32_t flags)
{
    // Each step works on what the one before left over, so the order affects the result. The
    // attacker is null when the damage was not caused by a creature.
    amount = object.ReduceDamageByImmunity(attacker, amount, flags, 0, 0);
    amount = object.ReduceDamageByResistance(attacker, amount, flags, 0, 0, 0);
    // One matching bit is enough. The mask 0x4007 holds bits 0, 1, 2 and 14: flags 0x0009 share
    // bit 0 and are reduced, flags 0x0008 share none and keep the amount resistance left.
    if ((flags & kReducibleTypes) != 0) {
        amount = object.ReduceDamageByReduction(attacker, amount, 0, 0, 0);
    }
    return amount;
}

const C2DA* Table(CQVRulesTableSet::Slot slot)
{
    return GetRulesTable(slot);
}

// The script effect types "removefxondeath" lists.
std::vector<std::int32_t> TypesOutlivingDeath()
{
    // Without the table the list stays empty, and then only equipped and innate effects outlive
    // death. Rows whose type cannot be read are skipped.
    std::vector<std::int32_t> types;
    const C2DA* const table = Table(CQVRulesTableSet::removefxondeath);
    if (table == nullptr) {
        return types;
    }
    for (std::int32_t row = 0; row < table->GetRowCount(); ++row) {
        std::int32_t type = 0;
        if (table->GetInt(row, CExoText("EffectType"), type)) {
            types.push_back(type);
        }
    }
    return types;
}

bool OutlivesDeath(const CGameEffectData& effect, const std::vector<std::int32_t>& listed)
{
    // Equipped and innate effects stay whatever the table lists, so the duration is tested before
    // the list.
    const std::int32_t duration = effect.GetDurationType();
    if (duration == kDurationEquipped || duration == kDurationInnate) {
        return true;
    }
    const std::int32_t scriptType = effect.GetScriptEffectType();
    if (std::find(listed.begin(), listed.end(), scriptType) != listed.end()) {
        return true;
    }
    // Beams show as visual effects that carry their source.
    return effect.type == CQVSEffectListHandler::kTypeVisualEffect &&
           effect.GetObjectId(0) != kInvalidObjectId &&
           std::find(listed.begin(), listed.end(), kScriptTypeBeam) != listed.end();
}

// The "DestroyObjectDelay" of the creature's appearance in milliseconds,
// 3 seconds when it cannot be read or is no sensible delay.
std::int32_t DestroyDelayMs(const CQVSCreature& creature)
{
    // The upper limit also keeps the conversion below within range: 3600 seconds give 3,600,000
    // ms, which fits 32 bits.
    constexpr float kLongestDelaySeconds = 3600.0f;
    float seconds = 0.0f;
    const C2DA* const table = Table(CQVRulesTableSet::Appearance);
    // The range test is written as a negated "inside" so that a value that is not a number fails
    // it too. A table value of 2.5 gives 2500 ms, while -1 or 5000 falls back to 3000 ms.
    if (table == nullptr ||
        !table->GetFloat(creature.GetStatistics().Appearance_Type, CExoText("DestroyObjectDelay"), seconds) ||
        !(seconds >= 0.0f && seconds <= kLongestDelaySeconds)) {
        return kDefaultDestroyDelayMs;
    }
    return static_cast<std::int32_t>(seconds * 1000.0f);
}

// The spell level the concentration check adds: the innate level without a
// casting class, else the level for that class.
std::int32_t ConcentrationSpellLevel(const CQVSCreature& creature, const CQVSpellEntry& spell)
{
    // The castClass field is a position among the creature's classes, not a class id, so it goes
    // through GetClassId before the spell is asked for its level.
    if (creature.castClass == CQVSCreatureStatistics::kNoClass) {
        return spell.Inate;
    }
    return spell.GetLevelForClass(creature.GetStatistics().GetClassId(creature.castClass));
}

} // namespace

void CQVSEffectListHandler::RegisterDamageAndDeathEffects()
{
    // Damage and death get only an apply handler, as they act at once and leave nothing to take
    // back. The racial marker stays on the creature and so is registered with a removal handler as
    // well.
    m_apply[kTypeDamage] = &CQVSEffectListHandler::ApplyDamage;
    m_apply[kTypeDeath] = &CQVSEffectListHandler::ApplyDeath;
    SetHandlers(kTypeRacialTypeMarker, &CQVSEffectListHandler::ApplyRacialTypeMarker,
                &CQVSEffectListHandler::RemoveTakenOut);
}

// Changes nothing on the object: the result alone decides. A creature gives 0 and keeps the
// marker; anything else gives 1, the same result the damage and death handlers return for effects
// that are not kept.
std::int32_t CQVSEffectListHandler::ApplyRacialTypeMarker(CQVSObject* object, CGameEffectData*, std::int32_t)
{
    return object != nullptr && object->AsServerCreature() != nullptr ? 0 : 1;
}

// Copies the amounts, then takes one of two paths. Doors and placeables lose hit points, queue
// their damaged event and may break open. Creatures go on through shields, concentration, hit
// reaction, damaged script and report, and end with a death effect if they dropped. It returns 1
// on every path, so the effect is not kept.
std::int32_t CQVSEffectListHandler::ApplyDamage(CQVSObject* object, CGameEffectData* effect, std::int32_t loading)
{
    CServerExoApp* const server = Server();
    // A victim already dead or down takes no more damage. Without this, each further hit would
    // reach the death check at the end and bring another death effect.
    if (object == nullptr || server == nullptr || CQVSCreature::IsDownedPartyMember(object) != 0 ||
        object->IsDead() != 0) {
        return 1;
    }
    // The table holds slots 0 to 14 of the effect, with the total in the last one.
    // MakeDamageReport takes an array of exactly 15, so the two sizes must change together.
    std::array<std::int32_t, kDamageTypeTableSize> table{};
    const bool invulnerable = object->plot != 0;
    for (std::int32_t index = 0; index < kDamageTypeTableSize; ++index) {
        std::int32_t amount = effect->GetInt(index);
        // Only amounts of zero or more are cleared. A slot holding -1 stays -1, here and in the
        // rewrite after reduction, so it remains distinct from a slot with 0 damage.
        if ((invulnerable || server->IsNoDamageOn()) && amount >= 0) {
            amount = 0;
        }
        table[static_cast<std::size_t>(index)] = amount;
    }
    // A total of 0 ends the matter, which includes any hit cleared by the no-damage switch. A plot
    // object goes on with its 0, so the hit is still reported and its damaged script or event
    // still comes.
    if (table[kAmountSlot] == 0 && !invulnerable) {
        return 1;
    }
    std::int32_t amount = table[kAmountSlot];
    const auto flags = static_cast<std::uint32_t>(effect->GetInt(kFlagsSlot)) & 0xFFFF;
    const ObjectId creator = effect->creatorId;
    CQVSCreature* const attacker = server->FindCreature(creator);
    const bool resolved = effect->GetInt(kResolvedSlot) != 0;

    // Doors and placeables are finished inside this block and never reach the creature steps
    // below.
    if (object->GetObjectType() == kObjectTypePlaceable || object->GetObjectType() == kObjectTypeDoor) {
        if (!resolved) {
            amount = ReduceAmount(*object, attacker, amount, flags);
            const std::int32_t animation = object->GetAnimation();
            // Only an object at rest shows the hit. Its resting animation is read before the
            // change and queued to play again, so it returns to that pose after the hit animation;
            // reading it later would queue the hit itself.
            if (animation == kAnimationPlaceableIdle || animation == kAnimationDoorClosed) {
                ScheduleEvent(0, creator, object->GetId(), kEventPlayAnimation, CQVSEvent::SmallIntegerData(animation));
                object->ChangeAnimation(kAnimationHit);
            }
        }
        if (IsLocalPlayerCreature(creator)) {
            ShowFloatingDamage(*object, amount);
        }
        object->TakeDamage(amount);
        ScheduleScriptEvent(creator, object->GetId(), kScriptEventDamaged, amount, true);
        if (attacker != nullptr) {
            attacker->UpdateHostility(kInvalidObjectId);
            attacker->SendDamageReportNearby(MakeDamageReport(creator, *object, table, *effect, true),
                                             kDamageReportWithAttacker);
        }
        // Breaking is judged after the damage is taken. The attacker's queue is then emptied so
        // that it does not go on with actions against a broken object.
        if (object->IsDead() != 0) {
            BreakOpen(*object, creator, loading);
            if (attacker != nullptr) {
                attacker->ClearActionQueue(0);
            }
        }
        return 1;
    }

    CQVSCreature* const creature = object->AsServerCreature();
    if (creature == nullptr) {
        return 1;
    }
    if (!resolved) {
        amount = ReduceAmount(*creature, attacker, amount, flags);
        // Every slot that is not negative takes the same reduced total. If 12 points shrink to 9,
        // slots with 12 or 0 both become 9 and a slot with -1 stays. The hit reaction and the
        // report read these new values, so this must come before them.
        for (std::int32_t& slot : table) {
            if (slot >= 0) {
                slot = amount;
            }
        }
    }
    creature->lastDamager = creator;
    // The poison that is at work on the creature counts as its last damager but not as its last
    // attacker, so a poison tick does not replace the one who really struck it.
    const bool poisonHit = creature->poisoned != 0 && creature->poisonEffectId == static_cast<std::int64_t>(effect->id);
    if (!poisonHit) {
        creature->RecordLastAttacker(creator, 0);
    }
    // Turns slot numbers into type bits: slot 3 is stored under 1 << 3 = 8. The table is indexed
    // without a check, so kDamageTypeCount must not exceed the table size.
    for (std::int32_t index = 0; index < CQVSObject::kDamageTypeCount; ++index) {
        creature->SetDamageByType(1u << index, table[static_cast<std::size_t>(index)]);
    }
    if (resolved && effect->GetInt(kNoShieldsSlot) == 0) {
        creature->ApplyDamageShields(attacker);
    }
    // Damage reduced to nothing costs no hit points and tests no concentration, but the damaged
    // script and the report below still follow.
    if (amount > 0) {
        const bool fromPlayer = IsLocalPlayerCreature(creator);
        if (fromPlayer) {
            ShowFloatingDamage(*creature, amount);
        }
        creature->ApplyDamage(amount, fromPlayer ? 1 : 0);
        CheckConcentration(*creature, amount);
        if (!resolved && CQVSCreature::IsDisabled(creature) == 0) {
            // With both slots below 1 the victim merely flinches. Otherwise it is staggered, but
            // only from one of the two ready poses, so that another animation already running is
            // not cut off.
            if (table[kReactionSlotA] < 1 && table[kReactionSlotB] < 1) {
                creature->ChangeAnimation(kAnimationFlinch);
            } else if (creature->GetAnimation() == kAnimationReady ||
                       creature->GetAnimation() == kAnimationCombatReady) {
                CQVSCombatRound& round = creature->GetCombatRound();
                // A round that is already paused keeps its pause and the one who caused it; the
                // stagger time is added in either case.
                if (round.roundPaused == 0) {
                    round.SetPaused(1, creator);
                }
                round.AddPauseTime(effect->GetInt(kStaggerSlot), 0);
                creature->ChangeAnimation(kAnimationDamaged);
            }
        }
    }
    // The script runs right here, not through the event queue as for doors. Player characters, the
    // party leader and creatures already dead or down are left out; for the fallen, the death
    // effect below takes over.
    if (!creature->IsPlayerCharacter() && creature->IsDead() == 0 && CQVSCreature::IsDownedPartyMember(creature) == 0 &&
        !server->GetPartyState().IsLeaderNPC(creature->GetId())) {
        FixedObjectEvents::RunScript(*creature, creature->scriptDamaged);
    }
    // Slot 21 exists only when the effect holds at least 22 integers; a shorter effect is always
    // reported.
    const bool quiet = effect->GetIntCount() > kNoReportSlot && effect->GetInt(kNoReportSlot) == 1;
    if (!quiet) {
        if (attacker == nullptr) {
            creature->SendDamageReportNearby(MakeDamageReport(creator, *creature, table, *effect, false),
                                             kDamageReportAlone);
        } else {
            const CQVMessageData report = MakeDamageReport(creator, *creature, table, *effect, true);
            creature->SendDamageReportNearby(report, kDamageReportWithAttacker);
            // The attacker sends a report of its own only when it belongs to another faction, so a
            // hit within one faction is reported once.
            if (attacker->GetFactionId() != creature->GetFactionId()) {
                attacker->SendDamageReportNearby(report, kDamageReportWithAttacker);
            }
        }
    }
    if (creature->IsDead() != 0 || CQVSCreature::IsDownedPartyMember(creature) != 0) {
        // Dying is 1 only when a creature struck and its current attack record is not marked as a
        // killing blow. A killing blow, or damage without an attacking creature, gives 0.
        const bool dying = attacker != nullptr && attacker->GetCombatRound().GetCurrentAttackRecord().killingBlow == 0;
        ApplyDeathEffect(*creature, creator, dying ? 1 : 0, loading);
    }
    return 1;
}

// Rolls a d20 against 10 plus the damage plus the spell level. With 7 damage and a level 3 spell
// the difficulty is 20, so only a roll of 20 holds the cast; one more point of damage makes it 21
// and the cast is lost for certain. ApplyDamage passes the amount after reduction.
void CQVSEffectListHandler::CheckConcentration(CQVSCreature& creature, std::int32_t amount)
{
    // The three casting animations are the only sign of a cast used here, so this must run before
    // the hit reaction changes the animation.
    const std::int32_t animation = creature.GetAnimation();
    if (animation != kAnimationCastA && animation != kAnimationCastB && animation != kAnimationCastC) {
        return;
    }
    const CQVRules* const rules = GetRules();
    const CQVSpellTable* const spells = rules != nullptr ? rules->GetSpellTable() : nullptr;
    const CQVSpellEntry* const spell = spells != nullptr ? spells->GetEntry(creature.GetCastSpellId()) : nullptr;
    if (spell == nullptr) {
        return;
    }
    const std::int32_t roll = CQVRules::RollDice(1, 20);
    // The lower limit of 1 keeps the difficulty within reach of the lowest roll, should the spell
    // level be negative.
    const std::int32_t difficulty = std::max(1, amount + ConcentrationSpellLevel(creature, *spell) + 10);
    if (roll >= difficulty) {
        return;
    }
    // The spell id is saved before it is reset, because the interrupted spell is still paid for
    // below.
    const std::int32_t spellId = creature.GetCastSpellId();
    const std::uint8_t slot = creature.castClass;
    creature.SetCastSpellId(-1);
    creature.castImpactScheduled = 0;
    creature.castPhase = 0;
    creature.ChangeAnimation(kAnimationHit);
    creature.PayForSpell(spellId, slot, 0, 0, CQVSCreature::kAnyCasterLevel);
    ApplyVisual(creature, kInterruptedVisualEffect, creature.GetId(), 0);
}

// Decides what is left of a beaten object: a door is unlocked and broken, a container is unlocked
// and opened, and a placeable without inventory gets a death effect and is removed.
void CQVSEffectListHandler::BreakOpen(CQVSObject& object, ObjectId creator, std::int32_t loading)
{
    if (CQVSDoor* const door = object.AsServerDoor()) {
        door->plot = 1;
        door->lock.locked = 0;
        door->BreakDoor(creator);
        return;
    }
    CQVSPlaceable* const placeable = object.AsServerPlaceable();
    if (placeable == nullptr) {
        return;
    }
    if (placeable->hasInventory == 0) {
        ApplyDeathEffect(*placeable, creator, 0, loading);
        return;
    }
    // As a plot object the broken container takes no more damage, and ApplyDeath turns away at
    // once, so it remains in place with its contents.
    placeable->plot = 1;
    placeable->lock.locked = 0;
    CServerExoApp* const server = Server();
    const ObjectId player = server != nullptr ? server->GetPlayerCreatureId() : kInvalidObjectId;
    // The breaking animation starts at once and the opening follows 1000 ms later, so that the
    // container is seen to break first. The player's creature is the caller of both events.
    ScheduleEvent(0, player, placeable->GetId(), kEventPlayAnimation,
                  CQVSEvent::SmallIntegerData(kAnimationContainerBroken));
    ScheduleEvent(kContainerOpenDelayMs, player, placeable->GetId(), kEventOpenObject,
                  CQVSEvent::SmallIntegerData(static_cast<std::int32_t>(player)));
}

// Works from the cases that refuse death to those that carry it out: plot objects, the 1 hit point
// floor, doors and placeables, then creatures, where immunity can still stop it. From the
// experience award on there is no way back. It returns 1 on every path.
std::int32_t CQVSEffectListHandler::ApplyDeath(CQVSObject* object, CGameEffectData* effect, std::int32_t loading)
{
    CServerExoApp* const server = Server();
    if (object == nullptr || server == nullptr || object->plot != 0) {
        return 1;
    }
    // Such an object cannot die: it is set to 1 hit point instead, and nothing of the death below
    // takes place.
    if (object->min1Hp != 0) {
        object->SetHitPointsLeft(1);
        return 1;
    }
    const ObjectId killer = effect->creatorId;
    CQVSCreature* const creature = object->AsServerCreature();
    if (creature != nullptr) {
        creature->SetAttentionTarget(kInvalidObjectId, 1);
    }
    object->ClearActionQueue(1);

    if (object->GetObjectType() == kObjectTypePlaceable || object->GetObjectType() == kObjectTypeDoor) {
        if (CQVSPlaceable* const placeable = object->AsServerPlaceable()) {
            placeable->CloseForAllPlayers();
            placeable->ChangeAnimation(kAnimationDestroyed);
        } else if (CQVSDoor* const door = object->AsServerDoor()) {
            door->SetOpenState(CQVSDoor::kStateDestroyed, 0);
            CQVSObject* const linked = door->ResolveTransitionTarget();
            // Brings down the door at the other end of a transition too. The animation test is
            // what stops two doors linked to each other from passing death back and forth, so this
            // door has to enter its destroyed state first.
            if (linked != nullptr && linked->AsServerDoor() != nullptr && linked->GetAnimation() != kAnimationDestroyed) {
                auto* companion = new CGameEffectData(effect);
                companion->type = kTypeDeath;
                companion->SetInt(0, 0);
                companion->SetInt(1, 1);
                linked->ApplyGameEffect(companion, loading, 0);
            }
        }
        // The death event is queued without delay and the removal for 2000 ms later, so the object
        // still exists when its death script is due.
        ScheduleScriptEvent(killer, object->GetId(), kScriptEventDeath, 0, false);
        ScheduleEvent(kDoorRemovalDelayMs, killer, object->GetId(), kEventDestroyObject, nullptr);
        return 1;
    }
    // The mask is cleared further down once a creature has died, so a second death effect ends
    // here and awards no experience twice.
    if (creature == nullptr || creature->actionMask == 0) {
        return 1;
    }
    if (creature->IsPlayerControlled()) {
        if (CServerClientLink* const link = GetServerClientLink()) {
            link->NoteFallenPartyMember(ServerToClientObjectId(creature->GetId()));
        }
    }
    CQVSCreature* const killerCreature = server->FindCreature(killer);
    // Immunity is asked only for a death effect of category 8 that names a spell. Any other death
    // skips the test, whatever the creature is immune to.
    if (effect->GetCategory() == kCategoryDeathSpell && effect->spellId != -1 &&
        creature->GetStatistics().IsImmuneTo(kImmunityDeath, killerCreature)) {
        auto data = std::make_unique<CQVMessageData>();
        data->SetObjectId(0, creature->GetId());
        if (killerCreature != nullptr) {
            // Each NotifyFeedback call takes over its message, so the killer gets a copy, made
            // before the original is moved to the victim.
            auto copy = std::make_unique<CQVMessageData>();
            data->CopyTo(copy.get());
            killerCreature->NotifyFeedback(kFeedbackDeathImmune, std::move(copy));
        }
        creature->NotifyFeedback(kFeedbackDeathImmune, std::move(data));
        return 1;
    }
    creature->lastDamager = killer;
    creature->AwardKillExperience();
    // Creatures the player does not control leave their faction for faction 0 at death, after the
    // experience has been awarded. Controlled ones keep theirs.
    if (!creature->IsPlayerControlled()) {
        const CQVSFactionRegistry* const factions = server->GetFactionRegistry();
        if (CQVSFaction* const neutral = factions != nullptr ? factions->GetFactionById(kFirstStandardFaction) : nullptr) {
            neutral->EnrollMember(creature->GetId(), 0);
        }
    }
    // The fight is closed before the death script runs. The effects are stripped only later, so
    // the script still finds them on the creature.
    creature->GetCombatRound().EndCombatRound(0);
    creature->GetCombatRound().newAttackTarget = kInvalidObjectId;
    FixedObjectEvents::RunScript(*creature, creature->scriptDeath);
    // States 3, 4 and 14 are kept as they are. From any other state an even random number picks 4
    // and an odd one 3.
    if (creature->ambientAnimState != 3 && creature->ambientAnimState != 4 && creature->ambientAnimState != 14) {
        creature->ambientAnimState = Zel::rand() % 2 == 0 ? 4 : 3;
        creature->ChangeAnimation(kAnimationReady);
    }
    creature->listening = 0;
    creature->actionMask = 0;
    // Brings anything from -10 upward down to -11 and leaves lower values alone: 5 and -10 both
    // become -11, -15 stays. It runs on both sides of the stripping, since losing effects can
    // shift the hit points again.
    const auto settleHitPoints = [creature]() {
        constexpr std::int32_t kDeadHitPoints = -11;
        if (creature->GetHitPointsLeft(1) >= kDeadHitPoints + 1) {
            creature->SetHitPointsLeft(kDeadHitPoints);
        }
    };
    settleHitPoints();
    creature->CloseOpenContainer();
    creature->RefreshActionSlots();
    StripEffectsAtDeath(*creature);
    settleHitPoints();

    const std::int32_t delay = DestroyDelayMs(*creature);
    // Only a creature that is not a downed party member is scheduled for removal. A downed member
    // stays in the world, and the module gets a death event in its name instead.
    if (CQVSCreature::IsDownedPartyMember(creature) == 0) {
        // Both branches queue the removal with the same delay; a dying, destroyable creature also
        // gets the visual and reports to the encounter that spawned it.
        if (effect->GetInt(0) == 1 && creature->destroyable != 0) {
            ApplyVisual(*creature, kDyingVisualEffect, killer, loading);
            ScheduleEvent(delay, killer, creature->GetId(), kEventDestroyObject, nullptr);
            creature->NotifySpawningEncounter();
        } else {
            ScheduleEvent(delay, killer, creature->GetId(), kEventDestroyObject, nullptr);
        }
    } else if (CQVSModule* const module = server->GetModule()) {
        ScheduleScriptEvent(creature->GetId(), module->GetId(), kScriptEventDeath, 0, false);
    }
    creature->PlaySoundCueNearby(kSoundSetDeath);
    CServerClientLink* const link = GetServerClientLink();
    if (link != nullptr && creature->IsPlayerControlled() && link->IsAutoPauseOptionOn(kAutoPauseMemberDown)) {
        bool anyStanding = false;
        // The game pauses only while at least one other member still stands. The fallen one counts
        // as down, and members that cannot be found do not count as standing.
        for (const ObjectId member : link->GetPartyMemberIds()) {
            const CQVSCreature* const other = server->FindCreature(member);
            anyStanding = anyStanding || (other != nullptr && CQVSCreature::IsDownedPartyMember(other) == 0);
        }
        if (anyStanding) {
            link->AutoPauseGame(kAutoPauseReasonMemberDown);
        }
    }
    // Comes last, so the lead passes on only after the death has been fully dealt with.
    if (link != nullptr && IsLocalPlayerCreature(creature->GetId())) {
        link->CyclePartyLeader();
    }
    return 1;
}

// Removes every effect OutlivesDeath does not spare. If removing one effect takes its companion
// along, positions shift, and the fresh scan from 0 makes sure none is missed. Each new scan needs
// a successful removal, so the loop ends once only spared or immovable effects remain.
void CQVSEffectListHandler::StripEffectsAtDeath(CQVSCreature& creature)
{
    const std::vector<std::int32_t> listed = TypesOutlivingDeath();
    // Each removal may take further effects with it (companions): the scan
    // starts over after every removal.
    bool removed = true;
    while (removed) {
        removed = false;
        for (std::int32_t index = 0; index < creature.GetEffectCount(); ++index) {
            const CGameEffectData* const effect = creature.GetEffect(index);
            if (!OutlivesDeath(*effect, listed)) {
                // The pointer may be stale once the removal succeeds, so it is not used again and
                // the scan stops at once.
                removed = creature.RemoveGameEffectById(effect->id);
                if (!removed) {
                    // An effect that will not go is passed over.
                    continue;
                }
                break;
            }
        }
    }
}
