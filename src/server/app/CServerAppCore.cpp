#include "server/app/CServerAppCore.h"

#include "net/CNetLayer.h"

CServerAppCore::CServerAppCore() = default;
CServerAppCore::~CServerAppCore() = default;

void CServerAppCore::StartUp()
{
    netLayer = std::make_unique<CNetLayer>();
    m_started = true;
}

void CServerAppCore::TearDown()
{
    netLayer.reset();
    m_started = false;
}
