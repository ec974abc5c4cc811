/*
 * Sends fixed-function and ARB program calls through the GL entry points and checks what they
 * leave in the record returned by GetStateFrontEnd, in the emulation's own State() and in the
 * driver calls a CallWatch sees. Values gather in the record, and a draw flushes them into the
 * shader set program chosen by the bound fragment program number; version counters tell which of
 * its copies are current. The record is read by reference, so a check sees the state after the
 * latest call.
 */
#include <cstring>
#include <vector>

#include "GLTestContext.h"

namespace {

using GLTest::CallWatch;
using GLTest::GLES1Test;
using OpenGLES::GetStateFrontEnd;
using Functions = OpenGLES::GLES2Functions;
using StateFrontEndTest = GLES1Test;

// Two corners reach to 3, so the one triangle covers the whole square from -1 to 1. The vertex
// pointer still refers to this array after DrawTriangle returns.
const GLfloat kTriangle[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};

void DrawTriangle()
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, kTriangle);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

TEST_F(StateFrontEndTest, FogIsSwitchedByItsRange)
{
    // Fog state outlives contexts: start from fog on.
    glEnable(GL_FOG);
    glFogf(GL_FOG_START, 5);
    glFogf(GL_FOG_END, 100);
    const auto& record = GetStateFrontEnd();
    // The saved end is the given one plus 0.0001. The comparison tolerates about 0.00003 at this
    // size, so a plain 100 would fail.
    EXPECT_FLOAT_EQ(record.savedFogRange[1], 100.0001f);

    // Four calls follow, yet the version rises by three: the first disable, the new end and the
    // enable count, the repeated disable does not.
    const std::int32_t version = record.fogVersion;
    glDisable(GL_FOG);
    glDisable(GL_FOG);
    // Fog off is expressed as a range from 10000 to 10001. The real values wait until glEnable
    // brings them back: 5, and 50.0001 for the end that was set while fog was off.
    EXPECT_EQ(record.fogRange[0], 10000.0f);
    EXPECT_EQ(record.fogRange[1], 10001.0f);
    glFogf(GL_FOG_END, 50);
    EXPECT_EQ(record.fogRange[1], 10001.0f);
    glEnable(GL_FOG);
    EXPECT_EQ(record.fogRange[0], 5.0f);
    EXPECT_FLOAT_EQ(record.fogRange[1], 50.0001f);
    EXPECT_EQ(record.fogVersion, version + 3);

    // The emulation's own programs fog by the switch, not by the range.
    EXPECT_TRUE(State().fogEnabled());
    glDisable(GL_FOG);
    EXPECT_FALSE(State().fogEnabled());
    EXPECT_EQ(record.fogRange[0], 10000.0f);
}

