// The client's message object: reads the server's game messages ('P'
// records) and hands each family to its handler, and builds every message
// the client sends the server ('p' records). The client core makes one at
// start-up and deletes it at shut-down; CClientExoApp::GetMessage gives it.
//
// A handler reads all its fields before it changes anything and returns
// false for a body that runs past its end (or, where its family says so,
// leaves bytes over); the caller ignores the result.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "net/CQVMessage.h"
#include "resources/CResName.h"

class C2DA;
class CClientExoApp;
class CQVCArea;
class CQVCCreature;
class CQVCCreatureStats;
class CQVCObject;
class CQVCItem;
class CQVCProjectile;
class CQVSpellEntry;
class Gob;
class CQVMessageData;
struct CQVJournalEntry;

class CQVCMessage : public CQVMessage {
public:
    // An item use without a sub-code.
    static constexpr std::uint8_t kNoSubCode = 255;

    explicit CQVCMessage(CClientExoApp& app) : m_app(app) {}

    // One 'P' message, header included.
    bool HandleServerMessage(const std::uint8_t* buffer, std::uint32_t length);

    // ---- Game start, login and module (the server's state, the login,
    // the module to build, the load bar, saves and loads).
    bool HandleServerStatus(std::uint8_t minor);
    bool HandleLogin(std::uint8_t minor);
    bool HandleModule(std::uint8_t minor);
    // The day phase and the calendar fields the flags name.
    bool HandleModuleTime();
    // The player's character stored in "LOCALVAULT:" under its creature's
    // own name.
    bool HandleCharacterToLocalVault();
    bool HandleSaveProgress();
    bool HandleLoadBar(std::uint8_t minor);
    // A save or load the server refused; a refused load ends the one the
    // client waits for.
    bool HandleSaveLoad(std::uint8_t minor);
    bool HandleShutDownServer(std::uint8_t minor);

    // ---- Players and characters.
    // The player list: the whole list (1), one player added or updated
    // (2), one removed (3).
    bool HandlePlayerList(std::uint8_t minor);
    // The player's character handed back: its file (2), or the vault file
    // it was saved under (3).
    bool HandleCharacterDownload(std::uint8_t minor);

    // ---- The running game (CQVCMessage_Area.cpp).
    // The area the player's creature enters, from the description block
    // (1); a visual effect at a place of the area (2); the area's weather
    // starting or stopping (4).
    bool HandleArea(std::uint8_t minor);
    // One custom token of the talk table (1), or all of them from 10 up
    // (2), as the server keeps them.
    bool HandleCustomToken(std::uint8_t minor);

