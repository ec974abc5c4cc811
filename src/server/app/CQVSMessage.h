// The server's message object: builds the server-to-client game messages
// and hands them to the server's side of the loopback transport, and reads
// the client's game records it handles. The server core makes one at
// start-up and deletes it at tear-down.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "net/CQVMessage.h"
#include "net/MessageMajor.h"
#include "resources/CExoLocText.h"
#include "resources/CResName.h"
#include "server/app/CQVSLastUpdate.h"
#include "server/world/ProjectileShot.h"

class CNetLayer;
class CExoLocText;
class CQVMessageData;
class CQVCombatInfoData;
class CQVSPlayer;
class CQVSModule;
class CQVSCreature;
class CQVSObject;
class CQVSArea;
class CQVSPlaceable;
class CQVSTrigger;
class CQVSLastUpdateObject;
class CGameObjectTable;
struct CQVSUpdateCandidate;
class CQVSItem;
class CQVItemRepository;
class CQVSLastUpdateItems;
struct CQVJournalEntry;

// The controlled creature's values that its character record ('I')
// compares, sends and stores, read once per record: several are totals
// over the creature's effects.
struct CQVSPlayerCharacterValues {
    explicit CQVSPlayerCharacterValues(const CQVSCreature& creature);

    std::int32_t gold = 0;
    std::int16_t armorClass = 0;
    bool canLevelUp = false;
    std::int32_t totalLevel = 0;
    std::uint16_t skillUsability = 0;
    std::uint16_t stateWord = 0;
    std::array<CQVSLastUpdateCreature::ActionSlot, CQVSLastUpdateCreature::kActionSlots> actionSlots{};
    std::vector<CQVSLastUpdateCreature::PerceptionEntry> perceptionList;
    std::vector<CQVSLastUpdateCreature::FeatUse> featUses;
    std::array<std::uint8_t, 6> baseAbilities{};
    std::array<std::uint8_t, 6> currentAbilities{};
    std::vector<std::array<std::uint8_t, 2>> skillRanks;
    std::array<std::int32_t, 4> hitPoints{};
    std::array<std::int32_t, 4> forcePoints{};
    std::vector<CQVSLastUpdateCreature::StatusEntry> statusList;
};
struct CTlkCustomToken;

class CQVSMessage : public CQVMessage {
public:
    // Message families (majors) the server sends.
    static constexpr std::uint8_t kMajorJournal = 28;
    static constexpr std::uint8_t kMajorShutDownServer = 47;
    static constexpr std::uint8_t kMajorArea = 4;
    static constexpr std::uint8_t kMajorAreaSound = 40;
    // The sound-object family and its minors.
    static constexpr std::uint8_t kMajorSoundObject = 23;
    static constexpr std::uint8_t kSoundObjectPlay = 2;
    static constexpr std::uint8_t kSoundObjectStop = 3;
    static constexpr std::uint8_t kSoundObjectPosition = 5;
    // The ambient object's settings, in its operations' order.
    static constexpr std::uint8_t kAmbientMusicPlay = 1;
    static constexpr std::uint8_t kAmbientMusicDelay = 2;
    static constexpr std::uint8_t kAmbientMusicTrack = 3;
    static constexpr std::uint8_t kBattleMusicPlay = 4;
    static constexpr std::uint8_t kBattleMusicTrack = 5;
    static constexpr std::uint8_t kAmbientSoundPlay = 6;
    static constexpr std::uint8_t kAmbientSoundTrack = 7;
    static constexpr std::uint8_t kAmbientSoundVolume = 8;
    static constexpr std::uint8_t kMajorGameObject = 5;
    static constexpr std::uint8_t kMajorClientSideMessage = 18;
    static constexpr std::uint8_t kMajorTimedEffect = 48;
    static constexpr std::uint8_t kMajorItemAction = 12;
    static constexpr std::uint8_t kMajorVoiceChat = 26;
    static constexpr std::uint8_t kMajorSafeProjectile = 34;
    // The player's view (camera) family and its minor that turns the view.
    static constexpr std::uint8_t kMajorCamera = 16;
    static constexpr std::uint8_t kCameraView = 1;
    // The module family and its minor that carries the world time.
    static constexpr std::uint8_t kMajorModule = 3;
    static constexpr std::uint8_t kModuleWorldTime = 3;
    static constexpr std::uint8_t kModuleUnloaded = 8;
    static constexpr std::uint8_t kModuleChangeStarted = 11;
    // Minors of the game object family.
    static constexpr std::uint8_t kGameObjectUpdate = 1;
    static constexpr std::uint8_t kGameObjectControlled = 2;
    static constexpr std::uint8_t kGameObjectVisualEffect = 3;
    static constexpr std::uint8_t kGameObjectReattachEquipment = 6;
    // The general feedback minor of the client-side messages.
    static constexpr std::uint8_t kFeedbackGeneral = 11;
    // The damage reports of a damage effect: without an attacker known,
    // and from an attacker; each carries the 15 amounts of the damage.
    static constexpr std::uint8_t kFeedbackDamageAlone = 2;
    static constexpr std::uint8_t kFeedbackDamageFromAttacker = 3;
    static constexpr std::int32_t kDamageReportAmounts = 15;
    // The saving-throw minor of the client-side messages.
    static constexpr std::uint8_t kFeedbackSavingThrow = 7;
    // The skill-check minor of the client-side messages.
    static constexpr std::uint8_t kFeedbackSkillCheck = 9;
    static constexpr std::uint8_t kFeedbackSpellCast = 8;
    // The script checks' minors: an opposed check's outcome, a touch attack
    // and an opposed check's values.
    static constexpr std::uint8_t kFeedbackOpposedOutcome = 10;
    static constexpr std::uint8_t kFeedbackTouchAttack = 13;
    static constexpr std::uint8_t kFeedbackOpposedValues = 17;
    // The two attack-roll minors, sent as bare headers, and the report of
    // effects removed with their spells.
    static constexpr std::uint8_t kFeedbackAttackRoll = 5;
    static constexpr std::uint8_t kFeedbackAttackRollWithFeat = 6;
    static constexpr std::uint8_t kFeedbackEffectsRemoved = 15;
    static constexpr std::uint8_t kMajorItemUses = 24;
    static constexpr std::uint8_t kMajorContainer = 25;
    // Minors of the item messages.
    static constexpr std::uint8_t kGameObjectDestroyItem = 7;
    static constexpr std::uint8_t kGameObjectItem = 8;
    static constexpr std::uint8_t kItemUsesUpdate = 1;
    static constexpr std::uint8_t kContainerOpen = 1;
    static constexpr std::uint8_t kContainerClose = 2;
    // Minors of the area family.
    static constexpr std::uint8_t kAreaTransition = 1;
    static constexpr std::uint8_t kAreaVisualEffect = 2;
    static constexpr std::uint8_t kAreaWeather = 4;
    // Minors of the journal family.
    static constexpr std::uint8_t kJournalEntry = 6;
    static constexpr std::uint8_t kJournalRemove = 7;
    static constexpr std::uint8_t kJournalNotice = 12;
    static constexpr std::uint8_t kJournalSetPicture = 8;
    static constexpr std::uint8_t kJournalUpdate = 9;
    // The client's minors: its journal view on and off, a note added and
    // removed.
    static constexpr std::uint8_t kJournalOpen = 10;
    static constexpr std::uint8_t kJournalClose = 11;
    static constexpr std::uint8_t kJournalAddNote = 13;
    static constexpr std::uint8_t kJournalRemoveNote = 14;
    // Minors of the module's journal notes.
    static constexpr std::uint8_t kJournalTextNoteAdded = 1;
    static constexpr std::uint8_t kJournalNumberNoteAdded = 2;
    static constexpr std::uint8_t kJournalTextNoteRemoved = 3;
    static constexpr std::uint8_t kJournalNumberNoteRemoved = 4;
    static constexpr std::uint8_t kJournalNotesCleared = 5;

