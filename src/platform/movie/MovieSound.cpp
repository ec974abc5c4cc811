/*
 * Streams decoded samples through a single OpenAL source. Each Queue call first frees the buffers
 * already played, then wraps the new samples in a fresh buffer and restarts the source if it has
 * stopped. Pause and Queue share m_paused, so samples that arrive during a pause wait in the
 * queue.
 */
#include "platform/movie/MovieSound.h"

#include <vector>

namespace Zel {

std::unique_ptr<MovieSound> MovieSound::Create(int sampleRate, int channels)
{
    if ((channels != 1 && channels != 2) || sampleRate <= 0)
        return nullptr;
    std::unique_ptr<MovieSound> sound(new MovieSound());
    // Sharing the current context leaves the own device and context null, which tells the
    // destructor not to close them.
    if (!alcGetCurrentContext()) {
        sound->m_ownDevice = alcOpenDevice(nullptr);
        if (!sound->m_ownDevice)
            return nullptr;
        sound->m_ownContext = alcCreateContext(sound->m_ownDevice, nullptr);
        if (!sound->m_ownContext || !alcMakeContextCurrent(sound->m_ownContext))
            return nullptr;
    }
    // Clears an older error, which would otherwise be taken for a failure of alGenSources.
    alGetError();
    alGenSources(1, &sound->m_source);
    if (alGetError() != AL_NO_ERROR)
        return nullptr;
    sound->m_format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    sound->m_sampleRate = sampleRate;
    sound->m_channels = channels;
    return sound;
}

MovieSound::~MovieSound()
{
    if (m_source) {
        // Stopping marks all queued buffers as processed, and only processed buffers can be
        // unqueued.
        alSourceStop(m_source);
        ALint queued = 0;
        alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
        std::vector<ALuint> buffers(static_cast<std::size_t>(queued));
        if (queued > 0)
            alSourceUnqueueBuffers(m_source, queued, buffers.data());
        alDeleteSources(1, &m_source);
        if (queued > 0)
            alDeleteBuffers(queued, buffers.data());
    }
    if (m_ownContext) {
        // A context must not be current when it is destroyed, and the device can close only after
        // its context is gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_ownContext);
    }
    if (m_ownDevice)
        alcCloseDevice(m_ownDevice);
}

void MovieSound::SetGain(float gain)
{
    alSourcef(m_source, AL_GAIN, gain);
}

void MovieSound::Queue(const std::int16_t* samples, int frameCount)
{
    if (frameCount <= 0)
        return;
    ReclaimPlayedBuffers();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // A frame holds one sample per channel: 1024 stereo frames take 1024 * 2 * 2 = 4096 bytes.
    const auto bytes = static_cast<ALsizei>(static_cast<std::size_t>(frameCount) * m_channels * sizeof(std::int16_t));
    alBufferData(buffer, m_format, samples, bytes, m_sampleRate);
    alSourceQueueBuffers(m_source, 1, &buffer);

    // A source that ran dry stops; it starts again with the next samples.
    ALint state = 0;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (!m_paused && state != AL_PLAYING)
        alSourcePlay(m_source);
}

void MovieSound::Pause(bool on)
{
    if (on == m_paused)
        return;
    m_paused = on;
    ALint state = 0;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (on && state == AL_PLAYING)
        alSourcePause(m_source);
    else if (!on && state == AL_PAUSED)
        alSourcePlay(m_source);
}

void MovieSound::ReclaimPlayedBuffers()
{
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    if (processed <= 0)
        return;
    std::vector<ALuint> buffers(static_cast<std::size_t>(processed));
    alSourceUnqueueBuffers(m_source, processed, buffers.data());
    alDeleteBuffers(processed, buffers.data());
}

} // namespace Zel
