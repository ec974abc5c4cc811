// A place in an area as scripts hold it: a position and an orientation. It is
// engine structure 2 of the script machine, and the object variables and the
// campaign's global variables store locations in the same form. It names no
// area; the code that uses it supplies the area.
#pragma once

#include "exobase/Vector.h"

class CResGFF;
struct CResGFFStruct;

class CQVSLocation {
public:
    // Copies the source's six floats; null leaves the defaults.
    void CopyFrom(const CQVSLocation* source);
    // Positions and then orientations equal by exact float comparison.
    bool Equals(const CQVSLocation& other) const;
    void Save(CResGFF& file, const CResGFFStruct& gffStruct) const;
    // Absent fields read as 0.0.
    void Load(const CResGFF& file, const CResGFFStruct& gffStruct);

    Vector position;
    Vector orientation;
};
