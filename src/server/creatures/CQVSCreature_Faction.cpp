// The creature's side of the faction table: how its faction regards
// another creature's. Creatures a player steers speak for faction 0, the
// player's row of the table.
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSFactionTable.h"

std::int32_t CQVSCreature::GetFactionReputationToward(ObjectId otherId, std::int32_t otherFaction) const
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSFactionTable* const table = server != nullptr ? server->GetFactionRegistry() : nullptr;
    const CQVSCreature* const other = server != nullptr ? server->FindCreature(otherId) : nullptr;
    const bool otherSteered = other != nullptr && other->IsPlayerControlled();
    if (IsPlayerControlled() && otherSteered) {
        return 100;
    }
    if (table == nullptr) {
        return CQVSFactionTable::kUnknownReputation;
    }
    return table->GetReputation(otherSteered ? 0 : otherFaction, IsPlayerControlled() ? 0 : GetFactionId());
}

CQVSFaction* CQVSCreature::LookUpFaction() const
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSFactionTable* const table = server != nullptr ? server->GetFactionRegistry() : nullptr;
    return table != nullptr ? table->GetFactionById(GetFactionId()) : nullptr;
}
