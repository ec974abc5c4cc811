// Builder of modules: a module information file, and per area its area
// description, instance file and room layout, as loose files or packed in
// a module archive. The demo data tool builds its modules from a small text
// description; the server tests describe theirs in code. Objects stand in
// the instance file with their template names, tags and places; the
// templates themselves are separate files the caller adds.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "datatools/AreaBuilder.h"
#include "datatools/Archives.h"
#include "datatools/InstanceFileBuilder.h"
#include "datatools/MiniGameData.h"
#include "datatools/SmallFormatBuilders.h"

namespace DataTools {

// The instance-file lists an object can stand in.
enum class ModuleObjectKind { Creature, Door, Placeable, Trigger, Waypoint, Sound, Store, Encounter };

struct ModuleObject {
    ModuleObjectKind kind = ModuleObjectKind::Placeable;
    std::string tag;
    std::string templateName;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Degrees about the vertical axis.
    float bearing = 0.0f;
    // Doors: an area transition (flags 1 to a door, 2 to a waypoint) to the
    // object of the tag in the module.
    std::uint8_t linkedToFlags = 0;
    std::string linkedTo{};
    std::string linkedToModule{};
    // A trigger's or an encounter's outline corners, relative to its place
    // ("Geometry").
    std::vector<std::array<float, 3>> corners{};
    // An encounter's spawn points: x, y, z and the orientation in radians.
    std::vector<std::array<float, 4>> spawnPoints{};
    // The object's id in the instance file ("ObjectId"), written when set:
    // a placeable loaded without one is never static.
    std::optional<std::uint32_t> objectId{};
    // Waypoints: the note the area's map shows for it, when not empty.
    std::string mapNote{};
    bool mapNoteEnabled = true;
};

struct ModuleArea {
    std::string name;
    std::string displayName;
    // The layout's rooms: model names and positions.
    std::vector<LayoutPlacement> rooms;
    std::vector<ModuleObject> objects;
    // The area description's settings (its name and tag come from the two
    // names above) and the music and ambient sound of its instance file.
    AreaDescription settings{};
    AreaSoundValues sound{};
    // The rooms each room sees; an area without any has no visibility file.
    std::vector<VisibilityEntry> visibility{};
    // A mini-game area: its area file's "MiniGame" block, and the tracks
    // and obstacles its layout places.
    std::optional<MiniGameBlock> miniGame{};
    std::vector<LayoutPlacement> tracks{};
    std::vector<LayoutPlacement> obstacles{};
    // The static cameras conversations may stand at ("CameraList").
    std::vector<InstanceCamera> cameras{};
};

// A path point long walks follow, with the indexes of the points it links
// to.
struct ModulePathPoint {
    float x = 0.0f;
    float y = 0.0f;
    std::vector<std::uint32_t> links;
};

struct ModuleDescription {
    std::string name;
    std::string displayName;
    // The first area is where the player enters.
    std::vector<ModuleArea> areas;
    // The path points of the areas, by area name; an area with none has no
    // path-point file.
    std::map<std::string, std::vector<ModulePathPoint>> pathPoints;
    float entryX = 0.0f;
    float entryY = 0.0f;
    float entryZ = 0.0f;
    // The facing at the entry; written only when set.
    bool hasEntryDirection = false;
    float entryDirectionX = 0.0f;
    float entryDirectionY = 0.0f;
    // The calendar's start; written only when set.
    bool hasCalendar = false;
    std::uint32_t startYear = 0;
    std::uint32_t startMonth = 0;
    std::uint32_t startDay = 0;
    std::uint32_t startHour = 0;
    std::uint32_t minutesPerHour = 0;
    std::uint32_t dawnHour = 0;
    std::uint32_t duskHour = 0;
    // Module scripts by their field label ("Mod_OnModLoad" ...).
    std::vector<std::pair<std::string, std::string>> scripts;
};

// "module.ifo", then "<area>.are", "<area>.git" and "<area>.lyt" per area.
std::vector<ArchiveEntry> BuildModuleFiles(const ModuleDescription& module);
// The files packed in a module archive ("mod").
std::string BuildModuleArchive(const ModuleDescription& module);

// Reads the text form, one statement a line ("#" starts a comment):
//   module <name> "<display name>"
//   entry <x> <y> <z> [<facing x> <facing y>]
//   calendar <year> <month> <day> <hour> <minutes per hour> <dawn> <dusk>
//   script <field label> <script>       (a module script, "Mod_OnModLoad" ...)
//   area <name> "<display name>"         (the objects below belong to it)
//   room <model> <x> <y> <z>
//   visible <room> <seen room>...        (the area's visibility file)
//   weather <rain chance> <snow chance>  (the area's settings and sound)
//   heartbeat <script>
//   map <resolution x> <north axis> <zoom> <map x1> <map y1> <map x2> <map y2>
//       <world x1> <world y1> <world x2> <world y2>
//                                        (the explored map: two map pixels and
//                                         the world points they show)
//   mapnote <enabled 0 or 1> <text...>   (the waypoint above's map note)
//   music <day track> <night track> <delay ms>
//   ambient <day sound> <night sound> <day volume> <night volume>
//   grass <texture> <density> <quad size> <diffuse r g b> <ambient r g b>
//         <lower-left> <lower-right> <upper-left> <upper-right>
//                                        (colours 0 to 1; the quarters' chances)
//   sun <ambient r g b> <diffuse r g b> <fog on> <fog r g b> <fog near> <fog far>
//   moon ...                             (the day's and the night's light, as sun)
//   <kind> <tag> <template> <x> <y> <z> [<bearing>]
//   link <flags> <destination tag> <module>  (the door above is a transition)
//   camera <id> <x> <y> <z> <bearing> <pitch> <height> [<field of view>
//          [<mic range>]]            (a static camera of the area: turned
//                                         by the bearing about the vertical,
//                                         pitched up from looking down)
//   corner <x> <y> <z>                   (an outline corner of the trigger
//                                         or encounter above, relative to
//                                         its place)
//   spawnpoint <x> <y> <z> <orientation> (a spawn point of the encounter
//                                         above)
//   minigame <type>                      (the area is a mini-game: 1 race,
//                                         2 turret; the statements below
//                                         fill its block)
//   racer <track> <model>...             (the player, on the track model)
//   rival <track> <model>...             (an enemy)
//   set <label> <type> <value>           (a field of the racer or rival
//                                         above, or of the block before
//                                         either; types byte, dword, int,
//                                         float, resref)
//   guns <bank id> <gun model> <bullet model> <damage> <lifespan>
//        <rate of fire> <speed> <target type>
//                                        (a gun bank of the racer or rival)
//   event <label> <script>               (a script of the racer, rival or
//                                         obstacle above: "OnCreate" ...)
//   track <model> <x> <y> <z>            (where the layout puts a track)
//   obstacle <model> <x> <y> <z>         (an obstacle of the layout)
// where kind is creature, door, placeable, trigger, waypoint, sound, store
// or encounter. False with a message naming the line on a mistake.
bool ParseModuleDescription(const std::string& text, ModuleDescription& module, std::string* error);

} // namespace DataTools
