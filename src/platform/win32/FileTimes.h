// Conversions between POSIX seconds, Windows file times (100-ns units since
// 1601-01-01) and classic Mac times (seconds since 1904-01-01). The directory
// search reports file times through them.
#pragma once

#include <cstdint>

#include "platform/win32/SystemTime.h"

namespace Zel {

// Seconds from 1601-01-01 to 1970-01-01, and file-time units in a second.
inline constexpr std::int64_t kFileTimeEpochOffsetSeconds = 11644473600;
inline constexpr std::int64_t kFileTimeUnitsPerSecond = 10000000;
// Seconds from 1904-01-01 to 1970-01-01.
inline constexpr std::int64_t kMacEpochOffsetSeconds = 2082844800;

// seconds x 10,000,000 + 116,444,736,000,000,000, low half first. A time
// before 1601 gives 0 and one past the file time's range its largest value.
void UnixToFileTime(std::int64_t seconds, FILETIME* fileTime);

// 64-bit, so that neither conversion wraps in 2040 as 32-bit Mac times do.
// Results beyond the 64-bit range stop at its ends.
std::int64_t UnixToMacTime(std::int64_t seconds);
std::int64_t MacToUnixTime(std::int64_t macSeconds);

} // namespace Zel
