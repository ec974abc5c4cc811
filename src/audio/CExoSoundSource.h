// One sound the game plays from a sound resource (CResWave) by name: with or
// without a position, at a volume of 0 to 127, once or looping, with a fade
// out. It plays through the program's sound system and makes its OpenAL
// objects only as it first plays; with sound disabled or without a device it
// makes none and stays silent, yet still answers the sound's length, so that
// what the game times by it runs the same. The area's ambient loops and the
// sound system's one-shot sounds are sources.
#pragma once

#include <cstdint>

#include "audio/SoundSupport.h"
#include "exobase/Vector.h"
#include "resources/CResHelper.h"
#include "resources/CResName.h"
#include "resources/CResWave.h"

class CExoSoundSystem;

class CExoSoundSource {
public:
    static constexpr std::int32_t kMaxVolume = 127;

    explicit CExoSoundSource(const CResName& name = CResName());
    ~CExoSoundSource();
    CExoSoundSource(const CExoSoundSource&) = delete;
    CExoSoundSource& operator=(const CExoSoundSource&) = delete;

    // Binds the sound resource; a playing sound goes on with the old one
    // until it is played again.
    void SetResName(const CResName& name, bool prefetch = true);
    const CResName& GetResName() const { return m_wave.GetResName(); }
    // A positional sound is placed in the world and heard from the
    // listener; any other plays at the listener.
    void SetPositional(bool positional);
    void SetPosition(const Vector& position);
    // Clamped to 0..127.
    void SetVolume(std::int32_t volume);
    std::int32_t GetVolume() const { return m_volume; }
    // The priority group's volume, distances and volume category
    // (CExoSoundSystem::GetPriorityGroup).
    void SetPriorityGroup(std::int32_t group);
    std::int32_t GetPriorityGroup() const { return m_priorityGroup; }
    // Only while the source is idle.
    void SetLooping(bool looping);

    // Starts the sound from its beginning; its length in milliseconds, 0 when
    // the resource cannot be read (a bad file is refused with a warning).
    std::uint32_t Play();
    // Stops the sound and releases its samples.
    void Stop();
    // The bound sound's length, 0 when it cannot be read.
    std::uint32_t GetLengthMilliseconds();
    // True while it plays, paused or not.
    bool IsPlaying() const;
    // The OpenAL source the sound plays through; 0 while it has none.
    std::uint32_t GetALSource() const { return m_source; }
    // Lowers the volume to nothing over the given length, then stops.
    void FadeOut(std::uint32_t milliseconds);

    // Plays through this system from now on; a source plays through the
    // program's sound system (GetSoundSystem) unless it was attached to
    // another before it first played.
    void AttachToSystem(CExoSoundSystem& system);
    // The sound system's service: mode 5 pauses the sound and 6 resumes it;
    // each frame moves the fade on; a volume change of the options is
    // applied; a system that goes takes the source's sound objects with it.
    void PauseForSystem(bool pause);
    void Service(std::uint32_t now);
    void ApplyGain() const;
    void DetachFromSystem();

private:
    void ApplyPlacement() const;
    bool Upload(const CResWave& wave);
    void ReleaseObjects();

    CResHelper<CResWave, CResWave::kResourceType> m_wave;
    CExoSoundSystem* m_system = nullptr;
    std::uint32_t m_source = 0;
    std::uint32_t m_buffer = 0;
    std::int32_t m_volume = kMaxVolume;
    std::int32_t m_priorityGroup = 0;
    Vector m_position;
    bool m_positional = false;
    bool m_looping = false;
    // Started while the system held every sound; it starts on resume.
    bool m_heldBySystem = false;
    SoundFade m_fade;
};
