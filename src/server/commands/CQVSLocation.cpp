#include "server/commands/CQVSLocation.h"

#include "resources/CResGFF.h"

void CQVSLocation::CopyFrom(const CQVSLocation* source)
{
    if (source != nullptr) {
        position = source->position;
        orientation = source->orientation;
    }
}

bool CQVSLocation::Equals(const CQVSLocation& other) const
{
    return position == other.position && orientation == other.orientation;
}

void CQVSLocation::Save(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    file.WriteFloat(gffStruct, orientation.x, "OrientationX");
    file.WriteFloat(gffStruct, orientation.y, "OrientationY");
    file.WriteFloat(gffStruct, orientation.z, "OrientationZ");
    file.WriteFloat(gffStruct, position.x, "PositionX");
    file.WriteFloat(gffStruct, position.y, "PositionY");
    file.WriteFloat(gffStruct, position.z, "PositionZ");
}

void CQVSLocation::Load(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    bool found = false;
    orientation.x = file.ReadFloat(gffStruct, "OrientationX", found, 0.0f);
    orientation.y = file.ReadFloat(gffStruct, "OrientationY", found, 0.0f);
    orientation.z = file.ReadFloat(gffStruct, "OrientationZ", found, 0.0f);
    position.x = file.ReadFloat(gffStruct, "PositionX", found, 0.0f);
    position.y = file.ReadFloat(gffStruct, "PositionY", found, 0.0f);
    position.z = file.ReadFloat(gffStruct, "PositionZ", found, 0.0f);
}
