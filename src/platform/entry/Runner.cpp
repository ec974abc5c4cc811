/*
 * Brings the platform up step by step, moves the process into the documents folder, builds the
 * command line and calls the entry with it. The entry's result is held while the hooks and the
 * platform shut down, then goes to ExitApp. The hooks may be null, in which case no extra
 * arguments are added and no shutdown call is made.
 */
#include "platform/entry/Runner.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/AppIdentity.h"
#include "platform/Cursors.h"
#include "platform/CommandLine.h"
#include "platform/DeviceServices.h"
#include "platform/DisplayMetrics.h"
#include "platform/Preferences.h"
#include "platform/WinRuntime.h"
#include "platform/dinput/DirectInput.h"
#include "platform/dinput/GameControllers.h"
#include "platform/win32/FatalErrors.h"
#include "platform/win32/Mouse.h"
#include "platform/win32/Threads.h"
#include "platform/win32/WindowMessages.h"

namespace Zel {

namespace {

constexpr int kShowNormal = 5;
constexpr std::size_t kDocumentsFolderSize = 1024;

// The entry keeps a pointer into it for the life of the process.
std::string g_commandLine;

void ChangeToDocumentsFolder()
{
    char folder[kDocumentsFolderSize] = {};
    GetDocumentsFolderPath(folder, sizeof folder);
    // A fresh account may not have the folder yet.
    MakeDirectories(folder);
    // A failure is only reported: the run goes on in the folder the process was already in.
    if (chdir(folder) != 0)
        std::fprintf(stderr, "Cannot change to the documents folder \"%s\"\n", folder);
}

} // namespace

void InstallPlatformServices()
{
    SetEventRoutes({&TranslatePlatformEvent, &::FeedDirectInputEvent, &GameControllerHandleEvent});
    // Cursors are freed while SDL still runs.
    SetShutdownSteps({&GameControllerShutdown, &ReleaseAllCursors});
}

void RunApp(int argumentCount, char** arguments, AppHooks* hooks, WinMainFunction entry)
{
    StartPlatform(hooks);
    FillAppIdentity();
    RegisterMainThread();
    SetPrefsApplicationId(GetBundleIdentifier());

    InstallFatalErrorHandler();
    InitPlatform();
    InstallPlatformServices();
    ClipCursor(nullptr);
    GameControllerStart();
    ChangeToDocumentsFolder();

    std::string extra;
    if (hooks)
        hooks->GetExtraCommandLine(extra);
    // The string must not change once the entry has its pointer, since an assignment could move or
    // overwrite the buffer.
    g_commandLine = BuildCommandLine(argumentCount, arguments, extra);
    const int exitCode = entry(nullptr, nullptr, EntryCommandLine(g_commandLine), kShowNormal);

    // The hooks are told first, while the platform is still up.
    if (hooks)
        hooks->OnShutdown();
    ShutdownPlatform();
    ExitApp(exitCode, false);
}

} // namespace Zel
