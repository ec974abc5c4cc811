#include "server/world/CQVSFaction.h"

#include <algorithm>

#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"

std::int32_t CQVSFaction::IsMember(ObjectId id) const
{
    return std::find(m_members.begin(), m_members.end(), id) != m_members.end() ? 1 : 0;
}

void CQVSFaction::EnrollMember(ObjectId id, std::int32_t /*silent*/)
{
    CQVSCreature* const creature = FindServerCreature(id);
    if (creature == nullptr || IsMember(id) != 0) {
        return;
    }
    if (CQVSFaction* const old = creature->LookUpFaction(); old != nullptr && old != this) {
        old->RemoveMember(id);
    }
    m_members.push_back(id);
    creature->GetStatistics().FactionID = m_id;
}

void CQVSFaction::RemoveMember(ObjectId id)
{
    if (FindServerCreature(id) == nullptr) {
        return;
    }
    const auto found = std::find(m_members.begin(), m_members.end(), id);
    if (found != m_members.end()) {
        m_members.erase(found);
    }
}
