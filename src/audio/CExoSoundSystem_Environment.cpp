// The sound environment of the room the listener is in: the room's reverb
// preset at the room's mix, on OpenAL's effects extension where the device
// has it.
#include <cmath>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx-presets.h>
#include <AL/efx.h>

#include "audio/CExoSoundSource.h"
#include "audio/CExoSoundStream.h"
#include "audio/CExoSoundSystem.h"

namespace {

// The name is asked of the ALC device in MakeReverb, as the effects extension belongs to the
// device and not to a single context.
constexpr const ALCchar* kEffectsExtension = "ALC_EXT_EFX";

// The rooms' presets by number.
const EFXEAXREVERBPROPERTIES kPresets[CExoSoundSystem::kEnvironmentPresets] = {
    EFX_REVERB_PRESET_GENERIC,      EFX_REVERB_PRESET_PADDEDCELL,  EFX_REVERB_PRESET_ROOM,
    EFX_REVERB_PRESET_BATHROOM,     EFX_REVERB_PRESET_LIVINGROOM,  EFX_REVERB_PRESET_STONEROOM,
    EFX_REVERB_PRESET_AUDITORIUM,   EFX_REVERB_PRESET_CONCERTHALL, EFX_REVERB_PRESET_CAVE,
    EFX_REVERB_PRESET_ARENA,        EFX_REVERB_PRESET_HANGAR,      EFX_REVERB_PRESET_CARPETEDHALLWAY,
    EFX_REVERB_PRESET_HALLWAY,      EFX_REVERB_PRESET_STONECORRIDOR, EFX_REVERB_PRESET_ALLEY,
    EFX_REVERB_PRESET_FOREST,       EFX_REVERB_PRESET_CITY,        EFX_REVERB_PRESET_MOUNTAINS,
    EFX_REVERB_PRESET_QUARRY,       EFX_REVERB_PRESET_PLAIN,       EFX_REVERB_PRESET_PARKINGLOT,
    EFX_REVERB_PRESET_SEWERPIPE,    EFX_REVERB_PRESET_UNDERWATER,  EFX_REVERB_PRESET_DRUGGED,
    EFX_REVERB_PRESET_DIZZY,        EFX_REVERB_PRESET_PSYCHOTIC,
};

// Looks up an extension call by name. alGetProcAddress gives an untyped pointer, and null for a
// name the implementation lacks, so MakeReverb tests each result before it calls through one.
template <typename Function>
Function LoadFunction(const char* name)
{
    return reinterpret_cast<Function>(alGetProcAddress(name));
}

} // namespace

// The extension's calls, the effect and the slot the sounds send to.
struct CExoSoundSystem::Reverb {
    LPALGENEFFECTS genEffects = nullptr;
    LPALDELETEEFFECTS deleteEffects = nullptr;
    LPALEFFECTI effecti = nullptr;
    LPALEFFECTF effectf = nullptr;
    LPALEFFECTFV effectfv = nullptr;
    LPALGENAUXILIARYEFFECTSLOTS genSlots = nullptr;
    LPALDELETEAUXILIARYEFFECTSLOTS deleteSlots = nullptr;
    LPALAUXILIARYEFFECTSLOTI sloti = nullptr;
    LPALAUXILIARYEFFECTSLOTF slotf = nullptr;
    // 0 stands for no effect. MakeReverb puts 0 back when a step fails, so DeleteReverb can tell
    // from the value what there is to delete.
    ALuint effect = 0;
    // Non-zero only when the loading of the calls, the effect and the slot have all succeeded,
    // which makes it the one value HasEnvironmentEffects has to test.
    ALuint slot = 0;
    // The extended reverb with echo and modulation; else the plain one.
    bool extended = false;
};

// The header only declares Reverb, so the unique_ptr deletes it through this functor, defined
// where the type is complete. It frees the memory alone; the OpenAL effect and slot are deleted in
// DeleteReverb.
void CExoSoundSystem::ReverbDeleter::operator()(Reverb* reverb) const
{
    delete reverb;
}

// Stores the two values first, so that the getters answer without a device too, then makes the
// reverb if there is none yet and loads it with the new values. Preset 30 with mix 1.5, for
// example, is kept as preset 0 with mix 1.
void CExoSoundSystem::SetEnvironment(std::int32_t preset, float mix)
{
    // Keeps the number inside kPresets, which ApplyReverb indexes without a check of its own.
    m_environmentPreset = preset >= 0 && preset < kEnvironmentPresets ? preset : 0;
    // Infinity counts as dry as well; the clamp alone would turn positive infinity into a full mix
    // of 1.
    m_environmentMix = std::isfinite(mix) ? std::fmin(std::fmax(mix, 0.0f), 1.0f) : 0.0f;
    if (!HasDevice()) {
        return;
    }
    // MakeReverb leaves an object behind even when it fails, so a device without the extension is
    // asked once and not at every change of environment.
    if (m_reverb == nullptr) {
        MakeReverb();
    }
    if (HasEnvironmentEffects()) {
        ApplyReverb();
        SendToReverb();
    }
}

