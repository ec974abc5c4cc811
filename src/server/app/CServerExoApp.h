// The server application: the game simulation. Created by the application
// host when a game starts or loads and deleted when it ends; the frame loop
// runs one server tick per frame while it exists.
#pragma once

#include <cstdint>
#include <memory>

#include "exobase/CExoText.h"
#include "net/CBaseExoApp.h"
#include "server/world/CQVSObject.h"

class CServerAppCore;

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
    CQVSCreature* FindCreature(ObjectId id);

    bool IsPaused(std::uint8_t bit) const;
    void ChangePauseBit(std::uint8_t bit, bool on);

    CNetLayer* GetNetLayer() const override;
    // Every game message from a player; messages of another session are
    // refused.
    std::int32_t HandleMessage(std::uint32_t playerId, const std::uint8_t* payload,
                               std::uint32_t length, std::int32_t sessionFlag) override;
    void HandlePlayerConnection(std::uint32_t playerId, std::int32_t event) override;

    CServerAppCore* GetCore() const { return m_core.get(); }
    std::uint32_t GetTickCount() const { return m_ticks; }

private:
    std::unique_ptr<CServerAppCore> m_core;
    std::uint32_t m_ticks = 0;
};