    // The player id of answers meant for every administrator.
    static constexpr std::uint32_t kBroadcastAdmins = PLAYERID_STATUS_LISTENERS;

    explicit CQVSMessage(CNetLayer* netLayer) : m_netLayer(netLayer) {}

    // Administrator answers: one record of the byte 'S' and the text, with
    // no terminator.
    bool SendAdminText(std::uint32_t playerId, const CExoText& text);
    // "ServerStatus.Idle", "ServerStatus.ModuleLoaded <name>" or
    // "ServerStatus.ModuleRunning <name>" for the session states 0, 1, 2.
    bool SendServerStatus(std::uint32_t playerId, std::int32_t sessionState, const CExoText& moduleName);
    // "ServerStatus.PlayerList " and the connection listing.
    bool SendPlayerList(std::uint32_t playerId, const CExoText& statusText);
    // "ServerStatus.ModuleList " with the number of module files, then a
    // line per file: its name, ':' and the folder and name it is found as,
    // the modules folder's archives first, then the single-file modules.
    bool SendModuleList(std::uint32_t playerId);

    // Loads and saves as the client's load screen follows them: the load
    // bar of a kind (1 a module, 2 a save, 3 a saved game) begins, moves on
    // by each step of the load done (the step and the steps in all), and ends
    // with a result (0 success, else the failure's code); a save begins (0)
    // and ends (1); a save or load (operation 2 or 1) refused with its
    // reason (1 no disk space, 3 the module was not found).
    static constexpr std::uint8_t kMajorLoadBar = 44;
    static constexpr std::uint8_t kLoadBarStart = 1;
    static constexpr std::uint8_t kLoadBarProgress = 2;
    static constexpr std::uint8_t kLoadBarEnd = 3;
    static constexpr std::uint8_t kMajorSaveLoad = 45;
    static constexpr std::uint8_t kSaveLoadError = 1;
    static constexpr std::uint8_t kModuleSaveProgress = 13;
    bool SendLoadBarStart(std::uint32_t playerId, std::uint32_t kind);
    bool SendLoadBarProgress(std::uint32_t playerId, std::uint32_t step, std::uint32_t total);
    bool SendLoadBarEnd(std::uint32_t playerId, std::uint32_t kind, std::uint32_t result);
    bool SendSaveProgress(std::uint32_t playerId, std::uint8_t ended);
    bool SendSaveLoadError(std::uint32_t playerId, std::uint8_t operation, std::uint32_t reason);
    // The running module goes (its client unloads its own), and another
    // module starts loading; neither has a body.
    bool SendModuleUnloaded(std::uint32_t playerId);
    bool SendModuleChangeStarted(std::uint32_t playerId);

    // What of the calendar changed (the module's calendar flags) and, for
    // each flag, its value: the day and night state (with the time spent so
    // far in a dawn or dusk), hour, day, month and year.
    bool SendWorldTime(std::uint32_t playerId, std::uint8_t flags, std::uint32_t year, std::uint32_t month,
                       std::uint32_t day, std::uint32_t hour, std::uint8_t state, std::uint32_t transition);
    // The player's pass of object updates (CQVSMessage_UpdateBuilder.cpp),
    // one message of records of about 2000 bytes: what the client must
    // forget, the controlled object, the player's own records, then the
    // objects around the player by priority class and distance with the
    // character sheet ('G' 'S') at its stage, and a progress record ('W')
    // while the creature's area is not complete. Only differences from what
    // the player's sent-object records hold are written. The transport's
    // result; true for an empty pass (nothing sent); false without an
    // object table or when the message could not be finished.
    bool SendGameObjUpdate(CQVSPlayer& player);
    // One pass's byte budget and the stage a complete pass reaches.
    static constexpr std::uint32_t kUpdateBudget = 2000;
    static constexpr std::uint8_t kUpdateStages = 14;
    // The body written so far is at the budget.
    bool IsUpdateFull() const { return GetWriteLength() - kHeaderSize >= kUpdateBudget; }
    // The candidates of one class in array order, each through
    // WriteObjectState; true as soon as the budget is reached.
    bool WriteStageObjects(std::int32_t priority, CQVSPlayer& player, CQVSObject& controlled,
                           const std::vector<CQVSUpdateCandidate>& candidates);
    // A 'U' (no 'P') for each other member of the controlled creature's
    // faction whose party display values changed, in member order; the
    // records of members that left go.
    void WritePartyMemberUpdates(CQVSPlayer& player);
    // Adds, updates or hides one object for the player.
    void WriteObjectState(CQVSPlayer& player, CQVSObject& controlled, CGameObjectTable& table, ObjectId id);
    // Whether the controlled object can see the object (1) or not (0).
    static std::int32_t TestObjectVisible(const CQVSObject& object, const CQVSObject& controlled);
    // The controlled object as a pass's visibility tests see it: its point
    // (the pending one between areas) and squared range.
    struct UpdateViewer {
        const CQVSObject* object = nullptr;
        const CQVSCreature* creature = nullptr;
        Vector point{};
        bool outside = false;
        float squaredRange = 0.0f;
        static UpdateViewer Of(const CQVSObject& controlled);
    };
    static std::int32_t TestObjectVisible(const CQVSObject& object, const UpdateViewer& viewer);
    void WriteObjectState(CQVSPlayer& player, const UpdateViewer& viewer, CQVSObject& object);
    // The player's record of the object with the update and appearance
    // flags to send: compared with a known record, else a new record at the
    // head of the list with its 'A' record written (and added set).
    CQVSLastUpdateObject& FindOrAddSentObject(CQVSPlayer& player, CQVSObject& object, std::uint32_t& updateFlags,
                                              std::uint32_t& appearanceFlags, bool* added = nullptr);

    // ---- The records of the update stream (CQVSMessage_ObjectRecords.cpp).
    // 'A': a new record of the object at the head of the player's list
    // (holding only its type and a creature's looks until its first 'U' is
    // stored), the type's first flags, and the add record with the type's
    // tail.
    CQVSLastUpdateObject& WriteObjectAdd(CQVSPlayer& player, CQVSObject& object, std::uint32_t& updateFlags,
                                         std::uint32_t& appearanceFlags);
    // 'P' first for a creature with a record and appearance flags, then 'U'.
    void WriteObjectUpdate(CQVSPlayer& player, CQVSObject& object, const CQVSLastUpdateObject* record,
                           std::uint32_t updateFlags, std::uint32_t appearanceFlags);
    // 'P': the creature's looks the flags select; flags of 0xFFFFFFFF send
    // the whole equipment list.
    void WriteCreatureAppearance(CQVSCreature& creature, const CQVSLastUpdateObject& record, std::uint32_t flags);
    // One 'A' entry of the equipment list: the item now in the slot bit.
    void WriteEquipmentAdd(CQVSCreature& creature, ObjectId item, std::uint32_t slot);
    // 'D' (gone) for every record the player must drop, removed from its
    // list; the controlled object's record stays.
    void WriteObjectRemovals(CQVSPlayer& player);
    // 'D' for a known object that went out of sight, its record removed;
    // nothing for the controlled object or an object the player was not
    // sent.
    void WriteObjectHidden(CQVSPlayer& player, ObjectId id);
    // 'W' stage, count while the controlled creature's area is not
    // complete; the first complete pass completes it.
    void WriteUpdateProgress(CQVSObject* controlled, const CQVSArea* area, std::uint8_t stage, std::uint8_t count);
    void WritePlaceableDetail(const CQVSPlaceable& placeable);
    void WriteTriggerGeometry(const CQVSTrigger& trigger);
    // The object the player now controls; kInvalidObjectId for none.
    bool SendControlledObject(std::uint32_t playerId, ObjectId object);

