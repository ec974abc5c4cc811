/*
 * Fills a font record from one text line at a time and looks up glyph corners in it. The character
 * count and the two corner lists come from separate lines, so a lookup tests the code against all
 * three.
 */
#include "render/textures/FontMetrics.h"

#include "render/models/TextValueParsers.h"

bool FontMetrics::GetGlyph(unsigned code, Vector& upperLeftCorner, Vector& lowerRightCorner) const
{
    // The sign test has to come before the cast, since a negative count would turn into a huge
    // unsigned one and let codes through.
    if (numChars <= 0 || code >= static_cast<unsigned>(numChars) || code >= upperLeft.size() ||
        code >= lowerRight.size()) {
        upperLeftCorner = {};
        lowerRightCorner = {};
        return false;
    }
    upperLeftCorner = upperLeft[code];
    lowerRightCorner = lowerRight[code];
    return true;
}

void ParseFontMetricsLine(FontMetrics& record, const char* line)
{
    struct FloatKeyword {
        const char* keyword;
        float FontMetrics::*field;
    };
    static constexpr FloatKeyword kFloats[] = {
        {"fontheight", &FontMetrics::fontHeight},     {"baselineheight", &FontMetrics::baselineHeight},
        {"texturewidth", &FontMetrics::textureWidth}, {"spacingR", &FontMetrics::spacingR},
        {"spacingB", &FontMetrics::spacingB},
    };
    if (const char* value = MatchKeyword(line, "numchars")) {
        ParseIntOrBool(value, record.numChars);
    }
    // Each entry pairs a keyword with a pointer to the member it fills, so another float keyword
    // needs only a row in the table.
    for (const FloatKeyword& entry : kFloats) {
        if (const char* value = MatchKeyword(line, entry.keyword)) {
            ParseFloat(value, record.*entry.field);
        }
    }
    // A list reads on into the stream's line buffer, which may hold the
    // line: nothing more is tested after one.
    if (const char* value = MatchKeyword(line, "upperleftcoords")) {
        ReadVectorList(value, record.upperLeft);
        return;
    }
    if (const char* value = MatchKeyword(line, "lowerrightcoords")) {
        ReadVectorList(value, record.lowerRight);
    }
}
