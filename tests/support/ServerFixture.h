// What the server tests share: a base system object whose clock reads a
// microsecond counter the test moves, and a published server application
// with its object table, AI master and a world clock held at a time the
// test sets.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "exobase/CExoClock.h"
#include "exobase/CExoSystem.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerExoApp.h"

namespace Zel::Test {

// A high-resolution counter of one tick per microsecond.
class MicrosecondTimeSource final : public CExoTimeSource {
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

// A counter that moves on by a step at every reading, so that code which
// reads the clock sees its time budget run out.
class AdvancingTimeSource final : public CExoTimeSource {
public:
    explicit AdvancingTimeSource(std::uint64_t step) : m_step(step) {}
    std::uint32_t GetTickCount() const override { return static_cast<std::uint32_t>(m_now / 1000); }
    bool QueryPerformanceFrequency(std::int64_t& ticksPerSecond) const override
    {
        ticksPerSecond = 1000000;
        return true;
    }
    bool QueryPerformanceCounter(std::int64_t& ticks) const override
    {
        m_now += m_step;
        ticks = static_cast<std::int64_t>(m_now);
        return true;
    }

private:
    std::uint64_t m_step;
    mutable std::uint64_t m_now = 1000000;
};

class ServerFixture : public testing::Test {
protected:
    void SetUp() override
    {
        m_system.GetClock().SetTimeSource(m_time);
        SetExoSystem(&m_system);
        m_server = std::make_unique<CServerExoApp>();
        SetWorldTime(kDay, kTime);
    }

    void TearDown() override
    {
        m_server.reset();
        SetExoSystem(nullptr);
    }

    // Holds the main world clock at the pair.
    void SetWorldTime(std::uint32_t day, std::uint32_t time)
    {
        CQVWorldClock& clock = *m_server->GetMainClock();
        clock.Freeze();
        clock.SetFrozenDayAndTime(day, time);
    }

    CServerExoApp& Server() const { return *m_server; }

    static constexpr std::uint32_t kDay = 450400;
    static constexpr std::uint32_t kTime = 60000;

    MicrosecondTimeSource m_time;
    CExoSystem m_system;
    std::unique_ptr<CServerExoApp> m_server;
};

} // namespace Zel::Test
