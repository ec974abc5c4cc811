// The application host: the one object that owns the client application for
// the life of the program and the server application for the life of a game.
// Everyone reaches it through GetAppHost(); the server reaches what it asks of
// the program (a save's picture and frames) through it as its host link.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "exobase/CExoText.h"
#include "server/app/CAppLoadRequest.h"
#include "client/CClientHostLink.h"
#include "server/app/CServerHostLink.h"
#include "platform/WinTypes.h"

class CClientExoApp;
class CServerExoApp;

class CAppHost final : public CServerHostLink, public CClientHostLink {
public:
    static constexpr std::size_t kScratchBufferSize = 262144;
    static constexpr std::size_t kSlotTableEntries = 96;

    // An entry of a slot table: an owned array the client or server core
    // keeps there.
    struct SlotRecord {
        std::unique_ptr<std::uint8_t[]> data;
    };

    struct SlotTable {
        std::array<std::unique_ptr<SlotRecord>, kSlotTableEntries> entries;
        std::uint32_t used = 0;
    };

    // The state of the running game as the server and the quick save use it.
    struct GameRecord {
        std::int32_t state = 0;  // the server tests it for 1
        std::int32_t mode = 0;   // 2 blocks the background quick save
        std::int32_t values[2] = {0, 0};
        std::int32_t words[2] = {0, 0};
        CExoText texts[3];
    };

    CAppHost();
    ~CAppHost() override;
    CAppHost(const CAppHost&) = delete;
    CAppHost& operator=(const CAppHost&) = delete;

    // Stops any running server, then creates and starts a new one; the
    // front end connects the client's local player to it.
    void StartServer() override;
    // Shuts the running server down and deletes it; nothing without one.
    void StopServer() override;
    // Frees the entry of the client slot table (a module the client lets
    // go of frees entry 0).
    void ReleaseClientSlot(std::int32_t index) override;
    // One server tick; afterwards a server whose shutdown countdown ran out
    // is stopped. 0 without a server.
    std::int32_t RunServerTick();

    // 0 gives the client table, 1 the server table, anything else null.
    SlotTable* GetSlotTable(std::int32_t which);
    // The 256 KB scratch buffer the archive writer borrows; also stored
    // through the pointer when one is given.
    std::uint8_t* GetScratchBuffer(std::uint8_t** buffer);
    // Saves a 256 x 256 thumbnail of the scene under the file name (".tga"
    // added): false, with nothing written, while there is no camera "camera"
    // or GL context.
    bool TakeSnapshot(const CExoText& name);
    // What a save asks of the program: its picture (TakeSnapshot), one draw
    // of the client's GUI and one loading frame.
    void SaveScreenshot(const CExoText& path) override;
    void DrawGui(float timeStep) override;
    void PumpLoadingFrame(float timeStep) override;

    CClientExoApp* GetClient() const { return m_client.get(); }
    CServerExoApp* GetServer() const { return m_server.get(); }
    GameRecord& GetGameRecord() { return *m_gameRecord; }
    CAppLoadRequest& GetLoadRequest() { return *m_loadRequest; }
    // The host's start time in milliseconds, for the client and the server.
    std::uint32_t GetStartTicks() const override { return m_startTicks; }
    bool IsAppActive() const override;

    // Set by the window's deactivation to whether the player's pause was
    // already on, so that reactivation does not clear a pause the player made.
    std::int32_t serverWasPaused = 0;

private:
    std::unique_ptr<std::uint8_t[]> m_scratch;
    std::unique_ptr<CClientExoApp> m_client;
    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<SlotTable> m_clientSlots;
    std::unique_ptr<SlotTable> m_serverSlots;
    std::unique_ptr<GameRecord> m_gameRecord;
    std::unique_ptr<CAppLoadRequest> m_loadRequest;
    DWORD m_startTicks = 0;
};

// The host, or null before the entry makes it and after it is deleted.
CAppHost* GetAppHost();
void SetAppHost(CAppHost* host);

// The host's client; null without a host.
CClientExoApp* GetHostClient();
// Whether the host's client is playing a movie; false without a host.
bool IsHostMoviePlaying();
