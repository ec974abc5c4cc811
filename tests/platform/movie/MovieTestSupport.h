// What the movie tests share: short clips written with the ffmpeg tool, a
// scripted clock and event pump that drive playback without waiting on a real
// clock, a record of every frame the playback presented, and one small
// offscreen window with an OpenGL ES 2.0 context and the fixed-function
// emulation on it. Header only, so that the movie queue's tests share it.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <cstdlib>
#include <sstream>

#include "platform/PlatformCore.h"
#include "platform/movie/MoviePlayback.h"
#include "platform/movie/OverlayText.h"
#include "render/gles1/GLEntryPoints.h"

namespace Zel::Test {

// A run of frames of one colour (an ffmpeg colour name, "@0.5" for alpha).
struct ClipSegment {
    std::string colour;
    int frames = 0;
};

struct ClipSpec {
    std::vector<ClipSegment> segments;
    int width = 64;
    int height = 48;
    int frameRate = 10;
    bool sound = false;
    bool alpha = false;
};

// Writes the clip (lossless video in a Matroska file, whatever the name);
// false when the ffmpeg tool is missing or fails.
inline bool WriteClip(const std::filesystem::path& file, const ClipSpec& spec)
{
    std::ostringstream graph;
    for (std::size_t index = 0; index < spec.segments.size(); ++index) {
        graph << "color=c=" << spec.segments[index].colour << ":s=" << spec.width << "x" << spec.height
              << ":r=" << spec.frameRate << (spec.alpha ? ",format=yuva420p" : "") << ",trim=end_frame=" << spec.segments[index].frames << "[s" << index
              << "];";
    }
    for (std::size_t index = 0; index < spec.segments.size(); ++index)
        graph << "[s" << index << "]";
    graph << "concat=n=" << spec.segments.size() << ":v=1:a=0";

    int frames = 0;
    for (const ClipSegment& segment : spec.segments)
        frames += segment.frames;
    std::ostringstream command;
    command << "ffmpeg -nostdin -loglevel error -y -f lavfi -i '" << graph.str() << "'";
    if (spec.sound) {
        command << " -f lavfi -i 'sine=frequency=440:sample_rate=22050:duration="
                << static_cast<double>(frames) / spec.frameRate << "' -c:a pcm_s16le";
    }
    command << " -c:v ffv1 -pix_fmt " << (spec.alpha ? "yuva420p" : "yuv420p") << " -f matroska '"
            << file.string() << "'";
    return std::system(command.str().c_str()) == 0 && std::filesystem::exists(file);
}

// A folder of the test's own under the private home, made empty; lower case
// so that path translation leaves it as it is.
inline std::filesystem::path MovieTestFolder()
{
    const std::filesystem::path folder = std::filesystem::path(std::getenv("HOME")) / "movies";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

using Pixel = std::array<int, 4>;

// The colour at (x, y) of the current GL surface, bottom row 0.
inline Pixel ReadPixel(int x, int y)
{
    OpenGLES::GLES2().Finish();
    std::uint8_t bytes[4] = {};
    OpenGLES::GLES2().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

// Every pixel of the current GL surface of the test window, bottom row first.
inline std::vector<Pixel> ReadWindow(int width, int height)
{
    OpenGLES::GLES2().Finish();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    OpenGLES::GLES2().ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    std::vector<Pixel> pixels(bytes.size() / 4);
    for (std::size_t index = 0; index < pixels.size(); ++index)
        pixels[index] = {bytes[index * 4], bytes[index * 4 + 1], bytes[index * 4 + 2], bytes[index * 4 + 3]};
    return pixels;
}

inline ::testing::AssertionResult PixelNear(const Pixel& actual, const Pixel& expected, int tolerance)
{
    for (std::size_t channel = 0; channel < 3; ++channel) {
        if (std::abs(actual[channel] - expected[channel]) > tolerance) {
            return ::testing::AssertionFailure() << "pixel (" << actual[0] << ", " << actual[1] << ", "
                                                 << actual[2] << "), expected (" << expected[0] << ", "
                                                 << expected[1] << ", " << expected[2] << ") within " << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

struct PresentedFrame {
    std::uint64_t time = 0;
    Pixel centre{};
    // Two rows below the top edge, in the middle.
    Pixel top{};
};

// The clock runs at 1000 ticks a second and moves on by step at every pump;
// events are pushed into SDL (so they pass the platform's event filter)
// once the clock reaches their time.
struct PlaybackScript {
    std::uint64_t now = 0;
    std::uint64_t step = 5;
    std::vector<std::pair<std::uint64_t, SDL_Event>> events;
    std::function<void()> onPump;
    std::function<void()> onPresent;
    bool readPixels = false;
    std::vector<PresentedFrame> presented;
};

inline PlaybackScript*& CurrentScript()
{
    static PlaybackScript* script = nullptr;
    return script;
}

// The window of the GL tests: 4:3 like the game screen, so a 4:3 movie
// fills it.
constexpr int kWindowWidth = 256;
constexpr int kWindowHeight = 192;

// Installs the script as the movie platform for its life; with readPixels
// set every presented frame records two pixels of the window.
class ScriptedMoviePlatform {
public:
    explicit ScriptedMoviePlatform(PlaybackScript& script)
    {
        CurrentScript() = &script;
        SetMoviePlatform({&Counter, &Frequency, &Pump, &Present});
    }
    ~ScriptedMoviePlatform()
    {
        SetMoviePlatform(DefaultMoviePlatform());
        CurrentScript() = nullptr;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    ScriptedMoviePlatform(const ScriptedMoviePlatform&) = delete;
    ScriptedMoviePlatform& operator=(const ScriptedMoviePlatform&) = delete;

private:
    static std::uint64_t Counter() { return CurrentScript()->now; }
    static std::uint64_t Frequency() { return 1000; }
    static void Pump()
    {
        PlaybackScript& script = *CurrentScript();
        script.now += script.step;
        for (auto event = script.events.begin(); event != script.events.end();) {
            if (event->first <= script.now) {
                SDL_PushEvent(&event->second);
                event = script.events.erase(event);
            } else {
                ++event;
            }
        }
        if (script.onPump)
            script.onPump();
    }
    static void Present()
    {
        PlaybackScript& script = *CurrentScript();
        PresentedFrame frame{script.now, {}};
        if (script.readPixels) {
            frame.centre = ReadPixel(kWindowWidth / 2, kWindowHeight / 2);
            frame.top = ReadPixel(kWindowWidth / 2, kWindowHeight - 2);
        }
        script.presented.push_back(frame);
        if (script.onPresent)
            script.onPresent();
    }
};

inline SDL_Event KeyUpEvent()
{
    SDL_Event event{};
    event.type = SDL_KEYUP;
    event.key.keysym.scancode = SDL_SCANCODE_SPACE;
    return event;
}

inline SDL_Event WindowEvent(Uint8 which)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = which;
    return event;
}

// Starts the platform (SDL with its event filter) once, so that pushed
// events reach the movie's filter.
inline void EnsurePlatformStarted()
{
    static const bool started = [] {
        InitPlatform();
        return true;
    }();
    (void)started;
}

// Makes the window and its GL context on first use. False when this
// machine cannot.
inline bool EnsureMovieGLWindow()
{
    EnsurePlatformStarted();
    static const bool made = [] {
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_Window* window = SDL_CreateWindow("movie", 0, 0, kWindowWidth, kWindowHeight,
                                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
        return context && SDL_GL_MakeCurrent(window, context) == 0;
    }();
    return made;
}

// A test on a fresh emulated context over the window, cleared to black.
class MovieGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!EnsureMovieGLWindow())
            GTEST_SKIP() << "no OpenGL ES 2.0 context on this machine";
        // The emulation finds its shader files in the demo data built with
        // the engine, the default resource folder.
        CreateGLESContext();
        SetViewportUnshifted(0, 0, kWindowWidth, kWindowHeight);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override { DestroyGLESContext(); }
};

// The free font the tests draw with; empty when it is not installed.
inline std::string TestFontFile()
{
    std::error_code ignored;
    return std::filesystem::exists(kOverlayFallbackFontFile, ignored) ? kOverlayFallbackFontFile : std::string();
}

} // namespace Zel::Test
