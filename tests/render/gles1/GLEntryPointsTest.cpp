/*
 * Calls the emulation's gl entry points and checks what comes out on the other side: the arguments
 * that reach the driver, the driver's own state, or pixels read back. Unqualified gl calls go to
 * the emulation, while calls through OpenGLES::GLES2() use the driver's function table directly,
 * which lets a test prepare or inspect state without the emulation taking part. UploadRecorder and
 * CallWatch replace entries of that table while they live, so they must exist before the call they
 * observe. The fixture gives each TEST_F a fresh emulated context, but the GL context beneath is
 * shared.
 */
#include <cstring>
#include <string>
#include <vector>

#include "GLTestContext.h"

namespace {

using namespace OpenGLES::OpenGLES2;
using GLTest::CallWatch;
using GLTest::GLES1Test;
using Functions = OpenGLES::GLES2Functions;
using GLEntryPointsTest = GLES1Test;

// One level definition as it reached the driver.
struct Upload {
    GLint level;
    GLint internalFormat;
    GLsizei width;
    GLsizei height;
    GLenum format;
    GLenum type;
    std::vector<std::uint8_t> firstBytes;

    // Leaves firstBytes out, so an expected Upload can be written with {} there and the bytes are
    // compared on their own where they matter.
    bool operator==(const Upload& other) const
    {
        return level == other.level && internalFormat == other.internalFormat && width == other.width &&
               height == other.height && format == other.format && type == other.type;
    }
};

// Records every texture level definition while it lives, with the first
// bytes of its pixels.
class UploadRecorder {
public:
    // The observer copies bytesKept bytes from the pixels of each level it sees, so the smallest
    // level must hold that many: a chain that ends in a 1 x 1 RGBA level allows no more than 4.
    // Null pixels leave firstBytes empty, and the default of 0 reads nothing.
    explicit UploadRecorder(std::size_t bytesKept = 0)
        : m_watch([this, bytesKept](GLenum, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint,
                                    GLenum format, GLenum type, const void* pixels) {
              Upload upload{level, internalFormat, width, height, format, type, {}};
              if (pixels)
                  upload.firstBytes.assign(static_cast<const std::uint8_t*>(pixels),
                                           static_cast<const std::uint8_t*>(pixels) + bytesKept);
              uploads.push_back(upload);
          })
    {
    }
    // Declared before m_watch because the observer writes here. Members are destroyed in reverse
    // order, so the driver's function is back in the table before the vector goes.
    std::vector<Upload> uploads;

private:
    // Only one recorder may live at a time: a second would save the trampoline as the driver's
    // function and then call itself without end. Hence the tests give each recorder a scope of its
    // own.
    CallWatch<&Functions::TexImage2D> m_watch;
};

// Leaves the new texture bound, which the tests rely on: their later upload calls name only the
// target. A fresh name also means that no pixel type or format from an earlier step still belongs
// to the texture.
GLuint BoundNewTexture()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    return texture;
}

TEST_F(GLEntryPointsTest, ExtensionsAddTheDesktopNamesTheEmulationServes)
{
    const std::string platform = reinterpret_cast<const char*>(OpenGLES::GLES2().GetString(GL_EXTENSIONS));
    // The driver's own list comes first and unchanged, with the added names after it in exactly
    // this order.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS))),
              platform + " GL_EXT_bgra GL_ARB_texture_cube_map GL_ARB_vertex_program GL_ARB_fragment_program"
                         " GL_ARB_multitexture GL_NV_register_combiners GL_NV_texture_shader GL_ARB_depth_texture"
                         " GL_ARB_vertex_buffer_object");
    EXPECT_STRNE(reinterpret_cast<const char*>(glGetString(GL_VERSION)), "");

    // Without a context both queries still give a string that can be read, an empty one and not
    // null. TearDown destroys the context again, so a second DestroyGLESContext has to be
    // harmless.
    DestroyGLESContext();
    EXPECT_STREQ(reinterpret_cast<const char*>(glGetString(GL_VERSION)), "");
    EXPECT_STREQ(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), "");
}

