// A published base system object whose clock reads a time the test sets, so
// that world clocks and the server tick never wait on real time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "exobase/CExoClock.h"
#include "exobase/CExoSystem.h"
#include "support/ServerFixture.h"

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
    Zel::Test::MicrosecondTimeSource m_time;
    CExoSystem m_system;
};
