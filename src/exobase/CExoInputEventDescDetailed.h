// A descriptor with a scaled value: the relative axes (kind 3), the
// two-control axes (kind 4) and any value event the client scales. The
// input object makes it; GetEventValue applies its magnitude and exponent.
#pragma once

#include "exobase/CExoInputEventDesc.h"

class CExoInputEventDescDetailed : public CExoInputEventDesc {
public:
    using CExoInputEventDesc::CExoInputEventDesc;

    bool IsDetailed() const override { return true; }

    std::int32_t scaling = 0;
    // Kind 3: the accumulated motion; kind 4: the first control's value.
    std::int32_t accumulated = 0;
    float magnitude = 1.0f;
    float exponent = 1.0f;
};
