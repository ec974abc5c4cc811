#include "server/app/CServerExoApp.h"

#include <algorithm>
#include <vector>

#include "game/CGameObjectTable.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/world/CQVSObject.h"

namespace {

CServerExoApp* g_server = nullptr;

} // namespace

CServerExoApp* GetServerExoApp()
{
    return g_server;
}

CServerExoApp::CServerExoApp() : m_core(std::make_unique<CServerAppCore>())
{
    g_server = this;
}

CServerExoApp::~CServerExoApp()
{
    // Objects deleted with the core find no server to unregister from.
    if (g_server == this) {
        g_server = nullptr;
    }
}

void CServerExoApp::StartUp()
{
    m_core->StartUp(this);
}

std::int32_t CServerExoApp::PostStartUp()
{
    return m_core->LoadGlobalsCatalogue();
}

void CServerExoApp::ShutdownHook()
{
    m_core->PrepareShutdown();
}

void CServerExoApp::TearDown()
{
    m_core->TearDown();
}

std::int32_t CServerExoApp::RunTick()
{
    ++m_ticks;
    return m_core->RunTick();
}

std::int32_t CServerExoApp::SaveGame(std::int32_t, const CExoText&, CQVSClient*, std::int32_t)
{
    // Saving needs a loaded module; without one there is nothing to save.
    return 0;
}

CQVSClient* CServerExoApp::FindClientByPlayerId(std::uint32_t playerId, std::int32_t)
{
    return m_core->FindPlayer(playerId);
}

ObjectId CServerExoApp::GetPlayerCreatureId()
{
    return m_core->GetPlayerCreatureId();
}

CGameObjectTable* CServerExoApp::GetObjectTable() const
{
    return m_core->objectTable.get();
}

CGameObject* CServerExoApp::FindGameObject(ObjectId id) const
{
    CGameObject* object = nullptr;
    if (CGameObjectTable* const table = GetObjectTable()) {
        table->GetObject(id, object);
    }
    return object;
}

CQVSObject* CServerExoApp::FindServerObject(ObjectId id) const
{
    CGameObject* const object = FindGameObject(id);
    return object != nullptr ? object->AsServerObject() : nullptr;
}

CQVSCreature* CServerExoApp::FindCreature(ObjectId id) const
{
    CGameObject* const object = FindGameObject(id);
    return object != nullptr ? object->AsServerCreature() : nullptr;
}

CQVSItem* CServerExoApp::FindItem(ObjectId id) const
{
    CGameObject* const object = FindGameObject(id);
    return object != nullptr ? object->AsServerItem() : nullptr;
}

CQVSArea* CServerExoApp::FindArea(ObjectId id) const
{
    CGameObject* const object = FindGameObject(id);
    return object != nullptr ? object->AsServerArea() : nullptr;
}

bool CServerExoApp::IsPartyMember(ObjectId id)
{
    if (id == kInvalidObjectId) {
        return false;
    }
    if (id == GetPlayerCreatureId() || GetPartyState().IsNPCPartyMember(id)) {
        return true;
    }
    const CServerClientLink* const link = GetServerClientLink();
    const std::vector<ObjectId> members = link != nullptr ? link->GetPartyMemberIds() : std::vector<ObjectId>();
    return std::find(members.begin(), members.end(), id) != members.end();
}

CQVSPartyState& CServerExoApp::GetPartyState() const
{
    return m_core->GetPartyState();
}

CQVSAIMaster* CServerExoApp::GetAIMaster() const
{
    return m_core->aiMaster.get();
}

CQVScriptGlobals* CServerExoApp::GetScriptGlobals() const
{
    return &m_core->globals;
}

CQVWorldClock* CServerExoApp::GetMainClock() const
{
    return m_core->mainClock.get();
}

CQVWorldClock* CServerExoApp::GetClockForObject(const CQVSObject* object) const
{
    return m_core->GetClockForObject(object != nullptr ? object->GetId() : kInvalidObjectId);
}

bool CServerExoApp::IsDebugMode() const
{
    return m_core->debugMode != 0;
}

bool CServerExoApp::IsPaused(std::uint8_t bit) const
{
    return m_core->IsPaused(bit);
}

void CServerExoApp::ChangePauseBit(std::uint8_t bit, bool on)
{
    m_core->ChangePauseBit(bit, on);
}

bool CServerExoApp::IsStopRequested() const
{
    return m_core->IsStopRequested();
}

CNetLayer* CServerExoApp::GetNetLayer() const
{
    return m_core->GetNetLayer();
}

std::int32_t CServerExoApp::HandleMessage(std::uint32_t, const std::uint8_t*, std::uint32_t,
                                          std::int32_t sessionFlag)
{
    if (sessionFlag != 0)
        return 0;
    // Player and administration messages reach their handlers once the game
    // protocol exists; until then every message is taken and dropped.
    return 1;
}

void CServerExoApp::HandlePlayerConnection(std::uint32_t playerId, std::int32_t event)
{
    m_core->HandlePlayerConnection(playerId, event);
}

CQVSModule* CServerExoApp::GetModule() const
{
    return m_core->module.get();
}
