#include "render/device/RenderTargets.h"

namespace GLRender {

void CreateRenderTargets()
{
    // Frames draw straight into the window until the off-screen chain has
    // targets to make.
}

} // namespace GLRender
