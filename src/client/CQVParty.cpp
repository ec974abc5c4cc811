/*
 * Keeps the ordered list of party members, which other code addresses by index or by client id.
 * IndexOfMember turns an id into an index and guards both adding and removing, so an id is listed
 * at most once. The index accessors check their range first and give the invalid id or 0, or do
 * nothing, outside it.
 */
#include "client/CQVParty.h"

#include <array>

namespace {

// The default form of follow modes 1 to 4.
constexpr std::array<std::int32_t, 4> kDefaultFollowModes = {6, 9, 7, 8};

} // namespace

void CQVParty::AddMember(ObjectId clientId)
{
    if (clientId != kInvalidObjectId && IndexOfMember(clientId) < 0) {
        m_members.push_back({clientId, 0});
    }
}

void CQVParty::RemoveMember(ObjectId clientId)
{
    const std::int32_t index = IndexOfMember(clientId);
    if (index >= 0) {
        // Erasing moves the members behind down one index: with A, B, C, removing B leaves C at 1,
        // so an index held from before may be stale.
        m_members.erase(m_members.begin() + index);
    }
}

ObjectId CQVParty::GetMemberId(std::int32_t index) const
{
    return index >= 0 && index < GetMemberCount() ? m_members[static_cast<std::size_t>(index)].clientId
                                                  : kInvalidObjectId;
}

std::int32_t CQVParty::IndexOfMember(ObjectId clientId) const
{
    if (clientId == kInvalidObjectId) {
        return -1;
    }
    for (std::size_t index = 0; index < m_members.size(); ++index) {
        if (m_members[index].clientId == clientId) {
            return static_cast<std::int32_t>(index);
        }
    }
    return -1;
}

std::int32_t CQVParty::GetFollowMode(std::int32_t index) const
{
    return index >= 0 && index < GetMemberCount() ? m_members[static_cast<std::size_t>(index)].followMode : 0;
}

void CQVParty::SetFollowMode(std::int32_t index, std::int32_t mode)
{
    if (index >= 0 && index < GetMemberCount()) {
        m_members[static_cast<std::size_t>(index)].followMode = mode;
    }
}

void CQVParty::ResetFollowModes()
{
    for (Member& member : m_members) {
        if (member.followMode >= 1 && member.followMode <= static_cast<std::int32_t>(kDefaultFollowModes.size())) {
            // Mode 3 reads entry 2 and becomes 7. The results lie outside 1 to 4, so a second
            // reset changes nothing.
            member.followMode = kDefaultFollowModes[static_cast<std::size_t>(member.followMode - 1)];
        }
    }
}
