// The engine's movie player: plays a list of movies one after another (the
// start-up logos, cutscenes and endings the client queues) and decides after
// each whether a skip ends only that movie or the rest of the list too. A
// thin public object over CExoMoviePlayerInternal; the client core owns one.
#pragma once

#include <cstdint>
#include <memory>

#include "exobase/CExoArray.h"
#include "exobase/CExoText.h"

class CExoMoviePlayerInternal;

class CExoMoviePlayer {
public:
    CExoMoviePlayer();
    ~CExoMoviePlayer();
    CExoMoviePlayer(const CExoMoviePlayer&) = delete;
    CExoMoviePlayer& operator=(const CExoMoviePlayer&) = delete;

    std::int32_t Initialize();
    void PlayMovies(const CExoArray<CExoText>& names, std::int32_t value, const CExoArray<std::int32_t>* flags);
    // The player starts on the list without playing any of it: it plays
    // (IsPlaying) from then on, and each PlayNext plays its next movie
    // until the list is done. PlayMovies is the two at once.
    void StartMovies(const CExoArray<CExoText>& names, std::int32_t value, const CExoArray<std::int32_t>* flags);
    void PlayNext();
    // Marks the current movie skipped when forced, or when a list plays and
    // the movie is skippable; keeps abortRest for the end of that movie.
    void RequestStop(std::int32_t abortRest, std::int32_t force);
    std::int32_t IsPlaying() const;
    // The names in the list being played; 0 when none plays.
    int GetQueuedCount() const;
    void BeginQueue();
    void EndQueue();
    void FlushQueue();

    CExoMoviePlayerInternal* GetInternal() const { return m_internal.get(); }

private:
    std::unique_ptr<CExoMoviePlayerInternal> m_internal;
};
