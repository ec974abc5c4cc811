// Builder of waypoint templates ("UTW " field files): a tag, a name, a place
// and a facing, and perhaps a map note. The same struct stands as an entry
// of an instance file's "WaypointList". The demo keeps each template as
// lines of text:
//
//   tag <tag>
//   name <text...>
//   place <x> <y> <z>
//   facing <x> <y> <z>
//   mapnote <enabled 0 or 1> <text...>
#pragma once

#include <cstdint>
#include <string>

#include "datatools/GffBuilder.h"

namespace DataTools {

struct WaypointTemplate {
    std::string tag{};
    // A language-0 string with no talk-table reference.
    std::string name{};
    float position[3] = {0.0f, 0.0f, 0.0f};
    float facing[3] = {1.0f, 0.0f, 0.0f};
    // "HasMapNote" is written unless omitted; "MapNoteEnabled" and
    // "MapNote" only with hasMapNote (and "MapNote" unless omitted).
    bool hasMapNote = false;
    bool omitHasMapNote = false;
    bool omitMapNote = false;
    std::uint8_t mapNoteEnabled = 0;
    std::string mapNote{};
};

// The template's fields, for instance entries and tests that add their own.
GffStruct WaypointTemplateStruct(const WaypointTemplate& waypoint, std::uint32_t structId = GffLayout::kRootStructId);
std::string BuildWaypointTemplate(const WaypointTemplate& waypoint);

// False, with the line's number in the error, for a malformed line.
bool ParseWaypointText(const std::string& text, WaypointTemplate& waypoint, std::string& error);

} // namespace DataTools
