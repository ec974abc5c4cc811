// The clock over an injected time source: microseconds from the counter's
// ticks and frequency, the tick-count fallback without a counter, and the
// system clock switched to a test's source.
#include "exobase/CExoClock.h"

#include <gtest/gtest.h>

#include "exobase/CExoSystem.h"

namespace {

// The fields are public so that a test can change the time after the clock is built. Both counter
// queries fill in their value even when they return false, so a clock has to heed the result.
class FakeTimeSource : public CExoTimeSource {
public:
    std::uint32_t GetTickCount() const override { return ticks; }
    bool QueryPerformanceFrequency(std::int64_t& ticksPerSecond) const override
    {
        ticksPerSecond = frequency;
        return hasCounter;
    }
    bool QueryPerformanceCounter(std::int64_t& count) const override
    {
        count = counter;
        return hasCounter;
    }

    bool hasCounter = true;
    std::int64_t frequency = 0;
    std::int64_t counter = 0;
    std::uint32_t ticks = 0;
};

TEST(CExoClockTest, MicrosecondsComeFromTheCounterTruncated)
{
    struct Case {
        std::int64_t frequency;
        std::int64_t counter;
        std::uint64_t microseconds;
    };
    // At 24000000 ticks a second, 25 ticks are 1.04 microseconds and give 1, while a single tick
    // gives 0. The largest row goes beyond 32 bits in both ticks and result.
    const Case cases[] = {
        {24000000, 0, 0},
        {24000000, 1, 0},
        {24000000, 25, 1},
        {24000000, 24000000, 1000000},
        {24000000, 48000000, 2000000},
        {24000000, 240000000000, 10000000000},
        {1000000000, 1500, 1},
        {1000000000, 999, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frequency << " " << c.counter);
        FakeTimeSource source;
        source.frequency = c.frequency;
        source.counter = c.counter;
        // A value unrelated to the counter shows that milliseconds come from the tick count alone.
        source.ticks = 777;
        const CExoClock clock(source);
        EXPECT_EQ(clock.GetMicroseconds(), c.microseconds);
        EXPECT_EQ(clock.GetMilliseconds(), 777u);
    }
}

TEST(CExoClockTest, WithoutACounterMicrosecondsAreTheTickCountTimes1000)
{
    FakeTimeSource missing;
    missing.hasCounter = false;
    FakeTimeSource zeroFrequency;
    // A counter that answers with a zero frequency cannot be divided by, so it counts as missing;
    // the 5 ticks must not show in the result.
    zeroFrequency.frequency = 0;
    zeroFrequency.counter = 5;
    for (FakeTimeSource* source : {&missing, &zeroFrequency}) {
        // The largest tick count times 1000 needs 64 bits; multiplied in 32 bits it would wrap.
        source->ticks = 0xFFFFFFFF;
        const CExoClock clock(*source);
        EXPECT_EQ(clock.GetMicroseconds(), 4294967295000u);
        source->ticks = 1234;
        EXPECT_EQ(clock.GetMicroseconds(), 1234000u);
        EXPECT_EQ(clock.GetMilliseconds(), 1234u);
    }
}

TEST(CExoClockTest, TheSystemClockFollowsASourceSetLater)
{
    const CExoSystem system;
    FakeTimeSource source;
    source.frequency = 1000;
    source.counter = 3;
    source.ticks = 42;
    system.GetClock().SetTimeSource(source);
    EXPECT_EQ(system.GetClock().GetMilliseconds(), 42u);
    EXPECT_EQ(system.GetClock().GetMicroseconds(), 3000u);
    // The clock is not told of this change, so it must refer to the source and ask it again on
    // each call: 10 ticks at 1000 a second are 10000 microseconds.
    source.counter = 10;
    EXPECT_EQ(system.GetClock().GetMicroseconds(), 10000u);
}

} // namespace
