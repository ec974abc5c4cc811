// The area file (type 2012, "are"): a field file that loads only with the
// file type "ARE ". Areas and mini-games bind it by name through their
// resource holder.
#pragma once

#include <cstdint>

#include "resources/CResGFF.h"

class CResARE : public CResGFF {
public:
    static constexpr std::uint16_t kResourceType = 2012;

    CResARE() : CResGFF("ARE ") {}
};
