/*
 * Gives the time through a replaceable source. CExoClock forwards to a CExoClockInternal, which
 * takes milliseconds from the source's tick count and microseconds from its performance counter,
 * or from the ticks when the counter can't be read.
 */
#include "exobase/CExoClock.h"

#include "platform/DeviceServices.h"
#include "platform/win32/KernelServices.h"

namespace {

constexpr double kMicrosecondsPerSecond = 1000000.0;
constexpr std::uint64_t kMicrosecondsPerMillisecond = 1000;

class PlatformTimeSource final : public CExoTimeSource {
public:
    std::uint32_t GetTickCount() const override { return ::GetTickCount(); }

    bool QueryPerformanceFrequency(std::int64_t& ticksPerSecond) const override
    {
        LARGE_INTEGER frequency{};
        if (!::QueryPerformanceFrequency(&frequency)) {
            return false;
        }
        ticksPerSecond = frequency.QuadPart;
        return true;
    }

    bool QueryPerformanceCounter(std::int64_t& ticks) const override
    {
        LARGE_INTEGER count{};
        if (!::QueryPerformanceCounter(&count)) {
            return false;
        }
        ticks = count.QuadPart;
        return true;
    }
};

} // namespace

const CExoTimeSource& GetPlatformTimeSource()
{
    // Made on the first call and kept until the program exits, so clocks may hold a reference to
    // it.
    static const PlatformTimeSource source;
    return source;
}

CExoClockInternal::CExoClockInternal(const CExoTimeSource& source) : m_source(source)
{
    std::int64_t frequency = 0;
    // A zero frequency would make every reading infinite.
    if (m_source.QueryPerformanceFrequency(frequency) && frequency > 0) {
        m_counterAvailable = true;
        m_microsecondsPerTick = kMicrosecondsPerSecond / static_cast<double>(frequency);
    }
}

std::uint32_t CExoClockInternal::GetMilliseconds() const
{
    return m_source.GetTickCount();
}

std::uint64_t CExoClockInternal::GetMicroseconds() const
{
    std::int64_t ticks = 0;
    if (m_counterAvailable && m_source.QueryPerformanceCounter(ticks)) {
        // At 10,000,000 ticks a second the scale is 0.1, so 25 ticks give 2.5, cut to 2.
        return static_cast<std::uint64_t>(static_cast<double>(ticks) * m_microsecondsPerTick);
    }
    // Widened before multiplying, since 5,000,000 ms times 1000 no longer fits 32 bits. The result
    // still starts over when the tick count wraps.
    return static_cast<std::uint64_t>(m_source.GetTickCount()) * kMicrosecondsPerMillisecond;
}

CExoClock::CExoClock(const CExoTimeSource& source)
    : m_internal(std::make_unique<CExoClockInternal>(source))
{
}

CExoClock::~CExoClock() = default;

void CExoClock::SetTimeSource(const CExoTimeSource& source)
{
    // The scale belongs to the old source and m_source, a reference, can't be reseated, so the
    // whole internal clock is replaced.
    m_internal = std::make_unique<CExoClockInternal>(source);
}

std::uint32_t CExoClock::GetMilliseconds() const
{
    return m_internal->GetMilliseconds();
}

std::uint64_t CExoClock::GetMicroseconds() const
{
    return m_internal->GetMicroseconds();
}
