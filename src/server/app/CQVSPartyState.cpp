/*
 * Holds the party's slots, map, cards and counters behind small accessors and puts them to their
 * defaults in Reset. Questions about a creature first turn its id into a slot by scanning the slot
 * table, then compare that slot with the member list or the leader. An index from a caller is
 * range-checked before an array is touched, and a bad one gives a fallback value or no write.
 * Played time joins a stored count of seconds with a stamp shared by the process. Opening and
 * closing the game-in-progress source must be paired, as a use count decides when it is added and
 * removed.
 */
#include "server/app/CQVSPartyState.h"
#include "server/app/PlayTimer.h"

#include "resources/CExoResourceManager.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/combat/CQVItemRepository.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ServerTime.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// The play timer's stamp in 100-nanosecond units, shared by the process as
// the played time is one per game.
std::uint64_t g_playTimerStamp = 0;

constexpr std::uint64_t kTimeUnitsPerSecond = 10000000;

// Ten units make a microsecond, so one second is 1000000 * 10 = 10000000 units, the number
// kTimeUnitsPerSecond divides by.
std::uint64_t PlayTimerNow()
{
    return ServerMicroseconds() * 10;
}

// A value of a fixed array by an index that comes from scripts or files:
// outside the array it reads as the given value and is not written.
template <typename Value, std::size_t Size>
Value ValueAt(const std::array<Value, Size>& values, std::int32_t index, Value outside)
{
    return index >= 0 && static_cast<std::size_t>(index) < Size ? values[static_cast<std::size_t>(index)] : outside;
}

template <typename Value, std::size_t Size>
void StoreAt(std::array<Value, Size>& values, std::int32_t index, Value value)
{
    if (index >= 0 && static_cast<std::size_t>(index) < Size) {
        values[static_cast<std::size_t>(index)] = value;
    }
}

// The starting card collection: two of each of the first five kinds.
constexpr std::int32_t kStartingCardKinds = 5;
constexpr std::int32_t kStartingCardCount = 2;

} // namespace

// The in-class initialisers leave the arrays zeroed, and 0 is a real slot and card kind; Reset
// puts -1 and invalid ids where empty is meant.
CQVSPartyState::CQVSPartyState()
{
    Reset();
}

// Defined here because the header only declares the journal and repository classes, and unique_ptr
// needs their full types to delete them.
CQVSPartyState::~CQVSPartyState() = default;

// The play timer's stamp lives outside the object and is not restarted, so GetPlayedSeconds counts
// on from the last stamp until ResetPlayTimer runs.
void CQVSPartyState::Reset()
{
    m_memberCount = 0;
    m_members.fill(-1);
    m_npcCreatures.fill(kInvalidObjectId);
    m_npcAvailable.fill(0);
    m_npcSelectable.fill(1);
    m_planetAvailable.fill(0);
    m_planetSelectable.fill(0);
    m_selectedPlanet = -1;
    m_aiState = 0;
    m_followState = 0;
    m_leaderSlot = -1;
    m_controlledNpc = -1;
    m_gameInProgressUses = 0;
    m_xpPool = 0;
    m_gold = 0;
    m_mapTravelEnabled = 1;
    m_mapTravelLabelStrRef = kMapTravelLabelStrRef;
    m_mapTravelMessageStrRef = kMapTravelMessageStrRef;
    m_keepLoadedPositions = 0;
    m_partyRestored = 0;
    m_playedSeconds = 0;
    m_journal.reset();
    m_inventory.reset();
    m_cardCounts.fill(0);
    for (std::int32_t kind = 0; kind < kStartingCardKinds; ++kind) {
        m_cardCounts[kind] = kStartingCardCount;
    }
    m_sideDeck.fill(-1);
    m_soloMode = 0;
    m_cheatUsed = 0;
}

CQVSQuestJournal& CQVSPartyState::GetQuestJournal()
{
    if (!m_journal) {
        m_journal = std::make_unique<CQVSQuestJournal>();
    }
    return *m_journal;
}

std::int32_t CQVSPartyState::SlotIndex(std::int32_t slot)
{
    return slot >= 0 && slot < kNpcSlotCount ? slot : -1;
}

std::int32_t CQVSPartyState::GetNPCAvailability(std::int32_t slot) const
{
    return SlotIndex(slot) < 0 ? 0 : m_npcAvailable[slot];
}

