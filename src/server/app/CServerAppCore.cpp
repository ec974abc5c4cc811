#include "server/app/CServerAppCore.h"

#include "game/CGameObjectTable.h"
#include "net/CNetLayer.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVWorldClock.h"

CServerAppCore::CServerAppCore()
    : aiMaster(std::make_unique<CQVSAIMaster>()),
      mainClock(std::make_unique<CQVWorldClock>()),
      objectTable(std::make_unique<CGameObjectTable>(0))
{
    aiMaster->SetServerCore(this);
}

CServerAppCore::~CServerAppCore()
{
    // Objects still in the table are deleted first, while the master and the
    // clock they reach exist.
    objectTable.reset();
}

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
