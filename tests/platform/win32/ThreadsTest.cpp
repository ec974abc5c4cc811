// Emulated threads: ids and names, suspended starts, resumes that come
// before the thread waits, waits and their time-outs, the two ways a thread
// ends, and handles closed while their thread runs.
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <string>
#include <thread>

#include "platform/PlatformCore.h"
#include "platform/win32/Threads.h"

namespace {

// Starts real threads through the emulated Win32 calls and checks what the creator and the threads
// themselves observe. The fixture brings the platform up and registers the calling thread before
// each test. Several tests pass the thread a pointer to an object on the test's own stack, so the
// wait for the thread has to end before the test reads the object or returns. The tests of names,
// remaining wait time and sleep intervals call plain functions and use no fixture.
class ThreadsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The start is repeated for each test because one of them shuts the platform down and
        // leaves it down.
        Zel::StartPlatform(nullptr);
        Zel::RegisterMainThread();
    }
};

std::string CurrentPlatformName()
{
    char name[Zel::kMaxThreadNameLength + 1] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

struct Identity {
    DWORD id = 0;
    std::string name;
    std::size_t stackSize = 0;
};

DWORD RecordIdentity(LPVOID parameter)
{
    auto* identity = static_cast<Identity*>(parameter);
    identity->id = GetCurrentThreadId();
    identity->name = CurrentPlatformName();
    pthread_attr_t attributes;
    // Fills in the attributes of the running thread, with the stack it was really given; the
    // object has to be destroyed afterwards.
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &identity->stackSize);
    pthread_attr_destroy(&attributes);
    return 0;
}

Identity RunAndRecord(SIZE_T stackSize)
{
    Identity identity;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, stackSize, &RecordIdentity, &identity, 0, &id);
    EXPECT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(identity.id, id);
    return identity;
}

TEST_F(ThreadsTest, MainThreadIsTheFirstHandleAndIsNamed)
{
    EXPECT_EQ(GetCurrentThreadId(), 1u);
    EXPECT_EQ(CurrentPlatformName(), "Zel::Main");
    HANDLE main = Zel::AcquireThreadHandle(1);
    ASSERT_NE(main, nullptr);
    // A zero timeout only looks. An INFINITE wait here would have the main thread waiting for its
    // own end.
    EXPECT_EQ(WaitForSingleObject(main, 0), WAIT_TIMEOUT);
    CloseHandle(main);
}

TEST_F(ThreadsTest, CreatedThreadTakesTheNextIdAndItsName)
{
    const Identity first = RunAndRecord(0);
    const Identity second = RunAndRecord(0);
    // Main holds id 1. The first id depends on how many threads earlier tests started in this
    // process, so the two are compared: if the first is 2, the second must be 3.
    EXPECT_GT(first.id, 1u);
    EXPECT_EQ(second.id, first.id + 1);
    EXPECT_EQ(first.name, "Win (Win " + std::to_string(first.id) + ")");
}

TEST_F(ThreadsTest, StackIsAtLeastHalfAMebibyte)
{
    struct Case {
        SIZE_T requested;
        SIZE_T expected;
    };
    // Requests of 0 and 0x1000 bytes are raised to 0x80000, which is 512 KiB; 0x100000 is above
    // that minimum and stays.
    for (const Case c : {Case{0, 0x80000}, Case{0x1000, 0x80000}, Case{0x100000, 0x100000}}) {
        EXPECT_EQ(ThreadHANDLE::StackSizeFor(c.requested), c.expected);
        // The platform may hand a thread a larger cached stack.
        EXPECT_GE(RunAndRecord(c.requested).stackSize, c.expected) << c.requested;
    }
}

