// The players' party requests (14): the member list, leaving, removing a
// member, handing on the lead, and the invitations with their answers. The
// parties are the server's factions; every request is answered with
// numbered feedback to the players concerned.
#include <memory>
#include <vector>

#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSFaction.h"

namespace {

// These minors arrive from the client. Values 3 to 5 lie in the range but belong to no request
// here, so HandleParty turns them away by number. A new minor needs both a case in its switch and
// a look at that range check, because the switch's default branch already stands for
// kPartyWithdraw.
enum PartyMinor : std::uint8_t {
    kPartyMemberList = 2,
    kPartyLeave = 6,
    kPartyRemove = 7,
    kPartyMakeLeader = 8,
    kPartyInvite = 9,
    kPartyRefuse = 10,
    kPartyAccept = 11,
    kPartyWithdraw = 12,
};

// The pop-up panel's type that asks the invited player.
constexpr std::int32_t kPopUpInvitation = 1;

// The feedback ids of the requests' answers.
enum PartyFeedback : std::int32_t {
    kFeedbackNewLeader = 31,
    kFeedbackMemberRemoved = 32,
    kFeedbackYouWereRemoved = 33,
    kFeedbackBusy = 34,
    kFeedbackAlreadyInvited = 35,
    kFeedbackInvitationSent = 36,
    kFeedbackInvited = 37,
    kFeedbackJoined = 38,
    kFeedbackRefused = 39,
    kFeedbackYouRefused = 40,
    kFeedbackWithdrawn = 41,
    kFeedbackYouWithdrew = 42,
    kFeedbackNoInvitation = 43,
    kFeedbackMemberLeft = 44,
    kFeedbackYouLeft = 45,
    kFeedbackHasParty = 202,
};

// Feedback to the creature's player naming the other creature.
void Tell(CQVSCreature* creature, std::int32_t feedback, ObjectId named)
{
    // Callers pass the result of FindServerCreature straight in, so an id that no longer has a
    // creature ends here without feedback.
    if (creature == nullptr) {
        return;
    }
    auto data = std::make_unique<CQVMessageData>();
    data->SetObjectId(0, named);
    creature->NotifyFeedback(feedback, std::move(data));
}

// Works on ids rather than creatures and looks each one up only when its turn comes, so a member
// without a creature is passed over and the rest are still told.
void TellEach(const std::vector<ObjectId>& members, std::int32_t feedback, ObjectId named)
{
    for (const ObjectId member : members) {
        Tell(FindServerCreature(member), feedback, named);
    }
}

void TellMembers(const CQVSFaction* faction, std::int32_t feedback, ObjectId named)
{
    if (faction != nullptr) {
        // The list is copied: nothing a feedback does may change the walk.
        TellEach(faction->GetMembers(), feedback, named);
    }
}

// The members but one, copied before a removal that may delete the faction.
std::vector<ObjectId> MembersBut(const CQVSFaction& faction, ObjectId left)
{
    std::vector<ObjectId> members;
    for (const ObjectId member : faction.GetMembers()) {
        if (member != left) {
            members.push_back(member);
        }
    }
    return members;
}

} // namespace

