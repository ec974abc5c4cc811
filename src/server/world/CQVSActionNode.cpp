/*
 * Writes an action's ids and target area, object and position into a GFF struct, one labelled
 * field each.
 */
#include "server/world/CQVSActionNode.h"

#include "resources/CResGFF.h"

void CQVSActionNode::Save(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    file.WriteUInt32(gffStruct, actionId, "ActionId");
    // Only the low 16 bits are stored: 65537 would be saved as 1.
    file.WriteUInt16(gffStruct, static_cast<std::uint16_t>(groupId), "GroupId");
    file.WriteUInt32(gffStruct, targetArea, "Target_Area");
    file.WriteUInt32(gffStruct, targetObject, "Target_Object");
    file.WriteFloat(gffStruct, targetLocation.x, "Target_LocX");
    file.WriteFloat(gffStruct, targetLocation.y, "Target_LocY");
    file.WriteFloat(gffStruct, targetLocation.z, "Target_LocZ");
}
