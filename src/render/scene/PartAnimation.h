// Applying a node's controllers to its part: each controller's value
// written into the part field its code names on the part's own kind. At rest
// (animation time 0) every controller gives its first key, which is how a
// new part takes its node's pose and values.
#pragma once

#include <cstdint>

#include "exobase/Quaternion.h"

struct ModelNode;
class Part;

// Applies every controller of the node to the part at the time `to`,
// blended with what the part holds by the weight (1: replaced). A code with
// no value field on the part's kind, or a key of the wrong width for its
// field, writes nothing.
void ApplyAnimationNode(const ModelNode* node, Part* part, float from, float to, float weight);

// An orientation key packed into one word: three 11-, 11- and 10-bit
// components, w recovered from them.
Quaternion UnpackOrientationKey(std::uint32_t packed);
