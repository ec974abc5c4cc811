// The resource folder the program is started on, checked before anything
// runs: a folder that is missing or cannot be read would give a black window
// and nothing else, so the program says which folder and why, and stops.
#pragma once

#include <string>

namespace Zel {

enum class ResourceFolderState {
    Usable,
    // Readable but holding nothing: the engine runs, with a warning.
    Empty,
    // Missing, not a folder, or not readable: the program stops.
    Unusable,
};

// Where the folder was named: the command line, the environment variable
// ZERUN_DATA, or the demo data the engine was built with.
enum class ResourceFolderSource { CommandLine, Environment, BuiltDemoData };

struct ResourceFolderReport {
    ResourceFolderState state = ResourceFolderState::Usable;
    // A line for standard error naming the folder, where it was named and
    // what is wrong; empty for a usable folder.
    std::string message;
};

ResourceFolderReport CheckResourceFolder(const std::string& folder, ResourceFolderSource source);

// The check of the folder that GetBundleResourceFolder answers: the command
// line's when one was set, else ZERUN_DATA's, else the built demo data.
// Reports on standard error; false when the program must stop.
bool CheckStartupResourceFolder(bool namedOnCommandLine);

} // namespace Zel
