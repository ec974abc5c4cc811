// The world clock's calendar, pair arithmetic, freezing, speed and the
// conversions of real durations, on a clock the test drives.
#include "server/app/CQVWorldClock.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "ServerTimeFixture.h"

namespace {

using CQVWorldClockTest = ServerTimeFixture;

struct DayTime {
    std::uint32_t day = 0;
    std::uint32_t time = 0;
};

// Takes day and time from a single call, so the two always belong to the same moment.
DayTime Now(const CQVWorldClock& clock)
{
    DayTime now;
    clock.CurrentDayAndTime(now.day, now.time);
    return now;
}

void ExpectClockReads(const CQVWorldClock& clock, std::uint32_t day, std::uint32_t hour, std::uint32_t minute,
                      std::uint32_t second)
{
    EXPECT_EQ(Now(clock).day, day);
    EXPECT_EQ(clock.CurrentHour(), hour);
    EXPECT_EQ(clock.CurrentMinute(), minute);
    EXPECT_EQ(clock.CurrentSecond(), second);
}

TEST_F(CQVWorldClockTest, ANewClockAndAnOutOfRangeDateBothReadTheDefaultStart)
{
    // 23:59:56 at 5 minutes an hour is 10,496,000 ms, which carries a day.
    CQVWorldClock fresh;
    // An hour of 5 minutes makes a day of 7,200,000 ms. Taking that from 10,496,000 leaves
    // 3,296,000 ms: 10 hours of 300,000 ms, then 4 minutes 56 seconds. Day 450381 is 1340 * 336 +
    // 5 * 28 + 1, with months of 28 days and both month and day counted from 1.
    ExpectClockReads(fresh, 450381, 10, 4, 56);
    std::uint32_t year = 0, month = 0, day = 0;
    CQVWorldClock::SplitDayNumber(Now(fresh).day, year, month, day);
    EXPECT_EQ(year, 1340u);
    EXPECT_EQ(month, 6u);
    EXPECT_EQ(day, 2u);

    CQVWorldClock restarted;
    AdvanceMicroseconds(5000000);
    // Month 13, day 29 and hour 24 each lie past their range. The call falls back to the whole
    // default start instead of carrying the excess, and the 5 seconds that passed before it do not
    // show in the clock's counter.
    restarted.StartAtCalendarDate(1340, 13, 29, 24, 60, 60, 0, 0);
    EXPECT_EQ(restarted.ClockMicroseconds(), fresh.ClockMicroseconds());
    ExpectClockReads(restarted, 450381, 10, 4, 56);
}

TEST_F(CQVWorldClockTest, SplitsTimesAndDays)
{
    CQVWorldClock clock;
    std::uint32_t hour = 0, minute = 0, second = 0, ms = 0;
    // 3,540,000 ms is 11 hours of 300,000 ms and 240,000 ms more, which is 4 minutes. The hour
    // length comes from the clock, so this split needs an instance, while SplitDayNumber is called
    // without one.
    clock.SplitTimeOfDay(3540000, hour, minute, second, ms);
    EXPECT_EQ(hour, 11u);
    EXPECT_EQ(minute, 4u);
    EXPECT_EQ(second, 0u);
    EXPECT_EQ(ms, 0u);
    clock.SplitTimeOfDay(61999, hour, minute, second, ms);
    EXPECT_EQ(minute, 1u);
    EXPECT_EQ(second, 1u);
    EXPECT_EQ(ms, 999u);

    std::uint32_t year = 0, month = 0, day = 0;
    // 21 << 19 is 11,010,048 days, exactly 32768 years of 336 days. The split answers with the
    // default year 1340 instead of that year.
    CQVWorldClock::SplitDayNumber(21u << 19, year, month, day);
    EXPECT_EQ(year, 1340u);
    // The last day of a year is the edge for the split: 7 * 336 + 11 * 28 + 27 is 2687, one short
    // of year 8.
    CQVWorldClock::SplitDayNumber(CQVWorldClock::DayNumber(7, 12, 28), year, month, day);
    EXPECT_EQ(year, 7u);
    EXPECT_EQ(month, 12u);
    EXPECT_EQ(day, 28u);
}

TEST_F(CQVWorldClockTest, PairArithmetic)
{
    const CQVWorldClock clock;
    std::uint32_t days = 99, ms = 99;
    // The later pair comes first. From day 9 at 200 to day 10 at 100 is 100 ms short of a full
    // day, so a day is borrowed: 0 days and 7,199,900 ms.
    EXPECT_EQ(clock.DiffDayTimes(10, 100, 9, 200, days, ms), 0);
    EXPECT_EQ(days, 0u);
    EXPECT_EQ(ms, 7199900u);
    days = ms = 99;
    // A negative difference is refused, and the outputs keep the 99 set just before, so a caller
    // must look at the result before using them.
    EXPECT_EQ(clock.DiffDayTimes(9, 200, 10, 100, days, ms), CQVWorldClock::kRefused);
    EXPECT_EQ(days, 99u);
    EXPECT_EQ(ms, 99u);

    std::uint32_t day = 0, time = 0;
    EXPECT_EQ(clock.OffsetDayTime(5, 7199999, 0, 1, day, time), 0);
    EXPECT_EQ(day, 6u);
    EXPECT_EQ(time, 0u);
    // 7,200,000 ms is a whole day and no longer a valid time of day, so it is refused and not
    // carried into the day count.
    EXPECT_EQ(clock.OffsetDayTime(5, 0, 0, 7200000, day, time), CQVWorldClock::kRefused);
    // Past the last day: its last moment, not a wrap to the first days.
    constexpr std::uint32_t kLastDay = std::numeric_limits<std::uint32_t>::max();
    // The first row overflows through the days and the second through the carry of one
    // millisecond, and both stop at 7199999 on the last day. The third lands exactly on the last
    // day without overflow, so it keeps its time of 10.
    for (const auto [fromDay, fromTime, addDays, addMs] :
         {std::array<std::uint32_t, 4>{5, 100, kLastDay, 0}, {kLastDay, 7199999, 0, 1}, {kLastDay - 1, 10, 1, 0}}) {
        EXPECT_EQ(clock.OffsetDayTime(fromDay, fromTime, addDays, addMs, day, time), 0);
        EXPECT_EQ(day, kLastDay) << fromDay << " + " << addDays;
        EXPECT_EQ(time, fromDay == kLastDay - 1 ? 10u : 7199999u) << fromDay << " + " << addDays;
    }

    struct Case {
        std::uint32_t day1, time1, day2, time2;
        std::int32_t order;
    };
    // The day decides first: day 5 at 0 is later than day 4 at 9. The time counts only on equal
    // days, and a time of 7200000 is refused, not ordered.
    const Case cases[] = {
        {4, 10, 4, 10, 0}, {5, 0, 4, 9, 1}, {4, 9, 5, 0, -1}, {4, 11, 4, 10, 1},
        {4, 10, 4, 11, -1}, {4, 7200000, 4, 10, CQVWorldClock::kRefused},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clock.OrderDayTimes(c.day1, c.time1, c.day2, c.time2), c.order)
            << c.day1 << "," << c.time1 << " " << c.day2 << "," << c.time2;
    }
}

