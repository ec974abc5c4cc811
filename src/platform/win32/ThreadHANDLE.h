// The kernel object of an emulated Win32 thread: its id, the platform thread
// that runs its start routine, the gate a suspended thread waits at, the
// exit code that tells waiters it has ended, and the thread's message queue.
// Every handle is entered in the process-wide registry by thread id while its
// thread runs (the main thread's for the life of the process). CreateThread
// makes them; the thread calls of Threads.h drive them.
#pragma once

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/win32/HANDLE_Mac.h"
#include "platform/win32/ThreadMessageQueue.h"

// The exit code of a thread that has not ended.
constexpr DWORD STILL_ACTIVE = 259;

class ThreadHANDLE : public HANDLE_Mac {
public:
    // Platform threads get at least this much stack.
    static constexpr SIZE_T kMinimumStackSize = 0x80000;

    // A thread that will run routine(parameter) once started.
    ThreadHANDLE(DWORD threadId, LPTHREAD_START_ROUTINE routine, LPVOID parameter,
                 SIZE_T stackSize, bool createSuspended);
    // The main thread's handle: no routine, never ends.
    explicit ThreadHANDLE(DWORD threadId);
    ~ThreadHANDLE() override;

    // Waits until the thread has ended; a time-out of 0 only tests.
    DWORD Wait(DWORD milliseconds) override;
    // Closing a handle whose thread has ended waits for the platform thread
    // to be gone as well, so that an owner that waited for its worker and
    // closed it leaves no thread behind still on its way out (one the
    // process's exit would otherwise race).
    BOOL Release() override;

    // Starts the platform thread with entry(this). The thread holds a
    // reference of its own until it ends, so that closing the handle while it
    // runs is safe. False when the platform cannot start it.
    bool Start(void* (*entry)(void*));

    DWORD ThreadId() const { return threadId_; }
    bool IsCreatedSuspended() const { return createSuspended_; }
    // STILL_ACTIVE until the thread has ended.
    DWORD ExitCode() const { return exitCode_; }
    DWORD RunRoutine() const { return routine_(parameter_); }
    // Lives exactly as long as the handle.
    ThreadMessageQueue& MessageQueue() { return messageQueue_; }

    // Resumes are counted, so one that arrives before the thread waits is
    // kept for it rather than lost.
    void Resume();
    // Takes one resume, waiting for it when none is pending.
    void WaitForResume();

    // On the ending thread: leaves the registry (the main thread stays).
    void Unregister();
    // On the ending thread: records the exit code and wakes the waiters.
    void MarkEnded(DWORD exitCode);
    // On the ending thread, last of all: drops its own reference. When that
    // is the last, no one is left to join the thread, so it detaches itself.
    void ReleaseOwnReference();

    // The stack a thread gets for a requested size (0 for the default).
    static SIZE_T StackSizeFor(SIZE_T requested);

private:
    void Register();

    const DWORD threadId_;
    const LPTHREAD_START_ROUTINE routine_;
    const LPVOID parameter_;
    const SIZE_T stackSize_;
    const bool createSuspended_;

    pthread_t thread_{};
    // Guarded by joinLock_ once the thread runs: an owner's join and the
    // thread's own detach never meet, as the thread detaches only when no
    // owner holds a reference.
    bool joinable_ = false;
    std::mutex joinLock_;

    std::mutex stateLock_;
    std::condition_variable stateChanged_;
    unsigned pendingResumes_ = 0;
    std::atomic<bool> ended_{false};
    std::atomic<DWORD> exitCode_{STILL_ACTIVE};

    ThreadMessageQueue messageQueue_;
};

namespace Zel {

// The handle registered under threadId with a reference added, or null; the
// caller drops the reference with CloseHandle.
ThreadHANDLE* AcquireThreadHandle(DWORD threadId);

} // namespace Zel
