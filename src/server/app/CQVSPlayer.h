// A connected player's record on the server: its player id, the object it
// controls, what its client still has to learn of the quest journal, and
// its character: where it came from, the file it is kept under in the
// server vault, and the creature read from it.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <memory_resource>
#include <unordered_map>
#include <vector>

#include "exobase/CExoText.h"
#include "resources/CResName.h"
#include "game/CGameObject.h"
#include "server/app/CQVCharacterListEntry.h"
#include "server/app/CQVSClient.h"
#include "server/app/CQVSJournalSync.h"
#include "server/app/CQVSLastUpdate.h"
#include "server/app/CQVSPartyMemberState.h"
#include "server/app/CharacterSheetWatch.h"

class CQVSCreature;
class CQVSObject;
class CResGFF;

class CQVSPlayer : public CQVSClient {
public:
    explicit CQVSPlayer(std::uint32_t playerId) : CQVSClient(playerId) {}

    CQVSPlayer* AsPlayer() override { return this; }

    ObjectId GetControlledObject() const { return m_controlled; }
    // Taking control of another creature makes the next journal sync send
    // the whole journal, and the records of what the client has of the
    // controlled creature start unsent again.
    void SetControlledCreature(ObjectId creature);

    // ---- What the player's client was last sent (CQVSPlayer_LastUpdate.cpp).
    CQVSLastUpdateItems& GetLastUpdateItems() { return *m_lastUpdateItems; }
    // The inventory flag (the client's inventory screen is open, 13/1)
    // going from set to clear makes the next update send the inventory and
    // the equipment in full.
    void SetInventoryFlag(std::int32_t flag);
    std::int32_t GetInventoryFlag() const { return m_inventoryFlag; }
    // The record of the object; null while the client does not know it.
    CQVSLastUpdateObject* FindSentObjectState(ObjectId object);
    // Makes the object's record at the head of the list (or gives the one
    // there is).
    CQVSLastUpdateObject& AddSentObjectState(ObjectId object);
    void RemoveSentObjectState(ObjectId object);
    using SentObjectList = std::pmr::list<CQVSLastUpdateObject>;
    // Newest first.
    const SentObjectList& GetSentObjects() const { return m_sentObjects; }
    // The controlled creature's character as last sent; null until the
    // first character record, and again after control changes.
    CQVSLastUpdateCreature* GetCharacterSnapshot() { return m_characterSnapshot.get(); }
    // A fresh snapshot, nothing sent, in place of the one held.
    CQVSLastUpdateCreature& ResetCharacterSnapshot();
    // The other members of the controlled creature's faction as the client
    // was last told of them, newest first.
    std::list<CQVSPartyMemberState> partyMemberStates;
    // Everything unsent again: the container list and the item record made
    // anew, the controlled creature's record, every object's and party
    // member's record and the watched sheet.
    void ResetLastUpdateRecords();

    // The loading screen (a "LoadScreens" row) and name shown on the
    // player's next area transition; 0 and empty leave the area's own.
    void SetAreaTransitionScreen(std::uint16_t loadScreenId, const CExoText& name)
    {
        transitionLoadScreenId = loadScreenId;
        transitionScreenName = name;
    }
    std::uint16_t transitionLoadScreenId = 0;
    CExoText transitionScreenName;

    CQVSJournalSync journalSync;
    // The game's first player: when it leaves, the server shuts down.
    std::uint8_t primaryPlayer = 0;
    // The container whose inventory screen the player has open; invalid
    // when none.
    ObjectId openInventoryId = kInvalidObjectId;
    // Set by the player's 'p' 6/26; 1 from the record's making.
    std::int32_t markedFlag = 1;
    // Flipped by the player's cheat minor 15; nothing reads it yet.
    std::int32_t cheatFlag = 0;

    // 0 not in the game, 1 entering, 2 in the game.
    std::uint8_t playerState = 0;
    // 1 while the player wants to hear of each creature a player enters the
    // game with.
    std::int32_t wantsCharacterList = 0;
    // Set as the entering player's client reports the area built.
    std::int32_t enteredArea = 0;
    // When the player last had its object updates (real microseconds), and
    // the controlled object its client last heard of.
    std::uint64_t lastUpdateMicroseconds = 0;
    ObjectId announcedObject = kInvalidObjectId;
    // How the player's character reached the server: 1 uploaded by the
    // client, 3 from the server vault, 4 from the player's own folder of it.
    static constexpr std::uint8_t kCharacterUploaded = 1;
    static constexpr std::uint8_t kCharacterVault = 3;
    static constexpr std::uint8_t kCharacterOwnVault = 4;
    std::uint8_t characterKind = 0;
    // The player's entry in the creatures carried to the next module
    // ("TEMP:pifo"); -1 when its creature was not written.
    std::int32_t playerListIndex = -1;

    // ---- Character files (CQVSPlayer_Character.cpp) ----
    // The file the character is kept under in the vault; empty for none.
    CResName characterFileName;
    // The creature made for the player's character.
    ObjectId playerCreature = kInvalidObjectId;
    // 1 when the creature carries a saved area and place to be set down at.
    std::uint32_t restoredPlacement = 0;
    // The element of the module's saved "Mod_PlayerList" that holds this
    // player's character; -1 for none.
    std::int32_t savedListIndex = -1;

