/*
 * Copies, compares, saves and loads a location made of two vectors, position and orientation. Save
 * and Load handle the six components as separate float fields directly in the struct they are
 * given, so that struct should not hold other fields under these labels. The script command
 * implementer calls these methods when the script machine copies, compares or stores a location.
 */
#include "server/commands/CQVSLocation.h"

#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelOrientationX{"OrientationX"};
// The names must stay equal to the literals in Save; a label that differs would make that
// component load as 0.0.
constinit const CResGFFLabel kLabelOrientationY{"OrientationY"};
constinit const CResGFFLabel kLabelOrientationZ{"OrientationZ"};
constinit const CResGFFLabel kLabelPositionX{"PositionX"};
constinit const CResGFFLabel kLabelPositionY{"PositionY"};
constinit const CResGFFLabel kLabelPositionZ{"PositionZ"};

} // namespace

// A null source leaves this object as it was. For a newly made location that means the default
// vectors, and for one already filled it means its old values.
void CQVSLocation::CopyFrom(const CQVSLocation* source)
{
    if (source != nullptr) {
        position = source->position;
        orientation = source->orientation;
    }
}

// There is no tolerance: an x of 1.0 and an x one float step above it make two different
// locations, even though they are the same place for practical purposes.
bool CQVSLocation::Equals(const CQVSLocation& other) const
{
    return position == other.position && orientation == other.orientation;
}

// Writes into the caller's struct and opens none of its own, so the caller decides where the
// location lives in the file.
void CQVSLocation::Save(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    file.WriteFloat(gffStruct, orientation.x, "OrientationX");
    file.WriteFloat(gffStruct, orientation.y, "OrientationY");
    file.WriteFloat(gffStruct, orientation.z, "OrientationZ");
    file.WriteFloat(gffStruct, position.x, "PositionX");
    file.WriteFloat(gffStruct, position.y, "PositionY");
    file.WriteFloat(gffStruct, position.z, "PositionZ");
}

// Assigns all six components whether or not the fields exist, so nothing of the object's earlier
// value survives a load.
void CQVSLocation::Load(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    // Shared by the six reads and not consulted, because 0.0 is already the answer for an absent
    // field.
    bool found = false;
    orientation.x = file.ReadFloat(gffStruct, kLabelOrientationX, found, 0.0f);
    orientation.y = file.ReadFloat(gffStruct, kLabelOrientationY, found, 0.0f);
    orientation.z = file.ReadFloat(gffStruct, kLabelOrientationZ, found, 0.0f);
    position.x = file.ReadFloat(gffStruct, kLabelPositionX, found, 0.0f);
    position.y = file.ReadFloat(gffStruct, kLabelPositionY, found, 0.0f);
    position.z = file.ReadFloat(gffStruct, kLabelPositionZ, found, 0.0f);
}
