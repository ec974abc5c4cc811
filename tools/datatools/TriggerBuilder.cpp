/*
 * Turns a TriggerTemplate into a field struct and a "UTT " file, and fills one from lines of text.
 * ParseTriggerText stores each statement in the template, TriggerTemplateStruct lays the template
 * out as fields, and BuildTriggerTemplate wraps that struct as a file. The struct function stands
 * apart so that a list entry can use it with its own struct id and a position.
 */
#include "datatools/TriggerBuilder.h"

#include <sstream>

#include "datatools/TextStatements.h"

namespace DataTools {

namespace {

constexpr std::uint32_t kPointStructId = 3;

} // namespace

GffStruct TriggerTemplateStruct(const TriggerTemplate& trigger, std::uint32_t structId)
{
    GffStruct root{structId, {}};
    auto& f = root.fields;
    f.push_back(GffField::Text("Tag", trigger.tag));
    f.push_back(GffField::LocText("LocalizedName", 0xFFFFFFFF, {{0, trigger.name}}));
    f.push_back(GffField::Int32("Type", trigger.type));
    f.push_back(GffField::Text("LinkedTo", trigger.linkedTo));
    f.push_back(GffField::ResName("LinkedToModule", trigger.linkedToModule));
    // The label from the description becomes the field's name as it stands, and the scripts keep
    // their given order.
    for (const auto& [label, script] : trigger.scripts) {
        f.push_back(GffField::ResName(label, script));
    }
    f.push_back(GffField::UInt32("Faction", trigger.faction));
    f.push_back(GffField::Text("KeyName", trigger.keyName));
    f.push_back(GffField::UInt8("AutoRemoveKey", trigger.autoRemoveKey));
    f.push_back(GffField::UInt8("TrapOneShot", trigger.trapOneShot));
    f.push_back(GffField::UInt8("TrapType", trigger.trapType));
    // These two flags are written as 1 whatever the template holds.
    f.push_back(GffField::UInt8("TrapDetectable", 1));
    f.push_back(GffField::UInt8("TrapDisarmable", 1));
    if (trigger.hasPosition) {
        f.push_back(GffField::Float("XPosition", trigger.position[0]));
        f.push_back(GffField::Float("YPosition", trigger.position[1]));
        f.push_back(GffField::Float("ZPosition", trigger.position[2]));
    }
    std::vector<GffStruct> points;
    for (const auto& point : trigger.geometry) {
        points.push_back(GffStruct{kPointStructId,
                                   {GffField::Float("PointX", point[0]), GffField::Float("PointY", point[1]),
                                    GffField::Float("PointZ", point[2])}});
    }
    // The list is written even when there are no corners.
    f.push_back(GffField::List("Geometry", std::move(points)));
    return root;
}

std::string BuildTriggerTemplate(const TriggerTemplate& trigger)
{
    return BuildGff("UTT ", TriggerTemplateStruct(trigger));
}

bool ParseTriggerText(const std::string& text, TriggerTemplate& trigger, std::string& error)
{
    // Returning false from the lambda marks the statement as malformed. The template is changed in
    // place: values not mentioned keep what they had, and scripts and points add to those already
    // there.
    return ForEachStatement(text, error, [&trigger](const std::string& keyword, std::istringstream& words) {
        if (keyword == "tag") {
            return static_cast<bool>(words >> trigger.tag);
        }
        if (keyword == "name") {
            // Skipping the blanks first and then taking the rest of the line keeps blanks inside
            // the name: "name Old well" gives "Old well".
            std::getline(words >> std::ws, trigger.name);
            return !trigger.name.empty();
        }
        if (keyword == "type") {
            return static_cast<bool>(words >> trigger.type) && trigger.type >= 0 && trigger.type <= 2;
        }
        if (keyword == "link") {
            // The module comes first in the text, then the waypoint tag; a line with only one of
            // them is malformed.
            return static_cast<bool>(words >> trigger.linkedToModule >> trigger.linkedTo);
        }
        if (keyword == "script") {
            std::pair<std::string, std::string> script;
            if (!(words >> script.first >> script.second)) {
                return false;
            }
            trigger.scripts.push_back(script);
            return true;
        }
        if (keyword == "faction") {
            return static_cast<bool>(words >> trigger.faction);
        }
        if (keyword == "key") {
            return static_cast<bool>(words >> trigger.keyName);
        }
        if (keyword == "traptype") {
            // A plain >> into a std::uint8_t would read a single character, so "5" would become
            // 53.
            return ReadByte(words, trigger.trapType);
        }
        if (keyword == "point") {
            std::array<float, 3> point{};
            // The corner is added only once all three numbers are read, so no partial corner
            // enters the outline.
            if (!(words >> point[0] >> point[1] >> point[2])) {
                return false;
            }
            trigger.geometry.push_back(point);
            return true;
        }
        // An unknown keyword counts as malformed.
        return false;
    });
}

} // namespace DataTools
