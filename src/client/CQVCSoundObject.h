// The client's copy of a server sound object (the same id with bit 31 set).
// The server hands it its fades and retunings directly; the copy keeps
// whether it plays, its volume, pitch variation and fixed variance for the
// sound it plays. The server's sound messages start, stop and move it: its
// source plays the first sound of its list where it stands, raised by its
// height offset.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/CExoSoundSource.h"
#include "client/CQVCObject.h"
#include "resources/CResName.h"

class CQVCSoundObject : public CQVCObject {
public:
    static constexpr std::int32_t kMaxVolume = 127;
    static constexpr float kMinPitch = 0.5f;
    static constexpr float kMaxPitch = 2.0f;

    CQVCSoundObject();

    CQVCSoundObject* AsClientSoundObject() override { return this; }

    // Stops playing: a streamed sound fades over the milliseconds, a sample
    // stops at once.
    void FadeOut(std::int32_t milliseconds);
    // 0 to 127.
    void SetVolume(std::int32_t volume);
    void SetPitchVariation(float value) { m_pitchVariation = value; }
    void SetFixedVariance(float value) { m_fixedVariance = value; }
    // The source plays at pitches from 0.5 to 2; others are refused.
    void SetPitch(float pitch)
    {
        if (pitch >= kMinPitch && pitch <= kMaxPitch) {
            m_pitch = pitch;
        }
    }
    float GetPitch() const { return m_pitch; }

    // Starts playing: a source that has ended starts again from the
    // beginning, its start taken from the client's world clock; an object
    // already active keeps playing as it is.
    void Start();
    // Stops playing: inactive, the source stopped.
    void Stop();
    // The object stands there and its source at the height offset above.
    void SetPosition(const Vector& position);
    void SetHeightOffset(float offset) { m_heightOffset = offset; }
    const CExoSoundSource& GetSource() const { return m_source; }
    // The client world clock's microseconds when the source last started.
    std::uint64_t GetStartMicroseconds() const { return m_startMicroseconds; }

    void SetPlaying(bool playing) { m_playing = playing; }
    void SetLooping(bool looping) { m_looping = looping; }
    bool IsLooping() const { return m_looping; }
    // The sounds it plays, in its list's order.
    void SetSounds(const std::vector<CResName>& sounds) { m_sounds = sounds; }
    const std::vector<CResName>& GetSounds() const { return m_sounds; }
    // A streamed sound fades out; a sample stops.
    void SetStreamed(bool streamed) { m_streamed = streamed; }
    bool IsPlaying() const { return m_playing; }
    std::int32_t GetVolume() const { return m_volume; }
    float GetPitchVariation() const { return m_pitchVariation; }
    float GetFixedVariance() const { return m_fixedVariance; }
    // The fade a streamed sound is in; 0 for none.
    std::int32_t GetFadeMilliseconds() const { return m_fadeMilliseconds; }

private:
    bool m_playing = false;
    bool m_looping = false;
    bool m_streamed = false;
    std::vector<CResName> m_sounds;
    std::int32_t m_volume = kMaxVolume;
    float m_pitchVariation = 0.0f;
    float m_fixedVariance = 1.0f;
    float m_pitch = 1.0f;
    std::int32_t m_fadeMilliseconds = 0;
    float m_heightOffset = 0.0f;
    CExoSoundSource m_source;
    std::uint64_t m_startMicroseconds = 0;
};
