/*
 * Checks the rounding of texture sizes to powers of two and the chain of levels that
 * Build2DMipmaps uploads. A watch on TexImage2D records each upload's size and texels, so the
 * results are compared without reading a texture back from GL.
 */
#include <limits>
#include <vector>

#include "GLTestContext.h"
#include "render/gles1/MipmapBuilder.h"

namespace {

using GLTest::CallWatch;
using GLTest::GLES1Test;
using Functions = OpenGLES::GLES2Functions;
using MipmapBuilderTest = GLES1Test;

// One recorded upload. The texels are copied, because GL callers may reuse or free their pixels
// once the call returns.
struct Level {
    GLint level;
    GLsizei width;
    GLsizei height;
    GLenum format;
    std::vector<std::uint8_t> texels;
};

TEST(NearestPowerOfTwoTest, TheTwoLeadingBitsDecide)
{
    // 5 is binary 101 and starts with 10, so it goes down to 4; 6 is 110 and starts with 11, so it
    // goes up to 8. Zero has no leading bit and gives -1.
    const std::pair<int, int> cases[] = {{1, 1},   {2, 2},     {3, 4},     {5, 4}, {6, 8},
                                         {60, 64}, {100, 128}, {256, 256}, {0, -1},
                                         // Past the largest power an int holds, that power.
                                         {0x60000000, 0x40000000}, {std::numeric_limits<int>::max(), 0x40000000}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(OpenGLES::NearestPowerOfTwo(value), expected) << value;
}

TEST_F(MipmapBuilderTest, EachLevelIsTheAverageOfTheOneBefore)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    std::vector<Level> levels;
    CallWatch<&Functions::TexImage2D> uploads([&levels](GLenum, GLint level, GLint, GLsizei width, GLsizei height,
                                                        GLint, GLenum format, GLenum, const void* pixels) {
        const auto* bytes = static_cast<const std::uint8_t*>(pixels);
        // Enough for this test, which uploads only byte texels in RGB or RGBA.
        const int components = format == GL_RGB ? 3 : 4;
        levels.push_back(
            {level, width, height, format, std::vector<std::uint8_t>(bytes, bytes + width * height * components)});
    });

    const std::uint8_t rgba[16] = {0, 0, 0, 0, 100, 100, 100, 100, 200, 200, 200, 200, 100, 0, 200, 40};
    ASSERT_TRUE(OpenGLES::Build2DMipmaps(GL_TEXTURE_2D, GL_RGBA, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, rgba));
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1].level, 1);
    // Each channel is averaged by itself: red (0+100+200+100)/4 = 100, green 300/4 = 75, blue
    // 500/4 = 125, alpha 340/4 = 85.
    EXPECT_EQ(levels[1].texels, (std::vector<std::uint8_t>{100, 75, 125, 85}));

    // Three texels wide rounds up to four; the RGB rows are packed.
    levels.clear();
    const std::uint8_t rgb[9] = {30, 60, 90, 30, 60, 90, 30, 60, 90};
    ASSERT_TRUE(OpenGLES::Build2DMipmaps(GL_TEXTURE_2D, 3, 3, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb));
    // The widths are 4, 2 and 1. All source texels are equal, so the last level must keep their
    // colour exactly.
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].width, 4);
    EXPECT_EQ(levels[2].texels, (std::vector<std::uint8_t>{30, 60, 90}));
    EXPECT_EQ(OpenGLES::GLES2().GetError(), static_cast<GLenum>(GL_NO_ERROR));

    // A packed 16-bit type is refused by the return value.
    EXPECT_FALSE(OpenGLES::Build2DMipmaps(GL_TEXTURE_2D, GL_RGBA, 2, 2, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, rgba));
    glDeleteTextures(1, &texture);
}

} // namespace
