// The server application's core: the game world of one game behind
// CServerExoApp. Start-up builds, in order, the faction registry, the three
// world clocks, the object table, the transport, the server information,
// the message object, the AI master, the game folders, the talk table when
// the client made none, and the script machine with the engine commands;
// the tick runs the world once a frame; tear-down removes it all again.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"
#include "server/app/CQVAutoSaveParams.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVScriptGlobals.h"

class C2DA;
class CBaseExoApp;
class CGameObjectTable;
class CQVSArea;
class CQVSClient;
class CQVSCreature;
class CQVSSysAdmin;
struct CAppLoadRequest;
class CNetLayer;
class CQVSAIMaster;
class CQVSFactionRegistry;
class CQVSMessage;
class CQVSModule;
class CQVSPlayer;
class CQVServerInfo;
class CQVTlkTable;
class CQVVirtualMachineCommands;
class CQVWorldClock;
class CScriptVirtualMachine;

class CServerAppCore {
public:
    // Pause bits: the effect pause and the player's pause.
    static constexpr std::uint8_t kEffectPause = 1;
    static constexpr std::uint8_t kPlayerPause = 2;
    // The first shutdown notice comes this long before the end.
    static constexpr std::uint64_t kShutdownDelay = 180000000;
    // Milliseconds of play after which an interval autosave is due.
    static constexpr std::uint32_t kAutoSaveIntervalMs = 900000;
    // Selectors of FindClientByPlayerId.
    static constexpr std::int32_t kPlayersOnlySelector = 1;
    static constexpr std::int32_t kSysAdminsOnlySelector = 2;
    // The game-state values of gameState.
    static constexpr std::uint16_t kNoModule = 0;
    static constexpr std::uint16_t kModuleLoaded = 1;
    static constexpr std::uint16_t kModuleRunning = 2;

    // Registers the core as the program's server core and makes its AI
    // master, main clock and object table; touches no disk.
    CServerAppCore();
    ~CServerAppCore();
    CServerAppCore(const CServerAppCore&) = delete;
    CServerAppCore& operator=(const CServerAppCore&) = delete;

    // Builds the owned objects; receiver is the server application, which
    // receives the transport's records.
    void StartUp(CBaseExoApp* receiver);
    // Starts accepting connections under the session name "Server" and sets
    // the session's options.
    void StartServerSession();
    // Enters the global-variable catalogue "globalcat" into globals; returns 1.
    std::int32_t LoadGlobalsCatalogue();
    void PrepareShutdown() {}
    // Deletes what StartUp made and removes the game folders.
    void TearDown();

    // One server frame; always 0.
    std::int32_t RunTick();
    // The host's load or save request is running.
    bool IsRequestActive() const;
    // Starts the shutdown countdown, telling the players when notify is set
    // and notices are on.
    void StartShutdown(bool notify, bool recordAll);
    // Set when the countdown ran out with nobody left to tell: the host
    // stops the server after the tick.
    bool IsStopRequested() const { return m_stopRequested; }

    // World clocks and pause.
    CQVWorldClock* GetClockForObject(ObjectId id) const;
    void ChangePauseBit(std::uint8_t bit, bool on);
    void TogglePause(std::uint8_t bit);
    bool IsPaused(std::uint8_t bit) const { return (pauseBits & bit) != 0; }
    // 2 with the player's pause, else 1 with the effect pause, else 0.
    std::int32_t GetPauseMode() const;
    void AddPauseExemptObject(ObjectId id, std::uint8_t bit);
    void RemovePauseExemptObject(ObjectId id, std::uint8_t bit);
    // The exempt list of the active pause; null without a pause.
    const std::vector<ObjectId>* GetActivePauseExemptList() const;
    // Hands each exempt object of the bit the time of the clock that runs
    // it now.
    void ResyncPausedObjects(std::uint8_t bit);

    // Players. A joined connection gets a player record; one that leaves
    // loses it.
    void HandlePlayerConnection(std::uint32_t playerId, std::int32_t event);
    CQVSPlayer* FindPlayer(std::uint32_t playerId) const;
    // The controlled object of the local (first) player; invalid when none.
    ObjectId GetPlayerCreatureId() const;
    // The player controlling the local player's creature; null when none.
    CQVSPlayer* FindLocalPlayer() const;
    const std::list<std::unique_ptr<CQVSPlayer>>& GetPlayers() const { return m_players; }

