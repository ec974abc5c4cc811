// One faction of the running module and the creatures that belong to it. A
// creature belongs to exactly one faction: its statistics hold the
// faction's id and the faction's member list holds the creature's id.
// Joining a faction takes the creature out of its old one.
#pragma once

#include <cstdint>
#include <vector>

#include "game/CGameObject.h"

class CQVSFaction {
public:
    explicit CQVSFaction(std::int32_t id) : m_id(id) {}

    std::int32_t GetId() const { return m_id; }
    const std::vector<ObjectId>& GetMembers() const { return m_members; }
    std::int32_t IsMember(ObjectId id) const;
    // Nothing for an id that names no creature or a member already; else
    // the creature leaves its old faction, joins the end of the list and
    // takes this faction's id. The member-list notices to players (unless
    // silent) go out once the protocol carries them.
    void EnrollMember(ObjectId id, std::int32_t silent);
    // Takes the first occurrence of a creature's id out of the list.
    void RemoveMember(ObjectId id);

private:
    std::int32_t m_id = 0;
    std::vector<ObjectId> m_members;
};
