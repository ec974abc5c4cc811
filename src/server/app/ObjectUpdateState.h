// The object update builder's view of the world for one player: the
// objects around the player's controlled object that a pass considers, in
// the order it writes them, the live values each update group sends, and
// the comparison of those values with what the player's sent-object record
// holds. The record writers (CQVSMessage_ObjectRecords.cpp) write the same
// live values these functions compare and store, so that a value is read
// from the world in one place.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "game/CGameObject.h"
#include "server/app/CQVSLastUpdate.h"

class CGameObjectTable;
class CQVSCreature;
class CQVSObject;
class CQVSPlayer;
struct CQVSPartyMemberState;

// One object a pass may write: its id (and the object, which stays for the
// pass), its x-y distance from the reference point, its priority class and
// where it goes among the candidates.
struct CQVSUpdateCandidate {
    ObjectId id = kInvalidObjectId;
    CQVSObject* object = nullptr;
    float distance = 0.0f;
    std::int32_t priority = 0;
    std::uint64_t sortKey = 0;
};

namespace ObjectUpdate {

// Priority classes: 0 the controlled creature, 1 other player-controlled
// creatures, 4 other creatures, 5 triggers, 6 doors, 7 items, 8 placeables
// without a trap, 9 areas of effect; kNever for anything else.
constexpr std::int32_t kNever = 255;
std::int32_t GetUpdatePriority(const CQVSObject& object, const CQVSObject& controlled);

// The reference point of the controlled object's pass and its area: its
// own place, or, for a creature between areas, its pending place in the
// module's current area. False when there is none.
bool GetReferencePoint(const CQVSObject& controlled, Vector& point, ObjectId& area);
// The range the controlled object sees objects in: 250, or for a creature
// the larger of its perception ranges.
float GetUpdateRange(const CQVSObject& controlled);

// The objects of the reference area within range or already sent to the
// player, by class, then by distance (equal distances keep the area's
// order); empty without a reference point.
std::vector<CQVSUpdateCandidate> CollectUpdateCandidates(CQVSPlayer& player, const CQVSObject& controlled,
                                                         CGameObjectTable& table);

// The update flags ('U') and appearance flags ('P') of what changed since
// the record's values were sent.
std::uint32_t CompareSentObject(CQVSPlayer& player, CQVSObject& object, CQVSLastUpdateObject& record,
                                bool isControlled);
std::uint32_t CompareCreatureAppearance(CQVSCreature& creature, const CQVSLastUpdateObject& record);
// Copies the values the flags' groups send into the record.
void StoreSentObjectState(CQVSPlayer& player, CQVSObject& object, CQVSLastUpdateObject& record,
                          std::uint32_t flags);
void StoreSentAppearance(CQVSObject& object, CQVSLastUpdateObject& record, std::uint32_t flags);
// The portrait number, and the custom portrait of a number that says
// there is one (kCustomPortrait and above), differ from the record's; and
// storing them, with the custom name only where it counts.
constexpr std::uint16_t kCustomPortrait = 0xFFFE;
bool IsSentPortraitChanged(const CQVSObject& object, const CQVSLastUpdateObject& record);
void StoreSentPortrait(const CQVSObject& object, CQVSLastUpdateObject& record);

// A party member's update flags since its record's values were sent: the
// record is the player's (marked visited), or a new one at the head of its
// list with the flags of a member's first 'U'.
constexpr std::uint32_t kNewPartyMemberFlags = 0x56660;
std::uint32_t ComparePartyMember(CQVSPlayer& player, const CQVSCreature& member, CQVSPartyMemberState*& record);
// Copies the values of the flags' groups into the member's record.
void StorePartyMember(const CQVSPlayer& player, CQVSPartyMemberState& record, const CQVSCreature& member,
                      std::uint32_t flags);

// ---- Live values, as the groups send them.
// The creature's appearance block, after refreshing the items it shows.
CQVSAppearanceBlock AppearanceBlockOf(CQVSCreature& creature);
// The player's controlled creature, or null.
CQVSCreature* ControlledCreatureOf(const CQVSPlayer& player);
// The hostility value of 'A' and 'U' toward the player's controlled object.
std::int32_t HostilityOf(const CQVSObject& object, const CQVSPlayer& player);
// The trap flag of a door or placeable as the player may know it.
std::int32_t RevealedTrapFlagOf(const CQVSObject& object, const CQVSPlayer& player);
CQVSConditionValues ConditionValuesOf(const CQVSCreature& creature, const CQVSPlayer& player);
CQVSCharacterValues CharacterValuesOf(const CQVSCreature& creature);
std::uint8_t StateBitsOf(const CQVSCreature& creature);
std::array<std::int32_t, 4> HitPointsOf(const CQVSCreature& creature);
std::array<std::int32_t, 4> ForcePointsOf(const CQVSCreature& creature);
std::array<std::int32_t, 5> PartyStateOf(const CQVSCreature& creature);
// Seen, heard and bit 4 of the creature's perception of the player's
// controlled creature; for that creature itself 1, 1 and the count of its
// id in the module's player creatures.
std::array<std::int32_t, 3> PerceptionOf(const CQVSCreature& creature, const CQVSPlayer& player);
// The walking and running speeds as sent (times 1000).
std::array<float, 2> SpeedsOf(const CQVSCreature& creature);
// The points of its path a creature has not reached yet, as the (x, y)
// pairs of its smoothed path from the path cursor on; none unless one of
// the movement animations plays.
std::span<const float> RemainingPathOf(const CQVSCreature& creature);
// The object's visual effects as the client is told of them.
std::vector<CQVSSentVisualEffect> VisualEffectsOf(const CQVSObject& object);
// Every entry of each list has one in the other with the same effect and,
// for beams, the same target.
bool SameVisualEffectLists(const std::vector<CQVSSentVisualEffect>& a, const std::vector<CQVSSentVisualEffect>& b);

// A list's length as a count of the width given (its largest value), logged
// when the list is cut: the writer then sends that many entries. Nearly
// every list fits, so the cut (the limit, logged) is out of line.
std::size_t CapCount(std::size_t size, std::size_t limit, const char* what);
inline std::size_t CappedCount(std::size_t size, std::size_t limit, const char* what)
{
    return size <= limit ? size : CapCount(size, limit, what);
}

// Initial update flags of a type's first 'U'.
std::uint32_t InitialUpdateFlags(std::uint8_t type);

} // namespace ObjectUpdate
