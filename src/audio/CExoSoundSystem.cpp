/*
 * Keeps the program's OpenAL context and raw-pointer lists of the sources and streams attached to
 * it, and passes volume, pause and fade changes on to them. One-shots are the only sounds it owns:
 * StartOneShot builds them, Update starts those that are due and destroys the finished ones.
 * Update is to be called each frame, since delayed starts, fades and stream refills all move on
 * from there. Without a context the settings are still stored, but nothing is heard.
 */
#include "audio/CExoSoundSystem.h"

#include <algorithm>
#include <cmath>

#include <AL/al.h>
#include <AL/alext.h>

#include "audio/CExoSoundSource.h"
#include "audio/CExoSoundStream.h"
#include "exobase/CExoSystem.h"
#include "exobase/CExoText.h"

namespace {

// Not owned; the destructor clears it if it still points to the dying system.
CExoSoundSystem* g_soundSystem = nullptr;
// The constructor that opens its own device checks this once, so a later change does not reach a
// system already built.
bool g_soundDisabled = false;
bool g_sessionSuspended = false;

const ALCchar* kPauseDeviceExtension = "ALC_SOFT_pause_device";

} // namespace

// Held by unique_ptr, so the source keeps its address while the list of shots grows; m_sources
// refers to sources by raw pointer. startAt counts only while started is false.
struct CExoSoundSystem::OneShot {
    CExoSoundSource source;
    std::uint32_t startAt = 0;
    bool started = false;
};

CExoSoundSystem::CExoSoundSystem(std::int32_t voices2D, std::int32_t voices3D, const CExoTimeSource& clock)
    : m_clock(clock), m_voices2D(voices2D), m_voices3D(voices3D)
{
    if (IsSoundDisabled()) {
        return;
    }
    m_ownDevice = alcOpenDevice(nullptr);
    m_ownContext = m_ownDevice != nullptr ? alcCreateContext(m_ownDevice, nullptr) : nullptr;
    UseContext(m_ownContext);
}

// The context stays the caller's: it is not recorded as owned, so the destructor neither destroys
// it nor closes its device.
CExoSoundSystem::CExoSoundSystem(ALCcontext* context, const CExoTimeSource& clock) : m_clock(clock)
{
    UseContext(context);
}

// m_context is set only after the context has become current; a null context, as from a device
// that failed to open, ends in the warning.
void CExoSoundSystem::UseContext(ALCcontext* context)
{
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        // Once, here: every sound after is silent without a word.
        ReportExoWarning(__LINE__, __FILE_NAME__, "No sound device could be opened: the game runs silent");
        return;
    }
    m_context = context;
}

CExoSoundSystem::~CExoSoundSystem()
{
    // The one-shots go first, while the lists and the context their sources may need still stand.
    m_oneShots.clear();
    // Walks a copy, because a sound that detaches may take itself off the list through
    // RemoveSource.
    for (CExoSoundSource* source : std::vector<CExoSoundSource*>(m_sources)) {
        source->DetachFromSystem();
    }
    for (CExoSoundStream* stream : std::vector<CExoSoundStream*>(m_streams)) {
        stream->DetachFromSystem();
    }
    // The sounds are gone: nothing sends to the reverb any more.
    DeleteReverb();
    if (g_soundSystem == this) {
        g_soundSystem = nullptr;
    }
    // A context must not be current when it is destroyed; one that somebody else made current is
    // left alone.
    if (m_context != nullptr && alcGetCurrentContext() == m_context) {
        alcMakeContextCurrent(nullptr);
    }
    // The context goes before its device, as OpenAL refuses to close a device that still has
    // contexts.
    if (m_ownContext != nullptr) {
        alcDestroyContext(m_ownContext);
    }
    if (m_ownDevice != nullptr) {
        alcCloseDevice(m_ownDevice);
    }
}

