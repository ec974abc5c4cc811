/*
 * Keeps debug lines, trace commands and the console font in one shared State(), and draws text on
 * a cell grid. DrawDebugText first runs the commands, whose outputs become lines, then draws and
 * ages the lines from the last to the first. Each line passes through DrawDebugTextInColour and
 * DrawDebugTextAt, which turns column and row into pixels from the viewport's centre, to
 * DrawConsoleString, which sets up the matrices. Drawing makes the font when it is missing, so no
 * other call has to come first.
 */
#include "render/gui/DebugText.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "exobase/ConsoleCommand.h"
#include "exobase/ConsoleCommands.h"
#include "render/device/BitmapFont.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/scene/Scene.h"
#include "render/scene/StringGob.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureLoading.h"

namespace {

constexpr const char* kConsoleFontName = "fnt_console";
// A character cell of the grid, in pixels.
constexpr GLint kCellWidth = 10;
constexpr GLint kCellHeight = 14;
// Smaller viewports show no debug text.
constexpr GLint kMinViewportWidth = 300;
constexpr GLint kMinViewportHeight = 100;
// The console font draws 100 pixels to a font unit.
constexpr float kFontUnitsPerPixel = 0.01f;

constexpr float kPrintfSeconds = 10.0f;
constexpr std::int32_t kPrintfRows = 40;
constexpr float kPrintfStartColour[4] = {0.92f, 0.91f, 0.9f, 0.75f};
// The end colour still has alpha 0.3, so a printed line is dim but visible until it is deleted.
constexpr float kPrintfEndColour[4] = {0.35f, 0.3f, 0.4f, 0.3f};

struct DebugTextState {
    // Held by pointer so that a line returned by AddTimedDebugText stays put while the vector
    // grows or closes a gap; the pointer is valid until that line is deleted.
    std::vector<std::unique_ptr<DebugTextLine>> lines;
    std::vector<std::string> traceCommands;
    // The console font's text object: it finds or loads "fnt_console" and
    // holds the reference the overlay draws with. Null until first used.
    std::unique_ptr<StringGob> consoleFont;
    bool overlayOn = true;
    std::int32_t printfRow = 0;
    char answer[64] = {};
};

DebugTextState& State()
{
    static DebugTextState state;
    return state;
}

// The cells a line covers on its row: an empty text still takes its first.
// Wide arithmetic keeps columns near the integer limits from wrapping.
bool SharesACell(const DebugTextLine& line, std::int32_t column, std::int32_t length)
{
    // A five-character text at column 10 covers 10 to 14, so one at 15 does not meet it. Columns
    // are compared as given, not as placed on the screen.
    const std::int64_t end = std::int64_t{column} + std::max(length, 1);
    const std::int64_t lineEnd = std::int64_t{line.column} + std::max(line.length, 1);
    return line.column < end && column < lineEnd;
}

void DeleteLineAt(std::size_t index)
{
    // Later lines move down one index, so loops that delete walk from the end.
    auto& lines = State().lines;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
}

// Fades the line's colour by the part of its lifetime gone, draws it, and
// ages it by the frame's time step.
void DrawDebugTextLine(std::size_t index)
{
    DebugTextLine& line = *State().lines[index];
    // With 7.5 of 10 seconds left t is 0.25. A lifetime of 0 or less keeps t at 0 and so the start
    // colour.
    const float t = line.total > 0.0f ? (line.total - line.remaining) / line.total : 0.0f;
    float colour[4];
    for (int channel = 0; channel < 4; ++channel)
        colour[channel] = (1.0f - t) * line.startColour[channel] + t * line.endColour[channel];
    DrawDebugTextInColour(colour, line.text, line.column, line.row);
    // Aged after drawing, so even a lifetime shorter than one frame is drawn once. The deletion
    // comes last because it ends the object the reference names.
    line.remaining -= GetFrameTimeStep();
    if (line.remaining < 0.0f && line.total > 0.0f)
        DeleteLineAt(index);
}

void ShowTraceCommands()
{
    DebugTextState& state = State();
    const bool recording = IsConsoleHistoryRecording();
    SetConsoleHistoryRecording(false);
    // A command may change the list: each is copied before it runs.
    for (std::size_t index = 0; index < state.traceCommands.size(); ++index) {
        const std::string command = state.traceCommands[index];
        char text[kMaxDebugTextLength + 1];
        std::snprintf(text, sizeof text, "%s: %s", command.c_str(), ExecuteCommandLine(command.c_str()));
        // Command 0 goes to row -1, the bottom, command 1 to row -2. A lifetime of 0 does not
        // expire; the next frame's output replaces it, since both start at column 0 of the same
        // row.
        AddTimedDebugText(text, 0, -static_cast<std::int32_t>(index + 1), 0.0f);
    }
    SetConsoleHistoryRecording(recording);
}

BitmapFont* ConsoleFont()
{
    const StringGob* consoleFont = State().consoleFont.get();
    return consoleFont ? consoleFont->GetFont() : nullptr;
}

// Draws the text with the console font, its pen at (px, py) pixels from the
// viewport's centre, 100 pixels to a font unit.
void DrawConsoleString(const char* text, float px, float py)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    BitmapFont* font = ConsoleFont();
    if (text[0] == '\0' || !font)
        return;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Whole-number halves, as in DrawDebugTextAt, so both agree on the centre of an odd size: 481
    // gives 240.
    const double halfWidth = viewport[2] / 2;
    const double halfHeight = viewport[3] / 2;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_COLOR_MATERIAL);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-halfWidth * kFontUnitsPerPixel, halfWidth * kFontUnitsPerPixel, -halfHeight * kFontUnitsPerPixel,
            halfHeight * kFontUnitsPerPixel, 0.0, 10.0);
    glTranslatef(px * kFontUnitsPerPixel, py * kFontUnitsPerPixel, 0.0f);
    // Whatever the frame left in the model-view matrix, the text stays on
    // its cell.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    ServiceTextureCache();
    if (CVorTexture* texture = font->GetTexture())
        texture->Bind();
    font->DrawText(text);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_BLEND);
}