TEST_F(CQVWorldClockTest, TimeSinceIsModuloADayAndZeroForTheFuture)
{
    CQVWorldClock clock;
    const DayTime now = Now(clock);
    EXPECT_EQ(clock.TimeOfDaySince(now.day, now.time - 500), 500u);
    // Whole days are dropped: three days and 500 ms ago still gives 500.
    EXPECT_EQ(clock.TimeOfDaySince(now.day - 3, now.time - 500), 500u);
    EXPECT_EQ(clock.TimeOfDaySince(now.day, now.time + 1), 0u);
    // A day ago plus one millisecond is 7,199,999 ms back, the largest answer below a full day.
    EXPECT_EQ(clock.TimeOfDaySince(now.day - 1, now.time + 1), 7199999u);
}

TEST_F(CQVWorldClockTest, DurationsConvertByDivisionAndSaturate)
{
    CQVWorldClock clock;
    struct Case {
        float seconds;
        std::uint32_t days;
        std::uint32_t ms;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    // Days are 7200 s long here, so 14399 s is one day and 7199 s. Negative values and NaN give
    // zero for both parts. The day count saturates on its own: 1e30f has the largest day number
    // but still its true remainder, while infinity has no remainder and gives 0.
    const Case cases[] = {
        {14399.0f, 1, 7199000},
        {0.5f, 0, 500},
        {-3.0f, 0, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0},
        // 1e30f is 1000000015047466219876688855040 s, 6240 s past a
        // whole number of 7200 s days.
        {1e30f, std::numeric_limits<std::uint32_t>::max(), 6240000},
        {infinity, std::numeric_limits<std::uint32_t>::max(), 0},
        {-infinity, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clock.SecondsToDays(c.seconds), c.days) << c.seconds;
        EXPECT_EQ(clock.SecondsToDayMs(c.seconds), c.ms) << c.seconds;
    }
    EXPECT_LT(clock.SecondsToDayMs(1e30f), clock.GetMsPerDay());
}

TEST_F(CQVWorldClockTest, SettingAnEarlierTimeOnTheLastDayOfTheYearMovesToNewYear)
{
    CQVWorldClock clock;
    clock.StartAtCalendarDate(1341, 12, 28, 10, 0, 0, 0, 0);
    // 1:02:03.004 is earlier than the current 10:00, so it means the next day, and after month 12,
    // day 28 that is the first day of 1342. The clock is never set back.
    clock.SetTimeOfDayForward(1, 2, 3, 4);
    const DayTime now = Now(clock);
    EXPECT_EQ(now.day, CQVWorldClock::DayNumber(1342, 1, 1));
    EXPECT_EQ(now.time, 1u * 5 * 60000 + 2 * 60000 + 3 * 1000 + 4);

    // A later time stays on the same day; hours past a day carry whole days;
    // negative parts and years past the last change nothing.
    clock.SetTimeOfDayForward(2, 0, 0, 0);
    EXPECT_EQ(Now(clock).day, CQVWorldClock::DayNumber(1342, 1, 1));
    // 49 hours are two days and one hour. They are compared whole with the current 2:00, so no
    // further day is added although 1:00 alone would be earlier.
    clock.SetTimeOfDayForward(49, 0, 0, 0);
    EXPECT_EQ(Now(clock).day, CQVWorldClock::DayNumber(1342, 1, 3));
    EXPECT_EQ(clock.CurrentHour(), 1u);
    clock.SetTimeOfDayForward(-1, 0, 0, 0);
    EXPECT_EQ(Now(clock).day, CQVWorldClock::DayNumber(1342, 1, 3));
    clock.SetTimeOfDayForward(0, 0, 172800, 0);
    EXPECT_EQ(Now(clock).day, CQVWorldClock::DayNumber(1342, 1, 5));
    EXPECT_EQ(Now(clock).time, 0u);

    // Moving from 10:00 to 1:00 would need the first day of year 32001, so the call leaves both
    // day and time as they were.
    clock.StartAtCalendarDate(32000, 12, 28, 10, 0, 0, 0, 0);
    const DayTime last = Now(clock);
    clock.SetTimeOfDayForward(1, 0, 0, 0);
    EXPECT_EQ(Now(clock).day, last.day);
    EXPECT_EQ(Now(clock).time, last.time);
}

TEST_F(CQVWorldClockTest, AThawSkipsTheFrozenTimeAndAFrozenClockHasNoStep)
{
    CQVWorldClock clock;
    AdvanceMicroseconds(2000000);
    clock.Advance();
    EXPECT_EQ(clock.StepMicroseconds(), 2000000);
    const DayTime before = Now(clock);

    clock.Freeze();
    AdvanceMicroseconds(60000000);
    clock.Advance();
    EXPECT_EQ(clock.StepMicroseconds(), 0);
    EXPECT_EQ(Now(clock).time, before.time);
    // The 60 frozen seconds are left out of the running time, so the clock reads as before. The
    // step is above zero after the thaw, though, and ResetStep clears it.
    clock.Thaw();
    EXPECT_EQ(Now(clock).time, before.time);
    EXPECT_GT(clock.StepMicroseconds(), 0);
    clock.ResetStep();
    EXPECT_EQ(clock.StepMicroseconds(), 0);

    AdvanceMicroseconds(1000000);
    clock.Advance();
    // Only the second after the thaw counts: 1,000,000 microseconds are 1000 ms.
    EXPECT_EQ(Now(clock).time, before.time + 1000);
}

TEST_F(CQVWorldClockTest, SpeedScalesRealTimeAndZeroStopsTheClock)
{
    CQVWorldClock clock;
    // The factor is kept as a percentage: 0.5 becomes 50, and 4 real seconds then advance the
    // clock by 2.
    EXPECT_FLOAT_EQ(clock.SetSpeed(0.5f), 50.0f);
    AdvanceMicroseconds(4000000);
    clock.Advance();
    EXPECT_EQ(clock.StepMicroseconds(), 2000000);

    clock.SetSpeed(0.0f);
    const std::uint64_t stopped = clock.ClockMicroseconds();
    AdvanceMicroseconds(4000000);
    clock.Advance();
    EXPECT_EQ(clock.ClockMicroseconds(), stopped);

    // A factor too large for the stored integer stops at its maximum, and NaN becomes 0, which is
    // a stopped clock.
    clock.SetSpeed(1e20f);
    EXPECT_EQ(clock.GetSpeed(), std::numeric_limits<std::int32_t>::max());
    clock.SetSpeed(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(clock.GetSpeed(), 0);

    // A copy runs at speed 100 from the same state.
    CQVWorldClock copy;
    copy.CopyFrom(clock);
    EXPECT_EQ(copy.GetSpeed(), 100);
    EXPECT_EQ(Now(copy).day, Now(clock).day);
    EXPECT_EQ(Now(copy).time, Now(clock).time);
}

TEST_F(CQVWorldClockTest, FixedStepAddsOneStepPerAdvance)
{
    CQVWorldClock clock;
    const DayTime before = Now(clock);
    // One step is 1/30 s, or 33,333 microseconds with the fraction dropped. No real time passes in
    // this test, so the counter moves by the fixed step alone.
    clock.SetFixedStep(1, 30);
    clock.Advance();
    EXPECT_EQ(clock.ClockMicroseconds(), 33333u);
    // With a zero divisor there is no step to work out, and the counter reads 0 after the next
    // Advance.
    clock.SetFixedStep(1, 0);
    clock.Advance();
    EXPECT_EQ(clock.ClockMicroseconds(), 0u);
    // The offsets stay, so the running time moved back with the reset.
    EXPECT_NE(Now(clock).time, before.time);
}

TEST_F(CQVWorldClockTest, ALongerHourStretchesTheDay)
{
    CQVWorldClock clock;
    // Zero minutes an hour is ignored, so the day keeps its 24 * 5 * 60000 ms.
    clock.ChangeMinutesPerHour(0);
    EXPECT_EQ(clock.GetMsPerDay(), 7200000u);
    clock.ChangeMinutesPerHour(60);
    EXPECT_EQ(clock.GetMsPerDay(), 86400000u);
    EXPECT_EQ(clock.GetSecondsPerDay(), 86400u);
    // The date is set after the hour length. With 5-minute hours, the 30 minutes would count as
    // six more hours and the clock would read 19:00:15.
    clock.StartAtCalendarDate(1350, 1, 1, 13, 30, 15, 0, 0);
    EXPECT_EQ(clock.CurrentHour(), 13u);
    EXPECT_EQ(clock.CurrentMinute(), 30u);
    EXPECT_EQ(clock.CurrentSecond(), 15u);
}

} // namespace
