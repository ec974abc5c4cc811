// The room-visibility resource (type 3001, "vis"): the text that says which
// rooms of an area can be seen from which.
#pragma once

#include <cstdint>

#include "resources/CResPlainFile.h"

class CResVIS : public CResPlainFile {
public:
    static constexpr std::uint16_t kResourceType = 3001;
};
