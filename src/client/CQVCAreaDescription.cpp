/*
 * Takes the description block apart in one fixed sequence of typed reads. The reads shown look for
 * no tag or field name, so the place and width of each read are the format: one added, dropped or
 * moved shifts every value after it. Single values are stored without a check of their own, while
 * the lists go through one helper that stops where the body ends. A failed read leaves the
 * description partly filled, so callers must go by the returned bool.
 */
#include "client/CQVCAreaDescription.h"

#include <utility>

#include "net/CQVMessage.h"

namespace {

// Reads count entries into the list. An entry is kept only when it was all
// in the body, so a count far beyond the bytes that came allocates nothing
// for the missing entries; the list then fails.
template <typename Entry, typename ReadEntry>
bool ReadList(CQVMessage& message, std::int64_t count, std::vector<Entry>& list, ReadEntry readEntry)
{
    // Cleared before the count is judged, so a refused count leaves an empty list and not the
    // entries of an earlier read.
    list.clear();
    // The caller reads the count while making the call, so a count that itself ran past the end is
    // caught here. The 64-bit parameter holds both the unsigned 16-bit and the signed 32-bit
    // counts unchanged; a signed -1 arrives as -1 and fails.
    if (count < 0 || message.IsReadPastEnd()) {
        return false;
    }
    for (std::int64_t index = 0; index < count; ++index) {
        Entry entry;
        readEntry(entry);
        // Tested after the entry's fields and before it is stored. With a count of 1000 and bytes
        // for three whole entries, the fourth pass returns false and the list keeps three.
        if (message.IsReadPastEnd()) {
            return false;
        }
        list.push_back(std::move(entry));
    }
    return true;
}

void ReadSoundObject(CQVMessage& m, CQVCAreaDescription::SoundObject& sound)
{
    sound.id = static_cast<ObjectId>(m.ReadUInt64());
    sound.active = m.ReadBool();
    sound.positional = m.ReadBool();
    sound.looping = m.ReadBool();
    sound.volume = m.ReadUInt8(8);
    sound.volumeVariation = m.ReadUInt8(8);
    sound.times = m.ReadUInt8(8);
    sound.pitchVariation = m.ReadFloat(32);
    sound.fixedVariance = m.ReadFloat(32);
    sound.hours = m.ReadUInt32(32);
    sound.generatedType = m.ReadUInt8(8);
    sound.interval = m.ReadUInt32(32);
    sound.intervalVariation = m.ReadUInt32(32);
    sound.minDistance = m.ReadFloat(32);
    sound.maxDistance = m.ReadFloat(32);
    sound.continuous = m.ReadBool();
    sound.random = m.ReadBool();
    sound.randomPosition = m.ReadBool();
    sound.randomRangeX = m.ReadFloat(32);
    sound.randomRangeY = m.ReadFloat(32);
    sound.position = m.ReadVector();
    // The result can be dropped here: an unsigned count is never negative, so the list fails only
    // by running past the end. The outer list tests for that right after this function returns and
    // then discards the whole sound object.
    ReadList(m, m.ReadUInt16(16), sound.sounds, [&m](CResName& name) { name = m.ReadResName(16); });
}

} // namespace

