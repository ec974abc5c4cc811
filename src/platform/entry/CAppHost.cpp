/*
 * Wires the program together and controls how long the client and the server live. The constructor
 * publishes the load request and the host links, hands over the GUI and mini-game makers, and only
 * then builds the client. A server comes and goes through StartServer and StopServer, and
 * RunServerTick drives it and ends it when it asks to stop. The process-wide pointer is set
 * separately through SetAppHost, so constructing a host does not make it reachable by GetAppHost.
 */
#include "platform/entry/CAppHost.h"

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "exobase/CExoSystem.h"
#include "gui/CQVGuiDirector.h"
#include "minigames/CQVMiniGame.h"
#include "platform/DeviceServices.h"
#include "platform/entry/RenderWindowProc.h"
#include "platform/entry/WinMain.h"
#include "render/textures/Screenshots.h"
#include "server/app/CServerExoApp.h"

namespace {

// Does not own the host; whoever sets it must clear it before the host is deleted.
CAppHost* g_host = nullptr;

// Saved games keep a 256 x 256 picture of the scene.
constexpr std::int32_t kSnapshotWidth = 256;

} // namespace

CAppHost* GetAppHost()
{
    return g_host;
}

void SetAppHost(CAppHost* host)
{
    g_host = host;
}

CClientExoApp* GetHostClient()
{
    return g_host ? g_host->GetClient() : nullptr;
}

bool IsHostMoviePlaying()
{
    const CClientExoApp* client = GetHostClient();
    return client && client->IsMoviePlaying();
}

CAppHost::CAppHost()
    : m_scratch(std::make_unique<std::uint8_t[]>(kScratchBufferSize)),
      m_clientSlots(std::make_unique<SlotTable>()),
      m_serverSlots(std::make_unique<SlotTable>()),
      m_gameRecord(std::make_unique<GameRecord>()),
      m_loadRequest(std::make_unique<CAppLoadRequest>()),
      m_startTicks(GetTickCount())
{
    SetAppLoadRequest(m_loadRequest.get());
    SetServerHostLink(this);
    SetClientHostLink(this);
    // The client makes its GUI director as it starts; the GUI layer sits
    // above it, so the host hands it the maker.
    SetGuiDirectorMaker(&MakeGuiDirector);
    // So do the mini-games, which the client's areas make.
    CQVCArea::SetMiniGameFactory(&CQVMiniGame::Create);
    // Comes last so that the client finds the links and makers in place as it starts. Until this
    // assignment completes, GetClient still returns null.
    m_client = std::make_unique<CClientExoApp>();
}

CAppHost::~CAppHost()
{
    // The server goes first, while the client, the load request and both links still exist; the
    // links are withdrawn only after both applications are gone.
    StopServer();
    m_client.reset();
    // Each registration is withdrawn only if it is still this host's own, so one made since by
    // another host survives.
    if (GetAppLoadRequest() == m_loadRequest.get())
        SetAppLoadRequest(nullptr);
    if (GetServerHostLink() == this)
        SetServerHostLink(nullptr);
    if (GetClientHostLink() == this)
        SetClientHostLink(nullptr);
}

void CAppHost::StartServer()
{
    StopServer();
    // The member is set before StartUp runs, so GetServer already returns the new server during
    // its start-up.
    m_server = std::make_unique<CServerExoApp>();
    m_server->StartUp();
    m_server->LoadGlobalCatalogue();
}

std::int32_t CAppHost::RunServerTick()
{
    if (!m_server)
        return 0;
    // The result is kept in a local because StopServer may destroy the server before the return.
    const std::int32_t result = m_server->RunTick();
    if (m_server->IsStopRequested())
        StopServer();
    return result;
}

void CAppHost::StopServer()
{
    if (!m_server)
        return;
    m_server->PrepareStop();
    m_server->TearDown();
    m_server.reset();
}

bool CAppHost::IsAppActive() const
{
    // The leading colons pick the free function; without them the method would call itself.
    return ::IsAppActive();
}

void CAppHost::ReleaseClientSlot(std::int32_t index)
{
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. With 96 entries, 95 is the last index accepted and others are ignored.
    if (index >= 0 && static_cast<std::size_t>(index) < kSlotTableEntries)
        m_clientSlots->entries[static_cast<std::size_t>(index)].reset();
}

CAppHost::SlotTable* CAppHost::GetSlotTable(std::int32_t which)
{
    switch (which) {
    case 0:
        return m_clientSlots.get();
    case 1:
        return m_serverSlots.get();
    default:
        return nullptr;
    }
}

// The host keeps ownership, and each caller gets the same block, so two users at once would
// overwrite each other's data.
std::uint8_t* CAppHost::GetScratchBuffer(std::uint8_t** buffer)
{
    if (!m_scratch)
        m_scratch = std::make_unique<std::uint8_t[]>(kScratchBufferSize);
    if (buffer)
        *buffer = m_scratch.get();
    return m_scratch.get();
}

bool CAppHost::TakeSnapshot(const CExoText& name)
{
    return SaveThumbnail(name.GetChars(), kSnapshotWidth, true, true);
}

void CAppHost::SaveScreenshot(const CExoText& path)
{
    // A save without a picture is still a whole save.
    TakeSnapshot(path);
}

void CAppHost::DrawGui(float timeStep)
{
    // Draws nothing when there is no client or it has no director yet.
    if (CQVGuiDirector* director = m_client ? m_client->GetGuiDirector() : nullptr)
        director->Render(timeStep);
}

void CAppHost::PumpLoadingFrame(float timeStep)
{
    ::PumpLoadingFrame(false, false, timeStep);
}
