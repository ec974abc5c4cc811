// Device contexts of the emulated windows and the buffer swap that presents
// a window's GL surface.
#pragma once

#include "platform/WinTypes.h"

struct HDC_Mac {
    HWND window = nullptr;
};

HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC deviceContext);
// Presents the window's GL surface; 0 when the context has no window.
BOOL SwapBuffers(HDC deviceContext);
