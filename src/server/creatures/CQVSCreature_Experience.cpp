// Experience a creature receives: scaled by the "NPC" table's share of its
// companion slot and of the player's row, then counted by its statistics.
#include <cmath>
#include <cstdint>

#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"

void CQVSCreature::GiveExperience(std::int32_t amount)
{
    double fraction = 1.0;
    if (CServerExoApp* const server = GetServerExoApp()) {
        const CQVSPartyState& party = server->GetPartyState();
        const std::int32_t slot = party.GetNPCSlotOfCreature(GetId());
        if (slot >= 0) {
            fraction = CQVSPartyState::GetExperienceFraction(slot);
        }
        fraction *= CQVSPartyState::GetExperienceFraction(CQVSPartyState::kPlayerXPRow);
    }
    const double scaled = std::ceil(fraction * amount);
    if (!(scaled > 0.0)) {
        return;
    }
    GetStatistics().AddExperience(scaled >= 4294967295.0 ? UINT32_MAX : static_cast<std::uint32_t>(scaled));
}
