// The model vertex-data resource (type 3008, "mdx"): the vertex arrays that a
// binary model's meshes point into, read as the model loads.
#pragma once

#include <cstdint>

#include "resources/CResPlainFile.h"

class CResMDX : public CResPlainFile {
public:
    static constexpr std::uint16_t kResourceType = 3008;
};
