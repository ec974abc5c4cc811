// The engine's sound system as the program entry and the lifecycle watch see
// it: sound modes that pause and resume everything, the per-frame service,
// the switch that keeps sound off, and the audio session's suspend and resume
// around focus loss.
#pragma once

#include <cstdint>

// Pushed by the lifecycle handlers: 5 pauses every sound, 6 resumes.
constexpr std::int32_t kSoundModePauseAll = 5;
constexpr std::int32_t kSoundModeResumeAll = 6;

class CExoSoundSystem {
public:
    void SetSoundMode(std::int32_t mode);
    void Update();

    std::int32_t GetSoundMode() const { return m_mode; }
    bool IsPaused() const { return m_paused; }

private:
    std::int32_t m_mode = 0;
    bool m_paused = false;
};

// The program-wide sound system; null until the client's sound start-up.
CExoSoundSystem* GetSoundSystem();
void SetSoundSystem(CExoSoundSystem* system);

// Set by the entry from the settings file's "Disable Sound" before the sound
// system starts.
void SetSoundDisabled(bool disabled);
bool IsSoundDisabled();

// With true suspends the sound output (focus lost); with false resumes it.
void AudioSessionSuspend(bool suspend);
bool IsAudioSessionSuspended();
