// The server application: the game simulation. Created by the application
// host when a game starts or loads and deleted when it ends; the frame loop
// runs one server tick per frame while it exists. The one server of the
// program publishes itself as it is made (GetServerExoApp), so that server
// objects reach the object table, the AI master and the clocks.
//
// A thin facade: every operation forwards to the server core it owns or
// reads one of the core's members.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "net/CBaseExoApp.h"
#include "game/CGameObject.h"

class CExoLocText;
class CGameObjectTable;
class CQVSAIMaster;
class CQVSClient;
class CQVSMessage;
class CQVSModule;
class CQVSPartyState;
class CQVParty;
class CQVSPathSearch;
class CQVSPlayer;
class CQVScriptGlobals;
class CQVSFactionRegistry;
class CQVServerInfo;
class CQVSObject;
class CQVSPartyState;
class CQVSSysAdmin;
class CQVWorldClock;
class CServerAppCore;
class CResName;

class CServerExoApp : public CBaseExoApp {
public:
    // Selectors of FindClientByPlayerId.
    static constexpr std::int32_t kAnyClient = 0;
    static constexpr std::int32_t kPlayersOnly = 1;
    static constexpr std::int32_t kSysAdminsOnly = 2;

    CServerExoApp();
    ~CServerExoApp() override;
    CServerExoApp(const CServerExoApp&) = delete;
    CServerExoApp& operator=(const CServerExoApp&) = delete;

    // Start-up of the core, right after construction.
    void StartUp();
    // Loads the global-variable catalogue "globalcat"; returns 1.
    std::int32_t LoadGlobalCatalogue();
    // Called first when the game stops; nothing to do.
    void PrepareStop();
    // Tear-down of the core before deletion.
    void TearDown();

    // One server tick; non-zero asks the program to quit.
    std::int32_t RunTick();
    // A save into "SAVES:" under the number and name, made at the next
    // tick; 1 when the save was asked for.
    std::int32_t SaveGame(std::int32_t slot, const CExoText& name, CQVSClient* player,
                          std::int32_t flag);
    // A saved game (number -1: the name is the folder) and its module.
    bool LoadGame(std::int32_t number, const CExoText& saveName, const CExoText& moduleName, CQVSClient* player);
    // Freezes the clocks and loads the module in place of the running one.
    bool EndGameAndLoadModule(const CExoText& name);
    // Leaves the running module, if any, for the named one, the players'
    // creatures carried over; false when refused.
    bool ChangeModule(const CExoText& name);
    // The next module change resumes a saved game: its creatures come from
    // the carried-over "TEMP:pifo".
    void SetLoadingFromSave(std::int32_t flag);
    // Reads the script globals from the resource "GLOBALVARS".
    bool LoadGlobalVariables();

    // Player admission, forwarded to the core: the player's creature made
    // and told its area, set down in it, and the player entered into the
    // game; DropPlayers starts the shutdown that drops them.
    bool CreatePlayerCreature(CQVSPlayer* player);
    void PlacePlayer(CQVSPlayer* player);
    std::int32_t StartPlayerCharacter(CQVSPlayer* player, std::int32_t reload);
    void DropPlayers(std::int32_t notify, std::int32_t recordAll);
    // Writes the player's character file; false when it was not written.
    bool SaveCharacter(CQVSPlayer* player);

    // What the host and the transport ask of either application.
    CNetLayer* GetNetLayer() const override;
    // Administration text ('s') from an administrator goes to the core's
    // command parser; game messages ('p') from a player to the game message
    // handler. 1, or 0 for a message of another session.
    std::int32_t HandleMessage(std::uint32_t playerId, const std::uint8_t* payload,
                               std::uint32_t length, std::int32_t sessionFlag) override;
    void HandlePlayerConnection(std::uint32_t playerId, std::int32_t event) override;
    // Updates a second the client may expect: always 100.
    float GetUpdateRate() const override { return 100.0f; }
    // The host's load or save request is running.
    bool IsReady() const override;
    void EndGame() override {}
    // The host's start time.
    std::uint32_t GetStartTicks() const override;
    void SetClientFlag(std::uint32_t) override {}
    // The running module's description; null without a module.
    const CExoLocText* GetModuleDescription() const override;