TEST_F(StateFrontEndTest, ArrayRecords)
{
    const auto& arrays = GetStateFrontEnd().arrays;
    const GLfloat colours[9] = {};
    glColorPointer(3, GL_FLOAT, 12, colours);
    EXPECT_EQ(arrays[OpenGLES::kColourRecord].size, 3);
    EXPECT_EQ(State().clientArray(OpenGLES::OpenGLES2::kColorArray).size, 3);

    glClientActiveTextureARB(GL_TEXTURE1);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    EXPECT_TRUE(arrays[OpenGLES::kTexCoord0Record + 1].enabled);
    EXPECT_FALSE(arrays[OpenGLES::kTexCoord0Record].enabled);
    glClientActiveTextureARB(GL_TEXTURE0);

    // Attribute 12 is recorded as the indices array, but a pointer for attribute 4 does not reach
    // the weights record, which keeps -1 for no pointer.
    glVertexAttribPointerARB(12, 4, GL_FLOAT, GL_FALSE, 0, colours);
    glVertexAttribPointerARB(4, 4, GL_UNSIGNED_BYTE, GL_FALSE, 16, colours);
    EXPECT_EQ(arrays[OpenGLES::kIndicesRecord].pointer, reinterpret_cast<std::intptr_t>(colours));
    EXPECT_EQ(arrays[OpenGLES::kWeightsRecord].pointer, -1);
    glEnableVertexAttribArrayARB(4);
    EXPECT_FALSE(GetStateFrontEnd().attributeArrays);
    // Attribute 1 is the one that turns attributeArrays on, and the weights and indices records
    // are then enabled together, although 12 was not enabled itself.
    glEnableVertexAttribArrayARB(1);
    EXPECT_TRUE(GetStateFrontEnd().attributeArrays);
    EXPECT_TRUE(arrays[OpenGLES::kWeightsRecord].enabled);
    EXPECT_TRUE(arrays[OpenGLES::kIndicesRecord].enabled);

    // The NV generic arrays are not the emulation's.
    glEnableClientState(GL_VERTEX_ATTRIB_ARRAY0_NV + 3);
    EXPECT_EQ(OpenGLES::GLES2().GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(StateFrontEndTest, VertexProgramRegisters)
{
    const auto& record = GetStateFrontEnd();
    const std::int32_t cameraVersion = record.cameraVersion;
    // These writes must miss the bones and the camera. Vertex register 18 is the first bone
    // vector, so fragment register 18 would show up in bones[0] if the target were ignored.
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 70, 9, 9, 9, 9);
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 88, 9, 9, 9, 9);
    glProgramEnvParameter4fARB(GL_FRAGMENT_PROGRAM_ARB, 18, 9, 9, 9, 9);
    for (const float value : record.bones)
        EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(record.cameraVersion, cameraVersion);

    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 92, 1, 2, 3, 4);
    EXPECT_EQ(std::vector<float>(record.camera.begin(), record.camera.begin() + 4), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(record.cameraVersion, cameraVersion + 1);
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 68, 5, 6, 7, 8);
    // Register 68 is bone vector 68 - 18 = 50, and its fourth component is float 4 * 50 + 3 = 203.
    EXPECT_EQ(record.bones[4 * 50 + 3], 8.0f);
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 95, 5, 6, 7, 8);
    // The light material starts at register 93, so register 95 begins at float (95 - 93) * 4 = 8.
    EXPECT_EQ(record.lightMaterial[8], 5.0f);

    const GLfloat params[4] = {1, 1, 1, 1};
    glProgramEnvParameter4fvARB(GL_FRAGMENT_PROGRAM_ARB, 8, params);
    glProgramEnvParameter4fvARB(GL_FRAGMENT_PROGRAM_ARB, 7, params);
    EXPECT_EQ(record.fragmentRegisters[4 * 7], 1.0f);
}

TEST_F(StateFrontEndTest, FragmentProgramsSelectProgramsOfTheShaderSet)
{
    const auto& record = GetStateFrontEnd();
    CallWatch<&Functions::UseProgram> useProgram;
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 6);
    ASSERT_NE(record.currentProgram, nullptr);
    EXPECT_EQ(record.currentProgram->flags(), static_cast<std::uint32_t>(OpenGLES::kShaderSetBumpMap));
    useProgram.reset();
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 6);
    EXPECT_EQ(record.programs.size(), 1u);
    EXPECT_EQ(useProgram.count(), 0);

    // A program bound by other code in between is replaced at the next bind.
    constexpr GLuint kOtherProgram = 77;
    glUseProgram(kOtherProgram);
    // No program 77 was created here, so the driver may raise an error; reading it keeps it out of
    // later checks.
    OpenGLES::GLES2().GetError();
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 6);
    EXPECT_EQ(OpenGLES::OpenGLES2::GetCurrentContext()->currentProgram(),
              static_cast<int>(record.currentProgram->program()));
    EXPECT_EQ(record.programs.size(), 1u);

    // Another number of the same variant shares its program.
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 38);
    // 38 and 2 select the same variant, so these two binds add one program to the one made for 6.
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 2);
    EXPECT_EQ(record.programs.size(), 2u);

    glAlphaFunc(GL_GREATER, 0.5f);
    DrawTriangle();
    // The draw has flushed the reference into parameter 11: the value itself for GL_GREATER, but 0
    // for GL_LESS.
    EXPECT_EQ(record.currentProgram->fragmentParams()[11], 0.5f);
    glAlphaFunc(GL_LESS, 0.5f);
    DrawTriangle();
    EXPECT_EQ(record.currentProgram->fragmentParams()[11], 0.0f);
    // The emulation's own alpha reference takes the value either way.
    EXPECT_EQ(
        static_cast<const OpenGLES::OpenGLES2::Uniform<float>&>(State().uniform(OpenGLES::OpenGLES2::kAlphaFuncValue))
            .value(),
        0.5f);

    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    EXPECT_EQ(record.currentProgram, nullptr);
    EXPECT_EQ(record.programs.size(), 2u);
}