    // Connections and look-ups over them. Selector 0 searches the players
    // then the administrators, 1 the players only, 2 the administrators
    // only.
    CQVSClient* FindClientByPlayerId(std::uint32_t playerId, std::int32_t selector) const;
    // The player controlling the object; null for the invalid id.
    CQVSPlayer* FindPlayerByObjectId(ObjectId id) const;
    // 0 when no player has the id.
    std::int32_t GetPlayerLanguage(std::uint32_t playerId) const;
    // Walk the players' controlled objects with a cursor the core keeps;
    // kInvalidObjectId at the end.
    ObjectId GetFirstPlayerObjectId();
    ObjectId GetNextPlayerObjectId();
    // The same walk giving each player's character (the creature made for
    // the player); kInvalidObjectId at the end and before any first call.
    ObjectId GetFirstPlayerCharacter();
    ObjectId GetNextPlayerCharacter();
    // A player asking for the characters it may choose: answered at once
    // while a module is loaded or running, else kept (each id once) until
    // the next module has loaded. False when an answer could not be sent.
    bool AddWaitingPlayer(std::uint32_t playerId);
    const std::vector<std::uint32_t>& GetWaitingPlayers() const { return m_waitingPlayers; }
    const std::list<std::unique_ptr<CQVSSysAdmin>>& GetSysAdmins() const { return m_admins; }
    // The connection listing: administrators, players and the total.
    CExoText GetStatusText() const;

    // The area of the id, keeping the last one found; null when the id
    // names no area.
    CQVSArea* FindArea(ObjectId id);
    // Forgets the kept area; an area going away calls it.
    void ResetAreaCache();

    // Records from the transport: administration text from an
    // administrator, game messages from a player.
    std::int32_t HandleNetMessage(std::uint32_t playerId, const std::uint8_t* record, std::uint32_t length,
                                  std::int32_t ignore);
    // One administration command line (the text after the 's'); true when
    // a command was carried out (CServerAppCore_Admin.cpp).
    bool ParseAdminCommand(std::uint32_t playerId, const char* text, std::uint32_t length);
    // Option lines "Category.Option value", one after another when the
    // value holds line breaks; each set option is told to every
    // administrator. True when one was set.
    bool SetAdminOptions(const std::string& text);

    // Saves and module changes the tick performs (CServerAppCore_Save.cpp).
    // Prepares the save folder "SAVES:%06d - %s" and raises the host's save
    // request, which the next tick performs; false when it was not raised.
    bool SaveGame(std::uint32_t number, const CExoText& name, CQVSPlayer* player);
    // The save request's one tick.
    void PerformSave(CAppLoadRequest& request);
    // Writes the running module's state into the game in progress; 1.
    std::int32_t SaveModuleState();
    // Leaves the running module for the named one: its exit scripts, the
    // players' creatures kept for the next module, then the load; false
    // when refused.
    bool ChangeModule(const CExoText& name);
    bool ResumeModuleChange(const CExoText& name);
    void RunAreaExitScripts();
    // Writes the players' creatures into "TEMP:pifo"; true when one was
    // written.
    bool SavePlayerCreatures();
    // A change that resumes a saved game: the players, those already here
    // and those who join while it runs, take in order the entries of the
    // "TEMP:pifo" the save carried over; true when it holds one.
    bool TakeCarriedPlayerCreatures();
    // The next carried entry for a player who joins while the change runs.
    void GiveCarriedEntry(CQVSPlayer& player);
    // Writes or sends the players' characters by the kind of each; 1.
    std::int32_t SavePlayerCharacters();
    // Save and module names from outside become parts of folder and file
    // names: a save name is 1 to 64 characters with no path separator, ':',
    // ".." or control character; a module name is a plain resource name of
    // 1 to 16 letters, digits, '_' or '-'.
    static bool IsSafeGameName(const CExoText& name);
    static bool IsPlainModuleName(const CExoText& name);
    // The modules an administrator may load: the module archives of
    // "MODULES:", then the single-file modules of "ZBMFILES:", each by name.
    struct ListedModule {
        std::string name;
        std::string folder;
    };
    static std::vector<ListedModule> ListModules();
    // A save's folder below "SAVES:": "%06d - %s" of the number and name, or
    // the name alone for number -1.
    static CExoText SaveFolderOf(std::int32_t number, const CExoText& name);
    // A save's reminder texts (CServerAppCore_Reminders.cpp). A line of the
    // reminder file is a format only when its conversions are exactly the
    // kinds given, in order ('d' an integer, also written %i; 's' a text),
    // each with at most three digits of width and of precision; "%%" is
    // text. The formatted text is cut at 255 characters; a refused format,
    // and conversions other than "d", "s" and "sdd", give the empty text.
    static bool IsReminderFormat(std::string_view format, std::string_view conversions);
    static CExoText FormatReminder(const std::string& format, std::string_view conversions, const char* text,
                                   std::int32_t first, std::int32_t second);
    // Sets saveSpaceNeeded from the files of the game in progress: 3,750,000
    // bytes when it is empty; a load of another kind than a saved module
    // adds one module's state.
    void EstimateSaveSize(std::uint16_t resourceType);
    // Bytes a save is expected to need.
    std::uint64_t saveSpaceNeeded = 0;
    // The module-entry autosave "SAVES:000001 - AUTOSAVE" of a module change,
    // with what resumes the game at the new module's entry; false when it
    // could not be written whole (the old autosave then stays).
    bool AutoSaveOnModuleEntry(const CExoText& newModule, const C2DA* table);
    // The "modulesave" table's steering of a module change: the saved state
    // of the entered module's save group deleted, and whether entering
    // makes an autosave (a missing cell: yes).
    void DeleteSaveGroup(const CExoText& name, const C2DA* table);
    bool ShouldAutoSaveOnEnter(const CExoText& name, const C2DA* table);
    // A saved game: its party table and global variables, then its module;
    // number -1 takes the name as the folder (CServerAppCore_Players.cpp).
    bool LoadGame(std::int32_t number, const CExoText& saveName, const CExoText& moduleName, CQVSPlayer* player);