// A reverb object alone proves nothing: after a failed set-up it stays, with slot 0.
bool CExoSoundSystem::HasEnvironmentEffects() const
{
    return m_reverb != nullptr && m_reverb->slot != 0;
}

// Loads the extension's calls, then makes the effect and the slot, and leaves at the first step
// that fails with the slot still 0. The calls act on the current context, so the system's context
// has to be current here.
void CExoSoundSystem::MakeReverb()
{
    m_reverb.reset(new Reverb());
    // The device is taken from the context, so this works both for a device the system opened and
    // for a context handed in by its maker.
    if (alcIsExtensionPresent(alcGetContextsDevice(m_context), kEffectsExtension) != ALC_TRUE) {
        return;
    }
    Reverb& reverb = *m_reverb;
    reverb.genEffects = LoadFunction<LPALGENEFFECTS>("alGenEffects");
    reverb.deleteEffects = LoadFunction<LPALDELETEEFFECTS>("alDeleteEffects");
    reverb.effecti = LoadFunction<LPALEFFECTI>("alEffecti");
    reverb.effectf = LoadFunction<LPALEFFECTF>("alEffectf");
    reverb.effectfv = LoadFunction<LPALEFFECTFV>("alEffectfv");
    reverb.genSlots = LoadFunction<LPALGENAUXILIARYEFFECTSLOTS>("alGenAuxiliaryEffectSlots");
    reverb.deleteSlots = LoadFunction<LPALDELETEAUXILIARYEFFECTSLOTS>("alDeleteAuxiliaryEffectSlots");
    reverb.sloti = LoadFunction<LPALAUXILIARYEFFECTSLOTI>("alAuxiliaryEffectSloti");
    reverb.slotf = LoadFunction<LPALAUXILIARYEFFECTSLOTF>("alAuxiliaryEffectSlotf");
    // All nine calls are needed; with one missing the slot stays 0 and the sounds play without
    // reverb.
    if (reverb.genEffects == nullptr || reverb.deleteEffects == nullptr || reverb.effecti == nullptr ||
        reverb.effectf == nullptr || reverb.effectfv == nullptr || reverb.genSlots == nullptr ||
        reverb.deleteSlots == nullptr || reverb.sloti == nullptr || reverb.slotf == nullptr) {
        return;
    }
    // Drops an error left over from an earlier call, which the tests below would otherwise take
    // for a failure of their own.
    alGetError();
    reverb.genEffects(1, &reverb.effect);
    if (alGetError() != AL_NO_ERROR) {
        reverb.effect = 0;
        return;
    }
    reverb.effecti(reverb.effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
    // Setting the type doubles as the test for the extended reverb. Reading the error also clears
    // it, so a refusal here is not mistaken for a failure to make the slot.
    reverb.extended = alGetError() == AL_NO_ERROR;
    if (!reverb.extended) {
        reverb.effecti(reverb.effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
    }
    reverb.genSlots(1, &reverb.slot);
    // An effect without a slot cannot be heard, so it is deleted again and both numbers end as 0.
    if (alGetError() != AL_NO_ERROR) {
        reverb.slot = 0;
        reverb.deleteEffects(1, &reverb.effect);
        reverb.effect = 0;
    }
}

// Writes the stored preset into the effect, loads the effect into the slot and sets the mix. Call
// it only when HasEnvironmentEffects is true, as it uses the reverb and its calls unchecked.
void CExoSoundSystem::ApplyReverb()
{
    Reverb& reverb = *m_reverb;
    const EFXEAXREVERBPROPERTIES& preset = kPresets[m_environmentPreset];
    const ALuint effect = reverb.effect;
    // Each reverb type has its own parameter names, so the branch has to match the type MakeReverb
    // set. The plain reverb has no low-frequency, pan, echo, modulation or reference-frequency
    // parameters, and the preset's values for those are dropped.
    if (reverb.extended) {
        reverb.effectf(effect, AL_EAXREVERB_DENSITY, preset.flDensity);
        reverb.effectf(effect, AL_EAXREVERB_DIFFUSION, preset.flDiffusion);
        reverb.effectf(effect, AL_EAXREVERB_GAIN, preset.flGain);
        reverb.effectf(effect, AL_EAXREVERB_GAINHF, preset.flGainHF);
        reverb.effectf(effect, AL_EAXREVERB_GAINLF, preset.flGainLF);
        reverb.effectf(effect, AL_EAXREVERB_DECAY_TIME, preset.flDecayTime);
        reverb.effectf(effect, AL_EAXREVERB_DECAY_HFRATIO, preset.flDecayHFRatio);
        reverb.effectf(effect, AL_EAXREVERB_DECAY_LFRATIO, preset.flDecayLFRatio);
        reverb.effectf(effect, AL_EAXREVERB_REFLECTIONS_GAIN, preset.flReflectionsGain);
        reverb.effectf(effect, AL_EAXREVERB_REFLECTIONS_DELAY, preset.flReflectionsDelay);
        reverb.effectfv(effect, AL_EAXREVERB_REFLECTIONS_PAN, preset.flReflectionsPan);
        reverb.effectf(effect, AL_EAXREVERB_LATE_REVERB_GAIN, preset.flLateReverbGain);
        reverb.effectf(effect, AL_EAXREVERB_LATE_REVERB_DELAY, preset.flLateReverbDelay);
        reverb.effectfv(effect, AL_EAXREVERB_LATE_REVERB_PAN, preset.flLateReverbPan);
        reverb.effectf(effect, AL_EAXREVERB_ECHO_TIME, preset.flEchoTime);
        reverb.effectf(effect, AL_EAXREVERB_ECHO_DEPTH, preset.flEchoDepth);
        reverb.effectf(effect, AL_EAXREVERB_MODULATION_TIME, preset.flModulationTime);
        reverb.effectf(effect, AL_EAXREVERB_MODULATION_DEPTH, preset.flModulationDepth);
        reverb.effectf(effect, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, preset.flAirAbsorptionGainHF);
        reverb.effectf(effect, AL_EAXREVERB_HFREFERENCE, preset.flHFReference);
        reverb.effectf(effect, AL_EAXREVERB_LFREFERENCE, preset.flLFReference);
        reverb.effectf(effect, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, preset.flRoomRolloffFactor);
        reverb.effecti(effect, AL_EAXREVERB_DECAY_HFLIMIT, preset.iDecayHFLimit);
    } else {
        reverb.effectf(effect, AL_REVERB_DENSITY, preset.flDensity);
        reverb.effectf(effect, AL_REVERB_DIFFUSION, preset.flDiffusion);
        reverb.effectf(effect, AL_REVERB_GAIN, preset.flGain);
        reverb.effectf(effect, AL_REVERB_GAINHF, preset.flGainHF);
        reverb.effectf(effect, AL_REVERB_DECAY_TIME, preset.flDecayTime);
        reverb.effectf(effect, AL_REVERB_DECAY_HFRATIO, preset.flDecayHFRatio);
        reverb.effectf(effect, AL_REVERB_REFLECTIONS_GAIN, preset.flReflectionsGain);
        reverb.effectf(effect, AL_REVERB_REFLECTIONS_DELAY, preset.flReflectionsDelay);
        reverb.effectf(effect, AL_REVERB_LATE_REVERB_GAIN, preset.flLateReverbGain);
        reverb.effectf(effect, AL_REVERB_LATE_REVERB_DELAY, preset.flLateReverbDelay);
        reverb.effectf(effect, AL_REVERB_AIR_ABSORPTION_GAINHF, preset.flAirAbsorptionGainHF);
        reverb.effectf(effect, AL_REVERB_ROOM_ROLLOFF_FACTOR, preset.flRoomRolloffFactor);
        reverb.effecti(effect, AL_REVERB_DECAY_HFLIMIT, preset.iDecayHFLimit);
    }
    // The slot takes the effect's settings as it is loaded into it.
    reverb.sloti(reverb.slot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
    // The slot's gain scales the reverb alone and leaves the direct sound at its level, so a mix
    // of 0 is dry. OpenAL accepts 0 to 1 here, the range SetEnvironment holds the mix to.
    reverb.slotf(reverb.slot, AL_EFFECTSLOT_GAIN, m_environmentMix);
}

// Connects the registered sources and streams to the slot through their auxiliary send 0,
// unfiltered. Doing it again for a connected source changes nothing. The reverb has to exist.
void CExoSoundSystem::SendToReverb() const
{
    const auto send = [this](std::uint32_t source) {
        // 0 names no OpenAL source, so an entry that holds none is passed over instead of raising
        // an error.
        if (source != 0) {
            alSource3i(source, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(m_reverb->slot), 0, AL_FILTER_NULL);
        }
    };
    for (const CExoSoundSource* source : m_sources) {
        send(source->GetALSource());
    }
    for (const CExoSoundStream* stream : m_streams) {
        send(stream->GetALSource());
    }
}

// Has to run before the context is destroyed, or the effect and slot can no longer be deleted by
// number. A second call finds no reverb and does nothing.
void CExoSoundSystem::DeleteReverb()
{
    if (m_reverb == nullptr) {
        return;
    }
    // OpenAL deletes by number in the current context, where under another context the same
    // numbers could name other objects; in that case only the struct is freed.
    if (m_context != nullptr && alcGetCurrentContext() == m_context) {
        if (m_reverb->slot != 0) {
            m_reverb->deleteSlots(1, &m_reverb->slot);
        }
        if (m_reverb->effect != 0) {
            m_reverb->deleteEffects(1, &m_reverb->effect);
        }
    }
    m_reverb.reset();
}
