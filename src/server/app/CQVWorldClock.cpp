/*
 * Derives the game's day number and time of day from a microsecond counter instead of storing
 * them. Advancing moves only the counter; the pair is the counter in milliseconds, divided by the
 * length of a game day, plus a day offset and a time offset. Setting a date therefore means
 * choosing new offsets, which StartAt does for the calendar methods and for Thaw. The raw sum can
 * lie outside a day, so readers go through CurrentDayAndTime, which normalises it and substitutes
 * the stored pair while frozen. The pair arithmetic further down uses the same day length, so its
 * results hold only for pairs made under that length.
 */
#include "server/app/CQVWorldClock.h"

#include <cmath>
#include <limits>

#include "exobase/FloatConversions.h"
#include "server/app/ServerTime.h"

namespace {

// The default date: where a new clock starts and what replaces parts of a
// date that are out of range.
constexpr std::uint32_t kDefaultYear = 1340;
constexpr std::uint32_t kDefaultMonth = 6;
constexpr std::uint32_t kDefaultDay = 1;
constexpr std::uint32_t kDefaultHour = 23;
constexpr std::uint32_t kDefaultMinute = 59;
constexpr std::uint32_t kDefaultSecond = 56;
constexpr std::uint32_t kLastYear = 32000;
// Day numbers from here on split into the default year.
constexpr std::uint32_t kFirstUnsplitDay = 21u << 19;
constexpr std::uint32_t kHoursPerDay = 24;

// Only the hour scales with the setting; minutes and seconds have their real length. With 5
// minutes per hour, 10:04:00 is 10 x 300,000 + 4 x 60,000 = 3,240,000 ms.
std::uint32_t TimeOfDay(std::uint32_t minutesPerHour, std::uint64_t hour, std::uint64_t minute,
                        std::uint64_t second, std::uint64_t ms)
{
    return static_cast<std::uint32_t>(hour * minutesPerHour * CQVWorldClock::kMsPerMinute +
                                      minute * CQVWorldClock::kMsPerMinute + second * 1000 + ms);
}

} // namespace

CQVWorldClock::CQVWorldClock()
{
    m_clock = ServerMicroseconds();
    m_previous = m_clock;
    // Without a first reading here, the first Advance would add the whole value of the real clock
    // as one step.
    m_lastReal = ServerMicroseconds();
    StartAtCalendarDate(kDefaultYear, kDefaultMonth, kDefaultDay, kDefaultHour, kDefaultMinute, kDefaultSecond, 0,
                        0);
}

std::uint32_t CQVWorldClock::DayNumber(std::uint32_t year, std::uint32_t month, std::uint32_t day)
{
    // Months and days count from 1 in a date but from 0 in the number: year 1340, month 6, day 1
    // is 1340 x 336 + 5 x 28 + 0 = 450,380.
    return year * kDaysPerYear + (month - 1) * kDaysPerMonth + (day - 1);
}

void CQVWorldClock::ChangeMinutesPerHour(std::uint32_t minutes)
{
    // A 0 would make the day 0 ms long, and StartAt and RunningDayAndTime divide by that length.
    // The default of 5 gives 7,200,000 ms, or 7,200 seconds.
    if (minutes == 0) {
        minutes = kDefaultMinutesPerHour;
    }
    m_minutesPerHour = static_cast<std::uint8_t>(minutes);
    m_msPerDay = minutes * kHoursPerDay * kMsPerMinute;
    m_secondsPerDay = minutes * kHoursPerDay * 60;
}

void CQVWorldClock::StartAtCalendarDate(std::uint32_t year, std::uint32_t month, std::uint32_t day,
                                        std::uint32_t hour, std::uint32_t minute, std::uint32_t second,
                                        std::uint32_t ms, std::int32_t advanceFirst)
{
    // Each part is judged alone: a month of 13 becomes 6 while the year and day given with it
    // stay.
    if (year > kLastYear) {
        year = kDefaultYear;
    }
    if (month < 1 || month > kMonthsPerYear) {
        month = kDefaultMonth;
    }
    if (day < 1 || day > kDaysPerMonth) {
        day = kDefaultDay;
    }
    if (hour > kHoursPerDay - 1) {
        hour = kDefaultHour;
    }
    if (minute > 59) {
        minute = kDefaultMinute;
    }
    if (second > 59) {
        second = kDefaultSecond;
    }
    // Must come before StartAt, which measures the offsets from the current clock value; advancing
    // afterwards would carry the running time past the requested date.
    if (advanceFirst == 1) {
        Advance();
    }
    StartAt(DayNumber(year, month, day), TimeOfDay(m_minutesPerHour, hour, minute, second, ms));
}

