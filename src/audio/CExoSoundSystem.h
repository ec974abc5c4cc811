// The engine's sound system on OpenAL: the device and context every sound
// plays in, the listener, the stack of sound modes (5 pauses every sound, 6
// resumes), the per-frame service of fades, delayed starts and finished
// one-shot sounds, and the fire-and-forget sounds the game plays by name.
// The client's start-up makes the one system (CClientAppCore::InitSound);
// the program entry services it each frame and pauses it with the window.
// With sound disabled, or without a device, it opens nothing and every
// sound stays silent.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <AL/alc.h>

#include "exobase/CExoClock.h"
#include "exobase/Vector.h"

class CExoSoundSource;
class CExoSoundStream;
class CExoText;

// Pushed before a load: every sound playing fades out over half a second.
constexpr std::int32_t kSoundModeFadeAll = 1;
constexpr std::uint32_t kFadeAllMilliseconds = 500;
// Pushed by the lifecycle handlers: 5 pauses every sound, 6 resumes.
constexpr std::int32_t kSoundModePauseAll = 5;
constexpr std::int32_t kSoundModeResumeAll = 6;

// The volume category a priority group's sounds follow: the options set one
// volume for each.
enum class CExoSoundCategory { Effects, Music, Voice };

// What a priority group gives the sounds played in it: a volume of 0 to
// 127, the distances over which a positional sound fades (full up to the
// first, no quieter past the second) and its volume category.
struct CExoSoundPriorityGroup {
    std::int32_t volume = 127;
    float minDistance = 1.0f;
    float maxDistance = std::numeric_limits<float>::max();
    CExoSoundCategory category = CExoSoundCategory::Effects;
};

// The groups the game plays its music (2 title and load music, 4
// conversation music) and voices (8 the player's voice-over, 9 other
// voice-over, 26 bark voices) in; every other group holds sound effects.
// Every group plays at full volume over the mixer's distances.
constexpr std::int32_t kPriorityGroupTitleMusic = 2;
constexpr std::int32_t kPriorityGroupConversationMusic = 4;
constexpr std::int32_t kPriorityGroupPlayerVoice = 8;
constexpr std::int32_t kPriorityGroupVoiceOver = 9;
constexpr std::int32_t kPriorityGroupBarkVoice = 26;

class CExoSoundSystem {
public:
    static constexpr std::int32_t kModeStackSize = 10;
    static constexpr std::int32_t kDefault2DVoices = 24;
    static constexpr std::int32_t kDefault3DVoices = 16;

    // Opens the default device and plays in a context of its own, unless
    // sound is disabled (IsSoundDisabled). The clock times fades and delays.
    explicit CExoSoundSystem(std::int32_t voices2D = kDefault2DVoices, std::int32_t voices3D = kDefault3DVoices,
                             const CExoTimeSource& clock = GetPlatformTimeSource());
    // Plays in a context its maker owns and keeps past the system (a loopback
    // device renders what the system mixes); null runs silent.
    CExoSoundSystem(ALCcontext* context, const CExoTimeSource& clock);
    ~CExoSoundSystem();
    CExoSoundSystem(const CExoSoundSystem&) = delete;
    CExoSoundSystem& operator=(const CExoSoundSystem&) = delete;

    // False when sound is disabled or no device opened: nothing is mixed.
    bool HasDevice() const { return m_context != nullptr; }
    std::int32_t Get2DVoices() const { return m_voices2D; }
    std::int32_t Get3DVoices() const { return m_voices3D; }

    // Pushes a mode on the stack (0 pops the top one; a full stack takes no
    // more); 1 fades out every sound that plays. 5 pauses every sound and 6
    // resumes them, leaving the stack as it is.
    void SetSoundMode(std::int32_t mode);
    // The top of the stack, 0 when it is empty.
    std::int32_t GetMode() const;
    bool IsPaused() const { return m_paused; }

    // The category volumes the options give, each held to 0..1: music, voice
    // over and sound effects; the sounds and streams playing take the new
    // volume at once. The flag of the music volume is kept for the music's own fades.
    void SetMusicVolume(float volume, std::int32_t flag);
    void SetVoiceVolume(float volume);
    void SetEffectsVolume(float volume);
    float GetMusicVolume() const { return m_musicVolume; }
    float GetVoiceVolume() const { return m_voiceVolume; }
    float GetEffectsVolume() const { return m_effectsVolume; }
    float GetCategoryVolume(CExoSoundCategory category) const;

    static CExoSoundPriorityGroup GetPriorityGroup(std::int32_t group);

