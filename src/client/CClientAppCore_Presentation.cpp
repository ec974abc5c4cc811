// What the client frame shows between the game's own frames: the load
// screen going, the movies a module change or a window's return started,
// played to their end with the input held for them.
#include <utility>

#include "audio/CExoSoundStream.h"
#include "audio/CExoSoundSystem.h"
#include "client/CQVClientOptions.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "client/CClientHostLink.h"
#include "exobase/CExoInput.h"
#include "exobase/CExoMoviePlayer.h"
#include "exobase/Vector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "platform/EntryState.h"
#include "platform/PauseButton.h"
#include "server/app/CServerExoApp.h"
#include "server/app/CServerHostLink.h"

namespace {

// The load screen locks the input for this reason while it is up; a movie
// list for this one.
constexpr std::uint32_t kLoadScreenLock = 2;
constexpr std::uint32_t kMovieLock = 8;
// The mini-game pause icon stays hidden while the screen changes.
constexpr std::int32_t kPauseIconHidden = 60;
// The screen fades in from black at once.
constexpr std::int32_t kFadeIn = 1;
// The frame that shows the game again counts as a thirtieth of a second.
constexpr float kPumpFrameSeconds = 1.0f / 30.0f;
// While movies play for a load every other sound is held.
constexpr std::int32_t kSoundModeMovies = 3;
// The ending's music: an MP3 stream of the music folder, as loud as the
// options' movie volume (0-100) makes it on the stream's 0-127.
constexpr const char* kEndingMusicName = "evil_ending";
constexpr std::uint16_t kMp3StreamType = 8;
constexpr std::int32_t kFullMovieVolume = 100;
constexpr std::int32_t kStreamVolumeScale = 127;

bool IsAppActive()
{
    const CClientHostLink* const host = GetClientHostLink();
    return host == nullptr || host->IsAppActive();
}

} // namespace

void CClientAppCore::HideLoadScreen(CClientExoApp& client, std::int32_t fadeIn, std::int32_t pump)
{
    client.UnlockInput(kLoadScreenLock);
    SetPauseButtonHidden(kPauseIconHidden);
    // A screen that is not up has nothing to take down.
    if (!loadScreen.shown) {
        return;
    }
    if (guiDirector != nullptr) {
        guiDirector->HideLoadScreen();
    }
    if (fadeIn != 0 && inGameGuiDirector != nullptr) {
        inGameGuiDirector->StartFade(kFadeIn, Vector{0.0f, 0.0f, 0.0f}, 0.0f, 0.0f);
    }
    loadScreen.shown = false;
    loadScreen.barPosition = 0;
    loadScreen.hint = 0;
    loadScreen.hintElapsed = 0;
    if (CExoInput* const input = GetExoInput()) {
        input->SetAcquired(true);
    }
    // The unlock with no reason: the pointer comes back once nothing else
    // holds the input.
    client.UnlockInput(0);
    StopLoadMusic();
    if (fadeIn == 0 && pump != 0) {
        if (CServerHostLink* const host = GetServerHostLink()) {
            host->PumpLoadingFrame(kPumpFrameSeconds);
        }
    }
}

void CClientAppCore::WaitForMovieEnd(CClientExoApp& client, std::int32_t thaw)
{
    CExoInput* const input = GetExoInput();
    const std::int32_t deviceFlags = input != nullptr ? input->GetDeviceFlags() : 0;
    const bool wasActive = IsAppActive();
    if (input != nullptr) {
        input->SetAcquired(true);
    }
    client.UnlockInput(0);
    // Each pass plays the next movie of the list; the player gathers the
    // window's events while a movie plays, and a quit asked for during one
    // drops the rest.
    std::int32_t passes = 0;
    while (moviePlayer != nullptr && moviePlayer->IsPlaying() != 0) {
        moviePlayer->PlayNext();
        if (++passes % kMovieWaitPumpPasses == 0) {
            if (void (*const pumpMessages)() = Zel::GetEntryState().idleCallback) {
                pumpMessages();
            }
        }
        if (quitAfterEnding != 0) {
            moviePlayer->RequestStop(1, 1);
        }
    }
    if (thaw != 0) {
        // The module is handed to the player again at the next frame.
        loadingModule = 1;
        CExoSoundSystem* const sound = GetSoundSystem();
        if (sound != nullptr) {
            sound->SetSoundMode(0);
        }
        if (movieWait != 0) {
            if (inGameGuiDirector != nullptr) {
                inGameGuiDirector->LowerBusyCount();
            }
            if (sound != nullptr) {
                sound->SetSoundMode(0);
            }
            worldTimer.Thaw();
            if (CServerExoApp* const server = GetServerExoApp(); server != nullptr && server->GetMainClock()) {
                server->GetMainClock()->Thaw();
            }
            movieWait = 0;
        }
    }
    if (wasActive == IsAppActive()) {
        client.SetInputActive(deviceFlags != 0 ? 1 : 0, 0);
    }
    client.UnlockInput(kMovieLock);
}