    // The seconds left before the server shuts down.
    bool SendShutDownServer(std::uint32_t playerId, std::uint32_t seconds);
    // The whole quest entry (minor 6).
    bool SendJournalEntry(std::uint32_t playerId, const CQVJournalEntry& entry);
    // The client announces a journal change (minor 12).
    bool SendJournalNotice(std::uint32_t playerId, const CExoLocText& name, std::int32_t queueable,
                           std::int32_t end);
    // The quest journal as the player's client lacks it (minor 9): an
    // empty full list without a controlled creature, the whole journal
    // when a full resend is due (each entry's updated bit then cleared),
    // else the pending changes (none: the has-data Bool 0 alone), which are
    // dropped once written.
    bool SendJournalUpdate(CQVSPlayer& player);
    // The client's journal family: the view on (10: the update batch goes
    // at once) and off (11: pending changes dropped), a note added (13: two
    // texts) or removed (14: id, talk-table flag) in the running module.
    // False for a note body that is not whole and exact.
    bool HandleJournal(CQVSPlayer& player, std::uint8_t minor);
    // The entry of the lower-cased tag is gone (minor 7).
    bool SendJournalRemoveEntry(std::uint32_t playerId, const CExoText& tag);

    // The module's journal notes: a text note added (id, the two texts,
    // day, time), a number note added (id, number, day, time), a note of
    // either kind removed by id, every note cleared.
    bool SendTextJournalAdd(std::uint32_t playerId, std::int32_t id, const CExoText& first, const CExoText& second,
                             std::uint32_t day, std::uint32_t time);
    bool SendTextJournalAddStrRef(std::uint32_t playerId, std::int32_t id, std::uint32_t number, std::uint32_t day,
                               std::uint32_t time);
    bool SendTextJournalRemove(std::uint32_t playerId, std::int32_t id);
    bool SendTextJournalRemoveStrRef(std::uint32_t playerId, std::int32_t id);
    bool SendTextJournalClear(std::uint32_t playerId);

    // The player's character handed back to its client (major 43, minor 2):
    // the first and last names and the character file's bytes. False,
    // nothing sent, when the file is too large for the transport.
    static constexpr std::uint8_t kMajorCharacterDownload = 43;
    static constexpr std::uint8_t kCharacterDownloadFile = 2;
    static constexpr std::uint32_t kMaxCharacterFileBytes = 1u << 20;
    bool SendCharacterDownload(std::uint32_t playerId, const CExoLocText& firstName, const CExoLocText& lastName,
                               const std::vector<std::uint8_t>& file);

    // The area's weather of the type turned on or off.
    bool SendAreaWeather(std::uint32_t playerId, std::uint8_t type, std::int32_t on);
    // A visual effect played at a place.
    bool SendLocationEffect(std::uint32_t playerId, std::uint16_t visualEffect, const Vector& position);
    // A player's creature moves into the area: the loading screen to show
    // (the player's, else the area's own; then spent; never the custom
    // screen 1, whose name the message does not carry), the creature's place
    // there and its facing angle, whether it was set at the module's entry
    // point, then the area's whole description. False, nothing sent, when
    // the server has no such area or the transport refuses the message.
    bool SendAreaDescription(std::uint32_t playerId, ObjectId areaId, const Vector& orientation,
                             const Vector& position, bool atModuleEntry);
    // A placed sound object starts, stops (its id) or moves (its id and the
    // new position) on the player's client.
    bool SendSoundObjectPlay(std::uint32_t playerId, ObjectId object);
    bool SendSoundObjectStop(std::uint32_t playerId, ObjectId object);
    bool SendSoundObjectPosition(std::uint32_t playerId, ObjectId object, const Vector& position);
    // A setting of the area's music or ambient sound, mirrored into the
    // client area's ambient object; `day` picks the day (true) or night
    // setting.
    bool SendAmbientMusicPlay(std::uint32_t playerId, bool on);
    bool SendAmbientMusicDelay(std::uint32_t playerId, std::int32_t delay);
    bool SendAmbientMusicTrack(std::uint32_t playerId, bool day, std::int32_t track);
    bool SendBattleMusicPlay(std::uint32_t playerId, bool on);
    bool SendBattleMusicTrack(std::uint32_t playerId, std::int32_t track);
    bool SendAmbientSoundPlay(std::uint32_t playerId, bool on);
    bool SendAmbientSoundTrack(std::uint32_t playerId, bool day, std::int32_t sound);
    bool SendAmbientSoundVolume(std::uint32_t playerId, bool day, std::int32_t volume);

    // A feedback report to the player: the minor names its kind and the
    // data's slots fill its fields. Every minor from 1 to 27 but 24 is
    // written, the attack rolls (5, 6) as bare headers; a general report (11)
    // carries the fields FeedbackFields gives its id. False for every other
    // minor and without data. Opposed check values without a third value are
    // not sent and count as sent.
    bool SendFeedbackMessage(std::uint32_t playerId, std::uint8_t minor, const CQVMessageData* data,
                             std::int32_t flag);
    // A visual effect of a "visualeffects" row on the target (at the point
    // when the target is the invalid id); a beam also carries its source,
    // the second object, the two body nodes and, at a point, its duration.
    bool SendVisualEffect(std::uint32_t playerId, std::uint16_t row, ObjectId target, ObjectId source,
                          ObjectId extra, std::uint8_t sourceNode, std::uint8_t targetNode, const Vector& point,
                          float duration);
    // ---- Level-up (major 29, CQVSMessage_LevelUp.cpp). The player's
    // choices for its creature's next level (29/0): the class, the ability
    // at every fourth level, the skills' ranks, the points left, the feats
    // and the powers learnt and given up, each count stopping at the first
    // read past the end. A whole body checked against the rule tables is
    // applied when the creature can level up; the verdict follows (29/1
    // applied, 29/2 refused) and, when the creature can level up again,
    // feedback 11. False for a body that is not whole and exact.
    bool HandleLevelUp(CQVSPlayer& player, std::uint8_t minor);
    bool SendLevelUpResult(std::uint32_t playerId, bool applied);
    // 21/2: the sheet of the creature is not the player's to see.
    bool SendCharacterSheetRefused(std::uint32_t playerId, ObjectId creature);
    // 36: a pop-up panel for the player controlling the player character:
    // type 0 (36/1: the flags, the value and the text) or 1 (36/3: the
    // text); nothing for another type or creature. 36/2 closes it, to the
    // player controlling the object.
    bool SendPopUpPanel(ObjectId creature, std::int32_t type, bool flagA, bool flagB, std::int32_t value,
                        const CExoText& text);
    bool SendPopUpPanelClose(ObjectId object);