    // Objects held by the core.
    CGameObjectTable* GetObjectTable() const;
    CQVSAIMaster* GetAIMaster() const;
    CQVSMessage* GetMessageObject() const;
    CQVServerInfo* GetServerOptions() const;
    CQVSFactionRegistry* GetFactionRegistry() const;
    // The campaign's global script variables.
    CQVScriptGlobals* GetScriptGlobals() const;
    CQVWorldClock* GetMainClock() const;
    CQVWorldClock* GetPauseClock1() const;
    CQVWorldClock* GetPauseClock2() const;
    const std::list<std::unique_ptr<CQVSPlayer>>& GetPlayers() const;
    const std::list<std::unique_ptr<CQVSSysAdmin>>& GetSysAdmins() const;

    // Object look-ups: null when the id names no object of that kind.
    CGameObject* FindGameObject(ObjectId id) const;
    CQVSObject* FindServerObject(ObjectId id) const;
    // Areas are asked for over and over by movement and perception; the
    // core keeps the last one found.
    CQVSArea* FindArea(ObjectId id) const;
    CQVSCreature* FindCreature(ObjectId id) const;
    CQVSItem* FindItem(ObjectId id) const;
    CQVSTrigger* FindTrigger(ObjectId id) const;
    CQVSPlaceable* FindPlaceable(ObjectId id) const;
    CQVSDoor* FindDoor(ObjectId id) const;
    CQVSAreaOfEffectObject* FindAreaOfEffect(ObjectId id) const;
    CQVSWaypoint* FindWaypoint(ObjectId id) const;
    CQVSEncounter* FindEncounter(ObjectId id) const;
    CQVSStore* FindStore(ObjectId id) const;
    CQVSSoundObject* FindSoundObject(ObjectId id) const;
    // The area destructor forgets the cached area.
    void ResetAreaCache();
    // The server object behind a client object's id: bit 31 cleared.
    static ObjectId ServerIdFromClientId(ObjectId id) { return id & 0x7FFFFFFF; }
    // The conversation panel's skip: the server object ends its current
    // line at its conversation's next update; nothing for an id without an
    // object or a conversation.
    void RequestConversationSkip(ObjectId serverId);

    // Players and connections.
    CQVSPlayer* FindPlayerByObjectId(ObjectId id) const;
    CQVSClient* FindClientByPlayerId(std::uint32_t playerId, std::int32_t selector);
    ObjectId GetPlayerCreatureId();
    std::int32_t GetPlayerLanguage(std::uint32_t playerId) const;
    // The module's language when a text is chosen for a player: always 0.
    static std::int32_t ReturnFalse() { return 0; }
    // Walk the players' controlled objects; kInvalidObjectId at the end.
    ObjectId GetFirstPlayerObjectId();
    ObjectId GetNextPlayerObjectId();
    // Walk the players' characters; kInvalidObjectId at the end and when no
    // walk runs.
    ObjectId GetFirstPlayerCharacter();
    ObjectId GetNextPlayerCharacter();
    // A player waiting for the module to finish loading.
    void AddPendingPlayerId(std::uint32_t playerId);
    // The next tick writes the connected players' character files.
    void RequestCharacterSave();
    // The connection listing of the administrator's player list answer.
    CExoText GetConnectionStatusText() const;

    // Whether the creature belongs to the player's party: the player's own
    // creature, an active companion or a member of the client's formation.
    bool IsPartyMember(ObjectId id);
    // The party and campaign state the core holds.
    CQVSPartyState& GetPartyState() const;
    // The lead of the client's party formation passes to a member: the
    // selector is a member's place (1 to count-1), -2 the next member (each
    // moving up one place, the leader going last) or -3 the first player
    // character among the leader and the next two. The party state and the
    // player then follow the leader, whose creature the player now
    // controls. False when the leader stayed.
    static constexpr std::int32_t kNextFormationMember = -2;
    static constexpr std::int32_t kFirstPlayerCharacterMember = -3;
    bool HandFormationLeadership(CQVParty& formation, std::int32_t selector);
    // The place of the first player character among the formation's leader
    // and next two members; -1 when none is.
    static std::int32_t FirstPlayerCharacterMember(const CQVParty& formation);

