// The Win32 thread calls the engine was written against, over platform
// threads: creating, suspending, resuming and ending threads, waiting on and
// closing handles, sleeping, and each thread's id and platform name. The
// runner registers the main thread first; every other engine thread is
// made by CreateThread. Also two helpers the movie player uses while it
// holds the screen.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

#include "platform/WinTypes.h"
#include "platform/win32/HANDLE_Mac.h"
#include "platform/win32/ThreadHANDLE.h"

constexpr DWORD CREATE_SUSPENDED = 4;
constexpr int THREAD_PRIORITY_LOWEST = -2;

// A thread handle with one reference (CloseHandle drops it), or null while
// the platform is not up or when the platform thread cannot start. With
// CREATE_SUSPENDED the routine waits for ResumeThread; other flags and the
// security attributes are ignored. *threadId, when given, receives the id,
// or 0 when no thread started.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize,
                    LPTHREAD_START_ROUTINE routine, LPVOID parameter, DWORD creationFlags,
                    DWORD* threadId);
// Lets the thread past its start or its next SuspendThread; a resume that
// comes first is kept for it. Returns 0.
DWORD ResumeThread(HANDLE thread);
// Called by a thread on its own handle: waits for a ResumeThread. Returns 1.
DWORD SuspendThread(HANDLE thread);
// Ends the calling thread as if its routine had returned exitCode.
[[noreturn]] void ExitThread(DWORD exitCode);
// Priorities mean nothing here; returns 1.
BOOL SetThreadPriority(HANDLE thread, int priority);
// The main thread's and created threads' id. A thread without a
// thread-local block (neither registered nor created here) gets 1 while no
// thread exists, else 0.
DWORD GetCurrentThreadId();

// WAIT_OBJECT_0 for null, WAIT_FAILED for INVALID_HANDLE_VALUE, else the
// handle's wait.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// Drops a reference; null and INVALID_HANDLE_VALUE are left alone. Returns 1.
BOOL CloseHandle(HANDLE handle);

// A request of 0 ms gives up the processor. Returns 0.
void Sleep(DWORD milliseconds);
DWORD SleepEx(DWORD milliseconds, BOOL alertable);

namespace Zel {

// Linux keeps at most 15 characters of a thread's name.
constexpr std::size_t kMaxThreadNameLength = 15;

// The runner's first call on the main thread: its thread-local block, its
// handle (the first made, so id 1) and its name "Zel::Main".
void RegisterMainThread();
// Gives the calling thread an index when it has none and, once, names the
// platform thread after baseName and the index.
void SetThreadNameFromId(const char* baseName);
// "base (Win n)" for indexes above 1, else the base; cut to
// kMaxThreadNameLength characters.
std::string PlatformThreadName(const char* baseName, DWORD index);
// The interval a sleep of milliseconds asks for; 1 ns for 0 ms.
timespec SleepInterval(DWORD milliseconds);

// Lets SDL gather pending events without taking any off its queue.
void PumpPlatformInput();
// Presents the GL window of the emulated window that has the keyboard
// focus; nothing without one.
void SwapFocusedWindow();

} // namespace Zel
