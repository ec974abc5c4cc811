// Animation applied to parts: a node tree of an animation walked together
// with a gob's part tree, each node's controllers (linear or Bezier keys,
// packed or full orientations) evaluated at the play record's time and
// blended into the part fields their codes name on the part's own kind, and
// the keys passed reported as "ReportKey" events. Also the per-update work
// the gob update asks of its parts: texture scrolling and the blade trail.
// At rest (animation time 0) every controller gives its first key, which is
// how a new part takes its node's pose and values.
#pragma once

#include <cstdint>

#include "exobase/Quaternion.h"
#include "exobase/Vector.h"

struct ModelNode;
struct NodeController;
class Part;

// The payload of a "ReportKey" event: the seconds since the previous key
// reported (or the rest of the frame), the key's values where it has them,
// and whether a position controller reported it.
struct ReportKeyData {
    float timeStep = 0.0f;
    const Vector* position = nullptr;
    const Quaternion* orientation = nullptr;
    std::uint8_t positionKey = 0;
};

// A from time below this blends from the part's current values; the gob
// update passes -100 - previous time so that key reports recover it.
inline constexpr float kBlendFromCurrent = -95.0f;
inline constexpr float kEncodedTimeBase = -100.0f;

// Walks the part tree with the animation's node tree from `node`: parts are
// animated from the part of their model's animation root node on (from the
// root when the model names none), children matched by node number.
void ApplyAnimationTree(Part* part, const ModelNode* node, bool active, float from, float to, float weight);

// Applies every controller of the node to the part at the time `to`,
// blended with the value at `from` (or the part's current value) by the
// weight (1: replaced). A node of no animated kind, a code with no field on
// the part's kind, or keys that do not fit the node's data write nothing.
void ApplyAnimationNode(const ModelNode* node, Part* part, float from, float to, float weight);

// The controllers' values at a time; false (and nothing written) when the
// controller is not of that form or its keys do not fit the node's data.
bool EvaluateScalarController(const NodeController& controller, const ModelNode& node, float time, float& value);
bool EvaluatePositionController(const NodeController& controller, const ModelNode& node, float time, Vector& value);
bool EvaluateOrientationController(const NodeController& controller, const ModelNode& node, float time,
                                   Quaternion& value);

// An orientation key packed into one word: three 11-, 11- and 10-bit
// components, w recovered from them.
Quaternion UnpackOrientationKey(std::uint32_t packed);

// The factor position keys are multiplied by, set before each record is
// applied.
void SetAnimationPositionScale(float scale);
float GetAnimationPositionScale();

// While set, every controller applied reports the keys it passes (forward
// records only) for an animation of that length.
void SetKeyReportContext(bool reverse, float animationLength);
void ClearKeyReportContext();

// Scrolls and jitters the texture coordinates of the scrolling meshes of a
// subtree, one step a call, into each part's own coordinate buffer.
void AnimateMeshUV(Part* part);
