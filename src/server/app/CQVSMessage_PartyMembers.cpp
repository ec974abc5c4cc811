// The party members' records of an update pass: the portraits, conditions,
// health and map places of the other members of the controlled creature's
// faction, which the party display shows whether or not they are in sight.
#include <algorithm>

#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPartyMemberState.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ObjectUpdateState.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"

using namespace ObjectUpdate;

namespace {

// A member within the player's area has to move this far (squared, in
// three dimensions) for its map place to be sent again.
constexpr float kLeastMapMove = 4.0f;

} // namespace

namespace ObjectUpdate {

// Finds or creates the player's record of this member, marks it visited and returns the bits of
// the groups that differ. Apart from a new record and the visited mark it changes nothing;
// StorePartyMember must follow once the groups are written, or the same differences are found
// again next pass.
std::uint32_t ComparePartyMember(CQVSPlayer& player, const CQVSCreature& member, CQVSPartyMemberState*& record)
{
    auto& states = player.partyMemberStates;
    const auto found = std::find_if(states.begin(), states.end(), [&member](const CQVSPartyMemberState& state) {
        return state.member == member.GetId();
    });
    if (found == states.end()) {
        record = &states.emplace_front(member.GetId());
        record->visited = true;
        // A new record holds nothing that was sent before, so a fixed set of groups goes without
        // comparing.
        return kNewPartyMemberFlags;
    }
    record = &*found;
    record->visited = true;
    std::uint32_t flags = 0;
    if (!(ConditionValuesOf(member, player) == record->conditions)) {
        flags |= 0x40;
    }
    if (member.GetAreaId() != record->area) {
        // A new area also sets the position bit, since a place kept from the old area says nothing
        // in the new one.
        flags |= 0x40000 | 0x200;
    }
    const CQVSCreature* const controlled = ControlledCreatureOf(player);
    // The distance is taken from the last stored position, not from the last pass, so slow steps
    // add up: after 1 unit the square is 1 and nothing goes, after 2 units it is 4 and the place
    // is sent. Moves in an area other than the controlled creature's are not looked at.
    if (controlled != nullptr && member.GetAreaId() == controlled->GetAreaId() &&
        DistanceSquared(member.GetPosition(), record->position) >= kLeastMapMove) {
        flags |= 0x200;
    }
    if (HitPointsOf(member) != record->hitPoints) {
        flags |= 0x400;
    }
    if (ForcePointsOf(member) != record->forcePoints) {
        flags |= 0x80000;
    }
    if (PartyStateOf(member) != record->partyState) {
        flags |= 0x4000;
    }
    if (member.GetPortraitId() != record->portraitId || member.GetPortraitResName() != record->portrait) {
        flags |= 0x20;
    }
    return flags;
}

// Copies only the groups whose bits are set. Storing the position without its bit would reset the
// distance on each pass, and a slowly walking member would never reach the threshold.
void StorePartyMember(const CQVSPlayer& player, CQVSPartyMemberState& record, const CQVSCreature& member,
                      std::uint32_t flags)
{
    if ((flags & 0x20) != 0) {
        record.portraitId = member.GetPortraitId();
        record.portrait = member.GetPortraitResName();
    }
    if ((flags & 0x40) != 0) {
        record.conditions = ConditionValuesOf(member, player);
    }
    if ((flags & 0x40000) != 0) {
        record.area = member.GetAreaId();
    }
    if ((flags & 0x200) != 0) {
        record.position = member.GetPosition();
    }
    if ((flags & 0x400) != 0) {
        record.hitPoints = HitPointsOf(member);
    }
    if ((flags & 0x80000) != 0) {
        record.forcePoints = ForcePointsOf(member);
    }
    if ((flags & 0x4000) != 0) {
        record.partyState = PartyStateOf(member);
    }
}

} // namespace ObjectUpdate

void CQVSMessage::WritePartyMemberUpdates(CQVSPlayer& player)
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSCreature* const controlled = ControlledCreatureOf(player);
    const CQVSFactionRegistry* const registry = server != nullptr ? server->GetFactionRegistry() : nullptr;
    const CQVSFaction* const faction =
        controlled != nullptr && registry != nullptr ? registry->GetFactionById(controlled->GetFactionId()) : nullptr;
    if (faction != nullptr) {
        for (const ObjectId id : faction->GetMembers()) {
            // The player's own creature is left out, as are ids without a server creature; their
            // records stay unvisited and are dropped below.
            CQVSCreature* const member = id != controlled->GetId() ? FindServerCreature(id) : nullptr;
            if (member == nullptr) {
                continue;
            }
            CQVSPartyMemberState* record = nullptr;
            const std::uint32_t flags = ComparePartyMember(player, *member, record);
            if (flags != 0) {
                WriteObjectUpdate(player, *member, nullptr, flags, 0);
                StorePartyMember(player, *record, *member, flags);
            }
        }
    }
    // Records not visited in this pass belong to creatures no longer found as other members, so
    // they go. Without a faction none is visited and the list empties. A member who comes back
    // gets a new record and the full starting set of groups.
    player.partyMemberStates.remove_if([](const CQVSPartyMemberState& state) { return !state.visited; });
    for (CQVSPartyMemberState& state : player.partyMemberStates) {
        // The marks are cleared for the next pass; a mark left standing would keep the record of a
        // member who has since gone.
        state.visited = false;
    }
}
