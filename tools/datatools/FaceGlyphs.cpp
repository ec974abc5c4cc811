/*
 * Opens a font face at the largest pixel size that fits a glyph box, then plots its characters one
 * covered pixel at a time. Open stores the box, ascent and advance that Draw places glyphs with,
 * so it has to succeed first. The FreeType library is started once and kept across calls, while
 * each Open replaces the face.
 */
#include "datatools/FaceGlyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace DataTools {

namespace {

// FreeType's 26.6 fixed-point pixels, rounded up to whole ones.
int WholePixels(FT_Pos value)
{
    // 65 units, just over one pixel, become 128 >> 6 = 2; exactly 64 become 127 >> 6 = 1.
    return static_cast<int>((value + 63) >> 6);
}

// The smallest pixel size a face is tried at before the box is too small.
constexpr int kSmallestPixelSize = 4;
// The coverage of a pixel the outline covers.
constexpr std::uint8_t kCovered = 255;

} // namespace

struct FaceGlyphs::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

FaceGlyphs::FaceGlyphs() : m_library(new Library) {}

FaceGlyphs::~FaceGlyphs()
{
    // The face goes before the library, since FT_Done_FreeType destroys the faces still open and
    // would leave this handle dangling.
    if (m_library->face)
        FT_Done_Face(m_library->face);
    if (m_library->library)
        FT_Done_FreeType(m_library->library);
    delete m_library;
}

bool FaceGlyphs::Open(const std::string& path, int width, int height, std::string& error)
{
    if (!m_library->library && FT_Init_FreeType(&m_library->library) != 0) {
        error = "FreeType cannot start";
        return false;
    }
    if (m_library->face) {
        FT_Done_Face(m_library->face);
        m_library->face = nullptr;
    }
    if (FT_New_Face(m_library->library, path.c_str(), 0, &m_library->face) != 0) {
        m_library->face = nullptr;
        error = path + " is not a font face FreeType can read";
        return false;
    }
    FT_Face face = m_library->face;
    for (int size = height; size >= kSmallestPixelSize; --size) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0)
            continue;
        const FT_Size_Metrics& metrics = face->size->metrics;
        // The descender is negative below the baseline, hence the sign change. With 832 and -200
        // units this gives 13 + 4 = 17 pixels, too tall for a box of 16, so the next smaller size
        // is tried.
        const int ascent = WholePixels(metrics.ascender);
        const int descent = WholePixels(-metrics.descender);
        const int advance = WholePixels(metrics.max_advance);
        if (ascent + descent <= height && advance <= width) {
            m_width = width;
            m_height = height;
            m_ascent = ascent;
            m_advance = advance;
            return true;
        }
    }
    error = path + ": no size of the face fits a glyph box of " + std::to_string(width) + " x " +
            std::to_string(height) + " pixels";
    return false;
}

void FaceGlyphs::Draw(char32_t character, const GlyphPlot& plot) const
{
    FT_Face face = m_library->face;
    if (!face || character < U' ' || character == U'\x7F')
        return;
    const FT_UInt index = FT_Get_Char_Index(face, character);
    // Hinted to whole pixels, one bit each: at a few pixels' height a
    // blurred edge would leave thin strokes faint.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        return;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return;
    // Shifts by the widest advance, not the character's own, so all characters keep their relative
    // placement: a box of 16 and an advance of 10 shift by 3.
    const int left = slot->bitmap_left + (m_width - m_advance) / 2;
    const int top = m_ascent - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = top + static_cast<int>(row);
        if (y < 0 || y >= m_height)
            continue;
        // The pitch is signed and includes row padding, so the offset is computed as a signed
        // value.
        const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const int x = left + static_cast<int>(column);
            // The leftmost pixel is the highest bit: column 10 is bit 5 of byte 1.
            const bool covered = (line[column / 8] >> (7 - column % 8) & 1) != 0;
            if (x >= 0 && x < m_width && covered)
                plot(x, y, kCovered);
        }
    }
}

} // namespace DataTools
