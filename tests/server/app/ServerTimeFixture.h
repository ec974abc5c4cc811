// A published base system object whose clock reads a time the test sets, so
// that world clocks and the server tick never wait on real time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "exobase/CExoClock.h"
#include "exobase/CExoSystem.h"

class ManualTimeSource : public CExoTimeSource {
public:
    std::uint32_t GetTickCount() const override { return static_cast<std::uint32_t>(microseconds / 1000); }
    bool QueryPerformanceFrequency(std::int64_t& ticksPerSecond) const override
    {
        ticksPerSecond = 1000000;
        return true;
    }
    bool QueryPerformanceCounter(std::int64_t& ticks) const override
    {
        ticks = static_cast<std::int64_t>(microseconds);
        return true;
    }

    std::uint64_t microseconds = 1000000;
};

class ServerTimeFixture : public testing::Test {
protected:
    void SetUp() override
    {
        m_system.GetClock().SetTimeSource(m_time);
        SetExoSystem(&m_system);
    }

    void TearDown() override { SetExoSystem(nullptr); }

    void AdvanceMicroseconds(std::uint64_t amount) { m_time.microseconds += amount; }
    CExoSystem& System() { return m_system; }

private:
    ManualTimeSource m_time;
    CExoSystem m_system;
};
