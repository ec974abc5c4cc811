// The lightning emitter: a bolt from the emitter to its target gob, drawn as
// one ribbon through its bolt points. The bolt follows a smooth curve
// through jittered control points renewed every controlptdelay seconds, is
// re-shaped with fresh zigzag offsets every lightningDelay seconds and
// between re-shapes moves rigidly with the emitter and the target. It can
// fork into branch bolts, which it owns, updates and draws itself.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/scene/PartEmitter.h"

class LightningEmitter : public PartEmitter {
public:
    // Caps on what the node's values size: branch emitters, control points
    // and bolt points of one emitter.
    static constexpr std::int32_t kMaxBranches = 16;
    static constexpr std::int32_t kMaxControlPoints = 64;
    static constexpr float kMaxBoltPoints = 20.0f;

    using PartEmitter::PartEmitter;
    // Destroys each branch's target gob, then the branch.
    ~LightningEmitter() override;

    LightningEmitter* AsLightningEmitter() override { return this; }
    // The common set-up, then the listener for the target whatever the
    // flags, and the branch emitters of the node.
    void Setup() override;
    // The set-up of a branch: the node's values at rest, two control points
    // and a target gob of its own.
    void SetupBranch();
    // The control points of the first update with a target: a Bezier curve
    // from the emitter to the target.
    void BuildFirstControlPoints();
    // A new jittered control-point set; the bolt takes the previous one.
    virtual void BuildControlPoints();
    // Chooses the branches of this renewal and where they start and end.
    virtual void PlaceBranches();
    void UpdateParticles(float seconds) override;

    // The branches drawn and updated since the last renewal.
    std::size_t GetActiveBranchCount() const;

    std::vector<Vector> controlPoints;
    std::vector<Vector> previousPoints;
    std::vector<Vector> nextPoints;
    std::vector<Vector> tangents;
    std::vector<Vector> previousTangents;
    std::vector<Vector> nextTangents;
    std::vector<std::unique_ptr<LightningEmitter>> branches;
    std::vector<std::int32_t> branchStarts;
    std::int32_t activeBranches = 0;
    std::vector<Vector> pointOffsets;
    Vector storedBoltVector;
    Vector storedOrigin;
    Vector sideDirection;
    std::uint8_t branchFlag = 0;
    // A branch's target, which it owns.
    std::unique_ptr<Gob> branchTarget;

private:
    Vector TargetPosition() const { return GetTarget()->GetPosition(); }
    std::size_t ControlPointCountFor(float distance) const;
    void ResizeControlArrays(std::size_t count);
    // The current inner points and the tangents set from a Bezier curve
    // between the current end points.
    void ShapeControlCurve(const Vector& start, const Vector& startDirection, const Vector& end);
    // A point of the curve blended between the previous and next sets by w.
    Vector BlendedCurvePoint(float h, float w) const;
    void PlaceBoltPoints(std::size_t first, std::size_t last, float w);
    float SmoothingWeight() const;
    void TakeBoltPoints(int count);
    void Reshape(float scale);
    void DrawZigzagOffsets(const Vector& bolt);
    void FollowRigidly();
    void AttachBranch(LightningEmitter& branch, std::size_t start) const;
    void PlaceBranch(LightningEmitter& branch, std::size_t index);
};
