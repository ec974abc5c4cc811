/*
 * Keeps timed text lines in one list, a function-local static that is built on first use. Adding a
 * line evicts those it would cover, so stored lines never overlap. Each draw drops expired lines
 * first and passes the rest on in the order they were added.
 */
#include "render/DebugText.h"

#include <algorithm>

#include "platform/DeviceServices.h"

namespace {

std::vector<TimedDebugText>& Texts()
{
    static std::vector<TimedDebugText> texts;
    return texts;
}

bool Overlaps(const TimedDebugText& a, const TimedDebugText& b)
{
    if (a.row != b.row)
        return false;
    const auto aEnd = a.column + static_cast<std::int32_t>(a.text.size());
    const auto bEnd = b.column + static_cast<std::int32_t>(b.text.size());
    // Spans are half-open: three characters starting at column 0 leave column 3 free.
    return a.column < bEnd && b.column < aEnd;
}

bool HasExpired(const TimedDebugText& line, std::uint32_t now)
{
    // The signed difference survives the wrap of the millisecond counter: now 0xFFFFFFF0 against
    // expiresAt 0x10 gives -32, so the line stays.
    return static_cast<std::int32_t>(now - line.expiresAt) > 0;
}

} // namespace

void AddTimedDebugText(const char* text, std::int32_t column, std::int32_t row, float seconds)
{
    TimedDebugText line{text ? text : "", column, row,
                        timeGetTime() + static_cast<std::uint32_t>(seconds * 1000.0f)};
    auto& texts = Texts();
    std::erase_if(texts, [&line](const TimedDebugText& other) { return Overlaps(line, other); });
    texts.push_back(std::move(line));
}

void DrawConsoleText(const char*, std::int32_t, std::int32_t)
{
    // The console font is a text-layer resource; without it there is nothing
    // to draw with, and the call leaves the frame as it is.
}

void DrawDebugTexts()
{
    const std::uint32_t now = timeGetTime();
    auto& texts = Texts();
    std::erase_if(texts, [now](const TimedDebugText& line) { return HasExpired(line, now); });
    for (const auto& line : texts)
        DrawConsoleText(line.text.c_str(), line.column, line.row);
}

const std::vector<TimedDebugText>& GetTimedDebugTexts()
{
    return Texts();
}

void ReleaseDebugConsole()
{
    Texts().clear();
}