TEST_F(GLEntryPointsTest, IntegerQueriesOfTheViewportAndStencil)
{
    GLint viewport[4] = {};
    SetViewportUnshifted(0, 0, 1024, 768);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 1024, 768}));
    // The remembered size replaces the one set before in the query's answer, with the origin at 0.
    // Fractions are cut off, so 640.7 gives 640 and not 641.
    SetRememberedViewport(640.7f, 480.2f);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 640, 480}));

    GLint stencil = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    // MakeWindow asks SDL for a stencil buffer of the same 8 bits.
    EXPECT_EQ(stencil, 8);
    GLint textureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    EXPECT_GT(textureSize, 0);
}

// Asks the driver and not the emulation's glGetIntegerv, which answers in client pixels. The name
// must be one that yields exactly four integers.
std::vector<GLint> DriverRectangle(GLenum name)
{
    GLint rectangle[4] = {};
    OpenGLES::GLES2().GetIntegerv(name, rectangle);
    return {rectangle, rectangle + 4};
}

// A client of 24 x 16 pixels letterboxed at (8, 16) in the 64 x 64 window,
// twice its size: viewports and scissor boxes given in client pixels reach
// the driver in window pixels, and read-backs sample the window's pixels
// at the client's; a render target's own pixels are left alone.
TEST_F(GLEntryPointsTest, APlacedClientDrawsAndReadsWhereTheWindowShowsIt)
{
    // The destructor clears the placement on whatever path the test is left, so that does not
    // depend on reaching the clearing call near the end.
    struct PlacementReset {
        ~PlacementReset() { SetWindowPlacement(0, 0, 0, 0, 0, 0); }
    } reset;
    // The scale is 48 / 24 = 2 across and 32 / 16 = 2 up. A client rectangle is scaled first and
    // then moved by (8, 16).
    SetWindowPlacement(8, 16, 48, 32, 24, 16);
    glViewport(0, 0, 24, 16);
    EXPECT_EQ(DriverRectangle(GL_VIEWPORT), (std::vector<GLint>{8, 16, 48, 32}));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 24, 16})) << "as the engine set it";
    SetViewportUnshifted(6, 4, 6, 4);
    // x is 8 + 6 * 2 = 20 and y is 16 + 4 * 2 = 24; the size 6 x 4 doubles to 12 x 8.
    EXPECT_EQ(DriverRectangle(GL_VIEWPORT), (std::vector<GLint>{20, 24, 12, 8}));
    glScissor(0, 0, 12, 16);
    EXPECT_EQ(DriverRectangle(GL_SCISSOR_BOX), (std::vector<GLint>{8, 16, 24, 32}));

    // The window black, the client's left half red.
    OpenGLES::GLES2().Disable(GL_SCISSOR_TEST);
    OpenGLES::GLES2().ClearColor(0, 0, 0, 1);
    OpenGLES::GLES2().Clear(GL_COLOR_BUFFER_BIT);
    // This clear is confined to the box that glScissor left in the driver: window x 8 to 31 and y
    // 16 to 47, which is client columns 0 to 11. The black clear before it needs the scissor test
    // off to reach the whole window.
    OpenGLES::GLES2().Enable(GL_SCISSOR_TEST);
    OpenGLES::GLES2().ClearColor(1, 0, 0, 1);
    OpenGLES::GLES2().Clear(GL_COLOR_BUFFER_BIT);
    OpenGLES::GLES2().Disable(GL_SCISSOR_TEST);
    std::vector<std::uint8_t> client(24 * 16 * 4);
    glReadPixels(0, 0, 24, 16, GL_RGBA, GL_UNSIGNED_BYTE, client.data());
    // The index picks the red byte of a pixel. Column 12 lies at window x 8 + 12 * 2 = 32, the
    // first one outside the box, so red must end at column 11. Rows 0 and 15 are the client's two
    // outer rows.
    for (int column = 0; column < 24; ++column)
        for (int row : {0, 15})
            EXPECT_EQ(client[static_cast<std::size_t>((row * 24 + column) * 4)], column < 12 ? 255 : 0)
                << column << ", " << row;
    std::vector<std::uint8_t> rgb(2 * 3);
    // The two pixels straddle the edge, column 11 red and column 12 black, so a read that is off
    // by one column or ignores the scale gives other bytes.
    glReadPixels(11, 8, 2, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    EXPECT_EQ(rgb, (std::vector<std::uint8_t>{255, 0, 0, 0, 0, 0}));

    GLuint texture = 0;
    OpenGLES::GLES2().GenTextures(1, &texture);
    OpenGLES::GLES2().BindTexture(GL_TEXTURE_2D, texture);
    OpenGLES::GLES2().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLuint framebuffer = 0;
    OpenGLES::GLES2().GenFramebuffers(1, &framebuffer);
    OpenGLES::GLES2().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    OpenGLES::GLES2().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // The placement is still set here. Applied to the render target it would turn this viewport
    // into (8, 16, 32, 32).
    SetViewportUnshifted(0, 0, 16, 16);
    EXPECT_EQ(DriverRectangle(GL_VIEWPORT), (std::vector<GLint>{0, 0, 16, 16})) << "a render target's own pixels";
    OpenGLES::GLES2().BindFramebuffer(GL_FRAMEBUFFER, 0);
    OpenGLES::GLES2().DeleteFramebuffers(1, &framebuffer);
    OpenGLES::GLES2().DeleteTextures(1, &texture);
    OpenGLES::GLES2().BindTexture(GL_TEXTURE_2D, 0);

    // Zeros for the whole placement mean that there is none, and client pixels are window pixels
    // again.
    SetWindowPlacement(0, 0, 0, 0, 0, 0);
    glViewport(0, 0, 24, 16);
    EXPECT_EQ(DriverRectangle(GL_VIEWPORT), (std::vector<GLint>{0, 0, 24, 16})) << "no placement, no change";
}

