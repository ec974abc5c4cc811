// A world clock: turns a running microsecond clock into the game's calendar,
// a day number and a time of day in milliseconds. A game hour lasts a few
// real minutes, so a game day is short. The clock can run at a speed, be
// frozen and thawed for a pause, step by a fixed amount per frame, and be
// restarted at a calendar date. The server core holds three of them (the
// world's and the two that run during pauses); the client holds its own.
#pragma once

#include <cstdint>

class CQVWorldClock {
public:
    static constexpr std::uint32_t kDaysPerMonth = 28;
    static constexpr std::uint32_t kMonthsPerYear = 12;
    static constexpr std::uint32_t kDaysPerYear = kDaysPerMonth * kMonthsPerYear;
    static constexpr std::uint32_t kDefaultMinutesPerHour = 5;
    static constexpr std::uint32_t kMsPerMinute = 60000;
    // The result of a pair operation that is refused.
    static constexpr std::int32_t kRefused = -2;

    // Real time at speed 100, 5 minutes per hour, starting at the calendar's
    // default date (year 1340, month 6, day 1, 23:59:56).
    CQVWorldClock();

    // 0 stands for the default of 5. The offsets stay, so the running day
    // and time follow the new day length at once.
    void ChangeMinutesPerHour(std::uint32_t minutes);
    // Restarts the running day and time at the date; parts out of range are
    // replaced by the default date's. With advanceFirst 1 the clock first
    // advances one frame. The frozen pair is left alone.
    void StartAtCalendarDate(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t hour,
                             std::uint32_t minute, std::uint32_t second, std::uint32_t ms,
                             std::int32_t advanceFirst);
    // Moves the clock on by one frame: real time times the speed, or one
    // fixed step. It also runs while frozen; freezing only hides it.
    void Advance();
    // The same by a real time already read (ServerMicroseconds), so that
    // the clocks of one frame move by one reading; a fixed step ignores it.
    void AdvanceTo(std::uint64_t realMicroseconds);

    std::uint64_t ClockMicroseconds() const { return m_clock; }
    // The last Advance's step; 0 while frozen.
    std::int64_t StepMicroseconds() const;
    // Makes the last step 0 until the next Advance.
    void ResetStep() { m_previous = m_clock; }

    static void SplitDayNumber(std::uint32_t dayNumber, std::uint32_t& year, std::uint32_t& month,
                               std::uint32_t& day);
    void SplitTimeOfDay(std::uint32_t timeOfDay, std::uint32_t& hour, std::uint32_t& minute,
                        std::uint32_t& second, std::uint32_t& ms) const;
    // The running pair, or the frozen pair while frozen, normalised.
    void CurrentDayAndTime(std::uint32_t& day, std::uint32_t& time) const;
    std::uint32_t CurrentHour() const;
    std::uint32_t CurrentMinute() const;
    std::uint32_t CurrentSecond() const;
    std::uint32_t CurrentMillisecond() const;

    // The time elapsed since the pair, without its whole days; 0 for a pair
    // later than now.
    std::uint32_t TimeOfDaySince(std::uint32_t day, std::uint32_t time) const;
    // First minus second; kRefused, outputs untouched, when the first pair
    // is the earlier one.
    std::int32_t DiffDayTimes(std::uint32_t day1, std::uint32_t time1, std::uint32_t day2, std::uint32_t time2,
                              std::uint32_t& days, std::uint32_t& ms) const;
    // World milliseconds from the second pair to the first, whole days
    // included; 0 when the first is not the later one.
    std::uint64_t ElapsedMs(std::uint32_t day, std::uint32_t time, std::uint32_t sinceDay,
                            std::uint32_t sinceTime) const;
    // The pair moved on by the amount; kRefused when a time is a day or more.
    // Past the last day the pair is the last moment of the last day.
    std::int32_t OffsetDayTime(std::uint32_t day, std::uint32_t time, std::uint32_t addDays, std::uint32_t addMs,
                               std::uint32_t& outDay, std::uint32_t& outTime) const;
    // 1 when the first pair is later, -1 when earlier, 0 when equal;
    // kRefused when a time is a day or more.
    std::int32_t OrderDayTimes(std::uint32_t day1, std::uint32_t time1, std::uint32_t day2,
                               std::uint32_t time2) const;

