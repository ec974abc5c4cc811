/*
 * Wraps a text, finds a font size at which it fits its box, rasterises it on the CPU and draws the
 * result as one textured quad. DrawOverlayText gets the size and lines from LayOutOverlayText,
 * which runs FindLineEnds and MakeLines afresh at each size it tries. It then renders the lines
 * into the font's own memory buffer and passes the pixels to DrawGlyphImage. Line ends are byte
 * offsets into the source text, while measuring and rendering use the UTF-8 from LineAsUtf8. The
 * font table and the conversion buffer are shared by all calls without a lock.
 */
#include "platform/movie/OverlayText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/movie/OverlayFont.h"
#include "platform/movie/ShaderBuild.h"
#include "render/gles1/GLEntryPoints.h"

namespace Zel {

namespace {

// Fonts are made at this resolution, so a point is a pixel.
constexpr unsigned int kFontResolution = 72;
// Added to the first baseline, as the layout of the box asks.
constexpr int kBaselineNudge = 4;
// Blank texels around the glyphs, so that linear filtering at the quad's
// edges reads nothing of a glyph.
constexpr int kGlyphPadding = 1;

// Maps viewport pixels to clip space: in a viewport 800 wide, x 200 becomes 200 / 800 * 2 - 1 =
// -0.5. Both sides count y upwards, so nothing is flipped here.
constexpr const char* kVertexShader = R"(attribute vec2 a_position;
attribute vec2 a_texcoord;
uniform vec4 u_viewport;
varying vec2 v_texcoord;
void main()
{
    gl_Position = vec4(a_position / u_viewport.xy * 2.0 - 1.0, 0.0, 1.0);
    v_texcoord = a_texcoord;
}
)";

// A luminance texture gives the glyph coverage in x and an alpha of 1, so the coverage has to be
// read from x and multiplied into the alpha.
constexpr const char* kFragmentShader = R"(precision mediump float;
uniform sampler2D u_glyphs;
uniform vec4 u_colour;
varying vec2 v_texcoord;
void main()
{
    gl_FragColor = vec4(u_colour.rgb, u_colour.a * texture2D(u_glyphs, v_texcoord).x);
}
)";

struct FontTable {
    // Empty means that DefaultFontFile chooses each time a font is made.
    std::string file;
    // Indexed by the point size itself; an empty slot is a size not made yet or one that failed to
    // load.
    std::array<std::unique_ptr<OverlayFont>, kOverlayFontSizes> fonts;
};

FontTable& Fonts()
{
    static FontTable table;
    return table;
}

std::string& ConversionBuffer()
{
    static std::string buffer;
    return buffer;
}

std::string DefaultFontFile()
{
    // With an error code, exists() answers false instead of throwing when the path cannot be
    // examined, and the fallback is taken.
    std::error_code ignored;
    return std::filesystem::exists(kOverlayFontFile, ignored) ? kOverlayFontFile : kOverlayFallbackFontFile;
}

// The font of that size (kMinOverlayPointSize up to kOverlayFontSizes - 1),
// made on first use; null when the file does not load.
OverlayFont* FontForSize(int pointSize)
{
    FontTable& table = Fonts();
    // A reference to the slot, so that the assignment below caches the font. The index is not
    // checked here: callers keep it in range.
    std::unique_ptr<OverlayFont>& font = table.fonts[static_cast<std::size_t>(pointSize)];
    if (!font) {
        const std::string file = table.file.empty() ? DefaultFontFile() : table.file;
        auto made = std::make_unique<OverlayFont>(file.c_str());
        // A failure leaves the slot empty, so the next request for this size tries the file again.
        if (made->Error() != 0 || !made->FaceSize(static_cast<unsigned int>(pointSize), kFontResolution))
            return nullptr;
        font = std::move(made);
    }
    return font.get();
}

// The bytes the character starting with lead takes, as FTGL reads UTF-8.
std::size_t Utf8CharacterLength(unsigned char lead)
{
    // A stray continuation byte counts as one character, so the result is at least 1 and loops
    // that step by it always advance.
    if (lead <= 0xBF)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF8)
        return 4;
    if (lead < 0xFC)
        return 5;
    return 6;
}

// The font reads as many bytes as a lead byte claims, so a last character
// cut short (by the end of the text or of its line) would make it read past
// the line: such a character is dropped. Converted Windows-1252 text is
// always whole.
std::string LineAsUtf8(bool utf8, const char* text, std::size_t count)
{
    // Copied into a string because the view may point into the shared conversion buffer, which the
    // next conversion overwrites.
    std::string line(Cp1252ToUtf8(utf8, text, count));
    std::size_t whole = 0;
    while (whole < line.size()) {
        // For the bytes 'a', 0xE2, 0x82 the first step gives 1; the next would reach 1 + 3 = 4,
        // past the size 3, so only "a" is kept.
        const std::size_t next = whole + Utf8CharacterLength(static_cast<unsigned char>(line[whole]));
        if (next > line.size())
            break;
        whole = next;
    }
    line.resize(whole);
    return line;
}

