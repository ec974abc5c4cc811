// Two questions the Win32 emulation asks the system: how many logical
// processors there are (the system information) and which rectangle the
// desktop covers (the screen device context).
#pragma once

#include "platform/DisplayMetrics.h"

namespace Zel {

// The logical processors online; 1 when the count cannot be read.
int GetLogicalProcessorCount();

// The union of the bounds of every display whose bounds can be read; all
// zero when there is none (SDL video not started included).
ScreenRect GetDesktopRect();

} // namespace Zel
