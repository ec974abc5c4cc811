// A walking creature may push an idle one out of its way, and the look of
// the body bag a dead creature leaves.
#include <algorithm>

#include "exobase/GeometricQueries.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPathSearch.h"

namespace {

// A walker does not push a creature it holds in lower regard than this.
constexpr std::int32_t kLeastBumpReputation = 10;
// The gap left between the two bodies.
constexpr float kBumpGap = 0.1f;
// How far the searches for the pushed creature's new spot reach: beside
// the path, then back from its end.
constexpr float kBesideSearchLimit = 5.0f;
constexpr float kBehindSearchLimit = 4.0f;
constexpr float kSmallestPush = 1.0e-4f;

// The flat unit vector from the path to the creature; when it stands on
// the path, to the left of the path. Zero when neither is defined.
Vector PushDirection(const Vector& onPath, const Vector& position, const Vector& pathStart, const Vector& pathEnd)
{
    const Vector away = FlatXY(position - onPath);
    if (away.Magnitude() > kSmallestPush) {
        return away.Normalized();
    }
    const Vector along = FlatXY(pathEnd - pathStart);
    if (along.Magnitude() <= kSmallestPush) {
        return Vector{};
    }
    return Vector{-along.y, along.x, 0.0f}.Normalized();
}

// Whether the pushed creature can walk straight to the spot, over the floor
// and past the objects; the creatures about it, the walker first, are what
// it makes way for.
bool CanStepAside(CQVSArea& area, CQVSPathSearch& aside, const Vector& from, const Vector& spot)
{
    const std::uint32_t skipped = aside.skipCreatureTest;
    aside.skipCreatureTest = 1;
    area.SetCurrentWalker(&aside);
    const bool walks =
        area.CheckStraightWalk(from, spot, &aside.personalSpace, 0, nullptr, aside.height) == CQVSArea::kWalkReached;
    aside.skipCreatureTest = skipped;
    return walks;
}

// Keeps the walker's place while the bump tries spots with it standing on
// the path, and the area's current walker, and gives both back.
class WalkerStandIn {
public:
    WalkerStandIn(CQVSCreature& walker, CQVSArea& area, const Vector& standIn)
        : m_walker(walker), m_area(area), m_position(walker.GetPosition()), m_current(area.GetCurrentWalker())
    {
        m_walker.SetPosition(standIn, 1, 1);
    }
    ~WalkerStandIn()
    {
        m_walker.SetPosition(m_position, 1, 1);
        m_area.SetCurrentWalker(m_current);
    }
    WalkerStandIn(const WalkerStandIn&) = delete;
    WalkerStandIn& operator=(const WalkerStandIn&) = delete;

private:
    CQVSCreature& m_walker;
    CQVSArea& m_area;
    Vector m_position;
    CQVSPathSearch* m_current;
};

} // namespace

std::int32_t CQVSCreature::CanBump(const CQVSCreature& other) const
{
    if (bumpingSwitch == 1) {
        return 0;
    }
    if (GetReputationToward(other.GetId()) < kLeastBumpReputation || other.IsPlayerControlled()) {
        return 0;
    }
    CServerExoApp* const server = GetServerExoApp();
    const ObjectId player = server != nullptr ? server->GetPlayerCreatureId() : kInvalidObjectId;
    if (player == GetId() || player == other.GetId()) {
        return 0;
    }
    return other.GetQueuedActionCount() == 0 && other.inCombat == 0 && other.GetCombatRound().roundStarted == 0 ? 1
                                                                                                               : 0;
}

std::int32_t CQVSCreature::BumpCreature(CQVSCreature& blocker, const Vector& pathStart, const Vector& pathEnd)
{
    CQVSArea* const area = blocker.LookUpArea();
    if (area == nullptr || area != LookUpArea() || CanBump(blocker) == 0 || !pathStart.IsFinite() ||
        !pathEnd.IsFinite()) {
        return 0;
    }
    CQVSPathSearch& aside = blocker.GetPathSearch();
    const Vector from = blocker.GetPosition();
    const Vector onPath = ClosestPointOnSegment(pathStart, pathEnd, from);
    const Vector direction = PushDirection(onPath, from, pathStart, pathEnd);
    const float reach = aside.personalSpace + kBumpGap + GetPathSearch().personalSpace;
    const WalkerStandIn standIn(*this, *area, onPath);

    Vector spot;
    if (direction != Vector{} &&
        area->FindStandingSpotNear(onPath + direction * reach, &aside, 1, spot, kBesideSearchLimit) != 0 &&
        CanStepAside(*area, aside, from, spot)) {
        blocker.SetPosition(spot);
        return 1;
    }
    const Vector back = FlatXY(GetOrientation()) * -1.0f;
    if (area->FindStandingSpotAlong(pathEnd, back, &aside, 1, spot, kBehindSearchLimit) == 0) {
        return 0;
    }
    blocker.SetPosition(spot);
    if (blocker.IsPlayerControlled()) {
        if (CServerClientLink* const link = GetServerClientLink()) {
            link->SetFormationSpot(ServerToClientObjectId(blocker.GetId()), spot);
        }
    }
    return 1;
}

std::uint8_t CQVSCreature::GetBodyBagAppearance() const
{
    return LookUpBodyBagAppearance(bodyBag, GetStatistics().Appearance_Type, "Body_Bag");
}