namespace {

float ClampVolume(float volume)
{
    // 1.7 becomes 1 and -0.2 becomes 0. NaN and infinities give full volume; clamp alone would let
    // NaN through to the gains.
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

} // namespace

void CExoSoundSystem::SetMusicVolume(float volume, std::int32_t)
{
    m_musicVolume = ClampVolume(volume);
    ApplyVolumes();
}

void CExoSoundSystem::SetVoiceVolume(float volume)
{
    m_voiceVolume = ClampVolume(volume);
    ApplyVolumes();
}

void CExoSoundSystem::SetEffectsVolume(float volume)
{
    m_effectsVolume = ClampVolume(volume);
    ApplyVolumes();
}

float CExoSoundSystem::GetCategoryVolume(CExoSoundCategory category) const
{
    switch (category) {
    case CExoSoundCategory::Music:
        return m_musicVolume;
    case CExoSoundCategory::Voice:
        return m_voiceVolume;
    case CExoSoundCategory::Effects:
        break;
    }
    return m_effectsVolume;
}

// Only the category is chosen here; the other fields, and the category of an unlisted group, keep
// their defaults.
CExoSoundPriorityGroup CExoSoundSystem::GetPriorityGroup(std::int32_t group)
{
    CExoSoundPriorityGroup entry;
    switch (group) {
    case kPriorityGroupTitleMusic:
    case kPriorityGroupConversationMusic:
        entry.category = CExoSoundCategory::Music;
        break;
    case kPriorityGroupPlayerVoice:
    case kPriorityGroupVoiceOver:
    case kPriorityGroupBarkVoice:
        entry.category = CExoSoundCategory::Voice;
        break;
    default:
        break;
    }
    return entry;
}

// Walks the lists themselves, so ApplyGain and ApplyVolume must not add or remove sounds.
void CExoSoundSystem::ApplyVolumes() const
{
    for (CExoSoundSource* source : m_sources) {
        source->ApplyGain();
    }
    for (CExoSoundStream* stream : m_streams) {
        stream->ApplyVolume();
    }
}

// Pause and resume flip a flag of their own and never enter the mode stack. Of the rest, 0 takes
// off the newest mode and any other value is pushed.
void CExoSoundSystem::SetSoundMode(std::int32_t mode)
{
    if (mode == kSoundModePauseAll || mode == kSoundModeResumeAll) {
        const bool pause = mode == kSoundModePauseAll;
        // Pauses do not nest: after two in a row, one resume lets the sounds go on.
        if (pause == m_paused) {
            return;
        }
        m_paused = pause;
        for (CExoSoundSource* source : m_sources) {
            source->PauseForSystem(pause);
        }
        for (CExoSoundStream* stream : m_streams) {
            stream->PauseForSystem(pause);
        }
        return;
    }
    if (mode == 0) {
        if (!m_modes.empty()) {
            m_modes.pop_back();
        }
        return;
    }
    // A full stack drops the mode, and with it the fade it would have started.
    if (static_cast<std::int32_t>(m_modes.size()) >= kModeStackSize) {
        return;
    }
    m_modes.push_back(mode);
    if (mode == kSoundModeFadeAll) {
        for (CExoSoundSource* source : std::vector<CExoSoundSource*>(m_sources)) {
            source->FadeOut(kFadeAllMilliseconds);
        }
        for (CExoSoundStream* stream : std::vector<CExoSoundStream*>(m_streams)) {
            stream->FadeOut(kFadeAllMilliseconds);
        }
    }
}

std::int32_t CExoSoundSystem::GetMode() const
{
    return m_modes.empty() ? 0 : m_modes.back();
}

void CExoSoundSystem::Update()
{
    const std::uint32_t now = GetTime();
    // With startAt 0xFFFFFFF0 and now 5 the difference is 21, so the shot is due although the
    // count has wrapped. A delay must stay below 2^31 ms for this to hold.
    for (const std::unique_ptr<OneShot>& shot : m_oneShots) {
        // The difference, not the sum, so that the tick count may wrap.
        if (!shot->started && static_cast<std::int32_t>(now - shot->startAt) >= 0) {
            shot->started = true;
            shot->source.Play();
        }
    }
    // Runs before the copies below are made, so they hold no source of a destroyed shot. A shot
    // whose Play gave no sound goes in the same frame.
    std::erase_if(m_oneShots, [](const std::unique_ptr<OneShot>& shot) {
        return shot->started && !shot->source.IsPlaying();
    });
    for (CExoSoundSource* source : std::vector<CExoSoundSource*>(m_sources)) {
        source->Service(now);
    }
    for (CExoSoundStream* stream : std::vector<CExoSoundStream*>(m_streams)) {
        stream->Service(now);
    }
    // Sounds that came since, or made their sound object anew, send to the
    // environment's reverb too.
    if (HasEnvironmentEffects()) {
        SendToReverb();
    }
}

void CExoSoundSystem::SetListener(const Vector& position, const Vector& forward, const Vector& up)
{
    m_listenerPosition = position;
    if (!HasDevice()) {
        return;
    }
    // OpenAL takes both vectors in one array, forward first, then up.
    const ALfloat orientation[] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

void CExoSoundSystem::PlaySoundOneShot(const CExoText& name, std::int32_t group, std::uint32_t delayMs,
                                       std::int32_t volume)
{
    StartOneShot(name, group, delayMs, volume, false, Vector());
}

std::int32_t CExoSoundSystem::PlaySoundOneShot3D(const CExoText& name, std::int32_t group, std::uint32_t delayMs,
                                                 std::int32_t volume, const Vector& position, float heightOffset)
{
    return StartOneShot(name, group, delayMs, volume, true,
                        Vector{position.x, position.y, position.z + heightOffset});
}

// Returns the sound's length in milliseconds without the delay, or 0 for a refused name.
std::int32_t CExoSoundSystem::StartOneShot(const CExoText& name, std::int32_t group, std::uint32_t delayMs,
                                           std::int32_t volume, bool positional, const Vector& position)
{
    // The name may come from a file or a table: only a plain resource name
    // is looked up.
    if (name.IsEmpty() || !CResName::IsPlainName(name)) {
        return 0;
    }
    auto shot = std::make_unique<OneShot>();
    CExoSoundSource& source = shot->source;
    source.AttachToSystem(*this);
    source.SetResName(CResName(name.GetChars()), false);
    source.SetPriorityGroup(group);
    // Zero or less asks for full volume, not silence.
    source.SetVolume(volume > 0 ? volume : CExoSoundSource::kMaxVolume);
    source.SetPositional(positional);
    source.SetPosition(position);
    std::uint32_t length = 0;
    if (delayMs == 0) {
        shot->started = true;
        length = source.Play();
    } else {
        // A delay of 500 at time 10000 starts the shot in the first Update at 10500 or later.
        shot->startAt = GetTime() + delayMs;
        length = source.GetLengthMilliseconds();
    }
    // The shot is not kept and dies here with its source, yet without a device the caller still
    // learns the length.
    if (length == 0 || !HasDevice()) {
        return static_cast<std::int32_t>(length);
    }
    m_oneShots.push_back(std::move(shot));
    return static_cast<std::int32_t>(length);
}

// Stops the mixing of the whole device, apart from the pause of SetSoundMode. m_devicePaused
// changes only on success, so a failed call can be tried again.
void CExoSoundSystem::PauseDevice(bool pause)
{
    if (!HasDevice() || pause == m_devicePaused) {
        return;
    }
    ALCdevice* const device = alcGetContextsDevice(m_context);
    if (alcIsExtensionPresent(device, kPauseDeviceExtension) != ALC_TRUE) {
        return;
    }
    const char* const call = pause ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
    const auto toggle = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, call));
    if (toggle == nullptr) {
        return;
    }
    // Clears any older error, so that the check below sees only the toggle's own.
    alcGetError(device);
    toggle(device);
    // A device that cannot pause (a loopback device) keeps mixing.
    if (alcGetError(device) == ALC_NO_ERROR) {
        m_devicePaused = pause;
    }
}

// A second add changes nothing, so each source is serviced once per Update.
void CExoSoundSystem::AddSource(CExoSoundSource* source)
{
    if (std::find(m_sources.begin(), m_sources.end(), source) == m_sources.end()) {
        m_sources.push_back(source);
    }
}

void CExoSoundSystem::RemoveSource(CExoSoundSource* source)
{
    std::erase(m_sources, source);
}

void CExoSoundSystem::AddStream(CExoSoundStream* stream)
{
    if (std::find(m_streams.begin(), m_streams.end(), stream) == m_streams.end()) {
        m_streams.push_back(stream);
    }
}

void CExoSoundSystem::RemoveStream(CExoSoundStream* stream)
{
    std::erase(m_streams, stream);
}

CExoSoundSystem* GetSoundSystem()
{
    return g_soundSystem;
}

// Takes no ownership and does not delete the system set before; null is allowed.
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

// The wish is remembered even with no system to pause.
void AudioSessionSuspend(bool suspend)
{
    g_sessionSuspended = suspend;
    if (g_soundSystem != nullptr) {
        g_soundSystem->PauseDevice(suspend);
    }
}

// Tells what was last asked for, not whether the device really paused.
bool IsAudioSessionSuspended()
{
    return g_sessionSuspended;
}
