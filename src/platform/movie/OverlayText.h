// Text laid over the picture outside the engine's GUI: movie subtitles and
// the touch conversation replies. Wraps the text into lines at a width,
// shrinks the font until the lines fit a box, centres them when asked and
// draws them in one colour, from UTF-8 or Windows-1252 text. Fonts are made
// per point size from one font file on first use and kept for the process.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Zel {

// The game's font file, in the resource folder; the system's free font
// stands in where the game data has none.
inline constexpr const char* kOverlayFontFile = "override/iosdialog.otf";
inline constexpr const char* kOverlayFallbackFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// One font per point size 0-127; larger sizes use the largest.
constexpr int kOverlayFontSizes = 128;
// Text at a smaller size is not drawn.
constexpr int kMinOverlayPointSize = 4;
// How much the size drops each time the text does not fit its box.
constexpr int kOverlayShrinkStep = 2;
// Line ends recorded per layout; text past the last one stays on the last
// line.
constexpr int kMaxOverlayLineEnds = 254;
// Flags bit: the text is UTF-8, else Windows-1252.
constexpr std::uint32_t kOverlayTextUtf8 = 1;
// The overlay colour.
inline constexpr float kOverlayTextColour[4] = {0.0f, 0.7f, 1.0f, 1.0f};

// The box height travels in the low half of a 64-bit value and the line
// limit in the high half.
constexpr std::uint64_t OverlayBoxAndLines(std::uint32_t boxHeight, std::uint32_t maxLines)
{
    return (std::uint64_t{maxLines} << 32) | boxHeight;
}

// With utf8 set, the text itself; otherwise the count bytes converted to
// UTF-8 in a buffer shared by every call (valid until the next call).
std::string_view Cp1252ToUtf8(bool utf8, const char* text, std::size_t count);

// The number of characters FTGL counts in UTF-8 bytes, from their lead bytes.
int CountUtf8Characters(std::string_view text);

// Makes the font file the one fonts are made from; the fonts made so far
// are dropped. Empty gives back the default (the game's file, else the
// system's).
void SetOverlayFontFile(const std::string& path);

struct OverlayLine {
    // UTF-8, without the spaces and line feed it ends with.
    std::string text;
    float advance = 0;
};

// Where the text goes: the size it fits at (0 when it does not fit at any
// size it may be drawn at, or the font is missing) and its lines.
struct OverlayLayout {
    int pointSize = 0;
    std::vector<OverlayLine> lines;
};

OverlayLayout LayOutOverlayText(const char* text, std::uint32_t flags, int pointSize, float wrapWidth,
                                std::uint32_t boxHeight, std::uint32_t maxLines);

// Draws the text in a viewport of the given size, y offset from the top;
// boxAndLines is OverlayBoxAndLines(box height, maximum lines).
void DrawOverlayText(const char* text, std::uint32_t flags, int pointSize, int viewportWidth, int viewportHeight,
                     int xOffset, int yOffset, float wrapWidth, std::uint64_t boxAndLines, bool centre);

} // namespace Zel
