// A trigger area of the game world shown in the scene: a closed polygon on
// the ground that the client's trigger object creates. The scene files it
// into the rooms that hold the centre of its bounds, and segment queries
// test it with the rooms' contents.
#pragma once

#include "exobase/Vector.h"
#include "render/scene/Part.h"

class PartTrigger : public Part {
public:
    explicit PartTrigger(ModelNode* triggerNode) : Part(triggerNode) {}
    PartTrigger* AsTrigger() override { return this; }
    Part* AsPlainNode() override { return nullptr; }

    // The polygon's bounds in world space.
    Vector boundsMin;
    Vector boundsMax;
};
