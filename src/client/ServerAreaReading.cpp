#include "client/ServerAreaReading.h"

#include <cmath>

#include "server/app/CQVSModule.h"
#include "server/app/CServerClientLink.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSAmbientSound.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSObject.h"
#include "server/world/CQVSPlaceable.h"

namespace {

constexpr std::uint8_t kPhaseDay = 1;
constexpr std::uint8_t kPhaseNight = 2;

// The block sends the entry point truncated toward zero; a coordinate that
// is not finite or does not fit an integer is sent as 0.
std::int32_t Truncated(float value)
{
    constexpr float kLimit = 2147483520.0f;
    return std::isfinite(value) && std::fabs(value) < kLimit ? static_cast<std::int32_t>(value) : 0;
}

// Fog distances of 0 or less are sent as 0.
void ClampFogDistances(CQVAreaProperties& properties)
{
    for (float* distance : {&properties.sunFogNear, &properties.sunFogFar, &properties.moonFogNear,
                            &properties.moonFogFar}) {
        if (!(*distance > 0.0f)) {
            *distance = 0.0f;
        }
    }
}

} // namespace

CQVCAmbientSound::Settings ReadAmbientSettings(const CQVAmbientSound& sound)
{
    CQVCAmbientSound::Settings settings;
    settings.musicPlaying = sound.musicPlaying;
    settings.battleMusicPlaying = sound.battleMusicPlaying;
    settings.ambientPlaying = sound.ambientPlaying;
    settings.musicDelay = sound.musicDelay;
    settings.musicDay = sound.musicDay;
    settings.musicNight = sound.musicNight;
    settings.musicBattle = sound.musicBattle;
    settings.ambientSndDay = sound.ambientSndDay;
    settings.ambientSndNight = sound.ambientSndNight;
    settings.ambientSndDayVol = sound.ambientSndDayVol;
    settings.ambientSndNitVol = sound.ambientSndNitVol;
    return settings;
}

CQVCAreaDescription ReadServerAreaDescription(CQVSArea& area, const CQVSModule& module)
{
    CQVCAreaDescription description;
    description.area = ServerToClientObjectId(area.GetId());
    description.resourceName = area.GetResName();
    const CQVSModule::Entry& entry = module.GetEntry();
    description.entry[0] = Truncated(entry.x);
    description.entry[1] = Truncated(entry.y);
    description.entry[2] = Truncated(entry.z);
    description.entryFacing = {entry.directionX, entry.directionY, 0.0f};
    description.properties = area.GetProperties();
    ClampFogDistances(description.properties);
    description.dayPhase = description.properties.isNight != 0 ? kPhaseNight : kPhaseDay;
    description.sound = ReadAmbientSettings(area.GetAmbientSound());
    for (std::int32_t i = 0; i < area.GetRoomTableCount(); ++i) {
        const auto index = static_cast<std::size_t>(i);
        description.rooms.push_back({area.GetRoomTableNames()[index], area.GetRoomTableEnvAudio()[index],
                                     area.GetRoomTableAmbientScale()[index]});
    }
    return description;
}

bool ReadServerObjectAdd(CQVSObject& object, CQVCObjectAdd& add)
{
    add = CQVCObjectAdd{};
    add.objectType = object.GetObjectType();
    add.id = ServerToClientObjectId(object.GetId());
    add.position = object.GetPosition();
    add.orientation = object.GetOrientation();
    add.animation = object.GetAnimation();
    if (const CQVSCreature* const creature = object.AsServerCreature()) {
        add.appearance = creature->GetStatistics().Appearance_Type;
        add.playerControlled = creature->IsPlayerControlled();
        return true;
    }
    if (const CQVSPlaceable* const placeable = object.AsServerPlaceable()) {
        add.appearance = placeable->appearance;
        return true;
    }
    if (const CQVSDoor* const door = object.AsServerDoor()) {
        add.doorType = door->appearance;
        add.genericType = door->genericType;
        return true;
    }
    return false;
}
