/*
 * Play pins the bound wave, copies its samples into one OpenAL buffer through Upload, then sets
 * looping, gain and placement before it starts the source. Setters for volume, position and group
 * store their value first and pass it on only while a source exists, so values set earlier take
 * effect at the next Play. Stop, a finished fade, detaching and destruction all end in
 * ReleaseObjects. The m_heldBySystem flag links Play, IsPlaying and PauseForSystem while the
 * system is paused.
 */
#include "audio/CExoSoundSource.h"

#include <algorithm>

#include <AL/al.h>

#include "audio/CExoSoundSystem.h"

namespace {

ALenum FormatOf(const CResWave::Format& format)
{
    // Two channels give stereo and any other count mono; any depth but 8 bits is taken as 16.
    if (format.channels == 2) {
        return format.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    }
    return format.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
}

} // namespace

CExoSoundSource::CExoSoundSource(const CResName& name)
{
    SetResName(name);
}

CExoSoundSource::~CExoSoundSource()
{
    // Unregisters first, so that the system keeps no pointer to a destroyed source.
    if (m_system != nullptr) {
        m_system->RemoveSource(this);
    }
    ReleaseObjects();
}

void CExoSoundSource::SetResName(const CResName& name, bool prefetch)
{
    m_wave.SetResName(name, prefetch);
}

void CExoSoundSource::SetPositional(bool positional)
{
    m_positional = positional;
    ApplyPlacement();
}

void CExoSoundSource::SetPosition(const Vector& position)
{
    m_position = position;
    ApplyPlacement();
}

void CExoSoundSource::SetVolume(std::int32_t volume)
{
    m_volume = std::clamp(volume, 0, kMaxVolume);
    ApplyGain();
}

void CExoSoundSource::SetPriorityGroup(std::int32_t group)
{
    m_priorityGroup = group;
    ApplyGain();
    ApplyPlacement();
}

void CExoSoundSource::SetLooping(bool looping)
{
    // The flag reaches OpenAL only in Play, so a change during playback is dropped, not deferred.
    if (!IsPlaying()) {
        m_looping = looping;
    }
}

void CExoSoundSource::AttachToSystem(CExoSoundSystem& system)
{
    if (m_system == &system) {
        return;
    }
    if (m_system != nullptr) {
        m_system->RemoveSource(this);
        ReleaseObjects();
    }
    m_system = &system;
    system.AddSource(this);
}

std::uint32_t CExoSoundSource::GetLengthMilliseconds()
{
    CResWave* const wave = m_wave.GetRes();
    // A successful Pin needs its Unpin; the early return has nothing pinned to release.
    if (wave == nullptr || wave->Pin() == nullptr) {
        return 0;
    }
    const std::uint32_t length = wave->GetLengthMilliseconds();
    wave->Unpin();
    return length;
}

std::uint32_t CExoSoundSource::Play()
{
    if (m_system == nullptr && GetSoundSystem() != nullptr) {
        AttachToSystem(*GetSoundSystem());
    }
    CResWave* const wave = m_wave.GetRes();
    if (wave == nullptr || wave->Pin() == nullptr) {
        return 0;
    }
    const std::uint32_t length = wave->GetLengthMilliseconds();
    const bool uploaded = m_system != nullptr && m_system->HasDevice() && Upload(*wave);
    // alBufferData has copied the samples by now, so the resource need not stay pinned during
    // playback.
    wave->Unpin();
    if (!uploaded) {
        return length;
    }
    // Cleared before ApplyGain, or a replay during a fade would start at the faded volume.
    m_fade.Clear();
    alSourcei(m_source, AL_LOOPING, m_looping ? AL_TRUE : AL_FALSE);
    ApplyGain();
    ApplyPlacement();
    // Under a paused system the source is made ready but not started; PauseForSystem(false) starts
    // it.
    m_heldBySystem = m_system->IsPaused();
    if (!m_heldBySystem) {
        alSourcePlay(m_source);
    }
    return length;
}