    // ---- The inventory family (major 12, CQVSMessage_Inventory.cpp).
    // The client's requests for its creature: equip (1), drop (3), pick up
    // (5), unequip (7), a weapon pair on or off (11), the item script (12)
    // and the notice (13). Each reads its fields strictly; equip, drop,
    // unequip and the item script act only on an item the creature holds,
    // and a refused request gets its failure minor.
    bool HandleInventory(CQVSPlayer& player, std::uint8_t minor);
    bool HandleInventoryEquipPair(CQVSCreature* creature);
    // The answers about an item, each to the player: equip failed (with the
    // slot; true once written), drop done and failed, pick-up done and
    // failed, unequip done (with the slot's flag) and failed, and the notice
    // of the minor given (true once written).
    bool SendInventoryEquipFailed(std::uint32_t playerId, ObjectId item, std::uint32_t slot);
    bool SendInventoryDropDone(std::uint32_t playerId, ObjectId item);
    bool SendInventoryDropFailed(std::uint32_t playerId, ObjectId item);
    bool SendInventoryPickUpDone(std::uint32_t playerId, ObjectId item);
    bool SendInventoryPickUpFailed(std::uint32_t playerId, ObjectId item);
    bool SendInventoryUnequipDone(std::uint32_t playerId, ObjectId item, bool slotFlag);
    bool SendInventoryUnequipFailed(std::uint32_t playerId, ObjectId item);
    bool SendInventoryNotice(std::uint32_t playerId, std::uint8_t minor, ObjectId item);
    // The answer of the minor: 2 (with the slot), 3-8 (7 with the slot
    // value as its flag), any other as a notice.
    bool SendInventoryResult(std::uint32_t playerId, std::uint8_t minor, ObjectId item, std::uint32_t slot);
    // Voice chat (26/1): the client plays the entry of the creature's sound
    // set.
    bool SendVoiceChat(std::uint32_t playerId, ObjectId creature, std::uint8_t entry);
    // The player's timed indicator: with flag 1 its duration and code, with
    // flag 0 it is cleared.
    bool SendTimedEffect(std::uint32_t playerId, std::int32_t flag, std::uint8_t code, std::uint32_t duration);
    // The creature's equipment models are to be attached again (its body
    // bag is about to be made): one message to each player that was sent
    // the creature, none when no player was. False when a send failed.
    bool SendReattachEquipment(ObjectId creature);
    // The client's game object record (minor 1), taken only while the
    // server's cheat switch is on: an item made from a template at a place
    // in the current area ('A'), a summoning effect on the player's
    // controlled object ('C', 'M'), an item deleted ('D'; never another
    // kind of object), and a creature's looks changed ('G', 'H', 'T', 'L',
    // 'P', 'R'). False for another minor, a malformed record or an object
    // that is not there.
    bool HandleGameObjUpdate(CQVSPlayer& player, std::uint8_t minor);
    // Items. The client deletes its copy of the item.
    bool SendDestroyItem(std::uint32_t playerId, ObjectId item);
    // ---- The player's own records of an update pass
    // (CQVSMessage_PlayerRecords.cpp). The character record ('I') of the
    // controlled creature once the client has it; then, while the
    // player's inventory screen is open: without an open container the
    // equipment slots that changed ('G' 'I'; those of the party member on
    // the client's equipment panel when the module's flags allow it), with
    // one the container's list ('G' 'C'), and in both cases the list of the
    // creature's (party) repository ('G' 'R').
    void WritePlayerRecords(CQVSPlayer& player);
    // The 'G' 'S' record: the watched creature (client id), the groups, and
    // their figures in the order the client reads them.
    void WriteCombatSheet(const CQVSPlayer& player, std::uint32_t groups);
    // 'G' 'I' 'D' for each slot that became empty, then 'G' 'I' 'A' for
    // each slot whose item changed, in slot order, each stored as sent.
    void WriteEquipmentChanges(CQVSPlayer& player, CQVSCreature& creature);
    // The player's character ('I', CQVSMessage_PlayerCharacter.cpp): its
    // controlled creature's values whose groups the flags select, in the
    // record's order. Only for a controlled creature the client has been
    // sent ('A' first).
    void WritePlayerCharacter(CQVSPlayer& player, CQVSLastUpdateCreature& snapshot,
                              const CQVSPlayerCharacterValues& live, std::uint32_t flags);
    // Group 0x4000: the status list's changes since the snapshot's copy.
    void WriteStatusListChanges(const CQVSCreature& creature, const CQVSPlayerCharacterValues& live,
                                const CQVSLastUpdateCreature& snapshot);
    // The record's feats (0x4), action slots (0x100) and perception
    // (0x2000) groups: the changes since the snapshot.
    void WriteFeatChanges(const CQVSCreature& creature, const CQVSPlayerCharacterValues& live,
                          const CQVSLastUpdateCreature& snapshot);
    void WriteActionSlotChanges(const CQVSPlayerCharacterValues& live, const CQVSLastUpdateCreature& snapshot);
    void WritePerceptionChanges(const CQVSPlayerCharacterValues& live, const CQVSLastUpdateCreature& snapshot);
    // The 'I' step of the player's records: a full record with a fresh
    // snapshot, else the groups that changed, each stored as sent.
    void WriteCharacterRecord(CQVSPlayer& player);
    // The changes between the repository and the state's stored list of
    // the number: 'A' (with the item's head and details for the creature),
    // 'U' (stack and cost) and 'D' records under the sub-letter, after
    // which the stored list equals the repository.
    void WriteItemListChanges(CQVSCreature* creature, const CQVItemRepository& repository,
                              CQVSLastUpdateItems& state, std::int32_t list, std::int8_t subLetter);
    // A new item lies on the ground of the area: its id, head and details
    // (judged for no creature). False, nothing sent, for an id that is no
    // item.
    bool SendItem(std::uint32_t playerId, ObjectId area, ObjectId item);
    // The item head: the base item, then, when the rules know the base item,
    // the model variation and, for armour built from parts, the two part
    // bytes.
    void WriteItemHead(const CQVSItem& item);
    // The item details: base armour class (armour types only), name, cost,
    // stack, whether the creature (none: not) may use it, stolen, the use
    // properties and the upgrade slots.
    void WriteItemDetail(const CQVSItem& item, CQVSCreature* creature);
    // What of the item's use properties is usable (mask bit n for property
    // n) and, for each set change flag in bit order, the new count of uses.
    bool SendItemProperties(std::uint32_t playerId, ObjectId item, std::uint8_t usableMask, std::uint8_t changeFlags,
                      const std::uint8_t* counts);
    // A container's inventory screen opens; hasItems says whether it holds
    // anything.
    bool SendGuiContainerOpen(std::uint32_t playerId, ObjectId container, bool hasItems);
    // A spell's projectile (major 34, minor 1): from the source at start to
    // the target at end in the flight time; kinds 6 and 7 carry the spell
    // (7 also its path kind), other kinds three bytes.
    // The other kinds carry the source's right-hand weapon's base item
    // (255 without one).
    bool SendSafeProjectile(std::uint32_t playerId, ObjectId source, ObjectId target, const Vector& start,
                            const Vector& end, std::uint32_t flightMs, std::uint8_t kind, std::uint32_t value,
                            std::uint32_t spellId, std::uint8_t pathKind);
    // A weapon's shot (major 34, minor 2): shooter, target, the two ends,
    // flight time, path kind, muzzle, ammunition type, variant and the
    // value the path kinds 8 to 10 keep.
    bool SendSafeProjectileVolley(std::uint32_t playerId, const ProjectileShot& shot);
    // The base item of the creature's right-hand weapon, 255 for none.
    static std::uint8_t RightHandBaseItem(ObjectId source);
    // The player's view: the flags byte, then the floats its bits 1, 2 and
    // 4 name, then the byte when bit 8 is set.
    bool SendCameraView(std::uint32_t playerId, std::uint8_t flags, std::uint8_t byte,
                        const std::array<float, 3>& floats);
    // The player's camera mode (16/2).
    static constexpr std::uint8_t kCameraMode = 2;
    bool SendCameraMode(std::uint32_t playerId, std::uint8_t mode);

    // ---- Chat (CQVSMessage_Chat.cpp): spoken and written lines from the
    // server's objects to the players. The chat type is both the delivery
    // type of SendChatMessageByType and the minor of the message.
    static constexpr std::uint8_t kMajorChat = 9;
    static constexpr std::uint8_t kChatTalk = 1;
    static constexpr std::uint8_t kChatShout = 2;
    static constexpr std::uint8_t kChatWhisper = 3;
    static constexpr std::uint8_t kChatTell = 4;
    static constexpr std::uint8_t kChatServerText = 5;
    static constexpr std::uint8_t kChatParty = 6;
    static constexpr std::uint8_t kChatSoundAtSpeaker = 7;
    static constexpr std::uint8_t kChatTalkStringRef = 8;
    static constexpr std::uint8_t kChatShoutStringRef = 9;
    static constexpr std::uint8_t kChatWhisperStringRef = 10;
    static constexpr std::uint8_t kChatBark = 11;
    static constexpr std::uint8_t kChatBarkListed = 12;
    static constexpr std::uint8_t kChatHeardNearby = 13;
    static constexpr std::uint8_t kChatHeardFar = 14;
    // Squared distances within which players hear talk and barks, and
    // whispers.
    static constexpr float kTalkRangeSquared = 1000000.0f;
    static constexpr float kWhisperRangeSquared = 9.0f;
    // The first name a shout from no creature carries: this talk-table
    // string.
    static constexpr std::uint32_t kUnknownShouterStringRef = 67458;
    // The longest line a player's client may say, in characters.
    static constexpr std::int32_t kMaxClientChatLength = 1024;

