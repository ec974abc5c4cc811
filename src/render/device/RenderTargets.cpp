#include "render/device/RenderTargets.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/DisplayMetrics.h"
#include "platform/EntryState.h"
#include "render/device/CVorInternalGL.h"
#include "render/device/GLRender.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/GLES2Functions.h"
#include "render/gles1/ImmediateMode.h"
#include "render/gles1/StateFrontEnd.h"
#include "render/textures/Texture.h"

namespace GLRender {

namespace {

// Render-state indices of the device's enumeration table.
constexpr int kBlendState = 0;
constexpr int kFogState = 2;

// The bloom passes step 1.9 texels of the display's half width.
constexpr float kBloomStep = 1.9f;
// The reduction keeps what is brighter than the threshold, scaled.
constexpr float kBloomThreshold = 0.75f;
constexpr float kBloomScale = 0.8f;
constexpr float kScanNoiseOn = 1.0f;
constexpr float kScanNoiseOff = 0.3f;
// A gamma this close to 1 is taken as exactly 1 from the next frame on.
constexpr float kGammaSnapLow = 0.98f;
constexpr float kGammaSnapHigh = 1.02f;

struct Targets {
    std::unique_ptr<OffscreenTarget> scene;
    std::unique_ptr<OffscreenTarget> half[2];
    // The context the targets' GL objects belong to.
    SDL_GLContext context = nullptr;
};

Targets g_targets;
std::uint32_t g_outerFramebuffer = 0;
CVorTexture* g_postTexture = nullptr;

const OpenGLES::GLES2Functions& GL()
{
    return OpenGLES::GLES2();
}

std::uint32_t CurrentBinding(GLenum binding)
{
    GLint name = 0;
    glGetIntegerv(binding, &name);
    return static_cast<std::uint32_t>(name);
}

bool HasPackedDepthStencil()
{
    const auto* extensions = reinterpret_cast<const char*>(GL().GetString(GL_EXTENSIONS));
    return extensions != nullptr && std::strstr(extensions, "GL_OES_packed_depth_stencil") != nullptr;
}

void AttachDepthStencil(OffscreenTarget& target)
{
    GL().GenRenderbuffers(1, &target.depthStencil);
    GL().BindRenderbuffer(GL_RENDERBUFFER, target.depthStencil);
    if (HasPackedDepthStencil()) {
        GL().RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, target.width, target.height);
        GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depthStencil);
        GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.depthStencil);
        return;
    }
    // Without the packed format the scene still needs its stencil for the
    // shadow volumes: a depth buffer and a stencil buffer of their own.
    GL().RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, target.width, target.height);
    GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depthStencil);
    GL().GenRenderbuffers(1, &target.stencil);
    GL().BindRenderbuffer(GL_RENDERBUFFER, target.stencil);
    GL().RenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, target.width, target.height);
    GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.stencil);
}

void DeleteTarget(const OffscreenTarget& target)
{
    GL().DeleteFramebuffers(1, &target.framebuffer);
    GL().DeleteRenderbuffers(1, &target.depthStencil);
    if (target.stencil != 0)
        GL().DeleteRenderbuffers(1, &target.stencil);
    glDeleteTextures(1, &target.colourTexture);
}

// The display stands in for the game screen: a desktop window need not
// fill the screen it is on.
std::int32_t DisplayWidth()
{
    return Zel::GetEntryState().screenWidth;
}

std::int32_t DisplayHeight()
{
    return Zel::GetEntryState().screenHeight;
}

void BindTarget(const OffscreenTarget& target)
{
    GL().BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
}

void BindSource(const OffscreenTarget& source)
{
    glBindTexture(GL_TEXTURE_2D, source.colourTexture);
    SetBoundTextureCache(0, source.colourTexture);
}

void SetRegister(GLuint index, float x, float y, float z, float w)
{
    const GLfloat values[4] = {x, y, z, w};
    glProgramEnvParameter4fvARB(GL_FRAGMENT_PROGRAM_ARB, index, values);
}

// The values the four passes hand the shaders.
struct PostSettings {
    float modulation[3];
    float saturation;
    float scanNoise;
    float texelStep;
    float gamma;
};

PostSettings ReadPostSettings()
{
    const RenderOptions& options = GetRenderOptions();
    PostSettings settings{};
    for (int channel = 0; channel < 3; ++channel)
        settings.modulation[channel] = options.modulation[channel];
    settings.saturation = options.saturationEffect != 0 ? 1.0f - options.saturation : 0.0f;
    settings.scanNoise = options.scanNoise != 0 ? kScanNoiseOn : kScanNoiseOff;
    const std::int32_t halfWidth = DisplayWidth() / 2;
    settings.texelStep = halfWidth > 0 ? 1.0f / static_cast<float>(halfWidth) : 0.0f;
    return settings;
}

