// The campaign state of the player's party that outlives modules: the nine
// recruitable companions (NPC slots 0-8), which of them are in the active
// party, the party's credits, experience pool and journal, the galaxy map,
// the card-game collection, the map's travel button, the played time and a
// few mode values. The server core holds exactly one for its whole life;
// scripts, conversations, the creature code and saving and loading use it.
// Its persistent form is the party table and the companions' creature files
// in the game-in-progress folder.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"

class CQVItemRepository;
class CQVSCreature;
class CQVSQuestJournal;
class CResGFF;
class CResName;
struct CResGFFStruct;

class CQVSPartyState {
public:
    static constexpr std::int32_t kNpcSlotCount = 9;
    // At most two companions walk with the player; the member array has one
    // spare place.
    static constexpr std::int32_t kMaxMembers = 2;
    static constexpr std::int32_t kPlanetCount = 16;
    static constexpr std::int32_t kCardKindCount = 18;
    static constexpr std::int32_t kSideDeckSize = 10;
    // The "NPC" table's row of the player's own character.
    static constexpr std::int32_t kPlayerXPRow = 9;
    // The answer of GetNPCSelectable for a slot that is not available.
    static constexpr std::uint8_t kNotSelectable = 255;
    // Default talk-table references of the map's travel button.
    static constexpr std::uint64_t kMapTravelLabelStrRef = 32179;
    static constexpr std::uint64_t kMapTravelMessageStrRef = 42120;
    // The party table and the companions' files.
    static constexpr const char* kPartyTableName = "PARTYTABLE";
    static constexpr const char* kPartyTableType = "PT  ";
    static constexpr std::uint16_t kPartyTableResourceType = 0;
    static constexpr std::uint16_t kCreatureResourceType = 2027;
    static constexpr const char* kGameInProgress = "GAMEINPROGRESS:";
    // The player's own character while a companion is controlled.
    static constexpr const char* kPlayerCharacterFile = "PC";
    // The player's feedback message of an experience award.
    static constexpr std::int32_t kFeedbackExperience = 143;
    // Status-summary event of an experience award.
    static constexpr std::int32_t kStatusExperience = 2;
    // The party's shared inventory file.
    static constexpr const char* kInventoryName = "INVENTORY";
    static constexpr const char* kInventoryType = "INV ";
    static constexpr std::uint16_t kInventoryResourceType = 0;
    // The possessor of items on their way into the party's inventory.
    static constexpr ObjectId kPartyPossessor = 0x7FFFFFFF;
    // How far from a member's formation point it may be placed.
    static constexpr float kPlacementRadius = 10.0f;

    // Everything at its reset default.
    CQVSPartyState();
    ~CQVSPartyState();
    CQVSPartyState(const CQVSPartyState&) = delete;
    CQVSPartyState& operator=(const CQVSPartyState&) = delete;

    // Every field to its default; forgets the journal and the inventory.
    void Reset();

    // The party's shared inventory (CQVSPartyState_Inventory.cpp), made on
    // first use with the local player's creature as owner. Its items stay
    // world objects: forgetting the inventory leaves them to the object
    // table.
    CQVItemRepository& GetPartyInventory();
    bool HasPartyInventory() const { return m_inventory != nullptr; }
    // The creature's gold and own items go to the party; the creature keeps
    // its gold value.
    void MergeCreatureInventory(CQVSCreature& creature);
    // Writes "GAMEINPROGRESS:INVENTORY" when the inventory exists, then
    // empties it when asked; false when the file was not written.
    bool SavePartyInventory(std::int32_t clear);
    // Empties the inventory, and the next load restores the party again.
    void ClearPartyInventory();
    // After a load, once until the inventory is cleared: the members are
    // spawned, the inventory file read and every creature's items merged.
    void RestorePartyAfterLoad();
    std::int32_t IsPartyRestored() const { return m_partyRestored; }
    // After the player's creature was placed: the formation restarts there
    // and each member stands at a free spot near its formation point,
    // unless the loaded positions are kept this once.
    void PlacePartyAroundPlayer();
    // Each member that can level up levels up automatically.
    void AutoLevelUpMembers();
    // The journal, made empty on first use.
    CQVSQuestJournal& GetQuestJournal();

    // NPC slots. Slots outside 0-8 are refused by setters and answer as
    // "not available" to getters.
    std::int32_t GetNPCAvailability(std::int32_t slot) const;
    // 1 when the slot was available.
    std::int32_t ClearNPCAvailability(std::int32_t slot);
    std::uint8_t CountAvailableNPCs() const;
    // kNotSelectable for a slot that is not available.
    std::uint8_t GetNPCSelectable(std::int32_t slot) const;
    void SetNPCSelectable(std::int32_t slot, std::uint8_t value);
    void SetNPCCreatureId(std::int32_t slot, ObjectId id);
    ObjectId GetNPCCreatureId(std::int32_t slot) const;
    void ClearNPCCreatureId(std::int32_t slot);
    void ClearNPCCreatureIds();
    bool IsSlotInParty(std::int32_t slot) const;
    bool IsNPCCreature(ObjectId id) const;
    // The first slot whose creature it is; -1 for the invalid id or none.
    std::int32_t GetNPCSlotOfCreature(ObjectId id) const;
    bool IsNPCPartyMember(ObjectId id) const;
    bool IsLeaderNPC(ObjectId id) const;
    void SetLeaderByCreature(ObjectId id);

