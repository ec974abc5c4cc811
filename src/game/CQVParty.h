// The client's party formation: the client objects of the party members,
// the leader first, each with the follow mode it walks behind the leader
// with. The server's party state adds and removes companions and resets the
// follow modes; the server's map reveal reads the members, and a follower's
// walk reads and writes its follow record, the trail and the leader's speed.
// The client application owns it; it sits below the server so that both
// halves use the one record.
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
    // The member's client id joins the formation at its end, the player's
    // creature at its front, as the one the player steers leads; a member
    // already in it stays where it is.
    void AddMember(ObjectId clientId);
    void RemoveMember(ObjectId clientId);
    void Clear() { m_members.clear(); }

    // The player's creature as the client names it; the invalid id while
    // there is none. A member that becomes it takes the lead (as
    // HandLeadership hands it), and the leader's trail starts afresh from it.
    void SetPlayerCreatureId(ObjectId clientId);
    ObjectId GetPlayerCreatureId() const { return m_playerCreatureId; }

    std::int32_t GetMemberCount() const { return static_cast<std::int32_t>(m_members.size()); }
    // The invalid id outside 0 to count-1.
    ObjectId GetMemberId(std::int32_t index) const;
    // -1 for the invalid id and for a non-member.
    std::int32_t IndexOfMember(ObjectId clientId) const;

    // The member at the index takes the lead: it and the leader change
    // places, each keeping its own record; false outside 1 to count-1.
    bool HandLeadership(std::int32_t index);
    // The second member takes the lead, each member moving up one place and
    // the leader going last; false with fewer than two members.
    bool HandLeadershipToNext();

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
    // A place's follow record: where its member is on the leader's trail and
    // how its follow modes walk it there.
    struct FormationRecord {
        // The member's computed position.
        Vector position;
        // Right (x) and forward (y) of the heading the offset is turned by.
        Vector offset;
        // The anchor: the trail position reached and its point.
        std::int32_t pathPosition = 0;
        Vector anchorPoint;
        Vector direction{0.0f, 1.0f, 0.0f};
        // Mode steps in the current frame's run.
        std::int32_t loopCounter = 0;
        // The trail position waited for in the waiting modes.
        std::int32_t targetIndex = 0;
        // The point the member should be at, and the one before it.
        Vector formationTarget;
        Vector previousTarget;
        Vector stepPoint;
        // Units per second x 1000, smoothed over the frames.
        float speed = 0.0f;
        float speedWeight = 1.0f;
        Vector heading{0.0f, 1.0f, 0.0f};
        std::int32_t timeInModeMs = 0;
        std::int32_t replanned = 0;
        // Where the leader stood when the member last re-planned.
        Vector leaderAtReplan;
        // Set: the position is taken from the member's creature next frame.
        std::int32_t reset = 1;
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
    // The same for a place whatever member holds it (a free place's, where
    // a newcomer joins): (0, 0, 0) outside the places.
    Vector GetPlacePoint(std::int32_t place) const;
    // The record's stored position: where the member was last put.
    bool GetFormationSpot(std::int32_t index, Vector& spot) const;
    void SetFormationSpot(std::int32_t index, const Vector& spot);
    // The trail point at a position 0-99 (others wrap).
    TrailPoint GetTrailPoint(std::int32_t position) const;
    const FormationRecord& GetFormationRecord(std::int32_t place) const;
    // The follow record of the member at the index: null outside the members
    // and the places.
    FormationRecord* GetFollowRecord(std::int32_t index);

    // ---- The leader's trail as the leader walks.
    std::int32_t GetTrailHead() const { return m_trailHead; }
    // The number of trail points laid since the last restart, at most 100.
    std::int32_t GetTrailCount() const { return m_trailCount; }
    // One client frame of the leader: its speed (units per second) becomes
    // the distance from its last position over the step, and a new trail
    // point (after 99 comes 0) is laid once it stands kTrailSpacing or more
    // from the newest. A position or step that is not a finite number
    // changes nothing.
    static constexpr float kTrailSpacing = 0.5f;
    void UpdateLeader(const Vector& position, const Vector& facing, float stepSeconds);
    float GetLeaderSpeed() const { return m_leaderSpeed; }
    // The trail position nearest the point, searched over the laid points.
    std::int32_t FindNearestTrailPosition(const Vector& point) const;
    // How many steps forward (0-99) the head lies from the position.
    std::int32_t StepsBehindHead(std::int32_t position) const;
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

    // ---- The target the client selected for the leader; the invalid id
    // while none is.
    void SetLeaderTarget(ObjectId clientId) { m_leaderTarget = clientId; }
    ObjectId GetLeaderTarget() const { return m_leaderTarget; }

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
    ObjectId m_playerCreatureId = kInvalidObjectId;
    ObjectId m_leaderTarget = kInvalidObjectId;
    std::array<TrailPoint, kTrailPoints> m_trail{};
    std::int32_t m_trailHead = 0;
    std::int32_t m_trailCount = 1;
    Vector m_leaderPosition;
    bool m_leaderSeen = false;
    float m_leaderSpeed = 0.0f;
    std::array<FormationRecord, kFormationPlaces> m_formation{};
    std::array<float, 2> m_spacing{kDefaultSpacing, kDefaultSpacing};
    std::int32_t m_spacingIndex = 0;
};
