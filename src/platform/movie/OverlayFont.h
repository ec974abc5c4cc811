// One face size of the overlay text's font: an FTGL font whose glyphs render
// into a memory buffer instead of calling the GL, so that the overlay text
// can upload the buffer as an OpenGL ES 2.0 texture. FTGL's own GL fonts
// call desktop GL. The overlay text keeps one per point size.
#pragma once

#include <FTGL/ftgl.h>

namespace Zel {

class OverlayFont : public FTFont {
public:
    // Check Error() before use: non-zero when the font file did not load.
    explicit OverlayFont(const char* fontFile) : FTFont(fontFile) {}
    OverlayFont(const OverlayFont&) = delete;
    OverlayFont& operator=(const OverlayFont&) = delete;

    // Glyphs are drawn into this buffer at its pen position plus the render
    // position, y upwards from its bottom row.
    FTBuffer& GetBuffer() { return m_buffer; }

protected:
    FTGlyph* MakeGlyph(FT_GlyphSlot slot) override { return new FTBufferGlyph(slot, &m_buffer); }

private:
    FTBuffer m_buffer;
};

} // namespace Zel
