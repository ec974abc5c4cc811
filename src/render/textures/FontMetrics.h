// The metrics of a bitmap font: a texture whose texture-info text gives each
// character's corners in the texture and the spacing between characters and
// lines. The GUI text lays out and draws its glyphs by them.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/Vector.h"

struct FontMetrics {
    std::int32_t numChars = 0;
    float fontHeight = 0.0f;
    float baselineHeight = 0.0f;
    float textureWidth = 0.0f;
    float spacingR = 0.0f;
    float spacingB = 0.0f;
    // Each character's upper-left and lower-right texture coordinates.
    std::vector<Vector> upperLeft;
    std::vector<Vector> lowerRight;

    // The corners of the character code; false, both corners zero (a glyph
    // of no width), for a code at or past numChars or either list.
    bool GetGlyph(unsigned code, Vector& upperLeftCorner, Vector& lowerRightCorner) const;
};

// Applies the font keywords of one texture-info line to the record; the
// coordinate lists read their element lines from the text stream on top.
void ParseFontMetricsLine(FontMetrics& record, const char* line);