TEST(ThreadNameTest, NamesCarryTheIndexAndFitTheSystemLimit)
{
    struct Case {
        const char* base;
        DWORD index;
        const char* expected;
    };
    // Index 1 keeps the bare base name. "Non-Zel (Win 9)" has exactly the 15 characters Linux
    // allows beside the terminator; "Non-Zel (Win 12)" would have 16, so its closing bracket is
    // cut.
    const Case cases[] = {
        {"Zel::Main", 1, "Zel::Main"},
        {"WinMain", 1, "WinMain"},
        {"Win", 2, "Win (Win 2)"},
        {"", 3, "(Win 3)"},
        {"Non-Zel", 9, "Non-Zel (Win 9)"},
        {"Non-Zel", 12, "Non-Zel (Win 12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zel::PlatformThreadName(c.base, c.index), c.expected) << c.base << c.index;
}

// Shared by a test and its thread: ran is atomic because they touch it from two threads, and
// released holds the thread back until the test counts it down.
struct Gate {
    HANDLE self = nullptr;
    std::atomic<bool> ran{false};
    std::latch released{1};
};

TEST_F(ThreadsTest, SuspendedThreadRunsOnlyAfterResume)
{
    Gate gate;
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
            static_cast<Gate*>(parameter)->ran = true;
            return 0;
        },
        &gate, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    EXPECT_FALSE(gate.ran);
    EXPECT_EQ(ResumeThread(thread), 0u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(gate.ran);
    CloseHandle(thread);
}

TEST_F(ThreadsTest, ResumeThatComesBeforeTheSuspendIsKept)
{
    Gate gate;
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
            auto* g = static_cast<Gate*>(parameter);
            // The resume has already happened when the thread suspends.
            g->released.wait();
            // The stored resume answers this suspend, so the call returns instead of stopping the
            // thread.
            EXPECT_EQ(SuspendThread(g->self), 1u);
            g->ran = true;
            return 0;
        },
        &gate, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    // Set before count_down, which makes the write visible to the routine once its wait on the
    // latch returns.
    gate.self = thread;
    // Two resumes for two suspends: the one from CREATE_SUSPENDED, and the SuspendThread call the
    // routine has yet to make.
    ResumeThread(thread);
    ResumeThread(thread);
    gate.released.count_down();
    // A lost resume would leave the thread suspended for good.
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(gate.ran);
    CloseHandle(thread);
}

TEST_F(ThreadsTest, WaitTimesOutWhileTheThreadRuns)
{
    Gate gate;
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
            static_cast<Gate*>(parameter)->released.wait();
            return 0;
        },
        &gate, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(thread, 3), WAIT_TIMEOUT);
    gate.released.count_down();
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    // The handle of an ended thread stays signalled, so a second wait succeeds without blocking.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
    CloseHandle(thread);
}

TEST_F(ThreadsTest, ExitThreadEndsLikeAReturn)
{
    struct Case {
        const char* name;
        LPTHREAD_START_ROUTINE routine;
        DWORD exitCode;
    };
    const Case cases[] = {
        {"returns", [](LPVOID) -> DWORD { return 5; }, 5},
        {"exits",
         [](LPVOID) -> DWORD {
             ExitThread(6);
         },
         6},
    };
    for (const Case& c : cases) {
        DWORD id = 0;
        HANDLE thread = CreateThread(nullptr, 0, c.routine, nullptr, 0, &id);
        ASSERT_NE(thread, nullptr) << c.name;
        EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0) << c.name;
        EXPECT_EQ(static_cast<ThreadHANDLE*>(thread)->ExitCode(), c.exitCode) << c.name;
        // The id stops resolving once the thread has ended, although the test still holds an open
        // handle to it.
        EXPECT_EQ(Zel::AcquireThreadHandle(id), nullptr) << c.name;
        CloseHandle(thread);
    }
}

