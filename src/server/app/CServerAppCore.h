// The server application's core: the game world of one game behind
// CServerExoApp. Start-up builds, in order, the faction registry, the three
// world clocks, the object table, the transport, the server information,
// the message object, the AI master, the game folders, the talk table when
// the client made none, and the script machine with the engine commands;
// the tick runs the world once a frame; tear-down removes it all again.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVScriptGlobals.h"

class CBaseExoApp;
class CGameObjectTable;
class CNetLayer;
class CQVSAIMaster;
class CQVSFactionTable;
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

    CQVWorldClock* GetMainClock() const { return mainClock.get(); }
    CQVWorldClock* GetClock2() const { return m_clock2.get(); }
    CQVWorldClock* GetClock3() const { return m_clock3.get(); }
    CNetLayer* GetNetLayer() const { return m_netLayer.get(); }
    CQVSMessage* GetMessageObject() const { return m_messageObject.get(); }
    CQVSAIMaster* GetAIMaster() const { return aiMaster.get(); }
    CQVServerInfo* GetServerInfo() const { return m_serverInfo.get(); }
    CGameObjectTable* GetObjectTable() const { return objectTable.get(); }
    CQVSFactionTable* GetFactionTable() const { return m_factions.get(); }
    CQVVirtualMachineCommands* GetCommandSet() const { return m_commandSet.get(); }
    CQVSPartyState& GetPartyState() { return m_party; }
    const std::vector<std::uint32_t>& GetShutdownNotified() const { return m_shutdownNotified; }

    std::uint16_t gameState = kNoModule;
    std::uint8_t pauseBits = 0;
    // Set by the client's debug message; the action runner's limit warnings
    // go out only while it is on.
    std::int32_t debugMode = 0;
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
    void RecordNotifiedPlayer(std::uint32_t playerId);
    void NotifyClientOfPause(std::uint8_t bit, bool on);
    void MakeGameFolders();
    void DeleteGameFolders();
    std::vector<ObjectId>& ExemptList(std::uint8_t bit);

    std::unique_ptr<CQVServerInfo> m_serverInfo;
    std::unique_ptr<CQVVirtualMachineCommands> m_commandSet;
    std::unique_ptr<CQVSMessage> m_messageObject;
    std::vector<std::uint32_t> m_shutdownNotified;
    std::unique_ptr<CNetLayer> m_netLayer;
    std::unique_ptr<CQVWorldClock> m_clock2;
    std::unique_ptr<CQVWorldClock> m_clock3;
    std::unique_ptr<CQVSFactionTable> m_factions;
    std::list<std::unique_ptr<CQVSPlayer>> m_players;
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
