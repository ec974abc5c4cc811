/*
 * Keeps the atomic reference count that decides when a handle object is deleted, and supplies a
 * default wait that succeeds at once.
 */
#include "platform/win32/HANDLE_Mac.h"

DWORD HANDLE_Mac::Wait(DWORD)
{
    return WAIT_OBJECT_0;
}

BOOL HANDLE_Mac::Release()
{
    if (DropReference())
        delete this;
    return TRUE;
}

void HANDLE_Mac::AddReference()
{
    references_.fetch_add(1, std::memory_order_relaxed);
}

bool HANDLE_Mac::TryAddReference()
{
    std::int32_t count = references_.load(std::memory_order_relaxed);
    while (count > 0) {
        // A failed exchange reloads count, so a count that meanwhile fell to 0 ends the loop
        // without reviving the object.
        if (references_.compare_exchange_weak(count, count + 1, std::memory_order_relaxed))
            return true;
    }
    return false;
}

bool HANDLE_Mac::DropReference()
{
    return references_.fetch_sub(1, std::memory_order_acq_rel) == 1;
}

namespace Zel {

DWORD RemainingWaitTime(DWORD start, DWORD now, DWORD timeout)
{
    // Start 0xFFFFFFF0 and now 0x10 give 0x20 elapsed; a timeout of 100 then has 68 left.
    const DWORD elapsed = now - start;
    return elapsed < timeout ? timeout - elapsed : 0;
}

} // namespace Zel