TEST_F(StateFrontEndTest, TheFlushSendsOnlyWhatChanged)
{
    const auto& record = GetStateFrontEnd();
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 3);
    glDisable(GL_LIGHTING);
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 73, 1, 2, 3, 4);
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 93, 7, 7, 7, 7);
    glFogf(GL_FOG_START, 3);
    DrawTriangle();
    const OpenGLES::ShaderSetProgram& program = *record.currentProgram;
    EXPECT_EQ(program.lightData()[3], 4.0f);
    EXPECT_EQ(program.fogVersion, record.fogVersion);
    EXPECT_EQ(program.cameraVersion, record.cameraVersion);
    // Lighting is off: the light material stays as first made.
    EXPECT_EQ(program.lightMaterial()[0], -1.0f);

    // The 7s written to register 93 are still held in the record; with lighting on, the next draw
    // sends them without another register write.
    glEnable(GL_LIGHTING);
    OpenGLES::SetVertexShaderParam(0.75f);
    DrawTriangle();
    EXPECT_EQ(program.lightMaterial()[0], 7.0f);
    EXPECT_EQ(program.vertexParams()[0], 0.75f);
}

TEST_F(StateFrontEndTest, QuadsDrawnFromArraysAreIndexedStrips)
{
    std::vector<GLushort> indices;
    CallWatch<&Functions::BufferData> buffers([&indices](GLenum target, GLsizeiptr size, const void* data, GLenum) {
        if (target != GL_ELEMENT_ARRAY_BUFFER)
            return;
        indices.resize(static_cast<std::size_t>(size) / sizeof(GLushort));
        std::memcpy(indices.data(), data, static_cast<std::size_t>(size));
    });
    glDrawArrays(GL_QUADS, 4, 8);
    // A quad a, b, c, d becomes the strip a, b, d, c. Repeating the last index of one quad and the
    // first of the next, here 6 and 8, joins them through triangles of no area, so two quads take
    // 4 + 2 + 4 = 10 indices.
    EXPECT_EQ(indices, (std::vector<GLushort>{4, 5, 7, 6, 6, 8, 8, 9, 11, 10}));
    glDrawArrays(GL_QUADS, 0, 8);
    EXPECT_EQ(indices, (std::vector<GLushort>{0, 1, 3, 2, 2, 4, 4, 5, 7, 6}));
}

TEST_F(StateFrontEndTest, ANewContextForgetsWhatDiedWithTheOldOne)
{
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 3);
    glEnable(GL_ALPHA_TEST);
    glDisable(GL_LIGHTING);
    glFogf(GL_FOG_START, 3);
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 73, 1, 2, 3, 4);
    const std::int32_t cameraVersion = GetStateFrontEnd().cameraVersion;

    CreateGLESContext();
    const auto& record = GetStateFrontEnd();
    EXPECT_EQ(record.currentProgram, nullptr);
    EXPECT_TRUE(record.programs.empty());
    EXPECT_FALSE(record.alphaTest);
    EXPECT_FALSE(record.lightingOff);
    EXPECT_EQ(record.lights[0], 0.0f);
    EXPECT_EQ(record.camera[0], 0.0f);
    // The version continues from its old value instead of restarting, so a number noted before the
    // reset does not match the cleared camera.
    EXPECT_EQ(record.cameraVersion, cameraVersion + 1);
    EXPECT_EQ(record.arrays[OpenGLES::kVertexRecord].pointer, -1);
    EXPECT_FALSE(record.arrays[OpenGLES::kVertexRecord].enabled);
    EXPECT_EQ(record.savedFogRange[0], 3.0f);
}

TEST(ShaderSetFlagsTest, ProgramNumbersChooseVariants)
{
    struct Case {
        int number;
        bool skinning;
        bool alphaTest;
        std::uint32_t expected;
        bool unknown;
    };
    // 38 and 5 both give 0; what sets them apart is the message printed for the unknown number 5.
    const Case cases[] = {
        {43, false, true, 0x68, false},  {41, true, false, 0x81, false}, {22, false, false, 0x0A, false},
        {38, false, false, 0x00, false}, {5, false, false, 0x00, true},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(OpenGLES::ShaderSetFlagsForProgram(c.number, c.skinning, c.alphaTest), c.expected) << c.number;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.unknown ? "ERROR SHADER\n" : "") << c.number;
    }
}

} // namespace
