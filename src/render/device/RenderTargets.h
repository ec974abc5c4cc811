// The off-screen scene and its post chain. A frame of a scene with a camera
// is drawn into a full-size target with depth and stencil, then composed
// into the framebuffer bound when the frame began: reduced through the post
// shader into a half-size target, blurred by the bloom shader along x and
// then y between the two half-size targets, drawn through the post shader
// (modulation, saturation, scan noise, gamma, film noise on unit 1) and the
// bloom added on top. Without usable targets frames draw straight into the
// window's framebuffer.
#pragma once

#include <cstdint>

class CVorTexture;

namespace GLRender {

// One framebuffer object with an RGBA colour texture and depth and stencil
// (one packed buffer where the device has it, else two).
struct OffscreenTarget {
    std::uint32_t framebuffer = 0;
    std::uint32_t depthStencil = 0;
    std::uint32_t colourTexture = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The stencil buffer when depth and stencil are separate, else 0.
    std::uint32_t stencil = 0;
    bool complete = false;
};

// The scene target's base size: 1024 x 768, or 1433 x 1075 on a
// high-resolution screen that is not a phone's; the half targets are half
// of it.
constexpr std::int32_t kSceneTargetWidth = 1024;
constexpr std::int32_t kSceneTargetHeight = 768;
constexpr std::int32_t kRetinaSceneTargetWidth = 1433;
constexpr std::int32_t kRetinaSceneTargetHeight = 1075;

// The shader set's post and bloom programs.
constexpr std::uint32_t kPostFragmentProgram = 40;
constexpr std::uint32_t kBloomFragmentProgram = 41;

// Makes the scene and the two half-size targets for the current context
// (the window's, after the device set-up) while the frame-buffer switch is
// on; targets of an earlier window are let go first.
void CreateRenderTargets();
// Deletes the targets' GL objects (when their context is still the current
// one) and forgets them; the renderer's shutdown runs it before its context
// goes.
void ReleaseRenderTargets();
// A target of that size, with the framebuffer binding of the moment kept as
// the outer one; one line on standard output says whether it is complete.
OffscreenTarget* CreateOffscreenTarget(std::int32_t width, std::int32_t height);

// Null until the targets are made, or after they are let go.
const OffscreenTarget* GetSceneTarget();
const OffscreenTarget* GetHalfTarget(int index);
// Whether frames go through the targets: all three made and complete.
bool HasUsableRenderTargets();

// First step of a scene's frame: with active set and usable targets, keeps
// the bound framebuffer as the outer one, binds the scene target and clears
// its colour (with the clear colour in force), depth to 1 and stencil to 0.
void BeginOffscreenScene(bool active);
// The film-noise texture every screen quad binds on unit 1; not owned.
void SetPostTexture(CVorTexture* texture);
CVorTexture* GetPostTexture();
// Between drawing and composing: fog off; the late step does nothing.
void ApplyScreenEffects();
void ApplyLateScreenEffects();
// Last step of the frame: reduction, two bloom passes, the composite into
// the outer framebuffer and the bloom added; nothing unless active and the
// targets are usable.
void ComposeOffscreenScene(bool active);
// One quad over the display with the bound source on unit 0 and the post
// texture on unit 1.
void DrawScreenQuad();
// The same showing the source from (0, 0) to (right, top) only.
void DrawScreenQuadOver(float right, float top);

// The scene's names for the same steps (the stage flags select nothing).
inline void BeginPostEffectTarget(bool active)
{
    BeginOffscreenScene(active);
}
inline void RunPostEffects(std::int32_t /*flags*/)
{
    ApplyScreenEffects();
}
inline void RunPostEffectsStage2(std::int32_t /*flags*/)
{
    ApplyLateScreenEffects();
}
inline void CompositePostEffects(bool active)
{
    ComposeOffscreenScene(active);
}

} // namespace GLRender