    // 9/1 and 9/3: the speaker and the line.
    bool SendTalk(std::uint32_t playerId, ObjectId speaker, const CExoText& line);
    bool SendWhisper(std::uint32_t playerId, ObjectId speaker, const CExoText& line);
    // 9/2: the speaker, the line, its place and names; a speaker that is no
    // creature goes as 0x7F000000 at (0, 0, 0) named by string 67458.
    bool SendShout(std::uint32_t playerId, ObjectId speaker, const CExoText& line);
    // 9/4 and 9/6: as the shout, but only from a creature (false, nothing
    // sent, otherwise).
    bool SendTell(std::uint32_t playerId, ObjectId speaker, const CExoText& line);
    bool SendPartyChat(std::uint32_t playerId, ObjectId speaker, const CExoText& line);
    // A line of the minor with the speaker's place and names, whatever the
    // speaker is.
    bool SendNamedLine(std::uint32_t playerId, std::uint8_t minor, ObjectId speaker, const CExoText& line,
                       const Vector& position, const CExoLocText& firstName, const CExoLocText& lastName);
    // 9/5: the server's own line, spoken by no object.
    bool SendServerText(std::uint32_t playerId, const CExoText& line);
    // 9/7: a sound played at the speaker; false, nothing sent, for a name
    // that is no plain resource name.
    bool SendSoundAtSpeaker(std::uint32_t playerId, ObjectId speaker, const CExoText& sound);
    // 9/8, 9/9, 9/10: the speaker and a talk-table string reference.
    bool SendStringRefChat(std::uint32_t playerId, std::uint8_t minor, ObjectId speaker, std::uint32_t stringRef);
    // The string reference said at volume 8 (talk), 9 (shout: every
    // player) or 10 (whisper) to the players within 1000 and 3 of the
    // speaker in its area; a speaker in no area reaches nobody. False for
    // another volume and when a send failed.
    bool SendStringRefChatByVolume(std::uint8_t volume, ObjectId speaker, std::uint32_t stringRef);
    // The sound played at the speaker to the players within 1000 of it in
    // its area.
    bool SendSoundAtSpeakerNearby(ObjectId speaker, const CExoText& sound);
    // A bark (a one-liner spoken over an object): the speaker, the object
    // that owns the line, the line in the receiving player's language and
    // the gender given, its sound, the object that plays the sound and the
    // skip flag. Minor 11 shows the line and plays the sound; minor 12, for
    // the players the speaker singles out, only plays the sound.
    struct Bark {
        ObjectId speaker = kInvalidObjectId;
        ObjectId owner = kInvalidObjectId;
        CExoLocText line;
        std::int32_t gender = 0;
        CResName sound;
        ObjectId soundObject = kInvalidObjectId;
    };
    bool SendBark(std::uint32_t playerId, std::uint8_t minor, const Bark& bark, std::int32_t skip);
    // The bark to every player whose object stands in the speaker's area
    // within talking range: the listed players get minor 12, the others
    // minor 11 unless the bark is exclusive to the listed. Only chat type 8
    // (talk) barks; false for any other type, for a speaker in no area, and
    // when a send fails (the sends stop there).
    bool SendBarkNearby(std::uint8_t type, const Bark& bark, const std::vector<std::uint32_t>& listed,
                        std::int32_t exclusive);
    // The line by type: 1 talk to the players within 1000 in the speaker's
    // area, 2 shout to every player, 3 whisper (a creature's) within 3, 4
    // tell to the target player and to the speaker's own when that is
    // another, 5 server text to the target player, 6 party to the players
    // of the speaker's faction; 13 and 14 reach no player. The listening
    // objects around the speaker hear talk, shouts, whispers, 13 and 14
    // within 1000, 250, 3, 35 and 1000. False for another type, a missing
    // speaker where one is needed and when a send failed (the sends stop
    // there).
    bool SendChatMessageByType(std::uint8_t type, ObjectId speaker, const CExoText& line, std::int32_t target,
                               const CExoText& name);
    // 'p' 9 from the player's client: a tell names its player by name or
    // id, then every minor carries its line, which the player's object says
    // by type. Only talk, shout, whisper, tell, party and 14; the body must
    // be exact, the player must control an object and the line must be
    // printable and at most kMaxClientChatLength characters.
    bool HandleChat(CQVSPlayer& player, std::uint8_t minor);

    // ---- Quick chat (major 22): a quick-chat number of the player's object
    // to the players within 1000 of it in its area (22/0).
    static constexpr std::uint8_t kMajorQuickChat = 22;
    bool HandleQuickChat(CQVSPlayer& player, std::uint8_t minor);
    bool SendQuickChat(std::uint32_t playerId, ObjectId speaker, std::uint16_t quickChat);
    bool SendQuickChatNearby(ObjectId speaker, std::uint16_t quickChat);

    // ---- Progress of the object action handlers.
    static constexpr std::uint8_t kMajorActionProgress = 48;
    // The action-progress bar of the player's creature: shown with its
    // duration and kind, or hidden.
    bool SendActionProgress(std::uint32_t playerId, bool on, std::uint8_t kind, std::uint32_t ms);

    // ---- What an examined trap looks like (major 27, minor 5).
    static constexpr std::uint8_t kMajorGuiInfoPopup = 27;
    static constexpr std::uint8_t kGuiInfoTrap = 5;
    // The examined object and whether the examination succeeded; with
    // trapFields (a trigger, door or placeable) also its trap type and the
    // difficulty grade 0-4.
    bool SendTrapExamination(std::uint32_t playerId, ObjectId object, bool success, bool trapFields,
                             std::uint8_t trapType, std::uint8_t grade);

    // ---- Faction member lists (major 14): the minor names the change (1
    // the whole list, 3 a member joined, 4 a member left); the ids other
    // than the excluded one follow their count.
    static constexpr std::uint8_t kMajorFaction = 14;
    static constexpr std::uint8_t kFactionWholeList = 1;
    static constexpr std::uint8_t kFactionMemberJoined = 3;
    static constexpr std::uint8_t kFactionMemberLeft = 4;
    bool SendPartyMembers(std::uint32_t playerId, const ObjectId* ids, std::int32_t count, std::uint8_t minor,
                          ObjectId excluded);
    // The party requests (CQVSMessage_Party.cpp): the member list (2),
    // leaving (6), removing a member (7), handing on the lead (8), an
    // invitation (9), refused (10), accepted (11) or withdrawn (12), each
    // answered with feedback. True for those minors whatever happened,
    // false for others and a body read past its end.
    bool HandleParty(CQVSPlayer& player, std::uint8_t minor);
    // The invitation's checks in order: either creature busy (34), an
    // invitation waiting (35), a refusal of the asker within 60 s (39), the
    // target's faction holding two player characters (202); else it is
    // recorded, both are told (37, 36) and the target's player asked.
    void HandlePartyInvite(CQVSCreature& asker, ObjectId targetId);

    // A localised text as the message's player reads it: false and the
    // text in the player's language (else language 0, else any language the
    // record holds); without a local text, true, the gender and the
    // talk-table reference the client resolves itself (false and an empty
    // text when there is no reference either).
    void WriteLocStringForPlayer(const CExoLocText& text, std::int32_t gender);

    // An object id in the client's form (bit 31 set, the invalid id as it
    // is), 8 bytes.
    void WriteObjectId(ObjectId id);
    // 8 bytes at the read position as a server id (bit 31 cleared); 0 when
    // fewer remain, the read position still moving on so that the message
    // reports reading past its end.
    ObjectId ReadObjectId();

