// The client's party formation: the client objects of the party members,
// the leader first, each with the follow mode it walks behind the leader
// with. The server's party state adds and removes companions and resets the
// follow modes; the server's map reveal reads the members.
//
// The formation keeps the leader's trail (a ring of 100 points, each with
// the heading the leader had there) and one record per place (the leader,
// the first and the second follower): a stored position, an offset from
// the trail, a position on the trail and a direction. A place's formation
// point is its trail point plus its offset turned by that point's heading.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "exobase/Vector.h"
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

    // ---- Formation.
    static constexpr std::int32_t kFormationPlaces = 3;
    static constexpr std::int32_t kTrailPoints = 100;
    // The two spacing values the formation chooses between; both start at
    // 1.5.
    static constexpr float kDefaultSpacing = 1.5f;

    struct TrailPoint {
        Vector position;
        // Degrees from the +y axis toward +x.
        float heading = 0.0f;
    };
    struct FormationRecord {
        Vector position;
        // Right (x) and forward (y) of the heading the offset is turned by.
        Vector offset;
        std::int32_t pathPosition = 0;
        Vector direction{0.0f, 1.0f, 0.0f};
    };

    CQVParty();

    // Forgets the leader's trail and seeds it from the position with the
    // facing's heading; every place starts at the seed and stores its
    // formation point there.
    void RestartFollowing(const Vector& position, const Vector& facing);
    // Place 0 is the leader's position; places 1 and 2 add their offset
    // turned by the leader's facing; other places give (0, 0, 0).
    Vector GetFormationPosition(const Vector& leaderPosition, const Vector& leaderFacing, std::int32_t place) const;
    // The formation point of the member at the index: false outside the
    // members and the places.
    bool GetFormationPoint(std::int32_t index, Vector& point) const;
    // The record's stored position: where the member was last put.
    bool GetFormationSpot(std::int32_t index, Vector& spot) const;
    void SetFormationSpot(std::int32_t index, const Vector& spot);
    // The trail point at a position 0-99 (others wrap).
    TrailPoint GetTrailPoint(std::int32_t position) const;
    const FormationRecord& GetFormationRecord(std::int32_t place) const;
    float GetSpacing() const { return m_spacing[static_cast<std::size_t>(m_spacingIndex)]; }

    // The offset turned from the +y axis to the heading of the facing.
    static Vector TurnOffset(const Vector& offset, const Vector& facing);
    static Vector FacingOfHeading(float heading);
    static float HeadingOfFacing(const Vector& facing);

    // ---- Member targets and follow state. A member's target: its low 32
    // bits are the target's id, -1 (all bits set) for none; 0 outside the
    // formation.
    std::uint64_t GetMemberTarget(std::int32_t index) const;
    void SetMemberTarget(std::int32_t index, std::uint64_t target);
    // The member dropped what it was doing: its target's low 32 bits become
    // -1.
    void ClearMemberTarget(std::int32_t index);
    // The member stopped following: its follow mode goes back to its
    // default form (as ResetFollowModes does for every member).
    void ResetFollowState(std::int32_t index);

    // ---- The status a member's HUD line shows: a talk-table string
    // reference, 0 while none was set and outside the formation.
    void SetMemberStatusStrRef(std::int32_t index, std::int32_t stringRef);
    std::int32_t GetMemberStatusStrRef(std::int32_t index) const;

private:
    struct Member {
        ObjectId clientId = kInvalidObjectId;
        std::int32_t followMode = 0;
        std::uint64_t target = 0;
        std::int32_t statusStrRef = 0;
    };
    std::vector<Member> m_members;
    std::array<TrailPoint, kTrailPoints> m_trail{};
    std::int32_t m_trailHead = 0;
    std::array<FormationRecord, kFormationPlaces> m_formation{};
    std::array<float, 2> m_spacing{kDefaultSpacing, kDefaultSpacing};
    std::int32_t m_spacingIndex = 0;
};
