/*
 * Keeps a sound source in step with the object's playing state, volume and place. Start hands the
 * source its sound, looping and volume before Play, so a new list or looping setting waits for the
 * next Start that plays, while SetVolume reaches the source at once.
 */
#include "client/CQVCSoundObject.h"

#include <algorithm>

#include "client/CClientExoApp.h"
#include "server/app/CQVWorldClock.h"

CQVCSoundObject::CQVCSoundObject() : CQVCObject(kObjectTypeSoundObject)
{
    m_source.SetPositional(true);
}

void CQVCSoundObject::Start()
{
    if (!m_source.IsPlaying()) {
        m_source.Stop();
        const CClientExoApp* const app = GetClientExoApp();
        const CQVWorldClock* const clock = app != nullptr ? app->GetWorldTimer() : nullptr;
        m_startMicroseconds = clock != nullptr ? clock->ClockMicroseconds() : 0;
    }
    // An active object whose source has ended falls through and plays again.
    if (m_playing && m_source.IsPlaying()) {
        return;
    }
    m_playing = true;
    if (!m_sounds.empty()) {
        m_source.SetResName(m_sounds.front());
        m_source.SetLooping(m_looping);
        m_source.SetVolume(m_volume);
        m_source.Play();
    }
}

void CQVCSoundObject::Stop()
{
    m_playing = false;
    m_source.Stop();
}

void CQVCSoundObject::SetPosition(const Vector& position)
{
    CQVCObject::SetPosition(position);
    // The offset is applied only here, so a new one takes effect at the next SetPosition.
    m_source.SetPosition(Vector{position.x, position.y, position.z + m_heightOffset});
}

void CQVCSoundObject::FadeOut(std::int32_t milliseconds)
{
    m_playing = false;
    // A negative time counts as 0 and stops the source at once.
    m_fadeMilliseconds = m_streamed ? std::max(milliseconds, 0) : 0;
    if (m_fadeMilliseconds > 0) {
        m_source.FadeOut(static_cast<std::uint32_t>(m_fadeMilliseconds));
    } else {
        m_source.Stop();
    }
}

void CQVCSoundObject::SetVolume(std::int32_t volume)
{
    m_volume = std::clamp(volume, 0, kMaxVolume);
    m_source.SetVolume(m_volume);
}
