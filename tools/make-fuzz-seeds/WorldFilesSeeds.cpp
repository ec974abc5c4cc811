// Seeds of the saved world's fuzz target: the files of a module's area,
// built by the module builder, with one object of each kind named "fz_obj"
// and path points, templates of those kinds, and small party, globals and
// event-queue files, in the parts the target takes; once as a fresh area and
// once as from a save.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>

#include "FuzzSeeds.h"
#include "datatools/DoorBuilder.h"
#include "datatools/GffBuilder.h"
#include "datatools/ItemBuilder.h"
#include "datatools/ModuleBuilder.h"
#include "datatools/PlaceableBuilder.h"
#include "datatools/TriggerBuilder.h"
#include "datatools/WaypointBuilder.h"

namespace {

using DataTools::ModuleObjectKind;

std::string Part(const std::string& bytes)
{
    const std::size_t length = std::min<std::size_t>(bytes.size(), 0xFFFF);
    std::string part;
    part.push_back(static_cast<char>(length & 0xFF));
    part.push_back(static_cast<char>(length >> 8));
    return part + bytes.substr(0, length);
}

std::vector<std::string> WorldFilesSeeds()
{
    DataTools::ModuleDescription module;
    module.name = "fz_module";
    DataTools::ModuleArea area;
    area.name = "input";
    area.displayName = "Fuzzing Yard";
    for (const ModuleObjectKind kind : {ModuleObjectKind::Creature, ModuleObjectKind::Placeable, ModuleObjectKind::Door,
                                        ModuleObjectKind::Trigger, ModuleObjectKind::Waypoint}) {
        DataTools::ModuleObject object;
        object.kind = kind;
        object.tag = "fz_tag";
        object.templateName = "fz_obj";
        object.x = 2.0f + static_cast<float>(area.objects.size());
        object.y = 3.0f;
        if (kind == ModuleObjectKind::Trigger) {
            object.corners = {{0.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, {2.0f, 2.0f, 0.0f}, {2.0f, 0.0f, 0.0f}};
        }
        area.objects.push_back(object);
    }
    module.areas.push_back(area);
    module.pathPoints["input"] = {{1.0f, 1.0f, {1}}, {6.0f, 1.0f, {0, 2}}, {6.0f, 6.0f, {1}}};
    // The area's files by resource type.
    std::map<std::uint16_t, std::string> files;
    for (const DataTools::ArchiveEntry& entry : DataTools::BuildModuleFiles(module)) {
        if (entry.name == area.name) {
            files[entry.type] = entry.data;
        }
    }

    DataTools::CreatureItems creature;
    creature.tag = "fz_tag";
    creature.items = {"fz_obj"};
    DataTools::PlaceableTemplate placeable;
    placeable.tag = "fz_tag";
    placeable.hasInventory = 1;
    DataTools::DoorTemplate door;
    door.tag = "fz_tag";
    DataTools::TriggerTemplate trigger;
    trigger.tag = "fz_tag";
    trigger.geometry = {{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
    DataTools::WaypointTemplate waypoint;
    waypoint.tag = "fz_tag";
    waypoint.hasMapNote = true;
    waypoint.mapNote = "Here";
    DataTools::ItemTemplate item;
    item.baseItem = 3;
    item.tag = "fz_item";

    std::string parts;
    // Description, layout, instance file and path points.
    for (const std::uint16_t type : {2012, 3000, 2023, 3003}) {
        parts += Part(files[type]);
    }
    parts += Part(DataTools::BuildCreatureItemsTemplate(creature));
    parts += Part(DataTools::BuildPlaceableTemplate(placeable));
    parts += Part(DataTools::BuildDoorTemplate(door));
    parts += Part(DataTools::BuildTriggerTemplate(trigger));
    parts += Part(DataTools::BuildWaypointTemplate(waypoint));
    parts += Part(DataTools::BuildItemTemplate(item));
    using DataTools::GffField;
    using DataTools::GffStruct;
    parts += Part(DataTools::BuildGff("PT  ", GffStruct{0xFFFFFFFF, {GffField::UInt32("PT_GOLD", 120),
                                                                     GffField::List("PT_MEMBERS", {})}}));
    parts += Part(DataTools::BuildGff("GVT ", GffStruct{0xFFFFFFFF, {GffField::Binary("ValBoolean", "\x05")}}));
    const GffStruct event{0, {GffField::UInt32("Day", 1), GffField::UInt32("Time", 10), GffField::UInt32("EventId", 10),
                              GffField::UInt32("CallerId", 0x7F000000), GffField::UInt32("ObjectId", 0x7F000000)}};
    parts += Part(DataTools::BuildGff("IFO ", GffStruct{0xFFFFFFFF, {GffField::List("EventQueue", {event})}}));
    return {std::string(1, '\0') + parts, std::string(1, '\1') + parts};
}

} // namespace

ZEL_FUZZ_SEEDS("world_files", WorldFilesSeeds);
