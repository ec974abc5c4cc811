// One faction of the running module and the creatures that belong to it. A
// creature belongs to exactly one faction: its statistics hold the
// faction's id and the faction's member list holds the creature's id.
// Joining a faction takes the creature out of its old one, and the players
// whose creatures are members hear of every change.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"

class CQVSCreature;

class CQVSFaction {
public:
    explicit CQVSFaction(std::int32_t id) : m_id(id) {}

    std::int32_t GetId() const { return m_id; }
    const CExoText& GetName() const { return m_name; }
    void SetName(const CExoText& name) { m_name = name; }
    std::int32_t GetParentId() const { return m_parentId; }
    void SetParentId(std::int32_t id) { m_parentId = id; }
    std::int32_t GetGlobal() const { return m_global; }
    void SetGlobal(std::int32_t global) { m_global = global; }

    const std::vector<ObjectId>& GetMembers() const { return m_members; }
    std::int32_t IsMember(ObjectId id) const;
    // Nothing for an id that names no creature or a member already; else
    // the creature leaves its old faction, the members' players hear that
    // it joined (unless silent), it joins the end of the list and takes
    // this faction's id, and its own player gets the whole list.
    void EnrollMember(ObjectId id, std::int32_t silent);
    // Takes the first occurrence of a creature's id out of the list. A
    // player character goes on alone in a faction of its own; the members
    // left hear of it; a faction outside 1..N that a player character left
    // empty is deleted (and this object with it).
    void RemoveMember(ObjectId id);
    // The creature's destructor: its id leaves the list, and the members'
    // players hear of it; no faction is made or deleted.
    void ForgetMember(ObjectId id);
    // The leader: of a faction 1..N the member of highest challenge rating
    // above 0 (the first of equals), of any other the first player
    // character; the invalid id when there is none or no module runs.
    ObjectId PickLeaderId() const;

    // Marks the invitee as invited by the inviter now; 0 when the inviter
    // is not a creature, else the inviter remembers the invitation and 1.
    std::int32_t InviteMember(ObjectId invitee, ObjectId inviter);
    // A member leaves at its own request or its leader's: 0 when fewer than
    // two members remain to part, when the member is not in the list or
    // when the requester is neither the member nor the leader; else the
    // member is removed and 1.
    std::int32_t ExpelMember(ObjectId member, ObjectId requester);
    // The lead passes to a member at its leader's request: 0 unless the
    // requester is the leader and the member is in the list; then the
    // member moves to the front (the others keep their order) and 1.
    std::int32_t SetLeader(ObjectId member, ObjectId requester);
    // The speaker's chat line to every member that a player controls.
    void SendChatToMembers(ObjectId speaker, const CExoText& text) const;
    // 0 as soon as two members are player characters, else 1.
    std::int32_t HasAtMostOnePlayerCharacter() const;

    // ---- The member queries of the scripts (CQVSFaction_Members.cpp).
    // Each pick keeps the first member that beats the running best
    // strictly, skipping ids that name no creature; the invalid id when no
    // member qualifies. With mustSee set and a valid reference, only the
    // members in an area with a clear line from their position to the
    // reference's count, and none when the reference is no creature.
    ObjectId GetLowestLevelMember(ObjectId reference, std::int32_t mustSee) const;
    ObjectId GetHighestLevelMember(ObjectId reference, std::int32_t mustSee) const;
    // Hit points lost; dead members and downed party members are skipped.
    ObjectId GetMostDamagedMember(ObjectId reference, std::int32_t mustSee) const;
    ObjectId GetLeastDamagedMember(ObjectId reference, std::int32_t mustSee) const;
    ObjectId GetWorstArmorClassMember(ObjectId reference, std::int32_t mustSee) const;
    ObjectId GetBestArmorClassMember(ObjectId reference, std::int32_t mustSee) const;
    // Integer averages over the member count: a member that names no
    // creature adds nothing but counts. 0 without members.
    std::int32_t GetAverageLevel() const;
    std::int32_t GetAverageExperience() const;
    // How the creature regards the members on average, in 0..100; 0 when
    // it is not found.
    std::int32_t GetAverageReputation(ObjectId creature) const;
    // The alignment group: 1 without members, the lone member's own, else
    // the average rounded to good (2) or evil (3).
    std::int32_t GetMostCommonAlignment() const;
    // The class that fills the most class slots over all members, the
    // first to reach a count winning ties; 0 without members.
    std::int32_t GetMostFrequentClass() const;
    // The faction keeps no count of empty places: always 0.
    std::int32_t GetNoMember() const { return 0; }
    // From the start index on, the first member whose player-character
    // flag is the one wanted; the cursor moves past it. The invalid id,
    // with the cursor left as it was, when there is none.
    ObjectId GetNextMemberByPCFlag(std::int32_t start, std::int32_t playerCharacter);

    // Where the scripts' walk over the members stands: the index after the
    // member they were given last.
    std::int32_t memberCursor = 0;

private:
    // RemoveMember; a player character gets a faction of its own only with
    // ownFaction set (not when it leaves to join another).
    void Leave(ObjectId id, bool ownFaction);
    // Sends every member that a player controls the list's change.
    void TellMembers(const ObjectId* ids, std::int32_t count, std::uint8_t minor) const;
    // The picks' common walk: the value of each candidate, the value to
    // beat at the start and which way is better.
    struct MemberRating {
        std::int32_t start;
        bool higherWins;
        bool skipFallen;
        std::int32_t (*value)(const CQVSCreature& member);
    };
    ObjectId PickMember(const MemberRating& rating, ObjectId reference, std::int32_t mustSee) const;
    // The members that name creatures, in member order.
    std::vector<CQVSCreature*> CreatureMembers() const;

    std::vector<ObjectId> m_members;
    std::int32_t m_id = 0;
    std::int32_t m_parentId = -1;
    CExoText m_name;
    std::int32_t m_global = 1;
};
