// The render device's hot paths beside the plain GL work they stand on,
// each printing its goal:
// - 1,000 buffer requests, each rewritten three times through whole-request
//   locks and then drawn, within 1.3 times 1,000 direct glBufferData uploads
//   and the same draws (the pool uploads each dirty request once);
// - 1,000 draws through a program of the engine's shader set with unchanged
//   light blocks, within 2 times the same draws sending only the matrices
//   (the unchanged blocks cost a comparison, not an upload);
// - a 1024 x 1024 texture of 4-4-4-4 texels uploaded with the mip chain built
//   by box filtering, within 3 times uploading the same levels precomputed;
// - composing a 1024 x 768 off-screen frame (clear, reduction, two bloom
//   passes, composite, bloom add) within 5 times one full-screen textured
//   quad of that size.
// The goals compare wall-clock times: the software renderer draws on its own
// threads, which the calling thread's processor clock does not see.
// Every benchmark draws once before it is timed (the emulation builds its
// programs at their first draw, which neither side should pay for) and
// checks afterwards that its draws reached its target. All of them draw
// through the engine's entry points or the emulation's context, so that no
// one leaves state the emulation does not know of to the next.
// Runs on SDL's offscreen driver; a machine without an OpenGL ES 2.0 context
// fails the run.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "BenchmarkSupport.h"
#include "platform/DeviceServices.h"
#include "platform/EntryState.h"
#include "render/device/GLRender.h"
#include "render/device/RenderTargets.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/ImmediateMode.h"
#include "render/gles1/OpenGLES20Context.h"
#include "render/textures/TextureUpload.h"

namespace {

constexpr int kRequests = 1000;
constexpr int kDraws = 1000;

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"BM_PoolRequestsRewrittenThenDrawn within 1.3x of BM_DirectBufferDataAndDraws",
     Bench::RealTimeWithin("BM_DirectBufferDataAndDraws", "BM_PoolRequestsRewrittenThenDrawn", 1.3)},
    {"BM_ShaderSetDrawsWithUnchangedLights within 2x of BM_DrawsSendingOnlyMatrices",
     Bench::RealTimeWithin("BM_DrawsSendingOnlyMatrices", "BM_ShaderSetDrawsWithUnchangedLights", 2.0)},
    {"BM_BuildMipChain within 3x of BM_UploadPrecomputedLevels",
     Bench::RealTimeWithin("BM_UploadPrecomputedLevels", "BM_BuildMipChain", 3.0)},
    {"BM_ComposeOffscreenFrame within 5x of BM_FullScreenTexturedQuad",
     Bench::RealTimeWithin("BM_FullScreenTexturedQuad", "BM_ComposeOffscreenFrame", 5.0)},
});

// The colour the small window is cleared to before a benchmark draws into
// it; a draw that reached it leaves another colour in its middle.
constexpr GLubyte kClearGrey = 51;

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

