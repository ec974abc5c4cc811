// Plays a movie file full screen and returns when it ends or is skipped:
// drives the video kit frame by frame, draws each frame fitted to the game
// screen with its subtitles, lets the player skip once a short guard has
// passed and stops drawing while the application has lost focus. The
// engine's movie queue (CExoMoviePlayer) is the caller; the platform's event
// filter hands every event to MovieEventFilter while a movie plays.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>

namespace Zel {

// Events during the first quarter second of a movie are ignored, so that a
// tap meant for what came before does not skip it.
constexpr std::uint64_t kMovieInputGuardMs = 250;
// How the playback loop reads the clock, gathers events and shows a frame.
// The default is the performance counter, PumpPlatformInput and
// SwapFocusedWindow; tests drive playback through their own.
struct MoviePlatform {
    std::uint64_t (*counter)() = nullptr;
    std::uint64_t (*frequency)() = nullptr;
    void (*pump)() = nullptr;
    void (*present)() = nullptr;
};
MoviePlatform DefaultMoviePlatform();
void SetMoviePlatform(const MoviePlatform& platform);

// The skip state of the playing movie, times in performance-counter ticks.
// The event filter may run on whichever thread pushed an event, so what it
// writes is atomic.
struct MovieSkipState {
    std::atomic<std::uint8_t> skipRequested{0};
    std::atomic<std::uint64_t> lastEventTime{0};
    std::uint64_t inputGuard = 0;
};
// The playing movie's skip state; null when none plays.
const MovieSkipState* GetMovieSkipState();
// 1 while the application window has lost focus during a movie.
std::uint8_t GetMoviePausedFlag();

// The part of the screen a movie fills, as fractions with y downwards:
// centred, with bars on the short sides.
struct MovieExtent {
    float left = 0;
    float top = 0;
    float right = 1;
    float bottom = 1;
};
MovieExtent FitMovieToScreen(std::uint32_t movieWidth, std::uint32_t movieHeight, int screenWidth,
                             int screenHeight);

// Plays the file at volume 0.0-1.0; a null path does nothing. Returns 0.
int PlayMovieFile(const char* path, std::uint8_t* skipped, float volume);
// Plays the file at a volume of 0-32768. *skipped is written only when the
// movie opened: 1 when the player skipped it, else whether a skip was asked
// for by the natural end. A movie that does not open prints why.
void PlayMovie(const char* path, std::uint8_t* skipped, int volume);

// Sees every platform event; does nothing while no movie plays.
void MovieEventFilter(const SDL_Event& event);

} // namespace Zel
