// The process's main on a desktop: picks the resource folder and the
// headless drivers, then hands over to the game's main as the platform's
// start-up would.
//
//   zerun [resource-folder]
//   zerun --help
//
// The resource folder may also be given by the environment variable
// ZERUN_DATA; without either the engine runs on the demo data it was built
// with. A folder that is missing or cannot be read stops the program with a
// message on standard error; an empty one is only a warning. "--help" (or
// "-h") prints the usage and where the engine keeps its files, and starts
// nothing. Any other option, or a second folder, prints the usage on
// standard error and exits with 2.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/DeviceServices.h"
#include "platform/entry/ProgramUsage.h"
#include "platform/entry/ResourceFolderCheck.h"

namespace {

// The exit code of a command line the program does not take.
constexpr int kUsageExitCode = 2;

// Without a display the engine renders offscreen (SDL's offscreen driver
// gives a real OpenGL ES context on Mesa's software renderer) and plays
// sound to OpenAL Soft's null device.
void ChooseHeadlessDrivers()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 && *x11) || (wayland && *wayland))
        return;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
}

} // namespace

int main(int argc, char* argv[])
{
    std::string wrong;
    switch (Zel::ReadCommandLine(argc, argv, &wrong)) {
    case Zel::CommandLineRequest::Usage:
        std::fputs(Zel::ProgramUsage().c_str(), stdout);
        return EXIT_SUCCESS;
    case Zel::CommandLineRequest::Wrong:
        std::fprintf(stderr, "zerun: %s\n\n%s", wrong.c_str(), Zel::ProgramUsage().c_str());
        return kUsageExitCode;
    case Zel::CommandLineRequest::Run:
        break;
    }
    // Made absolute now: the runner changes the current folder before the
    // entry changes to this one.
    const bool namedOnCommandLine = argc > 1 && argv[1][0] != '-';
    if (namedOnCommandLine) {
        std::error_code error;
        const auto folder = std::filesystem::absolute(argv[1], error);
        Zel::SetBundleResourceFolder(error ? argv[1] : folder.string());
    }
    if (!Zel::CheckStartupResourceFolder(namedOnCommandLine))
        return EXIT_FAILURE;
    ChooseHeadlessDrivers();
    SDL_SetMainReady();
    return SDL_main(argc, argv);
}