void CQVWorldClock::StartAt(std::uint32_t dayNumber, std::uint32_t timeOfDay)
{
    // With 7,200,000 ms days and the clock at 10,000,000 ms, the clock alone gives day 1, time
    // 2,800,000. Starting at day 450,380, time 3,240,000 stores offsets of 450,379 and 440,000. A
    // start time below 2,800,000 gives a negative time offset, kept by unsigned wrap-around and
    // undone when RunningDayAndTime adds it back.
    const std::uint64_t clockMs = ClockMilliseconds();
    m_dayOffset = static_cast<std::int32_t>(dayNumber - static_cast<std::uint32_t>(clockMs / m_msPerDay));
    m_timeOffset = static_cast<std::int32_t>(timeOfDay - static_cast<std::uint32_t>(clockMs % m_msPerDay));
}

void CQVWorldClock::Advance()
{
    AdvanceTo(m_fixedStep != 0 ? m_lastReal : ServerMicroseconds());
}

void CQVWorldClock::AdvanceTo(std::uint64_t realMicroseconds)
{
    // Kept even when the clock then stands still, so that StepMicroseconds reports 0 for that
    // frame and not the step before.
    m_previous = m_clock;
    if (m_fixedStep != 0) {
        if (m_stepRate != 0) {
            // Speed 50 at rate 30 gives 50 x 33,333 / 100 = 16,666 microseconds. The product is
            // formed in 64 bits so that a high speed does not overflow it.
            const std::int64_t step = static_cast<std::int64_t>(m_speed) * (1000000 / m_stepRate) / 100;
            m_clock += static_cast<std::uint64_t>(step);
        }
        return;
    }
    // The speed is a percentage: 20,000 real microseconds at speed 50 add 10,000.
    m_clock += (realMicroseconds - m_lastReal) * static_cast<std::uint64_t>(m_speed) / 100;
    m_lastReal = realMicroseconds;
}

std::int64_t CQVWorldClock::StepMicroseconds() const
{
    return m_frozen != 0 ? 0 : static_cast<std::int64_t>(m_clock - m_previous);
}

void CQVWorldClock::SplitDayNumber(std::uint32_t dayNumber, std::uint32_t& year, std::uint32_t& month,
                                   std::uint32_t& day)
{
    day = dayNumber % kDaysPerMonth + 1;
    month = (dayNumber / kDaysPerMonth) % kMonthsPerYear + 1;
    // The limit is 32,768 x 336, so a split year is at most 32,767. Beyond it only the year is
    // replaced; month and day still come from the number.
    year = dayNumber >= kFirstUnsplitDay ? kDefaultYear : dayNumber / kDaysPerYear;
}

void CQVWorldClock::SplitTimeOfDay(std::uint32_t timeOfDay, std::uint32_t& hour, std::uint32_t& minute,
                                   std::uint32_t& second, std::uint32_t& ms) const
{
    ms = timeOfDay % 1000;
    second = (timeOfDay / 1000) % 60;
    const std::uint32_t wholeMinutes = timeOfDay / kMsPerMinute;
    // Guards the division below; without an hour length all minutes are reported under hour 0.
    // Otherwise, at 5 minutes per hour, 3,275,250 ms is 54 whole minutes and splits into
    // 10:04:35.250.
    if (m_minutesPerHour == 0) {
        minute = wholeMinutes;
        hour = 0;
        return;
    }
    minute = wholeMinutes % m_minutesPerHour;
    hour = wholeMinutes / m_minutesPerHour;
}

