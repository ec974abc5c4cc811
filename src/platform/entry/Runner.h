// The application runner: the game's main hands it the launch arguments, its
// hooks and the Windows-style entry. It starts the platform, runs the entry
// on the calling (main) thread and ends the process with the entry's code.
#pragma once

#include "platform/PlatformCore.h"
#include "platform/WinTypes.h"

namespace Zel {

// Hands every platform event to the Win32 message translation first, so that
// DirectInput and the controller manager see events after the window
// messages they follow; and stops the controllers and cursors at shutdown.
void InstallPlatformServices();

// Never returns: the process ends with the hooks' FilterExitCode of the
// entry's result.
[[noreturn]] void RunApp(int argumentCount, char** arguments, AppHooks* hooks,
                         WinMainFunction entry);

} // namespace Zel
