/*
 * Checks how subtitle text files are chosen, split into lines, timed and drawn. The loading tests
 * need no window and no movie: they write text files beside a movie path, set LANGUAGE, call
 * LoadSubtitles and pass the resulting set to SubtitlesAt with a time in seconds. LANGUAGE has to
 * be set before loading, since it decides which file is read. The last test plays a real clip on
 * the scripted clock and looks for bright pixels in the presented frames.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "MovieTestSupport.h"
#include "platform/movie/MovieDecoder.h"
#include "platform/movie/MovieSubtitles.h"
#include "support/ScopedEnvironment.h"

namespace Zel::Test {
namespace {

class MovieSubtitlesTest : public ::testing::Test {
protected:
    // The movie itself is not created; its path serves as the stem to which the subtitle suffixes
    // are added.
    void SetUp() override
    {
        m_folder = MovieTestFolder();
        m_movie = (m_folder / "intro.bik").string();
    }

    // Binary mode keeps line ends exactly as given, which the carriage return test depends on.
    void WriteText(const std::string& name, const std::string& text) const
    {
        std::ofstream(m_folder / name, std::ios::binary) << text;
    }

    static std::vector<std::string> Lines(const SubtitleSet& set)
    {
        return {set.lines.begin(), set.lines.end()};
    }

    std::filesystem::path m_folder;
    std::string m_movie;
};

// All five files exist in every case and each holds its own name, so loading the wrong one shows
// in the text. Japanese has no file of its own here and falls back to the one without a language
// code.
TEST_F(MovieSubtitlesTest, FileOfThePreferredLanguageIsLoaded)
{
    struct Case {
        const char* language;
        const char* file;
    };
    const Case cases[] = {
        {"en", "intro.bik.sub.txt"}, {"fr", "intro.bik.frsub.txt"}, {"it", "intro.bik.itsub.txt"},
        {"de", "intro.bik.desub.txt"}, {"es", "intro.bik.essub.txt"}, {"ja", "intro.bik.sub.txt"},
    };
    for (const char* file : {"intro.bik.sub.txt", "intro.bik.frsub.txt", "intro.bik.itsub.txt",
                             "intro.bik.desub.txt", "intro.bik.essub.txt"})
        WriteText(file, std::string("0:01 - 0:02 ") + file);
    for (const Case& c : cases) {
        const ScopedEnvironment language("LANGUAGE", c.language);
        // Loading prints the lines it reads, so the output is captured to keep it out of the test
        // log.
        testing::internal::CaptureStdout();
        const SubtitleSet set = LoadSubtitles(m_movie.c_str());
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(Lines(set), std::vector<std::string>{std::string("0:01 - 0:02 ") + c.file}) << c.language;
    }
}

TEST_F(MovieSubtitlesTest, LinesAreSplitAtLineFeedsAndCarriageReturnsBecomeSpaces)
{
    const ScopedEnvironment language("LANGUAGE", "en");
    WriteText("intro.bik.sub.txt", "0:01 - 0:02 One\r\n0:03 - 0:04 Two\r\n\n0:05 - 0:06 Three");
    testing::internal::CaptureStdout();
    const SubtitleSet set = LoadSubtitles(m_movie.c_str());
    const std::string printed = testing::internal::GetCapturedStdout();
    // The bare line feed gives an empty line that is kept, and the last line counts although no
    // line feed ends it.
    EXPECT_EQ(Lines(set),
              (std::vector<std::string>{"0:01 - 0:02 One ", "0:03 - 0:04 Two ", "", "0:05 - 0:06 Three"}));
    EXPECT_NE(printed.find("'0:01 - 0:02 One '\n"), std::string::npos);
}

TEST_F(MovieSubtitlesTest, MissingEmptyOrUnnameableFilesGiveNoSubtitles)
{
    const ScopedEnvironment language("LANGUAGE", "en");
    EXPECT_TRUE(LoadSubtitles(m_movie.c_str()).lines.empty()) << "missing";
    WriteText("intro.bik.sub.txt", "");
    EXPECT_TRUE(LoadSubtitles(m_movie.c_str()).lines.empty()) << "empty";
    // The last part alone has as many characters as the name buffer, so the path cannot fit even
    // before a suffix is added.
    const std::string longPath = m_folder.string() + "/" + std::string(kSubtitleNameBufferSize, 'a');
    EXPECT_TRUE(LoadSubtitles(longPath.c_str()).lines.empty()) << "name too long for its buffer";
    EXPECT_TRUE(LoadSubtitles(nullptr).lines.empty());
}

TEST_F(MovieSubtitlesTest, LinesShowInsideTheirTimesAndStackDownwards)
{
    const ScopedEnvironment language("LANGUAGE", "en");
    // The line starting with <i> is not shown and takes up no row: at 6.5 seconds "Second" stands
    // at 80, directly below "First", not at 110.
    WriteText("intro.bik.sub.txt", "0:05 - 0:08 First\n"
                                   "0:06 - 0:07 <i>not shown\n"
                                   "0:06 - 0:09 Second\n"
                                   "no times here\n"
                                   "1:00 - 1:02 A minute in\n"
                                   // Minutes this large overflow 32-bit seconds.
                                   "2000000000:00 - 2000000001:00 Far away\n");
    testing::internal::CaptureStdout();
    const SubtitleSet set = LoadSubtitles(m_movie.c_str());
    testing::internal::GetCapturedStdout();

    // The defaulted comparison lets whole vectors be compared, so the order of the subtitles is
    // checked along with their text and offset.
    struct Shown {
        std::string text;
        int yOffset;
        bool operator==(const Shown&) const = default;
    };
    struct Case {
        double seconds;
        std::vector<Shown> shown;
    };
    // The start time is exclusive and the end inclusive: nothing shows at 5.0, yet "First" is
    // still there at 8.0. Rows are 30 apart from 50 and follow the place among the lines now
    // shown, so "Second" moves up from 80 to 50 once "First" has ended.
    const Case cases[] = {
        {0.0, {}},
        {5.0, {}},
        {5.5, {{"First", 50}}},
        {6.5, {{"First", 50}, {"Second", 80}}},
        {8.0, {{"First", 50}, {"Second", 80}}},
        {8.5, {{"Second", 50}}},
        {61.0, {{"A minute in", 50}}},
        {62.5, {}},
    };
    for (const Case& c : cases) {
        std::vector<Shown> shown;
        for (const ShownSubtitle& subtitle : SubtitlesAt(set, c.seconds))
            shown.push_back({subtitle.text, subtitle.yOffset});
        EXPECT_EQ(shown, c.shown) << "at " << c.seconds << " s";
    }
}

TEST_F(MovieSubtitlesTest, LongTextIsCutToItsBufferAtACharacterBoundary)
{
    const ScopedEnvironment language("LANGUAGE", "en");
    std::string text;
    // Each character takes two bytes in UTF-8, 400 bytes in all, which must stay more than the
    // text buffer holds for a cut to happen.
    for (int i = 0; i < 200; ++i)
        text += "\xC3\xA9";
    WriteText("intro.bik.sub.txt", "0:01 - 0:02 " + text);
    testing::internal::CaptureStdout();
    const SubtitleSet set = LoadSubtitles(m_movie.c_str());
    testing::internal::GetCapturedStdout();
    const std::vector<ShownSubtitle> shown = SubtitlesAt(set, 1.5);
    ASSERT_EQ(shown.size(), 1u);
    // With an even buffer size, the terminator leaves an odd number of bytes, the last being half
    // a character. That half is dropped as well, hence 2 and not 1; an odd size would need a
    // different expectation.
    EXPECT_EQ(shown[0].text, text.substr(0, kSubtitleTextBufferSize - 2));
}

class MovieSubtitlesPlaybackTest : public MovieGLTest {};

TEST_F(MovieSubtitlesPlaybackTest, SubtitleIsDrawnOverTheFramesOfItsTime)
{
    if (TestFontFile().empty())
        GTEST_SKIP() << "the test font " << kOverlayFallbackFontFile << " is not installed";
    SetOverlayFontFile(TestFontFile());
    const ScopedEnvironment language("LANGUAGE", "en");
    // This fixture sets up the window but no folder, so the test makes its own.
    const std::filesystem::path folder = MovieTestFolder();
    const std::string movie = (folder / "talk.bik").string();
    // Twelve frames at 4 a second last three seconds, which leaves frames without text both before
    // and after the subtitle.
    ASSERT_TRUE(WriteClip(movie, {{{"black", 12}}, 32, 24, 4}));
    std::ofstream(folder / "talk.bik.sub.txt") << "0:01 - 0:02 Hello there\n";

    PlaybackScript script;
    std::vector<int> inkPerFrame;
    script.onPresent = [&inkPerFrame] {
        int ink = 0;
        // The picture is black, so a pixel with blue above 64 can only come from the text.
        for (const Pixel& pixel : ReadWindow(kWindowWidth, kWindowHeight))
            ink += pixel[2] > 64 ? 1 : 0;
        inkPerFrame.push_back(ink);
    };
    std::uint8_t skipped = 0;
    testing::internal::CaptureStdout();
    {
        const ScriptedMoviePlatform platform(script);
        PlayMovie(movie.c_str(), &skipped, kMovieFullVolume);
    }
    testing::internal::GetCapturedStdout();
    SetOverlayFontFile("");

    ASSERT_EQ(inkPerFrame.size(), 12u);
    // Frame n shows at n / 4 seconds: frames 5 to 8 lie in 1 < t <= 2.
    for (std::size_t frame = 1; frame <= inkPerFrame.size(); ++frame) {
        // Frame 4 falls at exactly 1.0 seconds, the exclusive start, and must be blank; frame 8 at
        // 2.0 is the inclusive end and must still show the text.
        if (frame >= 5 && frame <= 8)
            EXPECT_GT(inkPerFrame[frame - 1], 20) << "frame " << frame;
        else
            EXPECT_EQ(inkPerFrame[frame - 1], 0) << "frame " << frame;
    }
}

} // namespace
} // namespace Zel::Test
