// The server application's core: the game simulation's state (players,
// object table, AI master, module) behind CServerExoApp.
#pragma once

#include <cstdint>
#include <memory>

class CGameObjectTable;
class CNetLayer;
class CQVSAIMaster;
class CQVWorldClock;

class CServerAppCore {
public:
    // Creates the faction registry, world clocks, object table, net layer,
    // options, message object, AI master, script machine and command table.
    CServerAppCore();
    ~CServerAppCore();

    void StartUp();
    // Removes the players, deletes what StartUp made and releases the game's
    // temporary folders.
    void TearDown();

    bool IsStarted() const { return m_started; }

    std::uint8_t pauseBits = 0;
    // Set by the client's debug message; the action runner's limit warnings
    // go out only while it is on.
    std::int32_t debugMode = 0;
    std::unique_ptr<CNetLayer> netLayer;
    // The AI master and the clock outlive the object table, whose objects
    // withdraw from the one and read the other as they go.
    std::unique_ptr<CQVSAIMaster> aiMaster;
    std::unique_ptr<CQVWorldClock> mainClock;
    std::unique_ptr<CGameObjectTable> objectTable;

private:
    bool m_started = false;
};
