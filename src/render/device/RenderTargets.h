// The off-screen scene targets the post chain draws through.
#pragma once

namespace GLRender {

// Makes the scene and half-size targets for the window's context.
void CreateRenderTargets();

} // namespace GLRender