bool EnsureContext()
{
    static const Window window = [] {
        Window made;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return made;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        made.window = SDL_CreateWindow("bench", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (made.window)
            made.context = SDL_GL_CreateContext(made.window);
        if (made.context) {
            SDL_GL_MakeCurrent(made.window, made.context);
            Zel::SetBundleResourceFolder((std::filesystem::path(ZEL_SOURCE_DIR) / "demo" / "data").string());
            CreateGLESContext();
            GLRender::SetupDevice();
            glViewport(0, 0, 16, 16);
            glDisable(GL_LIGHTING);
            glDisable(GL_TEXTURE_2D);
        }
        return made;
    }();
    return window.context != nullptr;
}

bool Start(benchmark::State& state)
{
    if (!EnsureContext()) {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return false;
    }
    OpenGLES::GLES2().BindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 16, 16);
    glClearColor(kClearGrey / 255.0f, kClearGrey / 255.0f, kClearGrey / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

// Fails the run when the middle of the bound framebuffer still shows what
// it was cleared to.
void CheckDrawn(benchmark::State& state, int x, int y)
{
    GLubyte pixel[4] = {};
    OpenGLES::GLES2().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    if (pixel[0] == kClearGrey && pixel[1] == kClearGrey && pixel[2] == kClearGrey)
        state.SkipWithError("the draws did not reach the target");
}

// Four 24-byte vertices of a small quad.
std::array<GLRender::ColouredTexturedVertex, 4> Quad(int index)
{
    const float offset = static_cast<float>(index % 7) * 0.01f;
    return {{{{-0.1f + offset, -0.1f, 0}, {255, 0, 0, 255}, {0, 0}},
             {{0.1f, -0.1f, 0}, {0, 255, 0, 255}, {1, 0}},
             {{0.1f, 0.1f, 0}, {0, 0, 255, 255}, {1, 1}},
             {{-0.1f, 0.1f, 0}, {255, 255, 255, 255}, {0, 1}}}};
}

void BM_PoolRequestsRewrittenThenDrawn(benchmark::State& state)
{
    if (!Start(state))
        return;
    GLRender::RequestPoolManager* pool = GLRender::GetRequestPool();
    std::vector<GLRender::RequestHandle> handles;
    for (int index = 0; index < kRequests; ++index)
        handles.push_back(pool->Alloc(false, 4 * sizeof(GLRender::ColouredTexturedVertex), GLRender::kLockWrite));
    for (const GLRender::RequestHandle handle : handles)
        GLRender::DrawRequestQuads(handle, 4);
    OpenGLES::GLES2().Finish();
    for (auto _ : state) {
        for (int pass = 0; pass < 3; ++pass) {
            for (int index = 0; index < kRequests; ++index) {
                void* data = pool->Lock(handles[index], 0, 0, GLRender::kLockWrite);
                const auto quad = Quad(index + pass);
                std::memcpy(data, quad.data(), sizeof(quad));
                pool->Unlock(handles[index]);
            }
        }
        for (const GLRender::RequestHandle handle : handles)
            GLRender::DrawRequestQuads(handle, 4);
        OpenGLES::GLES2().Finish();
    }
    CheckDrawn(state, 8, 8);
    for (const GLRender::RequestHandle handle : handles)
        pool->Free(handle);
}

void BM_DirectBufferDataAndDraws(benchmark::State& state)
{
    if (!Start(state))
        return;
    std::vector<GLuint> buffers(kRequests);
    glGenBuffers(kRequests, buffers.data());
    const auto drawAll = [&buffers] {
        for (int index = 0; index < kRequests; ++index) {
            const auto quad = Quad(index + 2);
            glBindBuffer(GL_ARRAY_BUFFER, buffers[index]);
            glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad.data(), GL_DYNAMIC_DRAW);
            constexpr GLsizei stride = sizeof(GLRender::ColouredTexturedVertex);
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_COLOR_ARRAY);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glVertexPointer(3, GL_FLOAT, stride, nullptr);
            glColorPointer(4, GL_UNSIGNED_BYTE, stride, reinterpret_cast<const void*>(12));
            glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(16));
            glDrawArrays(GL_QUADS, 0, 4);
            glBindBuffer(GL_ARRAY_BUFFER, 0);
        }
        OpenGLES::GLES2().Finish();
    };
    drawAll();
    for (auto _ : state)
        drawAll();
    CheckDrawn(state, 8, 8);
    glDeleteBuffers(kRequests, buffers.data());
}

// Large enough to cover the middle of the small window.
constexpr GLfloat kTriangle[] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0, 0.5f, 0};

void BM_ShaderSetDrawsWithUnchangedLights(benchmark::State& state)
{
    if (!Start(state))
        return;
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 38);
    if (!OpenGLES::GetStateFrontEnd().currentProgram || OpenGLES::GetStateFrontEnd().currentProgram->program() == 0) {
        state.SkipWithError("the shader set's program did not build");
        return;
    }
    for (GLuint index = 73; index <= 95; ++index)
        glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, index, 0.5f, 0.5f, 0.5f, 1.0f);
    glEnable(GL_LIGHTING);
    // Only positions: the quads' arrays pointed into buffers no longer bound.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, kTriangle);
    const auto drawAll = [] {
        for (int draw = 0; draw < kDraws; ++draw)
            glDrawArrays(GL_TRIANGLES, 0, 3);
        OpenGLES::GLES2().Finish();
    };
    drawAll();
    for (auto _ : state)
        drawAll();
    CheckDrawn(state, 8, 8);
    glDisable(GL_LIGHTING);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 0);
}

