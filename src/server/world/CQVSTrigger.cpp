#include "server/world/CQVSTrigger.h"

#include <algorithm>
#include <cmath>

#include "exobase/GeometricQueries.h"
#include "game/CQVArea.h"
#include "server/app/CQVSAIMaster.h"
#include "server/world/CQVSArea.h"

CQVSTrigger::CQVSTrigger(ObjectId id) : CQVSObject(kObjectTypeTrigger, id) {}

void CQVSTrigger::RunAiTick()
{
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    std::uint64_t tickStart = 0;
    if (ReadTickStart(day, time, tickStart)) {
        RunActionQueue(day, time, tickStart);
    }
}

void CQVSTrigger::HandleEvent(std::uint32_t kind, ObjectId, void* data, std::uint32_t, std::uint32_t)
{
    CQVSAIMaster::FreeEventData(kind, data);
}

namespace {

// A first edge point counts only when nearer than this (squared).
constexpr float kFarEdgeDistance = 1e8f;
constexpr float kAtCentreSquared = 0.0001f;

float DistanceSquared(const Vector& a, const Vector& b)
{
    const Vector d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

} // namespace

std::int32_t CQVSTrigger::ContainsPoint(const Vector& p) const
{
    if (isTrap != 0) {
        return DistanceSquared(p, GetPosition()) <= kTrapRadius * kTrapRadius ? 1 : 0;
    }
    return OutlineContainsPoint(points.data(), points.size(), p) ? 1 : 0;
}

std::int32_t CQVSTrigger::GetNearestEdgePoint(const Vector& p, Vector& nearest) const
{
    if (isTrap != 0) {
        const Vector toward = p - GetPosition();
        const float squared = DistanceSquared(p, GetPosition());
        nearest = squared <= kAtCentreSquared ? p : GetPosition() + toward * (kTrapRadius / std::sqrt(squared));
        return 1;
    }
    nearest = Vector{0.0f, 0.0f, 0.0f};
    float best = kFarEdgeDistance;
    const std::size_t count = points.size();
    for (std::size_t index = 0; index < count; ++index) {
        const Vector& a = points[index];
        const Vector edge = points[(index + 1) % count] - a;
        const float length = edge.x * edge.x + edge.y * edge.y + edge.z * edge.z;
        const Vector offset = p - a;
        float t = length > 0.0f ? (offset.x * edge.x + offset.y * edge.y + offset.z * edge.z) / length : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const Vector candidate = a + edge * t;
        const float distance = DistanceSquared(p, candidate);
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return 1;
}

std::int32_t CQVSTrigger::SegmentCrossesShape(const Vector& start, const Vector& end) const
{
    if (LookUpArea() == nullptr) {
        return 0;
    }
    const std::size_t count = points.size();
    for (std::size_t index = 0; index < count; ++index) {
        const Vector& a = points[index];
        const Vector& b = points[(index + 1) % count];
        float x = 0.0f;
        float y = 0.0f;
        if (CQVArea::IntersectSegments(x, y, start.x, start.y, end.x, end.y, a.x, a.y, b.x, b.y)) {
            return 1;
        }
    }
    return 0;
}
