// A linear fade to silence over a length of the sound system's clock, the
// gain of a volume in a priority group, and the placement of an OpenAL
// source with or without a position: what the sound sources and the
// streams both do to the sound they play.
#pragma once

#include <cstdint>

#include "audio/CExoSoundSystem.h"
#include "exobase/Vector.h"

class SoundFade {
public:
    void Start(std::uint32_t now, std::uint32_t length)
    {
        m_running = true;
        m_start = now;
        m_length = length;
        m_gain = 1.0f;
    }
    void Clear()
    {
        m_running = false;
        m_gain = 1.0f;
    }
    bool IsRunning() const { return m_running; }
    // Moves the gain on to now; false once the fade has run its length, when
    // the sound is to stop.
    bool Advance(std::uint32_t now)
    {
        // The difference, not the sum, so that the clock may wrap.
        const std::uint32_t elapsed = now - m_start;
        if (elapsed >= m_length) {
            return false;
        }
        m_gain = 1.0f - static_cast<float>(elapsed) / static_cast<float>(m_length);
        return true;
    }
    // 1 before any fade.
    float GetGain() const { return m_gain; }

private:
    bool m_running = false;
    std::uint32_t m_start = 0;
    std::uint32_t m_length = 0;
    float m_gain = 1.0f;
};

// The gain of a volume of 0 to 127 in a group of that volume.
float SoundGain(std::int32_t volume, std::int32_t groupVolume);

// Gives the OpenAL source the group's distances and places it: a positional
// source stands at the position in the world; any other follows the
// listener, at its place.
void PlaceSoundSource(std::uint32_t source, const CExoSoundPriorityGroup& group, bool positional,
                      const Vector& position);
