// The texture-info resource (type 2022, "txi"): the text of settings lines
// that goes with a texture of the same name.
#pragma once

#include <cstdint>

#include "resources/CResPlainFile.h"

class CResTXI : public CResPlainFile {
public:
    static constexpr std::uint16_t kResourceType = 2022;
};