bool CExoSoundSource::Upload(const CResWave& wave)
{
    if (m_source == 0) {
        // Empties the error state, so that the check below reports only alGenSources.
        alGetError();
        alGenSources(1, &m_source);
        if (alGetError() != AL_NO_ERROR) {
            m_source = 0;
            return false;
        }
    }
    // A buffer still attached to the source cannot take new samples.
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    if (m_buffer == 0) {
        alGenBuffers(1, &m_buffer);
    }
    const std::vector<std::uint8_t>& samples = wave.GetSamples();
    alGetError();
    alBufferData(m_buffer, FormatOf(wave.GetFormat()), samples.data(), static_cast<ALsizei>(samples.size()),
                 static_cast<ALsizei>(wave.GetFormat().sampleRate));
    alSourcei(m_source, AL_BUFFER, static_cast<ALint>(m_buffer));
    return alGetError() == AL_NO_ERROR;
}

void CExoSoundSource::Stop()
{
    m_heldBySystem = false;
    m_fade.Clear();
    ReleaseObjects();
}

bool CExoSoundSource::IsPlaying() const
{
    // A held source may never have been started, and its OpenAL state would then not count as
    // playing.
    if (m_heldBySystem) {
        return true;
    }
    if (m_source == 0) {
        return false;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void CExoSoundSource::FadeOut(std::uint32_t milliseconds)
{
    if (!IsPlaying()) {
        return;
    }
    if (milliseconds == 0 || m_system == nullptr) {
        Stop();
        return;
    }
    m_fade.Start(m_system->GetTime(), milliseconds);
}

void CExoSoundSource::PauseForSystem(bool pause)
{
    if (m_source == 0) {
        return;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    // Only a sound actually playing is marked as held, so resuming does not restart one that had
    // finished.
    if (pause && state == AL_PLAYING) {
        alSourcePause(m_source);
        m_heldBySystem = true;
    } else if (!pause && m_heldBySystem) {
        m_heldBySystem = false;
        alSourcePlay(m_source);
    }
}

void CExoSoundSource::Service(std::uint32_t now)
{
    if (!m_fade.IsRunning()) {
        return;
    }
    if (!m_fade.Advance(now)) {
        Stop();
        return;
    }
    ApplyGain();
}

void CExoSoundSource::DetachFromSystem()
{
    ReleaseObjects();
    m_heldBySystem = false;
    m_fade.Clear();
    // With no system set, the destructor does not call back into the one that let go.
    m_system = nullptr;
}

void CExoSoundSource::ApplyGain() const
{
    if (m_source == 0) {
        return;
    }
    const CExoSoundPriorityGroup group = CExoSoundSystem::GetPriorityGroup(m_priorityGroup);
    // The factors multiply: a fade at 0.5, a sound gain of 0.8 and a category at 0.5 give 0.2.
    // Without a system the category counts as 1.
    const float category = m_system != nullptr ? m_system->GetCategoryVolume(group.category) : 1.0f;
    alSourcef(m_source, AL_GAIN, m_fade.GetGain() * SoundGain(m_volume, group.volume) * category);
}

void CExoSoundSource::ApplyPlacement() const
{
    if (m_source == 0) {
        return;
    }
    PlaceSoundSource(m_source, CExoSoundSystem::GetPriorityGroup(m_priorityGroup), m_positional, m_position);
}

void CExoSoundSource::ReleaseObjects()
{
    if (m_source != 0) {
        alSourceStop(m_source);
        // OpenAL refuses to delete a buffer still attached to a source, so the source lets go of
        // it and is deleted first.
        alSourcei(m_source, AL_BUFFER, 0);
        alDeleteSources(1, &m_source);
        m_source = 0;
    }
    if (m_buffer != 0) {
        alDeleteBuffers(1, &m_buffer);
        m_buffer = 0;
    }
}
