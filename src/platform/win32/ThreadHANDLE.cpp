/*
 * Ties a pthread to a reference-counted handle that others can wait on, close or look up by thread
 * id. The constructor enters the handle in the registry, and Start gives the running thread its
 * own reference. An ending thread calls Unregister, MarkEnded and ReleaseOwnReference in that
 * order, so the handle is out of the registry before waiters wake and is not touched after its own
 * reference is gone. Resumes and the end of the thread share one lock and one condition variable.
 */
#include "platform/win32/ThreadHANDLE.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "platform/DeviceServices.h"
#include "platform/win32/CriticalSection.h"

namespace {

struct ThreadRegistry {
    Zel::RecursiveSpinMutex lock;
    std::map<DWORD, ThreadHANDLE*> handles;
};

// Made on first use and never destroyed, so that threads still running at
// exit find it intact.
ThreadRegistry& Registry()
{
    static ThreadRegistry* const registry = new ThreadRegistry;
    return *registry;
}

} // namespace

ThreadHANDLE::ThreadHANDLE(DWORD threadId, LPTHREAD_START_ROUTINE routine, LPVOID parameter,
                           SIZE_T stackSize, bool createSuspended)
    : threadId_(threadId), routine_(routine), parameter_(parameter), stackSize_(stackSize),
      createSuspended_(createSuspended)
{
    Register();
}

ThreadHANDLE::ThreadHANDLE(DWORD threadId)
    : ThreadHANDLE(threadId, nullptr, nullptr, 0, false)
{
}

ThreadHANDLE::~ThreadHANDLE()
{
    // A handle whose thread never started, or kept its entry, must not stay
    // behind in the registry.
    Unregister();
    if (joinable_)
        pthread_join(thread_, nullptr);
}

DWORD ThreadHANDLE::Wait(DWORD milliseconds)
{
    std::unique_lock lock(stateLock_);
    if (milliseconds == INFINITE) {
        stateChanged_.wait(lock, [this] { return ended_.load(); });
        return WAIT_OBJECT_0;
    }
    // A wake may come from Resume, which signals the same condition, so the time left is worked
    // out again from the start on each turn.
    const DWORD start = GetTickCount();
    while (!ended_) {
        const DWORD remaining = Zel::RemainingWaitTime(start, GetTickCount(), milliseconds);
        if (remaining == 0)
            return WAIT_TIMEOUT;
        stateChanged_.wait_for(lock, std::chrono::milliseconds(remaining));
    }
    return WAIT_OBJECT_0;
}

BOOL ThreadHANDLE::Release()
{
    if (ended_) {
        std::lock_guard guard(joinLock_);
        // A thread cannot join itself, so a handle closed on its own thread skips the join.
        // Clearing the flag keeps a later Release or the destructor from joining twice.
        if (joinable_ && !pthread_equal(thread_, pthread_self())) {
            pthread_join(thread_, nullptr);
            joinable_ = false;
        }
    }
    return HANDLE_Mac::Release();
}

bool ThreadHANDLE::Start(void* (*entry)(void*))
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    const bool sized = pthread_attr_setstacksize(&attributes, StackSizeFor(stackSize_)) == 0;
    // Taken before the thread exists, because the new thread may finish and drop this reference
    // before pthread_create returns here. A failed start gives it back below.
    AddReference();
    joinable_ = sized && pthread_create(&thread_, &attributes, entry, this) == 0;
    pthread_attr_destroy(&attributes);
    if (!joinable_)
        DropReference();
    return joinable_;
}

void ThreadHANDLE::Resume()
{
    {
        std::lock_guard guard(stateLock_);
        ++pendingResumes_;
    }
    stateChanged_.notify_all();
}

void ThreadHANDLE::WaitForResume()
{
    std::unique_lock lock(stateLock_);
    stateChanged_.wait(lock, [this] { return pendingResumes_ > 0; });
    --pendingResumes_;
}

void ThreadHANDLE::Unregister()
{
    ThreadRegistry& registry = Registry();
    std::lock_guard guard(registry.lock);
    const auto entry = registry.handles.find(threadId_);
    // Register overwrites an existing entry for the same id, so an older handle must not erase its
    // successor's.
    if (entry != registry.handles.end() && entry->second == this)
        registry.handles.erase(entry);
}

void ThreadHANDLE::MarkEnded(DWORD exitCode)
{
    {
        std::lock_guard guard(stateLock_);
        exitCode_ = exitCode;
        // Set after the exit code, so a waiter that sees the end also reads the final code.
        ended_ = true;
    }
    stateChanged_.notify_all();
}

void ThreadHANDLE::ReleaseOwnReference()
{
    if (!DropReference())
        return;
    {
        // The guard's scope closes before the delete because the mutex is part of the object. With
        // the flag cleared, the destructor does not try to join the thread it runs on.
        std::lock_guard guard(joinLock_);
        pthread_detach(pthread_self());
        joinable_ = false;
    }
    delete this;
}

SIZE_T ThreadHANDLE::StackSizeFor(SIZE_T requested)
{
    return std::max(requested, kMinimumStackSize);
}

void ThreadHANDLE::Register()
{
    ThreadRegistry& registry = Registry();
    std::lock_guard guard(registry.lock);
    registry.handles[threadId_] = this;
}

namespace Zel {

ThreadHANDLE* AcquireThreadHandle(DWORD threadId)
{
    ThreadRegistry& registry = Registry();
    std::lock_guard guard(registry.lock);
    const auto entry = registry.handles.find(threadId);
    // The destructor needs the registry lock to unregister, so the object found here cannot vanish
    // before the reference attempt is finished.
    if (entry == registry.handles.end() || !entry->second->TryAddReference())
        return nullptr;
    return entry->second;
}

} // namespace Zel
