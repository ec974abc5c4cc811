/*
 * Keeps the ordered member list, and works out where followers belong from a ring of points the
 * leader lays while walking. UpdateLeader feeds the ring; when m_leaderSeen is false, its next
 * accepted call goes to RestartFollowing, which seeds the ring and every follow record. A member's
 * index doubles as its formation place, so reordering the list changes which record a member uses,
 * while the records themselves stay put. Headings and offsets share one convention, kept by
 * TurnOffset, FacingOfHeading and HeadingOfFacing: zero degrees is +y, turning toward +x.
 */
#include "game/CQVParty.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The default form of follow modes 1 to 4.
constexpr std::array<std::int32_t, 4> kDefaultFollowModes = {6, 9, 7, 8};
// The low 32 bits of a member's target when it has none.
constexpr std::uint64_t kNoTargetBits = 0xFFFFFFFFull;
// The upper 32 bits start as zero here; ClearMemberTarget instead leaves whatever upper bits the
// member has.
constexpr std::uint64_t kNoTarget = kNoTargetBits;

// The table is indexed by mode - 1, so mode 2 gives 9. The results 6 to 9 lie outside 1 to 4, so
// applying this again changes nothing.
std::int32_t DefaultFollowMode(std::int32_t mode)
{
    return mode >= 1 && mode <= static_cast<std::int32_t>(kDefaultFollowModes.size())
               ? kDefaultFollowModes[static_cast<std::size_t>(mode - 1)]
               : mode;
}

// The member list can grow past the three places, so a valid member index still needs this check
// before it indexes m_formation.
bool IsPlace(std::int32_t place)
{
    return place >= 0 && place < CQVParty::kFormationPlaces;
}

} // namespace

CQVParty::CQVParty()
{
    // The followers walk one spacing behind the leader, one to each side.
    const float spacing = kDefaultSpacing;
    // Offsets are right (x) and forward (y): place 1 is 1.5 left and 1.5 back, place 2 is 1.5
    // right and 1.5 back.
    m_formation[1].offset = Vector{-spacing, -spacing, 0.0f};
    m_formation[2].offset = Vector{spacing, -spacing, 0.0f};
}

void CQVParty::AddMember(ObjectId clientId)
{
    // Refusing duplicates keeps each id at one index, so IndexOfMember has a single answer.
    if (clientId == kInvalidObjectId || IndexOfMember(clientId) >= 0) {
        return;
    }
    // A companion the server adds can come before the player's own creature
    // reaches the client: the one the player steers still leads.
    if (clientId == m_playerCreatureId) {
        // Every other member moves up one index. The trail was laid for another leader, so
        // clearing m_leaderSeen makes the next leader update seed it anew.
        m_members.insert(m_members.begin(), Member{clientId, 0, kNoTarget});
        m_leaderSeen = false;
    } else {
        m_members.push_back({clientId, 0, kNoTarget});
    }
}

void CQVParty::SetPlayerCreatureId(ObjectId clientId)
{
    m_playerCreatureId = clientId;
    // A creature that is not yet a member (index -1) or already leads (index 0) gives false, and
    // the trail is kept. In the first case AddMember puts it in front when it joins.
    if (HandLeadership(IndexOfMember(clientId))) {
        m_leaderSeen = false;
    }
}

void CQVParty::RemoveMember(ObjectId clientId)
{
    const std::int32_t index = IndexOfMember(clientId);
    if (index >= 0) {
        // Later members move down one index and so take over the follow record of the place below;
        // indices a caller kept from before no longer match.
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
        member.followMode = DefaultFollowMode(member.followMode);
    }
}

std::uint64_t CQVParty::GetMemberTarget(std::int32_t index) const
{
    return index >= 0 && index < GetMemberCount() ? m_members[static_cast<std::size_t>(index)].target : 0;
}

void CQVParty::SetMemberTarget(std::int32_t index, std::uint64_t target)
{
    if (index >= 0 && index < GetMemberCount()) {
        m_members[static_cast<std::size_t>(index)].target = target;
    }
}

void CQVParty::ClearMemberTarget(std::int32_t index)
{
    if (index >= 0 && index < GetMemberCount()) {
        // The OR leaves the upper half alone: 0x0000000500000007 becomes 0x00000005FFFFFFFF.
        m_members[static_cast<std::size_t>(index)].target |= kNoTargetBits;
    }
}

