#include <functional>
#include <vector>

#include "GLTestContext.h"

namespace {

using GLTest::GLES1Test;
using GLTest::Pixel;
using GLTest::PixelNear;
using GLTest::ReadPixel;

constexpr int kTolerance = 3;
constexpr int kLeft = GLTest::kWindowSize / 4;
constexpr int kRight = 3 * GLTest::kWindowSize / 4;
constexpr int kMiddle = GLTest::kWindowSize / 2;

// A window-filling quad at eye depth 0.5, with texture coordinates from
// (0, 0) at the bottom left to (1, 1) at the top right.
const GLfloat kPositions[] = {-1, -1, -0.5f, 1, -1, -0.5f, 1, 1, -0.5f, -1, 1, -0.5f};
const GLfloat kNormals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
const GLfloat kTexCoords[] = {0, 0, 1, 0, 1, 1, 0, 1};

// A 2 by 1 texture, drawn texel by texel: left texel, right texel.
GLuint MakeTexture(const std::array<std::uint8_t, 8>& texels)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    return texture;
}

void DrawQuadFromArrays(const GLfloat* colours = nullptr, GLint colourSize = 4)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, kPositions);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, kNormals);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, kTexCoords);
    if (colours) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(colourSize, GL_FLOAT, 0, colours);
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
    }
    glDrawArrays(GL_QUADS, 0, 4);
}

void DrawQuadImmediately()
{
    glBegin(GL_QUADS);
    for (int vertex = 0; vertex < 4; ++vertex) {
        glNormal3fv(&kNormals[3 * vertex]);
        glTexCoord2f(kTexCoords[2 * vertex], kTexCoords[2 * vertex + 1]);
        glVertex3fv(&kPositions[3 * vertex]);
    }
    glEnd();
}

// A window-filling quad with one normal for all its vertices.
void DrawQuadWithNormal(const GLfloat* normal)
{
    glBegin(GL_QUADS);
    for (int vertex = 0; vertex < 4; ++vertex) {
        glNormal3fv(normal);
        glVertex3fv(&kPositions[3 * vertex]);
    }
    glEnd();
}

// A fresh context, cleared, lit only by light 0 (from the eye's +z) on a
// material of the given diffuse colour without ambient light.
void StartLitContext(const GLfloat* diffuse)
{
    const GLfloat black[] = {0, 0, 0, 1};
    CreateGLESContext();
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
}

using PerStateRenderTest = GLTest::PerStateGLES1Test;

TEST_F(PerStateRenderTest, ALitFoggedTexturedAlphaTestedQuad)
{
    // Lit by light 0 straight on: half the diffuse material. Textured with
    // (1, 0.5, 0) modulated; fogged a quarter towards blue at eye distance
    // 0.5 of a linear range 0-2; the right texel's alpha 0 fails the test.
    const GLfloat diffuse[] = {0.5f, 0.5f, 0.5f, 1};
    const GLfloat fogColour[] = {0, 0, 1, 1};
    const Pixel lit = {96, 48, 64, 255};
    const Pixel cleared = {0, 0, 0, 0};
    const struct {
        const char* name;
        std::function<void()> draw;
    } paths[] = {{"vertex arrays", [] { DrawQuadFromArrays(); }}, {"glBegin and glEnd", DrawQuadImmediately}};
    for (const auto& path : paths) {
        StartLitContext(diffuse);
        const GLuint texture = MakeTexture({255, 128, 0, 255, 255, 128, 0, 0});
        glEnable(GL_TEXTURE_2D);
        // Through the engine's own entry points, which keep a record for
        // the shader set and must still reach the emulation.
        glEnable(GL_FOG);
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_START, 0);
        glFogf(GL_FOG_END, 2);
        glFogfv(GL_FOG_COLOR, fogColour);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.5f);

        path.draw();
        EXPECT_TRUE(PixelNear(ReadPixel(kLeft, kMiddle), lit, kTolerance)) << path.name;
        EXPECT_TRUE(PixelNear(ReadPixel(kRight, kMiddle), cleared, 0)) << path.name;
        glDeleteTextures(1, &texture);
    }
}

// Without a colour array every vertex takes the current colour, which a new
// context starts at white; blending sees its alpha.
void CheckTheCurrentColourColoursVertices()
{
    const GLfloat red[] = {1, 0, 0, 1};
    const struct {
        const char* name;
        std::function<void()> draw;
        Pixel expected;
    } cases[] = {
        {"a new context draws white", DrawQuadImmediately, {255, 255, 255, 255}},
        {"an array draw reads the current colour",
         [] {
             glColor4f(0, 1, 0, 1);
             DrawQuadFromArrays();
         },
         {0, 255, 0, 255}},
        {"a half-faded draw over red blends",
         [&red] {
             glClearColor(red[0], red[1], red[2], red[3]);
             glClear(GL_COLOR_BUFFER_BIT);
             glEnable(GL_BLEND);
             glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
             glColor4f(0, 0, 1, 0.5f);
             DrawQuadFromArrays();
         },
         {128, 0, 128, 191}},
    };
    for (const auto& c : cases) {
        CreateGLESContext();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        c.draw();
        EXPECT_TRUE(PixelNear(ReadPixel(kLeft, kMiddle), c.expected, kTolerance)) << c.name;
        glDisable(GL_BLEND);
    }
}

TEST_F(PerStateRenderTest, TheCurrentColourColoursVertices)
{
    CheckTheCurrentColourColoursVertices();
}

