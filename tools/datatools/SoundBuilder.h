// Builder of sound-object templates ("UTS " field files): a tag, how and
// when it plays, its volume, pitch and distances and its sound resources.
// The demo keeps each template as lines of text:
//
//   tag <tag>
//   flags <active> <positional> <looping> <continuous> <random>
//   volume <volume> <variation>
//   times <times> <hours>
//   interval <ms> <variation>
//   distance <min> <max>
//   pitch <variation> <fixed variance>
//   sound <resource name>          (one line per sound)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datatools/GffBuilder.h"

namespace DataTools {

struct SoundTemplate {
    std::string tag{};
    std::uint8_t active = 1;
    std::uint8_t positional = 1;
    std::uint8_t looping = 0;
    std::uint8_t continuous = 0;
    std::uint8_t random = 0;
    std::uint8_t volume = 127;
    std::uint8_t volumeVrtn = 0;
    std::uint8_t times = 3;
    std::uint32_t hours = 0;
    std::uint32_t generatedType = 0;
    std::uint32_t interval = 0;
    std::uint32_t intervalVrtn = 0;
    float minDistance = 10.0f;
    float maxDistance = 20.0f;
    float pitchVariation = 0.0f;
    float fixedVariance = 1.0f;
    std::uint8_t randomPosition = 0;
    float randomRange[2] = {0.0f, 0.0f};
    // Written only when set.
    bool hasPosition = false;
    float position[3] = {0.0f, 0.0f, 0.0f};
    // "Sounds" is left out when omitted.
    bool omitSounds = false;
    std::vector<std::string> sounds{};
};

GffStruct SoundTemplateStruct(const SoundTemplate& sound, std::uint32_t structId = GffLayout::kRootStructId);
std::string BuildSoundTemplate(const SoundTemplate& sound);

// False, with the line's number in the error, for a malformed line.
bool ParseSoundText(const std::string& text, SoundTemplate& sound, std::string& error);

} // namespace DataTools
