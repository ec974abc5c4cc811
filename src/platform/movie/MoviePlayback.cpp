/*
 * Plays a movie on the game screen and returns when it ends or is skipped. PlayMovie sets up the
 * renderer, decoder and textures, then RunPlayback decodes, uploads and draws one frame at a time,
 * pumping events while it waits. Events reach MovieEventFilter through the event monitor; the
 * filter writes the skip request and the paused flag, and the playback loop reads them. The clock,
 * the event pump and the presenting of a frame come from g_platform.
 */
#include "platform/movie/MoviePlayback.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/DeviceServices.h"
#include "platform/DisplayMetrics.h"
#include "platform/PlatformCore.h"
#include "platform/WinRuntime.h"
#include "platform/movie/MovieDecoder.h"
#include "platform/movie/MovieRenderer.h"
#include "platform/movie/MovieSubtitles.h"
#include "platform/win32/KernelServices.h"
#include "platform/win32/Threads.h"
#include "render/gles1/GLEntryPoints.h"

namespace Zel {

namespace {

constexpr std::uint64_t kMillisecondsPerSecond = 1000;
// A relative path reaches the kit without this prefix.
constexpr const char* kCurrentFolderPrefix = "./";

std::uint64_t PerformanceCounter()
{
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return static_cast<std::uint64_t>(count.QuadPart);
}

std::uint64_t PerformanceFrequency()
{
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return static_cast<std::uint64_t>(frequency.QuadPart);
}

MoviePlatform g_platform = DefaultMoviePlatform();
std::atomic<MovieSkipState*> g_skipState{nullptr};
std::atomic<std::uint8_t> g_paused{0};

// Published for the event filter while a movie plays; unpublished on every
// way out, together with the monitor that feeds the filter.
class PublishedSkipState {
public:
    // The pointer is set before the monitor that reads it and cleared after the monitor is gone,
    // so the filter is not installed without a state.
    explicit PublishedSkipState(MovieSkipState& state)
    {
        g_skipState = &state;
        SetEventMonitor(&MovieEventFilter);
    }
    ~PublishedSkipState()
    {
        SetEventMonitor(nullptr);
        g_skipState = nullptr;
    }
    PublishedSkipState(const PublishedSkipState&) = delete;
    PublishedSkipState& operator=(const PublishedSkipState&) = delete;
};

bool IsSkipEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONUP:
    case SDL_JOYBUTTONUP:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_FINGERUP: return true;
    default: return false;
    }
}

void DrawFrame(const MovieDecoder& decoder, const MovieTextureSet& textures, const SubtitleSet& subtitles)
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);

    int screenWidth = kFallbackScreenWidth;
    int screenHeight = kFallbackScreenHeight;
    GetGameScreenSize(&screenWidth, &screenHeight);
    const MovieExtent extent = FitMovieToScreen(decoder.GetWidth(), decoder.GetHeight(), screenWidth, screenHeight);
    // At full opacity: at 0 a movie with an alpha plane would blend away
    // to nothing, and one without is drawn opaque either way.
    DrawMovieFrame(textures, false, extent.left, extent.top, extent.right, extent.bottom, 1.0f);
    // The frame number starts at 1, so subtitles get the time at the frame's end: frame 50 at 25 /
    // 1 gives 2 seconds. Taken from the frame rather than the clock, it stands still in a pause.
    const double seconds = static_cast<double>(decoder.GetFrameNumber()) * decoder.GetFrameRateDivisor() /
                           decoder.GetFrameRate();
    DrawSubtitles(subtitles, seconds);
    g_platform.present();

    // The two pops match the two pushes and leave modelview as the current mode. Blending stays
    // off until PlayMovie finishes.
    glEnable(GL_CULL_FACE);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// Gathers events until the next frame is due. True when the player skipped
// and the guard of a second of picture has passed.
bool WaitForNextFrame(MovieDecoder& decoder, const MovieSkipState& state)
{
    const std::uint32_t divisor = decoder.GetFrameRateDivisor();
    // Whole frames in a second: 30000 / 1001 gives 29, so frame 30 is the first at which a skip is
    // taken. An earlier request stays set and takes effect then.
    const std::uint32_t framesPerSecond = divisor != 0 ? decoder.GetFrameRate() / divisor : 0;
    // Runs at least once, so events are gathered even when the frame is already late. While
    // paused, Wait keeps returning true and the loop stays on this frame until focus returns or a
    // skip is taken.
    do {
        g_platform.pump();
        decoder.Pause(g_paused.load() != 0);
        if (state.skipRequested.load() != 0 && decoder.GetFrameNumber() > framesPerSecond)
            return true;
    } while (decoder.Wait());
    return false;
}

