// Small services that answer questions about the device and the process:
// millisecond tick counters, the application bundle's resource folder, the
// status bar and idle timer, and the kind of connected game controller.
#pragma once

#include <cstdint>
#include <string>

#include "platform/WinTypes.h"

DWORD GetTickCount();
DWORD timeGetTime();

namespace Zel {

// The bundle identifier (a build constant on this platform).
const char* GetBundleIdentifier();

// The resource folder that stands in for the application bundle: the folder
// named by SetBundleResourceFolder (the command line), else the environment
// variable ZERUN_DATA, else the demo data built with the engine.
const std::string& GetBundleResourceFolder();
void SetBundleResourceFolder(const std::string& folder);
// Makes the bundle's resource folder the current folder; false when it is
// missing.
bool ChangeToResourceFolder();

void SetStatusBarVisible(bool visible);
void DisableIdleTimer();
void EnableIdleTimer();

// 0 none, 1 basic gamepad, 2 extended gamepad.
int GetGameControllerType();
void SetGameControllerType(int kind);
bool IsGameControllerConnected();

} // namespace Zel