void CQVParty::ResetFollowState(std::int32_t index)
{
    if (index >= 0 && index < GetMemberCount()) {
        Member& member = m_members[static_cast<std::size_t>(index)];
        member.followMode = DefaultFollowMode(member.followMode);
    }
}

void CQVParty::SetMemberStatusStrRef(std::int32_t index, std::int32_t stringRef)
{
    if (index >= 0 && index < GetMemberCount()) {
        m_members[static_cast<std::size_t>(index)].statusStrRef = stringRef;
    }
}

std::int32_t CQVParty::GetMemberStatusStrRef(std::int32_t index) const
{
    return index >= 0 && index < GetMemberCount() ? m_members[static_cast<std::size_t>(index)].statusStrRef : 0;
}

// For the facing (1, 0), right is (0, -1), so the offset (1.5, -1.5) becomes (-1.5, -1.5). The
// height z is added without turning.
Vector CQVParty::TurnOffset(const Vector& offset, const Vector& facing)
{
    Vector forward{facing.x, facing.y, 0.0f};
    // A facing with almost no horizontal length cannot be normalized; +y stands in, matching the
    // heading 0 that HeadingOfFacing gives for it.
    if (LengthXY(forward) < kMinDirectionLength) {
        forward = kUnitY;
    }
    forward.Normalize();
    // Right of the facing is the facing turned a quarter clockwise.
    const Vector right{forward.y, -forward.x, 0.0f};
    return right * offset.x + forward * offset.y + Vector{0.0f, 0.0f, offset.z};
}

Vector CQVParty::FacingOfHeading(float heading)
{
    const float radians = DegreesToRadians(heading);
    // Sine goes to x and cosine to y because the angle starts at +y: 90 degrees gives (1, 0).
    return Vector{std::sin(radians), std::cos(radians), 0.0f};
}

float CQVParty::HeadingOfFacing(const Vector& facing)
{
    if (LengthXY(facing) < kMinDirectionLength) {
        return 0.0f;
    }
    // The arguments are x, then y, the reverse of the usual order, to undo FacingOfHeading: (1, 0)
    // gives 90 and (-1, 0) gives -90.
    return std::atan2(facing.x, facing.y) * kRadiansToDegrees;
}

void CQVParty::RestartFollowing(const Vector& position, const Vector& facing)
{
    const TrailPoint seed{position, HeadingOfFacing(facing)};
    // Filling all the slots means a lookup at a position not laid yet returns the seed, not a
    // point of the old trail.
    m_trail.fill(seed);
    m_trailHead = 0;
    m_trailCount = 1;
    m_leaderPosition = position;
    m_leaderSeen = true;
    m_leaderSpeed = 0.0f;
    for (FormationRecord& record : m_formation) {
        record.pathPosition = m_trailHead;
        record.anchorPoint = seed.position;
        record.direction = FacingOfHeading(seed.heading);
        record.position = seed.position + TurnOffset(record.offset, record.direction);
        // Both targets start equal, so no movement between them carries over from the old trail.
        record.formationTarget = record.position;
        record.previousTarget = record.position;
        record.reset = 1;
    }
}

void CQVParty::UpdateLeader(const Vector& position, const Vector& facing, float stepSeconds)
{
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z) ||
        !std::isfinite(stepSeconds) || stepSeconds < 0.0f) {
        return;
    }
    // Without this, the first position of a new leader would be measured against the old leader's,
    // giving a false speed and a trail that jumps between them.
    if (!m_leaderSeen) {
        RestartFollowing(position, facing);
        return;
    }
    const Vector moved = position - m_leaderPosition;
    const float distance = std::sqrt(DotProduct(moved, moved));
    // A step of zero keeps the last speed, since dividing by it has no meaning.
    if (stepSeconds > 0.0f) {
        m_leaderSpeed = distance / stepSeconds;
    }
    m_leaderPosition = position;
    // The distance runs from the newest trail point, not the last frame's position, so slow steps
    // add up: at 0.2 a frame in a straight line, the third frame reaches 0.6 and lays a point.
    const Vector fromHead = position - m_trail[static_cast<std::size_t>(m_trailHead)].position;
    if (DotProduct(fromHead, fromHead) < kTrailSpacing * kTrailSpacing) {
        return;
    }
    // Once 100 points are laid, the new head overwrites the oldest. A call lays at most one point,
    // however far the leader moved.
    m_trailHead = (m_trailHead + 1) % kTrailPoints;
    m_trailCount = std::min(m_trailCount + 1, kTrailPoints);
    m_trail[static_cast<std::size_t>(m_trailHead)] = TrailPoint{position, HeadingOfFacing(facing)};
}