// 1 when skipped, else the skip request at the natural end.
std::uint8_t RunPlayback(MovieDecoder& decoder, MovieTextureSet& textures, const SubtitleSet& subtitles,
                         const MovieSkipState& state)
{
    while (true) {
        decoder.DoFrame();
        UploadMovieFrame(textures);
        if (g_paused.load() == 0)
            DrawFrame(decoder, textures, subtitles);
        if (WaitForNextFrame(decoder, state))
            return 1;
        // Tested after the wait, so the last frame is shown for its full time. DoFrame lowers the
        // frame count to the current number when the stream ends early, which makes the equality
        // hold.
        if (decoder.GetFrameNumber() == decoder.GetFrameCount())
            return state.skipRequested.load();
        decoder.NextFrame();
    }
}

} // namespace

MoviePlatform DefaultMoviePlatform()
{
    return {&PerformanceCounter, &PerformanceFrequency, &PumpPlatformInput, &SwapFocusedWindow};
}

// Playback calls these functions without a null check, so each must be set.
void SetMoviePlatform(const MoviePlatform& platform)
{
    g_platform = platform;
}

const MovieSkipState* GetMovieSkipState()
{
    return g_skipState.load();
}

std::uint8_t GetMoviePausedFlag()
{
    return g_paused.load();
}

// Extents are fractions of the screen, centred, with bars on one axis. For a 4:3 movie on a 16:9
// screen the aspects divide to 0.75, so right is 0.5 + 0.5 * 0.75 = 0.875 and left is 0.125. A
// size of zero gives the default extent.
MovieExtent FitMovieToScreen(std::uint32_t movieWidth, std::uint32_t movieHeight, int screenWidth, int screenHeight)
{
    MovieExtent extent;
    if (movieWidth == 0 || movieHeight == 0 || screenWidth <= 0 || screenHeight <= 0)
        return extent;
    const double movieAspect = static_cast<double>(movieWidth) / movieHeight;
    const double screenAspect = static_cast<double>(screenWidth) / screenHeight;
    if (movieAspect <= screenAspect) {
        const auto horizontal = static_cast<float>(std::min(1.0, 0.5 + 0.5 * movieAspect / screenAspect));
        extent.left = 1 - horizontal;
        extent.right = horizontal;
    } else {
        const auto vertical = static_cast<float>(std::min(1.0, 0.5 + 0.5 * screenAspect / movieAspect));
        extent.top = 1 - vertical;
        extent.bottom = vertical;
    }
    return extent;
}

// A volume of 0.5 becomes 16384. The result is 0 whether or not a movie played, and with a null
// path skipped is left untouched.
int PlayMovieFile(const char* path, std::uint8_t* skipped, float volume)
{
    if (path)
        PlayMovie(path, skipped, static_cast<int>(volume * kMovieFullVolume));
    return 0;
}

void PlayMovie(const char* path, std::uint8_t* skipped, int volume)
{
    char translated[kMaxPathBuffer] = {};
    TranslateWindowsPath(path, translated);
    const SubtitleSet subtitles = LoadSubtitles(translated);
    const char* kitPath = translated;
    if (std::strncmp(kitPath, kCurrentFolderPrefix, std::strlen(kCurrentFolderPrefix)) == 0)
        kitPath += std::strlen(kCurrentFolderPrefix);

    InitMovieRenderer();
    std::unique_ptr<MovieDecoder> decoder =
        MovieDecoder::Open(kitPath, 0, MovieClock{g_platform.counter, g_platform.frequency});
    // On this way out skipped is not written, and the idle timer has not been disabled yet, so
    // only the renderer needs undoing.
    if (!decoder) {
        std::printf("BINK ERROR %s\n", GetLastMovieError());
        ShutdownMovieRenderer();
        return;
    }
    decoder->SetTrackVolume(0, volume);
    MovieTextureSet textures;
    decoder->GetFrameBuffersInfo(textures.buffers);
    CreateMovieTextures(textures, decoder->GetWidth(), decoder->GetHeight(), decoder->GetFlags());
    decoder->RegisterFrameBuffers(&textures.buffers);

    DisableIdleTimer();
    MovieSkipState state;
    const std::uint64_t start = g_platform.counter();
    state.lastEventTime.store(start);
    state.inputGuard = start + g_platform.frequency() / kMillisecondsPerSecond * kMovieInputGuardMs;
    std::uint8_t result = 0;
    {
        const PublishedSkipState published(state);
        result = RunPlayback(*decoder, textures, subtitles, state);
    }
    if (skipped)
        *skipped = result;

    // textures was declared later and would be destroyed first, yet the decoder holds a pointer to
    // its buffers, so the decoder is destroyed explicitly here.
    decoder.reset();
    DeleteMovieTextures(textures);
    ShutdownMovieRenderer();
    glBindTexture(GL_TEXTURE_2D, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    EnableIdleTimer();
}

void MovieEventFilter(const SDL_Event& event)
{
    MovieSkipState* state = g_skipState.load();
    if (!state)
        return;
    const std::uint64_t now = g_platform.counter();
    state->lastEventTime.store(now);
    // Within the guard an event only updates lastEventTime, so a button release arriving right at
    // the start does not skip the movie.
    if (now < state->inputGuard)
        return;
    if (event.type == SDL_QUIT || IsSkipEvent(event)) {
        state->skipRequested.store(1);
    } else if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            g_paused.store(0);
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            g_paused.store(1);
    }
}

} // namespace Zel