    // ---- The game objects (CQVCMessage_GameObjUpdate.cpp): the record
    // stream of an update pass (1), the creature the player controls (2), a
    // visual effect at a place or on an object (3), a creature's equipment
    // let go (6).
    bool HandleGameObjUpdate(std::uint8_t minor);
    // The records of the stream, each from the byte after its letter; false
    // for a record cut short or one that does not apply.
    bool HandleObjectAdd();
    bool HandleObjectDelete();
    bool HandleObjectUpdate();
    // How far the server's first passes got: the load bar follows, and the
    // last one tells the server the area is loaded.
    bool HandleLoadProgress();
    // The creature the player now steers; the invalid id lets go of it.
    bool HandleControlledCreature(ObjectId id);
    bool HandleVisualEffectAt();
    // What every kind of update shares: position, orientation, portrait,
    // animation and visual effects; the object may be absent, when the
    // fields are read and dropped.
    bool UpdateObjectCommon(ObjectId id, std::uint32_t flags);
    // The effects added ('A') and removed ('D') on the object (null: read
    // and dropped).
    bool ReadVisualEffectChanges(CQVCObject* object);
    bool UpdatePlaceableState(ObjectId id, std::uint32_t flags);
    // The creature kind of an update (CQVCMessage_CreatureUpdate.cpp), read
    // from the byte after its flag word; an unknown creature's fields are
    // read and dropped.
    bool UpdateCreature(ObjectId id, std::uint32_t flags);
    // The creature's looks and visible equipment ('P' of type 5,
    // CQVCMessage_CreatureAppearance.cpp), read from its id on; false, the
    // record read and dropped, for a creature the client does not have.
    bool HandleCreatureAppearance();
    bool UpdateDoorState(ObjectId id, std::uint32_t flags);
    // ---- Items (CQVCMessage_Items.cpp). Each reads its record from the
    // read position on, from the item's id.
    // Where an added item goes: into the area, or into an inventory list
    // (out of every area), handed back to the caller.
    static constexpr std::int32_t kItemIntoArea = 0;
    static constexpr std::int32_t kItemIntoList = 1;
    // The item add: id, head and details. An item the client has is taken
    // out of its holder's hands (into the area) or out of its area (into a
    // list); another is built for the player creature's gender. added, when
    // given, receives the item, null on failure.
    bool AddItem(std::int32_t mode, CQVCItem** added = nullptr);
    // The item delete: id and whether the item is gone (destroyed) or only
    // out of the area.
    bool DeleteItem();
    // The item's own part of an update: it stands in the area again.
    bool UpdateItem(ObjectId id);
    // The game object family's item destroyed (7) and item placed in the
    // area (8).
    bool HandleItemDestroy();
    bool HandleItemToArea();
    // The item head: the base item, its model variation and, for a base
    // item whose model is built from parts, the two part bytes (0 for
    // others). False past the end and for a base item the rules lack,
    // whose head ends with its number.
    struct ItemHead {
        std::int32_t baseItem = 0;
        std::uint8_t variation = 0;
        std::uint8_t part1 = 0;
        std::uint8_t part2 = 0;
    };
    bool ReadItemHead(ItemHead& head);
    // A new item of the base item with its icon and model names, which fall
    // back to the row's defaults when no such resource exists; null for a
    // base item the rules lack. The caller owns it.
    static CQVCItem* BuildClientItem(std::int32_t baseItem, std::uint8_t variation, char gender);
    // The item details of an item of the base item: read whole, and stored
    // in the client item of the id when there is one and the block is
    // complete.
    bool ReadItemDetails(ObjectId id, std::int32_t baseItem);
    // 'M' or 'F': the player creature's gender letter from the "GENDER"
    // table; 'M' without a player creature.
    char GetPlayerGenderLetter() const;

    // ---- The inventory screens' records (CQVCMessage_PlayerLists.cpp):
    // the sub-letter after 'G' and its record.
    bool HandlePlayerLists();

    // ---- The object update stream's records.
    // 'I', the player's character (CQVCMessage_PlayerCharacter.cpp), from
    // the byte after its letter: the creature's id, the flags and the
    // groups they select. False for a record cut short; every group is read
    // even when the client does not have the creature.
    bool HandlePlayerCharacterInfo();

    // ---- Chat (CQVCMessage_Chat.cpp). A line of its speaker, shown over
    // it (a trigger's, placeable's or door's prefixed by its name), a bark
    // with its voice, a sound played at the speaker, or the server's own
    // line, which shows nothing; only once the in-game interface is set up
    // for the module. False for a body that is not whole, a speaker the
    // client does not know where the message does not name it, and a minor
    // that is no chat line.
    bool HandleChat(std::uint8_t minor);
    // Voice chat: a creature says an entry of its sound set (1); other
    // minors are taken unread.
    bool HandleVoiceChat(std::uint8_t minor);

    // ---- Containers (CQVCMessage_Container.cpp). 25/1 opens the
    // container panel on the container's id and its 32-bit has-items value;
    // a body that is not exactly those is ignored, as are other minors.
    bool HandleGuiContainer(std::uint8_t minor);

