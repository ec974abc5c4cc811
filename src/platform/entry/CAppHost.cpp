#include "platform/entry/CAppHost.h"

#include "client/CClientAppCore.h"
#include <algorithm>
#include <vector>

#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCMessage.h"
#include "exobase/CExoDiskFile.h"
#include "exobase/CExoSystem.h"
#include "gui/CQVGuiDirector.h"
#include "minigames/CQVMiniGame.h"
#include "platform/DeviceServices.h"
#include "platform/entry/RenderWindowProc.h"
#include "platform/entry/WinMain.h"
#include "render/textures/Screenshots.h"
#include "resources/ReplacingDiskFile.h"
#include "server/app/CServerExoApp.h"

namespace {

CAppHost* g_host = nullptr;

// Saved games keep a 256 x 256 picture of the scene.
constexpr std::int32_t kSnapshotWidth = 256;
// A new game's character: written to "TEMP:temp", from the demo's traveller.
constexpr const char* kNewCharacterName = "temp";
constexpr const char* kNewCharacterTemplate = "OVERRIDE:tw_traveller";
constexpr std::uint16_t kTypeCreatureTemplate = 2027;
constexpr std::uint16_t kTypeCharacter = 2015;
constexpr std::int64_t kFileTypeLength = 4;
constexpr std::int64_t kMaxCharacterBytes = 1 << 20;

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
    m_client = std::make_unique<CClientExoApp>();
}

CAppHost::~CAppHost()
{
    StopServer();
    m_client.reset();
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
    m_server = std::make_unique<CServerExoApp>();
    m_server->StartUp();
    m_server->LoadGlobalCatalogue();
}

void CAppHost::StartGame(const CExoText& moduleName)
{
    StartServer();
    if (!m_client)
        return;
    if (!WriteNewCharacter())
        ReportExoWarning(__LINE__, __FILE_NAME__, "CAppHost: the new character could not be written to TEMP:");
    m_client->StartNewGame(moduleName, CExoText(kNewCharacterName));
}

bool CAppHost::WriteNewCharacter()
{
    // The traveller's creature template is a character file but for its
    // file type.
    CExoDiskFile source(CExoText(kNewCharacterTemplate), kTypeCreatureTemplate, "rb");
    const std::int64_t size = source.IsOpen() ? source.GetSize() : 0;
    if (size < kFileTypeLength || size > kMaxCharacterBytes)
        return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (source.Read(bytes.data(), 1, bytes.size()) != bytes.size())
        return false;
    std::copy_n("BIC ", kFileTypeLength, bytes.begin());
    ReplacingDiskFile target(CExoText("TEMP:") + CExoText(kNewCharacterName), kTypeCharacter);
    const bool written = target.IsOpen() && target.GetFile().Write(bytes.data(), 1, bytes.size()) == bytes.size();
    return target.Commit(written);
}

std::int32_t CAppHost::RunServerTick()
{
    if (!m_server)
        return 0;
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
    return ::IsAppActive();
}

void CAppHost::ReleaseClientSlot(std::int32_t index)
{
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
    if (CQVGuiDirector* director = m_client ? m_client->GetGuiDirector() : nullptr)
        director->Render(timeStep);
}

void CAppHost::PumpLoadingFrame(float timeStep)
{
    ::PumpLoadingFrame(false, false, timeStep);
}
