// A time source that tests move by hand, so that nothing waits on real time.
#pragma once

#include <cstdint>

#include "exobase/CExoClock.h"

namespace Zel::Test {

class ManualTimeSource final : public CExoTimeSource {
public:
    std::uint32_t GetTickCount() const override { return milliseconds; }
    bool QueryPerformanceFrequency(std::int64_t&) const override { return false; }
    bool QueryPerformanceCounter(std::int64_t&) const override { return false; }

    std::uint32_t milliseconds = 1000;
};

} // namespace Zel::Test
