/*
 * Plays short generated clips through PlayMovie and checks which pictures reached the window, at
 * what time, and what was reported back. Where a clip is to play, the test fills a PlaybackScript
 * with timed events and hooks and installs it for the length of a block. The script's clock moves
 * on 5 ticks at a pump, whatever the real time, which makes the expected frame times repeatable.
 * Presented frames collect in the script, declared outside that block because the checks read it
 * once the platform is gone. Other tests call the decoder, the renderer and the screen fitting
 * directly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <memory>

#include "MovieTestSupport.h"
#include "platform/DisplayMetrics.h"
#include "platform/movie/MovieDecoder.h"
#include "platform/movie/MoviePlayback.h"
#include "platform/movie/MovieRenderer.h"

namespace Zel::Test {
namespace {

const Pixel kRed = {255, 0, 0, 255};
const Pixel kBlue = {0, 0, 255, 255};
// PixelNear compares red, green and blue but not alpha, so this also matches the window as SetUp
// clears it, with alpha 0.
const Pixel kBlack = {0, 0, 0, 255};
// Video-range YCrCb and back loses a little.
constexpr int kColourTolerance = 12;

class MoviePlaybackTest : public MovieGLTest {
protected:
    // A skip in the base SetUp returns from that function alone, so the folder is still made;
    // gtest then leaves out the test body. The folder is emptied on each call, so no clip carries
    // over from one test to the next.
    void SetUp() override
    {
        MovieGLTest::SetUp();
        m_folder = MovieTestFolder();
    }

    // ADD_FAILURE records the failure but does not return, so the caller gets the path even when
    // nothing was written and goes on with it.
    std::string Clip(const ClipSpec& spec, const char* name = "clip.bik")
    {
        const std::filesystem::path file = m_folder / name;
        if (!WriteClip(file, spec))
            ADD_FAILURE() << "the ffmpeg tool could not write " << file;
        return file.string();
    }

    std::filesystem::path m_folder;
};

TEST_F(MoviePlaybackTest, PlaysEveryFrameInTurnToItsEnd)
{
    const std::string clip = Clip({{{"red", 3}, {"blue", 2}}, 64, 48, 10, true});
    PlaybackScript script;
    script.readPixels = true;
    // Neither 0 nor 1, so the 0 expected below proves that PlayMovie wrote the flag.
    std::uint8_t skipped = 9;
    {
        // Its destructor puts the default platform back and flushes SDL's event queue at the
        // closing brace, before the checks run.
        const ScriptedMoviePlatform platform(script);
        PlayMovie(clip.c_str(), &skipped, kMovieFullVolume);
    }

    EXPECT_EQ(skipped, 0);
    ASSERT_EQ(script.presented.size(), 5u);
    for (std::size_t frame = 0; frame < script.presented.size(); ++frame) {
        EXPECT_TRUE(PixelNear(script.presented[frame].centre, frame < 3 ? kRed : kBlue, kColourTolerance))
            << "frame " << frame + 1;
        // 10 frames a second on a clock of 1000 ticks a second.
        EXPECT_GE(script.presented[frame].time, frame * 100) << "frame " << frame + 1;
    }
    EXPECT_EQ(GetMovieSkipState(), nullptr);
    // The last picture was blue, so exact black here means the window was cleared after it.
    EXPECT_TRUE(PixelNear(ReadPixel(kWindowWidth / 2, kWindowHeight / 2), kBlack, 0));
    EXPECT_EQ(GetMovieRendererState().program, 0u);
}

TEST_F(MoviePlaybackTest, FixedFunctionDrawingWorksAfterAMovie)
{
    const std::string clip = Clip({{{"red", 2}}, 32, 24, 10});
    PlaybackScript script;
    std::uint8_t skipped = 0;
    {
        const ScriptedMoviePlatform platform(script);
        PlayMovie(clip.c_str(), &skipped, kMovieFullVolume);
    }
    ASSERT_EQ(script.presented.size(), 2u);

    // Vertices at -1 and 1 reach the window's edges only while the matrices are identity. State
    // left behind by the movie, such as its shader program, would show as a wrong colour at the
    // centre.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor4f(0, 1, 0, 1);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    EXPECT_TRUE(PixelNear(ReadPixel(kWindowWidth / 2, kWindowHeight / 2), {0, 255, 0, 255}, 2));
}

TEST_F(MoviePlaybackTest, WideMovieGetsBarsAboveAndBelow)
{
    int screenWidth = 0;
    int screenHeight = 0;
    GetGameScreenSize(&screenWidth, &screenHeight);
    // Makes sure the top sample really lies in a bar. On a 4:3 screen a 4:1 picture takes a third
    // of the height, so the bar above it is a third too, far more than the two rows between the
    // sample and the edge.
    ASSERT_GT(FitMovieToScreen(64, 16, screenWidth, screenHeight).top, 0.1f);

    const std::string clip = Clip({{{"red", 2}}, 64, 16, 10});
    PlaybackScript script;
    script.readPixels = true;
    std::uint8_t skipped = 0;
    {
        const ScriptedMoviePlatform platform(script);
        PlayMovie(clip.c_str(), &skipped, kMovieFullVolume);
    }
    ASSERT_EQ(script.presented.size(), 2u);
    EXPECT_TRUE(PixelNear(script.presented[0].centre, kRed, kColourTolerance));
    EXPECT_TRUE(PixelNear(script.presented[0].top, kBlack, 0));
}

TEST_F(MoviePlaybackTest, MovieWithAnAlphaPlaneIsDrawn)
{
    const std::string clip = Clip({{{"red@0.5", 2}}, 64, 48, 10, false, true});
    PlaybackScript script;
    script.readPixels = true;
    std::uint8_t skipped = 0;
    {
        const ScriptedMoviePlatform platform(script);
        PlayMovie(clip.c_str(), &skipped, kMovieFullVolume);
    }
    ASSERT_EQ(script.presented.size(), 2u);
    // Half-transparent red over the cleared black screen.
    EXPECT_TRUE(PixelNear(script.presented[0].centre, {128, 0, 0, 255}, kColourTolerance));
}

TEST_F(MoviePlaybackTest, SkipWaitsForTheGuardAndASecondOfPicture)
{
    // A tap is noted first and acted on later. At 4 frames a second the tap at 300 ends the movie
    // on frame 5, the first whose number exceeds 4. Three frames at 10 a second never get past 10,
    // so that clip plays out and still reports the skip.
    struct Case {
        const char* name;
        int frames;
        int frameRate;
        std::uint64_t tapAt;
        std::uint8_t skipped;
        std::size_t presented;
    };
    const Case cases[] = {
        {"a tap inside the first 250 ms is ignored", 8, 4, 200, 0, 8},
        {"a later tap ends the movie once its frame exceeds the frame rate", 8, 4, 300, 1, 5},
        {"a movie shorter than a second ends at its last frame, skipped", 3, 10, 260, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string clip = Clip({{{"green", c.frames}}, 32, 24, c.frameRate});
        PlaybackScript script;
        // The script is new for each case, so tapAt counts from a clock at 0. The event is pushed
        // at the first pump that reaches this time.
        script.events.push_back({c.tapAt, KeyUpEvent()});
        std::uint8_t skipped = 9;
        {
            const ScriptedMoviePlatform platform(script);
            PlayMovie(clip.c_str(), &skipped, kMovieFullVolume);
        }
        EXPECT_EQ(skipped, c.skipped);
        EXPECT_EQ(script.presented.size(), c.presented);
    }
}

TEST_F(MoviePlaybackTest, LosingFocusPausesDrawingAndTime)
{
    const std::string clip = Clip({{{"white", 6}}, 32, 24, 10});
    PlaybackScript script;
    script.events.push_back({300, WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    script.events.push_back({700, WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    bool pausedSeen = false;
    // Runs after the pump has pushed the events that are due. The flag is gathered with |= because
    // it is 0 again by the end of the movie.
    script.onPump = [&] { pausedSeen |= GetMoviePausedFlag() != 0; };
    std::uint8_t skipped = 9;
    {
        const ScriptedMoviePlatform platform(script);
        PlayMovie(clip.c_str(), &skipped, kMovieFullVolume);
    }

    EXPECT_TRUE(pausedSeen);
    EXPECT_EQ(GetMoviePausedFlag(), 0);
    EXPECT_EQ(skipped, 0);
    ASSERT_EQ(script.presented.size(), 6u);
    for (const PresentedFrame& frame : script.presented)
        EXPECT_FALSE(frame.time > 300 && frame.time < 700) << "drawn while paused at " << frame.time;
    // The 400 ticks of the pause are added to the movie's 600.
    EXPECT_GE(script.presented.back().time, 900u);
}

// A frame whose start lies past the counter's range (a movie's rate may
// be that slow; here the counter is that fast) is not yet due.
TEST_F(MoviePlaybackTest, AFrameStartingPastTheCountersRangeIsNotYetDue)
{
    const std::string clip = Clip({{{"green", 20}}, 32, 24, 10});
    MovieClock clock;
    clock.counter = [] { return std::uint64_t{0}; };
    // One second is already the full 64-bit range here. Fourteen steps at 10 frames a second come
    // to 1.4 seconds, a start time the counter's type cannot hold.
    clock.frequency = [] { return std::numeric_limits<std::uint64_t>::max(); };
    const std::unique_ptr<MovieDecoder> decoder = MovieDecoder::Open(clip.c_str(), 0, clock);
    ASSERT_NE(decoder, nullptr);
    for (int frame = 1; frame < 15; ++frame)
        decoder->NextFrame();
    EXPECT_TRUE(decoder->Wait());
}

TEST_F(MoviePlaybackTest, MovieThatDoesNotOpenLeavesSkippedAsItWas)
{
    const std::string bad = (m_folder / "bad.bik").string();
    // Has its own name because the loop below removes the other file before each case. Its width
    // of 8200 is just over the limit of 8192 named in the expected error.
    const std::string huge = Clip({{{"red", 1}}, 8200, 16, 10}, "huge.bik");
    struct Case {
        const char* name;
        std::string path;
        const char* contents;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", bad, nullptr, "cannot open"},
        {"empty", bad, "", "cannot open"},
        {"not a movie", bad, "BIKi this is not a movie at all", "cannot open"},
        {"a picture too large to hold", huge, nullptr, "larger than 8192"},
        {"a name that climbs out of its folder", "..\\outside.bik", nullptr, "cannot open ''"},
        {"a name that spells a network resource", "http://example.invalid/movie.bik", nullptr,
         "cannot open '//example.invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three cases share this path, so what the previous one wrote must go first, or "missing"
        // would depend on the order of the table.
        std::filesystem::remove(bad);
        // Null means that no file is written, while "" creates an empty one.
        if (c.contents)
            std::ofstream(bad, std::ios::binary) << c.contents;
        std::uint8_t skipped = 7;
        testing::internal::CaptureStdout();
        PlayMovie(c.path.c_str(), &skipped, kMovieFullVolume);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(skipped, 7);
        EXPECT_NE(printed.find("BINK ERROR "), std::string::npos) << printed;
        EXPECT_NE(std::string(GetLastMovieError()).find(c.reason), std::string::npos) << GetLastMovieError();
        EXPECT_EQ(GetMovieSkipState(), nullptr);
    }
}

// A renderer whose start-up failed has no program and no buffers: playback
// goes on, and its frames draw nothing.
TEST_F(MoviePlaybackTest, FrameIsNotDrawnWithoutAWorkingProgram)
{
    // Puts the renderer in the state of a failed start-up, which the calls below must accept
    // without raising a GL error.
    ShutdownMovieRenderer();
    MovieTextureSet textures;
    // Chroma planes have half the luma size both ways: 2x2 for a 4x4 picture.
    textures.buffers.yWidth = textures.buffers.yHeight = 4;
    textures.buffers.chromaWidth = textures.buffers.chromaHeight = 2;
    textures.buffers.hasPlane[kMoviePlaneY] = textures.buffers.hasPlane[kMoviePlaneCr] =
        textures.buffers.hasPlane[kMoviePlaneCb] = true;
    CreateMovieTextures(textures, 4, 4, 0);
    DrawMovieFrame(textures, false, 0, 0, 1, 1, 1.0f);
    DeleteMovieTextures(textures);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(PixelNear(ReadPixel(kWindowWidth / 2, kWindowHeight / 2), kBlack, 0));
}

// Extents are fractions of the screen. For 4:3 on 16:9 the picture takes (4/3) / (16/9) = 0.75 of
// the width, leaving 0.125 on either side; for 2.35:1 it takes 1.778 / 2.35 = 0.7565 of the
// height, leaving 0.1218 above and below.
TEST(MovieFitTest, PicturesAreCentredWithBarsOnTheShortSides)
{
    struct Case {
        const char* name;
        std::uint32_t width;
        std::uint32_t height;
        int screenWidth;
        int screenHeight;
        MovieExtent expected;
    };
    const Case cases[] = {
        {"4:3 on 16:9 fills the middle 75% of the width", 640, 480, 1920, 1080, {0.125f, 0, 0.875f, 1}},
        {"2.35:1 on 16:9 fills the width", 2350, 1000, 1920, 1080, {0, 0.1218f, 1, 0.8782f}},
        {"same aspect fills the screen", 1024, 768, 1024, 768, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MovieExtent extent = FitMovieToScreen(c.width, c.height, c.screenWidth, c.screenHeight);
        EXPECT_NEAR(extent.left, c.expected.left, 1e-3);
        EXPECT_NEAR(extent.top, c.expected.top, 1e-3);
        EXPECT_NEAR(extent.right, c.expected.right, 1e-3);
        EXPECT_NEAR(extent.bottom, c.expected.bottom, 1e-3);
    }
}

// A plain substring search would accept the name inside a longer one. The case with both names
// needs the search to go on after a first hit that turns out to be a mere prefix.
TEST(MovieRendererTest, ExtensionsMatchOnlyWholeWords)
{
    struct Case {
        const char* extensions;
        bool found;
    };
    const Case cases[] = {
        {"GL_EXT_unpack_subimage", true},
        {"GL_A GL_EXT_unpack_subimage GL_B", true},
        {"GL_EXT_unpack_subimage2 GL_B", false},
        {"XGL_EXT_unpack_subimage", false},
        {"GL_EXT_unpack_subimage2 GL_EXT_unpack_subimage", true},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasGLExtension(c.extensions, "GL_EXT_unpack_subimage"), c.found) << c.extensions;
}

} // namespace
} // namespace Zel::Test