// Only the availability mark goes; the slot's creature id, selectable value and place in the party
// stay.
std::int32_t CQVSPartyState::ClearNPCAvailability(std::int32_t slot)
{
    if (SlotIndex(slot) < 0 || m_npcAvailable[slot] == 0) {
        return 0;
    }
    m_npcAvailable[slot] = 0;
    return 1;
}

std::uint8_t CQVSPartyState::CountAvailableNPCs() const
{
    std::uint8_t count = 0;
    for (const std::int32_t available : m_npcAvailable) {
        count = static_cast<std::uint8_t>(count + (available != 0 ? 1 : 0));
    }
    return count;
}

std::uint8_t CQVSPartyState::GetNPCSelectable(std::int32_t slot) const
{
    // A slot outside the range has availability 0, so the array is indexed only with a checked
    // slot.
    return GetNPCAvailability(slot) == 0 ? kNotSelectable : m_npcSelectable[slot];
}

void CQVSPartyState::SetNPCSelectable(std::int32_t slot, std::uint8_t value)
{
    if (GetNPCAvailability(slot) != 0) {
        m_npcSelectable[slot] = value;
    }
}

void CQVSPartyState::SetNPCCreatureId(std::int32_t slot, ObjectId id)
{
    if (GetNPCAvailability(slot) != 0) {
        m_npcCreatures[slot] = id;
    }
}

// Does not ask for availability, so an id stored earlier is still found after
// ClearNPCAvailability.
ObjectId CQVSPartyState::GetNPCCreatureId(std::int32_t slot) const
{
    return SlotIndex(slot) < 0 ? kInvalidObjectId : m_npcCreatures[slot];
}

void CQVSPartyState::ClearNPCCreatureId(std::int32_t slot)
{
    if (SlotIndex(slot) >= 0) {
        m_npcCreatures[slot] = kInvalidObjectId;
    }
}

void CQVSPartyState::ClearNPCCreatureIds()
{
    m_npcCreatures.fill(kInvalidObjectId);
}

bool CQVSPartyState::IsSlotInParty(std::int32_t slot) const
{
    // Only the first m_memberCount places count; the unused ones hold -1 after Reset and would
    // otherwise make slot -1 look like a member.
    for (std::int32_t index = 0; index < m_memberCount; ++index) {
        if (m_members[index] == slot) {
            return true;
        }
    }
    return false;
}

bool CQVSPartyState::IsNPCCreature(ObjectId id) const
{
    return GetNPCSlotOfCreature(id) >= 0;
}

std::int32_t CQVSPartyState::GetNPCSlotOfCreature(ObjectId id) const
{
    // Slots without a creature hold this very id, so the search would report the first empty slot,
    // which is 0 after Reset.
    if (id == kInvalidObjectId) {
        return -1;
    }
    for (std::int32_t slot = 0; slot < kNpcSlotCount; ++slot) {
        if (m_npcCreatures[slot] == id) {
            return slot;
        }
    }
    return -1;
}

bool CQVSPartyState::IsNPCPartyMember(ObjectId id) const
{
    const std::int32_t slot = GetNPCSlotOfCreature(id);
    return slot >= 0 && IsSlotInParty(slot);
}

bool CQVSPartyState::IsLeaderNPC(ObjectId id) const
{
    const std::int32_t slot = GetNPCSlotOfCreature(id);
    // A creature without a slot gives -1, which is also m_leaderSlot when there is no leader; the
    // first test keeps the two from matching.
    return slot >= 0 && slot == m_leaderSlot;
}

void CQVSPartyState::SetLeaderByCreature(ObjectId id)
{
    m_leaderSlot = GetNPCSlotOfCreature(id);
}

std::int32_t CQVSPartyState::GetMemberSlot(std::int32_t index) const
{
    return index >= 0 && index < m_memberCount ? m_members[index] : -1;
}

void CQVSPartyState::SetPlanetAvailable(std::int32_t planet, std::int32_t value)
{
    StoreAt(m_planetAvailable, planet, value);
}

std::int32_t CQVSPartyState::GetPlanetAvailable(std::int32_t planet) const
{
    return ValueAt(m_planetAvailable, planet, 0);
}

void CQVSPartyState::SetPlanetSelectable(std::int32_t planet, std::int32_t value)
{
    StoreAt(m_planetSelectable, planet, value);
}

std::int32_t CQVSPartyState::GetPlanetSelectable(std::int32_t planet) const
{
    return ValueAt(m_planetSelectable, planet, 0);
}

