/*
 * Keeps one process-wide set of switches, which readers see by reference and setting overwrites.
 */
#include "render/gles1/OpenGLESConfig.h"

namespace OpenGLES {

namespace {

BuildSwitches g_switches;

} // namespace

const BuildSwitches& GetBuildSwitches()
{
    return g_switches;
}

void SetBuildSwitches(const BuildSwitches& switches)
{
    g_switches = switches;
}

} // namespace OpenGLES