    // The running module; null when none is loaded.
    CQVSModule* GetModule() const;
    CQVSModule* GetCurrentModule() const { return GetModule(); }
    // The running module's name; empty without one.
    CExoText GetModuleName() const;
    std::int32_t GetSessionState() const;
    // The switch the debugging cheats need (the server core's; off at
    // start).
    std::int32_t GetCheatsEnabled() const;
    void SetCheatsEnabled(std::int32_t enabled);
    // Module loads: the named module is found and loaded over the next
    // ticks; unloading resets the world.
    bool LoadModule(const CExoText& name);
    // 1 for the empty name and for a module whose archive is found, else 0.
    std::int32_t LookUpModuleFile(const CExoText& name) const;
    std::int32_t UnloadModule();
    bool RunModule();
    bool IsModuleLoadInProgress() const;
    void SetModuleLoadInProgress(std::int32_t flag);
    // Set while an area's enter script runs for a placed player.
    std::int32_t GetPlayerPlacementFlag() const;
    void SetPlayerPlacementFlag(std::int32_t flag);
    // A module change asked for: the next tick loads the named module and
    // places the players at the waypoint.
    void SetModuleChangePending(std::int32_t pending);
    std::int32_t IsModuleChangePending() const;
    void SetNextModuleName(const CExoText& name);
    const CExoText& GetNextModuleName() const;
    void SetNextModuleWaypoint(const CExoText& waypoint);
    const CExoText& GetNextModuleWaypoint() const;
    // The calendar date and clock time the next module continues from.
    void SetSavedCalendar(std::uint32_t year, std::uint8_t month, std::uint8_t day, std::uint8_t hour,
                          std::uint16_t minute, std::uint16_t second, std::uint16_t millisecond);
    void GetSavedCalendar(std::uint32_t& year, std::uint8_t& month, std::uint8_t& day, std::uint8_t& hour,
                          std::uint16_t& minute, std::uint16_t& second, std::uint16_t& millisecond) const;
    void SetSavedPauseDay(std::uint32_t day);
    std::uint32_t GetSavedPauseDay() const;
    void SetSavedPauseTime(std::uint32_t time);
    std::uint32_t GetSavedPauseTime() const;
    void RequestAutoSave();
    bool IsAutoSaveRequested() const;
    void SetSaveGameName(const CExoText& name);
    void SetModuleTransitionFlag(std::int32_t flag);
    // The conversation an object event is about to start, and the dialogue
    // event's flag and value.
    void SetPendingDialogName(const CExoText& name);
    const CExoText& GetPendingDialogName() const;
    void SetDialogEventFlag(std::int32_t value);
    std::int32_t GetDialogEventFlag() const;
    void SetDialogEventValue(std::int32_t value);
    std::int32_t GetDialogEventValue() const;
    std::int32_t GetScriptValue() const;
    void SetScriptValue(std::int32_t value);
    std::int32_t GetDebugOptions() const;
    void SetDebugOptions(std::int32_t value);
    // The debug mode the client's debug message switches.
    bool IsDebugMode() const;
    // While on, damage effects deal nothing.
    bool IsNoDamageOn() const;
    void SetNoDamage(std::int32_t value);

    // Pause and clocks. Flag bit 2 (value 2) names the player's pause, bit
    // 1 the effect pause.
    bool IsPaused(std::uint8_t bit) const;
    void ChangePauseBit(std::uint8_t bit, bool on);
    void TogglePause(std::uint8_t bit);
    // 2 with the player's pause, else 1 with the effect pause, else 0.
    std::int32_t GetActivePauseKind() const;
    // Adds the id to the player's pause list when the flags hold bit 2,
    // else to the effect pause list when they hold bit 1.
    void AddToPauseList(ObjectId id, std::uint8_t flags);
    // Removes the id from the effect pause list when the flags hold bit 1,
    // else from the player's pause list when they hold bit 2.
    void RemoveFromPauseList(ObjectId id, std::uint8_t flags);
    const std::vector<ObjectId>* GetActivePauseList() const;
    // The clock that runs the object: the main clock, or during a pause
    // the clock of the pause the object is exempt from.
    CQVWorldClock* GetClockForObject(const CQVSObject* object) const;
    CQVWorldClock* GetClockForObject(ObjectId id) const;

