// How server objects regard each other: the reputation of one object
// toward another (0..100) and the attitude it gives (hostile, neutral,
// friendly). Creatures answer from their faction's standing; placeables,
// doors, encounters and triggers from the faction table alone.
#include <algorithm>

#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSObject.h"

namespace {

constexpr std::int32_t kNoStanding = CQVSFactionRegistry::kUnknownReputation;

// An area of effect stands for its creator; null when that one is gone.
const CQVSObject* StandIn(CServerExoApp& server, const CQVSObject* object)
{
    if (object == nullptr) {
        return nullptr;
    }
    CQVSObject* const filed = server.FindServerObject(object->GetId());
    if (const CQVSAreaOfEffectObject* const area = filed != nullptr ? filed->AsServerAreaOfEffect() : nullptr) {
        return server.FindServerObject(area->GetCreatorId());
    }
    return object;
}

bool AnswersFromFactionTable(std::uint8_t type)
{
    return type == kObjectTypePlaceable || type == kObjectTypeEncounter || type == kObjectTypeDoor ||
           type == kObjectTypeTrigger;
}

} // namespace

std::int32_t CQVSObject::GetReputationToward(ObjectId otherId) const
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || server->FindServerObject(otherId) == nullptr) {
        return kNoStanding;
    }
    const CQVSFactionRegistry* const table = server->GetFactionRegistry();
    if (table == nullptr) {
        return kNoStanding;
    }
    const CQVSObject* const other = StandIn(*server, server->FindServerObject(otherId));
    const CQVSObject* const self = StandIn(*server, this);
    if (other == nullptr || self == nullptr) {
        return kNoStanding;
    }
    std::int32_t ownFaction = 0;
    std::int32_t otherFaction = 0;
    if (!server->GetObjectFactionId(self->GetId(), ownFaction) ||
        !server->GetObjectFactionId(other->GetId(), otherFaction)) {
        return kNoStanding;
    }
    if (self == other) {
        return 100;
    }
    // An object of no real faction is regarded as it regards this one.
    if (table->IsValidFactionId(otherFaction) == 0 && table->IsValidFactionId(ownFaction) != 0) {
        return other->GetReputationToward(self->GetId());
    }
    if (const CQVSCreature* const creature = server->FindCreature(self->GetId())) {
        return std::clamp(creature->GetFactionReputationToward(other->GetId(), otherFaction), 0, 100);
    }
    if (AnswersFromFactionTable(self->GetObjectType())) {
        return std::clamp(table->GetReputation(otherFaction, ownFaction), 0, 100);
    }
    return 0;
}

std::int32_t CQVSObject::GetAttitudeTo(ObjectId otherId) const
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const other = server != nullptr ? server->FindServerObject(otherId) : nullptr;
    if (other == nullptr) {
        return kAttitudeNeutral;
    }
    const std::int32_t regard = other->GetReputationToward(GetId());
    if (regard <= kHostileReputation) {
        return kAttitudeHostile;
    }
    return regard >= kFriendlyReputation ? kAttitudeFriendly : kAttitudeNeutral;
}