    // Player admission (CServerAppCore_Players.cpp). The player's creature,
    // made when it has none, is told its area and set to enter at the
    // module's entry; false without a module or message object.
    bool EnterArea(CQVSPlayer& player);
    // The player enters the game: the module hears of it (and of a dead
    // creature's death); 1.
    std::int32_t EnterPlayerIntoGame(CQVSPlayer& player, std::int32_t recreate);
    // A player's character reaching the server, by the "Login" kind: 1 and
    // 19 (and any other kind) carry a character file, 2 names a character
    // file, 14 an entry of the module's player list, 15 asks for the
    // creature kept in "TEMP:pifo" and 17 names a file of the player's own
    // folder of the server vault. A player that already controls a creature
    // keeps it. False when an uploaded file cannot be kept in "TEMP:".
    bool ReceiveCharacter(std::int32_t kind, CQVSPlayer& player, const CExoText& resName, const std::uint8_t* data,
                          std::uint32_t length);
    // The first player whose creature's first name is the text; the invalid
    // id when none.
    std::uint32_t FindPlayerIdByName(const CExoText& name) const;
    // Sets the player's creature down in the module's area at the next
    // module's waypoint or its saved place, then the party round it.
    void PlacePlayer(CQVSPlayer& player);

    // Module loads. LoadModule finds the module's archive and raises the
    // host's load request, which the following ticks perform: the copy and
    // the module information, one area per tick, then the end of the load.
    bool LoadModule(const CExoText& name, CQVSPlayer* player);
    // Where the module's archive is: its saved state, a single-file module,
    // the modules folder or a content slot's; the archive's aliased name and
    // its resource type, 0 (and the empty name) when there is none.
    std::uint16_t FindModuleArchive(const CExoText& name, CExoText& archive) const;
    // 1 for the empty name and for a module whose archive is found, else 0.
    std::int32_t LookUpModuleFile(const CExoText& name) const;
    // Takes the module and everything of its world away; 1.
    std::int32_t UnloadModule();
    // An object the object table refused (no id of its range left, a saved
    // counter at its end) is kept here and goes with the module's objects;
    // it forgets itself as it goes before.
    void KeepUnfiledObject(CGameObject* object);
    void ForgetUnfiledObject(const CGameObject* object);
    // Starts the loaded module; false unless one is loaded and waiting.
    bool RunModule();
    // The "modulesave" table keeps the module's state in saves (missing
    // table, row or cell: yes).
    bool IsModuleIncludedInSave(const CExoText& name) const;
    // Copies a file in 1,024-byte chunks; false when either file cannot be
    // opened or a write fails.
    static bool CopyFile(const CExoText& from, const CExoText& to);
    // The running module's name, kept in the server information; empty
    // without a module.
    CExoText GetModuleName() const;
    // The date, day and time the next module continues from.
    using ModuleDate = CQVModuleDate;
    ModuleDate nextModuleDate;
    std::uint32_t nextModuleTimeOfDay = 0;
    std::uint32_t nextModuleDay = 0;
    // Set while a module load or change runs: a second one waits.
    std::int32_t loadingFlag = 0;
    std::int32_t moduleChangePending = 0;
    CExoText nextModuleName;
    CExoText nextModuleWaypoint;
    std::int32_t transitionNoticePending = 0;
    std::int32_t playerPlacementFlag = 0;
    // Set for the next module change: it resumes a saved game, whose
    // "TEMP:pifo" holds the players' creatures; the change clears it.
    std::int32_t loadingFromSave = 0;
    // The carried-over entries of the resumed save's "TEMP:pifo" and the
    // next one a player takes; none once its module runs.
    std::int32_t carriedEntries = 0;
    std::int32_t nextCarriedEntry = 0;
    // The client's load flag: 1 starts a loaded module at its own
    // calendar date, 0 at the date carried over from the last module.
    std::int32_t newGameLoad = 1;
    std::int32_t scriptValue = 0;
    CExoText saveGameName;
    CExoText pendingDialogName;
    std::int32_t dialogEventFlag = 0;
    std::int32_t dialogEventValue = 0;