void BM_DrawsSendingOnlyMatrices(benchmark::State& state)
{
    if (!Start(state))
        return;
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 38);
    const OpenGLES::ShaderSetProgram* program = OpenGLES::GetStateFrontEnd().currentProgram;
    if (!program || program->program() == 0) {
        state.SkipWithError("the shader set's program did not build");
        return;
    }
    // The context's own calls, which keep its record of the program and the
    // arrays GL has on, for the draws that follow this benchmark.
    OpenGLES::OpenGLES2::OpenGLES20Context& context = *OpenGLES::OpenGLES2::GetCurrentContext();
    const OpenGLES::GLES2Functions& gl = OpenGLES::GLES2();
    const GLint position = program->location(OpenGLES::kSlotPosition);
    const GLint matrices = program->location(OpenGLES::kSlotMatrices);
    const GLfloat identity[32] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,
                                  1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    context.glUseProgram(program->program());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    context.glEnableVertexAttribArray(static_cast<GLuint>(position));
    const auto drawAll = [&] {
        for (int draw = 0; draw < kDraws; ++draw) {
            context.glVertexAttribPointer(static_cast<GLuint>(position), 3, GL_FLOAT, GL_FALSE, 0, kTriangle);
            gl.UniformMatrix4fv(matrices, 2, GL_FALSE, identity);
            gl.DrawArrays(GL_TRIANGLES, 0, 3);
        }
        gl.Finish();
    };
    drawAll();
    for (auto _ : state)
        drawAll();
    CheckDrawn(state, 8, 8);
    context.glDisableVertexAttribArray(static_cast<GLuint>(position));
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 0);
}

// A 1024 x 1024 image of 16-bit texels, its levels uploaded into one texture.
constexpr int kMipChainSize = 1024;

std::vector<std::uint8_t> SixteenBitImage(int size)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 2);
    for (std::size_t index = 0; index < pixels.size(); ++index)
        pixels[index] = static_cast<std::uint8_t>(index * 37 + index / 2048);
    return pixels;
}

// Draws the bound texture over the whole small window, whose middle then
// shows its smallest level but one.
void DrawBoundTexture(benchmark::State& state)
{
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-1, -1, 0);
    glTexCoord2f(1, 0);
    glVertex3f(1, -1, 0);
    glTexCoord2f(1, 1);
    glVertex3f(1, 1, 0);
    glTexCoord2f(0, 1);
    glVertex3f(-1, 1, 0);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    CheckDrawn(state, 8, 8);
}

void BM_BuildMipChain(benchmark::State& state)
{
    if (!Start(state))
        return;
    const std::vector<std::uint8_t> pixels = SixteenBitImage(kMipChainSize);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const auto build = [&pixels] {
        GLRender::BuildMipChain(kMipChainSize, kMipChainSize, 2, pixels.data(), false);
        OpenGLES::GLES2().Finish();
    };
    build();
    for (auto _ : state)
        build();
    DrawBoundTexture(state);
    glDeleteTextures(1, &texture);
}

void BM_UploadPrecomputedLevels(benchmark::State& state)
{
    if (!Start(state))
        return;
    std::vector<std::vector<std::uint8_t>> levels;
    for (int size = kMipChainSize; size >= 1; size /= 2)
        levels.push_back(SixteenBitImage(size));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const auto upload = [&levels] {
        int size = kMipChainSize;
        for (std::size_t level = 0; level < levels.size(); ++level, size /= 2)
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 4, size, size, 0, GL_RGBA,
                         GL_UNSIGNED_SHORT_4_4_4_4, levels[level].data());
        OpenGLES::GLES2().Finish();
    };
    upload();
    for (auto _ : state)
        upload();
    DrawBoundTexture(state);
    glDeleteTextures(1, &texture);
}