    // Takes the other clock's state at speed 100, keeping its own last real
    // reading.
    void CopyFrom(const CQVWorldClock& source);
    void Freeze();
    // Restarts the running pair at the frozen one: the frozen time is
    // skipped, not caught up.
    void Thaw();
    bool IsFrozen() const { return m_frozen != 0; }
    // The module loader restores a stored pause with this; it counts only
    // while the clock is frozen.
    void SetFrozenDayAndTime(std::uint32_t day, std::uint32_t time);
    // The stored pause, as a save writes it.
    void GetFrozenDayAndTime(std::uint32_t& day, std::uint32_t& time) const
    {
        day = m_frozenDay;
        time = m_frozenTime;
    }

    // A non-zero flag makes each Advance add one step of 1/rate seconds;
    // the clock value restarts at 0.
    void SetFixedStep(std::int32_t flag, std::int32_t rate);
    // Speed percentage = factor x 100, saturated; returns factor x 100.
    float SetSpeed(float factor);
    std::int32_t GetSpeed() const { return m_speed; }

    // Whole game days in a duration in real seconds, and the rest below a
    // day in milliseconds: what OffsetDayTime adds for an effect's duration
    // or a script's delay. Both saturate; NaN and negatives give 0.
    std::uint32_t SecondsToDays(float seconds) const;
    std::uint32_t SecondsToDayMs(float seconds) const;
    // Sets the time of day, moving the date forward when the time is earlier
    // than now or the hours run past a day. Negative parts change nothing.
    void SetTimeOfDayForward(std::int32_t hours, std::int32_t minutes, std::int32_t seconds, std::int32_t ms);

    std::uint32_t GetMinutesPerHour() const { return m_minutesPerHour; }
    std::uint32_t GetMsPerDay() const { return m_msPerDay; }
    std::uint32_t GetSecondsPerDay() const { return m_secondsPerDay; }

    // Day number of a calendar date (month 1-12, day 1-28).
    static std::uint32_t DayNumber(std::uint32_t year, std::uint32_t month, std::uint32_t day);

private:
    struct TimeParts {
        std::uint32_t hour = 0;
        std::uint32_t minute = 0;
        std::uint32_t second = 0;
        std::uint32_t ms = 0;
    };

    TimeParts CurrentParts() const;
    std::uint64_t ClockMilliseconds() const { return m_clock / 1000; }
    // Sets the offsets so that the running pair is the given one now.
    void StartAt(std::uint32_t dayNumber, std::uint32_t timeOfDay);
    void Normalise(std::uint32_t& day, std::uint32_t& time) const;
    void RunningDayAndTime(std::uint32_t& day, std::uint32_t& time) const;

    std::int32_t m_fixedStep = 0;
    std::int32_t m_stepRate = 0;
    std::int32_t m_speed = 100;
    std::uint64_t m_clock = 0;
    std::uint64_t m_previous = 0;
    std::uint64_t m_lastReal = 0;
    std::int32_t m_frozen = 0;
    std::uint32_t m_frozenDay = 0;
    std::uint32_t m_frozenTime = 0;
    std::int32_t m_dayOffset = 0;
    std::int32_t m_timeOffset = 0;
    std::uint8_t m_minutesPerHour = kDefaultMinutesPerHour;
    std::uint32_t m_msPerDay = kDefaultMinutesPerHour * 24 * kMsPerMinute;
    std::uint32_t m_secondsPerDay = kDefaultMinutesPerHour * 24 * 60;
};