    // ---- Items (CQVCMessage_Inventory.cpp): the answers to the inventory
    // requests (12: equipped 1, refused 2, dropped 3 and refused 4, picked
    // up 5 and refused 6, unequipped 7 and refused 8, the notice 14 and the
    // sound 15), each after the item's id and strict; whether the inventory
    // is shown (13, read and dropped); an item's ready use properties and
    // uses left (24/1), stored only in properties the item has.
    bool HandleInventory(std::uint8_t minor);
    bool HandleGuiInventory(std::uint8_t minor);
    bool HandleItemProperties(std::uint8_t minor);
    // ---- Level-up and small panels (CQVCMessage_LevelUp.cpp): the verdict
    // on the player's level-up (29/1 clears the level-up mark, 29/2), the
    // timed action's progress (48), the refused sheet (21/2), the quick
    // bar's contents (30) and the pop-up panels (36), the last four read
    // and dropped.
    bool HandleLevelUpResult(std::uint8_t minor);
    bool HandleActionProgress(std::uint8_t minor);
    bool HandleGUICharacterSheet(std::uint8_t minor);
    bool HandleGuiQuickbar(std::uint8_t minor);
    bool HandlePopUpGUIPanel(std::uint8_t minor);

    // ---- The journal (CQVCMessage_Journal.cpp): notes added (1 a text
    // note, 2 a talk-table note), removed (3, 4) and cleared (5); a whole
    // quest (6), a quest removed (7), its picture (8), a batch of quest
    // changes (9) and a journal notice (12). Other minors are refused.
    bool HandleJournal(std::uint8_t minor);
    bool HandleTextJournalAdd();
    bool HandleTextJournalAddStrRef();
    bool HandleJournalEntry();
    bool HandleJournalRemoveEntry();
    bool HandleJournalSetPicture();
    // The batch: a full list empties the journal first; each change is
    // read as the server wrote it and applied with sorting off, and both
    // lists are sorted once at the end (also after a read error). The
    // count stops at the first read past the end.
    bool HandleJournalUpdate();
    bool HandleJournalNotice();

    // ---- Feedback reports (CQVCMessage_Feedback.cpp).
    // One report of the client-side message family (major 18): its body
    // read and turned into lines of the feedback log (the skill check also
    // puts a short text over the object acted on; the general report goes
    // to the client's feedback display). False when the body ran past its
    // end, when nothing more of it is shown, and for the minors the family
    // does not have (0, 24, above 27), of which nothing is read.
    bool HandleClientSideMessage(std::uint8_t minor);
    // Token 0 = the value and the text of the reference appended to the
    // text; nothing, and false, for the value 0.
    bool AppendValueText(std::int32_t value, std::uint32_t stringRef, CExoText& text);
    // The fields of a general feedback message after its id, read into a
    // new bundle at the slots the feedback display takes them from; null
    // for an id without fields. A short body leaves the read past its end.
    std::unique_ptr<CQVMessageData> ReadFeedbackFields(std::int32_t id);

    // ---- Party and camera (CQVCMessage_Party.cpp). The party lists (1 the
    // whole list, 3 a member joined, 4 one left) and an invitation (9) are
    // read and looked up, with no further effect; other minors are
    // refused. The camera's view (1) turns, moves or tilts the module's
    // camera by the flags' fields; its mode (2) goes to the options, a free
    // mode also as the one remembered. Always false, as the family is.
    bool HandleParty(std::uint8_t minor);
    bool HandleCamera(std::uint8_t minor);

    // ---- Sounds (CQVCMessage_Sound.cpp). A sound object starts (2), stops
    // (3) or moves (5); an id that is no sound object changes nothing. The
    // current area's ambient object takes the music and ambient settings
    // 1 to 8 in the server's order; without an area nothing changes. False
    // for a body that is not whole and for other minors (of 40 unread).
    bool HandleSound(std::uint8_t minor);
    bool HandleAmbient(std::uint8_t minor);

    // ---- Map pins (CQVCMessage_MapPin.cpp): a waypoint's pin of the
    // current area switched on or off (1), a pin the player placed added to
    // it (4). False for a body that is not whole, a place that is no
    // number, a pin without an area, and other minors.
    bool HandleMapPin(std::uint8_t minor);

