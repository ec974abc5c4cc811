#include "server/world/CQVSAreaOfEffectObject.h"

#include <algorithm>
#include <cmath>

#include "server/app/CQVSAIMaster.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"

CQVSAreaOfEffectObject::CQVSAreaOfEffectObject(ObjectId id) : CQVSObject(kObjectTypeAreaOfEffect, id) {}

void CQVSAreaOfEffectObject::RunAiTick()
{
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    std::uint64_t tickStart = 0;
    if (ReadTickStart(day, time, tickStart)) {
        RunActionQueue(day, time, tickStart);
    }
}

void CQVSAreaOfEffectObject::HandleEvent(std::uint32_t kind, ObjectId, void* data, std::uint32_t, std::uint32_t)
{
    CQVSAIMaster::FreeEventData(kind, data);
}

void CQVSAreaOfEffectObject::SetDuration(std::int32_t durationType, float duration)
{
    m_durationType = durationType;
    m_duration = duration;
}

void CQVSAreaOfEffectObject::AddToArea(CQVSArea* area, std::int32_t notify, const Vector& position)
{
    if (area == nullptr) {
        return;
    }
    SetPosition(position, 0, 1);
    AssignArea(area);
    ComputeCorners();
    area->AttachObject(GetId(), notify);
    area->GetRegionObjects().push_back(GetId());
}

void CQVSAreaOfEffectObject::RemoveFromArea()
{
    if (CQVSArea* const area = LookUpArea()) {
        area->DetachObject(GetId());
        std::vector<ObjectId>& regions = area->GetRegionObjects();
        if (const auto found = std::find(regions.begin(), regions.end(), GetId()); found != regions.end()) {
            regions.erase(found);
        }
    }
    AssignArea(nullptr);
}

// ---------------------------------------------------------------------------
// The shape

void CQVSAreaOfEffectObject::SetCircle(float radius)
{
    m_shape = kShapeCircle;
    m_radius = radius;
    m_corners.clear();
}

void CQVSAreaOfEffectObject::SetRectangle(float width, float length)
{
    m_shape = kShapeRectangle;
    m_width = width;
    m_length = length;
    m_radius = std::sqrt((width / 2.0f) * (width / 2.0f) + (length / 2.0f) * (length / 2.0f));
    m_corners.assign(4, Vector{});
    linkedToObject = kInvalidObjectId;
    ComputeCorners();
}

void CQVSAreaOfEffectObject::ComputeCorners()
{
    if (m_shape != kShapeRectangle || m_corners.size() != 4) {
        return;
    }
    // F along the orientation, P across it.
    const Vector f = GetOrientation().Normalized();
    const Vector p{-f.y, f.x, f.z};
    const Vector along = f * m_length;
    const Vector across = p * m_width;
    const Vector centre = GetPosition();
    m_corners[0] = centre + (along + across) * 0.5f;
    m_corners[1] = centre + (along - across) * 0.5f;
    m_corners[2] = centre + (-along - across) * 0.5f;
    m_corners[3] = centre + (-along + across) * 0.5f;
}

Vector CQVSAreaOfEffectObject::GetCenter() const
{
    if (m_shape == kShapeCircle && linkedToObject != kInvalidObjectId) {
        CServerExoApp* const server = GetServerExoApp();
        if (const CQVSCreature* const creature = server != nullptr ? server->FindCreature(linkedToObject) : nullptr) {
            return creature->GetPosition();
        }
    }
    return GetPosition();
}

std::int32_t CQVSAreaOfEffectObject::ContainsPoint(float x, float y, float z) const
{
    const Vector offset = Vector{x, y, z} - GetCenter();
    if (DotProduct(offset, offset) > m_radius * m_radius) {
        return 0;
    }
    if (m_shape != kShapeRectangle || m_corners.size() != 4) {
        return 1;
    }
    for (std::size_t index = 0; index < 4; ++index) {
        const Vector& a = m_corners[index];
        const Vector& b = m_corners[(index + 1) % 4];
        const float turn = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        if (turn > 0.0f) {
            return 0;
        }
    }
    return 1;
}

std::int32_t CQVSAreaOfEffectObject::SegmentCrossesShape(float x1, float y1, float x2, float y2) const
{
    if (m_shape == kShapeRectangle) {
        if (LookUpArea() == nullptr || m_corners.size() != 4) {
            return 0;
        }
        for (std::size_t index = 0; index < 4; ++index) {
            const Vector& a = m_corners[index];
            const Vector& b = m_corners[(index + 1) % 4];
            float x = 0.0f;
            float y = 0.0f;
            if (CQVArea::IntersectSegments(x, y, x1, y1, x2, y2, a.x, a.y, b.x, b.y)) {
                return 1;
            }
        }
        return 0;
    }
    const Vector centre = GetCenter();
    const float r = m_radius;
    const auto within = [](float value, float a, float b) { return value >= std::min(a, b) && value <= std::max(a, b); };
    if (x1 == x2) {
        const float dx = centre.x - x2;
        if (std::fabs(dx) > r) {
            return 0;
        }
        const float h = std::sqrt(r * r - dx * dx);
        return within(centre.y - h, y1, y2) || within(centre.y + h, y1, y2) ? 1 : 0;
    }
    // Where the step's line meets the circle: A x^2 + B x + C = 0.
    const float m = (y2 - y1) / (x2 - x1);
    const float k = y2 - m * x2;
    const float a = m * m + 1.0f;
    const float b = 2.0f * (m * (k - centre.y) - centre.x);
    const float c = centre.x * centre.x + (k - centre.y) * (k - centre.y) - r * r;
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f) {
        return 0;
    }
    const float root = std::sqrt(discriminant);
    return within((-b - root) / (2.0f * a), x1, x2) || within((-b + root) / (2.0f * a), x1, x2) ? 1 : 0;
}
