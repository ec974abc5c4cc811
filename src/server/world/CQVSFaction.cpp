/*
 * Keeps a faction's member list in step with each creature's FactionID and with the lists shown to
 * the players who control members. Joining first takes the creature out of its old faction, and a
 * player character that leaves without joining another gets a fresh faction from the registry. The
 * order of the list matters: where the registry does not count the id as valid, the first player
 * character found in it leads. Changes are announced by messages that pass the affected ids and a
 * minor code.
 */
#include "server/world/CQVSFaction.h"

#include <algorithm>

#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSFactionRegistry.h"

namespace {

CQVSFactionRegistry* Registry()
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->GetFactionRegistry() : nullptr;
}

// Sends one player its creature's view of the list.
void SendList(ObjectId creature, const ObjectId* ids, std::int32_t count, std::uint8_t minor)
{
    // Creatures without a controlling player are skipped here, so callers can pass any member.
    CServerExoApp* const server = GetServerExoApp();
    CQVSMessage* const message = server != nullptr ? server->GetMessageObject() : nullptr;
    const CQVSPlayer* const player = FindPlayerControlling(creature);
    if (message != nullptr && player != nullptr) {
        message->SendPartyMembers(player->GetPlayerId(), ids, count, minor, creature);
    }
}

} // namespace

std::int32_t CQVSFaction::IsMember(ObjectId id) const
{
    return std::find(m_members.begin(), m_members.end(), id) != m_members.end() ? 1 : 0;
}

void CQVSFaction::TellMembers(const ObjectId* ids, std::int32_t count, std::uint8_t minor) const
{
    for (const ObjectId member : m_members) {
        SendList(member, ids, count, minor);
    }
}

// Does nothing for an unknown creature or one already in the list. A nonzero silent only
// suppresses the notice to the others; the newcomer still receives the whole list.
void CQVSFaction::EnrollMember(ObjectId id, std::int32_t silent)
{
    CQVSCreature* const creature = FindServerCreature(id);
    if (creature == nullptr || IsMember(id) != 0) {
        return;
    }
    if (CQVSFaction* const old = creature->LookUpFaction(); old != nullptr && old != this) {
        // It joins this faction, so it needs no faction of its own.
        old->Leave(id, false);
    }
    // Sent before the newcomer is added, so it goes only to the earlier members.
    if (silent == 0) {
        TellMembers(&id, 1, CQVSMessage::kFactionMemberJoined);
    }
    m_members.push_back(id);
    creature->GetStatistics().FactionID = m_id;
    SendList(id, m_members.data(), static_cast<std::int32_t>(m_members.size()), CQVSMessage::kFactionWholeList);
}

// Needs only the id, not a live creature, and leaves FactionID and an emptied faction as they are,
// unlike Leave.
void CQVSFaction::ForgetMember(ObjectId id)
{
    const auto found = std::find(m_members.begin(), m_members.end(), id);
    if (found == m_members.end()) {
        return;
    }
    m_members.erase(found);
    TellMembers(&id, 1, CQVSMessage::kFactionMemberLeft);
}

void CQVSFaction::RemoveMember(ObjectId id)
{
    Leave(id, true);
}

// With ownFaction false the caller must set FactionID itself, as EnrollMember does right
// afterwards.
void CQVSFaction::Leave(ObjectId id, bool ownFaction)
{
    CQVSCreature* const creature = FindServerCreature(id);
    const auto found = std::find(m_members.begin(), m_members.end(), id);
    if (creature == nullptr || found == m_members.end()) {
        return;
    }
    // Erased before any message goes out, so the leaver is not told of its own departure.
    m_members.erase(found);
    const bool playerCharacter = creature->IsPlayerCharacter();
    CQVSFactionRegistry* const registry = Registry();
    if (playerCharacter && ownFaction && registry != nullptr) {
        // A faction of its own, above N, with the creature its only member.
        CQVSFaction& alone = registry->AppendFaction(0);
        alone.m_members.push_back(id);
        creature->GetStatistics().FactionID = alone.m_id;
        SendList(id, alone.m_members.data(), 1, CQVSMessage::kFactionWholeList);
    }
    if (!m_members.empty()) {
        TellMembers(&id, 1, CQVSMessage::kFactionMemberLeft);
    } else if (playerCharacter && registry != nullptr && registry->IsValidFactionId(m_id) == 0) {
        // Kept as the last step, because this faction may not outlive its deletion from the
        // registry.
        registry->DeleteFaction(m_id);
    }
}

