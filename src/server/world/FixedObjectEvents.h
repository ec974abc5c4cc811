// What placeables, doors and triggers do alike when they tick and when the
// AI master hands them an event: the heartbeat step of their update, the AI
// events they share (a stored script continuation, a game effect, an
// animation, a melee attack, feedback for the caller), and the script events
// of their traps, heard speech, spells, damage, death and locks. Each
// object's own HandleEvent dispatches to these with its own scripts and
// records.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"

class CQVSCreature;
class CQVSObject;
struct CQVSLockRecord;
class CQVSTrapRecord;
class CScriptEventData;

// The script event types the fixed objects handle.
namespace ScriptEventType {
inline constexpr std::uint16_t kHeartbeat = 0;
inline constexpr std::uint16_t kSpellCastAt = 2;
inline constexpr std::uint16_t kDamaged = 4;
inline constexpr std::uint16_t kHeardSpeech = 7;
inline constexpr std::uint16_t kDeath = 10;
inline constexpr std::uint16_t kUserDefined = 11;
inline constexpr std::uint16_t kEntered = 12;
inline constexpr std::uint16_t kExited = 13;
inline constexpr std::uint16_t kOpened = 22;
inline constexpr std::uint16_t kClosed = 23;
inline constexpr std::uint16_t kDisarmed = 24;
inline constexpr std::uint16_t kUsed = 25;
inline constexpr std::uint16_t kTrapTriggered = 26;
inline constexpr std::uint16_t kInventoryDisturbed = 27;
inline constexpr std::uint16_t kLocked = 28;
inline constexpr std::uint16_t kUnlocked = 29;
inline constexpr std::uint16_t kClicked = 30;
inline constexpr std::uint16_t kFailedToOpen = 34;
} // namespace ScriptEventType

namespace FixedObjectEvents {

// Heartbeats of the fixed objects come at least this far apart.
inline constexpr std::uint32_t kHeartbeatIntervalMs = 6000;
// An attacker this near (squared metres) sets off the trap of what it hits.
inline constexpr float kMeleeTrapRangeSquared = 16.0f;
// The feedback a creature gets as it sets off a trap.
inline constexpr std::int32_t kFeedbackTrapTriggered = 82;
// The script that hears speech for objects without their own.
inline constexpr const char* kDefaultDialogScript = "k_hen_dialogue01";

// The equipment slot of the weapon an attack record's weapon kind (1-8)
// names; 0 for none.
std::uint32_t WeaponSlotOf(std::uint8_t weaponKind);

// Runs the script with the object as self; 0 for an empty name or without
// a script machine, else the machine's result.
std::int32_t RunScript(const CQVSObject& self, const CExoText& script);

// The heartbeat stamp of a fixed object: the world day and time its
// heartbeat last came, (0, 0) for a new object.
struct HeartbeatStamp {
    std::uint32_t day = 0;
    std::uint32_t time = 0;
};

// One AI tick of a placeable or door: the heartbeat script once 6000 ms of
// world time have passed since the last (a new object only records the
// time, and a dead one runs nothing), then its timed effects and its
// action queue.
void RunTick(CQVSObject& self, HeartbeatStamp& heartbeat, const CExoText& heartbeatScript);

// AI events 1, 5, 9, 15 and 22 as placeables and doors share them. True
// when the kind is one of them (the data is then consumed); false, with the
// data untouched, for any other kind. A melee attack sets off the live trap
// of an object within 4 m of the attacker.
bool HandleSharedEvent(CQVSObject& self, std::uint32_t kind, ObjectId caller, void* data,
                       std::int32_t trapFlag, const CExoText& meleeAttackedScript);

// Script event 26: unless the caller is immune to traps, or (not forced)
// the object regards it as a friend or shares its faction, or the trap is
// not live, the caller hears of it, becomes the last to set it off and the
// trap script runs; a one-shot trap then ends and leaves the area's list of
// trapped objects. Who had found the trap is forgotten whenever it fires.
void HandleTrapTriggered(CQVSObject& self, CQVSTrapRecord& trap, std::int32_t objectFaction, ObjectId caller,
                         std::int32_t forced, ObjectId& lastTriggeredBy);
// Script event 24: a live trap ends with the disarm script; who had found
// the trap is forgotten in every case.
void HandleTrapDisarmed(CQVSObject& self, CQVSTrapRecord& trap, ObjectId caller, ObjectId& lastDisarmedBy);
// The piece count of script event 7 when it is a request to talk rather
// than text heard against a listen pattern.
inline constexpr std::int32_t kTalkRequestPieces = -1;
// Script event 7: the speech is recorded and the dialogue script runs; a
// request to talk that the script does not begin is pending no more.
void HandleHeardSpeech(CQVSObject& self, const CScriptEventData& event, ObjectId caller,
                       const CExoText& dialogScript);
// Script event 2: the spell is recorded; a harmful one makes the caster an
// attacker. Then the script runs.
void HandleSpellCastAt(CQVSObject& self, const CScriptEventData& event, const CExoText& script);
// Script event 4: the caller is the last damager and attacker.
void HandleDamaged(CQVSObject& self, ObjectId caller, const CExoText& script);

// The lock and the trap of a door or placeable; null for any other object.
CQVSLockRecord* LockOf(CQVSObject* object);
CQVSTrapRecord* TrapOf(CQVSObject* object);
// Whether the trap of the object, of the trap's faction, spares the
// creature: the object regards it as a friend (reputation above 89) or the
// creature is of the trap's faction. An id that is no creature is of no
// faction.
bool TrapSpares(const CQVSObject& object, std::int32_t trapFaction, ObjectId creature);

// One pass of the area transition that a door's click or a trigger's entry
// starts, for the creature of the pass's event. The first pass (no
// transition pending in the area) lets only a player character or the
// party's leader on; with the party gathered round the player it fades the
// screen, marks the transition pending under a new number and posts the
// same event again 500 ms on with that number in its integer `numberSlot`;
// a scattered party runs "k_trg_transfail". The second pass, of the pending
// number, sends the party to the waypoint of the module, unless the
// creature fell meanwhile, which takes the fade away. A creature that is
// missing or waits on a conversation calls a pending transition off; no
// area or no module does nothing.
void RunAreaTransition(CQVSObject& self, CQVSCreature* creature, const CScriptEventData& pass,
                       std::int32_t numberSlot, const CExoText& linkedToModule, const CExoText& linkedTo);

// A transition's waypoint and module become the names of files the next
// module load opens: only a plain resource name is taken; any other gives
// the empty text and a log line naming the owner's field.
CExoText PlainLinkName(const CExoText& name, const char* owner, const char* label);

// A placeable's or door's "Hardness": a permanent resistance of that much
// against every damage type, which is not saved (the field brings it back).
void ApplyHardness(CQVSObject& self, std::uint8_t hardness);

} // namespace FixedObjectEvents