    // Creatures and the world.
    // The faction of a creature; false for other objects.
    bool GetObjectFactionId(ObjectId id, std::int32_t& faction) const;
    // The creature behind a client id has queued actions.
    bool HasQueuedActions(ObjectId clientId) const;
    // Moves the creature behind a client id.
    void SetCreaturePosition(ObjectId clientId, const Vector& position, const Vector& orientation);
    // Whether the creature can stand at the point of its area; false for
    // other objects.
    bool CanCreatureStandAt(ObjectId id, const Vector& point);
    // A free standing spot for the creature near the point within the
    // radius, written to out; false for other objects or when none.
    bool FindPlacementNear(Vector& out, ObjectId id, std::int32_t reachable, const Vector& point, float radius);
    // Queries of the current module's area: the point at the floor height
    // under it (the zero vector without an area), the index of the room
    // under it (-1 for none) and the floor's normal there ((0, 0, 1) for
    // none).
    Vector QueryAreaPoint(const Vector& point) const;
    // Path queries (CServerExoApp_Paths.cpp). The walking state of the
    // creature behind a client id; null when none.
    CQVSPathSearch* GetCreaturePathState(ObjectId clientId) const;
    // The straight walk of the creature behind a client id in the current
    // area (1 reached, 0 no room, -1 wall, -2 object, -3 creature or no
    // fit); 0 without area or creature.
    std::int32_t FindPathForCreature(ObjectId clientId, const Vector& from, const Vector& to);
    // The end moved back in front of the first creature of the current
    // area the segment meets; the end unchanged without an area.
    Vector ClipSegmentByCreatures(const Vector& from, const Vector& to) const;
    // A walk of the creature behind a client id toward the point, stopping
    // short of the creatures in the way; false without creature or area.
    bool QueueCreatureMove(ObjectId clientId, const Vector& from, const Vector& to);
    std::int32_t FindRoomAt(const Vector& point) const;
    Vector GetFloorNormal(const Vector& point) const;
    // The difficulty table's value in the column for the current level.
    std::int32_t GetDifficultyRuleValue(std::int32_t column) const;

    // Creature operations of the client and the GUI (CServerExoApp_Creatures.cpp).
    // The creature behind a client id has fewer hit points than the
    // rules' injured share of its maximum; false for no creature.
    bool IsCreatureHealthLow(ObjectId clientId) const;
    // Stops the creature: its queue cleared, its round's scheduled actions
    // freed and every attack target forgotten.
    void HaltCreature(ObjectId id);
    // Frees the scheduled actions of the creature's combat round.
    void FlushCreatureCombatActions(ObjectId id);
    // Makes an item from the "UTI " template and gives it to the creature;
    // false when the object is no creature or the template cannot be read.
    bool GiveItemFromTemplate(ObjectId id, const CResName& templateName);
    // A client move of the creature (client id) from one point to another:
    // the triggers and areas of effect of its area whose outline the step
    // crosses or that hold its end get their enter and exit events.
    void UpdateCreatureCrossings(ObjectId clientCreatureId, const Vector& from, const Vector& to);
    // The conversation panel's skip: the object's current conversation
    // line ends its timed wait at the next update.
    void SetObjectSkipFlag(ObjectId id);
    // The object a player controls whose creature's full name is the text;
    // the invalid id when none.
    ObjectId FindPlayerCreatureByName(const CExoText& name) const;
    // 1 for an empty name; else 1 when saves keep the module and the game
    // in progress holds a saved copy of it.
    std::int32_t HasSavedModuleState(const CExoText& name) const;

    // The countdown of a shutdown ran out: the host deletes the server.
    bool IsStopRequested() const;

    CServerAppCore* GetCore() const { return m_core.get(); }
    std::uint32_t GetTickCount() const { return m_ticks; }

private:
    std::unique_ptr<CServerAppCore> m_core;
    std::uint32_t m_ticks = 0;
};

// The running server; null when no game runs.
CServerExoApp* GetServerExoApp();

// Look-ups through the running server, for code that may run without one:
// each answers null when no game runs.
CQVSObject* FindServerObject(ObjectId id);
CQVSCreature* FindServerCreature(ObjectId id);
CQVSItem* FindServerItem(ObjectId id);
CQVSArea* FindServerArea(ObjectId id);
CQVSAIMaster* GetServerAIMaster();
CQVSModule* GetServerModule();
CQVSMessage* GetServerMessages();