void CQVWorldClock::Normalise(std::uint32_t& day, std::uint32_t& time) const
{
    // A time that is a negative amount of less than a day borrows one day;
    // whole days in the time carry into the day.
    if (time > 0xFFFFFFFFu - m_msPerDay) {
        // A time of -1,800,000 arrives as a huge unsigned value; adding 7,200,000 wraps it to
        // 5,400,000 on the day before.
        --day;
        time += m_msPerDay;
    }
    // Has to follow the borrow: a wrapped negative time tested here first would count as hundreds
    // of whole days.
    if (time >= m_msPerDay) {
        day += time / m_msPerDay;
        time %= m_msPerDay;
    }
}

void CQVWorldClock::RunningDayAndTime(std::uint32_t& day, std::uint32_t& time) const
{
    const std::uint64_t clockMs = ClockMilliseconds();
    day = static_cast<std::uint32_t>(clockMs / m_msPerDay) + static_cast<std::uint32_t>(m_dayOffset);
    time = static_cast<std::uint32_t>(clockMs % m_msPerDay) + static_cast<std::uint32_t>(m_timeOffset);
}

void CQVWorldClock::CurrentDayAndTime(std::uint32_t& day, std::uint32_t& time) const
{
    if (m_frozen != 0) {
        day = m_frozenDay;
        time = m_frozenTime;
    } else {
        RunningDayAndTime(day, time);
    }
    // The frozen pair needs this too, since SetFrozenDayAndTime stores whatever it is given. Only
    // the outputs change, not the stored pair.
    Normalise(day, time);
}

CQVWorldClock::TimeParts CQVWorldClock::CurrentParts() const
{
    std::uint32_t day = 0, time = 0;
    CurrentDayAndTime(day, time);
    TimeParts parts;
    SplitTimeOfDay(time, parts.hour, parts.minute, parts.second, parts.ms);
    return parts;
}

std::uint32_t CQVWorldClock::CurrentHour() const
{
    return CurrentParts().hour;
}

std::uint32_t CQVWorldClock::CurrentMinute() const
{
    return CurrentParts().minute;
}

std::uint32_t CQVWorldClock::CurrentSecond() const
{
    return CurrentParts().second;
}

std::uint32_t CQVWorldClock::CurrentMillisecond() const
{
    return CurrentParts().ms;
}

std::uint32_t CQVWorldClock::TimeOfDaySince(std::uint32_t day, std::uint32_t time) const
{
    std::uint32_t nowDay = 0, nowTime = 0;
    CurrentDayAndTime(nowDay, nowTime);
    if (time < m_msPerDay && nowTime < m_msPerDay && (day > nowDay || (day == nowDay && time > nowTime))) {
        return 0;
    }
    // Since day 10, time 7,000,000 and now day 12, time 200,000, with days of 7,200,000 ms, the
    // result is 400,000; the one whole day between them is left out.
    return nowTime >= time ? nowTime - time : nowTime + m_msPerDay - time;
}

std::int32_t CQVWorldClock::DiffDayTimes(std::uint32_t day1, std::uint32_t time1, std::uint32_t day2,
                                         std::uint32_t time2, std::uint32_t& days, std::uint32_t& ms) const
{
    if (time1 < m_msPerDay && time2 < m_msPerDay && (day1 < day2 || (day1 == day2 && time1 < time2))) {
        return kRefused;
    }
    days = day1 - day2;
    ms = time1 - time2;
    // A negative difference has wrapped to a value above a day, which marks the borrow: day 12,
    // time 200,000 minus day 10, time 7,000,000 starts as 2 days and -6,800,000 ms and ends as 1
    // day and 400,000 ms.
    if (ms >= m_msPerDay) {
        --days;
        ms += m_msPerDay;
    }
    return 0;
}

std::uint64_t CQVWorldClock::ElapsedMs(std::uint32_t day, std::uint32_t time, std::uint32_t sinceDay,
                                       std::uint32_t sinceTime) const
{
    std::uint32_t days = 0;
    std::uint32_t ms = 0;
    if (DiffDayTimes(day, time, sinceDay, sinceTime, days, ms) == kRefused) {
        return 0;
    }
    // Widened before multiplying, because 32 bits hold only about 596 days of 7,200,000 ms.
    return static_cast<std::uint64_t>(days) * m_msPerDay + ms;
}

