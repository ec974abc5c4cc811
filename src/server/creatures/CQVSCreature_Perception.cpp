// The creature's perception: the list of the objects it sees and hears,
// and the passes that fill it.
#include "server/creatures/CQVSCreature.h"

#include <algorithm>

#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSPerceptionEntry.h"
#include "server/world/CQVSArea.h"

CQVSPerceptionEntry* CQVSCreature::FindPerceptionEntry(ObjectId id) const
{
    for (const auto& entry : m_perception) {
        if (entry->objectId == id) {
            return entry.get();
        }
    }
    return nullptr;
}

void CQVSCreature::AddPerceptionEntry(ObjectId id, std::int32_t seen, std::int32_t heard, std::int32_t value,
                                      std::int32_t state)
{
    if (FindPerceptionEntry(id) != nullptr) {
        return;
    }
    auto entry = std::make_unique<CQVSPerceptionEntry>();
    entry->objectId = id;
    entry->flags = static_cast<std::uint8_t>((seen & 1) | ((heard & 1) << 1) | ((value & 3) << 2) |
                                             ((state & 1) << 4));
    m_perception.push_back(std::move(entry));
}

void CQVSCreature::RemovePerceptionEntries(ObjectId id)
{
    std::erase_if(m_perception, [id](const auto& entry) { return entry->objectId == id; });
}

void CQVSCreature::ClearPerceptionList()
{
    const ObjectId self = GetId();
    std::erase_if(m_perception, [self](const auto& entry) { return entry->objectId != self; });
}

void CQVSCreature::UpdatePerceptionList(std::int32_t mode)
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSArea* const area = LookUpArea();
    if (server == nullptr || area == nullptr) {
        return;
    }
    const CServerClientLink* const link = GetServerClientLink();
    const std::vector<ObjectId> party = link != nullptr ? link->GetPartyMemberIds() : std::vector<ObjectId>{};
    for (const ObjectId id : area->GetObjectIds()) {
        CQVSCreature* const other = id != GetId() ? server->FindCreature(id) : nullptr;
        if (other == nullptr) {
            continue;
        }
        const bool member = std::find(party.begin(), party.end(), id) != party.end();
        if ((mode == kPerceiveParty && !member) || (mode == kPerceiveOthers && member)) {
            continue;
        }
        PerceiveObject(*other);
    }
}

void CQVSCreature::PerceiveObject(CQVSObject& other)
{
    // Every creature of the area is seen and heard until sight and hearing
    // tests decide.
    if (FindPerceptionEntry(other.GetId()) == nullptr) {
        AddPerceptionEntry(other.GetId(), 1, 1, 0, 0);
    }
}

ObjectId CQVSCreature::GetNearestSeenEnemy(float) const
{
    // Hostility between creatures comes with the factions' reputations;
    // until then no perceived creature counts as an enemy.
    return kInvalidObjectId;
}

void CQVSCreature::DetectTraps() {}

void CQVSCreature::ExpireRecentContacts() {}
