// The Win32 message pump over the per-thread queues: posting to the queue of
// a window's owner thread, PeekMessageA and GetMessageA on the current
// thread's queue (each pumps the platform's events first, so a frame's input
// is queued before the search), TranslateMessage and the quit message. The
// frame loop drains the queue with these; platform events become input
// messages through PostToThread.
#pragma once

#include "platform/WinTypes.h"
#include "platform/win32/WindowProcedures.h"

// Returns a message of any window (the window argument is not used); a quit
// message only when nothing else matches, but then even outside the range.
BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT removeFlags);
// Repeats PeekMessageA with PM_REMOVE until a message comes, without
// sleeping; false for WM_QUIT. Meant for short waits only.
BOOL GetMessageA(MSG* message, HWND window, UINT first, UINT last);
// Backspace is the only key that makes a character here: every other
// character comes from the platform's text input. 1 for key messages.
BOOL TranslateMessage(const MSG* message);
// HWND_BROADCAST posts to every window on the SDL window (0 when there is
// none); a null or unknown window posts to the fallback queue. Any thread
// may post, also while the main thread makes and destroys windows.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Posts WM_QUIT with the exit code to the current thread's queue.
void PostQuitMessage(int exitCode);
// The extra information of the last message PeekMessageA or GetMessageA took
// on this thread: kTouchMessageSignature for a mouse message a touch made.
LPARAM GetMessageExtraInfo();

namespace Zel {

// Stamps the message with the tick count and the emulated cursor point and
// appends it to the thread's queue (the fallback queue for a thread without
// a handle). posted is false for input messages made from platform events;
// extraInfo is what GetMessageExtraInfo answers once it is taken.
void PostToThread(const MSG& message, DWORD threadId, bool posted, LPARAM extraInfo = 0);
// Whether the message PeekMessageA or GetMessageA took last on this thread
// is a mouse message made from a touch.
bool IsTouchMouseMessage();
// Drops the current thread's messages for the window; all of them for null.
void RemoveWindowMessages(HWND window);
// Drops every message of the current thread's queue.
void ClearMessageQueue();

} // namespace Zel
