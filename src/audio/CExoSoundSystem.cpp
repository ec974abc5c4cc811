#include "audio/CExoSoundSystem.h"

namespace {

CExoSoundSystem* g_soundSystem = nullptr;
bool g_soundDisabled = false;
bool g_sessionSuspended = false;

} // namespace

void CExoSoundSystem::SetSoundMode(std::int32_t mode)
{
    m_mode = mode;
    if (mode == kSoundModePauseAll)
        m_paused = true;
    else if (mode == kSoundModeResumeAll)
        m_paused = false;
}

void CExoSoundSystem::Update()
{
    // No source plays through this object yet, so a frame has nothing to
    // service.
}

CExoSoundSystem* GetSoundSystem()
{
    return g_soundSystem;
}

void SetSoundSystem(CExoSoundSystem* system)
{
    g_soundSystem = system;
}

void SetSoundDisabled(bool disabled)
{
    g_soundDisabled = disabled;
}

bool IsSoundDisabled()
{
    return g_soundDisabled;
}

void AudioSessionSuspend(bool suspend)
{
    g_sessionSuspended = suspend;
}

bool IsAudioSessionSuspended()
{
    return g_sessionSuspended;
}