void CClientAppCore::PlayPendingMovies(CClientExoApp& client)
{
    if (moviePlayer == nullptr || moviePlayer->GetQueuedCount() == 0) {
        return;
    }
    client.LockInput(kMovieLock);
    WaitForMovieEnd(client, 1);
    client.UnlockInput(kMovieLock);
}

std::int32_t CClientAppCore::PlayMovieList(CClientExoApp& client, CExoArray<CExoText>& list, std::int32_t wait,
                                          std::int32_t listFlag, CExoArray<std::int32_t>* skipFlags)
{
    if (moviesDisabled != 0 || moviePlayer == nullptr) {
        return 0;
    }
    if (inGameGuiDirector != nullptr) {
        inGameGuiDirector->AdjustBusyCount(1);
    }
    CExoInput* const input = GetExoInput();
    const std::int32_t deviceFlags = input != nullptr ? input->GetDeviceFlags() : 0;
    if (input != nullptr) {
        if (deviceFlags == 0) {
            input->SetAcquired(true);
            client.UnlockInput(0);
        }
        input->ClearState();
    }
    if (CExoSoundSystem* const sound = GetSoundSystem()) {
        sound->SetSoundMode(kSoundModeMovies);
    }
    client.LockInput(kMovieLock);
    if (endMovieMusic != 0) {
        StartEndingMusic();
    }
    moviePlayer->StartMovies(list, listFlag, skipFlags);
    WaitForMovieEnd(client, wait);
    client.UnlockInput(kMovieLock);
    list = CExoArray<CExoText>();
    if (skipFlags != nullptr) {
        *skipFlags = CExoArray<std::int32_t>();
    }
    if (input != nullptr && deviceFlags == 0) {
        client.SetInputActive(0, 0);
    }
    if (inGameGuiDirector != nullptr) {
        inGameGuiDirector->LowerBusyCount();
    }
    return 1;
}

void CClientAppCore::StartEndingMusic()
{
    if (endingMusic != nullptr) {
        endingMusic->Stop();
        endingMusic.reset();
    }
    // The conversation's own music gives way.
    if (inGameGuiDirector != nullptr) {
        inGameGuiDirector->PlayConversationMusic(CResName());
    }
    const std::int32_t movieVolume = options != nullptr ? options->movieVolume : kFullMovieVolume;
    endingMusic = std::make_unique<CExoSoundStream>();
    endingMusic->SetVolume(movieVolume * kStreamVolumeScale / kFullMovieVolume);
    endingMusic->Play(CExoText(kEndingMusicName), kMp3StreamType, 0, 1);
}

void CClientAppCore::SetEndingMusic(std::int32_t flag)
{
    endMovieMusic = flag;
    if (flag == 0 && endingMusic != nullptr) {
        endingMusic->Stop();
        endingMusic.reset();
    }
}

std::int32_t CClientAppCore::PlayQueuedMoviesForLoad(CClientExoApp& client, CExoArray<CExoText> movies)
{
    if (moviePlayer == nullptr || moviesDisabled != 0 || movies.GetCount() == 0) {
        return 0;
    }
    if (CServerExoApp* const server = GetServerExoApp()) {
        worldTimer.Freeze();
        if (server->GetMainClock() != nullptr) {
            server->GetMainClock()->Freeze();
        }
        if (inGameGuiDirector != nullptr) {
            inGameGuiDirector->AdjustBusyCount(1);
        }
        if (CExoInput* const input = GetExoInput()) {
            input->ClearState();
        }
        if (CExoSoundSystem* const sound = GetSoundSystem()) {
            sound->SetSoundMode(kSoundModeMovies);
        }
        movieWait = 1;
    }
    moviePlayer->StartMovies(movies, 0, nullptr);
    client.ShowLoadScreen(1, 1, 0);
    loadMoviesStarted = 1;
    return 1;
}

// The application's side.

void CClientExoApp::HideLoadScreen(std::int32_t fadeIn, std::int32_t pump)
{
    m_core->HideLoadScreen(*this, fadeIn, pump);
}

void CClientExoApp::PlayPendingMovies()
{
    m_core->PlayPendingMovies(*this);
}