// The part of the scene target a frame drew: the display's size where it is
// smaller than the target (a desktop window need not be 1024 x 768).
struct SourceExtent {
    float right;
    float top;
};

SourceExtent SceneExtent(const OffscreenTarget& scene)
{
    const auto share = [](std::int32_t used, std::int32_t size) {
        return size > 0 && used > 0 && used < size ? static_cast<float>(used) / static_cast<float>(size) : 1.0f;
    };
    return {share(DisplayWidth(), scene.width), share(DisplayHeight(), scene.height)};
}

void SetModulationRegister(const PostSettings& settings)
{
    SetRegister(0, settings.modulation[0], settings.modulation[1], settings.modulation[2], settings.saturation);
}

void RunPostPass(std::uint32_t program, const OffscreenTarget& into, const OffscreenTarget& from,
                 const float (&register0)[4], const float (&register1)[4])
{
    BindTarget(into);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, program);
    SetRegister(0, register0[0], register0[1], register0[2], register0[3]);
    SetRegister(1, register1[0], register1[1], register1[2], register1[3]);
    BindSource(from);
    DrawScreenQuad();
}

} // namespace

OffscreenTarget* CreateOffscreenTarget(std::int32_t width, std::int32_t height)
{
    auto* target = new OffscreenTarget;
    target->width = width;
    target->height = height;
    g_outerFramebuffer = CurrentBinding(GL_FRAMEBUFFER_BINDING);
    const std::uint32_t outerRenderbuffer = CurrentBinding(GL_RENDERBUFFER_BINDING);

    GL().GenFramebuffers(1, &target->framebuffer);
    glGenTextures(1, &target->colourTexture);
    GL().BindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    glBindTexture(GL_TEXTURE_2D, target->colourTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GL().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->colourTexture, 0);
    AttachDepthStencil(*target);

    const GLenum status = GL().CheckFramebufferStatus(GL_FRAMEBUFFER);
    target->complete = status == GL_FRAMEBUFFER_COMPLETE;
    if (status == GL_FRAMEBUFFER_UNSUPPORTED)
        std::puts("fbo unsupported");
    else if (!target->complete)
        std::puts("Framebuffer Error");

    GL().BindFramebuffer(GL_FRAMEBUFFER, g_outerFramebuffer);
    GL().BindRenderbuffer(GL_RENDERBUFFER, outerRenderbuffer);
    SetBoundTextureCache(GetCurrentTextureUnit(), target->colourTexture);
    return target;
}

void CreateRenderTargets()
{
    // A new window's context: the earlier targets are let go, not leaked.
    ReleaseRenderTargets();
    if (!GetRenderOptions().frameBuffer)
        return;
    std::int32_t width = kSceneTargetWidth;
    std::int32_t height = kSceneTargetHeight;
    if (!Zel::IsPhoneSizeScreen() && Zel::IsHighResolutionScreen()) {
        width = kRetinaSceneTargetWidth;
        height = kRetinaSceneTargetHeight;
    }
    g_targets.scene.reset(CreateOffscreenTarget(width, height));
    g_targets.half[0].reset(CreateOffscreenTarget(width >> 1, height >> 1));
    g_targets.half[1].reset(CreateOffscreenTarget(width >> 1, height >> 1));
    g_targets.context = SDL_GL_GetCurrentContext();
    // Built now, not in the first frame that composes the scene.
    OpenGLES::PrepareShaderSetProgram(static_cast<int>(kPostFragmentProgram));
    OpenGLES::PrepareShaderSetProgram(static_cast<int>(kBloomFragmentProgram));
}

void ReleaseRenderTargets()
{
    // The GL objects of a context that is gone went with it; deleting their
    // names in another context would delete that context's objects.
    const bool ownContext = g_targets.context != nullptr && g_targets.context == SDL_GL_GetCurrentContext();
    for (std::unique_ptr<OffscreenTarget>* target : {&g_targets.scene, &g_targets.half[0], &g_targets.half[1]}) {
        if (*target && ownContext)
            DeleteTarget(**target);
        target->reset();
    }
    g_targets.context = nullptr;
}

const OffscreenTarget* GetSceneTarget()
{
    return g_targets.scene.get();
}

