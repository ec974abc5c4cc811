#include "datatools/ModuleBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "datatools/EncounterBuilder.h"
#include "datatools/GffBuilder.h"

namespace DataTools {

namespace {

constexpr std::uint16_t kTypeIfo = 2014;
constexpr std::uint16_t kTypeAre = 2012;
constexpr std::uint16_t kTypeGit = 2023;
constexpr std::uint16_t kTypeLyt = 3000;
constexpr std::uint16_t kTypeVis = 3001;
constexpr std::uint16_t kTypePth = 3003;
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

struct KindInfo {
    ModuleObjectKind kind;
    const char* word;
    const char* list;
    std::uint32_t structId;
};

constexpr KindInfo kKinds[] = {
    {ModuleObjectKind::Creature, "creature", "Creature List", 4},
    {ModuleObjectKind::Door, "door", "Door List", 8},
    {ModuleObjectKind::Placeable, "placeable", "Placeable List", 9},
    {ModuleObjectKind::Trigger, "trigger", "TriggerList", 1},
    {ModuleObjectKind::Waypoint, "waypoint", "WaypointList", 5},
    {ModuleObjectKind::Sound, "sound", "SoundList", 6},
    {ModuleObjectKind::Store, "store", "StoreList", 11},
    {ModuleObjectKind::Encounter, "encounter", "Encounter List", 7},
};

GffField LocalText(const std::string& label, const std::string& text)
{
    return GffField::LocText(label, 0xFFFFFFFF, {{0, text}});
}

// The place of an instance entry in the fields its list reads.
void AddPlace(GffStruct& entry, const ModuleObject& object)
{
    switch (object.kind) {
    case ModuleObjectKind::Door:
    case ModuleObjectKind::Placeable:
        entry.fields.push_back(GffField::Float("Bearing", object.bearing * kDegreesToRadians));
        entry.fields.push_back(GffField::Float("X", object.x));
        entry.fields.push_back(GffField::Float("Y", object.y));
        entry.fields.push_back(GffField::Float("Z", object.z));
        return;
    default:
        entry.fields.push_back(GffField::Float("XPosition", object.x));
        entry.fields.push_back(GffField::Float("YPosition", object.y));
        entry.fields.push_back(GffField::Float("ZPosition", object.z));
        if (object.kind == ModuleObjectKind::Waypoint || object.kind == ModuleObjectKind::Creature) {
            // Waypoints (which a module's file holds whole) and creatures face
            // the bearing.
            entry.fields.push_back(GffField::Float("XOrientation", std::cos(object.bearing * kDegreesToRadians)));
            entry.fields.push_back(GffField::Float("YOrientation", std::sin(object.bearing * kDegreesToRadians)));
            entry.fields.push_back(GffField::Float("ZOrientation", 0.0f));
        }
        return;
    }
}

std::string BuildInstanceFile(const ModuleArea& area)
{
    GffStruct root;
    // A module's instance file names its objects' templates.
    root.fields.push_back(GffField::UInt8("UseTemplates", 1));
    root.fields.push_back(GffField::Struct("AreaProperties", MakeAreaProperties(area.sound)));
    for (const KindInfo& info : kKinds) {
        std::vector<GffStruct> entries;
        for (const ModuleObject& object : area.objects) {
            if (object.kind != info.kind) {
                continue;
            }
            GffStruct entry{info.structId, {}};
            entry.fields.push_back(GffField::ResName(info.kind == ModuleObjectKind::Store ? "ResRef" : "TemplateResRef",
                                                     object.templateName));
            entry.fields.push_back(GffField::Text("Tag", object.tag));
            if (object.kind == ModuleObjectKind::Door) {
                // A door's entry says where it leads, whatever its template says.
                entry.fields.push_back(GffField::UInt8("LinkedToFlags", object.linkedToFlags));
                entry.fields.push_back(GffField::Text("LinkedTo", object.linkedTo));
                entry.fields.push_back(GffField::ResName("LinkedToModule", object.linkedToModule));
            }
            AddPlace(entry, object);
            if (object.objectId) {
                entry.fields.push_back(GffField::UInt32("ObjectId", *object.objectId));
            }
            if (object.kind == ModuleObjectKind::Waypoint && !object.mapNote.empty()) {
                entry.fields.push_back(GffField::UInt8("HasMapNote", 1));
                entry.fields.push_back(GffField::UInt8("MapNoteEnabled", object.mapNoteEnabled ? 1 : 0));
                entry.fields.push_back(LocalText("MapNote", object.mapNote));
            }
            if (object.kind == ModuleObjectKind::Encounter) {
                // An encounter's outline and spawn points have their own
                // fields.
                if (!object.corners.empty()) {
                    entry.fields.push_back(EncounterGeometryField(object.corners));
                }
                if (!object.spawnPoints.empty()) {
                    entry.fields.push_back(EncounterSpawnPointsField(object.spawnPoints));
                }
            } else if (!object.corners.empty()) {
                std::vector<GffStruct> corners;
                for (const auto& corner : object.corners) {
                    corners.push_back(GffStruct{3,
                                                {GffField::Float("PointX", corner[0]), GffField::Float("PointY", corner[1]),
                                                 GffField::Float("PointZ", corner[2])}});
                }
                entry.fields.push_back(GffField::List("Geometry", std::move(corners)));
            }
            entries.push_back(std::move(entry));
        }
        root.fields.push_back(GffField::List(info.list, std::move(entries)));
    }
    if (!area.cameras.empty()) {
        std::vector<GffStruct> cameras;
        for (const InstanceCamera& camera : area.cameras) {
            cameras.push_back(InstanceCameraStruct(camera));
        }
        root.fields.push_back(GffField::List("CameraList", std::move(cameras)));
    }
    return BuildGff("GIT ", root);
}

std::string BuildAreaFile(const ModuleArea& area)
{
    AreaDescription settings = area.settings;
    settings.tag = area.name;
    settings.name = area.displayName;
    if (area.miniGame) {
        settings.miniGameBlock = MakeMiniGameBlock(*area.miniGame);
    }
    return BuildGff("ARE ", MakeAreaDescription(settings));
}

// The integers of a statement, from the second word on.
bool ReadInts(const std::vector<std::string>& words, std::size_t count, std::int32_t* out)
{
    if (words.size() < 1 + count) {
        return false;
    }
    for (std::size_t index = 0; index < count; ++index) {
        std::istringstream stream(words[1 + index]);
        if (!(stream >> out[index])) {
            return false;
        }
    }
    return true;
}

std::string BuildLayoutFile(const ModuleArea& area)
{
    Layout layout;
    layout.rooms = area.rooms;
    if (!area.tracks.empty()) {
        layout.tracks = area.tracks;
    }
    if (!area.obstacles.empty()) {
        layout.third = area.obstacles;
    }
    return BuildLayoutText(layout);
}

std::string BuildInfoFile(const ModuleDescription& module)
{
    GffStruct root;
    root.fields.push_back(LocalText("Mod_Name", module.displayName));
    root.fields.push_back(GffField::Text("Mod_Tag", module.name));
    std::vector<GffStruct> areas;
    for (const ModuleArea& area : module.areas) {
        areas.push_back(GffStruct{6, {GffField::ResName("Area_Name", area.name)}});
    }
    root.fields.push_back(GffField::List("Mod_Area_list", std::move(areas)));
    root.fields.push_back(GffField::ResName("Mod_Entry_Area", module.areas.empty() ? "" : module.areas.front().name));
    root.fields.push_back(GffField::Float("Mod_Entry_X", module.entryX));
    root.fields.push_back(GffField::Float("Mod_Entry_Y", module.entryY));
    root.fields.push_back(GffField::Float("Mod_Entry_Z", module.entryZ));
    if (module.hasEntryDirection) {
        root.fields.push_back(GffField::Float("Mod_Entry_Dir_X", module.entryDirectionX));
        root.fields.push_back(GffField::Float("Mod_Entry_Dir_Y", module.entryDirectionY));
    }
    if (module.hasCalendar) {
        root.fields.push_back(GffField::UInt32("Mod_StartYear", module.startYear));
        root.fields.push_back(GffField::UInt8("Mod_StartMonth", static_cast<std::uint8_t>(module.startMonth)));
        root.fields.push_back(GffField::UInt8("Mod_StartDay", static_cast<std::uint8_t>(module.startDay)));
        root.fields.push_back(GffField::UInt8("Mod_StartHour", static_cast<std::uint8_t>(module.startHour)));
        root.fields.push_back(GffField::UInt8("Mod_MinPerHour", static_cast<std::uint8_t>(module.minutesPerHour)));
        root.fields.push_back(GffField::UInt8("Mod_DawnHour", static_cast<std::uint8_t>(module.dawnHour)));
        root.fields.push_back(GffField::UInt8("Mod_DuskHour", static_cast<std::uint8_t>(module.duskHour)));
    }
    for (const auto& [label, script] : module.scripts) {
        root.fields.push_back(GffField::ResName(label, script));
    }
    return BuildGff("IFO ", root);
}

// Splits a line into words; a double-quoted run is one word.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t position = 0;
    while (position < line.size()) {
        while (position < line.size() && (line[position] == ' ' || line[position] == '\t')) {
            ++position;
        }
        if (position >= line.size() || line[position] == '#') {
            break;
        }
        if (line[position] == '"') {
            const std::size_t end = line.find('"', position + 1);
            words.push_back(line.substr(position + 1, end == std::string::npos ? std::string::npos : end - position - 1));
            position = end == std::string::npos ? line.size() : end + 1;
            continue;
        }
        const std::size_t end = line.find_first_of(" \t", position);
        words.push_back(line.substr(position, end == std::string::npos ? std::string::npos : end - position));
        position = end == std::string::npos ? line.size() : end;
    }
    return words;
}

bool ReadFloats(const std::vector<std::string>& words, std::size_t first, std::size_t count, float* out)
{
    if (words.size() < first + count) {
        return false;
    }
    for (std::size_t index = 0; index < count; ++index) {
        std::istringstream stream(words[first + index]);
        if (!(stream >> out[index])) {
            return false;
        }
    }
    return true;
}

// A colour of red, green and blue from 0 to 1, red in the low byte.
std::uint32_t PackColour(const float* rgb)
{
    std::uint32_t packed = 0;
    for (int channel = 0; channel < 3; ++channel) {
        packed |= static_cast<std::uint32_t>(std::lround(std::clamp(rgb[channel], 0.0f, 1.0f) * 255.0f))
                  << (8 * channel);
    }
    return packed;
}

bool Fail(std::string* error, int line, const std::string& why)
{
    if (error != nullptr) {
        *error = "line " + std::to_string(line) + ": " + why;
    }
    return false;
}

// What the mini-game statements of an area fill: the block itself, its
// racer, its last rival or its last obstacle.
enum class MiniGamePart { Block, Racer, Rival, Obstacle };

// A "set" statement's field: label, type word and value.
bool ReadMiniGameField(const std::vector<std::string>& words, GffField& field)
{
    if (words.size() != 4) {
        return false;
    }
    const std::string& label = words[1];
    const std::string& type = words[2];
    std::istringstream stream(words[3]);
    if (type == "resref") {
        field = GffField::ResName(label, words[3]);
        return true;
    }
    if (type == "float") {
        float value = 0.0f;
        if (!(stream >> value) || !std::isfinite(value)) {
            return false;
        }
        field = GffField::Float(label, value);
        return true;
    }
    long long value = 0;
    if (!(stream >> value) || !stream.eof()) {
        return false;
    }
    if (type == "int" && value >= INT32_MIN && value <= INT32_MAX) {
        field = GffField::Int32(label, static_cast<std::int32_t>(value));
    } else if (type == "dword" && value >= 0 && value <= UINT32_MAX) {
        field = GffField::UInt32(label, static_cast<std::uint32_t>(value));
    } else if (type == "byte" && value >= 0 && value <= UINT8_MAX) {
        field = GffField::UInt8(label, static_cast<std::uint8_t>(value));
    } else {
        return false;
    }
    return true;
}

// A racer's or rival's track and models, every model rotating.
MiniGameFollower ReadFollower(const std::vector<std::string>& words)
{
    MiniGameFollower follower;
    follower.track = words[1];
    for (std::size_t index = 2; index < words.size(); ++index) {
        follower.models.emplace_back(words[index], 1);
    }
    return follower;
}

// One mini-game statement of the area; false with the error's text set.
bool ParseMiniGameStatement(const std::vector<std::string>& words, ModuleArea& area, MiniGamePart& part,
                            std::string& why)
{
    const std::string& keyword = words[0];
    if (keyword == "minigame") {
        std::int32_t type = 0;
        if (!ReadInts(words, 1, &type) || type < 0) {
            why = "minigame needs an area and <type>";
            return false;
        }
        area.miniGame = MiniGameBlock{};
        area.miniGame->type = static_cast<std::uint32_t>(type);
        part = MiniGamePart::Block;
        return true;
    }
    if (keyword == "track" || keyword == "obstacle") {
        float place[3];
        if (words.size() != 5 || !ReadFloats(words, 2, 3, place)) {
            why = keyword + " needs an area and <model> x y z";
            return false;
        }
        (keyword == "track" ? area.tracks : area.obstacles)
            .push_back(LayoutPlacement{words[1], place[0], place[1], place[2]});
        if (keyword == "obstacle" && area.miniGame) {
            part = MiniGamePart::Obstacle;
        }
        return true;
    }
    if (!area.miniGame) {
        why = keyword + " needs a minigame statement above it";
        return false;
    }
    MiniGameBlock& block = *area.miniGame;
    MiniGameFollower* const follower = part == MiniGamePart::Racer  ? &block.player
                                       : part == MiniGamePart::Rival ? &block.enemies.back()
                                                                     : nullptr;
    if (keyword == "racer" || keyword == "rival") {
        if (words.size() < 3) {
            why = keyword + " needs <track> <model>...";
            return false;
        }
        if (keyword == "racer") {
            block.player = ReadFollower(words);
            part = MiniGamePart::Racer;
        } else {
            block.enemies.push_back(ReadFollower(words));
            part = MiniGamePart::Rival;
        }
        return true;
    }
    if (keyword == "set") {
        GffField field = GffField::UInt8("", 0);
        if (part == MiniGamePart::Obstacle || !ReadMiniGameField(words, field)) {
            why = "set needs the block, a racer or a rival and <label> <byte|dword|int|float|resref> <value>";
            return false;
        }
        (follower != nullptr ? follower->fields : block.fields).push_back(field);
        return true;
    }
    if (keyword == "guns") {
        std::int32_t numbers[2] = {0, 0};
        float flight[3] = {0.0f, 0.0f, 0.0f};
        std::int32_t target = 0;
        std::istringstream id(words.size() > 1 ? words[1] : "");
        std::istringstream damage(words.size() > 4 ? words[4] : "");
        std::istringstream targetType(words.size() > 8 ? words[8] : "");
        if (follower == nullptr || words.size() != 9 || !(id >> numbers[0]) || !(damage >> numbers[1]) ||
            !ReadFloats(words, 5, 3, flight) || !(targetType >> target) || numbers[0] < 0 || numbers[1] < 0 ||
            target < 0) {
            why = "guns needs a racer or a rival and <bank id> <gun> <bullet> <damage> <lifespan> <rate of fire> "
                  "<speed> <target type>";
            return false;
        }
        follower->gunBanks.push_back(MakeGunBank(static_cast<std::uint32_t>(numbers[0]), words[2], words[3],
                                                 static_cast<std::uint32_t>(numbers[1]), flight[0], flight[1],
                                                 flight[2], static_cast<std::uint32_t>(target)));
        return true;
    }
    if (keyword == "event") {
        if (words.size() != 3 || part == MiniGamePart::Block) {
            why = "event needs a racer, a rival or an obstacle and <label> <script>";
            return false;
        }
        if (follower != nullptr) {
            follower->scripts.emplace_back(words[1], words[2]);
            return true;
        }
        const std::string& model = area.obstacles.back().name;
        const auto bound = std::find_if(block.obstacles.begin(), block.obstacles.end(),
                                        [&](const auto& entry) { return entry.first == model; });
        if (bound != block.obstacles.end()) {
            bound->second.emplace_back(words[1], words[2]);
        } else {
            block.obstacles.push_back({model, {{words[1], words[2]}}});
        }
        return true;
    }
    why = "unknown statement \"" + keyword + "\"";
    return false;
}

constexpr const char* kMiniGameKeywords[] = {"minigame", "racer", "rival", "set", "guns", "event", "track", "obstacle"};

} // namespace