void TraceCommand(char* command)
{
    AddTraceCommand(command);
}

void UntraceCommands(char* prefix)
{
    DebugPrintf("%s", DeleteTraceCommands(prefix));
}

const ConsoleCommand g_traceCommand("trace", &TraceCommand);
const ConsoleCommand g_untraceCommand("untrace", &UntraceCommands);

} // namespace

DebugTextLine* AddTimedDebugText(const char* text, std::int32_t column, std::int32_t row, float seconds)
{
    auto line = std::make_unique<DebugTextLine>();
    const char* source = text ? text : "";
    // Cutting at 1027 leaves the last byte of the zero-filled array as the terminator. The copy is
    // made before any line is deleted, so the text may even come from a line about to go.
    const std::size_t length = strnlen(source, kMaxDebugTextLength);
    std::memcpy(line->text, source, length);
    line->length = static_cast<std::int32_t>(length);
    line->column = column;
    line->row = row;
    line->remaining = seconds;
    line->total = seconds;
    auto& lines = State().lines;
    for (std::size_t index = lines.size(); index-- > 0;) {
        if (lines[index]->row == row && SharesACell(*lines[index], column, line->length))
            DeleteLineAt(index);
    }
    lines.push_back(std::move(line));
    return lines.back().get();
}

void DebugPrintf(const char* format, ...)
{
    char text[kMaxDebugTextLength + 1];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    DebugTextState& state = State();
    // Printed lines all start at column 0, so the 41st print returns to row 1 and replaces the
    // first one if that is still there.
    state.printfRow = (state.printfRow + 1) % kPrintfRows;
    DebugTextLine* line = AddTimedDebugText(text, 0, state.printfRow, kPrintfSeconds);
    std::copy(std::begin(kPrintfStartColour), std::end(kPrintfStartColour), line->startColour);
    std::copy(std::begin(kPrintfEndColour), std::end(kPrintfEndColour), line->endColour);
}

void DrawDebugText()
{
    ShowTraceCommands();
    for (std::size_t index = State().lines.size(); index-- > 0;)
        DrawDebugTextLine(index);
}

