/*
 * Takes a sound template from lines of text to a finished field file. ParseSoundText fills a
 * SoundTemplate, SoundTemplateStruct turns that into a tree of fields, and BuildSoundTemplate
 * wraps the tree as a "UTS " file. The parser changes only what the text mentions, so other
 * members keep the values the caller passed in. The generated type, position, random placement and
 * omitSounds have no keyword and can only be set in code.
 */
#include "datatools/SoundBuilder.h"

#include <sstream>

#include "datatools/TextStatements.h"

namespace DataTools {

GffStruct SoundTemplateStruct(const SoundTemplate& sound, std::uint32_t structId)
{
    GffStruct root{structId, {}};
    auto& fields = root.fields;
    fields.push_back(GffField::Text("Tag", sound.tag));
    fields.push_back(GffField::UInt8("Active", sound.active));
    fields.push_back(GffField::UInt8("Positional", sound.positional));
    fields.push_back(GffField::UInt8("Looping", sound.looping));
    fields.push_back(GffField::UInt8("Volume", sound.volume));
    fields.push_back(GffField::UInt8("VolumeVrtn", sound.volumeVrtn));
    fields.push_back(GffField::UInt8("Times", sound.times));
    fields.push_back(GffField::Float("PitchVariation", sound.pitchVariation));
    fields.push_back(GffField::UInt32("Hours", sound.hours));
    fields.push_back(GffField::UInt32("GeneratedType", sound.generatedType));
    fields.push_back(GffField::UInt32("Interval", sound.interval));
    fields.push_back(GffField::UInt32("IntervalVrtn", sound.intervalVrtn));
    fields.push_back(GffField::Float("MinDistance", sound.minDistance));
    fields.push_back(GffField::Float("MaxDistance", sound.maxDistance));
    fields.push_back(GffField::UInt8("Continuous", sound.continuous));
    fields.push_back(GffField::UInt8("Random", sound.random));
    fields.push_back(GffField::Float("FixedVariance", sound.fixedVariance));
    fields.push_back(GffField::UInt8("RandomPosition", sound.randomPosition));
    fields.push_back(GffField::Float("RandomRangeX", sound.randomRange[0]));
    fields.push_back(GffField::Float("RandomRangeY", sound.randomRange[1]));
    if (sound.hasPosition) {
        fields.push_back(GffField::Float("XPosition", sound.position[0]));
        fields.push_back(GffField::Float("YPosition", sound.position[1]));
        fields.push_back(GffField::Float("ZPosition", sound.position[2]));
    }
    // An empty sounds vector and omitSounds differ: the first writes a "Sounds" list without
    // elements, the second writes no such field and ignores the names.
    if (!sound.omitSounds) {
        std::vector<GffStruct> elements;
        for (const std::string& name : sound.sounds) {
            elements.push_back(GffStruct{0, {GffField::ResName("Sound", name)}});
        }
        fields.push_back(GffField::List("Sounds", std::move(elements)));
    }
    return root;
}

std::string BuildSoundTemplate(const SoundTemplate& sound)
{
    return BuildGff("UTS ", SoundTemplateStruct(sound));
}

bool ParseSoundText(const std::string& text, SoundTemplate& sound, std::string& error)
{
    // Bytes are read as numbers, then checked against their range.
    const auto bytes = [](std::istringstream& words, std::initializer_list<std::uint8_t*> out) {
        // Reading straight into a uint8_t would take one character, storing "5" as 53. A failure
        // stops at the bad word, with the values before it already stored.
        for (std::uint8_t* const value : out) {
            unsigned number = 0;
            if (!(words >> number) || number > 255) {
                return false;
            }
            *value = static_cast<std::uint8_t>(number);
        }
        return true;
    };
    // Reading ends at the first refused line, and what earlier lines set stays in sound. Words
    // left over after the expected ones are ignored. A repeated keyword overwrites its values,
    // except "sound", which appends.
    return ForEachStatement(text, error, [&](const std::string& keyword, std::istringstream& words) {
        if (keyword == "tag") {
            // The stream's conversion to bool is explicit, and the lambda needs the same return
            // type on every path, hence the cast.
            return static_cast<bool>(words >> sound.tag);
        }
        if (keyword == "flags") {
            // The order here is the order in the text: "flags 1 1 0 1 0" turns looping off and
            // continuous on.
            return bytes(words, {&sound.active, &sound.positional, &sound.looping, &sound.continuous, &sound.random});
        }
        if (keyword == "volume") {
            return bytes(words, {&sound.volume, &sound.volumeVrtn});
        }
        if (keyword == "times") {
            // The && fixes the order: the first word must pass as a byte before hours takes the
            // second.
            return bytes(words, {&sound.times}) && static_cast<bool>(words >> sound.hours);
        }
        if (keyword == "interval") {
            return static_cast<bool>(words >> sound.interval >> sound.intervalVrtn);
        }
        if (keyword == "distance") {
            return static_cast<bool>(words >> sound.minDistance >> sound.maxDistance);
        }
        if (keyword == "pitch") {
            return static_cast<bool>(words >> sound.pitchVariation >> sound.fixedVariance);
        }
        if (keyword == "sound") {
            std::string name;
            // A name of 16 characters is accepted and one of 17 refuses the line, before anything
            // is appended.
            if (!(words >> name) || name.size() > 16) {
                return false;
            }
            sound.sounds.push_back(name);
            return true;
        }
        return false;
    });
}

} // namespace DataTools