float Advance(OverlayFont& font, const std::string& utf8)
{
    // FTGL takes its length in characters, not bytes: a two-byte "é" counts as 1.
    return font.Advance(utf8.c_str(), CountUtf8Characters(utf8));
}

// Breaks the text into lines no wider than the wrap width where it can;
// returns the starts of the lines after the first.
std::vector<std::size_t> FindLineEnds(OverlayFont& font, const char* text, bool utf8, float wrapWidth)
{
    std::vector<std::size_t> ends;
    const std::size_t length = std::strlen(text);
    std::size_t lineStart = 0;
    // The offset just after the latest space or line feed; it is a usable break only while greater
    // than lineStart.
    std::size_t candidate = 0;
    for (std::size_t i = 0; i < length;) {
        const char c = text[i];
        // The limit to length keeps next inside the text when the last UTF-8 character is cut
        // short.
        const std::size_t next =
            std::min(length, i + (utf8 ? Utf8CharacterLength(static_cast<unsigned char>(c)) : 1));
        if (c == ' ' || c == '\n')
            candidate = next;
        // Once the limit is reached nothing breaks the text any more, not even a line feed.
        if (ends.size() < static_cast<std::size_t>(kMaxOverlayLineEnds)) {
            // A space at the end of a line is not drawn, so it never makes
            // the line too wide.
            const bool tooWide =
                c != ' ' && Advance(font, LineAsUtf8(utf8, text + lineStart, next - lineStart)) > wrapWidth;
            if (tooWide || c == '\n') {
                // A word wider than the line is broken before the character
                // that does not fit, or after it when it stands alone.
                std::size_t end = candidate > lineStart ? candidate : (i > lineStart ? i : next);
                // With "ab cd" and room for four characters, 'd' at i = 4 is too wide and
                // candidate is 3, so the lines are "ab " and "cd". A line feed has just set
                // candidate to next, so it ends the line it stands on.
                ends.push_back(end);
                lineStart = end;
                candidate = lineStart;
            }
        }
        i = next;
    }
    return ends;
}

std::vector<OverlayLine> MakeLines(OverlayFont& font, const char* text, bool utf8,
                                   const std::vector<std::size_t>& ends)
{
    std::vector<OverlayLine> lines;
    const std::size_t length = std::strlen(text);
    std::size_t start = 0;
    // Runs once more than there are ends, for the text after the last one. Empty text thus gives
    // one empty line, and a final line feed adds an empty line that counts towards the line limit.
    for (std::size_t index = 0; index <= ends.size(); ++index) {
        const std::size_t end = index < ends.size() ? ends[index] : length;
        std::size_t visibleEnd = end;
        // The line feed goes first, since spaces before it only become the end of the line once it
        // is gone: "a \n" is drawn as "a".
        if (visibleEnd > start && text[visibleEnd - 1] == '\n')
            --visibleEnd;
        while (visibleEnd > start && text[visibleEnd - 1] == ' ')
            --visibleEnd;
        OverlayLine line;
        line.text = LineAsUtf8(utf8, text + start, visibleEnd - start);
        line.advance = Advance(font, line.text);
        lines.push_back(std::move(line));
        start = end;
    }
    return lines;
}

// The program is made for each draw: the GL context it would belong to can
// be replaced between draws (a display change makes a new one).
GLuint MakeProgram()
{
    const GLuint vertex = CompileShaderStage(GL_VERTEX_SHADER, kVertexShader, ShaderDiagnostics::Silent);
    const GLuint fragment =
        CompileShaderStage(GL_FRAGMENT_SHADER, kFragmentShader, ShaderDiagnostics::Silent);
    // From here LinkShaderProgram owns both stages and deletes them; only when one is missing must
    // the other be deleted below.
    if (vertex && fragment)
        return LinkShaderProgram(vertex, fragment, {"a_position", "a_texcoord"}, ShaderDiagnostics::Silent);
    if (vertex)
        glDeleteShader(vertex);
    if (fragment)
        glDeleteShader(fragment);
    return 0;
}

// The glyphs of every line in one single-channel image, placed in viewport
// pixels (y upwards) by its bottom-left corner.
struct GlyphImage {
    int left = 0;
    int bottom = 0;
    int width = 0;
    int height = 0;
};

