// The sound track of a playing movie: decoded samples queued on one OpenAL
// streaming source, with the track volume and the pause of the movie. Plays
// in the current OpenAL context when the sound system has one, else in a
// context of its own on the default device for the life of the movie.
// MovieDecoder owns one per movie that has sound.
#pragma once

#include <cstdint>
#include <memory>

#include <AL/al.h>
#include <AL/alc.h>

namespace Zel {

class MovieSound {
public:
    // Null when no OpenAL context can be had or the channel count is not 1
    // or 2; the movie then plays silent.
    static std::unique_ptr<MovieSound> Create(int sampleRate, int channels);
    ~MovieSound();
    MovieSound(const MovieSound&) = delete;
    MovieSound& operator=(const MovieSound&) = delete;

    // 0 silent, 1 the recorded level.
    void SetGain(float gain);
    // Appends frameCount frames of interleaved signed 16-bit samples and
    // starts the source when it is not paused and not already playing.
    void Queue(const std::int16_t* samples, int frameCount);
    void Pause(bool on);

private:
    MovieSound() = default;
    // Frees the buffers the source has finished with.
    void ReclaimPlayedBuffers();

    ALCdevice* m_ownDevice = nullptr;
    ALCcontext* m_ownContext = nullptr;
    ALuint m_source = 0;
    ALenum m_format = 0;
    int m_sampleRate = 0;
    int m_channels = 0;
    bool m_paused = false;
};

} // namespace Zel
