/*
 * Reorders the member list to change the leader; the trail and follow records are not touched.
 */
#include <algorithm>
#include <utility>

#include "game/CQVParty.h"

bool CQVParty::HandLeadership(std::int32_t index)
{
    if (index < 1 || index >= GetMemberCount()) {
        return false;
    }
    std::swap(m_members[0], m_members[static_cast<std::size_t>(index)]);
    return true;
}

bool CQVParty::HandLeadershipToNext()
{
    if (GetMemberCount() < 2) {
        return false;
    }
    // A, B, C becomes B, C, A, whereas HandLeadership(2) gives C, B, A.
    std::rotate(m_members.begin(), m_members.begin() + 1, m_members.end());
    return true;
}
