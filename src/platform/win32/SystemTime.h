// The system clock as Win32 file times: 100-nanosecond units since
// 1601-01-01 UTC.
#pragma once

#include "platform/WinTypes.h"

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

void GetSystemTimeAsFileTime(FILETIME* time);

namespace Zel {

// The current system time as one 64-bit file-time value.
std::uint64_t CurrentFileTime();

} // namespace Zel
