// The creature's side of the faction table: how its faction regards
// another creature's, how it adjusts that standing, and the invitations
// into a party it sends, answers and lets lapse. Creatures a player steers
// speak for faction 0, the player's row of the table.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "server/app/CQVWorldClock.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSFactionRegistry.h"

std::int32_t CQVSCreature::GetFactionReputationToward(ObjectId otherId, std::int32_t otherFaction) const
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSFactionRegistry* const table = server != nullptr ? server->GetFactionRegistry() : nullptr;
    const CQVSCreature* const other = server != nullptr ? server->FindCreature(otherId) : nullptr;
    const bool otherSteered = other != nullptr && other->IsPlayerControlled();
    if (IsPlayerControlled() && otherSteered) {
        return 100;
    }
    if (table == nullptr) {
        return CQVSFactionRegistry::kUnknownReputation;
    }
    return table->GetReputation(otherSteered ? 0 : otherFaction, IsPlayerControlled() ? 0 : GetFactionId());
}

CQVSFaction* CQVSCreature::LookUpFaction() const
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSFactionRegistry* const table = server != nullptr ? server->GetFactionRegistry() : nullptr;
    return table != nullptr ? table->GetFactionById(GetFactionId()) : nullptr;
}

// ---- Adjusting a faction's standing ----------------------------------------

void CQVSCreature::AdjustFactionReputation(std::int32_t faction, std::int32_t delta)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSFactionRegistry* const table = server != nullptr ? server->GetFactionRegistry() : nullptr;
    const std::int32_t own = GetFactionId();
    if (table == nullptr || table->IsValidFactionId(faction) == 0 || faction == own) {
        return;
    }
    // The cell read is the one written: how this creature's faction regards
    // the other, so repeated adjustments add up.
    // The delta is any int a script passes: summed wide and held to an int's
    // range before the table clamps it to its scale.
    const std::int64_t sum = std::int64_t{table->GetReputation(faction, own)} + delta;
    table->SetReputation(own, faction, static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX)));
}

// ---- Party invitations -----------------------------------------------------

namespace {

CQVSCreature::WorldStamp Now()
{
    CQVSCreature::WorldStamp now;
    if (CServerExoApp* const server = GetServerExoApp()) {
        server->GetMainClock()->CurrentDayAndTime(now.day, now.time);
    }
    return now;
}

// The world milliseconds since the stamp, whole days counted.
std::uint64_t AgeOf(const CQVSCreature::WorldStamp& stamp, const CQVSCreature::WorldStamp& now)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->GetMainClock()->ElapsedMs(now.day, now.time, stamp.day, stamp.time) : 0;
}

// Walks the list from its end: 1 at the first live entry of the id; stale
// entries of the id go.
std::int32_t FindLive(std::vector<CQVSCreature::InvitationRecord>& list, ObjectId id, std::uint64_t lifetime)
{
    const CQVSCreature::WorldStamp now = Now();
    for (std::size_t index = list.size(); index-- > 0;) {
        if (list[index].id != id) {
            continue;
        }
        if (AgeOf(list[index].stamp, now) <= lifetime) {
            return 1;
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return 0;
}

void Remember(std::vector<CQVSCreature::InvitationRecord>& list, ObjectId id)
{
    if (list.empty()) {
        list.reserve(16);
    }
    list.push_back({id, Now()});
}

void ClearPending(CQVSCreature& creature)
{
    creature.partyInvitationPending = 0;
    creature.partyInvitationStamp = Now();
}

} // namespace

void CQVSCreature::RememberSentInvitation(ObjectId invitee)
{
    Remember(sentInvitations, invitee);
}

std::int32_t CQVSCreature::HasSentInvitationTo(ObjectId invitee)
{
    return FindLive(sentInvitations, invitee, kInvitationLifetimeMs);
}

void CQVSCreature::RememberDeclinedInviter(ObjectId inviter)
{
    Remember(declinedInviters, inviter);
}

std::int32_t CQVSCreature::HasDeclinedInviter(ObjectId inviter)
{
    return FindLive(declinedInviters, inviter, kDeclineLifetimeMs);
}

std::int32_t CQVSCreature::AnswerPartyInvitation(std::int32_t answer, ObjectId inviterId)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSCreature* const inviter = server != nullptr ? server->FindCreature(inviterId) : nullptr;
    if (inviter == nullptr || inviter->HasSentInvitationTo(GetId()) == 0 || partyInviterId != inviterId) {
        return 0;
    }
    switch (answer) {
    case kAnswerDecline:
        RememberDeclinedInviter(inviterId);
        break;
    case kAnswerAccept: {
        CQVSFaction* const faction = inviter->LookUpFaction();
        if (faction == nullptr) {
            return 0;
        }
        faction->EnrollMember(GetId(), 0);
        break;
    }
    case kAnswerWithdraw:
        break;
    default:
        return 0;
    }
    auto& sent = inviter->sentInvitations;
    sent.erase(std::remove_if(sent.begin(), sent.end(), [this](const InvitationRecord& record) {
                   return record.id == GetId();
               }),
               sent.end());
    ClearPending(*this);
    partyInviterId = kInvalidObjectId;
    return 1;
}

void CQVSCreature::ExpirePartyInvitations()
{
    CServerExoApp* const server = GetServerExoApp();
    const WorldStamp now = Now();
    for (std::size_t index = sentInvitations.size(); index-- > 0;) {
        if (AgeOf(sentInvitations[index].stamp, now) <= kInvitationLifetimeMs) {
            continue;
        }
        const ObjectId inviteeId = sentInvitations[index].id;
        sentInvitations.erase(sentInvitations.begin() + static_cast<std::ptrdiff_t>(index));
        if (CQVSCreature* const invitee = server != nullptr ? server->FindCreature(inviteeId) : nullptr) {
            ClearPending(*invitee);
            auto data = std::make_unique<CQVMessageData>();
            data->SetObjectId(0, GetId());
            invitee->NotifyFeedback(kFeedbackInvitationLapsed, std::move(data));
        }
    }
    for (std::size_t index = declinedInviters.size(); index-- > 0;) {
        if (AgeOf(declinedInviters[index].stamp, now) > kDeclineLifetimeMs) {
            declinedInviters.erase(declinedInviters.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
    if (AgeOf(partyInvitationStamp, now) > kInvitationLifetimeMs) {
        ClearPending(*this);
    }
}
