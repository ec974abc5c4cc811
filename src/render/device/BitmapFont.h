// Bitmap fonts: textures whose texture-info text gives glyph metrics, kept
// in a registry by position. A font draws strings with inline markup for
// colour and font changes, measures them for line breaking and finds caret
// positions; text objects and the debug console draw with them.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "render/scene/SafePointer.h"

class CVorTexture;
struct FontMetrics;

// What FitText lays out: the line's baseline offset and height grow to the
// font's; the width and the number of characters that fit come back.
struct FontTextLayout {
    std::string_view text;
    float baselineOffset = 0.0f;
    float lineHeight = 0.0f;
    float width = 0.0f;
    std::int32_t count = 0;
};

// Where HitPosition stops: at stopIndex at the latest; the index and the x
// of the stop come back.
struct FontCaret {
    std::int32_t stopIndex = -1;
    std::int32_t index = 0;
    float x = 0.0f;
};

class BitmapFont {
public:
    static constexpr std::size_t kMaxNameLength = 15;
    // Font switches nest at most this deep; deeper ones are skipped.
    static constexpr int kMaxNesting = 16;

    // Acquires the texture and registers the font when the texture has glyph
    // metrics (else the index is -1).
    explicit BitmapFont(const char* textureName);
    // A copy of the registered font sourceIndex whose printable characters
    // (32 to 127) all show the glyph given; it owns its metrics, so the
    // source and the other fonts on the texture keep theirs.
    BitmapFont(std::int32_t sourceIndex, unsigned char glyph);
    // Lets go of the texture; later fonts move down one place.
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Draws the text at the pen with this font's texture bound; answers the
    // characters consumed (fewer than the length when a font end stops it).
    std::int32_t DrawText(std::string_view text);
    // How much of the layout's text fits in maxWidth (0: no limit, only line
    // feeds break), breaking at the last blank when wrapping.
    void FitText(FontTextLayout& layout, bool wrap, float maxWidth);
    // The caret position nearest x (markup is not read); answers its x.
    float HitPosition(FontCaret& caret, std::string_view text, bool multiLine, float x) const;

    std::int32_t GetIndex() const { return m_index; }
    const char* GetName() const { return m_name; }
    CVorTexture* GetTexture() const { return m_texture.Get(); }
    const FontMetrics* GetMetrics() const { return m_metrics; }

    static BitmapFont* GetFont(std::int32_t index);
    static std::int32_t GetFontCount();

    // The masked copy made for this font's masked text (0: none).
    std::int32_t maskedIndex = 0;
    // Held by the text objects that share the font.
    std::int32_t referenceCount = 0;

private:
    struct Measure;

    void Register();
    float GlyphWidth(unsigned char code) const;
    std::int32_t Draw(std::string_view text, int depth);
    // Measures from position on; answers the position after the run, or -1
    // once the layout is complete.
    std::int32_t MeasureRun(FontTextLayout& layout, bool wrap, float limit, std::int32_t position, int depth);

    std::int32_t m_index = -1;
    char m_name[kMaxNameLength + 1] = {};
    const FontMetrics* m_metrics = nullptr;
    std::unique_ptr<FontMetrics> m_ownMetrics;
    SafePointer<CVorTexture> m_texture;
};

// The default text colour the markup returns to, (1, 1, 1, 1) at start.
void SetFontTextColour(float red, float green, float blue, float alpha);
// That colour as red, green, blue and alpha.
void GetFontTextColour(float colour[4]);
// The x at which the next glyph starts (0 between strings).
float GetFontPen();
// Releases every registered font, last first (the renderer object's end).
void ReleaseAllFonts();
