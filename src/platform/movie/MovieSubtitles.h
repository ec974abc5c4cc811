// Timed subtitles of a movie, from the text file beside it
// ("<movie>.<language>sub.txt"): one line per subtitle, "m:ss - m:ss text".
// The movie playback loop loads the set when a movie starts and draws the
// lines due at each frame's time with the overlay text.
#pragma once

#include <cstdint>

#include <memory>
#include <string>
#include <vector>

namespace Zel {

inline constexpr const char* kSubtitleFileFormat = "%s.%ssub.txt";
// The subtitle file's name is built in a buffer of this size; a longer name
// gives no subtitles.
constexpr std::size_t kSubtitleNameBufferSize = 256;
// A subtitle's text is drawn from a copy of this size; longer texts are cut
// at a character boundary.
constexpr std::size_t kSubtitleTextBufferSize = 264;
constexpr int kSubtitlePointSize = 26;
// Layout of a subtitle on the game screen.
constexpr int kSubtitleFirstYOffset = 50;
constexpr int kSubtitleLineSpacing = 30;
constexpr int kSubtitleBoxHeight = 100;
constexpr int kSubtitleMaxLines = 2;

// The file's text with each line terminated in place, and the lines in file
// order.
struct SubtitleSet {
    std::unique_ptr<char[]> text;
    std::vector<const char*> lines;
};

// The suffix of a language number of GetPreferredLanguage: "fr", "it",
// "de", "es", or empty (English and any other).
const char* SubtitleLanguageSuffix(int language);

// The set for the movie at a device path in the user's preferred language;
// empty when the file is missing or empty or its name does not fit.
SubtitleSet LoadSubtitles(const char* moviePath);

// The interval a line is shown in, in whole seconds; 0 and 0 for a line that
// does not parse.
// Seconds from the start of the movie; 64-bit so that any minutes the file
// states convert without overflow.
struct SubtitleTiming {
    std::int64_t start = 0;
    std::int64_t end = 0;
};
SubtitleTiming ParseSubtitleTiming(const char* line);

// A line due at a time, with its distance from the top of the screen.
struct ShownSubtitle {
    std::string text;
    int yOffset = 0;
};
// The lines shown at the time: start < seconds <= end and a text that does
// not begin with '<'.
std::vector<ShownSubtitle> SubtitlesAt(const SubtitleSet& set, double seconds);

// Draws SubtitlesAt on the game screen.
void DrawSubtitles(const SubtitleSet& set, double seconds);

} // namespace Zel
