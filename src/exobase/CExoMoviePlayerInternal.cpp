/*
 * Runs a list of movies as a small state machine. StartMovies copies the list and marks it
 * playing, PlayNext plays one entry, and SkipToNextMovie or FinishList settles whether another
 * follows. PlayOne blocks for one movie, after resolving its path and asking the movie host for
 * the volume.
 */
#include "exobase/CExoMoviePlayerInternal.h"

#include <cmath>

#include "exobase/CExoMovieHost.h"
#include "exobase/CExoPathAliases.h"
#include "exobase/CExoSystem.h"
#include "platform/DisplayMetrics.h"
#include "platform/movie/MoviePlayback.h"
#include "render/gles1/GLEntryPoints.h"

namespace {

// The options give the volume in percent; the kit takes it in 1/32768 steps.
constexpr float kVolumeSteps = 32768.0f;
constexpr float kFullVolumePercent = 100.0f;

} // namespace

std::int32_t CExoMoviePlayerInternal::Initialize()
{
    return 0;
}

void CExoMoviePlayerInternal::PlayMovies(const CExoArray<CExoText>& list, std::int32_t value,
                                         const CExoArray<std::int32_t>* flags)
{
    StartMovies(list, value, flags);
    // Ends because PlayNext either advances position or finishes the list, and finishing clears
    // playing. A list of empty names is already finished here.
    while (playing != 0)
        PlayNext();
}

void CExoMoviePlayerInternal::StartMovies(const CExoArray<CExoText>& list, std::int32_t value,
                                          const CExoArray<std::int32_t>* flags)
{
    names = list;
    storedValue = value;
    skipFlags.RemoveAll();
    // The flags are copied, so the caller's array need not outlive the call. Null flags leave
    // skipFlags empty, which makes each movie skippable.
    if (flags) {
        for (int index = 0; index < flags->GetCount(); ++index)
            skipFlags.Add((*flags)[index]);
    }
    playing = 1;
    position = 0;
    skipped = 0;
    if (CExoMovieHost* host = GetMovieHost())
        host->StopAreaAmbientSound();
    // Must come after playing and position are set: with no name to play, this finishes the list
    // and clears playing again.
    SkipToNextMovie();
}

void CExoMoviePlayerInternal::PlayNext()
{
    if (playing == 0)
        return;
    // A stop with abort rest asked for between two movies ends the list
    // before the next.
    if (skipped != 0 && abortRest != 0) {
        FinishList();
        return;
    }
    // Advanced before playback, so position already names the following entry while this movie
    // runs.
    const int index = position++;
    // A movie beyond the end of the flags counts as skippable: with three names and the flags {0},
    // only the first is protected.
    currentSkippable = index < skipFlags.GetCount() ? skipFlags[index] : 1;
    skipped = PlayOne(names[index]);
    if (currentSkippable && skipped && abortRest) {
        FinishList();
        return;
    }
    // A skip without abort rest ends just this movie, so it is cleared before the next.
    skipped = 0;
    SkipToNextMovie();
}

void CExoMoviePlayerInternal::SkipToNextMovie()
{
    // Leaves position on a playable name or finishes the list, so PlayNext can index names
    // unchecked while playing is set.
    while (position < names.GetCount() && names[position].IsEmpty())
        ++position;
    if (position >= names.GetCount())
        FinishList();
}

void CExoMoviePlayerInternal::FinishList()
{
    names.Free();
    skipped = 0;
    abortRest = 0;
    playing = 0;
    position = 0;
}

void CExoMoviePlayerInternal::RequestStop(std::int32_t abort, std::int32_t force)
{
    if (force || (playing && currentSkippable))
        skipped = 1;
    // Stored even when the skip itself was refused.
    abortRest = abort;
}

CExoText CExoMoviePlayerInternal::ResolveMoviePath(const CExoText& name)
{
    // The dot test comes first, so a name holding both a dot and a colon is returned unresolved.
    if (name.FindCharacter('.') >= 0)
        return name;
    CExoText aliased = name;
    if (name.FindCharacter(':') < 0)
        aliased.Format(kMovieAliasFormat, name.GetChars());
    const CExoSystem* system = GetExoSystem();
    return system ? system->GetPathAliases().ResolveFileName(aliased, kMovieResourceType) : CExoText();
}

float CExoMoviePlayerInternal::GetMovieVolume()
{
    const CExoMovieHost* host = GetMovieHost();
    if (!host)
        return 1.0f;
    if (host->IsEndMovieMusicOn())
        return 0.0f;
    // Rounds down to a whole step: 50 percent gives 16384 steps, or 0.5; 33 percent gives
    // 10813.44, cut to 10813, about 0.32999.
    return std::floor(static_cast<float>(host->GetMovieVolume()) * kVolumeSteps / kFullVolumePercent) / kVolumeSteps;
}

std::int32_t CExoMoviePlayerInternal::PlayOne(const CExoText& name)
{
    int width = Zel::kFallbackScreenWidth;
    int height = Zel::kFallbackScreenHeight;
    Zel::GetGameScreenSize(&width, &height);
    SetViewportUnshifted(0, 0, width, height);

    currentPath = ResolveMoviePath(name);
    std::uint8_t skippedByte = 0;
    Zel::PlayMovieFile(currentPath.GetChars(), &skippedByte, GetMovieVolume());
    return skippedByte;
}