    // ---- A player's way into the game: the server's state, the login
    // accepted, the module to build, the module running again after a
    // change, a saved module's entry for the player, and the creatures the
    // players play.
    static constexpr std::uint8_t kMajorServerStatus = 1;
    static constexpr std::uint8_t kServerStatusLoaded = 1;
    static constexpr std::uint8_t kServerStatusIdle = 2;
    static constexpr std::uint8_t kServerStatusRunning = 3;
    static constexpr std::uint8_t kMajorLogin = 2;
    static constexpr std::uint8_t kLoginAccepted = 5;
    static constexpr std::uint8_t kLoginPlayerListEntry = 10;
    static constexpr std::uint8_t kModuleDescription = 1;
    static constexpr std::uint8_t kModuleRunning = 12;
    static constexpr std::uint8_t kMajorPlayModuleCharacterList = 49;
    static constexpr std::uint8_t kCharacterSummary = 3;
    // The game state 0 idle, 1 a module loaded, 2 the module running, as
    // the minor 2, 1 or 3 with no body; nothing for any other state.
    bool SendServerStatus(std::uint32_t playerId, std::int32_t gameState);
    bool SendLoginAccepted(std::uint32_t playerId);
    // The module to build: its file name, name, minutes per hour, hak and
    // start movie.
    bool SendModuleDescription(std::uint32_t playerId, const CQVSModule& module);
    // The module runs after a module change: the rejoin flag, always 1.
    bool SendModuleRunning(std::uint32_t playerId);
    // The entry a saved module keeps for the player: its classes with their
    // levels, then its experience.
    bool SendPlayerListEntry(std::uint32_t playerId, std::uint8_t count, const std::int32_t* classes,
                             const std::uint8_t* levels, std::uint32_t experience);
    // One player's creature (null when it has none) under its id in the
    // server's 4-byte form: whether it is there, then its names, portrait
    // (the portrait's name only past the numbered ones) and classes.
    bool SendCharacterSummary(std::uint32_t playerId, ObjectId creatureId, const CQVSCreature* creature);
    // The player of the id left the game.
    static constexpr std::uint8_t kMajorPlayerList = 10;
    static constexpr std::uint8_t kPlayerListRemove = 3;
    bool SendPlayerListRemove(std::uint32_t playerId, std::uint32_t leftPlayerId);
    // The talk table's custom tokens as the entering player's client is to
    // show them: each numbered from 10 up, with its text.
    static constexpr std::uint8_t kMajorCustomToken = 50;
    static constexpr std::uint8_t kCustomTokenAll = 2;
    static constexpr std::int32_t kFirstSentCustomToken = 10;
    bool SendCustomTokens(std::uint32_t playerId, const std::vector<CTlkCustomToken>& tokens);
    // One custom token a script changed: its number and its text.
    static constexpr std::uint8_t kCustomTokenOne = 1;
    bool SendCustomToken(std::uint32_t playerId, std::int32_t number, const CExoText& text);
    // A waypoint's map note switched on or off.
    static constexpr std::uint8_t kMajorMapPin = 32;
    static constexpr std::uint8_t kMapPinEnabled = 1;
    static constexpr std::uint8_t kMapPinAdd = 2;
    static constexpr std::uint8_t kMapPinDelete = 3;
    static constexpr std::uint8_t kMapPinAdded = 4;
    static constexpr std::uint8_t kMapPinChange = 5;
    bool SendMapPinEnabled(std::uint32_t playerId, ObjectId waypoint, bool enabled);
    // The player's pin of the number was made there with the note.
    bool SendMapPinAdded(std::uint32_t playerId, const CExoText& note, std::uint32_t index, const Vector& position);
    // The player's pins (CQVSMessage_MapPin.cpp), kept on the creature it
    // controls: a pin added (2) takes the next number and is answered with
    // 32/4; a pin deleted (3) loses its variables, the total kept; a pin
    // changed (5) takes the new place, note and area. False, nothing
    // changed, for a body with bytes left over, a place that is no number,
    // a player without a creature or (adding, changing) one in no area, a
    // change of a pin not made or deleted, and other minors.
    bool HandleMapPin(CQVSPlayer& player, std::uint8_t minor);
    bool HandleMapPinAdd(CQVSPlayer& player);
    bool HandleMapPinDelete(CQVSPlayer& player);
    bool HandleMapPinChange(CQVSPlayer& player);
    // One game message ('p' record, header included) from the player of
    // the id, handed to its family's handler; a message of no known player
    // is dropped unread (true). False for another kind, a family the
    // server does not take and a body its handler refuses; the caller
    // ignores the result.
    bool HandleClientMessage(std::uint32_t playerId, const std::uint8_t* record, std::uint32_t length);
    // Which creature's sheet the player watches, on which page, and whether
    // its inventory panel is open (minor 1); other minors of the two
    // families are taken unread.
    static constexpr std::uint8_t kMajorGuiInventory = 13;
    static constexpr std::uint8_t kMajorGuiCharacterSheet = 21;
    // ---- The player's commands (major 6), by minor; true when handled.
    static constexpr std::uint8_t kMajorInput = 6;
    static constexpr std::uint8_t kInputMoveToPoint = 1;
    static constexpr std::uint8_t kInputAttack = 2;
    static constexpr std::uint8_t kInputDoor = 3;
    static constexpr std::uint8_t kInputAnimation = 4;
    static constexpr std::uint8_t kInputExamine = 5;
    static constexpr std::uint8_t kInputCombatFeat = 6;
    static constexpr std::uint8_t kInputUseSkill = 7;
    static constexpr std::uint8_t kInputTalkTo = 8;
    static constexpr std::uint8_t kInputUseItem = 9;
    static constexpr std::uint8_t kInputMode = 10;
    static constexpr std::uint8_t kInputUsePlaceable = 11;
    static constexpr std::uint8_t kInputOpenLock = 12;
    static constexpr std::uint8_t kInputRest = 13;
    static constexpr std::uint8_t kInputLock = 14;
    static constexpr std::uint8_t kInputUnused16 = 16;
    static constexpr std::uint8_t kInputUnused17 = 17;
    static constexpr std::uint8_t kInputCastSpell = 18;
    static constexpr std::uint8_t kInputCancelGroup = 20;
    static constexpr std::uint8_t kInputDebugInfo = 21;
    static constexpr std::uint8_t kInputMergeStacks = 22;
    static constexpr std::uint8_t kInputSplitStack = 23;
    static constexpr std::uint8_t kInputTogglePause = 24;
    static constexpr std::uint8_t kInputSetPause = 25;
    static constexpr std::uint8_t kInputMarkPlayer = 26;
    static constexpr std::uint8_t kInputFacing = 28;
    static constexpr std::uint8_t kInputMoveInDirection = 29;
    static constexpr std::uint8_t kInputRemoveEffect = 30;
    static constexpr std::uint8_t kInputCharacterFile = 31;
    static constexpr std::uint8_t kInputStopMoving = 33;
    static constexpr std::uint8_t kInputClearQueue = 34;
    static constexpr std::uint8_t kInputCastPower = 35;
    static constexpr std::uint8_t kInputTransferItem = 36;
    bool HandleInput(CQVSPlayer& player, std::uint8_t minor);
    bool HandleInputMoveToPoint(CQVSPlayer& player, CQVSObject* controlled, CQVSCreature* creature);
    bool HandleInputMoveInDirection(CQVSObject* controlled, CQVSCreature* creature);
    bool HandleInputUseItem(CQVSPlayer& player, CQVSCreature* creature);
    bool HandleInputCastSpell(CQVSCreature* creature);
    bool HandleInputCastPower(CQVSCreature* creature);
    bool HandleInputMergeStacks(CQVSPlayer& player, CQVSCreature* creature);
    bool HandleInputExamine(CQVSPlayer& player, CQVSCreature& creature, ObjectId object);
    // The step of a creature fighting the target toward a point close by:
    // 2 toward the target, 3 away from it, 4 and 5 to its sides.
    static std::int32_t CombatStepCode(const Vector& creature, const Vector& target, const Vector& point);
    // A read past the body's end, or (strict) bytes left after the fields.
    bool InputReadFailed(bool strict) const;
    // Three floats, each 0 unless finite.
    Vector ReadInputPoint();

