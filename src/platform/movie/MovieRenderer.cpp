/*
 * Turns decoded movie planes into a picture with one shader program and one unit quad that serve
 * whichever movie plays. InitMovieRenderer fills g_state and g_uniforms, which uploading and
 * drawing read, so it has to run first. CreateMovieTextures then sizes the plane textures from
 * set.buffers, which the caller must have filled in. For each frame UploadMovieFrame copies the
 * current buffer set into those textures and DrawMovieFrame binds them, picks the colour table and
 * places the quad. What belongs to a single movie stays in the caller's MovieTextureSet.
 */
#include "platform/movie/MovieRenderer.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/movie/ShaderBuild.h"

namespace Zel {

namespace {

constexpr const char* kUnpackSubimageExtension = "GL_EXT_unpack_subimage";
// Where a GL error was seen, as the messages number them.
constexpr int kErrorAfterBuffers = 507;

// Starting value of the luma plane and of the alpha plane too, so a picture drawn before its first
// upload is black and, where the movie has alpha, fully transparent.
constexpr GLubyte kLumaFill = 0;
// Cr and Cb are stored around a middle of 128, which means no colour; a fill of 0 would turn the
// empty picture green.
constexpr GLubyte kChromaFill = 128;

// The corner doubles as texture coordinate, so the first row of a plane lands on the top edge once
// coord_xy has flipped y.
constexpr const char* kVertexShader = R"(attribute vec2 a_position;
uniform vec4 coord_xy;
varying vec2 v_texcoord;
void main()
{
    gl_Position = vec4(a_position * coord_xy.xy + coord_xy.zw, 0.0, 1.0);
    v_texcoord = a_position;
}
)";

// The three columns and the offset are summed as a matrix product written out by hand. w is then
// replaced by the alpha sample, and AlphaNPA scales the result last.
constexpr const char* kFragmentShader = R"(precision mediump float;
uniform sampler2D YTex;
uniform sampler2D cRTex;
uniform sampler2D cBTex;
uniform sampler2D ATex;
uniform vec4 yscaleNPA;
uniform vec4 crcNPA;
uniform vec4 cbcNPA;
uniform vec4 adjNPA;
uniform vec4 AlphaNPA;
varying vec2 v_texcoord;
void main()
{
    float y = texture2D(YTex, v_texcoord).x;
    float cr = texture2D(cRTex, v_texcoord).x;
    float cb = texture2D(cBTex, v_texcoord).x;
    float a = texture2D(ATex, v_texcoord).x;
    vec4 colour = yscaleNPA * y + crcNPA * cr + cbcNPA * cb + adjNPA;
    colour.w = a;
    gl_FragColor = colour * AlphaNPA;
}
)";

// The YCrCb to RGB matrix as four columns, one table per range.
struct ColourTable {
    // Each column lists its share of red, green and blue in that order; the fourth number has no
    // effect because the shader overwrites w.
    GLfloat yScale[4];
    GLfloat crColumn[4];
    GLfloat cbColumn[4];
    // Added last, to take out the 128 offset of Cr and Cb and, in video range, the 16 offset of Y.
    GLfloat adjust[4];
};
// Stretches Y from 16-235 to the whole range. Black, with Y 16 and Cr 128, gives red 1.164 *
// 0.0627 + 1.596 * 0.502 - 0.874 = 0; Y 235 gives about 1.
constexpr ColourTable kVideoRange = {{1.164124f, 1.164124f, 1.164124f, 1.0f},
                                     {1.595795f, -0.8134766f, 0.0f, 0.0f},
                                     {0.0f, -0.391449f, 2.017822f, 0.0f},
                                     {-0.8740694f, 0.5317823f, -1.085911f, 0.0f}};
// Y already spans 0-255 here, so with Cr and Cb at 128 the offsets cancel and red, green and blue
// all equal Y: for red, 1.402 * 0.502 - 0.7037 = 0.
constexpr ColourTable kFullRange = {{1.0f, 1.0f, 1.0f, 1.0f},
                                    {1.402f, -0.71414f, 0.0f, 0.0f},
                                    {0.0f, -0.34414f, 1.772f, 0.0f},
                                    {-0.703749f, 0.5312151f, -0.8894745f, 0.0f}};