TEST_F(ThreadsTest, HandleClosedWhileTheThreadRunsStaysUntilItEnds)
{
    Gate gate;
    DWORD id = 0;
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
            static_cast<Gate*>(parameter)->released.wait();
            return 3;
        },
        &gate, 0, &id);
    ASSERT_NE(thread, nullptr);
    CloseHandle(thread);
    // Has to come before the latch is released, since the id of an ended thread is no longer
    // found.
    HANDLE again = Zel::AcquireThreadHandle(id);
    ASSERT_NE(again, nullptr);
    gate.released.count_down();
    EXPECT_EQ(WaitForSingleObject(again, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(static_cast<ThreadHANDLE*>(again)->ExitCode(), 3u);
    CloseHandle(again);
}

// An owner that waited for its worker and closed it must find the platform
// thread gone, its thread-local objects destroyed too: a thread still on its
// way out races the process's exit, where the leak checker stops every
// thread and one half gone makes it fail.
TEST_F(ThreadsTest, AThreadWaitedForAndClosedIsGoneFromTheProcess)
{
    // The 20 ms sleep stretches the thread's way out. If CloseHandle returned while thread-local
    // destructors were still running, the counter would be one short in the check below.
    struct LeavesSlowly {
        std::atomic<int>* gone = nullptr;
        ~LeavesSlowly()
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (gone)
                gone->fetch_add(1);
        }
    };
    // Static, so that the captureless thread routine can name it; the reset below covers a test
    // that runs more than once in a process.
    static std::atomic<int> gone{0};
    gone = 0;
    constexpr int kThreads = 8;
    for (int index = 0; index < kThreads; ++index) {
        HANDLE thread = CreateThread(
            nullptr, 0,
            [](LPVOID) -> DWORD {
                thread_local LeavesSlowly leaving;
                leaving.gone = &gone;
                return 0;
            },
            nullptr, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
        CloseHandle(thread);
        EXPECT_EQ(gone.load(), index + 1) << "thread " << index << " was still leaving";
    }
}

TEST_F(ThreadsTest, NothingStartsWhileThePlatformIsDown)
{
    Zel::ShutdownPlatform();
    DWORD id = 99;
    EXPECT_EQ(CreateThread(nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, 0, &id),
              nullptr);
    EXPECT_EQ(id, 0u);
}

TEST_F(ThreadsTest, NullAndInvalidHandlesAreLeftAlone)
{
    // INFINITE shows that neither handle is really waited on: null counts as signalled, the
    // invalid one fails.
    EXPECT_EQ(WaitForSingleObject(nullptr, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(INVALID_HANDLE_VALUE, INFINITE), WAIT_FAILED);
    EXPECT_EQ(CloseHandle(nullptr), TRUE);
    EXPECT_EQ(CloseHandle(INVALID_HANDLE_VALUE), TRUE);
    EXPECT_EQ(ResumeThread(nullptr), 0u);
    EXPECT_EQ(SuspendThread(nullptr), 1u);
}

TEST_F(ThreadsTest, ThreadsWithoutABlockGetNoId)
{
    DWORD id = 99;
    // A std::thread goes through neither CreateThread nor RegisterMainThread, so nothing gives it
    // an id.
    std::thread foreign([&] { id = GetCurrentThreadId(); });
    foreign.join();
    EXPECT_EQ(id, 0u);
}

TEST(WaitTimeTest, RemainingTimeSurvivesTheTickCounterWrapping)
{
    struct Case {
        DWORD start;
        DWORD now;
        DWORD timeout;
        DWORD remaining;
    };
    // Elapsed time is a 32-bit unsigned difference. From 0xFFFFFFF0 to 0x10 is 0x20 ticks, which
    // leaves 0x20 of 0x40; at 0x30 the full 0x40 have passed and 0 is left.
    const Case cases[] = {
        {1000, 1000, 50, 50},
        {1000, 1030, 50, 20},
        {1000, 1050, 50, 0},
        {1000, 1000, 0, 0},
        {0xFFFFFFF0, 0xFFFFFFF0, 0x40, 0x40},
        {0xFFFFFFF0, 0x00000010, 0x40, 0x20},
        {0xFFFFFFF0, 0x00000030, 0x40, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zel::RemainingWaitTime(c.start, c.now, c.timeout), c.remaining)
            << c.start << " " << c.now;
}

TEST(SleepTest, IntervalSplitsSecondsAndNeverSleepsZero)
{
    struct Case {
        DWORD milliseconds;
        time_t seconds;
        long nanoseconds;
    };
    // 1500 ms becomes 1 s and 500,000,000 ns, which keeps the nanosecond part below one billion; 0
    // ms becomes 1 ns.
    const Case cases[] = {{0, 0, 1}, {1, 0, 1000000}, {999, 0, 999000000}, {1500, 1, 500000000}};
    for (const Case& c : cases) {
        const timespec interval = Zel::SleepInterval(c.milliseconds);
        EXPECT_EQ(interval.tv_sec, c.seconds) << c.milliseconds;
        EXPECT_EQ(interval.tv_nsec, c.nanoseconds) << c.milliseconds;
    }
}

} // namespace
