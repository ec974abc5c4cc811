/*
 * Turns an in-memory description of an area instance into a GFF tree and then into the bytes of a
 * "GIT " file. InstanceFileStruct does the assembly, calling the camera and area state helpers for
 * the nested structs, and BuildInstanceFile only adds the file type. Fields are appended in a
 * fixed order, and optional parts are left out when unset.
 */
#include "datatools/InstanceFileBuilder.h"

namespace DataTools {

namespace {

constexpr std::uint32_t kPropertiesStructId = 100;
constexpr std::uint32_t kMapStructId = 101;
constexpr std::uint32_t kCameraStructId = 14;

} // namespace

GffStruct InstanceCameraStruct(const InstanceCamera& camera)
{
    GffStruct entry{kCameraStructId, {}};
    entry.fields.push_back(GffField::Int32("CameraID", camera.id));
    entry.fields.push_back(GffField::Vector("Position", camera.position[0], camera.position[1], camera.position[2]));
    entry.fields.push_back(GffField::Quaternion("Orientation", camera.orientation[0], camera.orientation[1],
                                                camera.orientation[2], camera.orientation[3]));
    entry.fields.push_back(GffField::Float("Pitch", camera.pitch));
    entry.fields.push_back(GffField::Float("Height", camera.height));
    entry.fields.push_back(GffField::Float("FieldOfView", camera.fieldOfView));
    entry.fields.push_back(GffField::Float("MicRange", camera.micRange));
    return entry;
}

// Only appends: labels already present are not looked for, so calling it twice on one struct would
// repeat every field.
void AddAreaState(GffStruct& properties, const AreaStateValues& state)
{
    auto& f = properties.fields;
    f.push_back(GffField::UInt8("Unescapable", state.unescapable));
    f.push_back(GffField::UInt8("RestrictMode", state.restrictMode));
    f.push_back(GffField::UInt32("StealthXPMax", state.stealthXPMax));
    f.push_back(GffField::UInt32("StealthXPCurrent", state.stealthXPCurrent));
    f.push_back(GffField::UInt32("StealthXPLoss", state.stealthXPLoss));
    f.push_back(GffField::UInt8("StealthXPEnabled", state.stealthXPEnabled));
    f.push_back(GffField::UInt8("TransPending", state.transPending));
    f.push_back(GffField::UInt8("TransPendNextID", state.transPendNextId));
    f.push_back(GffField::UInt8("TransPendCurrID", state.transPendCurrId));
    f.push_back(GffField::UInt32("SunFogColor", state.sunFogColor));
}

std::string AreaMapWords(const std::vector<std::uint32_t>& words)
{
    std::string bytes;
    for (const std::uint32_t word : words) {
        // Low byte first, whatever the host's byte order: 0x01020304 becomes 04 03 02 01. Zero
        // bytes are kept, so the result's length is four times the word count and must be taken
        // from size(), not from a terminator.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<char>((word >> shift) & 0xFFu));
        }
    }
    return bytes;
}

GffStruct InstanceFileStruct(const InstanceFile& file)
{
    GffStruct root;
    if (file.useTemplates) {
        root.fields.push_back(GffField::UInt8("UseTemplates", 1));
    }
    // Presence is tested, not the value, so a weather of 0 that has been set is still written.
    if (file.currentWeather) {
        root.fields.push_back(GffField::UInt8("CurrentWeather", *file.currentWeather));
    }
    if (file.weatherStarted) {
        root.fields.push_back(GffField::UInt8("WeatherStarted", *file.weatherStarted));
    }
    // Labels are used as given, and a label listed twice yields two fields.
    for (const auto& [label, entries] : file.lists) {
        root.fields.push_back(GffField::List(label, entries));
    }
    if (file.sound || file.state) {
        // Sound and state share one struct. With sound set, the struct comes from
        // MakeAreaProperties and the state is appended to it; with state alone, an empty one is
        // started here.
        GffStruct properties = file.sound ? MakeAreaProperties(*file.sound) : GffStruct{kPropertiesStructId, {}};
        if (file.state) {
            AddAreaState(properties, *file.state);
        }
        root.fields.push_back(GffField::Struct("AreaProperties", std::move(properties)));
    }
    if (file.areaMap) {
        GffStruct map{kMapStructId, {}};
        map.fields.push_back(GffField::Int32("AreaMapResX", file.areaMap->resolutionX));
        map.fields.push_back(GffField::Int32("AreaMapResY", file.areaMap->resolutionY));
        // The claimed size is copied as it stands and never derived from the data, so a caller
        // wanting a consistent map must set both.
        map.fields.push_back(GffField::UInt32("AreaMapDataSize", file.areaMap->dataSize));
        map.fields.push_back(GffField::Binary("AreaMapData", file.areaMap->data));
        root.fields.push_back(GffField::Struct("AreaMap", std::move(map)));
    }
    std::vector<GffStruct> cameras;
    for (const InstanceCamera& camera : file.cameras) {
        cameras.push_back(InstanceCameraStruct(camera));
    }
    // Written even with no cameras, as an empty list.
    root.fields.push_back(GffField::List("CameraList", std::move(cameras)));
    return root;
}

std::string BuildInstanceFile(const InstanceFile& file)
{
    return BuildGff("GIT ", InstanceFileStruct(file));
}

} // namespace DataTools