constexpr GLushort kQuadIndices[4] = {0, 1, 2, 3};
// In strip order: two triangles sharing the diagonal from (1,0) to (0,1).
constexpr GLfloat kQuadCorners[8] = {0, 0, 1, 0, 0, 1, 1, 1};

// GL ignores a write to location -1, so a uniform that was not found does no harm.
struct Uniforms {
    GLint yScale = -1;
    GLint crColumn = -1;
    GLint cbColumn = -1;
    GLint adjust = -1;
    GLint alpha = -1;
    GLint placement = -1;
};

MovieRendererState g_state;
Uniforms g_uniforms;

void LookUpUniforms(GLuint program)
{
    // glUniform1i writes to the program in use, so this has to come first. The sampler units are
    // kept by the program and need setting only once.
    glUseProgram(program);
    // The order has to match the plane numbers, because DrawMovieFrame binds the texture of plane
    // n to unit n.
    const char* samplers[kMoviePlaneCount] = {"YTex", "cRTex", "cBTex", "ATex"};
    for (int unit = 0; unit < kMoviePlaneCount; ++unit)
        glUniform1i(glGetUniformLocation(program, samplers[unit]), unit);
    g_uniforms.yScale = glGetUniformLocation(program, "yscaleNPA");
    g_uniforms.crColumn = glGetUniformLocation(program, "crcNPA");
    g_uniforms.cbColumn = glGetUniformLocation(program, "cbcNPA");
    g_uniforms.adjust = glGetUniformLocation(program, "adjNPA");
    g_uniforms.alpha = glGetUniformLocation(program, "AlphaNPA");
    g_uniforms.placement = glGetUniformLocation(program, "coord_xy");
}

GLuint MakePlaneTexture(std::uint32_t width, std::uint32_t height, GLubyte fill)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // There are no mipmaps and the sizes need not be powers of two; in OpenGL ES 2 such a texture
    // is complete only with a filter that uses no mipmaps and with clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                 GL_LUMINANCE, GL_UNSIGNED_BYTE, nullptr);
    // Storage made from a null pointer has undefined contents. One row is filled and sent height
    // times, which avoids a temporary copy of the whole plane.
    const std::vector<GLubyte> row(width, fill);
    for (std::uint32_t y = 0; y < height; ++y) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(y), static_cast<GLsizei>(width), 1, GL_LUMINANCE,
                        GL_UNSIGNED_BYTE, row.data());
    }
    return texture;
}

void UploadPlane(GLuint texture, const MoviePlaneBuffer& plane, std::uint32_t width, std::uint32_t height)
{
    if (!texture || !plane.buffer)
        return;
    glBindTexture(GL_TEXTURE_2D, texture);
    const auto w = static_cast<GLsizei>(width);
    const auto h = static_cast<GLsizei>(height);
    if (g_state.unpackSubimage) {
        // The row length counts pixels, which equals the pitch in bytes because a luminance pixel
        // is one byte. It is global state, so it goes back to 0 before other textures are
        // uploaded.
        glPixelStorei(GL_UNPACK_ROW_LENGTH_EXT, static_cast<GLint>(plane.pitch));
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_LUMINANCE, GL_UNSIGNED_BYTE, plane.buffer);
        glPixelStorei(GL_UNPACK_ROW_LENGTH_EXT, 0);
    } else if (plane.pitch == width) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_LUMINANCE, GL_UNSIGNED_BYTE, plane.buffer);
    } else {
        // Padded rows cannot go up in one call here, so each is sent alone: with width 640 and
        // pitch 672, row 2 starts at byte 1344.
        for (std::uint32_t y = 0; y < height; ++y) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(y), w, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                            plane.buffer + std::size_t{y} * plane.pitch);
        }
    }
}

} // namespace