    // ---- Projectiles (CQVCMessage_Projectile.cpp). A spell's launch (1):
    // a stand-in for a target the client lacks, then for a spell the cast's
    // visuals and sound and its projectile (four more on a split path); a
    // weapon's shot (2): the ammunition row's bolt from the shooter's
    // muzzle, its flash and shot sound. False for a body cut short, points
    // that are no numbers, a shot of no shooter, no ammunition or a row the
    // table lacks, and other minors.
    bool HandleSafeProjectile(std::uint8_t minor);

    // ---- A developer's view of one object (CQVCMessage_DebugInfo.cpp),
    // whatever the minor: the dump of the creature, item or placeable the
    // id names, as lines of the feedback log; nothing for an id of another
    // kind or none, a body cut short, or an object without its parts.
    bool HandleDebugInfo(std::uint8_t minor);
    bool ShowCreatureDebugInfo(ObjectId id);
    bool ShowItemDebugInfo(ObjectId id);
    bool ShowPlaceableDebugInfo(ObjectId id);
    bool HandleProjectileLaunch();
    bool HandleProjectileVolley();

    // ---- Senders.
    // Asks for the server's state (1/0).
    bool SendServerStatusRequest();
    // The character file of the name logs the player in: "TEMP:" and the
    // name, but "test" from "LOCALVAULT:". False, nothing sent, when the
    // file does not open.
    bool SendCharacterByName(const CExoText& name);
    // Logs in with the character file's bytes (2/1; 2/19 alternative).
    bool SendCharacterData(const std::uint8_t* bytes, std::uint32_t count, bool alternative);
    // Logs in again with the character the server kept over a module
    // change (2/15).
    bool SendRejoinRequest();
    // The module of 3/1 is built (3/2).
    bool SendModuleLoaded();
    // The area of 4/1 is built and its objects have come (4/3).
    bool SendAreaLoaded();
    // A save under the number (its folder "%06d - folder") with the
    // player's name for it (3/4); a saved game's load with its module (3/5;
    // number 0xFFFFFFFF: the folder name alone names the save).
    bool SendSaveGameRequest(std::uint32_t number, const CExoText& folder, const CExoText& name);
    bool SendLoadGameRequest(std::uint32_t number, const CExoText& folder, const CExoText& module);
    // The player's commands (6/n): an attack with its code (0 plain); a
    // door with its code; a skill on a target; a talk (nothing sent, and
    // true, while a conversation is pending); an item's use property with
    // its sub-code (255 none), target and point ((0, 0, 0) none); a
    // placeable used; a lock opened; a power with its class slot, bytes,
    // target and point (left out under a squared length of 1e-5, else
    // 0.3 higher) and the skip flag; stopping; items given to a container.
    bool SendInputAttack(ObjectId target, std::uint16_t code);
    bool SendInputDoor(ObjectId door, std::uint16_t code);
    bool SendInputUseSkill(std::uint8_t skill, std::uint8_t subCode, ObjectId target);
    bool SendInputTalkTo(ObjectId target);
    bool SendInputUseItem(ObjectId item, std::uint8_t property, std::uint8_t subCode, ObjectId target,
                          const Vector& point);
    bool SendInputUsePlaceable(ObjectId placeable);
    bool SendInputOpenLock(ObjectId object);
    bool SendInputCastSpell(std::uint32_t spell, std::uint8_t classSlot, std::uint8_t value1, std::uint8_t value2,
                            ObjectId target, const Vector& point, bool skip);
    bool SendInputStopMoving();
    // A mode of the player's creature toggled (1 stealth, 2-7 the combat
    // modes).
    bool SendInputMode(std::uint8_t mode);
    bool SendInputTransferItem(ObjectId creature, ObjectId item, ObjectId placeable, std::int32_t count);
    // 12/1: a picked-up item into the slot.
    bool SendInventoryEquip(ObjectId item, std::uint32_t slot);
    // 29/0: the level-up from the statistics before it to those after it:
    // the class of the last class slot, the first ability raised at every
    // fourth level (6: none), the skills whose ranks changed with the
    // changes, the points left, the new feats and the powers of the last
    // class slot learnt and given up. Each list's count is its length, at
    // most 255.
    bool SendLevelUp(const CQVCCreatureStats& before, const CQVCCreatureStats& after);
    // 28/10: the client shows the journal, and asks for what it lacks.
    bool SendJournalOpen();
    // ---- The server's cheat answers (CQVCMessage_Cheat.cpp): a blood
    // impact on a creature (11), a creature's flag read and dropped (12),
    // the server's cheat switch (21) kept as the client's copy. False for a
    // body cut short and other minors; a creature the client lacks is
    // passed over.
    static constexpr std::uint8_t kCheatBloodImpact = 11;
    static constexpr std::uint8_t kCheatCreatureFlag = 12;
    static constexpr std::uint8_t kCheatSwitch = 21;
    bool HandleCheat(std::uint8_t minor);
    // The model "VWP_L_Blood_nast" 0.4 above the creature's "root" node,
    // facing back along the creature's facing, in place of its last one;
    // the creature's sound-set entry 10 plays.
    bool ShowBloodImpact();

