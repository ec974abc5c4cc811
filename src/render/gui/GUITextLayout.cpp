/*
 * Breaks a text into lines that fit a width, measures its height, and turns it into coloured glyph
 * quads for drawing. LayoutGUIText fills GUITextLines with a pixel width and a character count for
 * each line; a negative count marks a word cut in the middle, shown with a hyphen that the text
 * does not contain. No line starts are stored: BuildGUITextQuads walks the text again by those
 * counts, so it needs the text and scale the layout was made with. Breaking works in whole pixels,
 * the quads in fractions of the clip rectangle.
 */
#include "render/gui/GUITextLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "render/gles1/GLEntryPoints.h"
#include "render/gui/GUIDraw.h"

namespace {

// Pixels per font unit at scale 1.
constexpr float kPixelsPerUnit = 100.0f;
// Texture coordinates are pulled in by this much so that a glyph never
// samples its neighbour.
constexpr float kTexelInset = 0.0001f;
// Characters 16 to 22 are game-controller button glyphs, shown among the
// first eight characters of a line, and only with a controller connected.
constexpr unsigned char kFirstButtonGlyph = 16;
constexpr unsigned char kLastButtonGlyph = 22;
constexpr int kShownButtonIndex = 7;
// Characters below this draw in white with the text's alpha.
constexpr unsigned char kFirstPrintable = 32;

// The measures of one font at one scale.
class FontMeasure {
public:
    FontMeasure(const FontMetrics& font, float scale) : m_font(font), m_scale(scale) {}

    // The glyph's width in font units.
    float Glyph(unsigned char c) const
    {
        Vector upperLeft;
        Vector lowerRight;
        m_font.GetGlyph(c, upperLeft, lowerRight);
        return (lowerRight.x - upperLeft.x) * m_font.textureWidth;
    }
    // The first character of a line is measured without spacingR; the ones after it bring their
    // own through Advance.
    int First(unsigned char c) const { return Truncate(Glyph(c) * m_scale * kPixelsPerUnit); }
    // The added 0.25 lifts values just short of a whole pixel: 11.8 becomes 12 here but 11 in
    // Spaced. Subtracting Spaced from a sum of Advance values can therefore leave a pixel over.
    int Advance(unsigned char c) const
    {
        return Truncate(m_scale * (m_font.spacingR + Glyph(c)) * kPixelsPerUnit + 0.25f);
    }
    int Spaced(unsigned char c) const
    {
        return Truncate(m_scale * (m_font.spacingR + Glyph(c)) * kPixelsPerUnit);
    }
    // The width of the letter o.
    int Minimum() const
    {
        Vector upperLeft;
        Vector lowerRight;
        m_font.GetGlyph('o', upperLeft, lowerRight);
        return Truncate(m_font.textureWidth * (m_font.spacingR + lowerRight.x - upperLeft.x) * m_scale *
                        kPixelsPerUnit);
    }

