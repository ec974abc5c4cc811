// The state and work behind CExoMoviePlayer: the list being played with the
// skip flag of each movie, the stop request, and the playing of one movie
// found under the "MOVIES:" alias at the volume of the client's options.
#pragma once

#include <cstdint>

#include "exobase/CExoArray.h"
#include "exobase/CExoText.h"

class CExoMoviePlayerInternal {
public:
    // The movie resource type; its extension is "bik".
    static constexpr std::uint16_t kMovieResourceType = 2063;
    static constexpr const char* kMovieAliasFormat = "MOVIES:%s";

    std::int32_t Initialize();
    // Plays the names in turn; flags, when given, hold 1 for each movie a skip
    // may end (and, with a stop request's abort rest, the list with it).
    // Returns when the list is done.
    void PlayMovies(const CExoArray<CExoText>& names, std::int32_t value, const CExoArray<std::int32_t>* flags);
    // Takes the list and plays nothing yet: the player plays from then on
    // (IsPlaying), each PlayNext playing the next movie, until the list is
    // done or a stop with abort rest ends it.
    void StartMovies(const CExoArray<CExoText>& names, std::int32_t value, const CExoArray<std::int32_t>* flags);
    void PlayNext();
    void RequestStop(std::int32_t abortRest, std::int32_t force);
    std::int32_t IsPlaying() const { return playing; }
    int GetQueuedCount() const { return names.GetCount(); }
    // Hooks the client calls around its queue; nothing to do here.
    void BeginQueue() {}
    void EndQueue() {}
    void FlushQueue() {}

    // Plays one movie; 1 when the player skipped it.
    std::int32_t PlayOne(const CExoText& name);
    // The file a movie name stands for: a name with a '.' is a path as it
    // is; any other is a movie resource under its alias, "MOVIES" when it
    // names none.
    static CExoText ResolveMoviePath(const CExoText& name);
    // 0.0-1.0 from the client's options: silent while the ending plays its
    // own music.
    static float GetMovieVolume();

    CExoArray<CExoText> names;
    std::int32_t skipped = 0;
    std::int32_t abortRest = 0;
    std::int32_t playing = 0;
    CExoText currentPath;
    // Kept with the list; nothing reads it.
    std::int32_t storedValue = 0;
    CExoArray<std::int32_t> skipFlags;
    std::int32_t currentSkippable = 0;
    // The next movie of the list to play.
    int position = 0;

private:
    // Past the empty names; the list ends when none is left.
    void SkipToNextMovie();
    void FinishList();
};