    // The name the player connected with; empty when there is none.
    CExoText GetCommunityName() const;
    // The player's folder of the server vault: "SERVERVAULT:" and the
    // community name cut to letters and digits; empty when nothing is left.
    CExoText GetVaultFolder() const;
    // Appends the vault's characters the player may choose: the character
    // files of its own folder (kind 17), then those of the vault's top
    // folder (kind 2), each once by name; a file that does not open as a
    // character file is left out.
    void ListVaultCharacters(std::vector<CQVCharacterListEntry>& list) const;
    // A new creature read from the uploaded file "TEMP_CHAR" or from a vault
    // file: 0, or the error code of a read that failed (the creature then
    // goes again).
    std::int32_t LoadUploadedCharacter();
    std::int32_t LoadVaultCharacter(const CExoText& name);
    // Reads the character file (resource type bic) into the creature: 0, or
    // the statistics' error code; a missing or empty file is an error.
    std::int32_t ReadCharacterFile(const CExoText& name, CQVSCreature& creature);
    // The creature of element index of the module's saved player list or,
    // with -1, of the carried-over "pifo" at the player's pifo index. With
    // placement (never in pifo mode) the creature is to be set down where
    // it was saved. 1 on success.
    std::int32_t LoadCharacterFromPlayerList(std::int32_t index, std::int32_t placement, std::int32_t factionCheck);
    // The experience and at most capacity classes and levels of the saved
    // player-list entry at savedListIndex; 1 found, 0 not.
    std::int32_t GetSavedClassInfo(std::uint8_t capacity, std::uint8_t& count, std::int32_t* classes,
                                   std::uint8_t* levels, std::uint32_t& experience) const;
    // Writes the character of a server-kept player (kinds 3 and 4) into the
    // vault, under its kept name or a new one in the player's own folder;
    // false when nothing was written.
    bool SaveCharacter();
    // The character sent back to the client: first and last name, then the
    // character file, as the download the client asked for, or else for
    // the device's own vault; false when nothing was sent.
    bool SendCharacterFile(bool download);
    // The character file of the controlled creature as it would be kept:
    // undisguised, whatever the live creature wears. False when the creature
    // is missing or a field could not be written.
    bool BuildCharacterFile(CResGFF& file) const;
    // A character file a client asked for by kind and name, written anew
    // from the statistics of a creature read from it: kind 1 the character
    // file of the name wherever the resources find it, 4 the element of the
    // module's saved player list the name numbers, 5 the file of the name in
    // the player's own vault folder. False for another kind, a name that
    // names nothing, and a character whose statistics are refused.
    static constexpr std::uint8_t kRequestAnyCharacter = 1;
    static constexpr std::uint8_t kRequestListedCharacter = 4;
    static constexpr std::uint8_t kRequestOwnVaultCharacter = 5;
    bool BuildRequestedCharacterFile(std::uint8_t kind, const CExoText& name, std::vector<std::uint8_t>& bytes) const;

    // ---- Character sheet and inventory panel (CQVSPlayer_SheetWatch.cpp) ----
    // The server object the player controls; null when none is found or it
    // is the module or an area.
    static CQVSObject* GetControlledObject(const CQVSPlayer& player);
    // A new creature's sheet starts from a fresh snapshot (when one was
    // kept); the same creature keeps it.
    static void SetSheetWatchTarget(CharacterSheetWatch& watch, ObjectId creature);
    // The groups of the watched page's figures that differ from the
    // snapshot: on the main page 1 abilities, 2, 4, 8 the saves, 16
    // experience, 32 attack bonus, 64 combat information and, while the
    // player controls another object, 0x400 armour class; 128 the skills
    // page; 512 the feats page while another object is controlled. 0 for a
    // creature that is gone and for any other page.
    static std::uint32_t ComputeSheetChanges(CharacterSheetWatch& watch, const CQVSPlayer& player);
    // The groups just sent become the snapshot's: the watched creature's
    // figures of those groups, and of the skills those the change bits flag.
    static void StoreSheetChanges(CharacterSheetWatch& watch, std::uint32_t groups);
    CharacterSheetWatch sheetWatch;

private:
    // Where every player's sent-object records come from. A pass adds and
    // drops records as objects come into sight and go, many at once on a
    // first pass, and the server runs on one thread: one pool serves them
    // all, reusing what dropped records gave back.
    static std::pmr::memory_resource* SentObjectPool();
    // The controlled creature's records back to unsent.
    void ResetControlledRecords();

    ObjectId m_controlled = kInvalidObjectId;
    std::unique_ptr<CQVSLastUpdateItems> m_lastUpdateItems = std::make_unique<CQVSLastUpdateItems>();
    std::int32_t m_inventoryFlag = 0;
    SentObjectList m_sentObjects{SentObjectPool()};
    // The records by object, for the update passes' look-ups.
    std::pmr::unordered_map<ObjectId, SentObjectList::iterator> m_sentObjectIndex{SentObjectPool()};
    std::unique_ptr<CQVSLastUpdateCreature> m_characterSnapshot;
};

// The first free character file name in the vault folder for the name:
// stripped to a file name's characters and cut to 16 ("0" when nothing is
// left), then, while the folder holds a character file of that name, cut
// further for a counter 1, 2, ... appended.
CExoText FreeCharacterFileName(const CExoText& name, const CExoText& folder);
// The whole character file (resource type bic) of the aliased name; false
// for a file that does not open or is larger than a message carries.
bool ReadCharacterFileBytes(const CExoText& aliasedName, std::vector<std::uint8_t>& bytes);
// The element of a player list the name numbers: plain decimal digits
// only, at most six of them; false for anything else.
bool ParsePlayerListIndex(const CExoText& name, std::int32_t& index);