    // Toward zero, held to the 32-bit range (a damaged font's values stay
    // numbers).
    static int Truncate(float value)
    {
        // Converting a NaN, an infinity or an out-of-range float to int is undefined, so those are
        // dealt with before the cast.
        if (!std::isfinite(value)) {
            return 0;
        }
        return static_cast<int>(std::fmax(std::fmin(value, 2e9f), -2e9f));
    }

private:
    const FontMetrics& m_font;
    float m_scale;
};

// The low 16 bits of a value, as the layout's 16-bit sums keep them.
std::int16_t Low16(std::int64_t value)
{
    // Values past 32767 wrap to negative: 40000 becomes -25536.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(value)));
}

unsigned char At(std::string_view text, std::size_t index)
{
    // A string_view need not end in a zero, so reads past the end are answered here; callers rely
    // on this to look one character beyond the text.
    return index < text.size() ? static_cast<unsigned char>(text[index]) : '\0';
}

bool IsLetter(std::string_view text, std::size_t index)
{
    // The cast matters because isalpha is undefined for negative char values.
    return index < text.size() && std::isalpha(static_cast<unsigned char>(text[index])) != 0;
}

void AddLine(GUITextLines& lines, int width, int length)
{
    lines.widths.push_back(width);
    lines.lengths.push_back(length);
}

// Steps 6 to 11 of the layout: one line at a time from start.
void BreakLines(std::string_view text, const FontMeasure& measure, int maxWidth, GUITextLines& lines)
{
    const std::size_t end = text.size();
    std::size_t start = 0;
    // Wide enough that no sum of glyph widths wraps.
    std::int64_t width = measure.First(At(text, 0));
    while (true) {
        // The newline that ends a non-empty line is consumed with that line, so only further ones
        // arrive here: a, two newlines and b give lengths 1, 0 and 1.
        while (At(text, start) == '\n') {
            AddLine(lines, 0, 0);
            ++start;
            // A run of newlines counts toward the line limit too.
            if (static_cast<int>(lines.lengths.size()) > kMaxGUITextLines) {
                return;
            }
            // Text that ends in such a run gets one more empty line, so a single newline alone
            // yields two lines.
            if (start >= end) {
                AddLine(lines, maxWidth, 0);
                return;
            }
        }
        enum class Break { None, Space, Hyphen } kind = Break::None;
        std::size_t breakAt = 0;
        std::int64_t breakWidth = 0;
        std::size_t p = start;
        // A width equal to maxWidth already counts as overflow.
        bool overflow = width >= maxWidth;
        while (!overflow) {
            ++p;
            // A hyphen is noticed one step late, once the letter after it can be seen; width still
            // ends at the hyphen here. The test p >= 2 keeps p - 2 from wrapping below zero.
            if (p >= 2 && At(text, p - 1) == '-' && IsLetter(text, p - 2) && IsLetter(text, p)) {
                kind = Break::Hyphen;
                breakAt = p - 1;
                breakWidth = width;
            }
            if (p >= end || At(text, p) == '\n') {
                break;
            }
            width += measure.Advance(At(text, p));
            // Each later space or hyphen replaces the one before, so the line breaks at the last
            // chance. A space that itself overflows still counts, since the width is compared
            // afterwards.
            if (At(text, p) == ' ') {
                kind = Break::Space;
                breakAt = p;
                breakWidth = width;
            }
            overflow = width >= maxWidth;
        }
        if (!overflow) {
            AddLine(lines, static_cast<int>(width), static_cast<int>(p - start));
            start = At(text, p) == '\n' ? p + 1 : p;
        } else if (kind == Break::Space) {
            // The recorded width includes the space, which is taken off again. With 10 pixels for
            // a first character, 12 for each other and a limit of 50, "ab cd" overflows at d with
            // 34 recorded, giving width 22 and length 2.
            AddLine(lines, Low16(breakWidth) - measure.Spaced(' '),
                    static_cast<int>(breakAt - start));
            start = breakAt + 1;
        } else if (kind == Break::Hyphen) {
            // The hyphen is part of the text and stays on this line, so the length includes it and
            // remains positive.
            AddLine(lines, static_cast<int>(breakWidth), static_cast<int>(breakAt - start + 1));
            start = breakAt + 1;
        } else if (p == start) {
            // Not even the first character fits: it takes a line of its own.
            AddLine(lines, static_cast<int>(width), 1);
            start = p + 1;
        } else {
            const std::size_t q = p - 1;
            // Only the first character of the whole text fitted: the layout is given up and no
            // lines are returned.
            if (q == 0) {
                lines.widths.clear();
                lines.lengths.clear();
                return;
            }
            // Both the character that overflowed and the one before it come off, to make room for
            // the hyphen. With the same measures "abcdef" overflows at e with 58, so the cut is
            // 34, the line is "abc-" at 46 pixels with length -3, and d starts the next.
            const int cut = Low16(width - measure.Spaced(At(text, p)) - measure.Spaced(At(text, q)));
            // With only one character before the break, that one stays on
            // the line, so every line moves on.
            const std::size_t kept = q > start ? q : q + 1;
            AddLine(lines, measure.Spaced('-') + cut, -static_cast<int>(kept - start));
            start = kept;
        }
        // Tested after a line is added, so the result can hold one line more than
        // kMaxGUITextLines; text left over gets no line.
        if (static_cast<int>(lines.lengths.size()) > kMaxGUITextLines || start >= end) {
            return;
        }
        width = measure.First(At(text, start));
    }
}

// Moves the pointer past a line and over one following space or newline.
std::size_t PassLine(std::string_view text, std::size_t pointer, int length)
{
    // The sign only marks an added hyphen, which takes up no character of the text. For "ab cd" a
    // length of 2 moves the pointer from 0 to 2, and the space moves it on to 3.
    pointer += static_cast<std::size_t>(std::abs(length));
    if (At(text, pointer) == ' ' || At(text, pointer) == '\n') {
        ++pointer;
    }
    return pointer;
}

} // namespace

void LayoutGUIText(std::string_view text, const FontMetrics& font, float& scale,
                   const GUITextBox& box, int width, GUITextLines& lines)
{
    // This changes the caller's scale, and the quads have to be built with the changed value.
    if (box.width <= kNarrowGUITextBox) {
        scale = 1.0f;
    }
    // Returns before the lines are cleared, so the caller keeps whatever they held.
    if (box.width == 0 && box.x == 0) {
        return;
    }
    lines.widths.clear();
    lines.lengths.clear();
    // Only the low 16 bits are compared, so 65535 selects the box's width just as -1 does.
    const int maxWidth = static_cast<std::int16_t>(width) == -1 ? box.width : width;
    const FontMeasure measure(font, scale);
    if (text.empty() || (text.size() <= 2 && maxWidth < 2 * measure.Minimum())) {
        return;
    }
    BreakLines(text, measure, maxWidth, lines);
}

