// How GUI text is broken into lines and drawn with a bitmap font: lines that
// fit a box (broken at spaces, after hyphens between letters, or inside a
// word with an inserted hyphen), the height of the result, and the glyph
// quads of the lines aligned in the box, faded by the clip stack's alpha.
// Positions are pixels of the current clip rectangle; glyphs are 0.01 world
// units (one pixel) per font unit at scale 1. The GUI's text objects hold the
// text, font and box and call these.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "exobase/Vector.h"
#include "render/textures/FontMetrics.h"

// Alignment bits: 0-2 horizontal, 3-5 vertical; other values draw as left
// and top.
inline constexpr std::uint8_t kGUIAlignLeft = 1;
inline constexpr std::uint8_t kGUIAlignCentre = 2;
inline constexpr std::uint8_t kGUIAlignRight = 4;
inline constexpr std::uint8_t kGUIAlignTop = 8;
inline constexpr std::uint8_t kGUIAlignMiddle = 16;
inline constexpr std::uint8_t kGUIAlignBottom = 32;

// Layout stops after this many lines.
inline constexpr int kMaxGUITextLines = 1000;
// A box this narrow or narrower lays out at scale 1.
inline constexpr int kNarrowGUITextBox = 29;
// How far a controller-button glyph that is not shown moves the pen, as a
// fraction of the clip width.
inline constexpr float kHiddenButtonAdvance = 0.01125f;

struct GUITextBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Per line its width in pixels and its characters; a negative length -n is
// n characters followed by an inserted hyphen.
struct GUITextLines {
    std::vector<std::int32_t> widths;
    std::vector<std::int32_t> lengths;
};

// Breaks the text into lines of at most width pixels (-1: the box's width).
// A box of kNarrowGUITextBox pixels or less sets the scale to 1 first; a box
// without position or width changes nothing.
void LayoutGUIText(std::string_view text, const FontMetrics& font, float& scale,
                   const GUITextBox& box, int width, GUITextLines& lines);
// The height in pixels of the text laid out for width (-1: the box's width,
// using the present lines when there are some); the lines are left as they
// were.
int MeasureGUITextHeight(std::string_view text, const FontMetrics& font, float& scale,
                         const GUITextBox& box, int width, const GUITextLines& lines);

// One glyph as drawn: its corners in fractions of the clip rectangle (y up),
// its texture corners and its colour bytes.
struct GUIGlyphQuad {
    float left = 0, top = 0, right = 0, bottom = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    std::uint8_t colour[4] = {};
};

// What the glyphs of a text are drawn in.
struct GUITextFrame {
    int clipWidth = 0;
    int clipHeight = 0;
    float alphaProduct = 1.0f;
    bool controllerConnected = false;
};

// The glyphs of the laid-out lines, aligned in the box, from the first line
// inside the clip rectangle to the last above the box's bottom. Text never
// laid out is drawn as one line estimated from its first character, whose
// width is added to the lines.
std::vector<GUIGlyphQuad> BuildGUITextQuads(std::string_view text, const FontMetrics& font,
                                            float scale, const GUITextBox& box,
                                            std::uint8_t alignment, const Vector& colour,
                                            float alpha, const GUITextFrame& frame,
                                            GUITextLines& lines);
// Draws the quads with the bound font texture, lighting off meanwhile.
void DrawGUIGlyphQuads(const std::vector<GUIGlyphQuad>& quads);
