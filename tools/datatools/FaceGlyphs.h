// Draws the characters of a TrueType face with FreeType, for the bitmap
// fonts the data tools make of a real font.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace DataTools {

// One pixel of a drawn character: x to the right and y down from the glyph
// box's top-left corner, and the outline's coverage there (0 to 255).
using GlyphPlot = std::function<void(int x, int y, std::uint8_t coverage)>;

class FaceGlyphs {
public:
    FaceGlyphs();
    ~FaceGlyphs();
    FaceGlyphs(const FaceGlyphs&) = delete;
    FaceGlyphs& operator=(const FaceGlyphs&) = delete;

    // Opens the face at its largest size whose characters fit a box of
    // width x height pixels, ascent and descent within the height. False,
    // with the fault in error, when the file is not a face FreeType reads or
    // the box is too small for it.
    bool Open(const std::string& path, int width, int height, std::string& error);
    // Plots the character within the box, hinted to whole pixels and each
    // covered one fully, its baseline at the face's ascent, centred across
    // its advance. A control character or one the face lacks plots nothing.
    void Draw(char32_t character, const GlyphPlot& plot) const;

private:
    struct Library;
    Library* m_library = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_ascent = 0;
    int m_advance = 0;
};

} // namespace DataTools