    // ---- What an examined object looks like (major 27): an item (its id
    // alone, 0x7F000000, when it is gone), a creature, a placeable or door.
    static constexpr std::uint8_t kGuiInfoItem = 2;
    static constexpr std::uint8_t kGuiInfoCreature = 3;
    static constexpr std::uint8_t kGuiInfoPlaceable = 4;
    static constexpr std::uint8_t kGuiInfoDoor = 6;
    bool SendInfoPopupCreature(std::uint32_t playerId, CQVSCreature& examiner, ObjectId creature);
    bool SendInfoPopupItem(std::uint32_t playerId, CQVSCreature* examiner, ObjectId item);
    bool SendInfoPopupDescribed(std::uint32_t playerId, std::uint8_t minor, ObjectId object);
    // A developer's view of one object (major 33), asked for by the debug
    // request while the server's cheat switch is on: a creature (1; nothing
    // without a faction), an item (2), a placeable (3; nothing when its
    // faction is unknown), an area (4). False, with nothing sent, for an id
    // that names no object of the kind.
    static constexpr std::uint8_t kDebugInfoCreature = 1;
    static constexpr std::uint8_t kDebugInfoItem = 2;
    static constexpr std::uint8_t kDebugInfoPlaceable = 3;
    static constexpr std::uint8_t kDebugInfoArea = 4;
    bool SendDebugInfoCreature(std::uint32_t playerId, ObjectId creature);
    bool SendDebugInfoItem(std::uint32_t playerId, ObjectId item);
    bool SendDebugInfoPlaceable(std::uint32_t playerId, ObjectId placeable);
    bool SendDebugInfoArea(std::uint32_t playerId, ObjectId area);
    // The answer of the object's type (4, 5, 6, 9); false for another.
    bool SendDebugInfo(std::uint32_t playerId, ObjectId object);
    // Whether the text has a local entry in the player's language or a
    // talk-table reference.
    bool HasTextForPlayer(const CExoLocText& text);

    // ---- The debugging cheats (major 15, CQVSMessage_Cheat.cpp). Heal (2)
    // and invulnerability (4) come from the local player's console at any
    // time; an administrator sets the cheat switch (21), which every player
    // hears of. The rest acts only while the switch is on; with it off their
    // bodies are skipped and the result is true: a move to a point of the
    // current area (1), a cast (3), a kill (7), a script (8), the combat
    // debug switch (9), a visual effect (10), a blow on the creatures behind
    // the player's creature (11), a burst over the area (13), a hostile
    // spawn (14), the player's cheat flag flipped (15), a level (18), the AI
    // debug switch (22), the module's cheat byte (25) and an unstick (32).
    static constexpr std::uint8_t kCheatMove = 1;
    static constexpr std::uint8_t kCheatHeal = 2;
    static constexpr std::uint8_t kCheatCast = 3;
    static constexpr std::uint8_t kCheatInvulnerability = 4;
    static constexpr std::uint8_t kCheatKill = 7;
    static constexpr std::uint8_t kCheatScript = 8;
    static constexpr std::uint8_t kCheatCombatDebug = 9;
    static constexpr std::uint8_t kCheatVisual = 10;
    static constexpr std::uint8_t kCheatBlow = 11;
    static constexpr std::uint8_t kCheatBurst = 13;
    static constexpr std::uint8_t kCheatSpawn = 14;
    static constexpr std::uint8_t kCheatPlayerFlag = 15;
    static constexpr std::uint8_t kCheatLevel = 18;
    static constexpr std::uint8_t kCheatSwitch = 21;
    static constexpr std::uint8_t kCheatAiDebug = 22;
    static constexpr std::uint8_t kCheatModuleByte = 25;
    static constexpr std::uint8_t kCheatUnstick = 32;
    // The server's answers: a blood impact on the creature (11), to one
    // player; the cheat switch's value (21), to every player.
    static constexpr std::uint8_t kCheatBloodImpact = 11;
    bool HandleCheat(CQVSPlayer& player, std::uint8_t minor);
    bool SendCheatBloodImpact(std::uint32_t playerId, ObjectId creature);
    bool SendCheatSwitch(bool enabled);
    bool HandleCheatHeal(const CQVSPlayer& player);
    bool HandleCheatInvulnerability(const CQVSPlayer& player);
    bool HandleCheatMove(const CQVSPlayer& player, CQVSCreature* creature);
    bool HandleCheatCast(CQVSCreature* creature);
    bool HandleCheatVisual();
    bool HandleCheatBlow(const CQVSPlayer& player, CQVSCreature* creature);
    bool HandleCheatBurst(CQVSCreature* creature);
    bool HandleCheatSpawn(CQVSCreature* creature);
    void HandleCheatUnstick(CQVSCreature* creature);

    static constexpr std::uint8_t kGuiSelect = 1;
    bool HandleGuiInventory(CQVSPlayer& player, std::uint8_t minor);
    // 25/2, the player's container panel closed (container id, take-all):
    // a placeable the player has open, or a container item, closes, its
    // items going to the player's creature with take-all. Other minors and
    // a body that is not exactly those two are refused.
    bool HandleGuiContainer(CQVSPlayer& player, std::uint8_t minor);
    bool HandleGuiCharacterSheet(CQVSPlayer& player, std::uint8_t minor);

    // ---- A player's login, module and saves (CQVSMessage_Login.cpp). The
    // handlers take the sender and the minor; false for a body they refuse.
    // Login: a character uploaded (1, 19), named in the vault (2), of the
    // saved module's player list (14) or the player's own vault folder
    // (17); the player admitted (11); the character kept over a module
    // change (15).
    bool HandleLogin(CQVSPlayer& player, std::uint8_t minor);
    // Module: the client built it (2), a save (4) or a saved game's load
    // (5) asked for, the loaded module to run (7).
    bool HandleModule(CQVSPlayer& player, std::uint8_t minor);
    // The player's character handed back (43/1): uploaded characters as
    // their file, vault characters saved and named.
    bool HandleCharacterDownloadRequest(CQVSPlayer& player, std::uint8_t minor);
    // A client asks the server to shut down, quietly or telling the players.
    bool HandleShutDownRequest(std::uint8_t minor);
    // The summaries of the players' creatures subscribed to (49/1, with one
    // for each creature now) or given up (49/2).
    bool HandleCharacterListRequest(CQVSPlayer& player, std::uint8_t minor);
    // A rejoin found no character kept for the player (2/16).
    bool SendNoStoredCharacter(std::uint32_t playerId);
    // A saved game starts loading (3/6).
    bool SendLoadGameStarted(std::uint32_t playerId);
    // The player's character for the device's own vault (3/10): its names
    // and file.
    bool SendCharacterToLocalVault(std::uint32_t playerId, const CExoLocText& firstName,
                                   const CExoLocText& lastName, const std::vector<std::uint8_t>& file);
    // The vault file the player's character was saved under (43/3), and
    // whether in the player's own folder.
    bool SendCharacterVaultSave(std::uint32_t playerId, const CExoText& fileName, bool ownFolder);
    // The player list (major 10): every player that controls an object, to
    // one player (false, nothing sent, when there is none); one player's
    // record, added. A record is the player's id, controlled object and
    // name, and, for a player character, its creature, names and portrait.
    bool SendWholePlayerList(std::uint32_t playerId);
    bool SendPlayerListAdd(std::uint32_t playerId, const CQVSPlayer& player);

