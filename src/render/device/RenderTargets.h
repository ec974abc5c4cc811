// The off-screen scene targets the post chain draws through.
#pragma once

class CVorTexture;

namespace GLRender {

// Makes the scene and half-size targets for the window's context.
void CreateRenderTargets();

// The scene's hooks around its frame. Without targets the frame is drawn
// straight into the window's framebuffer and composing does nothing.
// Binds and clears the scene target when active.
void BeginOffscreenScene(bool active);
// The texture every screen quad of the post chain binds on unit 1; not owned.
void SetPostTexture(CVorTexture* texture);
CVorTexture* GetPostTexture();
// After the scene is drawn: the screen effects start with fog off.
void ApplyScreenEffects();
// Just before composing.
void ApplyLateScreenEffects();
// Draws the processed scene image into the outer framebuffer when active.
void ComposeOffscreenScene(bool active);

} // namespace GLRender
