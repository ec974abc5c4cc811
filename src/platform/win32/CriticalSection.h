// Win32 critical sections over recursive platform mutexes, and the same lock
// for the porting layer's own tables (the thread registry, the TLS id map).
// The engine's locks are held only briefly, so every lock first tries a
// number of times without blocking before it waits.
#pragma once

#include <cstdint>
#include <mutex>

#include "platform/WinTypes.h"

namespace Zel {

// Non-blocking tries before a lock blocks.
constexpr std::uintptr_t kLockSpinCount = 150;

// Takes mutex after up to tries non-blocking attempts.
void LockSpinning(std::recursive_mutex& mutex, std::uintptr_t tries);

// A recursive mutex taken with kLockSpinCount tries before blocking; usable
// with std::lock_guard.
class RecursiveSpinMutex {
public:
    void lock() { LockSpinning(mutex_, kLockSpinCount); }
    void unlock() { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};

} // namespace Zel

// The caller's record, five words as the engine lays them out: three unused
// words, the heap mutex and the spin count.
struct CRITICAL_SECTION {
    std::uintptr_t unused[3];
    std::recursive_mutex* mutex;
    std::uintptr_t spinCount;
};

void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
// Recursive: the owning thread may enter again and leaves as often.
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
