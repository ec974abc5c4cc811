// What a creature keeps of its fights: whether it can act, and who attacks
// it.
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"

std::int32_t CQVSCreature::IsDisabled(const CQVSCreature* creature)
{
    if (creature == nullptr) {
        return 0;
    }
    return creature->stateScriptRow != 0 || IsDownedPartyMember(creature) != 0 ? 1 : 0;
}

ObjectId CQVSCreature::GetFirstAttacker()
{
    m_attackers.clear();
    m_attackerPosition = 0;
    CQVSArea* area = LookUpArea();
    CServerExoApp* server = GetServerExoApp();
    if (area == nullptr || server == nullptr) {
        return kInvalidObjectId;
    }
    for (ObjectId id : area->GetObjectIds()) {
        const CQVSCreature* other = server->FindCreature(id);
        if (other != nullptr && other->currentAttackTarget == GetId()) {
            m_attackers.push_back(id);
        }
    }
    if (m_attackers.empty()) {
        return kInvalidObjectId;
    }
    m_attackerPosition = 1;
    return m_attackers.front();
}

ObjectId CQVSCreature::GetNextAttacker()
{
    if (m_attackerPosition >= m_attackers.size()) {
        return kInvalidObjectId;
    }
    return m_attackers[m_attackerPosition++];
}

void CQVSCreature::FreeAttackerList()
{
    m_attackers.clear();
    m_attackers.shrink_to_fit();
    m_attackerPosition = 0;
}
