/*
 * Tests how the limits a driver reports are stored and clamped, with no real GL behind it. Two
 * fake query functions replace entries of the shared function table, queryLimits() reads through
 * them, and the real entries go back at the end.
 */
#include <gtest/gtest.h>

#include "render/gles1/OpenGLES20Implementation.h"

namespace {

struct Limits {
    GLint textureUnits;
    GLint binaryFormats;
};

// Global because the fakes are plain function pointers and cannot carry state of their own.
Limits g_limits;

// A driver that reports the limits above and 7 for everything else.
void FakeGetIntegerv(GLenum name, GLint* value)
{
    switch (name) {
    case GL_MAX_TEXTURE_IMAGE_UNITS:
    case GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS:
        *value = g_limits.textureUnits;
        return;
    case GL_NUM_SHADER_BINARY_FORMATS:
        *value = g_limits.binaryFormats;
        return;
    case GL_SHADER_BINARY_FORMATS:
        // Writes as many values as the reported count, so the receiving buffer must hold them all,
        // not just the clamped number.
        for (GLint i = 0; i < g_limits.binaryFormats; ++i)
            value[i] = 100 + i;
        return;
    case GL_MAX_VIEWPORT_DIMS:
        // This query fills two integers, unlike the default case.
        value[0] = value[1] = 7;
        return;
    default:
        *value = 7;
        return;
    }
}

// Answers false to every name, which makes noShaderCompiler() come out true.
void FakeGetBooleanv(GLenum, GLboolean* value)
{
    *value = GL_FALSE;
}

TEST(OpenGLES20ImplementationTest, LimitsAreClampedToWhatTheEmulationUses)
{
    OpenGLES::GLES2Functions& gl = OpenGLES::GLES2();
    const auto savedIntegers = gl.GetIntegerv;
    const auto savedBooleans = gl.GetBooleanv;
    gl.GetIntegerv = &FakeGetIntegerv;
    gl.GetBooleanv = &FakeGetBooleanv;

    struct Case {
        Limits reported;
        int textureUnits;
        int binaryFormatCount;
    };
    // A report of 8 units and 20 formats is cut to 3 and 16; 2 and 0 are below the limits and
    // stay.
    const Case cases[] = {{{8, 20}, 3, 16}, {{2, 0}, 2, 0}};
    for (const Case& c : cases) {
        g_limits = c.reported;
        OpenGLES::OpenGLES2::OpenGLES20Implementation implementation;
        implementation.queryLimits();
        EXPECT_EQ(implementation.textureUnitCount(), c.textureUnits);
        EXPECT_EQ(implementation.combinedTextureUnits(), c.textureUnits);
        EXPECT_EQ(implementation.shaderBinaryFormatCount(), c.binaryFormatCount);
        // The list keeps all 20 formats even where the count stops at 16.
        EXPECT_EQ(implementation.shaderBinaryFormats().size(), static_cast<std::size_t>(c.reported.binaryFormats));
        EXPECT_TRUE(implementation.noShaderCompiler());
        EXPECT_EQ(implementation.textureSize(), 7);
    }
    gl.GetIntegerv = savedIntegers;
    gl.GetBooleanv = savedBooleans;
}

} // namespace
