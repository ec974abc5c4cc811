// What the server's creature updates keep on the client's creature: its
// portrait, its walk and move target, the action an animation plays out,
// stealth, the party state, the perception entries and the alignment.
#include <algorithm>
#include <cmath>

#include "client/CQVCCreature.h"
#include "client/CQVCItem.h"
#include "exobase/Quaternion.h"
#include "game/CGameObjectTable.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// A point within this squared distance counts as reached.
constexpr float kReachedSquared = 1e-4f;
// A full turn input turns the creature this fast, as a pointer turn at the
// free look's own rate does.
constexpr float kTurnDegreesPerSecond = 90.0f;

} // namespace

void CQVCCreature::SetPortraitId(std::uint16_t id)
{
    CQVCObject::SetPortraitId(id);
    m_stats.SetPortraitId(id);
}

void CQVCCreature::SetPortrait(const CExoText& name)
{
    CQVCObject::SetPortrait(name);
    m_stats.Portrait = CResName(name);
}

void CQVCCreature::SetPath(const std::vector<Vector>& points, std::uint8_t movement, const Vector& position)
{
    m_path = points;
    m_movementKind = movement;
    if (GetPosition() == Vector{} && position.IsFinite()) {
        SetPosition(position);
    }
}

void CQVCCreature::SetMoveTarget(const Vector& target)
{
    m_moveTarget = target;
    m_hasMoveTarget = true;
}

void CQVCCreature::Update(float seconds)
{
    CQVCObject::Update(seconds);
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        return;
    }
    m_movementTime += seconds;
    ApplyTurnInput(seconds);
    if (m_pendingRebuild != 0) {
        m_rebuildCountdownMs -= seconds * 1000.0f;
        if (m_rebuildCountdownMs <= 0.0f) {
            ApplyAppearanceChange(m_pendingRebuild);
        }
    }
    const Vector* goal = !m_path.empty() ? &m_path.front() : (m_hasMoveTarget ? &m_moveTarget : nullptr);
    if (goal == nullptr) {
        return;
    }
    // A run animation moves at the running speed, as the server moves it.
    float rate = m_running || GetAnimationTraits(GetCurrentAnimation()).running ? m_runRate : GetWalkRate();
    if (m_explicitSpeed) {
        rate *= m_pathSpeed;
    }
    // The walk goes on from point to point for the frame's whole distance;
    // without a rate the creature stands where it is sent at once.
    float budget = rate > 0.0f && std::isfinite(rate) ? rate * seconds : INFINITY;
    Vector position = GetPosition();
    while (goal != nullptr) {
        const Vector step{goal->x - position.x, goal->y - position.y, 0.0f};
        const float length = step.Magnitude();
        if (length * length <= kReachedSquared || length <= budget) {
            budget -= length;
            position = Vector{goal->x, goal->y, m_path.empty() ? goal->z : position.z};
            if (!m_path.empty()) {
                m_path.erase(m_path.begin());
                goal = !m_path.empty() ? &m_path.front() : nullptr;
                if (goal == nullptr) {
                    // At the walk's end the move target is where it stands.
                    m_moveTarget = position;
                }
            } else {
                m_hasMoveTarget = false;
                goal = nullptr;
            }
            continue;
        }
        position = position + step * (budget / length);
        if (!m_path.empty()) {
            SetOrientation(step);
        }
        break;
    }
    SetPosition(position);
}

void CQVCCreature::ApplyTurnInput(float seconds)
{
    if (m_turnInput == 0.0f || !std::isfinite(m_turnInput)) {
        return;
    }
    const Vector facing = GetOrientation();
    const float turn = std::clamp(m_turnInput, -1.0f, 1.0f) * kTurnDegreesPerSecond * seconds;
    const Vector direction =
        RotateVector(QuaternionFromEulerDegrees(HeadingDegreesOf(facing) + turn, PitchDegreesOf(facing), 0.0f), kUnitY);
    if (!direction.IsFinite()) {
        return;
    }
    SetOrientation(direction);
    if (CQVSCreature* const server = GetServerCreature()) {
        server->SetOrientation(direction);
    }
}

void CQVCCreature::PlayActionAnimation(std::int32_t animation, std::unique_ptr<ActionRecord> record)
{
    m_actionAnimation = animation;
    m_actionRecord = std::move(record);
}

bool CQVCCreature::SetStealthMode(bool on, bool argument)
{
    m_stealthArgument = argument;
    if (m_stealthed == on) {
        return false;
    }
    m_stealthed = on;
    return true;
}

CQVCCreature::PartyState& CQVCCreature::GetOrMakePartyState()
{
    if (m_partyState == nullptr) {
        m_partyState = std::make_unique<PartyState>();
    }
    return *m_partyState;
}

CQVCCreature::PerceptionEntry* CQVCCreature::FindPerceptionEntry(ObjectId id)
{
    const auto found =
        std::find_if(m_perception.begin(), m_perception.end(), [id](const PerceptionEntry& e) { return e.id == id; });
    return found != m_perception.end() ? &*found : nullptr;
}

void CQVCCreature::ApplyPerceptionEntry(const PerceptionEntry& entry)
{
    const bool seen = (entry.flags & kPerceptionSeen) != 0;
    const bool heard = (entry.flags & kPerceptionHeard) != 0;
    const bool marked = (entry.flags & kPerceptionMarked) != 0;
    if (marked || (heard && !seen)) {
        SetPerceptionMarkerFlag(true);
        if (!HasVisualEffect(kPerceptionMarkerEffect)) {
            AddVisualEffect(kPerceptionMarkerEffect, 0, kInvalidObjectId, kInvalidObjectId, 0, 0, Vector{});
        }
    } else if (seen) {
        SetPerceptionMarkerFlag(false);
        RemoveVisualEffect(kPerceptionMarkerEffect);
    }
}

void CQVCCreature::SetAlignment(std::int16_t goodEvil)
{
    GetStats().SetGoodEvil(std::clamp<std::int16_t>(goodEvil, 0, 100));
}

void CQVCCreature::PowerDownWieldedItems()
{
    const CGameObjectTable* const table = GetObjectTable();
    if (table == nullptr) {
        return;
    }
    for (const std::uint32_t slot : {kSlotRightHand, kSlotLeftHand}) {
        CGameObject* found = nullptr;
        table->GetObject(GetEquippedItemId(slot), found);
        if (CQVCItem* const item = found != nullptr ? found->AsClientItem() : nullptr) {
            item->SetPoweredState(false);
        }
    }
}
