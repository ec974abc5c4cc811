// How server objects regard each other. The factions' reputation table
// decides it; while the server keeps none every pair is neutral.
#include "server/app/CServerExoApp.h"
#include "server/world/CQVSObject.h"

namespace {

constexpr std::int32_t kNeutralReputation = 50;
constexpr std::int32_t kOwnReputation = 100;

} // namespace

std::int32_t CQVSObject::GetReputationToward(ObjectId other) const
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || server->FindServerObject(other) == nullptr) {
        return kNeutralReputation;
    }
    if (other == GetId()) {
        return kOwnReputation;
    }
    return kNeutralReputation;
}