    // Fades, delayed one-shot sounds that are due, one-shot sounds that
    // have finished, which are freed, and the streams, whose queues are
    // refilled from their files.
    void Update();

    // Where the listener stands and looks; forward and up need not be of
    // unit length.
    void SetListener(const Vector& position, const Vector& forward, const Vector& up);
    // The position last set, also without a device (the origin before).
    const Vector& GetListenerPosition() const { return m_listenerPosition; }

    // Plays a sound once without position, after the delay; volume 0 takes
    // the priority group's. An empty or unknown name plays nothing.
    void PlaySoundOneShot(const CExoText& name, std::int32_t group, std::uint32_t delayMs = 0,
                          std::int32_t volume = 0);
    // The same at a position, heightOffset above it; the sound's length in
    // milliseconds (0 when it cannot be read).
    std::int32_t PlaySoundOneShot3D(const CExoText& name, std::int32_t group, std::uint32_t delayMs,
                                    std::int32_t volume, const Vector& position, float heightOffset);

    // The sound environment of the room the listener is in: the room's
    // preset (0-25, the rooms' "EnvAudio": 0 generic, 1 padded cell, 2
    // room, ... 25 psychotic; any other number is the generic one) and its
    // mix, 0 dry to 1 (the rooms' "AmbientScale", held to that range; not
    // a number is dry). With the device's effects extension the preset's
    // reverb plays on every sound at the mix; without it the two are kept
    // and nothing else changes.
    static constexpr std::int32_t kEnvironmentPresets = 26;
    void SetEnvironment(std::int32_t preset, float mix);
    std::int32_t GetEnvironmentPreset() const { return m_environmentPreset; }
    float GetEnvironmentMix() const { return m_environmentMix; }
    // Whether the environment's reverb plays (the device has the effects
    // extension and its reverb was made).
    bool HasEnvironmentEffects() const;

    // The audio session's suspend: the device stops mixing until resumed.
    void PauseDevice(bool pause);
    bool IsDevicePaused() const { return m_devicePaused; }

    // The clock's milliseconds, for the sources' fades.
    std::uint32_t GetTime() const { return m_clock.GetTickCount(); }

    // The sources that play through the system; each registers as it first
    // plays and leaves as it is deleted. A source left when the system goes
    // loses its sound objects.
    void AddSource(CExoSoundSource* source);
    void RemoveSource(CExoSoundSource* source);
    // The same for the streams.
    void AddStream(CExoSoundStream* stream);
    void RemoveStream(CExoSoundStream* stream);

private:
    struct OneShot;
    struct Reverb;

    void UseContext(ALCcontext* context);
    void ApplyVolumes() const;
    std::int32_t StartOneShot(const CExoText& name, std::int32_t group, std::uint32_t delayMs,
                              std::int32_t volume, bool positional, const Vector& position);

    const CExoTimeSource& m_clock;
    Vector m_listenerPosition{};
    ALCdevice* m_ownDevice = nullptr;
    ALCcontext* m_ownContext = nullptr;
    ALCcontext* m_context = nullptr;
    std::int32_t m_voices2D = kDefault2DVoices;
    std::int32_t m_voices3D = kDefault3DVoices;
    std::vector<std::int32_t> m_modes;
    float m_musicVolume = 1.0f;
    float m_voiceVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    bool m_paused = false;
    bool m_devicePaused = false;
    std::vector<CExoSoundSource*> m_sources;
    std::vector<CExoSoundStream*> m_streams;
    std::vector<std::unique_ptr<OneShot>> m_oneShots;
    std::int32_t m_environmentPreset = 0;
    float m_environmentMix = 0.0f;
    // The reverb of the environment, made at the first environment on a
    // device with the effects extension; every sound sends to it, those
    // that came since from the next update on.
    struct ReverbDeleter {
        void operator()(Reverb* reverb) const;
    };
    std::unique_ptr<Reverb, ReverbDeleter> m_reverb;
    void MakeReverb();
    void ApplyReverb();
    void SendToReverb() const;
    void DeleteReverb();
};

// The program-wide sound system; null until the client's sound start-up.
CExoSoundSystem* GetSoundSystem();
void SetSoundSystem(CExoSoundSystem* system);

// Set by the entry from the settings file's "Disable Sound" before the sound
// system starts.
void SetSoundDisabled(bool disabled);
bool IsSoundDisabled();

// With true suspends the sound output (focus lost): the sound system's
// device pauses; with false it resumes.
void AudioSessionSuspend(bool suspend);
bool IsAudioSessionSuspended();
