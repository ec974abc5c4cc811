// The tick's recovery of a downed party: when every member is down the
// client shows the party's death; when members are down with no hostile
// watching for five seconds, they get up again where they lay and members
// far from the leader are brought back to their formation spots.
#include <vector>

#include "server/app/CQVSPartyState.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ServerTime.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CQVSPerceptionEntry.h"
#include "server/rules/CGameEffectData.h"
#include "server/world/CQVSArea.h"

namespace {

// A hostile with reputation this low or lower, that sees a player
// character, keeps the downed party down.
constexpr std::int32_t kHostileReputation = 10;
// Hostiles are looked for at most once a second; five quiet seconds revive.
constexpr std::uint32_t kHostileScanMs = 1000;
constexpr std::uint32_t kReviveMs = 5000;
constexpr float kReviveSearchRadius = 5.0f;
// Beyond 40 units from the leader a member goes back to its formation spot.
constexpr float kStrayDistanceSquared = 1600.0f;
constexpr std::uint16_t kEffectRevive = 4;

struct Member {
    ObjectId clientId = kInvalidObjectId;
    CQVSCreature* creature = nullptr;
};

// Seen player characters in a creature's perception list.
bool SeesPlayerCharacter(const CServerExoApp& server, const CQVSCreature& creature)
{
    for (const auto& entry : creature.GetPerceptionList()) {
        if ((entry.flags & CQVSPerceptionEntry::kSeen) == 0) {
            continue;
        }
        const CQVSCreature* const seen = server.FindCreature(entry.objectId);
        if (seen != nullptr && seen->IsPlayerCharacter()) {
            return true;
        }
    }
    return false;
}

// A creature of the member's area that is no player character, hostile to
// the member and watching a player character.
bool HostileNearby(CServerExoApp& server, const CQVSCreature& member)
{
    const CQVSArea* const area = server.FindArea(member.GetAreaId());
    if (area == nullptr) {
        return false;
    }
    for (const ObjectId id : area->GetObjectIds()) {
        const CQVSCreature* const creature = server.FindCreature(id);
        if (creature != nullptr && !creature->IsPlayerCharacter() &&
            creature->GetReputationToward(member.GetId()) <= kHostileReputation &&
            SeesPlayerCharacter(server, *creature)) {
            return true;
        }
    }
    return false;
}

} // namespace

void CServerAppCore::RecoverDownedParty()
{
    CServerClientLink* const link = GetServerClientLink();
    CServerExoApp* const server = GetServerExoApp();
    if (link == nullptr || server == nullptr || link->IsBlocking() || link->IsLoadingModule()) {
        return;
    }
    const auto nowMs = static_cast<std::uint32_t>(ServerMicroseconds() / 1000);
    const std::uint32_t elapsed = nowMs - recoveryLastMs;
    recoveryLastMs = nowMs;

    std::vector<Member> members;
    for (const ObjectId id : link->GetPartyMemberIds()) {
        members.push_back({ServerToClientObjectId(id), server->FindCreature(id)});
    }
    bool anyDowned = false;
    bool allDowned = !members.empty();
    for (const Member& member : members) {
        const bool downed = member.creature != nullptr && CQVSCreature::IsDownedPartyMember(member.creature) != 0;
        anyDowned = anyDowned || downed;
        allDowned = allDowned && downed;
    }
    if (allDowned) {
        link->StartPartyDeath();
    } else {
        link->EndPartyDeath();
    }
    if (!anyDowned) {
        reviveMs = 0;
        return;
    }

    hostileScanMs += elapsed;
    if (hostileScanMs > kHostileScanMs) {
        hostileScanMs = 0;
        // The scan looks round the last member walked, when it stands in an
        // area.
        const CQVSCreature* const last = members.back().creature;
        if (last != nullptr && HostileNearby(*server, *last)) {
            reviveMs = 0;
            return;
        }
    }

    reviveMs += elapsed;
    if (reviveMs <= kReviveMs || members.front().creature == nullptr) {
        return;
    }
    const Vector leader = members.front().creature->GetPosition();
    const bool followLocked = GetPartyState().GetSoloMode() != 0;
    for (const Member& member : members) {
        CQVSCreature* const creature = member.creature;
        if (creature == nullptr) {
            continue;
        }
        Vector spot;
        if (CQVSCreature::IsDownedPartyMember(creature) != 0) {
            if (server->FindPlacementNear(spot, creature->GetId(), 0, creature->GetPosition(), kReviveSearchRadius)) {
                creature->SetPosition(spot);
            }
            auto* const revive = new CGameEffectData(1);
            revive->type = kEffectRevive;
            revive->SetDurationType(kDurationInstant);
            creature->ApplyGameEffect(revive, 0, 0);
            creature->raisable = 1;
        }
        Vector formation;
        if (!followLocked && DistanceSquared(creature->GetPosition(), leader) > kStrayDistanceSquared &&
            link->GetFormationSpot(member.clientId, formation) &&
            server->FindPlacementNear(spot, creature->GetId(), 0, formation, kReviveSearchRadius)) {
            creature->SetPosition(spot);
        }
    }
}