std::int32_t CQVParty::FindNearestTrailPosition(const Vector& point) const
{
    std::int32_t nearest = m_trailHead;
    float best = -1.0f;
    // The search goes from the newest point backward and replaces on a strictly smaller distance,
    // so on a tie the newer point wins. The negative best marks that nothing has been compared
    // yet.
    for (std::int32_t back = 0; back < m_trailCount; ++back) {
        // Adding the ring size keeps the remainder from going negative: head 2 and back 5 give 97.
        const std::int32_t position = (m_trailHead - back + kTrailPoints) % kTrailPoints;
        const Vector offset = m_trail[static_cast<std::size_t>(position)].position - point;
        const float distance = DotProduct(offset, offset);
        if (best < 0.0f || distance < best) {
            best = distance;
            nearest = position;
        }
    }
    return nearest;
}

std::int32_t CQVParty::StepsBehindHead(std::int32_t position) const
{
    // The remainder of a negative number is negative in C++, hence the second step: -1 becomes 99.
    const std::int32_t wrapped = ((position % kTrailPoints) + kTrailPoints) % kTrailPoints;
    // With the head at 3 and the position at 98, this gives 5.
    return (m_trailHead - wrapped + kTrailPoints) % kTrailPoints;
}

// The pointer leads into a fixed array, so it outlives changes to the member list, but it follows
// the place and not the member who held it.
CQVParty::FormationRecord* CQVParty::GetFollowRecord(std::int32_t index)
{
    if (!IsPlace(index) || index >= GetMemberCount()) {
        return nullptr;
    }
    return &m_formation[static_cast<std::size_t>(index)];
}

Vector CQVParty::GetFormationPosition(const Vector& leaderPosition, const Vector& leaderFacing,
                                      std::int32_t place) const
{
    if (place == 0) {
        return leaderPosition;
    }
    if (!IsPlace(place)) {
        return Vector{};
    }
    // This uses the facing passed in and leaves the trail aside, unlike GetPlacePoint.
    return leaderPosition + TurnOffset(m_formation[static_cast<std::size_t>(place)].offset, leaderFacing);
}

bool CQVParty::GetFormationPoint(std::int32_t index, Vector& point) const
{
    if (!IsPlace(index) || index >= GetMemberCount()) {
        return false;
    }
    point = GetPlacePoint(index);
    return true;
}

Vector CQVParty::GetPlacePoint(std::int32_t place) const
{
    if (!IsPlace(place)) {
        return Vector{};
    }
    const FormationRecord& record = m_formation[static_cast<std::size_t>(place)];
    const TrailPoint trail = GetTrailPoint(record.pathPosition);
    // The heading is the one stored with the trail point, so a follower's offset turns where the
    // leader turned, not as soon as the leader looks elsewhere.
    return trail.position + TurnOffset(record.offset, FacingOfHeading(trail.heading));
}

bool CQVParty::GetFormationSpot(std::int32_t index, Vector& spot) const
{
    if (!IsPlace(index) || index >= GetMemberCount()) {
        return false;
    }
    spot = m_formation[static_cast<std::size_t>(index)].position;
    return true;
}

void CQVParty::SetFormationSpot(std::int32_t index, const Vector& spot)
{
    // A place without a member is accepted here, so a spot can be stored before anyone holds it;
    // GetFormationSpot needs a member.
    if (IsPlace(index)) {
        m_formation[static_cast<std::size_t>(index)].position = spot;
    }
}

CQVParty::TrailPoint CQVParty::GetTrailPoint(std::int32_t position) const
{
    const std::int32_t wrapped = ((position % kTrailPoints) + kTrailPoints) % kTrailPoints;
    return m_trail[static_cast<std::size_t>(wrapped)];
}

const CQVParty::FormationRecord& CQVParty::GetFormationRecord(std::int32_t place) const
{
    // A reference must name some record, so a number outside the places gives the leader's.
    return m_formation[static_cast<std::size_t>(IsPlace(place) ? place : 0)];
}
