// On-screen debug text: lines on a grid of character cells of the current
// viewport (10 by 14 pixels a cell), drawn on top of the frame in the console
// font "fnt_console": the console prompt and its output, the frame rate,
// debug read-outs, printf-style trace lines and the outputs of the trace
// commands. A line lives for a number of seconds, aged by the client's frame
// time step, while its colour fades from a start colour to an end colour.
// The entry adds and draws the lines each frame; the renderer object makes
// the font and releases everything. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A line's text is cut to this many characters.
inline constexpr std::size_t kMaxDebugTextLength = 1027;

struct DebugTextLine {
    char text[kMaxDebugTextLength + 1] = {};
    // Seconds left, and the lifetime it started with: a lifetime of 0 or
    // less never expires.
    float remaining = 0.0f;
    float total = 0.0f;
    float startColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float endColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // A negative column counts from the right edge, a negative row from the
    // bottom.
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::int32_t length = 0;
};

// Adds a line living the given seconds; every line on its row that shares a
// cell with it goes first (an empty text takes its first cell).
DebugTextLine* AddTimedDebugText(const char* text, std::int32_t column, std::int32_t row, float seconds);
// A printf-style trace line of 10 seconds at column 0, on rows 1 to 39 and
// then 0 in turn.
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Shows the trace commands' outputs, then draws every line, newest first,
// and ages it.
void DrawDebugText();
// Draws a text at once at a cell in the renderer's current colour, when the
// overlay is on and the viewport is at least 300 by 100 pixels.
void DrawDebugTextAt(const char* text, std::int32_t column, std::int32_t row);
// The same in the colour given (red, green, blue, alpha), the renderer's
// current colour restored after.
void DrawDebugTextInColour(const float colour[4], const char* text, std::int32_t column, std::int32_t row);
// Deletes every line.
void ClearDebugText();
// The lines, oldest first.
const std::vector<std::unique_ptr<DebugTextLine>>& GetDebugTextLines();

// Console lines run every frame, each shown with its output on a row counted
// from the bottom. Adding one already there changes nothing.
void AddTraceCommand(const char* command);
// Deletes the trace commands starting with the prefix (all of them for null
// or ""); answers "deleted <n> trace commands".
const char* DeleteTraceCommands(const char* prefix);
const std::vector<std::string>& GetTraceCommands();

// The overlay switch, on at start: while off nothing is drawn.
void SetDebugTextOverlay(bool on);
bool IsDebugTextOverlayOn();

// Make and release the console font (the renderer object's start and end);
// drawing makes it when it is missing.
void InitDebugText();
void ShutdownDebugText();
// Releases the console font, the trace commands and the lines.
void ReleaseDebugConsole();
