// Builder of area instance files ("GIT "), as a module ships them (objects
// named by template, "UseTemplates" 1) or as a saved game holds them (every
// object whole, with the area's weather): the object lists by label, the
// "AreaProperties" struct with the area's music, ambient sound, stealth and
// transition state, the explored map's "AreaMap" grid and the "CameraList".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "datatools/AreaBuilder.h"
#include "datatools/GffBuilder.h"

namespace DataTools {

// The area state "AreaProperties" holds beside the music and ambient sound.
struct AreaStateValues {
    std::uint8_t unescapable = 0;
    std::uint8_t restrictMode = 0;
    std::uint32_t stealthXPMax = 0;
    std::uint32_t stealthXPCurrent = 0;
    std::uint32_t stealthXPLoss = 0;
    std::uint8_t stealthXPEnabled = 0;
    std::uint8_t transPending = 0;
    std::uint8_t transPendNextId = 0;
    std::uint8_t transPendCurrId = 0;
    std::uint32_t sunFogColor = 0;
};

struct InstanceCamera {
    std::int32_t id = -1;
    float position[3] = {0.0f, 0.0f, 0.0f};
    // Stored w, x, y, z.
    float orientation[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    float pitch = 0.0f;
    float height = 0.0f;
    float fieldOfView = 55.0f;
    float micRange = 0.0f;
};

struct InstanceAreaMap {
    std::int32_t resolutionX = 0;
    std::int32_t resolutionY = 0;
    // The size the file claims, which need not be the data's.
    std::uint32_t dataSize = 0;
    std::string data{};
};

struct InstanceFile {
    bool useTemplates = false;
    // Written only when set (a saved game's weather).
    std::optional<std::uint8_t> currentWeather{};
    std::optional<std::uint8_t> weatherStarted{};
    // Object lists by label ("WaypointList", "TriggerList", ...), in order.
    std::vector<std::pair<std::string, std::vector<GffStruct>>> lists{};
    std::optional<AreaSoundValues> sound{};
    std::optional<AreaStateValues> state{};
    std::optional<InstanceAreaMap> areaMap{};
    std::vector<InstanceCamera> cameras{};
};

// The area state's fields, appended to an "AreaProperties" struct.
void AddAreaState(GffStruct& properties, const AreaStateValues& state);
// The grid's words as a map's data: little-endian 32-bit words.
std::string AreaMapWords(const std::vector<std::uint32_t>& words);
// One entry of the "CameraList".
GffStruct InstanceCameraStruct(const InstanceCamera& camera);
GffStruct InstanceFileStruct(const InstanceFile& file);
std::string BuildInstanceFile(const InstanceFile& file);

} // namespace DataTools
