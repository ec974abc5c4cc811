/*
 * Turns plain area values into GFF structs, the trees of labelled fields that area files are made
 * of, and also makes a small grey map image. The Make functions only build the tree in memory and
 * return it; writing it out is left to the caller. Lists are written even when empty, while the
 * mini game and map structs appear only when the description asks for them. RemoveField and
 * ReplaceField change a finished struct, for a caller that needs a field absent or different.
 */
#include "AreaBuilder.h"

#include <algorithm>
#include <utility>

#include "ImageBuilder.h"

namespace DataTools {

namespace {

// Points and connections carry different struct ids, unlike the elements of the area's lists,
// which all use 0.
constexpr std::uint32_t kPathPointStructId = 2;
constexpr std::uint32_t kPathConnectionStructId = 3;
constexpr std::uint32_t kListElementStructId = 0;
constexpr std::uint32_t kMapStructId = 0;

} // namespace

bool RemoveField(GffStruct& gffStruct, const std::string& label)
{
    const auto before = gffStruct.fields.size();
    // Erases every field with the label, not just the first, and keeps the others in order. Only
    // this struct's own fields are searched, not those of nested structs or lists.
    std::erase_if(gffStruct.fields, [&](const GffField& field) { return field.label == label; });
    return gffStruct.fields.size() != before;
}

void ReplaceField(GffStruct& gffStruct, GffField field)
{
    // The first match is overwritten where it stands, so the field order stays the same; a label
    // not found is appended. The whole field is exchanged, so the new one may have another type
    // under the same label. Further fields with that label are left alone.
    for (GffField& existing : gffStruct.fields) {
        if (existing.label == field.label) {
            existing = std::move(field);
            // Has to leave the loop at once: field has been moved from, so its label can no longer
            // be compared.
            return;
        }
    }
    gffStruct.fields.push_back(std::move(field));
}

GffStruct MakeAreaDescription(const AreaDescription& area)
{
    GffStruct root;
    // A reference into root, so each push_back below adds to the struct that is returned.
    auto& f = root.fields;
    // The factory called here decides the type stored in the file, not just the C++ type passed
    // in: ID is signed, Version is unsigned. Changing the factory changes the file even when the
    // value stays the same.
    f.push_back(GffField::Int32("ID", area.id));
    f.push_back(GffField::Int32("Creator_ID", area.creatorId));
    f.push_back(GffField::UInt32("Version", area.version));
    f.push_back(GffField::Text("Comments", area.comments));
    std::vector<GffStruct> expansions;
    // Each pair becomes one list element, in the order given, with its name stored as text inside
    // the element.
    for (const auto& [name, id] : area.expansions) {
        GffStruct element{kListElementStructId, {}};
        element.fields.push_back(GffField::LocText("Expansion_Name", 0xFFFFFFFF, {{0, name}}));
        element.fields.push_back(GffField::Int32("Expansion_ID", id));
        expansions.push_back(std::move(element));
    }
    f.push_back(GffField::List("Expansion_List", std::move(expansions)));
    // Script names are written even when empty, so these four fields are present in every
    // description.
    f.push_back(GffField::ResName("OnHeartbeat", area.onHeartbeat));
    f.push_back(GffField::ResName("OnUserDefined", area.onUserDefined));
    f.push_back(GffField::ResName("OnEnter", area.onEnter));
    f.push_back(GffField::ResName("OnExit", area.onExit));
    f.push_back(GffField::LocText("Name", 0xFFFFFFFF, {{0, area.name}}));
    f.push_back(GffField::Text("Tag", area.tag));
    f.push_back(GffField::UInt32("Flags", area.flags));
    f.push_back(GffField::Int32("CameraStyle", area.cameraStyle));
    f.push_back(GffField::ResName("DefaultEnvMap", area.defaultEnvMap));
    f.push_back(GffField::UInt8("Unescapable", area.unescapable));
    f.push_back(GffField::UInt8("RestrictMode", area.restrictMode));
    f.push_back(GffField::Int32("ChanceRain", area.chanceRain));
    f.push_back(GffField::Int32("ChanceSnow", area.chanceSnow));
    f.push_back(GffField::Int32("ChanceFog", area.chanceFog));
    f.push_back(GffField::Int32("ChanceLightning", area.chanceLightning));
    f.push_back(GffField::Int32("WindPower", area.windPower));
    f.push_back(GffField::UInt32("MoonAmbientColor", area.moonAmbientColor));
    f.push_back(GffField::UInt32("MoonDiffuseColor", area.moonDiffuseColor));
    f.push_back(GffField::UInt32("MoonFogColor", area.moonFogColor));
    f.push_back(GffField::Float("MoonFogNear", area.moonFogNear));
    f.push_back(GffField::Float("MoonFogFar", area.moonFogFar));
    f.push_back(GffField::UInt8("MoonFogOn", area.moonFogOn));
    f.push_back(GffField::UInt8("MoonShadows", area.moonShadows));
    f.push_back(GffField::UInt32("SunAmbientColor", area.sunAmbientColor));
    f.push_back(GffField::UInt32("SunDiffuseColor", area.sunDiffuseColor));
    f.push_back(GffField::UInt32("SunFogColor", area.sunFogColor));
    f.push_back(GffField::Float("SunFogNear", area.sunFogNear));
    f.push_back(GffField::Float("SunFogFar", area.sunFogFar));
    f.push_back(GffField::UInt8("SunFogOn", area.sunFogOn));
    f.push_back(GffField::UInt8("SunShadows", area.sunShadows));
    f.push_back(GffField::UInt8("DayNightCycle", area.dayNightCycle));
    f.push_back(GffField::UInt8("IsNight", area.isNight));
    f.push_back(GffField::UInt32("DynAmbientColor", area.dynAmbientColor));
    f.push_back(GffField::UInt8("NoRest", area.noRest));
    f.push_back(GffField::UInt8("ShadowOpacity", area.shadowOpacity));
    f.push_back(GffField::UInt8("LightingScheme", area.lightingScheme));
    f.push_back(GffField::Int32("ModSpotCheck", area.modSpotCheck));
    f.push_back(GffField::Int32("ModListenCheck", area.modListenCheck));
    // A ready-made block wins over the plain miniGame flag. The flag alone gives a struct holding
    // nothing but Type 1, and with neither the field is left out altogether, which is different
    // from an empty struct.
    if (area.miniGameBlock) {
        // The block is copied because area is const, so one description can be built from more
        // than once.
        f.push_back(GffField::Struct("MiniGame", *area.miniGameBlock));
    } else if (area.miniGame) {
        f.push_back(GffField::Struct("MiniGame", GffStruct{0, {GffField::Int32("Type", 1)}}));
    }
    f.push_back(GffField::UInt16("LoadScreenID", area.loadScreenId));
    f.push_back(GffField::UInt32("Grass_Diffuse", area.grassDiffuse));
    f.push_back(GffField::UInt32("Grass_Ambient", area.grassAmbient));
    f.push_back(GffField::Float("Grass_Density", area.grassDensity));
    f.push_back(GffField::Float("Grass_QuadSize", area.grassQuadSize));
    f.push_back(GffField::ResName("Grass_TexName", area.grassTexName));
    // The four values are taken by position: lower left, lower right, upper left, upper right.
    f.push_back(GffField::Float("Grass_Prob_LL", area.grassProb[0]));
    f.push_back(GffField::Float("Grass_Prob_LR", area.grassProb[1]));
    f.push_back(GffField::Float("Grass_Prob_UL", area.grassProb[2]));
    f.push_back(GffField::Float("Grass_Prob_UR", area.grassProb[3]));
    f.push_back(GffField::Float("AlphaTest", area.alphaTest));

    std::vector<GffStruct> rooms;
    for (const AreaRoom& room : area.rooms) {
        GffStruct element{kListElementStructId, {}};
        element.fields.push_back(GffField::Text("RoomName", room.name));
        element.fields.push_back(GffField::Int32("EnvAudio", room.envAudio));
        element.fields.push_back(GffField::Float("AmbientScale", room.ambientScale));
        // Collects one room's sounds; it is declared inside the loop so that each room starts with
        // an empty list.
        std::vector<GffStruct> sounds;
        for (const AreaPartSound& sound : room.partSounds) {
            GffStruct entry{kListElementStructId, {}};
            entry.fields.push_back(GffField::UInt8("Looping", sound.looping));
            entry.fields.push_back(GffField::Text("ModelPart", sound.modelPart));
            entry.fields.push_back(GffField::Text("OmenEvent", sound.omenEvent));
            entry.fields.push_back(GffField::ResName("Sound", sound.sound));
            sounds.push_back(std::move(entry));
        }
        // Added after the inner loop, because the vector is moved into the field. A room without
        // sounds still gets an empty PartSounds list.
        element.fields.push_back(GffField::List("PartSounds", std::move(sounds)));
        rooms.push_back(std::move(element));
    }
    f.push_back(GffField::List("Rooms", std::move(rooms)));

    // Without a map reference the Map field is missing from the struct, not filled with zeros.
    if (area.map) {
        const AreaMapReference& map = *area.map;
        GffStruct mapStruct{kMapStructId, {}};
        auto& m = mapStruct.fields;
        m.push_back(GffField::Int32("MapResX", map.resolutionX));
        m.push_back(GffField::Int32("NorthAxis", map.northAxis));
        m.push_back(GffField::Int32("MapZoom", map.zoom));
        // The labels follow the order of mapPoints: x and y of the first point, then x and y of
        // the second.
        const char* const points[4] = {"MapPt1X", "MapPt1Y", "MapPt2X", "MapPt2Y"};
        for (int index = 0; index < 4; ++index) {
            // The same label can hold either of two types. With pointsAsUnits a value of 0.75 is
            // stored as the float 0.75; without it the cast drops the fraction, so 0.75 becomes 0
            // and 120.9 becomes 120.
            m.push_back(map.pointsAsUnits ? GffField::Float(points[index], map.mapPoints[index])
                                          : GffField::Int32(points[index],
                                                            static_cast<std::int32_t>(map.mapPoints[index])));
        }
        const char* const world[4] = {"WorldPt1X", "WorldPt1Y", "WorldPt2X", "WorldPt2Y"};
        for (int index = 0; index < 4; ++index) {
            // World points are floats whatever pointsAsUnits says.
            m.push_back(GffField::Float(world[index], map.worldPoints[index]));
        }
        f.push_back(GffField::Struct("Map", std::move(mapStruct)));
    }

    f.push_back(GffField::UInt32("StealthXPMax", area.stealthXPMax));
    f.push_back(GffField::UInt32("StealthXPCurrent", area.stealthXPCurrent));
    f.push_back(GffField::UInt32("StealthXPLoss", area.stealthXPLoss));
    f.push_back(GffField::UInt8("StealthXPEnabled", area.stealthXPEnabled));
    f.push_back(GffField::UInt8("TransPending", area.transPending));
    f.push_back(GffField::UInt8("TransPendNextID", area.transPendNextId));
    f.push_back(GffField::UInt8("TransPendCurrID", area.transPendCurrId));
    return root;
}

GffStruct MakePathPoints(const std::vector<PathPointEntry>& points, const std::vector<std::uint32_t>& destinations)
{
    // Connections lie in one flat list shared by the points, and each point gives its count and
    // the index of its first one. With destinations {1, 2, 0}, a point with count 2 and first 0
    // leads to points 1 and 2, and a point with count 1 and first 2 leads to point 0. Counts and
    // indices are written as given, so the caller has to keep them in step with destinations.
    GffStruct root;
    std::vector<GffStruct> pointStructs;
    for (const PathPointEntry& point : points) {
        GffStruct element{kPathPointStructId, {}};
        element.fields.push_back(GffField::Float("X", point.x));
        element.fields.push_back(GffField::Float("Y", point.y));
        // "Conections" with a single n is the label itself, here and in the two labels like it.
        // Labels are matched by their exact text, so correcting the spelling would make a
        // different field.
        element.fields.push_back(GffField::UInt32("Conections", point.connections));
        element.fields.push_back(GffField::UInt32("First_Conection", point.firstConnection));
        pointStructs.push_back(std::move(element));
    }
    std::vector<GffStruct> connectionStructs;
    for (const std::uint32_t destination : destinations) {
        connectionStructs.push_back(GffStruct{kPathConnectionStructId, {GffField::UInt32("Destination", destination)}});
    }
    root.fields.push_back(GffField::List("Path_Points", std::move(pointStructs)));
    root.fields.push_back(GffField::List("Path_Conections", std::move(connectionStructs)));
    return root;
}

GffStruct MakeAreaProperties(const AreaSoundValues& values)
{
    GffStruct properties{100, {}};
    auto& f = properties.fields;
    f.push_back(GffField::Int32("MusicDelay", values.musicDelay));
    f.push_back(GffField::Int32("MusicDay", values.musicDay));
    f.push_back(GffField::Int32("MusicNight", values.musicNight));
    f.push_back(GffField::Int32("MusicBattle", values.musicBattle));
    f.push_back(GffField::Int32("AmbientSndDay", values.ambientSndDay));
    f.push_back(GffField::Int32("AmbientSndNight", values.ambientSndNight));
    f.push_back(GffField::Int32("AmbientSndDayVol", values.ambientSndDayVol));
    // The label is shortened because a GFF label holds at most 16 characters; this one has exactly
    // 16.
    f.push_back(GffField::Int32("AmbientSndNitVol", values.ambientSndNitVol));
    return properties;
}

std::string BuildMapImage()
{
    TgaImage image;
    image.imageType = TgaLayout::kTypeGrey;
    image.width = 4;
    image.height = 4;
    image.depth = 8;
    // 4 by 4 pixels at 8 bits each need 16 bytes, so this count must change along with the width,
    // height or depth. Each pixel has the same value, 64 of 255, so the order of the rows makes no
    // difference.
    image.imageData.assign(16, '\x40');
    return BuildTga(image);
}

} // namespace DataTools