std::vector<ArchiveEntry> BuildModuleFiles(const ModuleDescription& module)
{
    std::vector<ArchiveEntry> files;
    files.push_back({"module", kTypeIfo, BuildInfoFile(module)});
    for (const ModuleArea& area : module.areas) {
        files.push_back({area.name, kTypeAre, BuildAreaFile(area)});
        files.push_back({area.name, kTypeGit, BuildInstanceFile(area)});
        files.push_back({area.name, kTypeLyt, BuildLayoutFile(area)});
        if (!area.visibility.empty()) {
            files.push_back({area.name, kTypeVis, BuildVisibilityText(area.visibility)});
        }
        const auto areaPoints = module.pathPoints.find(area.name);
        if (areaPoints != module.pathPoints.end() && !areaPoints->second.empty()) {
            std::vector<PathPointEntry> points;
            std::vector<std::uint32_t> destinations;
            for (const ModulePathPoint& point : areaPoints->second) {
                points.push_back(PathPointEntry{point.x, point.y, static_cast<std::uint32_t>(point.links.size()),
                                                static_cast<std::uint32_t>(destinations.size())});
                destinations.insert(destinations.end(), point.links.begin(), point.links.end());
            }
            files.push_back({area.name, kTypePth, BuildGff("PTH ", MakePathPoints(points, destinations))});
        }
    }
    return files;
}