std::int32_t CQVWorldClock::OffsetDayTime(std::uint32_t day, std::uint32_t time, std::uint32_t addDays,
                                          std::uint32_t addMs, std::uint32_t& outDay, std::uint32_t& outTime) const
{
    // With both amounts below a day their sum is below two, so a single carry is enough: day 10,
    // time 7,000,000 plus 400,000 ms is day 11, time 200,000.
    if (time >= m_msPerDay || addMs >= m_msPerDay) {
        return kRefused;
    }
    // A pair past the clock's last day stays at its last moment: wrapping
    // would make a long duration end before it began.
    const std::uint64_t carry = time + addMs >= m_msPerDay ? 1 : 0;
    const std::uint64_t later = static_cast<std::uint64_t>(day) + addDays + carry;
    if (later > std::numeric_limits<std::uint32_t>::max()) {
        outDay = std::numeric_limits<std::uint32_t>::max();
        outTime = m_msPerDay - 1;
        return 0;
    }
    outDay = static_cast<std::uint32_t>(later);
    outTime = carry != 0 ? time + addMs - m_msPerDay : time + addMs;
    return 0;
}

std::int32_t CQVWorldClock::OrderDayTimes(std::uint32_t day1, std::uint32_t time1, std::uint32_t day2,
                                          std::uint32_t time2) const
{
    // Comparing days first is right only for normalised times; day 10 with a time of one full day
    // is the same moment as day 11, time 0.
    if (time1 >= m_msPerDay || time2 >= m_msPerDay) {
        return kRefused;
    }
    if (day1 != day2) {
        return day1 > day2 ? 1 : -1;
    }
    if (time1 != time2) {
        return time1 > time2 ? 1 : -1;
    }
    return 0;
}

void CQVWorldClock::CopyFrom(const CQVWorldClock& source)
{
    // The clock value, offsets and day length describe a date only together, so they are copied as
    // a set. As m_lastReal is not among them, the next real-time advance counts from this clock's
    // own last reading.
    m_fixedStep = source.m_fixedStep;
    m_stepRate = source.m_stepRate;
    m_clock = source.m_clock;
    m_previous = source.m_previous;
    m_frozen = source.m_frozen;
    m_frozenDay = source.m_frozenDay;
    m_frozenTime = source.m_frozenTime;
    m_dayOffset = source.m_dayOffset;
    m_timeOffset = source.m_timeOffset;
    m_minutesPerHour = source.m_minutesPerHour;
    m_msPerDay = source.m_msPerDay;
    m_secondsPerDay = source.m_secondsPerDay;
    m_speed = 100;
}

void CQVWorldClock::Freeze()
{
    if (m_frozen != 0) {
        return;
    }
    // The flag is set afterwards because CurrentDayAndTime would otherwise return the old frozen
    // pair. The early return above lets a second Freeze keep the first moment.
    CurrentDayAndTime(m_frozenDay, m_frozenTime);
    m_frozen = 1;
}

void CQVWorldClock::Thaw()
{
    if (m_frozen != 1) {
        return;
    }
    // The clock kept counting during the freeze, so the offsets are taken anew from its present
    // value. This also replaces a date that StartAtCalendarDate set in the meantime.
    StartAt(m_frozenDay, m_frozenTime);
    m_frozen = 0;
}

void CQVWorldClock::SetFrozenDayAndTime(std::uint32_t day, std::uint32_t time)
{
    m_frozenDay = day;
    m_frozenTime = time;
}

void CQVWorldClock::SetFixedStep(std::int32_t flag, std::int32_t rate)
{
    m_fixedStep = flag;
    m_stepRate = rate;
    // The offsets are not adjusted, so the running date changes with the clock value; a date meant
    // to hold must be set after this call.
    m_clock = 0;
    m_previous = 0;
}