// Needs a current GL context and width * height bytes of pixels, one per texel with the rows
// packed.
void DrawGlyphImage(const GlyphImage& image, const unsigned char* pixels, int viewportWidth, int viewportHeight)
{
    // Made before the texture, so that a failure can return with nothing to release.
    const GLuint program = MakeProgram();
    if (!program)
        return;
    GLuint texture = 0;
    glActiveTexture(GL_TEXTURE0);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The texture has a single level, so the default mipmapped minifying filter would leave it
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // OpenGL ES 2.0 samples a texture whose sides are not powers of two only with clamped edges,
    // and the image has whatever size the text needs.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows have no padding; at the default alignment of 4, a row of 5 texels would be read as 8
    // bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, image.width, image.height, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                 pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

    const auto left = static_cast<GLfloat>(image.left);
    const auto bottom = static_cast<GLfloat>(image.bottom);
    const auto right = static_cast<GLfloat>(image.left + image.width);
    const auto top = static_cast<GLfloat>(image.bottom + image.height);
    // The image's first row is its top.
    const GLfloat corners[8] = {left, bottom, right, bottom, left, top, right, top};
    // In the strip order of the corners, the bottom ones take the last row (1) and the top ones
    // the first (0).
    const GLfloat texels[8] = {0, 1, 1, 1, 0, 0, 1, 0};

    // Remembered so that blending is turned off at the end only if it was off on entry.
    const GLboolean blending = glIsEnabled(GL_BLEND);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_glyphs"), 0);
    glUniform4fv(glGetUniformLocation(program, "u_colour"), 1, kOverlayTextColour);
    const GLint viewport = glGetUniformLocation(program, "u_viewport");
    glUniform4f(viewport, static_cast<GLfloat>(viewportWidth), static_cast<GLfloat>(viewportHeight), 0, 0);
    // With a buffer bound, the array pointers below would be taken as offsets into it instead of
    // addresses.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Locations 0 and 1 follow the order of the attribute names in MakeProgram.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, texels);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The arrays point into this function's frame.
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glUseProgram(0);
    if (!blending)
        glDisable(GL_BLEND);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
}

} // namespace

// UTF-8 input comes back as a view of the caller's own bytes, which must outlive it.
std::string_view Cp1252ToUtf8(bool utf8, const char* text, std::size_t count)
{
    if (utf8)
        return {text, count};
    std::string& buffer = ConversionBuffer();
    buffer.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        switch (byte) {
        case 0x80: buffer += "\xE2\x82\xAC"; break;
        case 0x85: buffer += "\xE2\x80\xA6"; break;
        case 0x8C: buffer += "\xC5\x92"; break;
        case 0x91: buffer += "\xE2\x80\x98"; break;
        case 0x92: buffer += "\xE2\x80\x99"; break;
        case 0x93: buffer += "\xE2\x80\x9C"; break;
        case 0x94: buffer += "\xE2\x80\x9D"; break;
        case 0x95: buffer += "\xE2\x80\xA2"; break;
        case 0x99: buffer += "\xE2\x84\xA2"; break;
        case 0x9C: buffer += "\xC5\x93"; break;
        // Both dashes become a plain hyphen.
        case 0x96:
        case 0x97: buffer += '-'; break;
        default:
            if (byte < 0x80) {
                buffer += static_cast<char>(byte);
            } else {
                // The two-byte form of the code point with the byte's number: 0xE9 gives 0xC3
                // 0xA9.
                buffer += static_cast<char>(0xC0 | (byte >> 6));
                buffer += static_cast<char>(0x80 | (byte & 0x3F));
            }
        }
    }
    return buffer;
}

int CountUtf8Characters(std::string_view text)
{
    int count = 0;
    for (std::size_t i = 0; i < text.size(); i += Utf8CharacterLength(static_cast<unsigned char>(text[i])))
        ++count;
    return count;
}

void SetOverlayFontFile(const std::string& path)
{
    FontTable& table = Fonts();
    // The path is not checked here; a bad one shows only when FontForSize fails and nothing is
    // drawn.
    table.file = path;
    // Pointers obtained from FontForSize before this call are dangling afterwards.
    for (std::unique_ptr<OverlayFont>& font : table.fonts)
        font.reset();
}