    // ---- The player in the running game (CQVSMessage_Area.cpp).
    // The client has built the area of its area message (4/3): the entering
    // player is in the game, and in a running module its creature is set
    // down there, the players are told the list of players, and a pause in
    // force is mirrored into the client. Anything else is refused.
    static constexpr std::uint8_t kAreaLoaded = 3;
    bool HandleArea(CQVSPlayer& player, std::uint8_t minor);
    // Credits the player's creature gives a creature or container, or drops
    // at a place (8/1); nothing for an amount of 0 or less, a place that is
    // not a finite point, or a malformed body.
    static constexpr std::uint8_t kMajorGold = 8;
    static constexpr std::uint8_t kGoldGive = 1;
    void HandleGold(CQVSPlayer& player, std::uint8_t minor);
    // The reply the player chose in a conversation (20/3), handed to the
    // object that holds it; false for a malformed body, an unknown object
    // or a reply the entry shown does not offer.
    static constexpr std::uint8_t kMajorDialog = 20;
    static constexpr std::uint8_t kDialogReply = 3;
    bool HandleDialog(CQVSPlayer& player, std::uint8_t minor);
    // The client reports its creature's death (37/1): while the creature
    // is dead, the module hears of it at once.
    static constexpr std::uint8_t kMajorDeath = 37;
    static constexpr std::uint8_t kDeathReported = 1;
    void HandleDeath(CQVSPlayer& player, std::uint8_t minor);
    // Mirrors a pause bit (1 or 2) switched on or off into the client
    // application, with the client ids of the objects that keep running
    // under the pause bits now set; true.
    bool NotifyClientPause(std::uint8_t bit, bool on);

    // ---- The characters a player may choose (CQVSMessage_CharList.cpp).
    static constexpr std::uint8_t kMajorCharList = 17;
    static constexpr std::uint8_t kCharListRequest = 1;
    static constexpr std::uint8_t kCharListAnswer = 2;
    static constexpr std::uint8_t kCharListFileRequest = 3;
    static constexpr std::uint8_t kCharListFile = 4;
    // The client's request for the list (minor 1, no body): answered at
    // once while a module is loaded or running, else once the next module
    // has loaded. False for a body, another minor or no server. The
    // request for one character file (minor 3: its kind and name) is
    // answered by SendCharacterFile; false for a malformed body or a name
    // that is no plain resource name.
    bool HandleCharList(CQVSPlayer& player, std::uint8_t minor, std::uint32_t bodyLength);
    // The character file of the kind and name (CQVSPlayer's request kinds)
    // written anew: the kind, the name, the file's size and bytes. False,
    // nothing sent, when there is no such character or it is too large.
    bool SendCharacterFile(const CQVSPlayer& player, std::uint8_t kind, const CExoText& name);
    // The player's vault characters and the module's saved player list:
    // their count, then each entry's names, name, kind, portrait id and
    // name and its classes with their levels.
    bool SendCharacterList(const CQVSPlayer& player);

private:
    // The sound object's message: its id, then the position for a move.
    bool SendSoundObjectChange(std::uint32_t playerId, std::uint8_t minor, ObjectId object, const Vector& position);
    // The ambient object's message: the minor names the setting; an optional
    // flag (day or night, on or off) and an optional value follow.
    bool SendAreaSound(std::uint32_t playerId, std::uint8_t minor, bool hasFlag, std::int32_t flag, bool hasValue,
                       std::int32_t value);
    // The quest entry's fields the change flags select (all with the
    // full-entry bit), in the order the journal messages carry them.
    void WriteJournalFields(const CQVJournalEntry& entry, std::uint16_t flags);
    // Parts of the update stream's records.
    void WriteAnimationArguments(CQVSCreature& creature);
    void WriteVisualEffectChanges(const CQVSObject& object, const CQVSLastUpdateObject* record);
    void WriteCreatureGroups(CQVSPlayer& player, CQVSCreature& creature, std::uint32_t flags);
    // 'D' of the record's object: gone, or only out of sight.
    void WriteDeleteRecord(const CQVSLastUpdateObject& record, bool gone);
    // The records of HandleGameObjUpdate after their letter.
    bool HandleClientItemAdd();
    bool HandleClientSummon(CQVSPlayer& player, std::uint16_t effectType);
    bool HandleClientAppearance(std::int8_t letter);
    // A list's length as a count narrower than it can carry: at most the
    // limit, with a warning naming the list when it is cut.
    static std::size_t CapListCount(std::size_t count, std::size_t limit, const char* what);
    void WriteCombatInfo(const CQVCombatInfoData& info);
    // The body of the reports of the minors 1-4, 10, 12-19 and 20-27 but 24;
    // false for another minor.
    bool WriteCreatureReportBody(std::uint8_t minor, const CQVMessageData& data);
    // An item's name for the feedback ids that name one: Bool 1 and the name
    // for the player, or Bool 0 and a base item type no row holds when the
    // item is gone.
    void WriteItemName(ObjectId itemId);
    // Finishes the message begun with BeginWrite, fills its header and sends
    // it to the player; false when it could not be built or sent.
    bool Send(std::uint32_t playerId, std::uint8_t major, std::uint8_t minor);
    // A character's first and last names and its file, in the family and
    // minor given; false, nothing sent, for a file too large to carry.
    bool SendNamedCharacterFile(std::uint32_t playerId, std::uint8_t major, std::uint8_t minor,
                                const CExoLocText& firstName, const CExoLocText& lastName,
                                const std::vector<std::uint8_t>& file);
    // A message of the header alone.
    bool SendEmpty(std::uint32_t playerId, std::uint8_t major, std::uint8_t minor);
    // An inventory answer of the item alone.
    bool SendInventoryItem(std::uint32_t playerId, std::uint8_t minor, ObjectId item);
    void WritePlayerRecord(const CQVSPlayer& player);
    // A save or load's folder name from the client: a safe name, and, for
    // a save named by its folder alone, one that is there.
    bool IsSafeSaveRequest(std::uint32_t number, const CExoText& folder) const;

    CNetLayer* m_netLayer;
};

// Whether the equipment slot (0-17) of the creature holds another item than
// the player was last sent, the same item with another stack size, or
// nothing where an item was sent; and the slot's item stored as sent.
bool IsEquipmentSlotChanged(CQVSPlayer& player, const CQVSCreature& creature, std::int32_t slot);
void StoreEquipmentSlot(CQVSPlayer& player, const CQVSCreature& creature, std::int32_t slot);

// The player's character record ('I'): which groups differ from what the
// snapshot and the creature's sent-object record hold, and the groups'
// values stored as sent (CQVSMessage_PlayerCharacter.cpp).
std::uint32_t ComparePlayerCharacter(CQVSPlayer& player, CQVSLastUpdateCreature& snapshot,
                                     const CQVSLastUpdateObject& sent, const CQVSPlayerCharacterValues& live);
void StorePlayerCharacter(CQVSPlayer& player, CQVSLastUpdateCreature& snapshot, CQVSLastUpdateObject& sent,
                          const CQVSPlayerCharacterValues& live, std::uint32_t flags);
// The class slots' known powers against the snapshot's: walked in step, a
// stored power that does not match the current one there is removed, the
// current ones left over are added. Fills the pending changes; true when
// there is any.
bool CollectKnownPowerChanges(const CQVSCreature& creature, CQVSLastUpdateCreature& snapshot);
// The feat lists, or the feats' remaining uses (as read), differ from the
// snapshot's.
bool FeatListsChanged(const CQVSCreature& creature, const std::vector<CQVSLastUpdateCreature::FeatUse>& uses,
                      const CQVSLastUpdateCreature& snapshot);
// The list at the length, new entries as the client starts them.
void GrowStatusListSnapshot(std::vector<CQVSLastUpdateCreature::StatusEntry>& list, std::size_t length);

// Joins a first and a last name in the player's language with one blank
// between them, none when either is empty. The out text starts empty; 0
// without a running server, else 1.
std::int32_t ComposeFullName(std::int32_t playerId, const CExoLocText& firstName, const CExoLocText& lastName,
                             CExoText& text, std::int32_t gender);

// The localised text as the player reads it: the player's language (else
// language 0, else any language the record holds); without a local text the
// talk table's entry of the reference, whose sound length is added to the
// seconds. The text starts empty and the seconds at 0; 0 without a running
// server, else 1.
std::int32_t GetLocStringForPlayer(std::int32_t playerId, const CExoLocText& text, CExoText& out, float& seconds,
                                   std::int32_t gender);
