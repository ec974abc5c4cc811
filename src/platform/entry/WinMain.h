// The engine's Windows-style entry and its frame loop, and the services of the
// entry that the client, the lifecycle watch and long operations call: the
// background pause, quick save and resume, the display-mode change and the
// frame pump used during loads.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int showCommand);

void PauseForBackground();
void QuickSaveForBackground();
void ResumeFromBackground();

void ChangeDisplayMode(std::int32_t width, std::int32_t height, std::int32_t depth,
                       bool fullScreen);
void CreateRenderWindow(HINSTANCE instance, int showCommand);
void PumpMessagesWhileLoading();
void PumpLoadingFrame(bool stepServer, bool guiOnly, float timeStep);
void SetClearColorFromString(const char* text);

// Hooks that return their argument: after the client locks input for a movie,
// after a module, area or saved game has loaded, and at two points of the
// server tick.
std::int32_t MovieInputLockHook(std::int32_t value);
std::int32_t LoadFinishedHook(std::int32_t value);
std::int32_t ServerTickHook(std::int32_t value);

namespace Zel {

// The render window, null before it is made.
HWND GetMainWindow();
// Frames the loop has presented since the entry started.
std::uint64_t GetFramesDrawn();

} // namespace Zel
