// Builders of an area's files: the area description ("ARE ") with every
// field the server reads, its "Rooms" with their part sounds and its "Map",
// the path points ("PTH "), and the "AreaProperties" struct of the area's
// music and ambient sound. Tests and the demo data describe an area; the
// builders give field-file trees (which a test may still change) or bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "GffBuilder.h"

namespace DataTools {

struct AreaPartSound {
    std::uint8_t looping = 0;
    std::string modelPart;
    std::string omenEvent;
    std::string sound;
};

struct AreaRoom {
    std::string name;
    std::int32_t envAudio = 0;
    float ambientScale = 1.0f;
    std::vector<AreaPartSound> partSounds;
};

// The explored map's reference: map points in pixels, or in map units
// (fractions of 440 x 256) when pointsAsUnits is set.
struct AreaMapReference {
    std::int32_t resolutionX = 40;
    std::int32_t northAxis = 0;
    std::int32_t zoom = 1;
    bool pointsAsUnits = false;
    float mapPoints[4] = {0.0f, 0.0f, 440.0f, 256.0f};
    float worldPoints[4] = {0.0f, 0.0f, 44.0f, 25.6f};
};

struct AreaDescription {
    std::int32_t id = 7;
    std::int32_t creatorId = 3;
    std::uint32_t version = 2;
    std::string comments;
    std::vector<std::pair<std::string, std::int32_t>> expansions;
    std::string onHeartbeat;
    std::string onUserDefined;
    std::string onEnter;
    std::string onExit;
    std::string name = "Test Area";
    std::string tag = "TestArea";
    std::uint32_t flags = 0;
    std::int32_t cameraStyle = 0;
    std::string defaultEnvMap;
    std::uint8_t unescapable = 0;
    std::uint8_t restrictMode = 0;
    std::int32_t chanceRain = 0;
    std::int32_t chanceSnow = 0;
    std::int32_t chanceFog = 0;
    std::int32_t chanceLightning = 0;
    std::int32_t windPower = 0;
    std::uint32_t moonAmbientColor = 0x202020;
    std::uint32_t moonDiffuseColor = 0x404040;
    std::uint32_t moonFogColor = 0x101010;
    float moonFogNear = 5.0f;
    float moonFogFar = 80.0f;
    std::uint8_t moonFogOn = 0;
    std::uint8_t moonShadows = 0;
    std::uint32_t sunAmbientColor = 0x606060;
    std::uint32_t sunDiffuseColor = 0xA0A0A0;
    std::uint32_t sunFogColor = 0x303030;
    float sunFogNear = 10.0f;
    float sunFogFar = 120.0f;
    std::uint8_t sunFogOn = 1;
    std::uint8_t sunShadows = 1;
    std::uint8_t dayNightCycle = 0;
    std::uint8_t isNight = 0;
    std::uint32_t dynAmbientColor = 0x505050;
    std::uint8_t noRest = 0;
    std::uint8_t shadowOpacity = 60;
    std::uint8_t lightingScheme = 0;
    std::int32_t modSpotCheck = 0;
    std::int32_t modListenCheck = 0;
    // A bare "MiniGame" struct (its Type alone), or the block given.
    bool miniGame = false;
    std::optional<GffStruct> miniGameBlock;
    std::uint16_t loadScreenId = 0;
    std::uint32_t grassDiffuse = 0;
    std::uint32_t grassAmbient = 0;
    float grassDensity = 0.0f;
    float grassQuadSize = 0.0f;
    std::string grassTexName;
    float grassProb[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float alphaTest = 0.2f;
    std::vector<AreaRoom> rooms;
    std::optional<AreaMapReference> map;
    std::uint32_t stealthXPMax = 0;
    std::uint32_t stealthXPCurrent = 0;
    std::uint32_t stealthXPLoss = 0;
    std::uint8_t stealthXPEnabled = 0;
    std::uint8_t transPending = 0;
    std::uint8_t transPendNextId = 0;
    std::uint8_t transPendCurrId = 0;
};

// The root struct of the area description, every field present.
GffStruct MakeAreaDescription(const AreaDescription& area);

// Removes every field of the label from the struct; false when none.
bool RemoveField(GffStruct& gffStruct, const std::string& label);
// Replaces the fields of the label by the field, or appends it.
void ReplaceField(GffStruct& gffStruct, GffField field);

struct PathPointEntry {
    float x = 0.0f;
    float y = 0.0f;
    std::uint32_t connections = 0;
    std::uint32_t firstConnection = 0;
};

// The "PTH " file: the points (struct id 2) and the connections' destinations
// (struct id 3), under the file's own spellings.
GffStruct MakePathPoints(const std::vector<PathPointEntry>& points, const std::vector<std::uint32_t>& destinations);

// The eight saved music and ambient values, in their saved order.
struct AreaSoundValues {
    std::int32_t musicDelay = 5000;
    std::int32_t musicDay = 2;
    std::int32_t musicNight = 3;
    std::int32_t musicBattle = 1;
    std::int32_t ambientSndDay = 1;
    std::int32_t ambientSndNight = 2;
    std::int32_t ambientSndDayVol = 0;
    std::int32_t ambientSndNitVol = 0;
};

GffStruct MakeAreaProperties(const AreaSoundValues& values);

// A small grey image to stand for an area's map ("lbl_map" and the area's
// name).
std::string BuildMapImage();

} // namespace DataTools
