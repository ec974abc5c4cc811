// A trigger: a shape on the ground that runs scripts as creatures enter and
// leave it, some of them traps and some area transitions. For now it keeps
// what the area and walking creatures ask of it: whether its trap was set by
// the player's party, its kind, its outline and the tests of a point and a
// step against that outline.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/Vector.h"
#include "server/world/CQVSObject.h"

class CQVSTrigger : public CQVSObject {
public:
    // The radius of every trap trigger.
    static constexpr float kTrapRadius = 1.0f;

    explicit CQVSTrigger(ObjectId id = kInvalidObjectId);

    CQVSTrigger* AsServerTrigger() override { return this; }
    void RunAiTick() override;
    // The trigger frees the payload of every event it receives.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                     std::uint32_t time) override;

    // Whether the point lies inside: a trap within its radius (in 3D), any
    // other trigger inside its outline (x and y only).
    std::int32_t ContainsPoint(const Vector& point) const;
    // The point of the outline nearest the given one (for a trap, on its
    // radius toward the point); always 1.
    std::int32_t GetNearestEdgePoint(const Vector& point, Vector& nearest) const;
    // Whether the step from start to end crosses an outline edge in the
    // plane; 0 without an area.
    std::int32_t SegmentCrossesShape(const Vector& start, const Vector& end) const;

    // "SetByPlayerParty": a trap the player's party placed.
    std::int32_t setByPlayerParty = 0;
    // "Type" 1 and 2.
    std::int32_t isTransition = 0;
    std::int32_t isTrap = 0;
    // The outline's corners in area coordinates, in outline order.
    std::vector<Vector> points;
};
