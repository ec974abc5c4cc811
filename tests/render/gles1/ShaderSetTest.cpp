/*
 * Tests the shader set: programs chosen by number through glBindProgramARB and fed by numbered
 * vertex program registers. A bind turns the number and the current state into a set of flags,
 * which picks the files and the defines. A draw then sends the register blocks that have changed
 * and uses the program, or the emulation if the program failed to build. Most tests set registers
 * and state, bind, draw a quad and read pixels. The fixture's neutral registers let each test set
 * only what it is about.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GLTestContext.h"
#include "platform/DeviceServices.h"

namespace {

using GLTest::CallWatch;
using GLTest::PixelNear;
using GLTest::ReadPixel;
using OpenGLES::GetStateFrontEnd;
using Functions = OpenGLES::GLES2Functions;

// Gives each test a neutral scene: identity transforms, no culling or depth test, dark lights and
// a white texture. The arrays for the quad are members, because client pointers are read at draw
// time and must still be valid then.
class ShaderSetTest : public GLTest::GLES1Test {
protected:
    void SetUp() override
    {
        GLTest::GLES1Test::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        // Camera rows of the identity transform, dark lights, neutral
        // material.
        const GLfloat identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        // The rows run downwards from register 92, so row 0 is in 92 and row 3 in 89.
        for (int row = 0; row < 4; ++row)
            glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 92 - row, identity[row][0], identity[row][1],
                                       identity[row][2], identity[row][3]);
        for (int light = 0; light < 3; ++light) {
            // Each light takes five registers counted down from u: 87 to 83, 82 to 78 and 77 to
            // 73. Together they fill 73 to 87 without a gap.
            const GLuint u = 87 - 5 * light;
            glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, u, 0, 0, 0, 0);
            glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, u - 1, 0, 0, 0, 1);
            glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, u - 2, 0, 0, 0, 1);
            glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, u - 3, 0, 0, 0, 1);
            glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, u - 4, 1, 1, 1, 1);
        }
        glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 93, 0, 0, 0, 0);
        glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 94, 1, 1, 1, 1);
        glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 95, 1, 1, 1, 1);
        // A white texture on unit 0.
        glGenTextures(1, &m_white);
        glBindTexture(GL_TEXTURE_2D, m_white);
        const GLubyte white[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // The default minifying filter needs mipmaps. With this single level the texture would be
        // incomplete and would not sample as white.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    void TearDown() override
    {
        // Unbinds the program, so the tear-down does not run with one of the shader set's programs
        // bound.
        glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 0);
        glDeleteTextures(1, &m_white);
        // Needed for tests that point the bundle folder elsewhere and leave it so.
        Zel::SetBundleResourceFolder(GLTest::ShaderFolder());
        GLTest::GLES1Test::TearDown();
    }

    // A quad over the given x range, normals towards +z, with one colour.
    void DrawQuad(float left, float right, const GLubyte* colour = nullptr)
    {
        // The corners run around the quad, as the triangle fan below requires.
        m_positions = {left, -1, 0, right, -1, 0, right, 1, 0, left, 1, 0};
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, m_positions.data());
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, kNormals);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, kTexCoords);
        if (colour) {
            // Repeats the four bytes for each of the four corners, so the quad has one flat
            // colour.
            for (int vertex = 0; vertex < 4; ++vertex)
                std::copy(colour, colour + 4, m_colours.begin() + 4 * vertex);
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, m_colours.data());
        } else {
            // Without this a quad with no colour would still read the colours of the quad before
            // it.
            glDisableClientState(GL_COLOR_ARRAY);
        }
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    }

    static constexpr GLfloat kNormals[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    static constexpr GLfloat kTexCoords[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    std::array<GLfloat, 12> m_positions{};
    std::array<GLubyte, 16> m_colours{};
    GLuint m_white = 0;
};

TEST_F(ShaderSetTest, ProgramNumbersBecomeFlagSetsDefinesAndFiles)
{
    // 0x68 is 0x40 + 0x20 + 0x08, and accordingly three of the six defines below are 1.
    EXPECT_EQ(OpenGLES::ShaderSetFlagsForProgram(43, false, true), 0x68u);
    EXPECT_EQ(OpenGLES::ShaderSetDefines(0x68), "#define USE_SKIN 0\n#define USE_ALPHATEST 1\n#define USE_LIGHTMAP 0\n"
                                                "#define USE_FLAT_CUBEMAP 1\n#define USE_CUBEMAP 1\n"
                                                "#define USE_BUMPMAP 0\n");
    EXPECT_STREQ(OpenGLES::ShaderSetVertexFile(0x68), "zerun.vert");
    EXPECT_STREQ(OpenGLES::ShaderSetFragmentFile(0x68), "zerun.frag");
    // Here the first argument is on and bit 0x01 appears; above, the second was on and bit 0x20
    // appeared.
    EXPECT_EQ(OpenGLES::ShaderSetFlagsForProgram(41, true, false), 0x81u);
    EXPECT_STREQ(OpenGLES::ShaderSetVertexFile(0x81), "zerunbloom.vert");
    // 0x90 is 0x80 + 0x10. The bloom file wins over the zerunpost1 file that 0x10 picks alone.
    EXPECT_STREQ(OpenGLES::ShaderSetFragmentFile(0x90), "zerunbloom.frag");
    EXPECT_STREQ(OpenGLES::ShaderSetFragmentFile(0x10), "zerunpost1.frag");

    testing::internal::CaptureStdout();
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 38);
    const OpenGLES::ShaderSetProgram* plain = GetStateFrontEnd().currentProgram;
    // An unknown number prints an error, keeps the program bound before it and adds nothing to the
    // list.
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 5);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("ERROR SHADER"), std::string::npos);
    EXPECT_EQ(GetStateFrontEnd().currentProgram, plain);
    EXPECT_EQ(GetStateFrontEnd().programs.size(), 1u);
}

TEST_F(ShaderSetTest, EveryReachableFlagSetLinks)
{
    testing::internal::CaptureStdout();
    // Nine variants times four combinations of the extra bits 0x01 and 0x20 give 36 programs, each
    // compiled and linked for real.
    for (const std::uint32_t variant : {0x00u, 0x02u, 0x04u, 0x08u, 0x0Au, 0x0Cu, 0x10u, 0x48u, 0x80u}) {
        for (const std::uint32_t extra : {0x00u, 0x01u, 0x20u, 0x21u}) {
            const auto program = OpenGLES::ShaderSetProgram::Construct(variant | extra);
            EXPECT_NE(program->program(), 0u) << std::hex << (variant | extra);
            EXPECT_FALSE(program->failed());
            // A location of -1 would mean that the linker found no use for the name.
            EXPECT_GE(program->location(OpenGLES::kSlotPosition), 0);
            EXPECT_GE(program->location(OpenGLES::kSlotMatrices), 0);
        }
    }
    // Compile and link messages go to standard output, so a failed shader shows up here with its
    // text.
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output.find("error"), std::string::npos) << output;
}

TEST_F(ShaderSetTest, LongFilesAreCutAndMissingOnesFailOnce)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zerun-shader-set-test";
    std::filesystem::create_directories(folder);
    // Blanks only, so the cut text stays harmless to inspect but has no main function and cannot
    // become a vertex shader.
    std::ofstream(folder / "zerun.vert", std::ios::binary) << std::string(200000, ' ');
    Zel::SetBundleResourceFolder(folder.string());
    std::string text;
    // A file over the limit still counts as read: 200000 bytes are cut to 131072. Only the missing
    // file returns false.
    ASSERT_TRUE(OpenGLES::ReadShaderSetFile("zerun.vert", &text));
    EXPECT_EQ(text.size(), OpenGLES::kShaderSetFileLimit);
    EXPECT_EQ(text.size(), 131072u);
    EXPECT_FALSE(OpenGLES::ReadShaderSetFile("zerunbloom.vert", &text));

    // The blank vertex file does not compile: no program, and the emulation
    // draws the quad in its place.
    testing::internal::CaptureStdout();
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 38);
    const OpenGLES::ShaderSetProgram* program = GetStateFrontEnd().currentProgram;
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->program(), 0u);
    EXPECT_TRUE(program->failed());
    // With lighting and texturing off, the emulation draws the plain vertex colour, which the
    // pixel check expects.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    const GLubyte green[4] = {0, 255, 0, 255};
    DrawQuad(-1, 1, green);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 0);
    // Binding the same number again finds the failed program and must not build it a second time.
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 38);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(PixelNear(ReadPixel(32, 32), {0, 255, 0, 255}, 1));
    // The first and the last occurrence are at the same place, so the message does not appear
    // twice.
    EXPECT_EQ(output.find("Zerun shader error"), output.rfind("Zerun shader error")) << "printed once";
    std::filesystem::remove_all(folder);
}

TEST_F(ShaderSetTest, PointLightsLightAWhiteQuad)
{
    // The light is straight in front of the quad, so its full colour counts at the centre. Red is
    // 0.2 + 0.5 = 0.7, about 178 of 255; green and blue get only 0.2, which is 51.
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 87, 0, 0, 100, 0);
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 86, 0.2f, 0.2f, 0.2f, 1);
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 85, 0.5f, 0, 0, 1);
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 83, 1, 0, 0, 1);
    glEnable(GL_LIGHTING);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 38);
    DrawQuad(-1, 1);
    EXPECT_TRUE(PixelNear(ReadPixel(32, 32), {178, 51, 51, 255}, 2));
}

TEST_F(ShaderSetTest, TheAlphaTestDropsWhatIsNotAboveTheReference)
{
    glDisable(GL_LIGHTING);
    // Switched on before the bind, since the bound program's flags are expected to hold 0x20 at
    // once.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 38);
    ASSERT_EQ(GetStateFrontEnd().currentProgram->flags(), 0x20u);
    // 102/255 is 0.4 and falls below the reference of 0.5; 153/255 is 0.6 and passes.
    const GLubyte faint[4] = {255, 0, 0, 102};
    const GLubyte firm[4] = {0, 0, 255, 153};
    DrawQuad(-1, 0, faint);
    DrawQuad(0, 1, firm);
    // The left half keeps the cleared background, so the faint quad wrote neither colour nor
    // alpha.
    EXPECT_TRUE(PixelNear(ReadPixel(16, 32), {0, 0, 0, 0}, 1));
    EXPECT_TRUE(PixelNear(ReadPixel(48, 32), {0, 0, 255, 153}, 1));
    glDisable(GL_ALPHA_TEST);
}

TEST_F(ShaderSetTest, BoneRowsTurnASkinnedQuad)
{
    // Slot 0 turned by 90 degrees about z: (x, y) goes to (-y, x).
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 18, 0, -1, 0, 0);
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 19, 1, 0, 0, 0);
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 20, 0, 0, 1, 0);
    // Every corner puts its whole weight on its first bone, and all the indices are 0, so only
    // slot 0 acts.
    const GLfloat weights[16] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const GLfloat indices[16] = {};
    glVertexAttribPointerARB(1, 4, GL_FLOAT, GL_FALSE, 0, weights);
    glVertexAttribPointerARB(4, 4, GL_FLOAT, GL_FALSE, 0, indices);
    // Both arrays are on before the bind, which is then expected to choose the skinned variant,
    // flag 0x01.
    glEnableVertexAttribArrayARB(1);
    glEnableVertexAttribArrayARB(4);
    glDisable(GL_LIGHTING);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 38);
    ASSERT_EQ(GetStateFrontEnd().currentProgram->flags(), 0x01u);
    const GLubyte red[4] = {255, 0, 0, 255};
    // The left half becomes the bottom half.
    DrawQuad(-1, 0, red);
    // Unturned, the quad would cover the left half, so this pixel would be empty and the next one
    // red. The two checks together tell the turn from no turn.
    EXPECT_TRUE(PixelNear(ReadPixel(48, 16), {255, 0, 0, 255}, 1));
    EXPECT_TRUE(PixelNear(ReadPixel(16, 48), {0, 0, 0, 0}, 1));
    glDisableVertexAttribArrayARB(1);
    glDisableVertexAttribArrayARB(4);
}

TEST_F(ShaderSetTest, BlocksAreSentFirstThenOnlyWhenChanged)
{
    // A light block of -1.0 everywhere equals the fresh copy, yet is sent.
    for (GLuint index = 73; index <= 87; ++index)
        glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, index, -1, -1, -1, -1);
    int lightSends = 0;
    // A send of 15 vectors is taken for the light block, as registers 73 to 87 are 15 in number.
    CallWatch<&Functions::Uniform4fv> sends([&lightSends](GLint, GLsizei count, const GLfloat*) {
        if (count == 15)
            ++lightSends;
    });
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 38);
    DrawQuad(-1, 1);
    // Comparing values alone would skip this send, so a block's first send must not depend on a
    // difference.
    EXPECT_EQ(lightSends, 1);
    DrawQuad(-1, 1);
    EXPECT_EQ(lightSends, 1);
    // One changed register sends the whole block of 15 again.
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 87, 0, 0, 1, 0);
    DrawQuad(-1, 1);
    EXPECT_EQ(lightSends, 2);
}

} // namespace

namespace {

// The immediate mode's arrays point into its own buffer; a later program's
// client arrays are addresses, and each pointer is taken as it was given.
TEST_F(ShaderSetTest, AProgramDrawsAfterTheEmulationsOwnDraws)
{
    // The lights are dark, so with lighting on the blue of this register is all the program's
    // triangle shows.
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 93, 0, 0, 1, 0);
    // Drawn before any program is bound, so the emulation sets its own array pointers first.
    glBegin(GL_TRIANGLES);
    glVertex3f(0, 0, 0);
    glVertex3f(0.1f, 0, 0);
    glVertex3f(0, 0.1f, 0);
    glEnd();
    glEnable(GL_LIGHTING);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 38);
    // The triangle brings positions only; arrays left on would be read from wherever they last
    // pointed.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    static const GLfloat triangle[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
    glVertexPointer(3, GL_FLOAT, 0, triangle);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The large triangle covers the small one at the centre, so blue here shows that the program
    // read the new positions.
    EXPECT_TRUE(PixelNear(ReadPixel(32, 32), {0, 0, 255, 255}, 1));
}

} // namespace