// A body that ends among the single values is noticed only at the first list, which relies on the
// message still reporting the overrun. The entry facing is not part of the block and keeps its
// value.
bool CQVCAreaDescription::Read(CQVMessage& m)
{
    area = static_cast<ObjectId>(m.ReadUInt64());
    resourceName = m.ReadResName(16);
    name = m.ReadLocText();
    for (std::int32_t& coordinate : entry) {
        coordinate = m.ReadInt32(32);
    }
    CQVAreaProperties& p = properties;
    p.flags = m.ReadUInt32(32);
    p.cameraStyle = m.ReadInt32(32);
    p.defaultEnvMap = m.ReadResName(16);
    miniGame = m.ReadUInt8(8);
    // The night's light, then the day's, in the same fields.
    const auto readLight = [&m](std::uint32_t& ambient, std::uint32_t& diffuse, std::uint8_t& fogOn,
                                std::uint32_t& fogColor, float& fogNear, float& fogFar, std::int32_t& shadows) {
        ambient = m.ReadUInt32(32);
        diffuse = m.ReadUInt32(32);
        fogOn = m.ReadUInt8(8);
        fogColor = m.ReadUInt32(32);
        fogNear = m.ReadFloat(32);
        fogFar = m.ReadFloat(32);
        // Shadows travel as a bool but are kept in a 32-bit field, as 1 or 0.
        shadows = m.ReadBool() ? 1 : 0;
    };
    // Both light sets have the same types and widths, so swapping these two calls would still
    // compile and read to the end, but would give the day the night's colours and fog.
    readLight(p.moonAmbientColor, p.moonDiffuseColor, p.moonFogOn, p.moonFogColor, p.moonFogNear, p.moonFogFar,
              p.moonShadows);
    readLight(p.sunAmbientColor, p.sunDiffuseColor, p.sunFogOn, p.sunFogColor, p.sunFogNear, p.sunFogFar,
              p.sunShadows);
    p.dayNightCycle = m.ReadUInt8(8);
    p.isNight = m.ReadUInt8(8);
    p.dynAmbientColor = m.ReadUInt32(32);
    p.noRest = m.ReadUInt8(8);
    p.shadowOpacity = m.ReadUInt8(8);

    sound.musicPlaying = m.ReadBool() ? 1 : 0;
    sound.battleMusicPlaying = m.ReadBool() ? 1 : 0;
    sound.ambientPlaying = m.ReadBool() ? 1 : 0;
    sound.musicDelay = m.ReadInt32(32);
    sound.musicDay = m.ReadInt32(32);
    sound.musicNight = m.ReadInt32(32);
    sound.musicBattle = m.ReadInt32(32);
    sound.ambientSndDay = m.ReadInt32(32);
    sound.ambientSndNight = m.ReadInt32(32);
    sound.ambientSndDayVol = m.ReadUInt8(8);
    sound.ambientSndNitVol = m.ReadUInt8(8);

    dayPhase = m.ReadUInt8(8);
    transitionMs = m.ReadUInt32(32);
    hour = m.ReadUInt8(8);
    day = m.ReadUInt8(8);
    month = m.ReadUInt8(8);
    year = m.ReadUInt32(32);
    dawnHour = m.ReadUInt8(8);
    duskHour = m.ReadUInt8(8);

    // Grass, lightning and wind belong to the same properties as the light above, yet come after
    // the sound and the clock; the block's order decides, not the struct's.
    p.grassTexName = m.ReadResName(16);
    p.grassDensity = m.ReadFloat(32);
    p.grassQuadSize = m.ReadFloat(32);
    p.grassDiffuse = m.ReadUInt32(32);
    p.grassAmbient = m.ReadUInt32(32);
    p.grassProbLL = m.ReadFloat(32);
    p.grassProbLR = m.ReadFloat(32);
    p.grassProbUL = m.ReadFloat(32);
    p.grassProbUR = m.ReadFloat(32);
    p.chanceLightning = m.ReadUInt8(8);
    p.windPower = m.ReadUInt8(8);
    weather = m.ReadUInt8(8);
    weatherStarted = m.ReadBool();
    p.alphaTest = m.ReadFloat(32);

    // The count is an argument, so it is read before the helper runs its first entry, which puts
    // it ahead of the entries in the block.
    bool complete = ReadList(m, m.ReadInt32(32), rooms, [&m](Room& room) {
        room.name = m.ReadText(32);
        room.envAudio = m.ReadInt32(32);
        room.ambientScale = m.ReadFloat(32);
    });
    // The && also guards the read of the count: after a failed list neither the next count nor its
    // entries are read, and the skipped list is not cleared.
    complete = complete && ReadList(m, m.ReadInt32(32), partSounds, [&m](PartSound& part) {
        part.roomName = m.ReadText(32);
        part.looping = m.ReadBool();
        part.modelPart = m.ReadText(32);
        part.omenEvent = m.ReadText(32);
        part.sound = m.ReadResName(16);
    });
    if (!complete) {
        return false;
    }
    moduleValue = m.ReadUInt32(32);
    p.layoutValues[0] = m.ReadInt32(32);
    p.layoutValues[1] = m.ReadInt32(32);
    // Plain assignment loses no earlier failure, since a false value has already returned above.
    complete = ReadList(m, m.ReadInt32(32), waypointPins, [&m](WaypointPin& pin) {
        pin.id = static_cast<ObjectId>(m.ReadUInt64());
        pin.position = m.ReadVector();
        pin.enabled = m.ReadBool();
        pin.note = m.ReadLocText();
    });
    complete = complete && ReadList(m, m.ReadInt32(32), playerPins, [&m](PlayerPin& pin) {
        pin.index = m.ReadInt32(32);
        pin.note = m.ReadText(32);
        pin.position = m.ReadVector();
    });
    // From here the counts are 16 bits wide and unsigned, 0 to 65535, unlike the signed 32-bit
    // counts of the lists before.
    complete = complete && ReadList(m, m.ReadUInt16(16), soundObjects,
                                    [&m](SoundObject& sound) { ReadSoundObject(m, sound); });
    complete = complete && ReadList(m, m.ReadUInt16(16), litPlaceables, [&m](LitPlaceable& lit) {
        lit.id = static_cast<ObjectId>(m.ReadUInt64());
        lit.appearance = m.ReadUInt8(8);
        lit.position = m.ReadVector();
    });
    complete = complete && ReadList(m, m.ReadUInt16(16), staticPlaceables, [&m](StaticPlaceable& fixed) {
        fixed.id = static_cast<ObjectId>(m.ReadUInt64());
        fixed.appearance = m.ReadUInt8(8);
        fixed.position = m.ReadVector();
        fixed.orientation = m.ReadVector();
    });
    return complete && !m.IsReadPastEnd();
}
