// The two switches that shape the fixed-function emulation. They are read at
// run time as constants; the shipped values are one generated program for
// all state and no diagnostics. Tests change them to reach the per-state
// programs and the messages. A context takes the program mode when it is
// made and keeps it for its life.
#pragma once

namespace OpenGLES {

struct BuildSwitches {
    // One program for every emulated draw; off builds one program per
    // distinct fixed-function state.
    bool useUberShader = true;
    // Writes the emulation's diagnostics to standard output.
    bool logErrors = false;
};

const BuildSwitches& GetBuildSwitches();
void SetBuildSwitches(const BuildSwitches& switches);

inline bool LogErrors()
{
    return GetBuildSwitches().logErrors;
}

} // namespace OpenGLES