const MovieRendererState& GetMovieRendererState()
{
    return g_state;
}

bool HasGLExtension(const char* extensions, const char* name)
{
    // An empty name is refused because strstr would find it at every position. A null extension
    // string counts as not supported.
    if (!extensions || !name || !*name)
        return false;
    const std::size_t length = std::strlen(name);
    // A hit inside a longer name does not end the search: looking for GL_A in "GL_AB GL_A" rejects
    // the first hit, as B follows it, and accepts the second.
    for (const char* found = std::strstr(extensions, name); found; found = std::strstr(found + 1, name)) {
        const bool startsWord = found == extensions || found[-1] == ' ';
        const bool endsWord = found[length] == '\0' || found[length] == ' ';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

int InitMovieRenderer()
{
    g_state.unpackSubimage =
        HasGLExtension(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), kUnpackSubimageExtension);

    const GLuint vertex = CompileShaderStage(GL_VERTEX_SHADER, kVertexShader, ShaderDiagnostics::Printed);
    if (!vertex) {
        std::printf("Couldn't compile vertex shader.\n");
        return 0;
    }
    const GLuint fragment =
        CompileShaderStage(GL_FRAGMENT_SHADER, kFragmentShader, ShaderDiagnostics::Printed);
    if (!fragment) {
        glDeleteShader(vertex);
        std::printf("Couldn't compile fragment shader.\n");
        return 0;
    }
    // DrawMovieFrame feeds the corners through attribute 0, so a_position has to end up at that
    // location.
    g_state.program = LinkShaderProgram(vertex, fragment, {"a_position"}, ShaderDiagnostics::Printed);
    if (!g_state.program)
        return 0;
    LookUpUniforms(g_state.program);

    glGenBuffers(1, &g_state.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g_state.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(kQuadIndices), kQuadIndices, GL_STATIC_DRAW);
    glGenBuffers(1, &g_state.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, g_state.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kQuadCorners), kQuadCorners, GL_STATIC_DRAW);
    // With a buffer left bound, later code that passes client memory would have its pointers read
    // as offsets into that buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    // An error here reports failure but leaves the objects in g_state, where ShutdownMovieRenderer
    // finds and deletes them.
    return ReportGLError(kErrorAfterBuffers) ? 0 : 1;
}

void ShutdownMovieRenderer()
{
    if (g_state.program)
        glDeleteProgram(g_state.program);
    if (g_state.vertexBuffer)
        glDeleteBuffers(1, &g_state.vertexBuffer);
    if (g_state.indexBuffer)
        glDeleteBuffers(1, &g_state.indexBuffer);
    // Zeroed names make a second shutdown harmless and make DrawMovieFrame leave the picture out.
    g_state.program = g_state.vertexBuffer = g_state.indexBuffer = 0;
    g_uniforms = {};
}

int CreateMovieTextures(MovieTextureSet& set, std::uint32_t width, std::uint32_t height, std::uint32_t flags)
{
    set.width = width;
    set.height = height;
    set.flags = flags;
    const MovieFrameBuffers& buffers = set.buffers;
    const MoviePlaneBuffer* planes = buffers.sets[buffers.currentSet];
    // Only a warning: UploadPlane falls back to sending rows one by one when the pitch differs
    // from the width.
    if (!g_state.unpackSubimage &&
        (planes[kMoviePlaneY].pitch != width || planes[kMoviePlaneCr].pitch != width / 2)) {
        std::printf("Video width isn't properly aligned and GL device doesn't support GL_EXT_unpack_subimage - "
                    "this will result in slow texture uploads.\n");
    }
    // Planes the movie lacks keep their texture name unchanged. New names overwrite old ones
    // without deleting them, so the set has to arrive without textures.
    for (int plane = 0; plane < kMoviePlaneCount; ++plane) {
        if (!buffers.hasPlane[plane])
            continue;
        const bool chroma = plane == kMoviePlaneCr || plane == kMoviePlaneCb;
        set.textures[plane] = chroma ? MakePlaneTexture(buffers.chromaWidth, buffers.chromaHeight, kChromaFill)
                                     : MakePlaneTexture(buffers.yWidth, buffers.yHeight, kLumaFill);
    }
    return 1;
}

