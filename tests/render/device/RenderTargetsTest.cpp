/*
 * Draws frames through the off-screen chain and checks the pixels, GL state and shader registers
 * that come out. SetUp fixes the display size, device profile and gamma and binds an outer
 * framebuffer before it creates the targets, since the sizes depend on the first two and the
 * result lands in that framebuffer. DrawFrame then takes the path of a frame: begin the scene
 * target, draw, run both effect stages, compose. Other tests call the begin and compose steps
 * directly, or watch entries of the GL function table to count calls. TearDown restores the
 * process-wide settings.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "DeviceTestSupport.h"
#include "platform/DisplayMetrics.h"
#include "platform/EntryState.h"
#include "render/device/CVorInternalGL.h"
#include "render/device/RenderTargets.h"
#include "render/gles1/ImmediateMode.h"
#include "render/gles1/StateFrontEnd.h"
#include "render/textures/Texture.h"

namespace {

using GLTest::CallWatch;
using GLTest::PixelNear;
using GLTest::ReadPixel;
using Functions = OpenGLES::GLES2Functions;

constexpr int kDisplayWidth = 1024;
constexpr int kDisplayHeight = 768;

// The off-screen chain over a 1024 x 768 display, composed into an outer
// framebuffer of that size that the test binds, as a window would be.
class RenderTargetsTest : public DeviceTest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceTest::DeviceFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before any GL call is made.
        if (IsSkipped())
            return;
        GLRender::SetupDevice();
        // Kept as a whole copy, because tests write straight into the shared entry state; TearDown
        // copies it back.
        m_savedEntry = Zel::GetEntryState();
        Zel::GetEntryState().screenWidth = kDisplayWidth;
        Zel::GetEntryState().screenHeight = kDisplayHeight;
        Zel::SetDeviceProfile({Zel::DeviceKind::Desktop, 0, 1024, 768, 1.0});
        GLRender::SetCurrentGamma(1.0f);
        MakeOuterTarget();
        testing::internal::CaptureStdout();
        GLRender::CreateRenderTargets();
        m_creationOutput = testing::internal::GetCapturedStdout();
    }
    void TearDown() override
    {
        // The GL objects have to go while the context is still there, so the base TearDown comes
        // last.
        GLRender::ReleaseRenderTargets();
        GLRender::SetPostTexture(nullptr);
        OpenGLES::GLES2().BindFramebuffer(GL_FRAMEBUFFER, 0);
        OpenGLES::GLES2().DeleteFramebuffers(1, &m_outerFramebuffer);
        glDeleteTextures(1, &m_outerTexture);
        // Options such as disabled framebuffer effects or scan noise would otherwise carry over
        // into the next test.
        GLRender::ResetRenderOptionsForTest();
        GLRender::SetCurrentGamma(1.0f);
        Zel::ResetDeviceProfile();
        Zel::GetEntryState() = m_savedEntry;
        DeviceTest::DeviceFixture::TearDown();
    }

    void MakeOuterTarget()
    {
        glGenTextures(1, &m_outerTexture);
        glBindTexture(GL_TEXTURE_2D, m_outerTexture);
        // The null pointer asks for storage only; the texture is there to be drawn into.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kDisplayWidth, kDisplayHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        OpenGLES::GLES2().GenFramebuffers(1, &m_outerFramebuffer);
        OpenGLES::GLES2().BindFramebuffer(GL_FRAMEBUFFER, m_outerFramebuffer);
        OpenGLES::GLES2().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_outerTexture,
                                               0);
        SetViewportUnshifted(0, 0, kDisplayWidth, kDisplayHeight);
    }

    // A frame as the scene draws it: the scene target cleared to grey, a
    // rectangle in display pixels drawn over it, then composed.
    void DrawFrame(int grey, int left = 0, int bottom = 0, int right = 0, int top = 0)
    {
        // Set before the target is begun, because beginning it clears with the colour in force.
        // The grey is given in 0 to 255 and divided down, so 64 should read back as 64.
        glClearColor(grey / 255.0f, grey / 255.0f, grey / 255.0f, 1.0f);
        GLRender::BeginPostEffectTarget(true);
        // The camera's viewport: the display.
        SetViewportUnshifted(0, 0, Zel::GetEntryState().screenWidth, Zel::GetEntryState().screenHeight);
        // The default rectangle is empty, so DrawFrame(64) gives a frame of plain grey with no
        // geometry at all.
        if (right > left) {
            // Maps vertex coordinates to display pixels, so the corners passed in can be compared
            // directly with the ReadPixel positions.
            GLRender::Begin2D();
            glDisable(GL_TEXTURE_2D);
            glDisable(GL_BLEND);
            glBegin(GL_QUADS);
            glColor4f(1, 1, 1, 1);
            glVertex3f(static_cast<float>(left), static_cast<float>(bottom), 0);
            glVertex3f(static_cast<float>(right), static_cast<float>(bottom), 0);
            glVertex3f(static_cast<float>(right), static_cast<float>(top), 0);
            glVertex3f(static_cast<float>(left), static_cast<float>(top), 0);
            glEnd();
            GLRender::End2D();
        }
        // Both stages work on the finished scene and must run before the composite, which puts
        // their result into the outer framebuffer.
        GLRender::RunPostEffects(31);
        GLRender::RunPostEffectsStage2(31);
        GLRender::CompositePostEffects(true);
    }

    // A white square on black: white inside, a halo just outside its edges
    // from the bloom, nothing 100 pixels off.
    void DrawWhiteSquareAndExpectItsHalo()
    {
        // The square covers x 400 to 624 and y 300 to 468. The samples are its centre, points 3
        // pixels outside the left edge (397) and the top edge (471), and points 100 pixels outside
        // the same edges (300 and 568), where the bloom must have faded out.
        DrawFrame(0, 400, 300, 624, 468);
        EXPECT_TRUE(PixelNear(ReadPixel(512, 384), {255, 255, 255, 255}, 2));
        const GLTest::Pixel halo = ReadPixel(397, 384);
        EXPECT_GT(halo[0], 30) << "just outside the left edge";
        // Equal channels show that the bloom adds no tint of its own.
        EXPECT_EQ(halo[0], halo[1]);
        EXPECT_GT(ReadPixel(512, 471)[0], 30) << "just above the top edge";
        EXPECT_TRUE(PixelNear(ReadPixel(300, 384), {0, 0, 0, 255}, 1)) << "100 pixels off";
        EXPECT_TRUE(PixelNear(ReadPixel(512, 568), {0, 0, 0, 255}, 1));
    }

    GLuint BoundFramebuffer()
    {
        GLint name = 0;
        OpenGLES::GLES2().GetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
        return static_cast<GLuint>(name);
    }

    // The registers lie in one flat array, four floats each, so register 1 starts at float 4. The
    // pointer looks into the live state, so later drawing can change what it shows.
    const float* FragmentRegister(int index) { return &OpenGLES::GetStateFrontEnd().fragmentRegisters[4 * index]; }

    Zel::EntryState m_savedEntry;
    GLuint m_outerTexture = 0;
    GLuint m_outerFramebuffer = 0;
    std::string m_creationOutput;
};

TEST_F(RenderTargetsTest, TargetSizesFollowTheScreenClass)
{
    struct Case {
        const char* name;
        Zel::DeviceProfile profile;
        int width, height, halfWidth, halfHeight;
    };
    // The tablet's targets are the display size times 1.4 with the fraction dropped, 1433 x 1075,
    // and halving drops it again: 716.5 becomes 716 and 537.5 becomes 537. The phone has the same
    // pixel scale of 2.0 but keeps the plain display size, as the scaling is for tablets only.
    const Case cases[] = {
        {"desktop", {Zel::DeviceKind::Desktop, 0, 1024, 768, 1.0}, 1024, 768, 512, 384},
        {"high-resolution tablet", {Zel::DeviceKind::Tablet, 0, 1024, 768, 2.0}, 1433, 1075, 716, 537},
        {"high-resolution phone", {Zel::DeviceKind::Phone, 0, 568, 600, 2.0}, 1024, 768, 512, 384},
    };
    for (const Case& c : cases) {
        // The profile is read when the targets are made, so it has to be in place before they are
        // created again.
        Zel::SetDeviceProfile(c.profile);
        // An incomplete target is reported on standard output, so empty output means that nothing
        // was wrong with any of them.
        testing::internal::CaptureStdout();
        GLRender::CreateRenderTargets();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.name << ": a complete target is not reported";
        const GLRender::OffscreenTarget* scene = GLRender::GetSceneTarget();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->width, c.width) << c.name;
        EXPECT_EQ(scene->height, c.height) << c.name;
        for (int half = 0; half < 2; ++half) {
            EXPECT_EQ(GLRender::GetHalfTarget(half)->width, c.halfWidth) << c.name;
            EXPECT_EQ(GLRender::GetHalfTarget(half)->height, c.halfHeight) << c.name;
        }
        EXPECT_EQ(BoundFramebuffer(), m_outerFramebuffer) << "the outer binding is back";
    }
}

TEST_F(RenderTargetsTest, BeginKeepsTheClearColourAndTheSceneTargetHasStencil)
{
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    // Depth 0.5 and stencil 9 differ from the 1 and 0 that beginning the scene sets, so the checks
    // below can tell its values from leftovers. The clear colour is the one value that must come
    // through unchanged.
    glClearDepth(0.5);
    glClearStencil(9);
    GLRender::BeginOffscreenScene(true);
    EXPECT_EQ(BoundFramebuffer(), GLRender::GetSceneTarget()->framebuffer);
    GLfloat colour[4] = {};
    OpenGLES::GLES2().GetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.25f);
    EXPECT_FLOAT_EQ(colour[2], 0.75f);
    GLfloat depth = 0;
    OpenGLES::GLES2().GetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
    EXPECT_FLOAT_EQ(depth, 1.0f);
    GLint stencil = -1;
    OpenGLES::GLES2().GetIntegerv(GL_STENCIL_CLEAR_VALUE, &stencil);
    EXPECT_EQ(stencil, 0);
    GLint stencilBits = 0;
    OpenGLES::GLES2().GetIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_EQ(stencilBits, 8);
    // The colour in bytes: 0.25 x 255 is 63.75, read as 64; 0.5 gives 128 and 0.75 gives 191.
    EXPECT_TRUE(PixelNear(ReadPixel(10, 10), {64, 128, 191, 255}, 1)) << "cleared with the colour in force";
    GLRender::ComposeOffscreenScene(true);
    EXPECT_EQ(BoundFramebuffer(), m_outerFramebuffer);
}

TEST_F(RenderTargetsTest, InactiveFramesBindClearAndDrawNothing)
{
    CallWatch<&Functions::BindFramebuffer> binds;
    CallWatch<&Functions::Clear> clears;
    CallWatch<&Functions::DrawArrays> draws;
    GLRender::BeginOffscreenScene(false);
    GLRender::ComposeOffscreenScene(false);
    // None of the counts can be negative, so a sum of zero means that each of them is zero.
    EXPECT_EQ(binds.count() + clears.count() + draws.count(), 0);
}

TEST_F(RenderTargetsTest, RegistersCarryTheScreenEffectSettings)
{
    Zel::GetEntryState().screenWidth = 1136;
    GLRender::SetColourModulation(1.0f, 0.5f, 0.25f, 0.25f);
    struct Case {
        bool saturationOn;
        bool scanNoise;
        float gamma;
        float sentSaturation, sentNoise, sentGamma, storedGamma;
    };
    // The gamma sent lies halfway between 1 and the one set: 1.01 gives 1.005 and 0.97 gives
    // 0.985. Read back, 1.01 has become 1.0 while 0.97 stays. With saturation off its register
    // value is 0 whatever the modulation's fourth value, and with scan noise off the noise is 0.3
    // instead of 1.
    const Case cases[] = {
        {false, false, 1.01f, 0.0f, 0.3f, 1.005f, 1.0f},
        {true, true, 0.97f, 0.75f, 1.0f, 0.985f, 0.97f},
    };
    for (const Case& c : cases) {
        c.saturationOn ? GLRender::EnableSaturationEffect() : GLRender::DisableSaturationEffect();
        c.scanNoise ? GLRender::EnableScanNoise() : GLRender::DisableScanNoise();
        GLRender::SetCurrentGamma(c.gamma);
        GLRender::BeginOffscreenScene(true);
        GLRender::ComposeOffscreenScene(true);
        // Read only after composing, when the registers hold the values that the composite was
        // drawn with.
        const float* modulation = FragmentRegister(0);
        EXPECT_FLOAT_EQ(modulation[1], 0.5f);
        EXPECT_FLOAT_EQ(modulation[3], c.sentSaturation);
        const float* composite = FragmentRegister(1);
        EXPECT_FLOAT_EQ(composite[0], c.sentNoise);
        EXPECT_FLOAT_EQ(composite[1], 1.9f / 568.0f) << "t = 1 / (1136 / 2)";
        EXPECT_FLOAT_EQ(composite[2], c.sentGamma);
        EXPECT_FLOAT_EQ(composite[3], 3.0f);
        EXPECT_FLOAT_EQ(GLRender::GetCurrentGamma(), c.storedGamma);
    }
}

TEST_F(RenderTargetsTest, NeutralGreyBelowTheBloomThresholdComposesUnchanged)
{
    DrawFrame(64);
    EXPECT_EQ(BoundFramebuffer(), m_outerFramebuffer);
    // Two points near opposite corners and one in the middle, so a composite that is shifted or
    // too small shows up as well as a wrong colour.
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{512, 384}, std::pair{1000, 700}})
        EXPECT_TRUE(PixelNear(ReadPixel(x, y), {64, 64, 64, 255}, 3)) << x << ", " << y;
}

TEST_F(RenderTargetsTest, AWhiteSquareGainsAHaloJustOutsideItsEdge)
{
    // Without a film-noise texture unit 1 stays off and the fixed-function
    // bloom quad shows the bloom.
    GLRender::SetPostTexture(nullptr);
    DrawWhiteSquareAndExpectItsHalo();
}

TEST_F(RenderTargetsTest, ASmallerDisplayComposesThePartOfTheTargetItDrew)
{
    // Only the display shrinks; the targets keep the 1024 x 768 they were given in SetUp. The
    // composite must therefore take just the 800 x 600 part that was drawn, or the square would
    // land in the wrong place.
    Zel::GetEntryState().screenWidth = 800;
    Zel::GetEntryState().screenHeight = 600;
    DrawFrame(0, 350, 250, 450, 350);
    EXPECT_TRUE(PixelNear(ReadPixel(400, 300), {255, 255, 255, 255}, 2)) << "where the scene drew it";
    EXPECT_TRUE(PixelNear(ReadPixel(400, 400), {0, 0, 0, 255}, 1));
    // Alpha tells the two blacks apart: composed black has alpha 255, while a pixel the composite
    // did not touch still has 0.
    EXPECT_TRUE(PixelNear(ReadPixel(900, 300), {0, 0, 0, 0}, 1)) << "nothing past the display";
}

TEST_F(RenderTargetsTest, AWhiteFilmNoiseTextureChangesNothing)
{
    GLuint white = 0;
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    // Multiplying by white changes nothing, so the path with a film-noise texture must give the
    // same square and halo as the one without.
    const GLubyte texel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    CVorTextureBasic filmNoise("rt_filmwhite", nullptr);
    // Gives the texture its GL name directly, so nothing has to be loaded for it.
    filmNoise.currentGLName = white;

    GLRender::SetPostTexture(&filmNoise);
    DrawWhiteSquareAndExpectItsHalo();
    // The device was given a pointer to a local object, so it is taken away before that object
    // ends and before its GL texture is deleted.
    GLRender::SetPostTexture(nullptr);
    glDeleteTextures(1, &white);
}

TEST_F(RenderTargetsTest, RedModulationLeavesRedOnly)
{
    GLRender::SetColourModulation(1.0f, 0.0f, 0.0f, 0.0f);
    DrawFrame(128);
    EXPECT_TRUE(PixelNear(ReadPixel(512, 384), {128, 0, 0, 255}, 3));
}

TEST_F(RenderTargetsTest, WithoutUsableTargetsFramesDrawStraightIntoTheWindow)
{
    // The switch takes effect when the targets are next created, so the ones from SetUp are
    // replaced by none.
    GLRender::DisableFrameBufferEffects();
    GLRender::CreateRenderTargets();
    EXPECT_EQ(GLRender::GetSceneTarget(), nullptr);
    EXPECT_FALSE(GLRender::HasUsableRenderTargets());
    // Starts after the creation, so only binds made by the frame itself are counted.
    CallWatch<&Functions::BindFramebuffer> binds;
    DrawFrame(64, 0, 0, 100, 100);
    EXPECT_EQ(binds.count(), 0);
    EXPECT_TRUE(PixelNear(ReadPixel(50, 50), {255, 255, 255, 255}, 1)) << "drawn into the bound framebuffer";
}

TEST_F(RenderTargetsTest, ANewWindowLetsTheEarlierTargetsGo)
{
    // A copy, not a pointer: the names are needed after the target they belonged to has been let
    // go.
    const GLRender::OffscreenTarget earlier = *GLRender::GetSceneTarget();
    testing::internal::CaptureStdout();
    GLRender::CreateRenderTargets();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(GLRender::HasUsableRenderTargets());
    // Neither leaked nor still in use once the new ones go too.
    GLRender::ReleaseRenderTargets();
    // GL answers false for a name that has been deleted, so these queries show that all three
    // objects are gone.
    EXPECT_FALSE(OpenGLES::GLES2().IsFramebuffer(earlier.framebuffer));
    EXPECT_FALSE(OpenGLES::GLES2().IsTexture(earlier.colourTexture));
    EXPECT_FALSE(OpenGLES::GLES2().IsRenderbuffer(earlier.depthStencil));
}

// The driver without the packed depth and stencil format.
const GLubyte* ExtensionsWithoutPackedDepthStencil(GLenum name)
{
    // Static, because the caller goes on reading the string after the function has returned.
    static const GLubyte kNone[] = "GL_OES_rgb8_rgba8";
    return name == GL_EXTENSIONS ? kNone : CallWatch<&Functions::GetString>::s_original(name);
}

TEST_F(RenderTargetsTest, WithoutThePackedFormatDepthAndStencilAreSeparateBuffers)
{
    // Has to come before the replacement below, which passes every name but GL_EXTENSIONS on to
    // the function this watch saved.
    CallWatch<&Functions::GetString> watch;
    OpenGLES::GLES2().GetString = &ExtensionsWithoutPackedDepthStencil;
    testing::internal::CaptureStdout();
    // The extension text matters when the targets are created, so they are made anew under the
    // shortened list.
    GLRender::CreateRenderTargets();
    const std::string output = testing::internal::GetCapturedStdout();
    const GLRender::OffscreenTarget* scene = GLRender::GetSceneTarget();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->stencil, 0u);
    // With the packed format one buffer serves both uses; here the stencil must have a buffer of
    // its own.
    EXPECT_NE(scene->stencil, scene->depthStencil);
    if (!scene->complete) {
        // A driver that takes no separate stencil buffer: frames draw
        // straight into the window.
        EXPECT_FALSE(GLRender::HasUsableRenderTargets());
        return;
    }
    GLRender::BeginOffscreenScene(true);
    GLint stencilBits = 0;
    OpenGLES::GLES2().GetIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_EQ(stencilBits, 8);
    GLRender::ComposeOffscreenScene(true);
}

} // namespace
