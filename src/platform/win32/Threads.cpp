#include "platform/win32/Threads.h"

#include <SDL.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/PlatformCore.h"
#include "platform/win32/ThreadLocalBlocks.h"
#include "platform/win32/Windows.h"

namespace {

constexpr DWORD kMainThreadIndex = 1;
constexpr const char* kMainThreadName = "Zel::Main";
// The name of a thread created before the main thread registered, which
// takes the main thread's index 1.
constexpr const char* kFirstThreadName = "WinMain";
constexpr const char* kCreatedThreadName = "Win";
constexpr const char* kForeignThreadName = "Non-Zel";
constexpr long kMillisecondsPerSecond = 1000;
constexpr long kNanosecondsPerMillisecond = 1000000;

// Thread ids and the indexes of threads numbered later share one counter.
std::atomic<DWORD> g_threadCounter{0};
// Made by the first registration and kept for the life of the process, so
// that threads still running at exit never see it destroyed.
std::atomic<ThreadHANDLE*> g_mainHandle{nullptr};

const DWORD kNoIndex = 0;
ThreadHANDLE* const kNoHandle = nullptr;
const bool kNotNamed = false;
const std::size_t g_indexOffset = Zel::RegisterThreadLocal(sizeof kNoIndex, &kNoIndex);
const std::size_t g_handleOffset = Zel::RegisterThreadLocal(sizeof kNoHandle, &kNoHandle);
// Linux threads always carry a name (the creator's), so whether this layer
// has named the thread is kept here.
const std::size_t g_namedOffset = Zel::RegisterThreadLocal(sizeof kNotNamed, &kNotNamed);

DWORD* IndexSlot()
{
    return static_cast<DWORD*>(Zel::GetThreadLocal(g_indexOffset));
}

ThreadHANDLE** HandleSlot()
{
    return static_cast<ThreadHANDLE**>(Zel::GetThreadLocal(g_handleOffset));
}

bool* NamedSlot()
{
    return static_cast<bool*>(Zel::GetThreadLocal(g_namedOffset));
}

DWORD TakeThreadNumber()
{
    return ++g_threadCounter;
}

ThreadHANDLE* AsThread(HANDLE handle)
{
    return handle == INVALID_HANDLE_VALUE ? nullptr : dynamic_cast<ThreadHANDLE*>(handle);
}

// The calling thread's handle: the main thread's after registration, a
// created thread's while it runs; null otherwise.
ThreadHANDLE* CurrentThreadHandle()
{
    ThreadHANDLE** slot = HandleSlot();
    return slot ? *slot : nullptr;
}

// Everything a thread does on its way out, whether its routine returned or
// it called ExitThread.
void EndThread(ThreadHANDLE* handle, DWORD exitCode)
{
    Zel::FreeThreadLocalBlock();
    if (!handle)
        return;
    if (handle->ThreadId() > kMainThreadIndex)
        handle->Unregister();
    handle->MarkEnded(exitCode);
    if (handle != g_mainHandle)
        handle->ReleaseOwnReference();
}

void* ThreadMain(void* argument)
{
    auto* handle = static_cast<ThreadHANDLE*>(argument);
    // The slot exists once the main thread is registered; taking it here as
    // well keeps threads working in a process that never registered one.
    Zel::AllocThreadLocalSlot();
    Zel::InitThreadLocalBlock();
    if (DWORD* index = IndexSlot())
        *index = handle->ThreadId();
    if (ThreadHANDLE** slot = HandleSlot())
        *slot = handle;
    Zel::SetThreadNameFromId(handle->ThreadId() <= kMainThreadIndex ? kFirstThreadName
                                                                    : kCreatedThreadName);
    if (handle->IsCreatedSuspended())
        handle->WaitForResume();
    EndThread(handle, handle->RunRoutine());
    return nullptr;
}

} // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE routine,
                    LPVOID parameter, DWORD creationFlags, DWORD* threadId)
{
    if (threadId)
        *threadId = 0;
    if (!Zel::IsPlatformUp() || !routine)
        return nullptr;
    auto* handle = new ThreadHANDLE(TakeThreadNumber(), routine, parameter, stackSize,
                                    (creationFlags & CREATE_SUSPENDED) != 0);
    if (!handle->Start(&ThreadMain)) {
        handle->Release();
        return nullptr;
    }
    if (threadId)
        *threadId = handle->ThreadId();
    return handle;
}

