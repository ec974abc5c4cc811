/*
 * Reads the subtitle file that belongs to a movie and the preferred language, and draws the lines
 * due at a given time. LoadSubtitles cuts the text into lines in place, so the lines point into
 * set.text and live only as long as it does. The times stay as text: SubtitlesAt parses every line
 * again on each call, and DrawSubtitles puts its results on screen.
 */
#include "platform/movie/MovieSubtitles.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/DeviceServices.h"
#include "platform/DisplayMetrics.h"
#include "platform/WinRuntime.h"
#include "platform/movie/OverlayText.h"

namespace Zel {

namespace {

// What precedes a subtitle's text: its times and the dash between them.
constexpr const char* kTimingCharacters = " 0123456789:-";
constexpr int kSecondsPerMinute = 60;

// Lets the unique_ptr close the file on every return path; it is not called for a null file.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The longest prefix of text that fits in the copy buffer without splitting
// a UTF-8 character.
std::string BoundedText(const char* text)
{
    std::size_t length = std::strlen(text);
    if (length < kSubtitleTextBufferSize)
        return std::string(text, length);
    length = kSubtitleTextBufferSize - 1;
    // Bytes of the form 10xxxxxx continue a character. If the cut falls on the second byte of a
    // two-byte character, it moves back to the first, and the whole character is left out.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return std::string(text, length);
}

} // namespace

const char* SubtitleLanguageSuffix(int language)
{
    switch (language) {
    case kPreferredLanguageFrench: return "fr";
    case kPreferredLanguageItalian: return "it";
    case kPreferredLanguageGerman: return "de";
    case kPreferredLanguageSpanish: return "es";
    default: return "";
    }
}

SubtitleSet LoadSubtitles(const char* moviePath)
{
    SubtitleSet set;
    char name[kSubtitleNameBufferSize];
    const int written = std::snprintf(name, sizeof(name), kSubtitleFileFormat, moviePath ? moviePath : "",
                                      SubtitleLanguageSuffix(GetPreferredLanguage()));
    // snprintf returns the length the full name needs, so a value of the buffer size or more means
    // it was cut short and would name another file.
    if (!moviePath || written < 0 || static_cast<std::size_t>(written) >= sizeof(name))
        return set;
    // The movie path is already a device path: the runtime library's fopen
    // would translate it again and lower-case the device's folder names.
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name, "rb"));
    if (!file)
        return set;
    const long length = GetFileLength(file.get());
    if (length <= 0)
        return set;
    const auto size = static_cast<std::size_t>(length);
    set.text = std::make_unique<char[]>(size + 1);
    const std::size_t read = std::fread(set.text.get(), 1, size, file.get());
    // Terminated at the count really read, which may be less than the size asked for.
    set.text[read] = '\0';
    if (read == 0)
        return {};

    char* text = set.text.get();
    set.lines.push_back(text);
    for (std::size_t i = 0; i < read; ++i) {
        // A Windows line end becomes a space and a terminator: "0:01 - 0:03 Hi\r\n" is kept as
        // "0:01 - 0:03 Hi " with no empty line after it.
        if (text[i] == '\r') {
            text[i] = ' ';
        } else if (text[i] == '\n') {
            text[i] = '\0';
            if (i + 1 < read)
                set.lines.push_back(text + i + 1);
        }
    }
    for (const char* line : set.lines)
        std::printf("'%s'\n", line);
    return set;
}

SubtitleTiming ParseSubtitleTiming(const char* line)
{
    // Read as 32-bit values, as the files have always been written, and
    // combined in 64 bits so that a huge minute count cannot overflow.
    std::int32_t startMinutes = 0;
    std::int32_t startSeconds = 0;
    std::int32_t endMinutes = 0;
    std::int32_t endSeconds = 0;
    // "1:05 - 1:10 Hello" gives 65 and 70. A line without all four numbers, such as a blank one,
    // gets the default timing.
    if (std::sscanf(line, "%" SCNd32 ":%" SCNd32 " - %" SCNd32 ":%" SCNd32, &startMinutes, &startSeconds,
                    &endMinutes, &endSeconds) != 4)
        return {};
    return {std::int64_t{startMinutes} * kSecondsPerMinute + startSeconds,
            std::int64_t{endMinutes} * kSecondsPerMinute + endSeconds};
}

std::vector<ShownSubtitle> SubtitlesAt(const SubtitleSet& set, double seconds)
{
    std::vector<ShownSubtitle> shown;
    for (const char* line : set.lines) {
        const SubtitleTiming timing = ParseSubtitleTiming(line);
        // The start is excluded and the end included, so of two lines that meet at 70 seconds only
        // the earlier shows at exactly 70.
        if (!(timing.start < seconds && seconds <= timing.end))
            continue;
        const char* text = line + std::strspn(line, kTimingCharacters);
        if (*text == '<')
            continue;
        // The count of lines already accepted picks the slot, so lines skipped above leave no gap:
        // the first gets the first offset, the second one spacing more.
        const int yOffset = kSubtitleFirstYOffset + kSubtitleLineSpacing * static_cast<int>(shown.size());
        shown.push_back({BoundedText(text), yOffset});
    }
    return shown;
}

void DrawSubtitles(const SubtitleSet& set, double seconds)
{
    const std::vector<ShownSubtitle> shown = SubtitlesAt(set, seconds);
    // Most of the work is spared when nothing is due, including the screen size query.
    if (shown.empty())
        return;
    int width = kFallbackScreenWidth;
    int height = kFallbackScreenHeight;
    GetGameScreenSize(&width, &height);
    for (const ShownSubtitle& subtitle : shown) {
        DrawOverlayText(subtitle.text.c_str(), kOverlayTextUtf8, kSubtitlePointSize, width, height, 0,
                        subtitle.yOffset, static_cast<float>(width),
                        OverlayBoxAndLines(kSubtitleBoxHeight, kSubtitleMaxLines), true);
    }
}

} // namespace Zel
