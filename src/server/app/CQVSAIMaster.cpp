#include "server/app/CQVSAIMaster.h"

#include "server/app/CQVSEvent.h"

CQVSAIMaster::CQVSAIMaster() = default;

CQVSAIMaster::~CQVSAIMaster()
{
    ClearEventQueue();
}

void CQVSAIMaster::NoteStartedScript(const CExoText& name)
{
    m_startedScripts = m_startedScripts + name + CExoText(",");
}
