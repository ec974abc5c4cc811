/*
 * Implements the critical section calls on a heap-allocated recursive mutex that lives from
 * InitializeCriticalSection to DeleteCriticalSection.
 */
#include "platform/win32/CriticalSection.h"

namespace Zel {

void LockSpinning(std::recursive_mutex& mutex, std::uintptr_t tries)
{
    // With 0 tries it blocks at once.
    for (std::uintptr_t attempt = 0; attempt < tries; ++attempt) {
        if (mutex.try_lock())
            return;
    }
    mutex.lock();
}

} // namespace Zel

void InitializeCriticalSection(CRITICAL_SECTION* section)
{
    *section = CRITICAL_SECTION{};
    section->mutex = new std::recursive_mutex;
    section->spinCount = Zel::kLockSpinCount;
}

void DeleteCriticalSection(CRITICAL_SECTION* section)
{
    // No thread may hold or wait for the mutex here; destroying it then is undefined.
    delete section->mutex;
    *section = CRITICAL_SECTION{};
}

void EnterCriticalSection(CRITICAL_SECTION* section)
{
    Zel::LockSpinning(*section->mutex, section->spinCount);
}

void LeaveCriticalSection(CRITICAL_SECTION* section)
{
    section->mutex->unlock();
}
