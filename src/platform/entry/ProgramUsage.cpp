/*
 * Sorts the command line into a run, a request for help or a refusal with its reason, and builds
 * the help text. The two halves share no state: the first only reads its arguments, while the
 * second asks the device services and the path translation where things lie at the moment it is
 * called.
 */
#include "platform/entry/ProgramUsage.h"

#include <string_view>

#include "exobase/CExoLog.h"
#include "exobase/CExoSettingsFile.h"
#include "platform/DeviceServices.h"
#include "platform/Preferences.h"
#include "platform/StrConv.h"
#include "platform/WinRuntime.h"

namespace Zel {

namespace {

// The folder of the saved games, as the "SAVES" path alias names it.
constexpr const char* kSavesFolderName = "{kApplicationSupportFolderType}\\saves";

// A Windows-style name of the engine's own files as the path translation
// makes it a path on this machine.
std::string DevicePath(const char* windowsName)
{
    char path[kMaxPathBuffer];
    // A name that can't be translated is shown in its Windows form, so the usage text has
    // something to print for it.
    return TranslateWindowsPathChecked(windowsName, path, sizeof path) ? path : windowsName;
}

} // namespace

CommandLineRequest ReadCommandLine(int argumentCount, const char* const* arguments, std::string* reason)
{
    std::string wrong;
    int folders = 0;
    for (int i = 1; i < argumentCount; ++i) {
        // A null argument reads as an empty one, and an empty one still counts as a folder: ""
        // followed by "data" is refused because of 'data'.
        const std::string_view argument = arguments[i] ? arguments[i] : "";
        if (argument == "--help" || argument == "-h")
            return CommandLineRequest::Usage;
        // The first mistake is the one reported, but the loop runs on because a later "--help"
        // still wins over it.
        if (!wrong.empty())
            continue;
        if (!argument.empty() && argument[0] == '-')
            wrong = "unknown option '" + std::string(argument) + "'";
        else if (++folders > 1)
            wrong = "a second resource folder '" + std::string(argument) + "'";
    }
    if (wrong.empty())
        return CommandLineRequest::Run;
    // The reason is written for a refusal only; the other two results leave the caller's string
    // untouched.
    if (reason)
        *reason = wrong;
    return CommandLineRequest::Wrong;
}

std::string ProgramUsage()
{
    return StrFormat(
        "Usage: zerun [resource-folder]\n"
        "       zerun --help\n"
        "\n"
        "Runs the engine on a game's data.\n"
        "\n"
        "  resource-folder  the folder holding the game's data (\"config.txt\", the key\n"
        "                   and data archives, modules, ...). Without it the engine uses\n"
        "                   the folder named by the environment variable ZERUN_DATA,\n"
        "                   else the demo data built with it. Now: %s\n"
        "\n"
        "Files the engine keeps:\n"
        "  settings      %s\n"
        "  saves         %s\n"
        "  warnings log  %s\n"
        "  preferences   %s\n"
        "  file errors   %s\n",
        GetBundleResourceFolder().c_str(), DevicePath(kSettingsFileName).c_str(),
        DevicePath(kSavesFolderName).c_str(), DevicePath(kWarningsLogFileName).c_str(),
        GetPreferencesFilePath().c_str(), DevicePath(kFileErrorLogFileName).c_str());
}

} // namespace Zel
