// The base of every emulated kernel object: a reference count and a wait.
// CloseHandle drops a reference and WaitForSingleObject calls the wait; the
// only kind the engine makes is the thread handle.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/WinTypes.h"

constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 0x102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD INFINITE = 0xFFFFFFFF;

class HANDLE_Mac {
public:
    HANDLE_Mac() = default;
    HANDLE_Mac(const HANDLE_Mac&) = delete;
    HANDLE_Mac& operator=(const HANDLE_Mac&) = delete;

    // WAIT_OBJECT_0 once the object is signalled, WAIT_TIMEOUT when the time
    // (milliseconds, INFINITE for none) ran out first. A plain object is
    // always signalled.
    virtual DWORD Wait(DWORD milliseconds);
    // Drops one reference and destroys the object with the last; returns 1.
    virtual BOOL Release();
    virtual ~HANDLE_Mac() = default;

    void AddReference();
    // Adds a reference unless the last one is already gone (the object is
    // being destroyed); for lookups that find objects through a table.
    bool TryAddReference();

protected:
    // True when the reference dropped was the last.
    bool DropReference();

private:
    std::atomic<std::int32_t> references_{1};
};

namespace Zel {

// Milliseconds left of a wait of timeout that started at tick start, now
// being tick now; 0 once it has run out. The tick counter wraps, so the
// elapsed time is the unsigned difference.
DWORD RemainingWaitTime(DWORD start, DWORD now, DWORD timeout);

} // namespace Zel