DWORD ResumeThread(HANDLE thread)
{
    if (ThreadHANDLE* handle = AsThread(thread))
        handle->Resume();
    return 0;
}

DWORD SuspendThread(HANDLE thread)
{
    if (ThreadHANDLE* handle = AsThread(thread))
        handle->WaitForResume();
    return 1;
}

void ExitThread(DWORD exitCode)
{
    EndThread(CurrentThreadHandle(), exitCode);
    pthread_exit(nullptr);
}

BOOL SetThreadPriority(HANDLE, int)
{
    return TRUE;
}

DWORD GetCurrentThreadId()
{
    const DWORD* index = IndexSlot();
    if (index && *index != 0)
        return *index;
    if (g_threadCounter == 0)
        return kMainThreadIndex;
    if (!index)
        return 0;
    Zel::SetThreadNameFromId(kForeignThreadName);
    return *index;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    if (!handle)
        return WAIT_OBJECT_0;
    if (handle == INVALID_HANDLE_VALUE)
        return WAIT_FAILED;
    return handle->Wait(milliseconds);
}

BOOL CloseHandle(HANDLE handle)
{
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return TRUE;
    return handle->Release();
}

void Sleep(DWORD milliseconds)
{
    SleepEx(milliseconds, FALSE);
}

DWORD SleepEx(DWORD milliseconds, BOOL)
{
    timespec request = Zel::SleepInterval(milliseconds);
    timespec remaining{};
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR)
        request = remaining;
    return 0;
}

namespace Zel {

void RegisterMainThread()
{
    AllocThreadLocalSlot();
    InitThreadLocalBlock();
    static ThreadHANDLE* const handle = new ThreadHANDLE(TakeThreadNumber());
    g_mainHandle = handle;
    if (ThreadHANDLE** slot = HandleSlot())
        *slot = handle;
    if (DWORD* index = IndexSlot())
        *index = handle->ThreadId();
    SetThreadNameFromId(kMainThreadName);
}

void SetThreadNameFromId(const char* baseName)
{
    DWORD* index = IndexSlot();
    bool* named = NamedSlot();
    if (!index || !named)
        return;
    if (*index == 0)
        *index = TakeThreadNumber();
    if (*named)
        return;
    pthread_setname_np(pthread_self(), PlatformThreadName(baseName, *index).c_str());
    *named = true;
}

std::string PlatformThreadName(const char* baseName, DWORD index)
{
    std::string name = baseName ? baseName : "";
    if (index > kMainThreadIndex) {
        if (!name.empty())
            name += ' ';
        name += "(Win " + std::to_string(index) + ")";
    }
    name.resize(std::min(name.size(), kMaxThreadNameLength));
    return name;
}

timespec SleepInterval(DWORD milliseconds)
{
    if (milliseconds == 0)
        return timespec{0, 1};
    return timespec{static_cast<time_t>(milliseconds / kMillisecondsPerSecond),
                    static_cast<long>(milliseconds % kMillisecondsPerSecond) *
                        kNanosecondsPerMillisecond};
}

void PumpPlatformInput()
{
    SDL_PumpEvents();
}

void SwapFocusedWindow()
{
    SDL_Window* focused = SDL_GetKeyboardFocus();
    if (!focused)
        return;
    const auto window = static_cast<HWND>(SDL_GetWindowData(focused, kWindowDataKey));
    const HWND_Mac* record = window ? FindWindowRecord(window) : nullptr;
    if (record && record->sdlWindow)
        SDL_GL_SwapWindow(record->sdlWindow);
}

} // namespace Zel