bool CQVSMessage::HandleParty(CQVSPlayer& player, std::uint8_t minor)
{
    // Lets through 2 and 6 to 12. Minor 4, for example, is above 2 and below 6 and is refused
    // before anything is read from the message.
    if (minor < kPartyMemberList || minor > kPartyWithdraw || (minor > kPartyMemberList && minor < kPartyLeave)) {
        return false;
    }
    // The member list request carries no object id. The others read one, including kPartyLeave,
    // which then makes no use of it.
    const ObjectId targetId = minor != kPartyMemberList ? ReadObjectId() : kInvalidObjectId;
    // Tested after the read, so a message too short for its id is rejected before the id can be
    // acted on.
    if (IsReadPastEnd()) {
        return false;
    }
    CQVSCreature* const asker = FindServerCreature(player.GetControlledObject());
    CQVSFaction* const faction = asker != nullptr ? asker->LookUpFaction() : nullptr;
    // Answered before the check for a missing asker: a player without a creature or a faction
    // still gets a reply, with a count of zero.
    if (minor == kPartyMemberList) {
        const std::vector<ObjectId> members =
            faction != nullptr ? faction->GetMembers() : std::vector<ObjectId>{};
        SendPartyMembers(player.GetPlayerId(), members.data(), static_cast<std::int32_t>(members.size()),
                         kFactionWholeList, asker != nullptr ? asker->GetId() : kInvalidObjectId);
        return true;
    }
    // The request was well formed, so it counts as handled although there is no creature to act
    // for.
    if (asker == nullptr) {
        return true;
    }
    const ObjectId askerId = asker->GetId();
    switch (minor) {
    case kPartyLeave:
        if (faction != nullptr && faction->IsMember(askerId) != 0) {
            const std::vector<ObjectId> remaining = MembersBut(*faction, askerId);
            faction->RemoveMember(askerId);
            TellEach(remaining, kFeedbackMemberLeft, askerId);
            // The asker was left out of the copied list and so needs a message of their own. The
            // faction pointer is not used again after the removal.
            Tell(asker, kFeedbackYouLeft, askerId);
        }
        break;
    case kPartyRemove:
        if (faction != nullptr) {
            const std::vector<ObjectId> remaining = MembersBut(*faction, targetId);
            // Feedback goes out only when the faction reports that the removal took place. The
            // asker's id goes along so that the faction can judge who is asking.
            if (faction->ExpelMember(targetId, askerId) != 0) {
                TellEach(remaining, kFeedbackMemberRemoved, targetId);
                Tell(FindServerCreature(targetId), kFeedbackYouWereRemoved, targetId);
            }
        }
        break;
    case kPartyMakeLeader:
        if (faction != nullptr) {
            faction->SetLeader(targetId, askerId);
            TellMembers(faction, kFeedbackNewLeader, targetId);
        }
        break;
    case kPartyInvite: HandlePartyInvite(*asker, targetId); break;
    case kPartyRefuse: {
        CQVSCreature* const inviter = FindServerCreature(targetId);
        // Here the asker is the invited player and the target id names the inviter.
        if (asker->AnswerPartyInvitation(CQVSCreature::kAnswerDecline, targetId) != 0) {
            Tell(asker, kFeedbackYouRefused, targetId);
            Tell(inviter, kFeedbackRefused, askerId);
        } else {
            Tell(inviter, kFeedbackNoInvitation, askerId);
        }
        break;
    }
    case kPartyAccept: {
        // An accept may come without an inviter's id; the inviter noted on the asker's creature is
        // then taken instead.
        const ObjectId inviterId = targetId == kInvalidObjectId ? asker->partyInviterId : targetId;
        if (asker->AnswerPartyInvitation(CQVSCreature::kAnswerAccept, inviterId) != 0) {
            // The faction is looked up again because accepting can change it; the pointer taken at
            // the top belongs to the time before the answer.
            TellMembers(asker->LookUpFaction(), kFeedbackJoined, askerId);
        } else {
            Tell(asker, kFeedbackNoInvitation, targetId);
        }
        break;
    }
    // After the range check only kPartyWithdraw can get here. The roles are reversed compared with
    // refusing: the asker is the inviter, so the answer is given on the invitee's creature with
    // the asker's id as the inviter.
    default: {
        CQVSCreature* const invitee = FindServerCreature(targetId);
        if (invitee != nullptr && invitee->AnswerPartyInvitation(CQVSCreature::kAnswerWithdraw, askerId) != 0) {
            Tell(asker, kFeedbackYouWithdrew, targetId);
            Tell(invitee, kFeedbackWithdrawn, askerId);
        } else {
            Tell(asker, kFeedbackNoInvitation, targetId);
        }
        break;
    }
    }
    return true;
}

// Checks run in a fixed order and the first that applies decides the single answer the asker gets.
// A target that is busy and also has an invitation pending, for example, is reported as busy.
void CQVSMessage::HandlePartyInvite(CQVSCreature& asker, ObjectId targetId)
{
    CQVSCreature* const target = FindServerCreature(targetId);
    if (target == nullptr) {
        return;
    }
    CQVSFaction* const targetFaction = target->LookUpFaction();
    if (asker.partyBusy || target->partyBusy) {
        Tell(&asker, kFeedbackBusy, targetId);
    } else if (target->partyInvitationPending != 0) {
        Tell(&asker, kFeedbackAlreadyInvited, targetId);
    } else if (target->HasDeclinedInviter(asker.GetId()) != 0) {
        // An inviter whom the target has already declined gets the refusal at once, and the target
        // is not asked again.
        Tell(&asker, kFeedbackRefused, targetId);
    } else if (targetFaction != nullptr && targetFaction->HasAtMostOnePlayerCharacter() != 0) {
        // The invitation is placed through the target's own faction, not the asker's. The
        // condition above lets it through only while that faction holds at most one player
        // character, so a player already grouped with others is not invited.
        targetFaction->InviteMember(targetId, asker.GetId());
        Tell(target, kFeedbackInvited, asker.GetId());
        Tell(&asker, kFeedbackInvitationSent, targetId);
        SendPopUpPanel(targetId, kPopUpInvitation, false, false, 0, asker.GetStatistics().GetFullName());
    } else {
        Tell(&asker, kFeedbackHasParty, targetId);
    }
}

// Takes two passes over the ids because the count goes out before the list and must leave out the
// excluded id. With ids A, B, C and B excluded, it writes 2, then A and C. A count of zero never
// touches the ids pointer.
bool CQVSMessage::SendPartyMembers(std::uint32_t playerId, const ObjectId* ids, std::int32_t count,
                                   std::uint8_t minor, ObjectId excluded)
{
    BeginWrite(9, static_cast<std::int32_t>(playerId), 0);
    std::int32_t written = 0;
    for (std::int32_t index = 0; index < count; ++index) {
        written += ids[index] != excluded ? 1 : 0;
    }
    WriteInt32(written, 32);
    for (std::int32_t index = 0; index < count; ++index) {
        if (ids[index] != excluded) {
            WriteObjectId(ids[index]);
        }
    }
    return Send(playerId, kMajorFaction, minor);
}