    CQVWorldClock* GetMainClock() const { return mainClock.get(); }
    CQVWorldClock* GetClock2() const { return m_clock2.get(); }
    CQVWorldClock* GetClock3() const { return m_clock3.get(); }
    CNetLayer* GetNetLayer() const { return m_netLayer.get(); }
    CQVSMessage* GetMessageObject() const { return m_messageObject.get(); }
    CQVSAIMaster* GetAIMaster() const { return aiMaster.get(); }
    CQVServerInfo* GetServerInfo() const { return m_serverInfo.get(); }
    CGameObjectTable* GetObjectTable() const { return objectTable.get(); }
    CQVSFactionRegistry* GetFactionRegistry() const { return m_factions.get(); }
    CQVVirtualMachineCommands* GetCommandSet() const { return m_commandSet.get(); }
    CQVSPartyState& GetPartyState() { return m_party; }
    // The player's object updates, at most once every 200 ms unless forced,
    // and the object it controls once that stands in an area; now is the
    // real time in microseconds (0 with force: read it here). Nothing for a
    // player not yet in the game.
    void UpdatePlayer(CQVSPlayer& player, std::int32_t force, std::uint64_t now);
    // UpdatePlayer for every player at the current real time.
    void UpdateAllPlayers(std::int32_t force);
    // The tick's party recovery: downed members get up again after five
    // seconds with no hostile watching, far members return to their
    // formation spots; a party whose every member is down shows its death.
    void RecoverDownedParty();
    const std::vector<std::uint32_t>& GetShutdownNotified() const { return m_shutdownNotified; }

