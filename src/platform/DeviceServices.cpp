#include "platform/DeviceServices.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <unistd.h>

#include "platform/BundleInfo.h"

#ifndef ZEL_DEFAULT_RESOURCE_FOLDER
#define ZEL_DEFAULT_RESOURCE_FOLDER "."
#endif

namespace {

// SDL's tick counter starts with SDL; before that the process clock stands in.
DWORD MillisecondsSinceStart()
{
    return static_cast<DWORD>(SDL_GetTicks64());
}

std::mutex g_bundleLock;
std::string g_bundleFolder;
int g_idleTimerRequests = 0;
std::atomic<int> g_controllerKind{0};

} // namespace

DWORD GetTickCount()
{
    return MillisecondsSinceStart();
}

DWORD timeGetTime()
{
    return MillisecondsSinceStart();
}

namespace Zel {

const char* GetBundleIdentifier()
{
    return kBundleIdentifier;
}

const std::string& GetBundleResourceFolder()
{
    std::lock_guard lock(g_bundleLock);
    if (g_bundleFolder.empty()) {
        const char* fromEnvironment = std::getenv("ZERUN_DATA");
        g_bundleFolder = (fromEnvironment && *fromEnvironment) ? fromEnvironment
                                                               : ZEL_DEFAULT_RESOURCE_FOLDER;
    }
    return g_bundleFolder;
}

void SetBundleResourceFolder(const std::string& folder)
{
    std::lock_guard lock(g_bundleLock);
    g_bundleFolder = folder;
}

bool ChangeToResourceFolder()
{
    return chdir(GetBundleResourceFolder().c_str()) == 0;
}

void SetStatusBarVisible(bool)
{
    // A desktop window has no status bar; the call stays so that the entry
    // reads as it does on every platform.
}

void DisableIdleTimer()
{
    if (g_idleTimerRequests == 0)
        SDL_DisableScreenSaver();
    ++g_idleTimerRequests;
}

void EnableIdleTimer()
{
    if (g_idleTimerRequests <= 1) {
        SDL_EnableScreenSaver();
        g_idleTimerRequests = 0;
        return;
    }
    --g_idleTimerRequests;
}

int GetGameControllerType()
{
    return g_controllerKind.load();
}

void SetGameControllerType(int kind)
{
    g_controllerKind.store(kind);
}

bool IsGameControllerConnected()
{
    return GetGameControllerType() != 0;
}

} // namespace Zel
