// Seeds of the instance file's fuzz target: the area's instance file as a
// module ships it, objects named by template, and as a save holds it, every
// object whole, with the area's weather, sound, state, explored map and
// cameras.
#include "FuzzSeeds.h"
#include "WorldFuzzFiles.h"
#include "datatools/InstanceFileBuilder.h"

namespace {

using namespace WorldFuzzFiles;
using DataTools::GffField;
using DataTools::GffStruct;

// The saved place of an object, by the labels its list reads.
GffStruct Placed(GffStruct object, std::uint32_t structId, bool asXYZ)
{
    // The parameter is a copy, so the caller's struct keeps its own id and fields. The new id also
    // makes the object id: the creature list passes 4 and gets 0x104. The ids used in the saved
    // file differ (4, 0, 8, 9, 1, 5), which keeps its object ids distinct.
    object.id = structId;
    object.fields.push_back(GffField::UInt32("ObjectId", 0x100 + structId));
    if (asXYZ) {
        object.fields.push_back(GffField::Float("X", 3.0f));
        object.fields.push_back(GffField::Float("Y", 4.0f));
        object.fields.push_back(GffField::Float("Z", 0.0f));
        // In this form the facing is one number, while the other form gives it as an X and Y pair.
        object.fields.push_back(GffField::Float("Bearing", 1.5f));
    } else {
        object.fields.push_back(GffField::Float("XPosition", 3.0f));
        object.fields.push_back(GffField::Float("YPosition", 4.0f));
        object.fields.push_back(GffField::Float("ZPosition", 0.0f));
        object.fields.push_back(GffField::Float("XOrientation", 1.0f));
        object.fields.push_back(GffField::Float("YOrientation", 0.0f));
    }
    return object;
}

// Builds the save form: each object is a full struct with its saved place added, and the area's
// own values are set beside the lists.
std::string SavedInstanceFile()
{
    const TemplateSet set = TemplateDescriptions();
    // The creature is put together by hand from four fields, where the other objects start from a
    // template struct. Its id of 0 does not last, as Placed writes 4 over it.
    const GffStruct creature{0, {GffField::Text("Tag", kTag), GffField::Int16("CurrentHitPoints", 8),
                                 GffField::Int16("MaxHitPoints", 8), GffField::UInt16("Appearance_Type", 1)}};

    DataTools::InstanceFile file;
    file.currentWeather = 1;
    file.weatherStarted = 1;
    // The number given to Placed is the struct id, and the flag picks the labels: true for doors
    // and placeables, false for the rest. The last four lists hold no elements but are still
    // named.
    file.lists = {{"Creature List", {Placed(creature, 4, false)}},
                  {"List", {Placed(DataTools::ItemTemplateStruct(set.item), 0, false)}},
                  {"Door List", {Placed(DataTools::DoorTemplateStruct(set.door), 8, true)}},
                  {"Placeable List", {Placed(DataTools::PlaceableTemplateStruct(set.placeable), 9, true)}},
                  {"TriggerList", {Placed(DataTools::TriggerTemplateStruct(set.trigger), 1, false)}},
                  {"WaypointList", {Placed(DataTools::WaypointTemplateStruct(set.waypoint), 5, false)}},
                  {"Encounter List", {}},
                  {"SoundList", {}},
                  {"StoreList", {}},
                  {"AreaEffectList", {}}};
    file.sound = DataTools::AreaSoundValues{};
    file.state = DataTools::AreaStateValues{.stealthXPMax = 40, .transPending = 1, .transPendNextId = 2};
    // The two words are complements, so a bit set in one is clear in the other.
    file.areaMap = DataTools::InstanceAreaMap{4, 2, 8, DataTools::AreaMapWords({0xF0F0F0F0u, 0x0F0F0F0Fu})};
    file.cameras = {DataTools::InstanceCamera{.id = 1, .position = {2.0f, 2.0f, 3.0f}, .pitch = 30.0f}};
    return DataTools::BuildInstanceFile(file);
}

std::vector<std::string> InstanceFileSeeds()
{
    // The leading byte is 0 before the module's file and 1 before the saved one. The count
    // constructor is needed for the zero, since a "\0" literal would be taken as an empty string
    // and add no byte.
    return {std::string(1, '\0') + AreaFiles()[kTypeGit], std::string(1, '\1') + SavedInstanceFile()};
}

} // namespace

ZEL_FUZZ_SEEDS("instance_file", InstanceFileSeeds);
