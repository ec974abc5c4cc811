/*
 * Converts the system clock to one 64-bit file-time count and splits that into the two halves of a
 * FILETIME.
 */
#include "platform/win32/SystemTime.h"

#include <chrono>

#include "platform/win32/FileTimes.h"

namespace Zel {

std::uint64_t CurrentFileTime()
{
    using namespace std::chrono;
    const auto sinceUnixEpoch = system_clock::now().time_since_epoch();
    // One second since the Unix epoch is 10,000,000 units here; the sum below then moves the start
    // to the file-time epoch.
    const auto units = duration_cast<duration<std::int64_t, std::ratio<1, 10000000>>>(sinceUnixEpoch);
    return static_cast<std::uint64_t>(units.count() +
                                      kFileTimeEpochOffsetSeconds * kFileTimeUnitsPerSecond);
}

} // namespace Zel

void GetSystemTimeAsFileTime(FILETIME* time)
{
    if (!time)
        return;
    const std::uint64_t now = Zel::CurrentFileTime();
    time->dwLowDateTime = static_cast<DWORD>(now);
    time->dwHighDateTime = static_cast<DWORD>(now >> 32);
}
