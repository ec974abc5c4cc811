// The module information file (type 2014, "ifo"): a field file that loads
// only with the file type "IFO ". The server's module binds it by name
// through its resource holder.
#pragma once

#include <cstdint>

#include "resources/CResGFF.h"

class CResIFO : public CResGFF {
public:
    static constexpr std::uint16_t kResourceType = 2014;

    CResIFO() : CResGFF("IFO ") {}
};