    std::uint16_t gameState = kNoModule;
    std::uint8_t pauseBits = 0;
    // Set by the client's debug message; the action runner's limit warnings
    // go out only while it is on.
    std::int32_t debugMode = 0;
    // The cheat that keeps every object from taking damage.
    std::int32_t noDamage = 0;
    // The switch the debugging cheats need; off at start.
    std::int32_t cheatsEnabled = 0;
    // The debug switch of the creatures' AI ticks (cheat minor 22): while 1
    // each creature counts its debug timer down.
    std::int32_t aiDebugSwitch = 0;
    std::uint64_t shutdownRemaining = 0;
    std::uint64_t shutdownStamp = 0;
    std::uint64_t shutdownDelay = 0;
    std::int32_t autoSaveRequested = 0;
    std::int32_t saveCharactersRequested = 0;
    std::uint32_t recoveryLastMs = 0;
    std::uint32_t hostileScanMs = 0;
    std::uint32_t reviveMs = 0;
    std::uint32_t autoSaveElapsedMs = 0;
    std::uint32_t autoSaveLastMs = 0;
    std::int32_t autoSaveDue = 0;
    // Made with the core, so that objects and events can be handled before
    // start-up; the AI master and the clock outlive the object table, whose
    // objects withdraw from the one and read the other as they go.
    std::unique_ptr<CQVSAIMaster> aiMaster;
    std::unique_ptr<CQVWorldClock> mainClock;
    std::unique_ptr<CGameObjectTable> objectTable;
    // The running module; its areas leave the object table as it goes, so
    // it is released before the table.
    std::unique_ptr<CQVSModule> module;
    // The campaign's global script variables.
    CQVScriptGlobals globals;

private:
    void AdvanceClocks();
    void CountDownShutdown();
    void ServiceRequest();
    // Reveals the explored map round each party member and moves its
    // marker.
    void RevealMapAroundParty();
    // Tick steps: a module change asked for, carried out unless the client
    // holds the game back; a script's autosave once the player's creature
    // stands in the world.
    void ChangeModuleWhenPending();
    void AutoSaveWhenRequested();
    void RecordNotifiedPlayer(std::uint32_t playerId);
    void MakeGameFolders();
    void DeleteGameFolders();
    std::vector<ObjectId>& ExemptList(std::uint8_t bit);
    // The load request's stages, one a tick, the players told of each step
    // done, and the end of a failed load.
    void RunLoadStage(CAppLoadRequest& request);
    void SendLoadProgress(const CAppLoadRequest& request);
    void FailLoad(CAppLoadRequest& request, std::int32_t code);
    // Status answers to every administrator.
    void SendStatusToAdmins();
    // The uploaded character file written whole as "TEMP:temp_char".
    static bool KeepUploadedCharacter(const std::uint8_t* data, std::uint32_t length);
    // One message to every player.
    void SendToPlayers(const std::function<void(CQVSMessage&, std::uint32_t)>& send) const;
    // A save's parts: the save information (resume is null for an ordinary
    // save; the autosave moves the load bar on within the share of the
    // load's first stage), the archive of the game in progress with the
    // load bar from base over span as its files go in, the creatures whose
    // portraits the save lists by party index, and the autosave's resume
    // values.
    bool WriteSaveInfo(const CExoText& folder, const CExoText& areaName, const CExoText& lastModule,
                       const CQVAutoSaveParams* resume, std::int32_t stageShare = 0);
    static bool PackGameInProgress(const CExoText& archivePath, std::int32_t base, std::int32_t span);
    std::vector<ObjectId> GetPartyPortraitCreatures() const;
    CQVAutoSaveParams MakeAutoSaveParams(const CExoText& newModule) const;
    // The creature of the local player; null when none.
    CQVSCreature* FindLocalPlayerCreature() const;
    // Replaces the device's reminders with the texts of this save, unless
    // the local player's creature is past level 14.
    void ScheduleSaveReminders();

    std::unique_ptr<CQVServerInfo> m_serverInfo;
    std::unique_ptr<CQVVirtualMachineCommands> m_commandSet;
    std::unique_ptr<CQVSMessage> m_messageObject;
    std::vector<std::uint32_t> m_shutdownNotified;
    std::unique_ptr<CNetLayer> m_netLayer;
    std::unique_ptr<CQVWorldClock> m_clock2;
    std::unique_ptr<CQVWorldClock> m_clock3;
    std::unique_ptr<CQVSFactionRegistry> m_factions;
    std::list<std::unique_ptr<CQVSPlayer>> m_players;
    std::list<std::unique_ptr<CQVSSysAdmin>> m_admins;
    // The player GetNextPlayerObjectId answers next; end() when done.
    std::list<std::unique_ptr<CQVSPlayer>>::iterator m_playerCursor = m_players.end();
    // The player the cursor stands on, which it then passes; null at the end.
    const CQVSPlayer* StepPlayerCursor();
    std::vector<std::uint32_t> m_waitingPlayers;
    std::vector<CGameObject*> m_unfiledObjects;
    void DeleteUnfiledObjects();
    ObjectId m_cachedAreaId = kInvalidObjectId;
    CQVSArea* m_cachedArea = nullptr;
    std::vector<ObjectId> m_pause2Exempt;
    std::vector<ObjectId> m_pause1Exempt;
    std::unique_ptr<CScriptVirtualMachine> m_machine;
    // The talk table start-up made because the client had none.
    std::unique_ptr<CQVTlkTable> m_talkTable;
    CQVSPartyState m_party;
    bool m_stopRequested = false;
};

// The program's server core; null when none exists.
CServerAppCore* GetServerAppCore();
// The archive writer's progress while a save packs the game in progress:
// the load bar at base + index / count x span (base and span point at
// 32-bit integers), then one loading frame.
void SaveProgressCallback(int index, int count, void* base, void* span);
// The player controlling the object in the program's server core; null
// when no core exists, for the invalid id and when no player controls it.
CQVSPlayer* FindPlayerControlling(ObjectId object);

// Splits an option line into category, option and value: 0 when it is no
// option line, 1 with a category only, 2 with an option, 3 with a value.
std::int32_t SplitAdminOption(const std::string& text, std::string& category, std::string& option,
                              std::string& value);
