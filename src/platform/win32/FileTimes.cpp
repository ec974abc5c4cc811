/*
 * Shifts times between the three epochs and clamps at the ends of each range, testing before the
 * arithmetic so that nothing wraps.
 */
#include "platform/win32/FileTimes.h"

#include <limits>

namespace Zel {

void UnixToFileTime(std::int64_t seconds, FILETIME* fileTime)
{
    if (!fileTime)
        return;
    constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
    // The last whole second that still fits: 1844674407370 - 11644473600 = 1833029933770.
    constexpr std::int64_t kLatestSeconds =
        static_cast<std::int64_t>(kLargest / kFileTimeUnitsPerSecond) - kFileTimeEpochOffsetSeconds;
    std::uint64_t units = 0;
    if (seconds > kLatestSeconds)
        units = kLargest;
    else if (seconds > -kFileTimeEpochOffsetSeconds)
        units = static_cast<std::uint64_t>(seconds + kFileTimeEpochOffsetSeconds) *
                kFileTimeUnitsPerSecond;
    // For 0 seconds the halves are low 0xD53E8000 and high 0x019DB1DE.
    fileTime->dwLowDateTime = static_cast<DWORD>(units);
    fileTime->dwHighDateTime = static_cast<DWORD>(units >> 32);
}

std::int64_t UnixToMacTime(std::int64_t seconds)
{
    // A file system may store any 64-bit modification time; the sum must not
    // overflow.
    constexpr std::int64_t kLatest = std::numeric_limits<std::int64_t>::max();
    // Only the upper end needs a test, as the offset is positive; 0 gives 2082844800.
    return seconds > kLatest - kMacEpochOffsetSeconds ? kLatest : seconds + kMacEpochOffsetSeconds;
}

std::int64_t MacToUnixTime(std::int64_t macSeconds)
{
    constexpr std::int64_t kEarliest = std::numeric_limits<std::int64_t>::min();
    // A time clamped by UnixToMacTime does not convert back to its original value.
    return macSeconds < kEarliest + kMacEpochOffsetSeconds ? kEarliest
                                                           : macSeconds - kMacEpochOffsetSeconds;
}

} // namespace Zel
