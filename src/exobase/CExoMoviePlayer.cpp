/*
 * Forwards calls to one internal object, created with the player and freed with it; the list, the
 * stop request and the playing state live there. PlayMovies returns only when the list is done,
 * while StartMovies followed by repeated PlayNext calls lets the caller do work between movies.
 */
#include "exobase/CExoMoviePlayer.h"

#include "exobase/CExoMoviePlayerInternal.h"

CExoMoviePlayer::CExoMoviePlayer() : m_internal(std::make_unique<CExoMoviePlayerInternal>()) {}

// Defined here, where the internal class is complete, because unique_ptr needs the full type to
// delete it.
CExoMoviePlayer::~CExoMoviePlayer() = default;

std::int32_t CExoMoviePlayer::Initialize()
{
    return m_internal->Initialize();
}

void CExoMoviePlayer::PlayMovies(const CExoArray<CExoText>& names, std::int32_t value,
                                 const CExoArray<std::int32_t>* flags)
{
    m_internal->PlayMovies(names, value, flags);
}

void CExoMoviePlayer::StartMovies(const CExoArray<CExoText>& names, std::int32_t value,
                                  const CExoArray<std::int32_t>* flags)
{
    m_internal->StartMovies(names, value, flags);
}

void CExoMoviePlayer::PlayNext()
{
    m_internal->PlayNext();
}

void CExoMoviePlayer::RequestStop(std::int32_t abortRest, std::int32_t force)
{
    m_internal->RequestStop(abortRest, force);
}

std::int32_t CExoMoviePlayer::IsPlaying() const
{
    return m_internal->IsPlaying();
}

// Unlike the other forwards, this one answers 0 when there is no internal object.
int CExoMoviePlayer::GetQueuedCount() const
{
    return m_internal ? m_internal->GetQueuedCount() : 0;
}

void CExoMoviePlayer::BeginQueue()
{
    m_internal->BeginQueue();
}

void CExoMoviePlayer::EndQueue()
{
    m_internal->EndQueue();
}

void CExoMoviePlayer::FlushQueue()
{
    m_internal->FlushQueue();
}
