/*
 * Turns two analog inputs into moves queued on the server's creature, along the ground direction
 * the camera faced when the movement began. Update smooths the inputs, joins them into one signed
 * forward amount and hands the scaled direction to Steer, or calls Stop when the amount is near
 * zero. m_moving ties these together: Steer sets it once a move is queued, Stop clears it, and
 * while it is set the direction is held.
 */
#include "client/CQVPlayerControlCamRelative.h"

#include <algorithm>
#include <cmath>

#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "exobase/Quaternion.h"
#include "render/scene/Camera.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSQueuedAction.h"

namespace {

constexpr std::int32_t kTenthsPerTurn = 3600;
// A ground direction shorter than this has no heading.
constexpr float kLeastGroundLength = 1e-3f;

float ClampInput(float value)
{
    // std::clamp would let a NaN through, and it would then stay in the smoothed value; infinities
    // also count as no input.
    return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

// The smoothed input follows a push at once and falls back from a release
// by at most `fall`.
float Follow(float smoothed, float input, float fall)
{
    float next = std::abs(input - smoothed) <= fall ? input : smoothed + std::copysign(fall, input - smoothed);
    // With a fall of 0.1, a release from 1.0 gives 0.9, while a push from 0 to 0.8 steps to 0.1
    // and then jumps to 0.8. A reversal falls to zero first and jumps once the sign matches.
    if (next * input > 0.0f && std::abs(next) < std::abs(input)) {
        next = input;
    }
    return next;
}

// The direction's part on the ground plane, of unit length; false when it
// has none.
bool GroundDirection(const Vector& direction, Vector& ground)
{
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (!std::isfinite(length) || length < kLeastGroundLength) {
        return false;
    }
    ground = Vector{direction.x / length, direction.y / length, 0.0f};
    return true;
}

std::int32_t HeadingGap(std::int32_t a, std::int32_t b)
{
    // Headings 3550 and 50 differ by 3500, but the short way round is 100, or 10 degrees.
    const std::int32_t gap = std::abs(a - b) % kTenthsPerTurn;
    return std::min(gap, kTenthsPerTurn - gap);
}

} // namespace

CQVPlayerControlCamRelative::CQVPlayerControlCamRelative(CClientExoApp& client, ObjectId creatureId, Camera* camera)
    : m_client(client), m_creatureId(creatureId)
{
    SetCamera(camera);
}

CQVPlayerControlCamRelative::~CQVPlayerControlCamRelative() = default;

void CQVPlayerControlCamRelative::Bind(ObjectId creatureId)
{
    if (creatureId != m_creatureId) {
        // Stop finds the creature through m_creatureId, so it must run before the id changes, or
        // the old creature would keep its waiting moves.
        Stop();
        m_creatureId = creatureId;
    }
}

void CQVPlayerControlCamRelative::SetCamera(Camera* camera)
{
    m_camera.Set(camera);
}

Camera* CQVPlayerControlCamRelative::GetCamera() const
{
    return m_camera ? static_cast<Camera*>(static_cast<Gob*>(m_camera.Get())) : nullptr;
}

void CQVPlayerControlCamRelative::Reset()
{
    Stop();
    m_primary = 0.0f;
    m_secondary = 0.0f;
    m_smoothedPrimary = 0.0f;
    m_smoothedSecondary = 0.0f;
    m_walk = 0;
}

void CQVPlayerControlCamRelative::SetPrimaryInput(float value)
{
    m_primary = ClampInput(value);
}

void CQVPlayerControlCamRelative::SetSecondaryInput(float value)
{
    m_secondary = ClampInput(value);
}

void CQVPlayerControlCamRelative::SetWalk(std::int32_t on)
{
    m_walk = on != 0 ? 1 : 0;
}

float CQVPlayerControlCamRelative::GetSpeed() const
{
    // The walk switch does not lower this value; Update halves only the move itself.
    return std::max(std::abs(m_smoothedPrimary), std::abs(m_smoothedSecondary));
}

void CQVPlayerControlCamRelative::SetActive(std::int32_t on)
{
    m_active = on != 0 ? 1 : 0;
}

void CQVPlayerControlCamRelative::Update(float seconds)
{
    // Without a usable time step the fall is 0: a released input holds its value, while a push
    // still takes effect.
    const float fall = std::isfinite(seconds) && seconds > 0.0f ? seconds * kFallPerSecond : 0.0f;
    m_smoothedPrimary = Follow(m_smoothedPrimary, m_primary, fall);
    m_smoothedSecondary = Follow(m_smoothedSecondary, m_secondary, fall);
    const float share = m_walk != 0 ? 0.5f : 1.0f;
    // Clamping comes before the walk share: secondary 1 and primary -1 give 2, clamped to 1, then
    // 0.5 when walking. Equal inputs cancel out.
    const float forward = std::clamp(m_smoothedSecondary - m_smoothedPrimary, -1.0f, 1.0f) * share;
    if (std::abs(forward) < kRestLength) {
        Stop();
        return;
    }
    // Turning the camera during a move therefore does not bend its path; the view is read again
    // only after a stop, or when no move could be queued.
    if (!m_moving) {
        m_forward = ViewForward();
    }
    Steer(m_forward * forward);
}

CQVSCreature* CQVPlayerControlCamRelative::FindServerCreature() const
{
    const CQVCCreature* const creature = m_client.GetCreatureById(m_creatureId);
    CGameObject* const server = creature != nullptr ? creature->GetServerObject() : nullptr;
    return server != nullptr ? server->AsServerCreature() : nullptr;
}

// The result has unit length in every case, falling back from the camera to the creature's facing
// and then to +y. Steer relies on this, because it reads the input's strength from the vector's
// length.
Vector CQVPlayerControlCamRelative::ViewForward() const
{
    Vector ground;
    if (const Camera* const camera = GetCamera()) {
        // The camera looks down its -z; straight down, its up is the way on.
        const Quaternion orientation = camera->GetOrientation();
        if (GroundDirection(RotateVector(orientation, Vector{0.0f, 0.0f, -1.0f}), ground) ||
            GroundDirection(RotateVector(orientation, Vector{0.0f, 1.0f, 0.0f}), ground)) {
            return ground;
        }
    }
    if (const CQVCCreature* const creature = m_client.GetCreatureById(m_creatureId);
        creature != nullptr && GroundDirection(creature->GetOrientation(), ground)) {
        return ground;
    }
    return Vector{0.0f, 1.0f, 0.0f};
}

void CQVPlayerControlCamRelative::Steer(const Vector& move)
{
    const float degrees = std::atan2(move.y, move.x) * kRadiansToDegrees;
    // A heading that is not finite would turn the creature nowhere.
    if (!std::isfinite(degrees)) {
        return;
    }
    // Tenths of a degree counterclockwise from +x, brought into 0 to 3599. Moving back from a +y
    // view gives -90 degrees, so -900 becomes 2700.
    const std::int32_t heading =
        (static_cast<std::int32_t>(std::lround(degrees * 10.0f)) + kTenthsPerTurn) % kTenthsPerTurn;
    const float length = std::sqrt(move.x * move.x + move.y * move.y);
    const std::int32_t bits = kBitForward | (m_walk == 0 && length > kRunShare ? kBitRun : 0);
    CQVSCreature* const creature = FindServerCreature();
    if (creature == nullptr || creature->commandable != 1) {
        return;
    }
    // Keeps a matching move instead of queueing a new one on each update. The gap is measured from
    // the heading last queued, so slow drift still adds up to a new move, and the queue check
    // renews a move that has run out.
    if (m_moving && bits == m_bits && HeadingGap(heading, m_heading) < kHeadingTolerance &&
        creature->HasQueuedAction(kActionMoveInDirection) != 0) {
        return;
    }
    // The move under way gives way to the new one; anything else the
    // creature is about goes first.
    while (creature->CancelQueuedActionOfType(kActionMoveInDirection) != 0) {
    }
    const Vector position = creature->GetPosition();
    if (creature->QueueDirectMove(CQVSObject::kNewGroup, position.x, position.y, heading, ++m_commandCount, bits,
                                  kRepeatSteps) == 0) {
        return;
    }
    // Stored only after the queue has taken the move, so a refused heading is not mistaken for the
    // current one.
    m_moving = true;
    m_heading = heading;
    m_bits = bits;
}

void CQVPlayerControlCamRelative::Stop()
{
    if (!m_moving) {
        return;
    }
    m_moving = false;
    // A move still waiting behind what the creature is about never starts;
    // the one under way ends its step on the server's word.
    if (CQVSCreature* const creature = FindServerCreature()) {
        // The head entry is told apart by its address, since a waiting move can have the same
        // type.
        const CQVSQueuedAction* const head = creature->GetHeadAction();
        creature->RemoveQueuedActionsIf([head](const CQVSQueuedAction& entry) {
            return &entry != head && entry.type == kActionMoveInDirection;
        });
    }
    // Sent even when the server creature cannot be found, and once per movement because m_moving
    // is already clear.
    if (CQVCMessage* const message = m_client.GetMessage()) {
        message->SendInputStopMoving();
    }
}