int MeasureGUITextHeight(std::string_view text, const FontMetrics& font, float& scale,
                         const GUITextBox& box, int width, const GUITextLines& lines)
{
    const float lineUnits = font.fontHeight + font.spacingB;
    // Lines already laid out are counted as they are, without a new layout and without touching
    // scale.
    if (width == -1 && !lines.lengths.empty()) {
        return FontMeasure::Truncate(scale * lineUnits * kPixelsPerUnit * lines.lengths.size() + 0.5f);
    }
    GUITextLines measured;
    LayoutGUIText(text, font, scale, box, width, measured);
    const auto count = static_cast<std::int16_t>(measured.lengths.size());
    if (width == -1) {
        return FontMeasure::Truncate(scale * lineUnits * kPixelsPerUnit * count + 0.5f);
    }
    // Here the height of one line is rounded before it is multiplied, unlike above. At scale 1,
    // ten lines of 10.4 pixels give 100 here and 104 there. The product is formed in 64 bits
    // because it can exceed an int.
    const std::int64_t height =
        count * std::int64_t{FontMeasure::Truncate(scale * FontMeasure::Truncate(lineUnits * kPixelsPerUnit + 0.5f) + 0.5f)};
    return static_cast<int>(std::clamp<std::int64_t>(height, INT32_MIN, INT32_MAX));
}