void CQVSPartyState::SelectGalaxyMapPlanet(std::int32_t planet)
{
    if (GetPlanetAvailable(planet) != 0 && GetPlanetSelectable(planet) != 0) {
        m_selectedPlanet = planet;
    }
}

void CQVSPartyState::SetMapTravelButton(std::int32_t enabled, std::uint64_t labelStrRef,
                                        std::uint64_t messageStrRef)
{
    m_mapTravelEnabled = enabled;
    m_mapTravelLabelStrRef = labelStrRef;
    m_mapTravelMessageStrRef = messageStrRef;
}

void CQVSPartyState::SetSoloMode(std::int32_t value, std::int32_t apply)
{
    if (value == 0 && apply != 0) {
        ClearPartyStealth(0);
    }
    m_soloMode = value;
}

void CQVSPartyState::ClearPartyStealth(std::int32_t extra)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return;
    }
    if (CQVSCreature* const creature = server->FindCreature(server->GetPlayerCreatureId())) {
        creature->ChangeActivityFlags(CQVSCreature::kActivityStealth, 0, extra);
    }
    for (std::int32_t index = 0; index < m_memberCount; ++index) {
        if (CQVSCreature* const member = server->FindCreature(GetNPCCreatureId(m_members[index]))) {
            member->ChangeActivityFlags(CQVSCreature::kActivityStealth, 0, extra);
        }
    }
}

void CQVSPartyState::ResetFollowState()
{
    m_followState = 0;
    if (CServerClientLink* const client = GetServerClientLink()) {
        client->ResetPartyFollowModes();
    }
}

std::int32_t CQVSPartyState::GetPlayedSeconds() const
{
    const std::uint64_t now = PlayTimerNow();
    // Adding half a second before dividing rounds to the nearest: 24000000 units give 29000000 /
    // 10000000 = 2, and 25000000 give 3. A clock not past the stamp gives 0, as the unsigned
    // difference would wrap.
    const std::uint64_t since =
        now > g_playTimerStamp ? (now - g_playTimerStamp + kTimeUnitsPerSecond / 2) / kTimeUnitsPerSecond : 0;
    return static_cast<std::int32_t>(m_playedSeconds + since);
}

void CQVSPartyState::ResetPlayTimer()
{
    ResetPlayTimeStart();
}

void ResetPlayTimeStart()
{
    g_playTimerStamp = PlayTimerNow();
}

void CQVSPartyState::FoldPlayedTime()
{
    // The total has to be read before the stamp restarts, or the time since it would be lost;
    // without the restart that time would be counted twice. With 10 stored and 2.6 seconds passed,
    // 13 is stored.
    m_playedSeconds = static_cast<std::uint32_t>(GetPlayedSeconds());
    ResetPlayTimer();
}

std::int32_t CQVSPartyState::GetCardCount(std::int32_t kind) const
{
    return ValueAt(m_cardCounts, kind, 0);
}

void CQVSPartyState::SetCardCount(std::int32_t kind, std::int32_t count)
{
    StoreAt(m_cardCounts, kind, count);
}

// Reset also fills the deck with -1, so the answer does not tell an empty place from an index
// outside the deck.
std::int32_t CQVSPartyState::GetSideDeckCard(std::int32_t index) const
{
    return ValueAt(m_sideDeck, index, -1);
}

void CQVSPartyState::SetSideDeckCard(std::int32_t index, std::int32_t kind)
{
    StoreAt(m_sideDeck, index, kind);
}

void CQVSPartyState::OpenGameInProgressSource()
{
    if (m_gameInProgressUses == 0) {
        if (CExoResourceManager* const resources = GetExoResourceManager()) {
            resources->AddDirectorySource(CExoText(kGameInProgress));
        }
    }
    // Counted even when there was no resource manager, so each open still needs its close.
    ++m_gameInProgressUses;
}

void CQVSPartyState::CloseGameInProgressSource()
{
    // A surplus close is ignored; a count of -1 would make the next open skip adding the source.
    if (m_gameInProgressUses <= 0) {
        return;
    }
    if (--m_gameInProgressUses == 0) {
        if (CExoResourceManager* const resources = GetExoResourceManager()) {
            resources->DeleteDirectorySource(CExoText(kGameInProgress));
        }
    }
}

// With a server core, the call makes the journal if there is none yet, so null means only that
// there is no core.
CQVSQuestJournal* GetServerJournal()
{
    CServerAppCore* core = GetServerAppCore();
    return core ? &core->GetPartyState().GetQuestJournal() : nullptr;
}
