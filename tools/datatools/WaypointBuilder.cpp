/*
 * Fills a waypoint from lines of text and turns it into a field file. ParseWaypointText sets only
 * the fields its lines name, WaypointTemplateStruct lists the waypoint as GFF fields, and
 * BuildWaypointTemplate makes those the root of a "UTW " file.
 */
#include "datatools/WaypointBuilder.h"

#include <sstream>

#include "datatools/TextStatements.h"

namespace DataTools {

namespace {

std::string RestOfLine(std::istringstream& words)
{
    // With nothing left after the spaces, getline fails and rest stays empty, which the name and
    // mapnote lines take as malformed.
    std::string rest;
    std::getline(words >> std::ws, rest);
    return rest;
}

} // namespace

GffStruct WaypointTemplateStruct(const WaypointTemplate& waypoint, std::uint32_t structId)
{
    GffStruct root{structId, {}};
    root.fields.push_back(GffField::Text("Tag", waypoint.tag));
    root.fields.push_back(GffField::LocText("LocalizedName", 0xFFFFFFFF, {{0, waypoint.name}}));
    root.fields.push_back(GffField::Float("XPosition", waypoint.position[0]));
    root.fields.push_back(GffField::Float("YPosition", waypoint.position[1]));
    root.fields.push_back(GffField::Float("ZPosition", waypoint.position[2]));
    root.fields.push_back(GffField::Float("XOrientation", waypoint.facing[0]));
    root.fields.push_back(GffField::Float("YOrientation", waypoint.facing[1]));
    root.fields.push_back(GffField::Float("ZOrientation", waypoint.facing[2]));
    if (!waypoint.omitHasMapNote) {
        root.fields.push_back(GffField::UInt8("HasMapNote", waypoint.hasMapNote ? 1 : 0));
    }
    // Tests hasMapNote itself, not whether the flag was written, so omitHasMapNote can give a note
    // without its flag.
    if (waypoint.hasMapNote) {
        root.fields.push_back(GffField::UInt8("MapNoteEnabled", waypoint.mapNoteEnabled));
        if (!waypoint.omitMapNote) {
            root.fields.push_back(GffField::LocText("MapNote", 0xFFFFFFFF, {{0, waypoint.mapNote}}));
        }
    }
    return root;
}

std::string BuildWaypointTemplate(const WaypointTemplate& waypoint)
{
    return BuildGff("UTW ", WaypointTemplateStruct(waypoint));
}

bool ParseWaypointText(const std::string& text, WaypointTemplate& waypoint, std::string& error)
{
    // Values go straight into the caller's waypoint, so the lines before a bad one have already
    // taken effect when parsing fails.
    return ForEachStatement(text, error, [&waypoint](const std::string& keyword, std::istringstream& words) {
        if (keyword == "tag") {
            return static_cast<bool>(words >> waypoint.tag);
        }
        if (keyword == "name") {
            waypoint.name = RestOfLine(words);
            return !waypoint.name.empty();
        }
        if (keyword == "place") {
            return static_cast<bool>(words >> waypoint.position[0] >> waypoint.position[1] >> waypoint.position[2]);
        }
        if (keyword == "facing") {
            return static_cast<bool>(words >> waypoint.facing[0] >> waypoint.facing[1] >> waypoint.facing[2]);
        }
        if (keyword == "mapnote") {
            // Read through an unsigned because extracting into a std::uint8_t would take the
            // character '1' as 49. A "-1" wraps to a large value and fails the check.
            unsigned enabled = 0;
            if (!(words >> enabled) || enabled > 1) {
                return false;
            }
            waypoint.hasMapNote = true;
            waypoint.mapNoteEnabled = static_cast<std::uint8_t>(enabled);
            waypoint.mapNote = RestOfLine(words);
            return !waypoint.mapNote.empty();
        }
        return false;
    });
}

} // namespace DataTools
