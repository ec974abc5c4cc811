// The client's party formation: the client objects of the party members,
// the leader first, each with the follow mode it walks behind the leader
// with. The server's party state adds and removes companions and resets the
// follow modes; the server's map reveal reads the members.
#pragma once

#include <cstdint>
#include <vector>

#include "game/CGameObject.h"

class CQVParty {
public:
    // The member's client id joins the formation at its end; a member
    // already in it stays where it is.
    void AddMember(ObjectId clientId);
    void RemoveMember(ObjectId clientId);
    void Clear() { m_members.clear(); }

    std::int32_t GetMemberCount() const { return static_cast<std::int32_t>(m_members.size()); }
    // The invalid id outside 0 to count-1.
    ObjectId GetMemberId(std::int32_t index) const;
    // -1 for the invalid id and for a non-member.
    std::int32_t IndexOfMember(ObjectId clientId) const;

    // 0 outside the formation.
    std::int32_t GetFollowMode(std::int32_t index) const;
    void SetFollowMode(std::int32_t index, std::int32_t mode);
    // Follow modes 1-4 become their default forms 6, 9, 7 and 8; others stay.
    void ResetFollowModes();

private:
    struct Member {
        ObjectId clientId = kInvalidObjectId;
        std::int32_t followMode = 0;
    };
    std::vector<Member> m_members;
};