// Lit by light 0 from the eye's +z with a white diffuse material and no
// ambient light, the colour is the cosine between the light and the normal
// as the modelview turns it: by its cofactor matrix (the inverse transpose
// times the determinant), then rescaled by the length of that matrix's
// first row under GL_RESCALE_NORMAL, or made unit length under GL_NORMALIZE.
TEST_F(PerStateRenderTest, NormalsTurnWithTheModelview)
{
    const GLfloat white[] = {1, 1, 1, 1};
    const GLfloat slanted[] = {1, 0, 1};
    const GLfloat unit[] = {0.6f, 0, 0.8f};
    // x' = x + y: a shear, whose normal matrix is not symmetric.
    const GLfloat shear[] = {1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    struct Case {
        const char* name;
        std::function<void()> transform;
        GLenum normalCap;
        const GLfloat* normal;
        int expected;
    };
    const Case cases[] = {
        // (1, 0, 1) turns to (1, 0, 2): cosine 2 / sqrt 5. The modelview
        // itself would give (2, 0, 1), cosine 1 / sqrt 5.
        {"non-uniform scale", [] { glScalef(2, 1, 1); }, GL_NORMALIZE, slanted, 228},
        // (1, 0, 1) turns to (1, -1, 1): cosine 1 / sqrt 3. The transpose
        // would leave it (1, 0, 1), cosine 1 / sqrt 2.
        {"shear", [&shear] { glMultMatrixf(shear); }, GL_NORMALIZE, slanted, 147},
        // A scale of 0.5 gives normals a quarter long; rescaling by the
        // first row's length makes the unit normal (0.6, 0, 0.8) whole
        // again: cosine 0.8 (a normal too long would saturate).
        {"uniform scale, rescaled", [] { glScalef(0.5f, 0.5f, 0.5f); }, GL_RESCALE_NORMAL, unit, 204},
        {"uniform scale, not rescaled", [] { glScalef(0.5f, 0.5f, 0.5f); }, 0, unit, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLitContext(white);
        if (c.normalCap != 0)
            Context().glEnable(c.normalCap);
        glMatrixMode(GL_MODELVIEW);
        c.transform();
        DrawQuadWithNormal(c.normal);
        EXPECT_TRUE(PixelNear(ReadPixel(kMiddle, kMiddle), {c.expected, c.expected, c.expected, 255}, kTolerance));
    }
}

TEST_F(PerStateRenderTest, AClipPlaneDropsWhatLiesBehindIt)
{
    const GLfloat keepRight[] = {1, 0, 0, 0};
    const GLfloat colours[] = {1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1};
    Context().glClipPlanef(GL_CLIP_PLANE0, keepRight);
    Context().glEnable(GL_CLIP_PLANE0);
    DrawQuadFromArrays(colours);
    EXPECT_TRUE(PixelNear(ReadPixel(kLeft, kMiddle), {0, 0, 0, 0}, 0));
    EXPECT_TRUE(PixelNear(ReadPixel(kRight, kMiddle), {255, 255, 0, 255}, 0));
}

using UberRenderTest = GLES1Test;

TEST_F(UberRenderTest, TextureEnvironmentModes)
{
    // Vertex colour (0.5, 0.5, 0.5, 0.5), texel (1, 0.5, 0, 0.5), constant
    // colour blue.
    const GLfloat colours[] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                               0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    const GLfloat blue[] = {0, 0, 1, 1};
    struct Case {
        const char* name;
        std::function<void()> setUp;
        Pixel expected;
    };
    const Case cases[] = {
        {"modulate", [] {}, {128, 64, 0, 64}},
        {"replace", [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE); }, {255, 128, 0, 128}},
        {"add", [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD); }, {255, 255, 128, 64}},
        {"decal", [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL); }, {191, 128, 64, 128}},
        {"blend", [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND); }, {0, 64, 128, 64}},
        {"combine adds the texture to the colour, alpha from the texture",
         [] {
             glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
             glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_ADD);
             glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
         },
         {255, 255, 128, 128}},
        {"blur of a texture without mipmaps modulates",
         [] {
             glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLUR);
             OpenGLES::OpenGLES2::GetCurrentContext()->glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_BLUR_AMOUNT, 2.0f);
         },
         {128, 64, 0, 64}},
    };
    for (const Case& c : cases) {
        CreateGLESContext();
        glClear(GL_COLOR_BUFFER_BIT);
        const GLuint texture = MakeTexture({255, 128, 0, 128, 255, 128, 0, 128});
        glEnable(GL_TEXTURE_2D);
        Context().glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, blue);
        c.setUp();
        DrawQuadFromArrays(colours);
        EXPECT_TRUE(PixelNear(ReadPixel(kLeft, kMiddle), c.expected, kTolerance)) << c.name;
        glDeleteTextures(1, &texture);
    }
}

TEST_F(UberRenderTest, TheCurrentColourColoursVertices)
{
    CheckTheCurrentColourColoursVertices();
}

TEST_F(UberRenderTest, ThreeComponentColoursAndTheTextureMatrix)
{
    const GLfloat colours[] = {1, 0.5f, 0, 1, 0.5f, 0, 1, 0.5f, 0, 1, 0.5f, 0};
    DrawQuadFromArrays(colours, 3);
    EXPECT_TRUE(PixelNear(ReadPixel(kLeft, kMiddle), {255, 128, 0, 255}, kTolerance));

    // Half a texture to the right: the left of the quad shows the right
    // texel.
    const GLuint texture = MakeTexture({255, 0, 0, 255, 0, 255, 0, 255});
    glEnable(GL_TEXTURE_2D);
    glMatrixMode(GL_TEXTURE);
    glTranslatef(0.5f, 0, 0);
    glMatrixMode(GL_MODELVIEW);
    DrawQuadFromArrays();
    EXPECT_TRUE(PixelNear(ReadPixel(kLeft, kMiddle), {0, 255, 0, 255}, kTolerance));
    glDeleteTextures(1, &texture);
}

} // namespace
