// Seeds of the capability-mask fuzz target: extension strings with names
// that are prefixes of others, doubled blanks, and a window-system string
// after a NUL.
#include <string>
#include <vector>

#include "FuzzSeeds.h"

namespace {

std::vector<std::string> CapabilityMaskSeeds()
{
    return {
        "GL_NV_register_combiners2 GL_EXT_bgra  GL_ARB_fragment_program",
        std::string("GL_APPLE_fence GL_ARB_vertex_buffer_object\0WGL_EXT_swap_control WGL_ARB_buffer_region", 85),
        " GL_ARB_multitexture GL_ARB_multitexture ",
    };
}

} // namespace

ZEL_FUZZ_SEEDS("capability_mask", CapabilityMaskSeeds);
