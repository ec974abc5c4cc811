// The small world the saved-world fuzz targets read and seed from: an area
// "input" on one 8 x 8 room "fz_room", split by a gap along x = 4 but for
// its top row, with an explored map, path points round the gap's end and
// one object of each kind, all of the template "fz_obj"; the templates of
// those kinds; the room's walkmesh and the map's image. The targets keep
// what their input does not replace as fixed files; the seeds are the same
// files, in the parts a target takes.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "datatools/DoorBuilder.h"
#include "datatools/GffBuilder.h"
#include "datatools/ItemBuilder.h"
#include "datatools/ModuleBuilder.h"
#include "datatools/PlaceableBuilder.h"
#include "datatools/TriggerBuilder.h"
#include "datatools/WalkmeshBuilder.h"
#include "datatools/WaypointBuilder.h"

namespace WorldFuzzFiles {

inline constexpr const char* kAreaName = "input";
inline constexpr const char* kRoomName = "fz_room";
inline constexpr const char* kTemplateName = "fz_obj";
inline constexpr const char* kTag = "fz_tag";
inline constexpr std::uint16_t kTypeAre = 2012;
inline constexpr std::uint16_t kTypeGit = 2023;
inline constexpr std::uint16_t kTypeLyt = 3000;
inline constexpr std::uint16_t kTypePth = 3003;

// Files by name and their bytes.
using Files = std::vector<std::pair<std::string, std::string>>;

// A part of a fuzz input: its 16-bit little-endian length, then its bytes.
inline std::string Part(const std::string& bytes)
{
    const std::size_t length = std::min<std::size_t>(bytes.size(), 0xFFFF);
    std::string part;
    part.push_back(static_cast<char>(length & 0xFF));
    part.push_back(static_cast<char>(length >> 8));
    return part + bytes.substr(0, length);
}

inline DataTools::ModuleDescription Module()
{
    using DataTools::ModuleObjectKind;
    DataTools::ModuleDescription module;
    module.name = "fz_module";
    module.displayName = "Fuzzing Grounds";
    DataTools::ModuleArea area;
    area.name = kAreaName;
    area.displayName = "Fuzzing Yard";
    area.rooms = {{kRoomName, 0.0f, 0.0f, 0.0f}};
    area.settings.map = DataTools::AreaMapReference{};
    for (const ModuleObjectKind kind : {ModuleObjectKind::Creature, ModuleObjectKind::Placeable, ModuleObjectKind::Door,
                                        ModuleObjectKind::Trigger, ModuleObjectKind::Waypoint}) {
        DataTools::ModuleObject object;
        object.kind = kind;
        object.tag = kTag;
        object.templateName = kTemplateName;
        object.x = 2.0f + static_cast<float>(area.objects.size());
        object.y = 3.0f;
        if (kind == ModuleObjectKind::Trigger) {
            object.corners = {{0.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, {2.0f, 2.0f, 0.0f}, {2.0f, 0.0f, 0.0f}};
        }
        area.objects.push_back(object);
    }
    module.areas.push_back(area);
    module.pathPoints[kAreaName] = {{1.5f, 7.5f, {1}}, {4.5f, 7.5f, {0, 2}}, {7.5f, 7.5f, {1}}};
    return module;
}

// The area's files by resource type: description, instance file, layout and
// path points.
inline std::map<std::uint16_t, std::string> AreaFiles()
{
    std::map<std::uint16_t, std::string> files;
    for (const DataTools::ArchiveEntry& entry : DataTools::BuildModuleFiles(Module())) {
        if (entry.name == kAreaName) {
            files[entry.type] = entry.data;
        }
    }
    return files;
}

// The templates of every kind, as described to their builders.
struct TemplateSet {
    DataTools::CreatureItems creature;
    DataTools::PlaceableTemplate placeable;
    DataTools::DoorTemplate door;
    DataTools::TriggerTemplate trigger;
    DataTools::WaypointTemplate waypoint;
    DataTools::ItemTemplate item;
};

inline TemplateSet TemplateDescriptions()
{
    TemplateSet set;
    set.creature.tag = kTag;
    set.creature.items = {kTemplateName};
    set.placeable.tag = kTag;
    set.placeable.hasInventory = 1;
    set.door.tag = kTag;
    set.trigger.tag = kTag;
    set.trigger.geometry = {{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
    set.waypoint.tag = kTag;
    set.waypoint.hasMapNote = true;
    set.waypoint.mapNote = "Here";
    set.item.baseItem = 3;
    set.item.tag = "fz_item";
    return set;
}

// The templates, by extension: creature, placeable, door, trigger, waypoint
// and the item the creature and the placeable carry.
inline std::vector<std::pair<std::string, std::string>> Templates()
{
    const TemplateSet set = TemplateDescriptions();
    return {{"utc", DataTools::BuildCreatureItemsTemplate(set.creature)},
            {"utp", DataTools::BuildPlaceableTemplate(set.placeable)},
            {"utd", DataTools::BuildDoorTemplate(set.door)},
            {"utt", DataTools::BuildTriggerTemplate(set.trigger)},
            {"utw", DataTools::BuildWaypointTemplate(set.waypoint)},
            {"uti", DataTools::BuildItemTemplate(set.item)}};
}

// The room's walkmesh and the area map's image.
inline Files RoomFiles()
{
    std::vector<std::array<int, 2>> cells;
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            if (x != 4 || y == 7) {
                cells.push_back({x, y});
            }
        }
    }
    return {{std::string(kRoomName) + ".wok", DataTools::BuildRoomWalkmeshText(DataTools::CellPatch(cells), kRoomName)},
            {std::string("lbl_map") + kAreaName + ".tga", DataTools::BuildMapImage()}};
}

// The area's files under their file names but for the kinds left out.
inline Files AreaFilesExcept(std::initializer_list<std::uint16_t> left)
{
    const std::map<std::uint16_t, const char*> extensions = {
        {kTypeAre, "are"}, {kTypeGit, "git"}, {kTypeLyt, "lyt"}, {kTypePth, "pth"}};
    Files files;
    for (const auto& [type, bytes] : AreaFiles()) {
        if (std::find(left.begin(), left.end(), type) == left.end()) {
            files.emplace_back(std::string(kAreaName) + "." + extensions.at(type), bytes);
        }
    }
    return files;
}

// Every template as "fz_obj.<extension>" but those of the extensions left out.
inline Files TemplateFilesExcept(std::initializer_list<std::string> left = {})
{
    Files files;
    for (const auto& [extension, bytes] : Templates()) {
        if (std::find(left.begin(), left.end(), extension) == left.end()) {
            files.emplace_back(std::string(kTemplateName) + "." + extension, bytes);
        }
    }
    return files;
}

inline Files Join(Files first, const Files& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace WorldFuzzFiles
