// Critical sections: the record's layout, recursion by the owning thread and
// exclusion between threads.
#include <gtest/gtest.h>

#include <thread>

#include "platform/win32/CriticalSection.h"

namespace {

// The attempt has to come from a second thread, since a recursive mutex lets its owner lock it
// again. A lock that succeeds is released at once, so the mutex is left as it was found.
bool OtherThreadCanTake(std::recursive_mutex& mutex)
{
    bool taken = false;
    std::thread other([&] {
        taken = mutex.try_lock();
        if (taken)
            mutex.unlock();
    });
    // Joining first makes the other thread's write to taken visible here.
    other.join();
    return taken;
}

TEST(CriticalSectionTest, RecordHoldsTheMutexAndSpinCountOnly)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EXPECT_EQ(section.unused[0], 0u);
    EXPECT_EQ(section.unused[2], 0u);
    EXPECT_NE(section.mutex, nullptr);
    EXPECT_EQ(section.spinCount, 150u);
    DeleteCriticalSection(&section);
    EXPECT_EQ(section.mutex, nullptr);
    EXPECT_EQ(section.spinCount, 0u);
}

TEST(CriticalSectionTest, OwnerEntersTwiceAndMustLeaveTwice)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);
    LeaveCriticalSection(&section);
    // One of the two entries is still open, so the section must stay closed to others.
    EXPECT_FALSE(OtherThreadCanTake(*section.mutex));
    LeaveCriticalSection(&section);
    EXPECT_TRUE(OtherThreadCanTake(*section.mutex));
    DeleteCriticalSection(&section);
}

TEST(CriticalSectionTest, ThreadsTakeTurns)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            EnterCriticalSection(&section);
            // The increment is a plain read, add and write. Without the section the two threads
            // could overwrite each other's results and end below 2 x 20000.
            ++counter;
            LeaveCriticalSection(&section);
        }
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();
    EXPECT_EQ(counter, 40000);
    DeleteCriticalSection(&section);
}

} // namespace
