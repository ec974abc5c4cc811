// A point or a direction kept in a field file as three float fields, such as
// "XPosition", "YPosition" and "ZPosition". Objects of every kind store their
// place and facing this way; the labels are kept, so that a list of objects
// looks each up once per file.
#pragma once

#include "exobase/Vector.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/CResGFFStruct.h"

struct GffFloatTriple {
    CResGFFLabel x;
    CResGFFLabel y;
    CResGFFLabel z;
};

inline constinit const GffFloatTriple kGffPosition{CResGFFLabel("XPosition"), CResGFFLabel("YPosition"),
                                                   CResGFFLabel("ZPosition")};
inline constinit const GffFloatTriple kGffOrientation{CResGFFLabel("XOrientation"), CResGFFLabel("YOrientation"),
                                                      CResGFFLabel("ZOrientation")};

// Each missing field keeps the fallback's component; found tells whether all
// three were there.
inline Vector ReadFloatTriple(const CResGFF& file, const CResGFFStruct& gffStruct, const GffFloatTriple& labels,
                              const Vector& fallback, bool& found)
{
    bool x = false;
    bool y = false;
    bool z = false;
    const Vector value{file.ReadFloat(gffStruct, labels.x, x, fallback.x),
                       file.ReadFloat(gffStruct, labels.y, y, fallback.y),
                       file.ReadFloat(gffStruct, labels.z, z, fallback.z)};
    found = x && y && z;
    return value;
}

inline Vector ReadFloatTriple(const CResGFF& file, const CResGFFStruct& gffStruct, const GffFloatTriple& labels,
                              const Vector& fallback = Vector{0.0f, 0.0f, 0.0f})
{
    bool found = false;
    return ReadFloatTriple(file, gffStruct, labels, fallback, found);
}

// False when any of the three could not be written.
inline bool WriteFloatTriple(CResGFF& file, const CResGFFStruct& gffStruct, const GffFloatTriple& labels,
                             const Vector& value)
{
    const bool x = file.WriteFloat(gffStruct, value.x, labels.x);
    const bool y = file.WriteFloat(gffStruct, value.y, labels.y);
    const bool z = file.WriteFloat(gffStruct, value.z, labels.z);
    return x && y && z;
}