OverlayLayout LayOutOverlayText(const char* text, std::uint32_t flags, int pointSize, float wrapWidth,
                                std::uint32_t boxHeight, std::uint32_t maxLines)
{
    if (!text)
        return {};
    const bool utf8 = (flags & kOverlayTextUtf8) != 0;
    // A size of 200 starts at 127; 26 goes on to 24, 22 and so on down to 4. A request below 4
    // gives an empty layout at once.
    for (int size = std::min(pointSize, kOverlayFontSizes - 1); size >= kMinOverlayPointSize; size -= kOverlayShrinkStep) {
        OverlayFont* font = FontForSize(size);
        if (!font)
            return {};
        OverlayLayout layout;
        layout.lines = MakeLines(*font, text, utf8, FindLineEnds(*font, text, utf8, wrapWidth));
        const auto lineCount = static_cast<std::uint64_t>(layout.lines.size());
        const auto lineHeight = static_cast<std::uint64_t>(font->FaceSize());
        // There is at least one line, so a limit of 0 lines never fits. The 64-bit product cannot
        // wrap round and pass as small.
        if (lineCount <= maxLines && lineCount * lineHeight <= boxHeight) {
            layout.pointSize = size;
            return layout;
        }
    }
    return {};
}

void DrawOverlayText(const char* text, std::uint32_t flags, int pointSize, int viewportWidth, int viewportHeight,
                     int xOffset, int yOffset, float wrapWidth, std::uint64_t boxAndLines, bool centre)
{
    // 0x200000064 stands for a box 100 high and at most 2 lines.
    const auto boxHeight = static_cast<std::uint32_t>(boxAndLines & 0xFFFFFFFFu);
    const auto maxLines = static_cast<std::uint32_t>(boxAndLines >> 32);
    const OverlayLayout layout = LayOutOverlayText(text, flags, pointSize, wrapWidth, boxHeight, maxLines);
    OverlayFont* font = layout.pointSize > 0 ? FontForSize(layout.pointSize) : nullptr;
    if (!font || viewportWidth <= 0 || viewportHeight <= 0)
        return;

    const auto lineHeight = static_cast<float>(font->FaceSize());
    const auto lineCount = static_cast<float>(layout.lines.size());
    // Centres the block of lines in the box, y upwards. For viewport height 768, y offset 50, box
    // 100 and one line of height 26: 13 + (768 - 50 - 50 + 4) - 26 = 659.
    const float firstBaseline = lineCount * lineHeight * 0.5f +
                                static_cast<float>(viewportHeight - yOffset - static_cast<int>(boxHeight / 2) +
                                                   kBaselineNudge) -
                                lineHeight;
    std::vector<float> lineX;
    float left = 0;
    float right = 0;
    for (std::size_t index = 0; index < layout.lines.size(); ++index) {
        const OverlayLine& line = layout.lines[index];
        // With offset 20, wrap width 600 and an advance of 400, a centred line starts at 20 + 100
        // = 120.
        const float x = static_cast<float>(xOffset) + (centre ? (wrapWidth - line.advance) * 0.5f : 0.0f);
        lineX.push_back(x);
        // The first line sets both bounds, so that their initial 0 does not widen the image.
        left = index == 0 ? x : std::min(left, x);
        right = index == 0 ? x + line.advance : std::max(right, x + line.advance);
    }
    const float lastBaseline = firstBaseline - (lineCount - 1) * lineHeight;

    GlyphImage image;
    image.left = static_cast<int>(std::floor(left)) - kGlyphPadding;
    // The descender is negative, so adding it goes below the last baseline; rounding down keeps a
    // partly covered row.
    image.bottom = static_cast<int>(std::floor(lastBaseline + font->Descender())) - kGlyphPadding;
    // Both end columns count, hence the 1: from left 119 to 422 is 304 columns.
    image.width = static_cast<int>(std::ceil(right)) + kGlyphPadding - image.left + 1;
    image.height = static_cast<int>(std::ceil(firstBaseline + font->Ascender())) + kGlyphPadding - image.bottom + 1;

    FTBuffer& buffer = font->GetBuffer();
    buffer.Size(image.width, image.height);
    // The buffer stays with the cached font and may still hold the glyphs of an earlier draw.
    std::memset(buffer.Pixels(), 0, static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (std::size_t index = 0; index < layout.lines.size(); ++index) {
        const OverlayLine& line = layout.lines[index];
        const float baseline = firstBaseline - static_cast<float>(index) * lineHeight;
        // Moves the pen from viewport to image coordinates; Render is then given zero offsets, as
        // the pen holds the whole position.
        buffer.Pos(FTPoint(lineX[index] - static_cast<float>(image.left), baseline - static_cast<float>(image.bottom)));
        font->Render(line.text.c_str(), CountUtf8Characters(line.text), FTPoint(), FTPoint(), FTGL::RENDER_ALL);
    }
    DrawGlyphImage(image, buffer.Pixels(), viewportWidth, viewportHeight);
    // Matters to fixed-function drawing only; the shader samples its texture without it.
    glEnable(GL_TEXTURE_2D);
}

} // namespace Zel
