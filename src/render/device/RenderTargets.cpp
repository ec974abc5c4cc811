#include "render/device/RenderTargets.h"

#include "render/gles1/GLEntryPoints.h"

namespace GLRender {

void CreateRenderTargets()
{
    // Frames draw straight into the window until the off-screen chain has
    // targets to make.
}

namespace {

CVorTexture* g_postTexture = nullptr;

} // namespace

void BeginOffscreenScene(bool /*active*/)
{
    // No scene target yet: the frame goes straight to the window.
}

void SetPostTexture(CVorTexture* texture)
{
    g_postTexture = texture;
}

CVorTexture* GetPostTexture()
{
    return g_postTexture;
}

void ApplyScreenEffects()
{
    glDisable(GL_FOG);
}

void ApplyLateScreenEffects() {}

void ComposeOffscreenScene(bool /*active*/)
{
    // Nothing drawn off screen, nothing to compose.
}

} // namespace GLRender
