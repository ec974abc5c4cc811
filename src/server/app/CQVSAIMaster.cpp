#include "server/app/CQVSAIMaster.h"

void CQVSAIMaster::NoteStartedScript(const CExoText& name)
{
    m_startedScripts = m_startedScripts + name + CExoText(",");
}
