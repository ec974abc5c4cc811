/*
 * Feeds small made-up images to the texture upload functions and checks what reaches the driver:
 * targets, levels, sizes, formats and texels. A test typically fills the plain fields of an
 * ImageDouble, calls an upload function and reads the list a Recorder gathered from TexImage2D and
 * TexSubImage2D. The fixture must first set up the device and bind a 2D texture and a cube map,
 * since an upload goes to whatever is bound. Refused images are judged by an empty list and by the
 * warnings log, a file that outlives a test and so is removed before and after it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/WarningsLog.h"
#include "exobase/CExoSystem.h"
#include "render/device/DeviceTestSupport.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureUpload.h"

namespace {

using namespace GLRender;
using Bytes = std::vector<std::uint8_t>;
using Functions = OpenGLES::GLES2Functions;
using GLTest::CallWatch;

// The texture accessors an upload reads, answering from plain fields.
class ImageDouble : public CVorTexture {
public:
    // An empty vector answers null here, because data() of an empty vector need not be null. The
    // pointer goes stale when a test resizes bytes.
    const std::uint8_t* GetPixelData() const override { return bytes.empty() ? nullptr : bytes.data(); }
    std::size_t GetPixelDataLength() const override { return bytes.size(); }
    int GetWidth() const override { return width; }
    int GetHeight() const override { return height; }
    int GetBytesPerPixel() const override { return bytesPerPixel; }
    int GetNumX() const override { return columns; }
    int GetNumY() const override { return rows; }
    int GetMipCount() const override { return mipCount; }
    int GetCompressedSize() const override { return compressedSize; }
    int GetCompressedFormat() const override { return format; }
    bool UsesMipmaps() const override { return mipmaps; }
    bool UsesFilter() const override { return true; }
    int GetClampMode() const override { return clamp; }
    bool IsCubeMap() const override { return false; }
    bool IsBumpMap() const override { return bump; }
    bool IsNormalMap() const override { return normalMap; }
    float GetBumpMapScaling() const override { return 1.0f; }
    const char* GetName() const override { return "testimage"; }

    Bytes bytes;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 1;
    int columns = 1;
    int rows = 1;
    int mipCount = 0;
    int compressedSize = 0;
    int format = 7;
    bool mipmaps = false;
    int clamp = 0;
    bool bump = false;
    bool normalMap = false;
};

// One image the driver was given, with its texels.
struct Upload {
    GLenum target;
    GLint level;
    GLsizei width;
    GLsizei height;
    GLenum format;
    GLenum type;
    Bytes texels;
};

// Tells the Recorder how much to copy. A format not listed counts as one byte, so a test that
// uploads a wider one has to add it here or its copy comes out short.
std::size_t TexelBytes(GLenum format, GLenum type)
{
    // The type is tested first: a 4-4-4-4 texel packs four channels into two bytes, and by its
    // GL_RGBA format alone it would count as four, reading past the pixels.
    if (type == GL_UNSIGNED_SHORT_4_4_4_4)
        return 2;
    switch (format) {
    case GL_RGBA:
        return 4;
    case GL_RGB:
        return 3;
    case GL_LUMINANCE_ALPHA:
        return 2;
    default:
        return 1;
    }
}

class TextureUploadTest : public DeviceTest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceTest::DeviceFixture::SetUp();
        SetExoSystem(&m_system);
        // A log left by an earlier run would be added to this test's warning counts.
        Zel::remove(kWarningsLogFileName);
        ASSERT_EQ(SetupDevice(), 1);
        glGenTextures(2, m_names);
        glBindTexture(GL_TEXTURE_2D, m_names[0]);
        glBindTexture(GL_TEXTURE_CUBE_MAP, m_names[1]);
    }
    void TearDown() override
    {
        // If SetUp stopped before making them, the names are still 0, which glDeleteTextures
        // ignores; TearDown runs even then.
        glDeleteTextures(2, m_names);
        Zel::remove(kWarningsLogFileName);
        // m_system dies with the fixture after TearDown, so the global pointer to it must be
        // cleared here.
        SetExoSystem(nullptr);
        DeviceTest::DeviceFixture::TearDown();
    }

    // Every driver upload (new images and replaced ones) while it lives.
    struct Recorder {
        // Declared before the watches, so it is built before them and destroyed after them. Their
        // lambdas keep this, so a Recorder must stay where it was made.
        std::vector<Upload> uploads;
        CallWatch<&Functions::TexImage2D> images{[this](GLenum target, GLint level, GLint, GLsizei width,
                                                        GLsizei height, GLint, GLenum format, GLenum type,
                                                        const void* pixels) {
            Record(target, level, width, height, format, type, pixels);
        }};
        CallWatch<&Functions::TexSubImage2D> updates{[this](GLenum target, GLint level, GLint, GLint, GLsizei width,
                                                            GLsizei height, GLenum format, GLenum type,
                                                            const void* pixels) {
            Record(target, level, width, height, format, type, pixels);
        }};
        void Record(GLenum target, GLint level, GLsizei width, GLsizei height, GLenum format, GLenum type,
                    const void* pixels)
        {
            const auto* data = static_cast<const std::uint8_t*>(pixels);
            // Rows are taken as tightly packed, without padding: a 2 x 2 GL_RGB image is 2 * 2 * 3
            // = 12 bytes. The cast comes first so that the whole product is computed as
            // std::size_t.
            const std::size_t size = static_cast<std::size_t>(width) * height * TexelBytes(format, type);
            uploads.push_back({target, level, width, height, format, type, data ? Bytes(data, data + size) : Bytes()});
        }
        // The last image given for the target and level.
        const Upload* Last(GLenum target, GLint level) const
        {
            // Searched from the back, so a level uploaded twice answers with its newest image. The
            // pointer is into uploads, and the next upload or a clear() can invalidate it.
            for (auto it = uploads.rbegin(); it != uploads.rend(); ++it)
                if (it->target == target && it->level == level)
                    return &*it;
            return nullptr;
        }
    };

    static int WarningCount()
    {
        const std::string log = Zel::Test::ReadWarningsLog();
        int count = 0;
        for (std::size_t at = log.find("Warning:"); at != std::string::npos; at = log.find("Warning:", at + 1))
            ++count;
        return count;
    }

    CExoSystem m_system;
    // A 2D texture and a cube map, bound.
    GLuint m_names[2] = {0, 0};
};

std::uint16_t Texel16(const Bytes& texels, std::size_t index)
{
    // memcpy needs no alignment, and the tests write their 16-bit texels the same way, so both
    // sides share the machine's byte order.
    std::uint16_t value = 0;
    std::memcpy(&value, &texels[index * 2], 2);
    return value;
}

TEST_F(TextureUploadTest, BuildMipChainAveragesSixteenBitTexelsPerChannel)
{
    // 4 x 4 texels of 4-4-4-4; the top-left block is 0xF0, 0x10, 0, 0.
    std::vector<std::uint16_t> texels(16, 0);
    // The sum of the two, 0x100, no longer fits a byte: kept in eight bits it would wrap to 0,
    // while the right average is 0x100 / 4 = 0x40.
    texels[0] = 0x00F0;
    texels[1] = 0x0010;
    Bytes pixels(32);
    std::memcpy(pixels.data(), texels.data(), pixels.size());
    Recorder recorder;
    BuildMipChain(4, 4, 2, pixels.data(), false);
    ASSERT_EQ(recorder.uploads.size(), 3u);
    for (int level = 0; level < 3; ++level) {
        EXPECT_EQ(recorder.uploads[level].level, level);
        EXPECT_EQ(recorder.uploads[level].width, 4 >> level);
        EXPECT_EQ(recorder.uploads[level].type, static_cast<GLenum>(GL_UNSIGNED_SHORT_4_4_4_4));
    }
    EXPECT_EQ(Texel16(recorder.uploads[1].texels, 0), 0x0040);
    EXPECT_EQ(Texel16(recorder.uploads[2].texels, 0), 0x0010) << "0x40 and three 0 average to 0x10";

    // A still 2-byte texture wanting mipmaps, without automatic mipmaps, goes
    // through the same chain; bytes average per byte.
    recorder.uploads.clear();
    ImageDouble still;
    still.width = still.height = 4;
    still.bytesPerPixel = 2;
    still.mipmaps = true;
    still.bytes = pixels;
    UploadTexture(still, false, 0);
    ASSERT_EQ(recorder.uploads.size(), 3u);
    EXPECT_EQ(recorder.uploads[0].type, static_cast<GLenum>(GL_UNSIGNED_SHORT_4_4_4_4));
    // An update replaces the levels in place, keeping the 16-bit type.
    recorder.uploads.clear();
    UploadTexture(still, true, 0);
    ASSERT_EQ(recorder.updates.count(), 3);
    EXPECT_EQ(recorder.uploads[1].type, static_cast<GLenum>(GL_UNSIGNED_SHORT_4_4_4_4));

    const Bytes rgb = {250, 2, 6, 250, 2, 6, 0, 0, 0, 2, 2, 2};
    BuildMipChain(2, 2, 3, rgb.data(), false);
    // Red is (250 + 250 + 0 + 2) / 4 = 125.5, green 6 / 4 = 1.5 and blue 14 / 4 = 3.5; the chain
    // drops the halves.
    EXPECT_EQ(recorder.Last(GL_TEXTURE_2D, 1)->texels, (Bytes{125, 1, 3}));
    // A 3-byte still goes through the general mipmap builder, which rounds
    // where the chain truncates.
    recorder.uploads.clear();
    still.bytesPerPixel = 3;
    still.width = still.height = 2;
    still.bytes = rgb;
    UploadTexture(still, false, 0);
    ASSERT_EQ(recorder.uploads.size(), 2u);
    EXPECT_EQ(recorder.uploads[1].format, static_cast<GLenum>(GL_RGB));
    // The same averages of 125.5, 1.5 and 3.5, now rounded up. Each channel lands on a half, so
    // the two builders cannot be swapped unnoticed.
    EXPECT_EQ(recorder.uploads[1].texels, (Bytes{126, 2, 4}));
    EXPECT_EQ(OpenGLES::GLES2().GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureUploadTest, AFrameOfTheGridIsCutFromItsColumnAndRow)
{
    // 8 x 2 frames of 2 x 2 pixels, each pixel holding 16 x row + column of
    // its frame.
    ImageDouble frames;
    frames.width = 16;
    frames.height = 4;
    frames.columns = 8;
    frames.rows = 2;
    frames.bytesPerPixel = 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x)
            frames.bytes.insert(frames.bytes.end(), {static_cast<std::uint8_t>(16 * (y / 2) + x / 2), 0, 0, 255});
    frames.clamp = 1;
    Recorder recorder;
    // Frame 11 in rows of 8 is column 11 % 8 = 3 and row 11 / 8 = 1. The cut is therefore x 6 to 7
    // and y 2 to 3, where each pixel holds 16 * 1 + 3 = 0x13.
    UploadTexture(frames, false, 11);
    ASSERT_EQ(recorder.uploads.size(), 1u);
    GLint wrapS = 0;
    GLint wrapT = 0;
    GLint minification = 0;
    OpenGLES::GLES2().GetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    OpenGLES::GLES2().GetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    OpenGLES::GLES2().GetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minification);
    EXPECT_EQ(wrapS, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(wrapT, GL_REPEAT);
    // Only level 0 was given, and a minification filter that reads mipmaps would make the texture
    // incomplete, so it would not show its colour when drawn.
    EXPECT_EQ(minification, GL_LINEAR) << "no mipmaps: the magnification filter";
    EXPECT_EQ(recorder.uploads[0].width, 2);
    EXPECT_EQ(recorder.uploads[0].texels, (Bytes{0x13, 0, 0, 255, 0x13, 0, 0, 255, 0x13, 0, 0, 255, 0x13, 0, 0, 255}));

    // Drawn, the frame shows its colour: column 3, row 1.
    DeviceTest::PlainDrawingState();
    glEnable(GL_TEXTURE_2D);
    const TexturedVertex quad[4] = {
        {{-1, -1, 0}, {0, 0}}, {{1, -1, 0}, {1, 0}}, {{1, 1, 0}, {1, 1}}, {{-1, 1, 0}, {0, 1}}};
    DrawTexturedQuads(quad, 4);
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(10, 10), {0x13, 0, 0, 255}, 1));
    EXPECT_EQ(OpenGLES::GLES2().GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureUploadTest, PrecomputedCubeFacesFollowEachOthersLevels)
{
    // Six 2 x 2 faces of one byte, each with its 1 x 1 level after it.
    ImageDouble cube;
    cube.width = 2;
    cube.height = 12;
    // Each face takes 4 + 1 = 5 bytes, so face i starts at byte 5 * i. This holds even while
    // mipmaps is false and the small levels are not uploaded: stepping by 4 instead would make the
    // second face begin with the 0xEE marker.
    cube.mipCount = 2;
    for (std::uint8_t face = 1; face <= 6; ++face) {
        cube.bytes.insert(cube.bytes.end(), 4, face);
        cube.bytes.push_back(0xEE);
    }
    Recorder recorder;
    UploadCubeMapLevels(cube, false, 0);
    ASSERT_EQ(recorder.uploads.size(), 6u);
    for (int face = 0; face < 6; ++face) {
        const Upload& upload = recorder.uploads[face];
        EXPECT_EQ(upload.target, GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face));
        EXPECT_EQ(upload.level, 0);
        EXPECT_EQ(upload.texels, Bytes(4, static_cast<std::uint8_t>(face + 1))) << face;
    }

    // With mipmaps each face's stored level goes up too.
    recorder.uploads.clear();
    cube.mipmaps = true;
    UploadCubeMapLevels(cube, false, 0);
    ASSERT_EQ(recorder.uploads.size(), 12u);
    // The last face's small level is the last of the 30 bytes, so a wrong step anywhere before it
    // would miss it or run past the end.
    EXPECT_EQ(recorder.Last(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 1)->texels, Bytes{0xEE});
    EXPECT_EQ(OpenGLES::GLES2().GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureUploadTest, CubeStripFacesAreTurnedOntoTheirCubeFaces)
{
    // Six 2 x 2 faces stacked; face i's pixels are 10 i + 0..3.
    ImageDouble strip;
    strip.width = 2;
    strip.height = 12;
    for (std::uint8_t face = 0; face < 6; ++face)
        for (std::uint8_t pixel = 0; pixel < 4; ++pixel)
            strip.bytes.push_back(static_cast<std::uint8_t>(10 * face + pixel));
    Recorder recorder;
    UploadCubeMapStrip(strip, false, 0);
    // Written row by row, a face 0 1 / 2 3 becomes 2 0 / 3 1 after one clockwise turn, 3 2 / 1 0
    // after two and 1 3 / 0 2 after three. All four pixels differ, so no two turns look alike.
    ASSERT_EQ(recorder.uploads.size(), 6u);
    // The first face (three turns) goes to -X, the second (one turn) to +X,
    // the third unturned to +Y, the fourth (two turns) to -Y.
    EXPECT_EQ(recorder.Last(GL_TEXTURE_CUBE_MAP_NEGATIVE_X, 0)->texels, (Bytes{1, 3, 0, 2}));
    EXPECT_EQ(recorder.Last(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0)->texels, (Bytes{12, 10, 13, 11}));
    EXPECT_EQ(recorder.Last(GL_TEXTURE_CUBE_MAP_POSITIVE_Y, 0)->texels, (Bytes{20, 21, 22, 23}));
    EXPECT_EQ(recorder.Last(GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, 0)->texels, (Bytes{33, 32, 31, 30}));
    EXPECT_EQ(OpenGLES::GLES2().GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A DXT1 block of one 5-6-5 colour.
void AppendBlock(Bytes& data, std::uint16_t colour)
{
    // The first four bytes are the block's two end colours, low byte first; the last four hold a
    // 2-bit choice for each of the 16 texels. With equal colours and each choice 0, the first
    // colour, the block is flat and opaque.
    data.insert(data.end(), {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
                             static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8), 0, 0, 0, 0});
}

TEST_F(TextureUploadTest, ACompressedChainReadsEachLevelAfterTheLast)
{
    // 8 x 8 DXT1: level 0 red (4 blocks), then green, blue and white levels.
    ImageDouble chain;
    chain.width = chain.height = 8;
    chain.bytesPerPixel = 3;
    // Size of level 0 alone: 2 x 2 blocks of 8 bytes. The 4 x 4, 2 x 2 and 1 x 1 levels still take
    // a whole block each, so the data is 32 + 3 * 8 = 56 bytes.
    chain.compressedSize = 32;
    chain.format = 7;
    chain.mipmaps = true;
    for (int block = 0; block < 4; ++block)
        AppendBlock(chain.bytes, 0xF800);
    for (const std::uint16_t colour : {0x07E0, 0x001F, 0xFFFF})
        AppendBlock(chain.bytes, colour);
    Recorder recorder;
    UploadTexture(chain, false, 0);
    struct Expected {
        GLint level;
        Bytes texel;
    };
    // The 5- and 6-bit channels are shifted up with zeros below, 31 << 3 = 248 and 63 << 2 = 252,
    // which is why white is not 255 in each channel.
    for (const Expected& e : {Expected{0, {248, 0, 0, 255}}, Expected{1, {0, 252, 0, 255}},
                              Expected{2, {0, 0, 248, 255}}, Expected{3, {248, 252, 248, 255}}}) {
        const Upload* upload = recorder.Last(GL_TEXTURE_2D, e.level);
        ASSERT_NE(upload, nullptr) << e.level;
        EXPECT_EQ(upload->width, 8 >> e.level);
        EXPECT_EQ(Bytes(upload->texels.begin(), upload->texels.begin() + 4), e.texel) << e.level;
    }
    EXPECT_EQ(WarningCount(), 0);

    // One byte short: the last level would be read past the data.
    chain.bytes.pop_back();
    recorder.uploads.clear();
    UploadTexture(chain, false, 0);
    // Not even level 0 may go up, though its 32 bytes are all there: the whole chain has to be
    // measured before the first upload.
    EXPECT_TRUE(recorder.uploads.empty());
    EXPECT_EQ(WarningCount(), 1);
}

TEST_F(TextureUploadTest, ImagesThatDoNotFitTheirDataUploadNothingWithOneWarning)
{
    struct Case {
        void (*upload)(const CVorTexture&, bool, int);
        int width, height, columns, rows, bytesPerPixel, format, frame;
        std::size_t length;
        const char* what;
    };
    // One rule is broken per row. Where it is not the length, the data is long enough, as with 4 *
    // 4 * 5 = 80 bytes for five bytes a pixel, so shortness cannot explain the refusal. A 2 x 2
    // grid has frames 0 to 3, making 4 the first one outside; a height of 10 does not divide by
    // six; and 3 x 12 would give faces of 3 x 2.
    const Case cases[] = {
        {UploadTexture, 4, 4, 0, 1, 1, 7, 0, 16, "no frame columns"},
        {UploadTexture, 4, 4, 1, 0, 1, 7, 0, 16, "no frame rows"},
        {UploadTexture, 4, 4, 2, 2, 1, 7, 4, 16, "a frame past the grid"},
        {UploadTexture, 4, 4, 1, 1, 0, 7, 0, 16, "no bytes a pixel"},
        {UploadTexture, 4, 4, 1, 1, 5, 7, 0, 80, "five bytes a pixel"},
        {UploadTexture, 4, 4, 1, 1, 1, 9, 0, 16, "a format past 8"},
        {UploadTexture, 4, 4, 1, 1, 1, 7, 0, 15, "a byte short"},
        {UploadTextureLevels, 4, 4, 2, 1, 1, 7, 1, 15, "the second frame short"},
        {UploadCubeMapStrip, 2, 10, 1, 1, 1, 7, 0, 20, "a strip not of six faces"},
        {UploadCubeMapStrip, 3, 12, 1, 1, 1, 7, 0, 36, "a strip of faces not square"},
        {UploadCubeMapLevels, 2, 12, 1, 1, 1, 7, 0, 23, "the last cube face short"},
    };
    for (const Case& c : cases) {
        ImageDouble image;
        image.width = c.width;
        image.height = c.height;
        image.columns = c.columns;
        image.rows = c.rows;
        image.bytesPerPixel = c.bytesPerPixel;
        image.format = c.format;
        image.bytes.assign(c.length, 9);
        // Removed for each case, so that the single warning counted below belongs to this case and
        // not to the one before.
        Zel::remove(kWarningsLogFileName);
        Recorder recorder;
        c.upload(image, false, c.frame);
        EXPECT_TRUE(recorder.uploads.empty()) << c.what;
        EXPECT_EQ(WarningCount(), 1) << c.what;
        EXPECT_NE(Zel::Test::ReadWarningsLog().find("testimage"), std::string::npos) << c.what;
    }
}

TEST_F(TextureUploadTest, BumpTexturesUploadTheirNormalMapDownToOneTexel)
{
    // A flat height map of 129 x 129 becomes a 128 x 128 normal map whose
    // texels point along the normal (255, 128, 128, 255 stored blue first).
    ImageDouble heights;
    heights.width = heights.height = 129;
    heights.bump = true;
    heights.bytes.assign(129 * 129, 90);
    Recorder recorder;
    UploadTexture(heights, false, 0);
    ASSERT_EQ(recorder.uploads.size(), 8u) << "128 down to 1";
    EXPECT_EQ(recorder.uploads[0].width, 128);
    EXPECT_EQ(Bytes(recorder.uploads[0].texels.begin(), recorder.uploads[0].texels.begin() + 4),
              (Bytes{128, 128, 255, 255}));
    EXPECT_EQ(recorder.uploads[7].width, 1);

    // The 129th column and row are read only as the neighbours of the last
    // ones: raised, they tilt the last column (along u) and the last row
    // (along v) and nothing else.
    for (int index = 0; index < 129; ++index)
        heights.bytes[128 * 129 + index] = heights.bytes[index * 129 + 128] = 255;
    // Clears rows 0 to 127 except for column 128, which leaves a flat 128 x 128 field of 0 with a
    // rim of 255 on two sides.
    for (int index = 0; index < 128 * 129; ++index)
        if (index % 129 != 128)
            heights.bytes[index] = 0;
    recorder.uploads.clear();
    UploadTexture(heights, false, 0);
    ASSERT_FALSE(recorder.uploads.empty());
    const Bytes& top = recorder.uploads[0].texels;
    ASSERT_EQ(top.size(), 128u * 128u * 4u);
    const auto texel = [&top](int row, int column) {
        const std::size_t at = (static_cast<std::size_t>(row) * 128 + column) * 4;
        return GLTest::Pixel{top[at], top[at + 1], top[at + 2], top[at + 3]};
    };
    // A rise of 255 to the next column is a slope of 1, so the normal leans by 45 degrees: 128 +
    // 0.7071 * 127 = 217.8, kept as 217. For the last row the leaning channel goes the other way,
    // 128 - 89.8 = 38.2, kept as 38.
    EXPECT_TRUE(GLTest::PixelNear(texel(0, 127), {128, 217, 217, 255}, 0)) << "the last column";
    EXPECT_TRUE(GLTest::PixelNear(texel(127, 0), {38, 128, 217, 255}, 0)) << "the last row";
    EXPECT_TRUE(GLTest::PixelNear(texel(126, 126), {128, 128, 255, 255}, 0));

    // 130 * 128 = 16640 bytes fit in the 16641 at hand, so it is the dimensions that are refused,
    // not the length.
    int width = 130;
    int height = 128;
    recorder.uploads.clear();
    EXPECT_EQ(BuildBumpMap(heights.bytes.data(), heights.bytes.size(), width, height, 1, false, false, 1.0f), 0);
    EXPECT_TRUE(recorder.uploads.empty());
    // Passed by reference: on success BuildBumpMap writes back the size of the map it made, so 129
    // x 65 heights come back as 128 x 64.
    width = 129;
    height = 65;
    EXPECT_EQ(BuildBumpMap(heights.bytes.data(), heights.bytes.size(), width, height, 1, false, false, 1.0f), 1);
    EXPECT_EQ(width, 128);
    EXPECT_EQ(height, 64);
    EXPECT_EQ(OpenGLES::GLES2().GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureUploadTest, TheNormalisationCubeMapPointsThroughEachTexel)
{
    // Has to exist before the first GetNormalisationCubeMap call, since the map is built once and
    // its uploads could not be recorded afterwards.
    Recorder recorder;
    CVorTexture* cube = GetNormalisationCubeMap();
    ASSERT_NE(cube, nullptr);
    EXPECT_TRUE(cube->IsCubeMap());
    EXPECT_NE(CVorTexture::GetGLTextureId(cube), 0u);
    EXPECT_EQ(GetNormalisationCubeMap(), cube) << "made once";
    EXPECT_EQ(std::count_if(GetTextureList().begin(), GetTextureList().end(),
                            [](const CVorTextureBasic* data) { return data->name == "NormCubeMap"; }),
              1);
    EXPECT_EQ(cube->GetWidth(), 256);
    EXPECT_EQ(cube->GetHeight(), 1536) << "six faces stacked";
    EXPECT_EQ(GetBoundTextureCache(1), CVorTexture::GetGLTextureId(cube)) << "built on unit 1";
    EXPECT_EQ(GetCurrentTextureUnit(), 0) << "unit 0 active again";
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    const Upload* positiveX = recorder.Last(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0);
    ASSERT_NE(positiveX, nullptr);
    ASSERT_EQ(positiveX->width, kNormalisationCubeMapSize);
    // Row 128, column 128, at three bytes a texel. The true middle of 256 texels lies between 127
    // and 128, so this texel points slightly off the axis, hence the tolerance of 1.
    const std::size_t centre = (128u * kNormalisationCubeMapSize + 128u) * 3u;
    // A component from -1 to 1 is stored as value * 127 + 128: the axis (1, 0, 0) gives 255, 128,
    // 128, and -Y below gives 1 in its second byte. The fourth value is 0 on both sides, as there
    // is no alpha to compare.
    EXPECT_TRUE(GLTest::PixelNear({positiveX->texels[centre], positiveX->texels[centre + 1],
                                   positiveX->texels[centre + 2], 0},
                                  {255, 128, 128, 0}, 1));
    const Upload* negativeY = recorder.Last(GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, 0);
    ASSERT_NE(negativeY, nullptr);
    EXPECT_TRUE(GLTest::PixelNear({negativeY->texels[centre], negativeY->texels[centre + 1],
                                   negativeY->texels[centre + 2], 0},
                                  {128, 1, 128, 0}, 1));
    // 256 halves to 1 in eight steps, so level 8 is the last of the chain.
    EXPECT_NE(recorder.Last(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 8), nullptr) << "with its levels";
    CVorTexture::ReleaseIfUnused(cube);
    EXPECT_EQ(OpenGLES::GLES2().GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