void DrawDebugTextAt(const char* text, std::int32_t column, std::int32_t row)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const GLint width = viewport[2];
    const GLint height = viewport[3];
    if (!State().overlayOn || width < kMinViewportWidth || height < kMinViewportHeight || !text)
        return;
    // The minimum size guarantees at least 7 rows and 30 columns, so the divisions below never
    // meet a zero. A 480 by 320 viewport has 22 rows of 48 columns.
    const std::int32_t rows = height / kCellHeight;
    const std::int32_t columns = width / kCellWidth;
    const auto length = static_cast<std::int64_t>(strnlen(text, kMaxDebugTextLength));
    row = std::min(row, rows - 1);
    // Wide, so that columns near the integer limits do not wrap.
    std::int64_t cell = column;
    // A negative column places the text's end: with 48 columns, five characters at -1 start at 43
    // and end in the last column, 47.
    if (cell < 0)
        cell += columns - length + 1;
    // A text running over the right edge slides left, from 46 to 43 in the same case; one wider
    // than the screen gets a negative cell, which is raised to 0 below.
    if (cell + length > columns)
        cell = columns - length;

    glDisable(GL_LIGHTING);
    InitDebugText();
    // Row -1 of 22 is 21, the bottom; a row that would lie above the top is held at 0.
    const std::int32_t fromTop = std::max(row < 0 ? row + rows : row, 0);
    const float fx = static_cast<float>(std::max<std::int64_t>(cell, 0)) / static_cast<float>(columns);
    // OpenGL counts upwards, so the top row, 0 of 22, becomes 21.
    const auto line = static_cast<float>(rows - 1 - fromTop);
    DrawConsoleString(text, fx * static_cast<float>(width) - static_cast<float>(width / 2),
                      line / static_cast<float>(rows) * static_cast<float>(height) - static_cast<float>(height / 2));
    glEnable(GL_LIGHTING);
}

void DrawDebugTextInColour(const float colour[4], const char* text, std::int32_t column, std::int32_t row)
{
    glColor4f(colour[0], colour[1], colour[2], colour[3]);
    float saved[4];
    GetFontTextColour(saved);
    SetFontTextColour(colour[0], colour[1], colour[2], colour[3]);
    DrawDebugTextAt(text, column, row);
    SetFontTextColour(saved[0], saved[1], saved[2], saved[3]);
}

void ClearDebugText()
{
    State().lines.clear();
}

const std::vector<std::unique_ptr<DebugTextLine>>& GetDebugTextLines()
{
    return State().lines;
}

void AddTraceCommand(const char* command)
{
    auto& commands = State().traceCommands;
    if (!command || command[0] == '\0' || std::find(commands.begin(), commands.end(), command) != commands.end())
        return;
    commands.emplace_back(command);
}

const char* DeleteTraceCommands(const char* prefix)
{
    DebugTextState& state = State();
    // Every string starts with an empty view, which is how null deletes them all; "fps" would
    // delete both "fps" and "fpsmax".
    const std::string_view start = prefix ? prefix : "";
    int deleted = 0;
    for (std::size_t index = state.traceCommands.size(); index-- > 0;) {
        if (state.traceCommands[index].starts_with(start)) {
            state.traceCommands.erase(state.traceCommands.begin() + static_cast<std::ptrdiff_t>(index));
            ++deleted;
        }
    }
    std::snprintf(state.answer, sizeof state.answer, "deleted %d trace commands", deleted);
    return state.answer;
}

const std::vector<std::string>& GetTraceCommands()
{
    return State().traceCommands;
}

void SetDebugTextOverlay(bool on)
{
    State().overlayOn = on;
}

bool IsDebugTextOverlayOn()
{
    return State().overlayOn;
}

void InitDebugText()
{
    DebugTextState& state = State();
    if (!state.consoleFont)
        state.consoleFont = std::make_unique<StringGob>();
    // A font that is not there yet (no texture with glyph metrics) is asked
    // for again on the next draw, once the resources may hold it.
    if (!state.consoleFont->GetFont())
        state.consoleFont->SetFont(kConsoleFontName);
}

void ShutdownDebugText()
{
    State().consoleFont.reset();
}

void ReleaseDebugConsole()
{
    // The state is static and lasts until the program ends, so its contents are let go here. A
    // later draw makes the font again.
    ShutdownDebugText();
    DeleteTraceCommands(nullptr);
    ClearDebugText();
}
