#include "server/app/CQVSPartyState.h"

#include "server/app/CQVSQuestJournal.h"
#include "server/app/CServerAppCore.h"

CQVSPartyState::CQVSPartyState() = default;
CQVSPartyState::~CQVSPartyState() = default;

CQVSQuestJournal& CQVSPartyState::GetQuestJournal()
{
    if (!m_journal) {
        m_journal = std::make_unique<CQVSQuestJournal>();
    }
    return *m_journal;
}

void CQVSPartyState::Reset()
{
    m_journal.reset();
}

CQVSQuestJournal* GetServerJournal()
{
    CServerAppCore* core = GetServerAppCore();
    return core ? &core->GetPartyState().GetQuestJournal() : nullptr;
}
