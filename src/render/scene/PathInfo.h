// The path a gob's owner reports for the debug display: the owner answers
// the gob's "GetPath" event by pointing this at its path points, which it
// keeps owning. A new record holds no points.
#pragma once

#include <cstdint>

#include "exobase/Vector.h"

class CVorPathInfo {
public:
    virtual ~CVorPathInfo() = default;

    std::uint32_t count = 0;
    const Vector* points = nullptr;
};