    // The active party: the NPC slots of the members in joining order.
    std::int32_t GetMemberCount() const { return m_memberCount; }
    // -1 outside 0 to count-1.
    std::int32_t GetMemberSlot(std::int32_t index) const;
    // 1 when the slot's creature joined: a member joins only while the
    // player controls the own character, the slot is available and not a
    // member, the party has room and the creature belongs to no other slot.
    std::int32_t AddPartyMember(std::int32_t slot, ObjectId creature);
    // 1 when the member left; its creature loses its applied effects even
    // when it was no member.
    std::int32_t RemovePartyMember(std::int32_t slot);

    // The galaxy map: planets 0-15.
    void SetPlanetAvailable(std::int32_t planet, std::int32_t value);
    std::int32_t GetPlanetAvailable(std::int32_t planet) const;
    void SetPlanetSelectable(std::int32_t planet, std::int32_t value);
    std::int32_t GetPlanetSelectable(std::int32_t planet) const;
    // Only a planet both available and selectable can be selected.
    void SelectGalaxyMapPlanet(std::int32_t planet);
    std::int32_t GetSelectedPlanet() const { return m_selectedPlanet; }

    void SetMapTravelButton(std::int32_t enabled, std::uint64_t labelStrRef, std::uint64_t messageStrRef);
    std::int32_t IsMapTravelEnabled() const { return m_mapTravelEnabled; }
    std::uint64_t GetMapTravelLabelStrRef() const { return m_mapTravelLabelStrRef; }
    std::uint64_t GetMapTravelMessageStrRef() const { return m_mapTravelMessageStrRef; }

    // Solo mode: while it is set the tick leaves far members where they are.
    // Switching it off with apply set clears the party's stealth first.
    void SetSoloMode(std::int32_t value, std::int32_t apply);
    std::int32_t GetSoloMode() const { return m_soloMode; }
    // Switches stealth off for the player's creature and each member.
    void ClearPartyStealth(std::int32_t extra);

    // The party's follow state; the client's formation reads it.
    std::int32_t GetFollowState() const { return m_followState; }
    void SetFollowState(std::int32_t state) { m_followState = state; }
    // Follow state 0, and the client formation's follow modes reset.
    void ResetFollowState();
    std::int32_t GetAIState() const { return m_aiState; }
    void SetAIState(std::int32_t state) { m_aiState = state; }

    std::int32_t GetLeaderSlot() const { return m_leaderSlot; }
    // -1 while the player controls the own character.
    std::int32_t GetControlledNPC() const { return m_controlledNpc; }

    // Credits and experience. Both saturate rather than wrap.
    std::uint32_t GetGold() const { return m_gold; }
    void SetGold(std::uint32_t gold) { m_gold = gold; }
    std::int32_t GetExperiencePool() const { return m_xpPool; }
    // Nothing for an amount below 1: the pool grows, each member and the
    // player's creature gain their share, and with notify the player is
    // told.
    void AwardPartyExperience(std::int32_t amount, std::int32_t notify);
    // The ceiling of percent % of the "Plot" row's "XP", awarded with the
    // notice and shown in the status summary.
    void AwardPlotXPByLabel(const CExoText& label, float percent);
    void AwardPlotXPByRow(std::int32_t row, float percent);
    // The "NPC" table's "PercentXP" of a row as a fraction; 1.0 when the
    // cell is missing or 0.
    static double GetExperienceFraction(std::int32_t row);

    // Played time: the seconds up to the last save or load plus the time
    // since the play timer's stamp, rounded to whole seconds.
    std::int32_t GetPlayedSeconds() const;
    void ResetPlayTimer();

    std::int32_t GetCardCount(std::int32_t kind) const;
    void SetCardCount(std::int32_t kind, std::int32_t count);
    std::int32_t GetSideDeckCard(std::int32_t index) const;
    void SetSideDeckCard(std::int32_t index, std::int32_t kind);

    std::int32_t GetCheatUsed() const { return m_cheatUsed; }
    void SetCheatUsed(std::int32_t value) { m_cheatUsed = value; }
    std::int32_t GetKeepLoadedPositions() const { return m_keepLoadedPositions; }
    void SetKeepLoadedPositions(std::int32_t value) { m_keepLoadedPositions = value; }

    // The game-in-progress folder as a resource source, counted so that
    // nested users share one source.
    void OpenGameInProgressSource();
    void CloseGameInProgressSource();

