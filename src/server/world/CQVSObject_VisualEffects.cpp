// The lasting visual effects an object shows, and where a visual that
// misses its target ends.
#include <cmath>

#include "platform/WinRuntime.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/CQVSObject.h"

namespace {

// Objects closer than this (squared) see a missed visual fly on past the
// target; farther ones see it land around the target.
constexpr float kNearSquared = 100.0f;
// Beyond this (squared) a near miss swerves a random extra share aside.
constexpr float kSwerveSquared = 25.0f;
// The gap kept beside a target that is no creature.
constexpr float kDefaultSpacing = 0.5f;
constexpr float kCreatureSpacingMargin = 0.1f;
// Random ranges: the landing distance in mm (1 to 2000), the turn away from
// the source in mrad (up to 2.094, a third of a circle), how far past the
// target a near miss ends (10 to 19 m).
constexpr int kLandingRangeMm = 2000;
constexpr int kTurnRangeMrad = 2094;
constexpr int kPastTargetMin = 10;
constexpr int kPastTargetRange = 10;
constexpr float kTwoPi = 6.2831853f;

} // namespace

void CQVSObject::AddVisualEffect(std::uint16_t row, ObjectId source, std::uint8_t sourceNode)
{
    m_visualEffects.push_back(CQVSVisualEffectEntry{row, source, sourceNode});
}

void CQVSObject::RemoveVisualEffect(std::uint16_t row)
{
    for (auto entry = m_visualEffects.rbegin(); entry != m_visualEffects.rend(); ++entry) {
        if (entry->row == row) {
            m_visualEffects.erase(std::next(entry).base());
            return;
        }
    }
}

Vector CQVSObject::GetVisualImpactPoint(ObjectId sourceId, ObjectId targetId)
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSObject* const source = server != nullptr ? server->FindServerObject(sourceId) : nullptr;
    CQVSObject* const target = server != nullptr ? server->FindServerObject(targetId) : nullptr;
    if (source == nullptr || target == nullptr) {
        return Vector{0.0f, 0.0f, 0.0f};
    }
    const CQVSCreature* const creature = target->AsServerCreature();
    const float spacing = creature != nullptr
                              ? creature->GetPathSearch().creaturePersonalSpace - kCreatureSpacingMargin
                              : kDefaultSpacing;
    // The landing distance in whole millimetres, so the near case's modulus
    // below is never 0.
    const int landingMm = Zel::rand() % kLandingRangeMm + 1;
    const float landing = static_cast<float>(landingMm) / 1000.0f;
    const Vector& at = target->GetPosition();
    const Vector toTarget = at - source->GetPosition();
    const float distanceSquared = DotProduct(toTarget, toTarget);
    const float height = at.z + kVisualImpactLift;

    if (distanceSquared > kNearSquared) {
        // Around the target, turned up to a third of a circle either way
        // from the direction back toward the source.
        const Vector back = (source->GetPosition() - at).Normalized();
        float angle = std::atan(back.y / back.x);
        const float turn = static_cast<float>(Zel::rand() % kTurnRangeMrad) / 1000.0f;
        angle += (Zel::rand() & 1) == 0 ? turn : -turn;
        angle = std::fmod(angle, kTwoPi);
        if (angle < 0.0f) {
            angle += kTwoPi;
        }
        float x = landing * std::cos(angle);
        float y = landing * std::sin(angle);
        if (back.x < 0.0f) {
            x = -x;
            y = -y;
        }
        return Vector{at.x + x, at.y + y, height};
    }

    // Close by: on past the target, swerved to one side by its spacing.
    const Vector along = distanceSquared > 0.0f ? toTarget.Normalized() : Vector{1.0f, 0.0f, 0.0f};
    const Vector side = (Zel::rand() & 1) == 0 ? Vector{-along.y, along.x, 0.0f} : Vector{along.y, -along.x, 0.0f};
    Vector offset = side * (1.0f + spacing);
    if (distanceSquared > kSwerveSquared) {
        offset = offset * (1.0f + static_cast<float>(Zel::rand() % landingMm) / 1000.0f);
    }
    const Vector past = (toTarget + offset).Normalized();
    const auto beyond = static_cast<float>(kPastTargetMin + Zel::rand() % kPastTargetRange);
    return Vector{at.x + beyond * past.x, at.y + beyond * past.y, height};
}
