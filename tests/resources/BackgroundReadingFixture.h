// The fixture of the reading-ahead tests: the resource manager fixture with a
// background reader whose reads wait at a gate until the test opens it, and a
// manager whose waits on the reader open the gate instead of sleeping, so a
// read is held in flight exactly as long as a test needs and no test waits on
// the clock.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ResourceManagerFixture.h"
#include "exobase/CExoAsyncFileReader.h"
#include "platform/PlatformCore.h"

// Holds the reader's worker before each read while closed.
class ReadGate {
public:
    void Pass()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }

    void Set(bool open)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_open = open;
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = true;
};

class BackgroundReadingFixture : public ResourceManagerFixture {
protected:
    void SetUp() override
    {
        Zel::StartPlatform(nullptr);
        ResourceManagerFixture::SetUp();
        m_reader = std::make_unique<CExoAsyncFileReader>([this] { m_gate.Pass(); });
        SetExoAsyncFileReader(m_reader.get());
        // A reader is not done before its first read; one read of nothing
        // makes it idle and done.
        m_reader->ReadAsync(nullptr, nullptr, 0, 0);
        WaitForReader();
        WatchWaits();
    }

    void TearDown() override
    {
        m_gate.Set(true);
        ResourceManagerFixture::TearDown();
        SetExoAsyncFileReader(nullptr);
        m_reader.reset();
    }

    // Each wait of the manager on the reader is recorded and, while it is
    // set, runs onWait (by default: open the gate).
    void WatchWaits()
    {
        Manager().SetSleepCall([this](std::uint32_t milliseconds) {
            m_sleeps.push_back(milliseconds);
            if (m_onWait) {
                m_onWait();
            }
            m_gate.Set(true);
            std::this_thread::yield();
        });
    }

    void WaitForReader() const
    {
        while (!m_reader->IsDone()) {
            std::this_thread::yield();
        }
    }

    // Services the queue until the resources are loaded, opening the gate
    // each time a read is in flight; the steps it took, or -1 past a limit.
    int StepsUntilLoaded(const std::vector<TestRes*>& resources)
    {
        constexpr int kStepLimit = 20;
        for (int steps = 0; steps < kStepLimit; ++steps) {
            bool allLoaded = true;
            for (const TestRes* resource : resources) {
                allLoaded = allLoaded && resource->GetLoads() > 0;
            }
            if (allLoaded) {
                return steps;
            }
            Manager().ServicePrefetchQueue();
            m_gate.Set(true);
            WaitForReader();
        }
        return -1;
    }

    ReadGate m_gate;
    std::unique_ptr<CExoAsyncFileReader> m_reader;
    std::vector<std::uint32_t> m_sleeps;
    std::function<void()> m_onWait;
};
