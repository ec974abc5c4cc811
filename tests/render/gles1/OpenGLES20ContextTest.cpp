/*
 * Checks which calls the emulation passes on to GL, which it swallows and which it answers itself.
 * Calls named gl go to the emulation, while calls through GLES2() use the table of GL functions,
 * where CallWatch counts them. Several tests read GetError at the end, because they provoke GL
 * errors on purpose or may do so.
 */
#include <vector>

#include "GLTestContext.h"

namespace {

using namespace OpenGLES::OpenGLES2;
using GLTest::CallWatch;
using GLTest::GLES1Test;
using Functions = OpenGLES::GLES2Functions;
using OpenGLES20ContextTest = GLES1Test;

// Large enough to cover the whole clip square, since its corners reach x = 3 and y = 3.
const GLfloat kTriangle[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
const GLushort kIndices[] = {0, 1, 2};

// GL answers the texture binding for the active unit only, so unit 0 is made active for the query
// and the former unit is put back. Going through the function table keeps this switch out of the
// emulation's own calls.
GLint BoundTextureOfUnit0()
{
    GLint active = 0;
    OpenGLES::GLES2().GetIntegerv(GL_ACTIVE_TEXTURE, &active);
    OpenGLES::GLES2().ActiveTexture(GL_TEXTURE0);
    GLint bound = 0;
    OpenGLES::GLES2().GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    OpenGLES::GLES2().ActiveTexture(static_cast<GLenum>(active));
    return bound;
}

TEST_F(OpenGLES20ContextTest, BlendFactorsReachGLOnlyWhenTheyChange)
{
    // Repeating a pair must not reach GL again, so the count stays at 1 until a different pair is
    // set.
    CallWatch<&Functions::BlendFunc> blend;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(blend.count(), 1);
    // The separate form passes and leaves the cached pair as it was.
    Context().glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(blend.count(), 1);
    glBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_EQ(blend.count(), 2);
}

TEST_F(OpenGLES20ContextTest, AttributeArrayEnablesReachGLOnlyWhenTheyChange)
{
    CallWatch<&Functions::EnableVertexAttribArray> enables;
    CallWatch<&Functions::DisableVertexAttribArray> disables;
    glEnableVertexAttribArray(3);
    glEnableVertexAttribArray(3);
    glDisableVertexAttribArray(3);
    glDisableVertexAttribArray(3);
    EXPECT_EQ(enables.count(), 1);
    EXPECT_EQ(disables.count(), 1);
    // Beyond the mirrored indices the call goes to GL, which judges it.
    glEnableVertexAttribArray(300);
    EXPECT_EQ(enables.count(), 2);
    // Takes away the error that an index past GL's attribute limit raises.
    OpenGLES::GLES2().GetError();
}

TEST_F(OpenGLES20ContextTest, TheWhiteTextureStandsInOnUnit0WhenNoTextureIsOn)
{
    CallWatch<&Functions::GenTextures> generated;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, kTriangle);
    // Unit 1 is active during the draws, to show that binding the white texture on unit 0 does not
    // leave unit 0 active.
    glActiveTexture(GL_TEXTURE1);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Two draws but one texture: it is made on first need and then reused.
    EXPECT_EQ(generated.count(), 1);
    const GLint white = BoundTextureOfUnit0();
    EXPECT_NE(white, 0);
    GLint active = 0;
    OpenGLES::GLES2().GetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, static_cast<GLint>(GL_TEXTURE1));
    // The BindTexture call in the loop below acts on the active unit, so that must be unit 0
    // again.
    glActiveTexture(GL_TEXTURE0);

    // A caller's own program: glDrawElements binds the white texture,
    // glDrawArrays does not.
    const GLuint program = OpenGLES::GLES2().CreateProgram();
    // The program has no shaders and is never linked, so GL raises errors here; only the texture
    // binding and the remembered program matter.
    glUseProgram(program);
    struct Case {
        const char* name;
        bool elements;
        GLint expected;
    };
    for (const Case c : {Case{"arrays", false, 0}, Case{"elements", true, white}}) {
        // Unbinds the texture before each case, so a nonzero binding afterwards can come only from
        // the draw.
        OpenGLES::GLES2().BindTexture(GL_TEXTURE_2D, 0);
        if (c.elements)
            glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, kIndices);
        else
            glDrawArrays(GL_TRIANGLES, 0, 3);
        EXPECT_EQ(BoundTextureOfUnit0(), c.expected) << c.name;
        EXPECT_EQ(Context().currentProgram(), static_cast<int>(program)) << c.name;
    }
    glUseProgram(0);
    OpenGLES::GLES2().DeleteProgram(program);
    OpenGLES::GLES2().GetError();
}

TEST_F(OpenGLES20ContextTest, QueriesTheEmulationAnswers)
{
    GLfloat colour[4] = {};
    glColor4f(0.5f, 0.25f, 0, 1);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(std::vector<GLfloat>(colour, colour + 4), (std::vector<GLfloat>{0.5f, 0.25f, 0, 1}));

    glTranslatef(1, 2, 3);
    GLfloat matrix[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    // Elements 12 and 14 hold the x and z of the translation.
    EXPECT_EQ(matrix[12], 1.0f);
    EXPECT_EQ(matrix[14], 3.0f);

    // The engine's fog and alpha-test enables reach the emulation too.
    glDisable(GL_FOG);
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    glEnable(GL_FOG);
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    glDisable(GL_FOG);
    glEnable(GL_ALPHA_TEST);
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    glDisable(GL_ALPHA_TEST);

    // Capabilities ES 2.0 keeps are its own.
    glEnable(GL_BLEND);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    glDisable(GL_BLEND);
}

TEST_F(OpenGLES20ContextTest, TextureUnitsBeyondTheFlagsChangeNothing)
{
    // The flags checked below are addressed as a base index plus the unit, so an unchecked unit 20
    // would land on another uniform's entry.
    glActiveTexture(GL_TEXTURE0 + 20);
    glEnable(GL_TEXTURE_2D);
    glMatrixMode(GL_TEXTURE);
    glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_MODELVIEW);
    for (int unit = 0; unit < 3; ++unit) {
        EXPECT_EQ(State().uniform(kTexture0Enabled + unit).stateValue(), 0);
        EXPECT_EQ(State().uniform(kTexture0MatrixEnabled + unit).stateValue(), 0);
    }
    OpenGLES::GLES2().GetError();
}

} // namespace
