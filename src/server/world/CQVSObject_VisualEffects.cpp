// The lasting visual effects an object shows, and where a missed beam ends.
#include <cmath>

#include "server/app/CServerExoApp.h"
#include "server/world/CQVSObject.h"

namespace {

// A missed beam ends this far to the side of its target and this high above
// the target's feet.
constexpr float kBeamMissSideways = 1.0f;
constexpr float kBeamMissHeight = 1.0f;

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

Vector CQVSObject::GetBeamMissPoint(ObjectId creator) const
{
    // Sideways to the line from the creator, so the beam visibly passes the
    // target; straight along x when there is no creator to aim from.
    Vector side{kBeamMissSideways, 0.0f, 0.0f};
    CServerExoApp* const server = GetServerExoApp();
    const CQVSObject* const from = server != nullptr ? server->FindServerObject(creator) : nullptr;
    if (from != nullptr) {
        const float dx = m_position.x - from->GetPosition().x;
        const float dy = m_position.y - from->GetPosition().y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length > 0.0f) {
            side = Vector{-dy / length * kBeamMissSideways, dx / length * kBeamMissSideways, 0.0f};
        }
    }
    return Vector{m_position.x + side.x, m_position.y + side.y, m_position.z + kBeamMissHeight};
}