const OffscreenTarget* GetHalfTarget(int index)
{
    return index == 0 || index == 1 ? g_targets.half[index].get() : nullptr;
}

bool HasUsableRenderTargets()
{
    for (const OffscreenTarget* target : {GetSceneTarget(), GetHalfTarget(0), GetHalfTarget(1)})
        if (target == nullptr || !target->complete)
            return false;
    return true;
}

void BeginOffscreenScene(bool active)
{
    if (!active || !HasUsableRenderTargets())
        return;
    g_outerFramebuffer = CurrentBinding(GL_FRAMEBUFFER_BINDING);
    // The viewport was placed in the window's letterbox; the target has the
    // client's own pixels, so the same client viewport is set again on it.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    BindTarget(*g_targets.scene);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    GLfloat clearColour[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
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
    DisableRenderState(kFogState);
}

void ApplyLateScreenEffects() {}

void DrawScreenQuad()
{
    DrawScreenQuadOver(1.0f, 1.0f);
}

void DrawScreenQuadOver(float right, float top)
{
    Begin2D();
    // Without a film-noise texture unit 1 stays off: an enabled unit with
    // nothing bound would darken the fixed-function bloom quad.
    SelectTextureUnit(1);
    if (g_postTexture != nullptr) {
        glEnable(GL_TEXTURE_2D);
        g_postTexture->Bind();
    }
    SelectTextureUnit(0);

    const float width = static_cast<float>(DisplayWidth());
    const float height = static_cast<float>(DisplayHeight());
    const float corners[4][4] = {{0, top, 0, height}, {0, 0, 0, 0}, {right, 0, width, 0}, {right, top, width, height}};
    glBegin(GL_QUADS);
    for (const auto& corner : corners) {
        glColor4f(1, 1, 1, 1);
        glTexCoord2f(corner[0], corner[1]);
        glVertex4f(corner[2], corner[3], 0, 1);
    }
    glEnd();

    SelectTextureUnit(1);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    SetBoundTextureCache(1, 0);
    for (const int unit : {2, 3}) {
        SelectTextureUnit(unit);
        glDisable(GL_TEXTURE_2D);
    }
    SelectTextureUnit(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    SetBoundTextureCache(0, 0);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 0);
    End2D();
}

void ComposeOffscreenScene(bool active)
{
    if (!active || !HasUsableRenderTargets())
        return;
    const OffscreenTarget& scene = *g_targets.scene;
    const OffscreenTarget& half1 = *g_targets.half[0];
    const OffscreenTarget& half2 = *g_targets.half[1];
    const PostSettings settings = ReadPostSettings();
    const float step = kBloomStep * settings.texelStep;
    const SourceExtent extent = SceneExtent(scene);

    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    DisableRenderState(kBlendState);

    // Reduction into the first half target; its viewport serves all three
    // half-size passes.
    BindTarget(half1);
    SetViewportUnshifted(0, 0, half1.width, half1.height);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, kPostFragmentProgram);
    SetModulationRegister(settings);
    SetRegister(1, settings.scanNoise, kBloomThreshold, kBloomScale, 1.0f);
    BindSource(scene);
    DrawScreenQuadOver(extent.right, extent.top);

    RunPostPass(kBloomFragmentProgram, half2, half1, {0, 0, 0, 1.0f}, {step, 0, 1.0f, 1.0f});
    RunPostPass(kBloomFragmentProgram, half1, half2, {0, 0, 0, 3.0f}, {0, step, 1.0f, 3.0f});

    // The composite into the outer framebuffer, with this frame's gamma.
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, kPostFragmentProgram);
    GL().BindFramebuffer(GL_FRAMEBUFFER, g_outerFramebuffer);
    SetModulationRegister(settings);
    const float gamma = GetCurrentGamma();
    if (gamma >= kGammaSnapLow && gamma <= kGammaSnapHigh)
        SetCurrentGamma(1.0f);
    SetRegister(1, settings.scanNoise, step, (gamma + 1.0f) / 2.0f, 3.0f);
    SetViewportUnshifted(0, 0, DisplayWidth(), DisplayHeight());
    BindSource(scene);
    DrawScreenQuadOver(extent.right, extent.top);

    // The bloom added on top through the fixed-function path, which shows
    // the bloom only with texturing on.
    glEnable(GL_TEXTURE_2D);
    EnableRenderState(kBlendState);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    BindSource(half1);
    DrawScreenQuad();
    DisableRenderState(kBlendState);

    if (Zel::IsPhoneSizeScreen() || !Zel::IsHighResolutionScreen())
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

} // namespace GLRender