// Needs no GL context, so it is a plain TEST: the function only changes the two coordinates it is
// given.
TEST(ViewportShiftTest, ALayoutOf1024By768StaysCentredOnAPhoneScreen)
{
    struct Case {
        int gameWidth;
        int gameHeight;
        GLint x;
        GLint y;
    };
    // The shift is half of what the screen lacks: 960 x 640 gives (960 - 1024) / 2 = -32 and (640
    // - 768) / 2 = -64. A screen wider than the layout is not shifted across, so 1136 gives 0 and
    // not 56.
    const Case cases[] = {{1024, 640, 0, -64}, {960, 640, -32, -64}, {1024, 768, 0, 0}, {1136, 640, 0, -64}};
    for (const Case& c : cases) {
        GLint x = 0;
        GLint y = 0;
        OpenGLES::ShiftViewportForPhoneScreen(x, y, c.gameWidth, c.gameHeight);
        EXPECT_EQ(x, c.x) << c.gameWidth << " by " << c.gameHeight;
        EXPECT_EQ(y, c.y) << c.gameWidth << " by " << c.gameHeight;
    }
}

TEST_F(GLEntryPointsTest, TextureParametersAndTargetsOpenGLES2Lacks)
{
    const GLuint texture = BoundNewTexture();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    // OpenGL ES 2.0 has no third wrap direction. The call must be dropped, since passing it on
    // would raise the error checked for at the end.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_R, GL_REPEAT);
    GLint wrap = 0;
    OpenGLES::GLES2().GetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);

    // Binding 0 to the 3D target must not be redirected to the 2D one, where it would unbind the
    // texture.
    glBindTexture(GL_TEXTURE_3D, 0);
    GLint bound = 0;
    OpenGLES::GLES2().GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), texture);
    // The driver is asked because the emulation's own glGetError reports no error even when one is
    // pending.
    EXPECT_EQ(OpenGLES::GLES2().GetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteTextures(1, &texture);
}

