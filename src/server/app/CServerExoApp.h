// The server application: the game simulation. Created by the application
// host when a game starts or loads and deleted when it ends; the frame loop
// runs one server tick per frame while it exists. The one server of the
// program publishes itself as it is made (GetServerExoApp), so that server
// objects reach the object table, the AI master and the clocks.
#pragma once

#include <cstdint>
#include <memory>

#include "exobase/CExoText.h"
#include "net/CBaseExoApp.h"
#include "game/CGameObject.h"

class CGameObjectTable;
class CQVSAIMaster;
class CQVSClient;
class CQVSModule;
class CQVScriptGlobals;
class CQVSObject;
class CQVSPartyState;
class CQVWorldClock;
class CServerAppCore;
class CQVSClient;

class CServerExoApp : public CBaseExoApp {
public:
    CServerExoApp();
    ~CServerExoApp() override;
    CServerExoApp(const CServerExoApp&) = delete;
    CServerExoApp& operator=(const CServerExoApp&) = delete;

    // Start-up of the core, right after construction.
    void StartUp();
    // Loads the global-variable catalogue "globalcat"; returns 1.
    std::int32_t PostStartUp();
    // Called first when the game stops; nothing to do.
    void ShutdownHook();
    // Tear-down of the core before deletion.
    void TearDown();

    // One server tick; non-zero asks the program to quit.
    std::int32_t RunTick();
    std::int32_t SaveGame(std::int32_t slot, const CExoText& name, CQVSClient* player,
                          std::int32_t flag);

    CQVSClient* FindClientByPlayerId(std::uint32_t playerId, std::int32_t selector);
    ObjectId GetPlayerCreatureId();

    // Object look-ups: null when the id names no object of that kind.
    CGameObjectTable* GetObjectTable() const;
    CGameObject* FindGameObject(ObjectId id) const;
    CQVSObject* FindServerObject(ObjectId id) const;
    CQVSCreature* FindCreature(ObjectId id) const;
    CQVSItem* FindItem(ObjectId id) const;
    CQVSArea* FindArea(ObjectId id) const;

    // Whether the creature belongs to the player's party: the player's own
    // creature, an active companion or a member of the client's formation.
    bool IsPartyMember(ObjectId id);
    // The party and campaign state the core holds.
    CQVSPartyState& GetPartyState() const;

    CQVSAIMaster* GetAIMaster() const;
    // The campaign's global script variables.
    CQVScriptGlobals* GetScriptGlobals() const;
    CQVWorldClock* GetMainClock() const;
    // The clock that runs the object: the main clock, or during a pause
    // the clock of the pause the object is exempt from.
    CQVWorldClock* GetClockForObject(const CQVSObject* object) const;
    // The debug mode the client's debug message switches.
    bool IsDebugMode() const;

    bool IsPaused(std::uint8_t bit) const;
    void ChangePauseBit(std::uint8_t bit, bool on);

    CNetLayer* GetNetLayer() const override;
    // Every game message from a player; messages of another session are
    // refused.
    std::int32_t HandleMessage(std::uint32_t playerId, const std::uint8_t* payload,
                               std::uint32_t length, std::int32_t sessionFlag) override;
    void HandlePlayerConnection(std::uint32_t playerId, std::int32_t event) override;

    // The countdown of a shutdown ran out: the host deletes the server.
    bool IsStopRequested() const;

    // The running module; null when none is loaded.
    CQVSModule* GetModule() const;
    // Set while an area's enter script runs for a placed player.
    std::int32_t GetPlayerPlacementFlag() const { return m_playerPlacementFlag; }
    void SetPlayerPlacementFlag(std::int32_t flag) { m_playerPlacementFlag = flag; }
    // A module change asked for: the next tick loads the named module and
    // places the players at the waypoint.
    void SetModuleChangePending(std::int32_t pending) { m_moduleChangePending = pending; }
    std::int32_t IsModuleChangePending() const { return m_moduleChangePending; }
    void SetNextModuleName(const CExoText& name) { m_nextModuleName = name; }
    const CExoText& GetNextModuleName() const { return m_nextModuleName; }
    void SetNextModuleWaypoint(const CExoText& waypoint) { m_nextModuleWaypoint = waypoint; }
    const CExoText& GetNextModuleWaypoint() const { return m_nextModuleWaypoint; }

    CServerAppCore* GetCore() const { return m_core.get(); }
    std::uint32_t GetTickCount() const { return m_ticks; }

private:
    std::unique_ptr<CServerAppCore> m_core;
    std::uint32_t m_ticks = 0;
    std::int32_t m_playerPlacementFlag = 0;
    std::int32_t m_moduleChangePending = 0;
    CExoText m_nextModuleName;
    CExoText m_nextModuleWaypoint;
};

// The running server; null when no game runs.
CServerExoApp* GetServerExoApp();
