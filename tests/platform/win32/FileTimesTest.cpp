// Conversions between POSIX seconds, Windows file times and classic Mac
// times.
#include "platform/win32/FileTimes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(FileTimesTest, UnixSecondsBecomeFileTimes)
{
    struct Case {
        std::int64_t seconds;
        std::uint64_t fileTime;
    };
    const Case cases[] = {
        {0, 116444736000000000ull},
        {1, 116444736010000000ull},
        {1000000000, 126444736000000000ull},
        {4294967296, 159394408960000000ull}, // past 32-bit seconds
        {-11644473600, 0},                    // 1601-01-01
        {-11644473601, 0},                    // before 1601: the earliest file time
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::uint64_t>::max()},
    };
    for (const Case& c : cases) {
        FILETIME time{0xAAAAAAAA, 0xAAAAAAAA};
        Zel::UnixToFileTime(c.seconds, &time);
        EXPECT_EQ(time.dwLowDateTime, static_cast<DWORD>(c.fileTime)) << c.seconds;
        EXPECT_EQ(time.dwHighDateTime, static_cast<DWORD>(c.fileTime >> 32)) << c.seconds;
    }
    Zel::UnixToFileTime(0, nullptr);
}

TEST(FileTimesTest, MacTimesCountFrom1904)
{
    struct Case {
        std::int64_t unixSeconds;
        std::int64_t macSeconds;
    };
    const Case cases[] = {
        {0, 2082844800},
        {-2082844800, 0},
        {1000000000, 3082844800},
        {2212122496, 4294967296}, // 2040-02-06, where 32-bit Mac times wrap
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Zel::UnixToMacTime(c.unixSeconds), c.macSeconds) << c.unixSeconds;
        EXPECT_EQ(Zel::MacToUnixTime(c.macSeconds), c.unixSeconds) << c.macSeconds;
    }
}

// Some file systems keep any 64-bit modification time, and the search hands
// every listed file's time through these conversions.
TEST(FileTimesTest, MacConversionsStopAtTheEndsOfTheRange)
{
    constexpr std::int64_t kLatest = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kEarliest = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(Zel::UnixToMacTime(kLatest), kLatest);
    EXPECT_EQ(Zel::UnixToMacTime(kLatest - 2082844800), kLatest);
    EXPECT_EQ(Zel::UnixToMacTime(kEarliest), kEarliest + 2082844800);
    EXPECT_EQ(Zel::MacToUnixTime(kEarliest), kEarliest);
    EXPECT_EQ(Zel::MacToUnixTime(kEarliest + 2082844800), kEarliest);
    EXPECT_EQ(Zel::MacToUnixTime(kLatest), kLatest - 2082844800);
}

} // namespace