TEST_F(GLEntryPointsTest, SixteenBitPixelsBecomeRGBAWithAMipmapChain)
{
    BoundNewTexture();
    struct Case {
        GLint internalFormat;
        std::uint16_t pixel;
        std::vector<std::uint8_t> expected;
    };
    // Alpha is read from bit 15 and red from the low five bits. Each five-bit value is shifted up
    // by three, so 31 becomes 248 and not 255. With GL_RGB5 the alpha bit is ignored and the texel
    // is opaque, as 0x7FFF shows: alpha 0 in the second case, 255 in the third.
    const Case cases[] = {
        {GL_RGB5_A1, 0x8000, {0, 0, 0, 255}},
        {GL_RGB5_A1, 0x7FFF, {248, 248, 248, 0}},
        {GL_RGB5, 0x7FFF, {248, 248, 248, 255}},
        {GL_RGB5_A1, 0x001F, {248, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        UploadRecorder recorder(4);
        const std::uint16_t pixels[4] = {c.pixel, c.pixel, c.pixel, c.pixel};
        glTexImage2D(GL_TEXTURE_2D, 0, c.internalFormat, 2, 2, 0, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, pixels);
        // A 2 x 2 level 0 gives three uploads: the level itself, then the mipmap chain, which
        // starts again at level 0 and ends with level 1 at 1 x 1.
        ASSERT_EQ(recorder.uploads.size(), 3u) << c.pixel;
        EXPECT_EQ(recorder.uploads[0], (Upload{0, GL_RGBA, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, {}}));
        EXPECT_EQ(recorder.uploads[0].firstBytes, c.expected) << std::hex << c.pixel;
        EXPECT_EQ(recorder.uploads[2], (Upload{1, GL_RGBA, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, {}}));
    }
    UploadRecorder recorder;
    // A level other than 0 builds no chain, and null pixels still define the level, converted to
    // RGBA bytes so that later updates find the same layout.
    glTexImage2D(GL_TEXTURE_2D, 2, GL_RGB5_A1, 2, 2, 0, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, nullptr);
    ASSERT_EQ(recorder.uploads.size(), 1u);
    EXPECT_EQ(recorder.uploads[0], (Upload{2, GL_RGBA, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, {}}));
}

TEST_F(GLEntryPointsTest, InternalFormatsBecomeOnesOpenGLES2Takes)
{
    struct Case {
        GLint internalFormat;
        GLenum format;
        GLint expected;
    };
    // The numbers 1 to 4 are the component counts that old OpenGL accepts as internal formats.
    // OpenGL ES 2.0 wants the internal format to equal the format, so the result follows the
    // format: GL_RGB8 becomes GL_RGBA when the pixels are GL_RGBA.
    const Case cases[] = {
        {1, GL_LUMINANCE, GL_LUMINANCE},
        {2, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA},
        {3, GL_RGB, GL_RGB},
        {4, GL_RGBA, GL_RGBA},
        {GL_RGBA8, GL_RGBA, GL_RGBA},
        {GL_RGB8, GL_RGBA, GL_RGBA},
        {GL_RGB8, GL_RGB, GL_RGB},
        {GL_ALPHA, GL_ALPHA, GL_ALPHA},
        {GL_RGBA8, GL_BGRA, GL_RGBA},
    };
    BoundNewTexture();
    for (const Case& c : cases) {
        UploadRecorder recorder(4);
        // Sixteen bytes cover the largest case, 2 x 2 RGBA. With the unpack alignment of 4, an RGB
        // row of 6 bytes takes 8, so its two rows need 14.
        const std::uint8_t pixels[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        glTexImage2D(GL_TEXTURE_2D, 0, c.internalFormat, 2, 2, 0, c.format, GL_UNSIGNED_BYTE, pixels);
        ASSERT_EQ(recorder.uploads.size(), 1u);
        EXPECT_EQ(recorder.uploads[0].internalFormat, c.expected) << c.internalFormat << "/" << c.format;
        // Asked for inside the loop, so an error is reported with the case that raised it and does
        // not carry over to the next.
        EXPECT_EQ(OpenGLES::GLES2().GetError(), static_cast<GLenum>(GL_NO_ERROR))
            << c.internalFormat << "/" << c.format;
    }
    {
        // BGRA bytes arrive as RGBA.
        UploadRecorder recorder(4);
        const std::uint8_t bgra[4] = {10, 20, 30, 40};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
        EXPECT_EQ(recorder.uploads[0].format, static_cast<GLenum>(GL_RGBA));
        EXPECT_EQ(recorder.uploads[0].firstBytes, (std::vector<std::uint8_t>{30, 20, 10, 40}));
    }

    // A one-dimensional texture is a 2D texture one texel high.
    UploadRecorder oneDimensional;
    glTexImage1D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ASSERT_EQ(oneDimensional.uploads.size(), 1u);
    EXPECT_EQ(oneDimensional.uploads[0], (Upload{0, GL_RGBA, 256, 1, GL_RGBA, GL_UNSIGNED_BYTE, {}}));
}

TEST_F(GLEntryPointsTest, UpdatesKeepTheTexturesOwnPixelType)
{
    const std::uint16_t texels[4] = {0xF00F, 0xF00F, 0xF00F, 0xF00F};
    BoundNewTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, texels);
    std::vector<GLenum> types;
    CallWatch<&Functions::TexSubImage2D> updates([&types](GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum,
                                                          GLenum type, const void*) { types.push_back(type); });
    // The texels are 8 bytes for four pixels. Taken as GL_UNSIGNED_BYTE, as the call claims, they
    // would be read as 16, so the type the level was defined with has to replace the one passed.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    EXPECT_EQ(types, (std::vector<GLenum>{GL_UNSIGNED_SHORT_4_4_4_4}));
    EXPECT_EQ(OpenGLES::GLES2().GetError(), static_cast<GLenum>(GL_NO_ERROR));

    // A luminance texture takes updates in its own format.
    BoundNewTexture();
    const std::uint8_t luminance[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    glTexImage2D(GL_TEXTURE_2D, 0, 1, 4, 2, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, luminance);
    // A format other than the level's own makes the driver raise an error, which the check below
    // would find.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, 2, GL_LUMINANCE, GL_UNSIGNED_BYTE, luminance);
    EXPECT_EQ(OpenGLES::GLES2().GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLEntryPointsTest, UpdatesOfSixteenBitTexturesAreConvertedLikeTheirLevels)
{
    struct Sent {
        GLenum format;
        GLenum type;
        std::vector<std::uint8_t> firstTexel;
    };
    std::vector<Sent> sent;
    // Reads four bytes from each update, so an update sent to the driver must hold at least one
    // RGBA texel.
    CallWatch<&Functions::TexSubImage2D> updates(
        [&sent](GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum format, GLenum type, const void* pixels) {
            const auto* bytes = static_cast<const std::uint8_t*>(pixels);
            sent.push_back({format, type, {bytes, bytes + 4}});
        });
    // Two bytes a texel: read as the level's own four, they would run past
    // the end of the update. A level defined empty is kept as bytes too.
    const std::vector<std::uint16_t> level(4, 0x8000);
    const std::vector<std::uint16_t> update(4, 0x7FFF);
    // The second pass defines the level with null pixels: the update must be converted there too,
    // although no texel was converted when the level was made.
    for (const void* levelTexels : {static_cast<const void*>(level.data()), static_cast<const void*>(nullptr)}) {
        sent.clear();
        BoundNewTexture();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB5_A1, 2, 2, 0, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, levelTexels);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, update.data());
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].format, static_cast<GLenum>(GL_RGBA));
        EXPECT_EQ(sent[0].type, static_cast<GLenum>(GL_UNSIGNED_BYTE));
        EXPECT_EQ(sent[0].firstTexel, (std::vector<std::uint8_t>{248, 248, 248, 0}));
    }

    // Bytes already in the level's layout go as they are.
    const std::vector<std::uint8_t> rgba(16, 0x40);
    // Goes to the texture from the loop's last pass, whose record is still in sent; that is why
    // two entries are expected and the second is checked.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].firstTexel, (std::vector<std::uint8_t>{0x40, 0x40, 0x40, 0x40}));
    EXPECT_EQ(OpenGLES::GLES2().GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLEntryPointsTest, CompressedLevelsAreDecodedAndUploaded)
{
    BoundNewTexture();
    struct Case {
        const char* name;
        GLenum format;
        GLint level;
        GLsizei width;
        GLsizei height;
        std::size_t dataSize;
        std::vector<Upload> expected;
    };
    // Level 0 appears twice: once as the decoded image and once as the start of the mipmap chain.
    // The loop adds levels 0 to 8, from 256 down to 1, and stops when 1 / 2 gives 0.
    std::vector<Upload> dxt5Chain = {{0, GL_RGBA, 256, 256, GL_RGBA, GL_UNSIGNED_BYTE, {}}};
    for (GLsizei size = 256, level = 0; size >= 1; size /= 2, ++level)
        dxt5Chain.push_back({level, GL_RGBA, size, size, GL_RGBA, GL_UNSIGNED_BYTE, {}});
    std::vector<Upload> builderOnly;
    // 100 x 60 is brought to 128 x 64. Each side is halved but held at 1, so the chain passes 2 x
    // 1 and ends with 1 x 1 at level 7. Here level 0 is sent only once.
    for (GLsizei width = 128, height = 64, level = 0;;
         width = std::max(width / 2, 1), height = std::max(height / 2, 1), ++level) {
        builderOnly.push_back({level, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, {}});
        if (width == 1 && height == 1)
            break;
    }
    // Sizes count blocks of 4 x 4 texels, 8 bytes each for DXT1 and 16 for DXT3 and DXT5, with
    // partial blocks rounded up: 50 x 30 is 13 * 8 blocks. A 16 x 16 DXT5 level needs 4 * 4 * 16 =
    // 256 bytes, so 255 are refused and nothing is uploaded.
    const Case cases[] = {
        {"power-of-two DXT5 level 0", GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 256, 256, 64 * 64 * 16, dxt5Chain},
        {"power-of-two DXT3 level 2",
         GL_COMPRESSED_RGBA_S3TC_DXT3_EXT,
         2,
         8,
         8,
         4 * 16,
         {{2, GL_RGBA, 8, 8, GL_RGBA, GL_UNSIGNED_BYTE, {}}}},
        {"other sizes go through the mipmap builder", GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0, 100, 60, 25 * 15 * 8,
         builderOnly},
        {"other sizes above level 0 are dropped", GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 1, 50, 30, 13 * 8 * 8, {}},
        {"data shorter than its blocks", GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 1, 16, 16, 16 * 16 - 1, {}},
        {"an unknown format defines an empty level",
         0x1234,
         0,
         16,
         16,
         0,
         {{0, GL_RGBA, 16, 16, GL_RGBA, GL_UNSIGNED_BYTE, {}}}},
        {"an unknown format of another size does nothing", 0x1234, 0, 12, 16, 0, {}},
    };
    for (const Case& c : cases) {
        // Holds at least one byte so that the pointer is not null even where the case passes a
        // size of 0.
        const std::vector<std::uint8_t> data(std::max<std::size_t>(c.dataSize, 1), 0x55);
        UploadRecorder recorder;
        glCompressedTexImage2D(GL_TEXTURE_2D, c.level, c.format, c.width, c.height, 0, static_cast<GLsizei>(c.dataSize),
                               data.data());
        EXPECT_EQ(recorder.uploads, c.expected) << c.name;
    }
    EXPECT_EQ(OpenGLES::GLES2().GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLEntryPointsTest, ReadPixelsPacksRGBAndWritesNothingElse)
{
    glClearColor(1, 0.5f, 0.25f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Four RGB pixels take 12 bytes, and the thirteenth is a guard. Rows are packed without
    // padding, so the last blue is byte 11; rows padded to 8 bytes would run over the guard.
    std::vector<std::uint8_t> rgb(2 * 2 * 3 + 1, 0xEE);
    glReadPixels(0, 0, 2, 2, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    EXPECT_EQ(rgb[0], 255);
    // 0.5 * 255 is 127.5, which a driver may round either way, hence the tolerance of 1.
    EXPECT_NEAR(rgb[1], 128, 1);
    EXPECT_NEAR(rgb[11], 64, 1);
    EXPECT_EQ(rgb[12], 0xEE);

    std::vector<std::uint8_t> luminance(4, 0xEE);
    // A format that is not served leaves the buffer as it was, so the caller keeps its old
    // contents.
    glReadPixels(0, 0, 2, 2, GL_LUMINANCE, GL_UNSIGNED_BYTE, luminance.data());
    EXPECT_EQ(luminance, std::vector<std::uint8_t>(4, 0xEE));
}

TEST_F(GLEntryPointsTest, ErrorsAreNeverReported)
{
    glBindBuffer(0x1234, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Takes the error that the bad target left pending in the driver, so it does not outlive the
    // test.
    OpenGLES::GLES2().GetError();
}

TEST_F(GLEntryPointsTest, LightZeroIsSwitchedOffOnlyWhenNotKnownOff)
{
    DisableLight0();
    // Goes to the context directly, so the light is on while DisableLight0 still remembers it as
    // off. The next call is therefore skipped and the uniform stays true.
    Context().glEnable(GL_LIGHT0);
    DisableLight0();
    EXPECT_EQ(static_cast<const Uniform<bool>&>(State().uniform(kLight0Enabled)).value(), true);

    // A new context does not know the light's state.
    CreateGLESContext();
    Context().glEnable(GL_LIGHT0);
    DisableLight0();
    // State() is fetched again because CreateGLESContext put another context in place. This time
    // the call goes through and the light is off.
    EXPECT_EQ(static_cast<const Uniform<bool>&>(State().uniform(kLight0Enabled)).value(), false);
}

} // namespace