    // The console's cheats (15/2, 15/4, no body): healing the player's
    // creature, with the "HEAL_PLAYER" sound first, and the party's
    // members kept above 0 hit points.
    bool SendCheatHeal();
    bool SendCheatInvulnerability();
    // 13/1: whether the client shows the inventory.
    bool SendGuiInventoryOpen(bool open);
    // 25/2: the container panel closed, the container's items taken when
    // take-all is set.
    bool SendGuiContainerClose(ObjectId container, bool takeAll);

    // The sound-set file of the "SoundSet" row; none for 0xFFFF, a row the
    // table lacks, and a file that is no plain resource name (logged).
    CResName SoundSetFile(std::uint16_t row) const;

private:
    bool HandleObjectStream();
    // A quest's fields that the change flags select (all with the
    // full-entry bit), in the journal messages' order.
    void ReadJournalFields(CQVJournalEntry& entry, std::uint16_t flags);
    // The reports of one attack: its result (18) and its details (20 to 23,
    // 25, 26; CQVCMessage_AttackReports.cpp).
    bool HandleAttackReport(std::uint8_t minor);
    // The creature update's groups after its path: conditions, speeds,
    // points, party, perception, modes and the character.
    bool ReadCreatureState(CQVCCreature* creature, ObjectId id, std::uint32_t flags);
    // A looks record read to its end and dropped.
    void SkipCreatureAppearance(std::uint16_t flags);
    bool AddCreature();
    bool AddTrigger();
    bool AddPlaceable();
    bool AddDoor();
    bool AddAreaOfEffect();
    bool DeleteCreature();
    bool DeleteTrigger();
    bool DeletePlaceable();
    bool DeleteDoor();
    // The four flags of a door's or placeable's update, when the flags
    // select them (false: nothing read).
    struct StateFlags {
        bool hostile = false;
        bool trapped = false;
        bool locked = false;
        bool plot = false;
    };
    bool ReadStateFlags(std::uint32_t flags, StateFlags& state);
    // The client area the records fill; null without one.
    CQVCArea* GetUpdateArea() const;
    // Files a new object under its id in the table, the area and the update
    // list; false, the object deleted, when its id is taken.
    bool FileNewObject(std::unique_ptr<CQVCObject>& object, CQVCArea* area);
    // The tag and template of the server object behind the copy, and the
    // link between the two, while the server runs in the same process.
    void NameFromServerObject(CQVCObject& object) const;
    void LinkServerObject(CQVCObject& object) const;
    // The perception marker follows the creature's flag while the player
    // has a creature.
    void RefreshPerceptionMarker(CQVCCreature& creature) const;
    // A client-only stand-in at the place that carries a visual effect for
    // the lifetime; null when it cannot be made.
    CQVCCreature* MakeProxy(const Vector& position, std::uint32_t lifetimeMs);
    // A projectile made here filed under a new id in the current area, its
    // scene and the update list; null, the projectile deleted, without an
    // area or a free id.
    CQVCProjectile* FileProjectile(std::unique_ptr<CQVCProjectile> projectile);
    // A spell's projectile from the point, facing the direction given (none:
    // as its model stands), flying to the end along the path kind; null when
    // its model does not load.
    CQVCProjectile* LaunchSpellProjectile(std::uint32_t spellId, const CQVSpellEntry& spell, const Vector& from,
                                          const Vector* facing, std::uint32_t flightMs, const Vector& end,
                                          std::uint8_t pathKind);
    // The muzzle of a shot: the shooter's own "rbullet" (muzzle 0) or
    // "lbullet" (1), else the hand's weapon's "bullethook"; its "impact" (2).
    void ChooseMuzzle(const CQVCCreature& shooter, std::int32_t muzzle, Gob*& holder, const char*& node) const;
    // The radius of the target's force shield, by the "ForceShields" row
    // of its shield effect and its appearance; 0 without one.
    float ShieldRadius(const CQVCCreature* target) const;
    // An item handed to the area: shown by its place, in the area's scene,
    // updated each frame.
    void ShowItemInArea(CQVCItem& item);
    // The 'G' records by sub-letter: an equipment slot emptied or filled
    // ('I'), the shown creature's item list ('A', 'B', 'R'), the open
    // container's list ('C'), the uses of items' properties ('Q') and a
    // creature's character sheet ('S').
    bool HandleEquipmentRecord();
    bool HandleInventoryListRecord();
    bool HandleContainerListRecord();
    bool HandleItemUsesRecord();
    bool HandlePartyMemberStats();
    // A listed item's new stack size and cost ('U' of both lists), or its
    // removal ('D'); false for another change.
    bool ReadListedItemChange(std::uint8_t change);
    bool ReadListedItemUpdate();

