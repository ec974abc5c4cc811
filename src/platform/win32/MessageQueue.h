// The Win32 message queue the frame loop drains. Platform events become
// input messages here, the engine posts its own, and the search order gives
// posted messages first, then input, then timers, then the quit message.
// All windows belong to the main thread, so one queue serves the process.
#pragma once

#include "platform/WinTypes.h"

BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT removeFlags);
BOOL GetMessageA(MSG* message, HWND window, UINT first, UINT last);
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageA(const MSG* message);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

namespace Zel {

// Appends a message; posted is 1 for engine posts, 0 for input messages made
// from platform events. A timer already queued for the same window and id
// is not queued twice.
void PostToQueue(const MSG& message, bool posted);
void RemoveWindowMessages(HWND window);
// Drops every queued message (tests and shutdown).
void ClearMessageQueue();

} // namespace Zel
