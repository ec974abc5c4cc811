#include "server/creatures/CQVSCreature.h"

#include "server/app/CQVSAIMaster.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSPathSearch.h"

CQVSCreature::CQVSCreature(ObjectId id)
    : CQVSObject(kObjectTypeCreature, id),
      m_statistics(std::make_unique<CQVSCreatureStatistics>(this)),
      m_combatRound(std::make_unique<CQVSCombatRound>(this)),
      m_pathSearch(std::make_unique<CQVSPathSearch>())
{
    m_pathSearch->ownerId = GetId();
}

CQVSCreature::~CQVSCreature() = default;

void CQVSCreature::RunAiTick()
{
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    std::uint64_t tickStart = 0;
    if (ReadTickStart(day, time, tickStart)) {
        RunActionQueue(day, time, tickStart);
        UpdateTimedEffects(day, time);
    }
}

void CQVSCreature::HandleEvent(std::uint32_t kind, ObjectId, void* data, std::uint32_t, std::uint32_t)
{
    // The handler owns the payload; the events the creature acts on come with its
    // own event handling, and until then each payload is released here.
    CQVSAIMaster::FreeEventData(kind, data);
}

std::int32_t CQVSCreature::UpdateWalk(std::int32_t)
{
    return 0;
}

std::int32_t CQVSCreature::CancelQueuedAction(CQVSQueuedAction& entry, std::int32_t isHead)
{
    if (entry.cancellable == 0) {
        return 0;
    }
    return CQVSObject::CancelQueuedAction(entry, isHead);
}

std::int32_t CQVSCreature::IsDownedPartyMember(const CQVSCreature* creature)
{
    if (creature == nullptr || creature->GetHitPointsLeft(1) >= 1) {
        return 0;
    }
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr && server->IsPartyMember(creature->GetId()) ? 1 : 0;
}

std::int32_t CQVSCreature::GetFactionId() const
{
    return m_statistics->factionId;
}