float CQVWorldClock::SetSpeed(float factor)
{
    const float percentage = factor * 100.0f;
    // A factor too large for the percentage runs the clock as fast as it
    // can count; one that is not a number stops it.
    m_speed = SaturatingInt32(percentage);
    return percentage;
}

std::uint32_t CQVWorldClock::SecondsToDays(float seconds) const
{
    // Division in place of subtracting one day at a time: a huge duration
    // would never get below a day in float steps.
    if (!(seconds >= static_cast<float>(m_secondsPerDay)) || m_secondsPerDay == 0) {
        // The negated comparison above also sends NaN here, since every comparison with NaN is
        // false.
        return 0;
    }
    const double days = std::floor(static_cast<double>(seconds) / m_secondsPerDay);
    // Converting a double beyond the 32-bit range to an integer is undefined, so the limit is
    // tested first; an infinite duration ends here too.
    if (days >= static_cast<double>(std::numeric_limits<std::uint32_t>::max())) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(days);
}

std::uint32_t CQVWorldClock::SecondsToDayMs(float seconds) const
{
    // Infinity has no remainder and gives 0 here, while SecondsToDays gives its maximum. For
    // 18,000 seconds and days of 7,200, that method gives 2 and this one 3,600,000 ms.
    if (!(seconds >= 0.0f) || std::isinf(seconds) || m_secondsPerDay == 0) {
        return 0;
    }
    double rest = static_cast<double>(seconds);
    if (rest >= m_secondsPerDay) {
        rest = std::fmod(rest, static_cast<double>(m_secondsPerDay));
    }
    return static_cast<std::uint32_t>(static_cast<float>(rest) * 1000.0f);
}

void CQVWorldClock::SetTimeOfDayForward(std::int32_t hours, std::int32_t minutes, std::int32_t seconds,
                                        std::int32_t ms)
{
    if (hours < 0 || minutes < 0 || seconds < 0 || ms < 0) {
        return;
    }
    // The carries run in 64 bits so that large parts cannot wrap.
    const std::uint64_t totalSeconds = static_cast<std::uint64_t>(seconds) + static_cast<std::uint64_t>(ms) / 1000;
    const std::uint64_t totalMinutes = static_cast<std::uint64_t>(minutes) + totalSeconds / 60;
    const std::uint64_t totalHours = static_cast<std::uint64_t>(hours) + totalMinutes / 60;
    const std::uint32_t newTime =
        TimeOfDay(m_minutesPerHour, totalHours % kHoursPerDay, totalMinutes % 60, totalSeconds % 60,
                  static_cast<std::uint64_t>(ms) % 1000);

    std::uint32_t nowDay = 0, nowTime = 0;
    CurrentDayAndTime(nowDay, nowTime);
    std::uint32_t year = 0, month = 0, day = 0;
    SplitDayNumber(nowDay, year, month, day);

    std::uint64_t addDays = 0;
    // Hours past a day fix the number of days by themselves: 25 hours means 01:00 tomorrow, even
    // when it is already past 01:00 today. Otherwise a time earlier than now means tomorrow, and
    // one equal to now keeps the date.
    if (totalHours > kHoursPerDay - 1) {
        addDays = totalHours / kHoursPerDay;
    } else if (newTime < m_msPerDay && nowTime < m_msPerDay && newTime < nowTime) {
        addDays = 1;
    }
    // Counting from 0 lets division do the carries: one day after month 12, day 28 gives day index
    // 28, month index 12, and so month 1, day 1 of the next year.
    const std::uint64_t dayIndex = (day - 1) + addDays;
    const std::uint64_t monthIndex = (month - 1) + dayIndex / kDaysPerMonth;
    const std::uint64_t newYear = year + monthIndex / kMonthsPerYear;
    // Nothing has been stored yet, so a date past the last year leaves the clock as it was.
    // StartAtCalendarDate would replace such a year with the default.
    if (newYear > kLastYear) {
        return;
    }
    StartAt(DayNumber(static_cast<std::uint32_t>(newYear), static_cast<std::uint32_t>(monthIndex % kMonthsPerYear) + 1,
                      static_cast<std::uint32_t>(dayIndex % kDaysPerMonth) + 1),
            newTime);
}