void DeleteMovieTextures(MovieTextureSet& set)
{
    for (GLuint& texture : set.textures) {
        if (texture)
            glDeleteTextures(1, &texture);
        // Cleared so that the set can be deleted again or given new textures.
        texture = 0;
    }
}

void UploadMovieFrame(MovieTextureSet& set)
{
    // UploadPlane binds on the active unit, so the uploads disturb unit 0 alone, and the draw
    // binds that again.
    glActiveTexture(GL_TEXTURE0);
    const MovieFrameBuffers& buffers = set.buffers;
    // Looked up on each call, since currentSet says which of the buffer sets holds the frame to
    // show.
    const MoviePlaneBuffer* planes = buffers.sets[buffers.currentSet];
    UploadPlane(set.textures[kMoviePlaneY], planes[kMoviePlaneY], buffers.yWidth, buffers.yHeight);
    UploadPlane(set.textures[kMoviePlaneCr], planes[kMoviePlaneCr], buffers.chromaWidth, buffers.chromaHeight);
    UploadPlane(set.textures[kMoviePlaneCb], planes[kMoviePlaneCb], buffers.chromaWidth, buffers.chromaHeight);
    UploadPlane(set.textures[kMoviePlaneAlpha], planes[kMoviePlaneAlpha], buffers.yWidth, buffers.yHeight);
}

void DrawMovieFrame(const MovieTextureSet& set, bool premultiplied, float left, float top, float right, float bottom,
                    float alpha)
{
    // Without the program and its buffers, as after a failed start-up, the
    // draw would read its indices and corners from address 0: the picture
    // is left out and playback goes on.
    if (!g_state.program || !g_state.vertexBuffer || !g_state.indexBuffer)
        return;
    glUseProgram(g_state.program);
    glBindBuffer(GL_ARRAY_BUFFER, g_state.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g_state.indexBuffer);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(GLfloat), nullptr);
    glEnableVertexAttribArray(0);

    for (int plane = kMoviePlaneY; plane <= kMoviePlaneCb; ++plane) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + plane));
        glBindTexture(GL_TEXTURE_2D, set.textures[plane]);
    }
    // Premultiplied colour already contains its alpha and is added as it is; otherwise the blend
    // multiplies it. Without an alpha plane the movie covers what lies behind it.
    if (set.textures[kMoviePlaneAlpha]) {
        glActiveTexture(GL_TEXTURE0 + kMoviePlaneAlpha);
        glBindTexture(GL_TEXTURE_2D, set.textures[kMoviePlaneAlpha]);
        glEnable(GL_BLEND);
        if (premultiplied)
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }

    const ColourTable& table = (set.flags & kMovieFlagFullRange) != 0 ? kFullRange : kVideoRange;
    glUniform4fv(g_uniforms.yScale, 1, table.yScale);
    glUniform4fv(g_uniforms.crColumn, 1, table.crColumn);
    glUniform4fv(g_uniforms.cbColumn, 1, table.cbColumn);
    glUniform4fv(g_uniforms.adjust, 1, table.adjust);
    // Fading premultiplied colour means scaling red, green and blue along with alpha. Otherwise
    // the blend applies alpha to them, and scaling here would fade them twice.
    const float a = premultiplied ? alpha : 1.0f;
    glUniform4f(g_uniforms.alpha, a, a, a, alpha);
    // Maps fractions with y downwards to clip space with y upwards. For top 0.125 and bottom 0.875
    // the y scale is -1.5 and the offset 0.75, so the quad runs from 0.75 down to -0.75.
    glUniform4f(g_uniforms.placement, 2 * (right - left), -2 * (bottom - top), 2 * left - 1, 1 - 2 * top);
    glDrawElements(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_SHORT, nullptr);

    glDisableVertexAttribArray(0);
    glUseProgram(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
}

} // namespace Zel