ObjectId CQVSFaction::PickLeaderId() const
{
    const CQVSFactionRegistry* const registry = Registry();
    if (GetServerModule() == nullptr || registry == nullptr) {
        return kInvalidObjectId;
    }
    ObjectId leader = kInvalidObjectId;
    if (registry->IsValidFactionId(m_id) != 0) {
        // Only ratings above 0 can win, and the strict comparison keeps the earlier of equals:
        // ratings 3, 5, 5 pick the second member.
        float best = 0.0f;
        for (const ObjectId member : m_members) {
            const CQVSCreature* const creature = FindServerCreature(member);
            if (creature != nullptr && creature->GetStatistics().ChallengeRating > best) {
                best = creature->GetStatistics().ChallengeRating;
                leader = member;
            }
        }
        return leader;
    }
    for (const ObjectId member : m_members) {
        const CQVSCreature* const creature = FindServerCreature(member);
        if (creature != nullptr && creature->IsPlayerCharacter()) {
            return member;
        }
    }
    return kInvalidObjectId;
}

// Only records the invitation on both creatures; membership does not change here. A newer
// invitation replaces the inviter and time stamp of the previous one.
std::int32_t CQVSFaction::InviteMember(ObjectId inviteeId, ObjectId inviterId)
{
    CQVSCreature* const invitee = FindServerCreature(inviteeId);
    if (invitee != nullptr) {
        invitee->partyInvitationPending = 1;
        if (CServerExoApp* const server = GetServerExoApp()) {
            server->GetMainClock()->CurrentDayAndTime(invitee->partyInvitationStamp.day,
                                                      invitee->partyInvitationStamp.time);
        }
        invitee->partyInviterId = inviterId;
    }
    CQVSCreature* const inviter = FindServerCreature(inviterId);
    if (inviter == nullptr) {
        return 0;
    }
    inviter->RememberSentInvitation(inviteeId);
    return 1;
}

std::int32_t CQVSFaction::SetLeader(ObjectId member, ObjectId requester)
{
    const auto found = std::find(m_members.begin(), m_members.end(), member);
    if (found == m_members.end() || requester != PickLeaderId()) {
        return 0;
    }
    // Moves the member to the front and keeps the order of the rest: with A, B, C, D, choosing C
    // gives C, A, B, D.
    std::rotate(m_members.begin(), found, found + 1);
    return 1;
}

std::int32_t CQVSFaction::ExpelMember(ObjectId member, ObjectId requester)
{
    // A lone member cannot be expelled. Members may expel themselves; expelling another takes the
    // leader.
    if (m_members.size() < 2 || IsMember(member) == 0 || (requester != member && requester != PickLeaderId())) {
        return 0;
    }
    RemoveMember(member);
    return 1;
}

void CQVSFaction::SendChatToMembers(ObjectId speaker, const CExoText& text) const
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSMessage* const message = server != nullptr ? server->GetMessageObject() : nullptr;
    if (message == nullptr) {
        return;
    }
    for (const ObjectId member : m_members) {
        if (const CQVSPlayer* const player = FindPlayerControlling(member)) {
            message->SendPartyChat(player->GetPlayerId(), speaker, text);
        }
    }
}

std::int32_t CQVSFaction::HasAtMostOnePlayerCharacter() const
{
    std::int32_t found = 0;
    for (const ObjectId member : m_members) {
        const CQVSCreature* const creature = FindServerCreature(member);
        // The count rises only for player characters, and the second one ends the search. An empty
        // list gives 1.
        if (creature != nullptr && creature->IsPlayerCharacter() && ++found == 2) {
            return 0;
        }
    }
    return 1;
}