    // Companions. Recruiting marks the slot available and writes the
    // creature's file "AVAILNPC<slot>" into the game-in-progress folder; 1
    // when the file was written.
    std::int32_t MakeNPCAvailable(std::int32_t slot, CQVSCreature* creature);
    std::int32_t MakeNPCAvailableFromTemplate(std::int32_t slot, const CResName& templateName);
    // The slot's creature; with load set, one made from its file when it has
    // none (revived when asked and found dead). Invalid when the slot is not
    // available or its file cannot be read.
    ObjectId FetchNPCCreature(std::int32_t slot, std::int32_t load, std::int32_t reviveIfDead);
    // Fetches the slot's creature, puts it at a standing spot near the point
    // (its own position without usePoint) in the module's current area; its
    // id, or invalid.
    ObjectId SpawnPartyMember(std::int32_t slot, std::int32_t usePoint, const Vector& point, const Vector& facing,
                              std::int32_t reviveIfDead);
    // The player steers the companion of the slot, or with -1 the own
    // character again: the character left is written to its file, the new
    // one takes its place and the party's members leave. 1 when done or
    // already so.
    std::int32_t SwitchPlayerCharacter(std::int32_t slot);
    // Deletes the creature of a slot that is not in the party, withdrawing
    // it from the client's scene first with fadeOut; 1 when one existed.
    std::int32_t DespawnNPC(std::int32_t slot, std::int32_t fadeOut);
    // Writes the slot's creature, when it has one, to its file; false when
    // the file could not be written.
    bool SaveNPCCreature(std::int32_t slot, std::int32_t clearActions);
    bool SaveAvailableNPCs(std::int32_t clearActions);
    // With creatures, the companions' files first; then the party table in
    // the folder. False when any file was not written.
    bool SaveParty(const CExoText& folder, std::int32_t withCreatures);

    // The party table "PARTYTABLE" in the folder; false when it was not
    // written, the previous file then staying as it was.
    bool WritePartyTable(const CExoText& folder);
    // Resets the party and reads the resource "PARTYTABLE"; false, changing
    // nothing, when it cannot be loaded.
    bool ReadPartyTable();

private:
    // Writes the creature as a creature file of the name in the
    // game-in-progress folder; false when it was not written.
    static bool WriteCreatureFile(CQVSCreature& creature, const CExoText& name);
    // The slot's index when it is 0-8; -1 otherwise.
    static std::int32_t SlotIndex(std::int32_t slot);
    // Adds the rounded seconds since the play timer's stamp to the played
    // seconds and restarts the stamp.
    void FoldPlayedTime();

    // The party table's writer, which notes whether every field was
    // written.
    class TableWriter;
    void WriteMembers(TableWriter& out, const CResGFFStruct& root) const;
    void WriteGalaxyMap(TableWriter& out, const CResGFFStruct& root) const;
    void WriteCards(TableWriter& out, const CResGFFStruct& root) const;
    static void WriteGuiState(TableWriter& out, const CResGFFStruct& root);
    static void WriteCostMultipliers(TableWriter& out, const CResGFFStruct& root);
    void ReadMembers(const CResGFF& file, const CResGFFStruct& root);
    void ReadGalaxyMap(const CResGFF& file, const CResGFFStruct& root);
    void ReadCards(const CResGFF& file, const CResGFFStruct& root);
    static void ReadGuiState(const CResGFF& file, const CResGFFStruct& root);
    static void ReadCostMultipliers(const CResGFF& file, const CResGFFStruct& root);

    std::int32_t m_memberCount = 0;
    std::array<std::int32_t, kMaxMembers + 1> m_members{};
    std::array<ObjectId, kNpcSlotCount> m_npcCreatures{};
    std::array<std::int32_t, kNpcSlotCount> m_npcAvailable{};
    std::array<std::uint8_t, kNpcSlotCount> m_npcSelectable{};
    std::array<std::int32_t, kPlanetCount> m_planetAvailable{};
    std::array<std::int32_t, kPlanetCount> m_planetSelectable{};
    std::int32_t m_selectedPlanet = -1;
    std::int32_t m_aiState = 0;
    std::int32_t m_followState = 0;
    std::int32_t m_leaderSlot = -1;
    std::int32_t m_controlledNpc = -1;
    std::int32_t m_gameInProgressUses = 0;
    std::int32_t m_xpPool = 0;
    std::uint32_t m_gold = 0;
    std::int32_t m_mapTravelEnabled = 1;
    std::uint64_t m_mapTravelLabelStrRef = kMapTravelLabelStrRef;
    std::uint64_t m_mapTravelMessageStrRef = kMapTravelMessageStrRef;
    std::int32_t m_keepLoadedPositions = 0;
    std::int32_t m_partyRestored = 0;
    std::uint32_t m_playedSeconds = 0;
    std::unique_ptr<CQVSQuestJournal> m_journal;
    std::unique_ptr<CQVItemRepository> m_inventory;
    std::array<std::int32_t, kCardKindCount> m_cardCounts{};
    std::array<std::int32_t, kSideDeckSize> m_sideDeck{};
    std::int32_t m_soloMode = 0;
    std::int32_t m_cheatUsed = 0;
};

// The quest journal of the running server's party; null without a server.
CQVSQuestJournal* GetServerJournal();
