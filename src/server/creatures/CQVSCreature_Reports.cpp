// What a creature reports to the players near it: stealth rolls, attack and
// damage breakdowns, feedback and poison notices go to the players whose
// creatures are of its faction and stand in its area.
#include <algorithm>
#include <memory>
#include <vector>

#include "exobase/Vector.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSFaction.h"

namespace {

// The kind byte travels unchanged from the wrappers below to SendFeedbackMessage, and it is what
// sets one report apart from another that carries the same class of data.
constexpr std::uint8_t kKindDamageFlagged = 2;
constexpr std::uint8_t kKindDamage = 3;
constexpr std::uint8_t kKindOwnPlayer = 9;
constexpr std::uint8_t kKindFeedback = 11;
constexpr std::uint8_t kKindStealth = 16;
constexpr std::uint8_t kKindAttack = 18;
constexpr std::uint8_t kKindPoison = 27;

// Null when there is no app core or the core holds no message object; the senders below then
// return quietly and their callers get no sign of it.
CQVSMessage* MessageObject()
{
    CServerAppCore* const core = GetServerAppCore();
    return core != nullptr ? core->GetMessageObject() : nullptr;
}

} // namespace

// Appends to the list and never empties it, so one list can gather the listeners of several
// creatures in turn. The same-area rule holds in both modes; nearby adds the distance limit on
// top.
void CQVSCreature::CollectFactionPlayers(bool nearby, std::vector<std::uint32_t>& players) const
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSFaction* const faction = LookUpFaction();
    if (server == nullptr || faction == nullptr) {
        return;
    }
    // A copy: sending never changes the membership, but a member's player
    // may be looked up through code that could.
    const std::vector<ObjectId> members = faction->GetMembers();
    for (const ObjectId member : members) {
        const CQVSPlayer* const player = server->FindPlayerByObjectId(member);
        // A member merely leads to its player. Area and distance are then judged by the object
        // that player controls now, so a player steering something in another area is left out
        // even if this member stands here.
        const CQVSObject* const controlled =
            player != nullptr ? server->FindServerObject(player->GetControlledObject()) : nullptr;
        if (controlled == nullptr || controlled->GetAreaId() != GetAreaId()) {
            continue;
        }
        // Squares are compared to save the root; a player standing exactly at kReportRange still
        // hears the report.
        if (nearby && DistanceSquared(controlled->GetPosition(), GetPosition()) > kReportRange * kReportRange) {
            continue;
        }
        // Two members can lead to one player; without this search that player would get the same
        // message twice.
        if (std::find(players.begin(), players.end(), player->GetPlayerId()) == players.end()) {
            players.push_back(player->GetPlayerId());
        }
    }
}

void CQVSCreature::SendToFactionPlayers(std::uint8_t kind, const CQVMessageData& data, bool nearby) const
{
    CQVSMessage* const messages = MessageObject();
    if (messages == nullptr) {
        return;
    }
    std::vector<std::uint32_t> players;
    CollectFactionPlayers(nearby, players);
    for (const std::uint32_t player : players) {
        // The players are all given the address of one data object, which stays the caller's.
        messages->SendFeedbackMessage(player, kind, &data, 0);
    }
}

void CQVSCreature::SendCombatReport(std::uint8_t kind, ObjectId other, const CQVMessageData& data) const
{
    CQVSMessage* const messages = MessageObject();
    if (messages == nullptr) {
        return;
    }
    // A player reached through both creatures' factions hears it once.
    std::vector<std::uint32_t> players;
    CollectFactionPlayers(true, players);
    // The other side may be no creature or already gone, and then just this creature's side is
    // told. Each call measures from its own creature, so a player too far from this one is still
    // reached when near enough to the other.
    if (const CQVSCreature* const creature = FindServerCreature(other)) {
        creature->CollectFactionPlayers(true, players);
    }
    for (const std::uint32_t player : players) {
        messages->SendFeedbackMessage(player, kind, &data, 0);
    }
}

void CQVSCreature::SendStealthReport(const CQVMessageData& data) const
{
    // The false lifts the distance limit, so faction players anywhere in the area are told.
    SendToFactionPlayers(kKindStealth, data, false);
}

void CQVSCreature::SendDamageReportNearby(const CQVMessageData& data, std::int32_t flag) const
{
    // A non-zero flag, negative ones too, gives kind 2 and zero gives kind 3; the data is the same
    // either way.
    SendToFactionPlayers(flag != 0 ? kKindDamageFlagged : kKindDamage, data, true);
}

void CQVSCreature::BroadcastFeedbackNearby(const CQVMessageData& data) const
{
    SendToFactionPlayers(kKindFeedback, data, true);
}

void CQVSCreature::SendAttackReportNearby(const CQVMessageData& data) const
{
    SendToFactionPlayers(kKindAttack, data, true);
}

void CQVSCreature::SendReportNearby(std::uint8_t kind, const CQVMessageData& data) const
{
    SendToFactionPlayers(kind, data, true);
}

void CQVSCreature::SendPoisonReportNearby(const CQVMessageData& data) const
{
    SendToFactionPlayers(kKindPoison, data, true);
}

// The number in the name is the kind byte sent; this wrapper and the five after it differ in
// nothing else.
void CQVSCreature::SendCombatReport20(ObjectId other, const CQVMessageData& data) const
{
    SendCombatReport(20, other, data);
}

void CQVSCreature::SendCombatReport21(ObjectId other, const CQVMessageData& data) const
{
    SendCombatReport(21, other, data);
}

void CQVSCreature::SendCombatReport22(ObjectId other, const CQVMessageData& data) const
{
    SendCombatReport(22, other, data);
}

void CQVSCreature::SendCombatReport23(ObjectId other, const CQVMessageData& data) const
{
    SendCombatReport(23, other, data);
}

void CQVSCreature::SendCombatReport25(ObjectId other, const CQVMessageData& data) const
{
    SendCombatReport(25, other, data);
}

void CQVSCreature::SendCombatReport26(ObjectId other, const CQVMessageData& data) const
{
    SendCombatReport(26, other, data);
}

// Takes the data over and lends the message object a bare pointer, so the data is freed on return
// whether or not it was sent.
void CQVSCreature::SendToOwnPlayer(std::unique_ptr<CQVMessageData> data) const
{
    CQVSMessage* const messages = MessageObject();
    const CQVSPlayer* const player = FindPlayerControlling(GetId());
    if (messages != nullptr && player != nullptr && data != nullptr) {
        messages->SendFeedbackMessage(player->GetPlayerId(), kKindOwnPlayer, data.get(), 0);
    }
}

void CQVSCreature::SendTimedPlayerEffect(std::uint32_t duration, std::uint8_t code) const
{
    CQVSMessage* const messages = MessageObject();
    const CQVSPlayer* const player = FindPlayerControlling(GetId());
    // Being controlled by a player is not enough here: the creature must also be a player
    // character. Note that code goes before duration in the call, the reverse of this method's own
    // parameters.
    if (messages != nullptr && player != nullptr && IsPlayerCharacter()) {
        messages->SendTimedEffect(player->GetPlayerId(), 1, code, duration);
    }
}

void CQVSCreature::SendFeedbackToFactionInArea(const CQVMessageData& data) const
{
    constexpr std::uint8_t kKindTrapFound = 19;
    SendToFactionPlayers(kKindTrapFound, data, false);
}
