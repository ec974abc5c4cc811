/*
 * Checks that the mutex can be locked again by its owner and that it keeps threads apart.
 */
#include "exobase/CExoMutex.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(CExoMutexTest, OwnerMayLockAgainAndOthersGetItAfterAsManyUnlocks)
{
    CExoMutex mutex;
    mutex.Lock();
    mutex.Lock();
    mutex.Unlock();
    mutex.Unlock();

    // The other thread can finish only if two unlocks undid the two locks; otherwise the join
    // would wait forever.
    bool taken = false;
    std::thread other([&] {
        mutex.Lock();
        taken = true;
        mutex.Unlock();
    });
    other.join();
    EXPECT_TRUE(taken);
}

TEST(CExoMutexTest, SerialisesThreads)
{
    constexpr int kThreads = 4;
    constexpr int kIncrements = 10000;
    CExoMutex mutex;
    // A plain int, so increments could be lost if the lock let two threads in together.
    int counter = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&] {
            for (int step = 0; step < kIncrements; ++step) {
                mutex.Lock();
                ++counter;
                mutex.Unlock();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(counter, kThreads * kIncrements);
}

} // namespace
