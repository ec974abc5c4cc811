// A kind-4 descriptor: an axis driven by two controls, read as the first
// control's value minus the second's. The key-mapping panel rebinds its
// second control directly.
#pragma once

#include "exobase/CExoInputEventDescDetailed.h"

class CExoInputeventDesc2ButtonAxis : public CExoInputEventDescDetailed {
public:
    CExoInputeventDesc2ButtonAxis(std::int32_t eventNumber, std::int32_t eventKind,
                                  std::int32_t eventDevice, std::int32_t eventControl,
                                  std::int32_t eventSecondControl)
        : CExoInputEventDescDetailed(eventNumber, eventKind, eventDevice, eventControl),
          secondControl(eventSecondControl)
    {
    }

    bool IsTwoButtonAxis() const override { return true; }

    std::int32_t secondControl;
    std::int32_t secondValue = 0;
};