BENCHMARK(BM_ShaderSetDrawsWithUnchangedLights)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawsSendingOnlyMatrices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PoolRequestsRewrittenThenDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectBufferDataAndDraws)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMipChain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UploadPrecomputedLevels)->Unit(benchmark::kMillisecond);

// ---- The off-screen frame ----

constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 768;

// A 1024 x 768 display whose window is an outer framebuffer of that size,
// with the off-screen targets made; both go with the object.
class FrameSetUp {
public:
    FrameSetUp()
    {
        Zel::GetEntryState().screenWidth = kFrameWidth;
        Zel::GetEntryState().screenHeight = kFrameHeight;
        const OpenGLES::GLES2Functions& gl = OpenGLES::GLES2();
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        std::vector<GLubyte> grey(4 * kFrameWidth * kFrameHeight, 96);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kFrameWidth, kFrameHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, grey.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenTextures(1, &m_outerTexture);
        glBindTexture(GL_TEXTURE_2D, m_outerTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kFrameWidth, kFrameHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        gl.GenFramebuffers(1, &m_outer);
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_outer);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_outerTexture, 0);
        SetViewportUnshifted(0, 0, kFrameWidth, kFrameHeight);
        glClear(GL_COLOR_BUFFER_BIT);
        GLRender::CreateRenderTargets();
    }
    ~FrameSetUp()
    {
        GLRender::ReleaseRenderTargets();
        OpenGLES::GLES2().BindFramebuffer(GL_FRAMEBUFFER, 0);
        OpenGLES::GLES2().DeleteFramebuffers(1, &m_outer);
        glDeleteTextures(1, &m_outerTexture);
        glDeleteTextures(1, &m_texture);
    }
    FrameSetUp(const FrameSetUp&) = delete;
    FrameSetUp& operator=(const FrameSetUp&) = delete;

    // The frame's grey texture over the whole frame, in the 2D projection.
    void DrawTexture() const
    {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        GLRender::Begin2D();
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex3f(0, 0, 0);
        glTexCoord2f(1, 0);
        glVertex3f(kFrameWidth, 0, 0);
        glTexCoord2f(1, 1);
        glVertex3f(kFrameWidth, kFrameHeight, 0);
        glTexCoord2f(0, 1);
        glVertex3f(0, kFrameHeight, 0);
        glEnd();
        GLRender::End2D();
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
    }
    void BindOuter() const { OpenGLES::GLES2().BindFramebuffer(GL_FRAMEBUFFER, m_outer); }

private:
    GLuint m_texture = 0;
    GLuint m_outerTexture = 0;
    GLuint m_outer = 0;
};

void BM_ComposeOffscreenFrame(benchmark::State& state)
{
    if (!Start(state))
        return;
    const FrameSetUp frame;
    if (!GLRender::HasUsableRenderTargets()) {
        state.SkipWithError("the off-screen targets are not complete");
        return;
    }
    // The scene drawn into the off-screen target: the frame's grey.
    const auto compose = [&frame] {
        GLRender::BeginOffscreenScene(true);
        frame.DrawTexture();
        GLRender::ComposeOffscreenScene(true);
        OpenGLES::GLES2().Finish();
    };
    compose();
    for (auto _ : state)
        compose();
    frame.BindOuter();
    CheckDrawn(state, kFrameWidth / 2, kFrameHeight / 2);
}

void BM_FullScreenTexturedQuad(benchmark::State& state)
{
    if (!Start(state))
        return;
    const FrameSetUp frame;
    const auto draw = [&frame] {
        frame.DrawTexture();
        OpenGLES::GLES2().Finish();
    };
    draw();
    for (auto _ : state)
        draw();
    frame.BindOuter();
    CheckDrawn(state, kFrameWidth / 2, kFrameHeight / 2);
}

BENCHMARK(BM_ComposeOffscreenFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullScreenTexturedQuad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return Bench::RunMain(argc, argv);
}