    // The groups of 'I' that take more than a few fields; the creature (or
    // its statistics) may be null, when they are read and dropped.
    bool ReadCharacterSheet(CQVCCreature* creature, std::uint32_t skills);
    void ApplyStateWord(CQVCCreature& creature, std::uint16_t word);
    bool ReadFeatChanges(CQVCCreatureStats* stats);
    bool SkipActionSlotChanges();
    bool ReadPerceptionChanges(CQVCCreature* creature);
    bool ReadStatusListChanges(CQVCCreature* creature);
    // One player record of the list into the client's records; false for a
    // record cut short.
    bool ReadPlayerRecord();
    // 3/1: the module to build, once the login is accepted.
    bool HandleModuleDescription();
    // 4/1, 4/2, 4/4.
    bool HandleAreaDescription();
    bool HandleLocationEffect();
    bool HandleAreaWeather();
    // A character file written whole in place of the old, or not at all.
    static bool WriteCharacterFile(const CExoText& path, const std::uint8_t* bytes, std::uint32_t count);
    // Fills the header of the message begun with BeginWrite and sends it to
    // the server; false when it could not be built or sent.
    bool Send(std::uint8_t major, std::uint8_t minor);
    // A message of the header alone.
    bool SendEmpty(std::uint8_t major, std::uint8_t minor);

    CClientExoApp& m_app;
    // The path points of the creature update being read.
    std::vector<Vector> m_pathPoints;
    // The rules' "Animations" table as the object stream being read found
    // it, null outside a stream: its creature updates look their animations
    // up in it.
    const C2DA* m_streamAnimations = nullptr;
};

// The pause toggle: the server in the same process flips the player's pause
// (pause bit 2), which it mirrors into the client itself; no message is
// sent. Nothing happens without a server. Always 1.
std::int32_t RequestPauseToggle();
