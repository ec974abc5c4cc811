// The emulated cursor's clipping rectangle.
#pragma once

#include "platform/WinTypes.h"

// Confines the emulated cursor to a rectangle; null releases it.
BOOL ClipCursor(const RECT* rectangle);
BOOL GetClipCursor(RECT* rectangle);
