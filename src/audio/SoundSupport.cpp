/*
 * Turns volumes into an OpenAL gain and sets a source's distances and place.
 */
#include "audio/SoundSupport.h"

#include <AL/al.h>

#include "audio/CExoSoundSource.h"

// With a maximum of 127, volume 64 gives about 0.5 in a group of 127 and 0.25 in one of 64.
float SoundGain(std::int32_t volume, std::int32_t groupVolume)
{
    return static_cast<float>(volume) / static_cast<float>(CExoSoundSource::kMaxVolume) *
           static_cast<float>(groupVolume) / static_cast<float>(CExoSoundSource::kMaxVolume);
}

void PlaceSoundSource(std::uint32_t source, const CExoSoundPriorityGroup& group, bool positional,
                      const Vector& position)
{
    alSourcef(source, AL_REFERENCE_DISTANCE, group.minDistance);
    alSourcef(source, AL_MAX_DISTANCE, group.maxDistance);
    alSourcei(source, AL_SOURCE_RELATIVE, positional ? AL_FALSE : AL_TRUE);
    if (positional) {
        alSource3f(source, AL_POSITION, position.x, position.y, position.z);
    } else {
        // Overwrites any earlier position, which would now count from the listener.
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
}