std::string BuildModuleArchive(const ModuleDescription& module)
{
    ErfArchive archive;
    archive.kind = ErfKind::Mod;
    archive.entries = BuildModuleFiles(module);
    return BuildErf(archive);
}

bool ParseModuleDescription(const std::string& text, ModuleDescription& module, std::string* error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    MiniGamePart miniGamePart = MiniGamePart::Block;
    while (std::getline(lines, line)) {
        ++number;
        const std::vector<std::string> words = Words(line);
        if (words.empty()) {
            continue;
        }
        const std::string& keyword = words[0];
        if (std::find(std::begin(kMiniGameKeywords), std::end(kMiniGameKeywords), keyword) !=
            std::end(kMiniGameKeywords)) {
            std::string why = keyword + " needs an area";
            if (module.areas.empty() || !ParseMiniGameStatement(words, module.areas.back(), miniGamePart, why)) {
                return Fail(error, number, why);
            }
            continue;
        }
        if (keyword == "module" && words.size() >= 2) {
            module.name = words[1];
            module.displayName = words.size() >= 3 ? words[2] : words[1];
        } else if (keyword == "entry") {
            float place[5];
            if (!ReadFloats(words, 1, 3, place) || (words.size() > 4 && !ReadFloats(words, 4, 2, place + 3))) {
                return Fail(error, number, "entry needs x y z [facing x facing y]");
            }
            module.entryX = place[0];
            module.entryY = place[1];
            module.entryZ = place[2];
            module.hasEntryDirection = words.size() > 4;
            if (module.hasEntryDirection) {
                module.entryDirectionX = place[3];
                module.entryDirectionY = place[4];
            }
        } else if (keyword == "calendar") {
            std::int32_t values[7];
            if (!ReadInts(words, 7, values)) {
                return Fail(error, number, "calendar needs year month day hour minutes-per-hour dawn dusk");
            }
            module.hasCalendar = true;
            module.startYear = static_cast<std::uint32_t>(values[0]);
            module.startMonth = static_cast<std::uint32_t>(values[1]);
            module.startDay = static_cast<std::uint32_t>(values[2]);
            module.startHour = static_cast<std::uint32_t>(values[3]);
            module.minutesPerHour = static_cast<std::uint32_t>(values[4]);
            module.dawnHour = static_cast<std::uint32_t>(values[5]);
            module.duskHour = static_cast<std::uint32_t>(values[6]);
        } else if (keyword == "script") {
            if (words.size() < 3) {
                return Fail(error, number, "script needs <field label> <script>");
            }
            module.scripts.emplace_back(words[1], words[2]);
        } else if (keyword == "area" && words.size() >= 2) {
            module.areas.push_back(ModuleArea{words[1], words.size() >= 3 ? words[2] : words[1], {}, {}, {}, {}});
            miniGamePart = MiniGamePart::Block;
        } else if (keyword == "room") {
            float place[3];
            if (module.areas.empty() || words.size() < 2 || !ReadFloats(words, 2, 3, place)) {
                return Fail(error, number, "room needs an area and <model> x y z");
            }
            module.areas.back().rooms.push_back(LayoutPlacement{words[1], place[0], place[1], place[2]});
        } else if (keyword == "visible") {
            if (module.areas.empty() || words.size() < 2) {
                return Fail(error, number, "visible needs an area and <room> <seen room>...");
            }
            module.areas.back().visibility.push_back(
                VisibilityEntry{words[1], std::vector<std::string>(words.begin() + 2, words.end())});
        } else if (keyword == "weather" || keyword == "music" || keyword == "ambient") {
            std::int32_t values[4] = {0, 0, 0, 0};
            const std::size_t count = keyword == "weather" ? 2 : (keyword == "music" ? 3 : 4);
            if (module.areas.empty() || !ReadInts(words, count, values)) {
                return Fail(error, number, keyword + " needs an area and " + std::to_string(count) + " numbers");
            }
            ModuleArea& area = module.areas.back();
            if (keyword == "weather") {
                area.settings.chanceRain = values[0];
                area.settings.chanceSnow = values[1];
            } else if (keyword == "music") {
                area.sound.musicDay = values[0];
                area.sound.musicNight = values[1];
                area.sound.musicDelay = values[2];
            } else {
                area.sound.ambientSndDay = values[0];
                area.sound.ambientSndNight = values[1];
                area.sound.ambientSndDayVol = values[2];
                area.sound.ambientSndNitVol = values[3];
            }
        } else if (keyword == "grass") {
            // Texture, density, quad size, diffuse and ambient (red, green,
            // blue, 0 to 1) and the four quarters' chances.
            float values[12];
            if (module.areas.empty() || words.size() < 2 || !ReadFloats(words, 2, 12, values) ||
                !std::all_of(values, values + 12, [](float value) { return std::isfinite(value); })) {
                return Fail(error, number, "grass needs an area, a texture and 12 numbers");
            }
            AreaDescription& settings = module.areas.back().settings;
            settings.grassTexName = words[1];
            settings.grassDensity = values[0];
            settings.grassQuadSize = values[1];
            settings.grassDiffuse = PackColour(values + 2);
            settings.grassAmbient = PackColour(values + 5);
            std::copy(values + 8, values + 12, settings.grassProb);
        } else if (keyword == "sun" || keyword == "moon") {
            // Ambient and diffuse colours, fog on (0 or 1), the fog's colour
            // (red, green, blue, 0 to 1) and its near and far distances.
            float values[12];
            if (module.areas.empty() || !ReadFloats(words, 1, 12, values) ||
                !std::all_of(values, values + 12, [](float value) { return std::isfinite(value); })) {
                return Fail(error, number, keyword + " needs an area and 12 numbers");
            }
            AreaDescription& settings = module.areas.back().settings;
            const bool sun = keyword == "sun";
            (sun ? settings.sunAmbientColor : settings.moonAmbientColor) = PackColour(values);
            (sun ? settings.sunDiffuseColor : settings.moonDiffuseColor) = PackColour(values + 3);
            (sun ? settings.sunFogOn : settings.moonFogOn) = values[6] != 0.0f ? 1 : 0;
            (sun ? settings.sunFogColor : settings.moonFogColor) = PackColour(values + 7);
            (sun ? settings.sunFogNear : settings.moonFogNear) = values[10];
            (sun ? settings.sunFogFar : settings.moonFogFar) = values[11];
        } else if (keyword == "pathpoint") {
            float place[2];
            if (module.areas.empty() || !ReadFloats(words, 1, 2, place)) {
                return Fail(error, number, "pathpoint needs an area and x y [linked point ...]");
            }
            ModulePathPoint point{place[0], place[1], {}};
            for (std::size_t index = 3; index < words.size(); ++index) {
                std::int32_t link = 0;
                std::istringstream stream(words[index]);
                if (!(stream >> link) || link < 0) {
                    return Fail(error, number, "pathpoint links are point indexes");
                }
                point.links.push_back(static_cast<std::uint32_t>(link));
            }
            module.pathPoints[module.areas.back().name].push_back(std::move(point));
        } else if (keyword == "corner") {
            std::array<float, 3> corner{};
            if (module.areas.empty() || module.areas.back().objects.empty() ||
                (module.areas.back().objects.back().kind != ModuleObjectKind::Trigger &&
                 module.areas.back().objects.back().kind != ModuleObjectKind::Encounter) ||
                !ReadFloats(words, 1, 3, corner.data())) {
                return Fail(error, number, "corner needs a trigger or an encounter above it and x y z");
            }
            module.areas.back().objects.back().corners.push_back(corner);
        } else if (keyword == "spawnpoint") {
            std::array<float, 4> point{};
            if (module.areas.empty() || module.areas.back().objects.empty() ||
                module.areas.back().objects.back().kind != ModuleObjectKind::Encounter ||
                !ReadFloats(words, 1, 4, point.data())) {
                return Fail(error, number, "spawnpoint needs an encounter above it and x y z orientation");
            }
            module.areas.back().objects.back().spawnPoints.push_back(point);
        } else if (keyword == "map") {
            // The explored map's reference: resolution, north axis, zoom,
            // two map points in pixels and the world points they show.
            std::int32_t values[7];
            float world[4];
            if (module.areas.empty() || !ReadInts(words, 7, values) || !ReadFloats(words, 8, 4, world) ||
                !std::all_of(world, world + 4, [](float value) { return std::isfinite(value); })) {
                return Fail(error, number, "map needs an area, resolution north-axis zoom, 4 map and 4 world numbers");
            }
            AreaMapReference map;
            map.resolutionX = values[0];
            map.northAxis = values[1];
            map.zoom = values[2];
            for (int index = 0; index < 4; ++index) {
                map.mapPoints[index] = static_cast<float>(values[3 + index]);
                map.worldPoints[index] = world[index];
            }
            module.areas.back().settings.map = map;
        } else if (keyword == "mapnote") {
            std::int32_t enabled = 0;
            if (module.areas.empty() || module.areas.back().objects.empty() ||
                module.areas.back().objects.back().kind != ModuleObjectKind::Waypoint || words.size() < 3 ||
                !ReadInts(words, 1, &enabled)) {
                return Fail(error, number, "mapnote follows a waypoint and needs <enabled> <text>");
            }
            ModuleObject& waypoint = module.areas.back().objects.back();
            waypoint.mapNoteEnabled = enabled != 0;
            waypoint.mapNote.clear();
            for (std::size_t index = 2; index < words.size(); ++index) {
                waypoint.mapNote += (index > 2 ? " " : "") + words[index];
            }
        } else if (keyword == "heartbeat") {
            if (module.areas.empty() || words.size() < 2) {
                return Fail(error, number, "heartbeat needs an area and <script>");
            }
            module.areas.back().settings.onHeartbeat = words[1];
        } else if (keyword == "camera") {
            // "camera <id> x y z <bearing> <pitch> <height> [<field of view> [<mic range>]]".
            std::int32_t id = 0;
            float values[8] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 55.0f, 0.0f};
            const std::size_t optional = words.size() > 8 ? std::min<std::size_t>(words.size() - 8, 2) : 0;
            if (module.areas.empty() || words.size() < 8 || words.size() > 10 || !ReadInts(words, 1, &id) ||
                !ReadFloats(words, 2, 6 + optional, values)) {
                return Fail(error, number,
                            "camera needs an area and <id> x y z <bearing> <pitch> <height> [<field of view> "
                            "[<mic range>]]");
            }
            InstanceCamera camera;
            camera.id = id;
            std::copy(values, values + 3, camera.position);
            const float half = values[3] * kDegreesToRadians * 0.5f;
            camera.orientation[0] = std::cos(half);
            camera.orientation[3] = std::sin(half);
            camera.pitch = values[4];
            camera.height = values[5];
            camera.fieldOfView = values[6];
            camera.micRange = values[7];
            module.areas.back().cameras.push_back(camera);
        } else if (keyword == "link") {
            std::int32_t flags = 0;
            if (module.areas.empty() || module.areas.back().objects.empty() ||
                module.areas.back().objects.back().kind != ModuleObjectKind::Door || words.size() != 4 ||
                !ReadInts(words, 1, &flags)) {
                return Fail(error, number, "link follows a door and needs <flags> <destination tag> <module>");
            }
            ModuleObject& door = module.areas.back().objects.back();
            door.linkedToFlags = static_cast<std::uint8_t>(flags);
            door.linkedTo = words[2];
            door.linkedToModule = words[3];
        } else {
            const KindInfo* info = nullptr;
            for (const KindInfo& candidate : kKinds) {
                if (keyword == candidate.word) {
                    info = &candidate;
                }
            }
            float place[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            if (info == nullptr) {
                return Fail(error, number, "unknown statement \"" + keyword + "\"");
            }
            if (module.areas.empty() || !ReadFloats(words, 3, 3, place) ||
                (words.size() > 6 && !ReadFloats(words, 6, 1, place + 3))) {
                return Fail(error, number, keyword + " needs an area and <tag> <template> x y z [bearing]");
            }
            module.areas.back().objects.push_back(
                ModuleObject{info->kind, words[1], words[2], place[0], place[1], place[2], place[3]});
        }
    }
    if (module.name.empty() || module.areas.empty()) {
        return Fail(error, number, "a module needs a name and at least one area");
    }
    return true;
}

} // namespace DataTools
