#include "server/app/CQVSPartyState.h"

#include "server/app/CQVSQuestJournal.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"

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

void CQVSPartyState::ClearPartyStealth(std::int32_t)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return;
    }
    if (CQVSCreature* const creature = server->FindCreature(server->GetPlayerCreatureId())) {
        creature->stealthActive = 0;
    }
}

void CQVSPartyState::AwardPartyExperience(std::uint32_t amount, std::int32_t)
{
    m_awardedExperience += amount;
}

CQVSQuestJournal* GetServerJournal()
{
    CServerAppCore* core = GetServerAppCore();
    return core ? &core->GetPartyState().GetQuestJournal() : nullptr;
}
