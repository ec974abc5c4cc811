// The engine's time source: milliseconds from the platform tick count and
// microseconds from the high-resolution counter. The base system object owns
// the one clock; the frame loop, the input layer, the action runner and the
// game's timers read it.
#pragma once

#include <cstdint>
#include <memory>

// Where a clock reads the time: the platform's counters, or a test's own so
// that nothing has to wait on real time.
class CExoTimeSource {
public:
    virtual ~CExoTimeSource() = default;

    // Milliseconds since start-up, wrapping at 32 bits.
    virtual std::uint32_t GetTickCount() const = 0;
    // False when the device has no high-resolution counter.
    virtual bool QueryPerformanceFrequency(std::int64_t& ticksPerSecond) const = 0;
    virtual bool QueryPerformanceCounter(std::int64_t& ticks) const = 0;
};

// The tick count and the high-resolution counter of the Win32 layer.
const CExoTimeSource& GetPlatformTimeSource();

class CExoClockInternal {
public:
    // Notes the counter's frequency once, as the clock is made.
    explicit CExoClockInternal(const CExoTimeSource& source);

    std::uint32_t GetMilliseconds() const;
    std::uint64_t GetMicroseconds() const;

private:
    const CExoTimeSource& m_source;
    bool m_counterAvailable = false;
    double m_microsecondsPerTick = 0.0;
};

class CExoClock {
public:
    // The source must outlive the clock or its replacement by SetTimeSource.
    explicit CExoClock(const CExoTimeSource& source = GetPlatformTimeSource());
    ~CExoClock();
    CExoClock(const CExoClock&) = delete;
    CExoClock& operator=(const CExoClock&) = delete;

    // Lets a test drive the program's clock (the base system object's) with
    // a time source of its own; the counter's frequency is read again.
    void SetTimeSource(const CExoTimeSource& source);

    // Milliseconds since start-up, 32-bit.
    std::uint32_t GetMilliseconds() const;
    // From the high-resolution counter when there is one, else the tick count
    // times 1000.
    std::uint64_t GetMicroseconds() const;

private:
    std::unique_ptr<CExoClockInternal> m_internal;
};
