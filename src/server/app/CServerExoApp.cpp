#include "server/app/CServerExoApp.h"

#include "server/app/CServerAppCore.h"

CServerExoApp::CServerExoApp() : m_core(std::make_unique<CServerAppCore>()) {}

CServerExoApp::~CServerExoApp() = default;

void CServerExoApp::StartUp()
{
    m_core->StartUp();
}

std::int32_t CServerExoApp::PostStartUp()
{
    return 1;
}

void CServerExoApp::ShutdownHook() {}

void CServerExoApp::TearDown()
{
    m_core->TearDown();
}

std::int32_t CServerExoApp::RunTick()
{
    ++m_ticks;
    return 0;
}

std::int32_t CServerExoApp::SaveGame(std::int32_t, const CExoText&, CQVSClient*, std::int32_t)
{
    // Saving needs a loaded module; without one there is nothing to save.
    return 0;
}

CQVSClient* CServerExoApp::FindClientByPlayerId(std::uint32_t, std::int32_t)
{
    return nullptr;
}

ObjectId CServerExoApp::GetPlayerCreatureId()
{
    return kInvalidObjectId;
}

CQVSCreature* CServerExoApp::FindCreature(ObjectId)
{
    return nullptr;
}

bool CServerExoApp::IsPaused(std::uint8_t bit) const
{
    return (m_core->pauseBits & bit) != 0;
}

void CServerExoApp::ChangePauseBit(std::uint8_t bit, bool on)
{
    if (on)
        m_core->pauseBits |= bit;
    else
        m_core->pauseBits &= static_cast<std::uint8_t>(~bit);
}

CNetLayer* CServerExoApp::GetNetLayer() const
{
    return m_core->netLayer.get();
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

void CServerExoApp::HandlePlayerConnection(std::uint32_t, std::int32_t)
{
    // Player records are made by the server's player code, which joins with
    // the module; a connection before it changes nothing.
}