std::vector<GUIGlyphQuad> BuildGUITextQuads(std::string_view text, const FontMetrics& font,
                                            float scale, const GUITextBox& box,
                                            std::uint8_t alignment, const Vector& colour,
                                            float alpha, const GUITextFrame& frame,
                                            GUITextLines& lines)
{
    std::vector<GUIGlyphQuad> quads;
    if (text.empty() || (box.x == 0 && box.width == 0) || frame.clipWidth <= 0 || frame.clipHeight <= 0) {
        return quads;
    }
    const FontMeasure measure(font, scale);
    const auto W = static_cast<float>(frame.clipWidth);
    const auto H = static_cast<float>(frame.clipHeight);
    const float k = scale;
    const float lineHeight = k * font.fontHeight * kPixelsPerUnit;
    const float glyphHeight = font.fontHeight * k * kPixelsPerUnit / H;
    const float hf = font.textureWidth * k * kPixelsPerUnit / W;
    const float vf = font.textureWidth * k * kPixelsPerUnit / H;
    // The distance down to the next line depends on the glyph passed in, which the loop below
    // takes from the character at the pointer; past the end of the text that is character 0.
    const auto step = [&](unsigned char c) {
        Vector upperLeft;
        Vector lowerRight;
        font.GetGlyph(c, upperLeft, lowerRight);
        return vf * (font.spacingB * k * kPixelsPerUnit / H + upperLeft.y - lowerRight.y);
    };

    // Whole lines that do not fit the box are skipped from the top.
    const int lineCount = static_cast<int>(lines.lengths.size());
    int line = 0;
    std::size_t pointer = 0;
    float o = box.y / H;
    const int vertical = alignment & (kGUIAlignTop | kGUIAlignMiddle | kGUIAlignBottom);
    if (vertical == kGUIAlignBottom && lineHeight * lineCount > box.height) {
        // Four lines of 20 pixels in a box of 50 lose the first two; the other 40 pixels then
        // start 10 below the top of the box.
        while (line < lineCount && lineHeight * (lineCount - line) > box.height) {
            pointer = PassLine(text, pointer, lines.lengths[line++]);
        }
        o += (box.height - lineHeight * (lineCount - line)) / H;
    } else if (vertical == kGUIAlignMiddle) {
        // Four lines of 20 in a box of 50 would start at -15, 5, 25 and 45. The first is skipped,
        // and adding one line height leaves the second at its own place, 5.
        float u = (box.height - lineHeight * lineCount) / (2 * H);
        while (u < 0 && line < lineCount) {
            pointer = PassLine(text, pointer, lines.lengths[line++]);
            u += lineHeight / H;
        }
        o += u;
    }

    const std::uint8_t alphaByte = GUIColourByte(frame.alphaProduct * alpha);
    const std::uint8_t textColour[4] = {GUIColourByte(colour.x), GUIColourByte(colour.y),
                                        GUIColourByte(colour.z), alphaByte};
    const std::uint8_t white[4] = {255, 255, 255, alphaByte};
    const int horizontal = alignment & (kGUIAlignLeft | kGUIAlignCentre | kGUIAlignRight);
    const float boxBottom = (box.y + box.height) / H;
    float x = 0;
    const auto drawGlyph = [&](unsigned char c, const std::uint8_t* bytes) {
        Vector upperLeft;
        Vector lowerRight;
        font.GetGlyph(c, upperLeft, lowerRight);
        GUIGlyphQuad quad;
        quad.left = x;
        // o grows downward from the top of the clip rectangle while GL's y grows upward, hence the
        // subtraction from 1.
        quad.top = 1 - o;
        quad.right = x + hf * (lowerRight.x - upperLeft.x);
        quad.bottom = 1 - (o + glyphHeight);
        quad.u0 = upperLeft.x - kTexelInset;
        quad.v0 = upperLeft.y - kTexelInset;
        quad.u1 = lowerRight.x - kTexelInset;
        quad.v1 = lowerRight.y - kTexelInset;
        std::copy(bytes, bytes + 4, quad.colour);
        quads.push_back(quad);
        x += hf * (font.spacingR * k * kPixelsPerUnit / W + lowerRight.x - upperLeft.x);
    };

    for (; line < lineCount; ++line) {
        // An empty line owns just its newline, so the pointer passes one character; as the last
        // line it has nothing to draw.
        if (lines.lengths[line] == 0) {
            if (line == lineCount - 1) {
                break;
            }
            o += step(At(text, pointer));
            ++pointer;
            continue;
        }
        const int length = lines.lengths[line];
        // Lines wholly above the clip rectangle get no quads, but the pointer and o still have to
        // pass them.
        if (o + step(At(text, pointer)) < 0) {
            pointer = PassLine(text, pointer, length);
            o += step(At(text, pointer));
            continue;
        }
        x = box.x / W;
        // Without widths, one is estimated as if every character were as wide as this line's
        // first: 5 characters of 12 pixels less a spacing of 2 give 58. It is stored in the
        // caller's lines, and later lines reuse it through the index limit below.
        if (lines.widths.empty()) {
            const std::int16_t estimate =
                Low16(std::int64_t{Low16(static_cast<std::int64_t>(text.size()))} * measure.Spaced(At(text, pointer)));
            lines.widths.push_back(estimate - FontMeasure::Truncate(k * font.spacingR * kPixelsPerUnit));
        }
        const int lineWidth = lines.widths[std::min<std::size_t>(line, lines.widths.size() - 1)];
        if (horizontal == kGUIAlignCentre) {
            // A line of 100 pixels in a box of 200, with a clip width of 400, moves by 100 / 800 =
            // 0.125, which is 50 pixels.
            x += (box.width - lineWidth) / (2 * W);
        } else if (horizontal == kGUIAlignRight) {
            x += (box.width - lineWidth) / W;
        }
        // Only the top of the line is compared, so a line that starts inside the box is drawn even
        // if it runs past the bottom.
        if (o > boxBottom) {
            break;
        }
        const int characters = std::abs(length);
        for (int i = 0; i < characters; ++i) {
            const unsigned char c = At(text, pointer + i);
            if (c >= kFirstButtonGlyph && c <= kLastButtonGlyph &&
                (!frame.controllerConnected || i > kShownButtonIndex)) {
                // Added to x unscaled, so this constant is a fraction of the clip width, not
                // pixels.
                x += kHiddenButtonAdvance;
                continue;
            }
            drawGlyph(c, c < kFirstPrintable ? white : textColour);
        }
        if (length < 0) {
            drawGlyph('-', textColour);
        }
        pointer = PassLine(text, pointer, length);
        // The pointer has moved on, so this step is measured on the first character of the next
        // line.
        o += step(At(text, pointer));
        if (o > 1) {
            break;
        }
    }
    return quads;
}

void DrawGUIGlyphQuads(const std::vector<GUIGlyphQuad>& quads)
{
    // Binds no texture, so the font's must be bound already. Vertices run upper left, lower left,
    // lower right, upper right, which is counterclockwise with y up.
    glDisable(GL_LIGHTING);
    glBegin(GL_QUADS);
    for (const GUIGlyphQuad& quad : quads) {
        glColor4ubv(quad.colour);
        glTexCoord2f(quad.u0, quad.v0);
        glVertex3f(quad.left, quad.top, 0);
        glTexCoord2f(quad.u0, quad.v1);
        glVertex3f(quad.left, quad.bottom, 0);
        glTexCoord2f(quad.u1, quad.v1);
        glVertex3f(quad.right, quad.bottom, 0);
        glTexCoord2f(quad.u1, quad.v0);
        glVertex3f(quad.right, quad.top, 0);
    }
    glEnd();
    glEnable(GL_LIGHTING);
}
