// On-screen debug text: timed lines at character positions (the console
// prompt and line, command output, the frame rate), kept until their time
// runs out. Lines are drawn in the console font "fnt_console" once the text
// layer has fonts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TimedDebugText {
    std::string text;
    std::int32_t column;
    std::int32_t row;
    // timeGetTime() value after which the line is retired.
    std::uint32_t expiresAt;
};

// Adds a line that lives for the given time; lines overlapping it on the same
// row are removed.
void AddTimedDebugText(const char* text, std::int32_t column, std::int32_t row, float seconds);
// Draws a text at a character position; a negative column counts from the
// right.
void DrawConsoleText(const char* text, std::int32_t column, std::int32_t row);
// Draws every timed line and retires the expired ones.
void DrawDebugTexts();
const std::vector<TimedDebugText>& GetTimedDebugTexts();
// Releases the console's timed lines (the renderer object's end).
void ReleaseDebugConsole();
