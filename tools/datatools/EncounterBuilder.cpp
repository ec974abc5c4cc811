/*
 * Turns an encounter's text lines into an EncounterTemplate, and an EncounterTemplate into the
 * bytes of a field file. ParseEncounterText collects the settings, scripts, creatures, corners and
 * spawn points; EncounterTemplateStruct lays them out as fields, using the two list builders for
 * the corners and spawn points, and BuildEncounterTemplate serialises the result. Creatures,
 * corners and spawn points keep the order of their lines, and each list element's struct id is its
 * position in that order.
 */
#include "datatools/EncounterBuilder.h"

#include <cmath>
#include <sstream>

#include "datatools/TextStatements.h"

namespace DataTools {

// Makes the list even for no corners; it is EncounterTemplateStruct that leaves an empty one out.
// The ids count from 0, so three corners get 0, 1 and 2.
GffField EncounterGeometryField(const std::vector<std::array<float, 3>>& corners)
{
    std::vector<GffStruct> elements;
    for (std::size_t index = 0; index < corners.size(); ++index) {
        elements.push_back(GffStruct{static_cast<std::uint32_t>(index),
                                     {GffField::Float("X", corners[index][0]), GffField::Float("Y", corners[index][1]),
                                      GffField::Float("Z", corners[index][2])}});
    }
    return GffField::List("Geometry", std::move(elements));
}

// Each point holds x, y, z and then the orientation, the same order in which a "spawnpoint" line
// gives them.
GffField EncounterSpawnPointsField(const std::vector<std::array<float, 4>>& points)
{
    std::vector<GffStruct> elements;
    for (std::size_t index = 0; index < points.size(); ++index) {
        elements.push_back(GffStruct{static_cast<std::uint32_t>(index),
                                     {GffField::Float("X", points[index][0]), GffField::Float("Y", points[index][1]),
                                      GffField::Float("Z", points[index][2]),
                                      GffField::Float("Orientation", points[index][3])}});
    }
    return GffField::List("SpawnPointList", std::move(elements));
}

GffStruct EncounterTemplateStruct(const EncounterTemplate& encounter)
{
    GffStruct root;
    auto& f = root.fields;
    f.push_back(GffField::Text("Tag", encounter.tag));
    f.push_back(GffField::LocText("LocalizedName", 0xFFFFFFFF, {{0, encounter.name}}));
    // Not taken from the template, so each encounter built here starts active.
    f.push_back(GffField::UInt8("Active", 1));
    f.push_back(GffField::UInt32("Faction", encounter.faction));
    f.push_back(GffField::Int32("RecCreatures", encounter.recommended));
    f.push_back(GffField::Int32("MaxCreatures", encounter.maximum));
    f.push_back(GffField::UInt8("PlayerOnly", encounter.playerOnly));
    for (const auto& [label, script] : encounter.scripts) {
        f.push_back(GffField::ResName(label, script));
    }
    std::vector<GffStruct> creatures;
    for (std::size_t index = 0; index < encounter.creatures.size(); ++index) {
        const EncounterCreature& creature = encounter.creatures[index];
        creatures.push_back(GffStruct{static_cast<std::uint32_t>(index),
                                      {GffField::ResName("ResRef", creature.templateName),
                                       GffField::Float("CR", creature.challengeRating),
                                       GffField::UInt8("SingleSpawn", creature.singleSpawn ? 1 : 0)}});
    }
    // Written even without creatures, while the geometry and spawn point lists below appear only
    // when they have elements.
    f.push_back(GffField::List("CreatureList", std::move(creatures)));
    if (!encounter.geometry.empty()) {
        f.push_back(EncounterGeometryField(encounter.geometry));
    }
    if (!encounter.spawnPoints.empty()) {
        f.push_back(EncounterSpawnPointsField(encounter.spawnPoints));
    }
    return root;
}

std::string BuildEncounterTemplate(const EncounterTemplate& encounter)
{
    return BuildGff("UTE ", EncounterTemplateStruct(encounter));
}

// Settings are stored before they are checked and list items are appended to what is already
// there, so pass a fresh encounter and drop it when this returns false.
bool ParseEncounterText(const std::string& text, EncounterTemplate& encounter, std::string& error)
{
    return ForEachStatement(text, error, [&encounter](const std::string& keyword, std::istringstream& words) {
        if (keyword == "tag") {
            return static_cast<bool>(words >> encounter.tag);
        }
        if (keyword == "name") {
            std::getline(words >> std::ws, encounter.name);
            return !encounter.name.empty();
        }
        if (keyword == "faction") {
            return static_cast<bool>(words >> encounter.faction);
        }
        if (keyword == "creatures") {
            // The recommended count comes first and may equal the maximum but not exceed it:
            // "creatures 2 4" and "creatures 3 3" pass, "creatures 4 2" is refused. As the first
            // may not be negative, neither can the second.
            return static_cast<bool>(words >> encounter.recommended >> encounter.maximum) &&
                   encounter.recommended >= 0 && encounter.maximum >= encounter.recommended;
        }
        if (keyword == "playeronly") {
            // The value is read as a number in byte range and then held to 0 or 1, so "playeronly
            // 2" is refused.
            return ReadByte(words, encounter.playerOnly) && encounter.playerOnly <= 1;
        }
        if (keyword == "script") {
            std::pair<std::string, std::string> script;
            if (!(words >> script.first >> script.second)) {
                return false;
            }
            encounter.scripts.push_back(script);
            return true;
        }
        if (keyword == "creature") {
            EncounterCreature creature;
            // The rating is tested only once it has been read, and an infinite or not-a-number
            // value is refused so that it cannot reach the "CR" field.
            if (!(words >> creature.templateName >> creature.challengeRating) ||
                !std::isfinite(creature.challengeRating)) {
                return false;
            }
            std::string single;
            // The last word is optional, but if there is one it must be "single". "creature c_rat
            // 0.5 single" gives a rating of 0.5 with singleSpawn set, and without the word
            // singleSpawn stays false. The creature is a local until the whole line has passed, so
            // a refused line adds none.
            if (words >> single) {
                if (single != "single") {
                    return false;
                }
                creature.singleSpawn = true;
            }
            encounter.creatures.push_back(creature);
            return true;
        }
        if (keyword == "corner") {
            std::array<float, 3> corner{};
            // All three coordinates are required; a corner given only x and y is refused rather
            // than completed with a z of 0.
            if (!(words >> corner[0] >> corner[1] >> corner[2])) {
                return false;
            }
            encounter.geometry.push_back(corner);
            return true;
        }
        if (keyword == "spawnpoint") {
            std::array<float, 4> point{};
            // The orientation is required too, so a line with only a position is refused.
            if (!(words >> point[0] >> point[1] >> point[2] >> point[3])) {
                return false;
            }
            encounter.spawnPoints.push_back(point);
            return true;
        }
        // An unknown keyword is refused, so a misspelt statement shows up as an error instead of
        // being skipped.
        return false;
    });
}

} // namespace DataTools
