// The record of a forced jump: a walk whose time ran out sets its creature
// down at its goal, the goal object when it names one, else the point in the
// goal area. The walking code jumps with it at once; the same record is the
// payload of the forced-action event that backs the walk's deadline, and is
// saved with the event queue.
#pragma once

#include <cstdint>

#include "exobase/Vector.h"
#include "game/CGameObject.h"

class CResGFF;
struct CResGFFStruct;

struct CQVSActionNode {
    // Writes "ActionId", "GroupId", "Target_Area", "Target_Object" and
    // "Target_LocX", "Target_LocY", "Target_LocZ", in that order.
    void Save(CResGFF& file, const CResGFFStruct& gffStruct) const;

    // The action type the jump stands in for (1: a walk to a point) and its
    // group.
    std::uint32_t actionId = 0;
    std::uint32_t groupId = 0;
    ObjectId targetArea = kInvalidObjectId;
    Vector targetLocation;
    ObjectId targetObject = kInvalidObjectId;
};
