/*
 * Turns a door's text lines into a DoorTemplate, and a DoorTemplate into the bytes of a field
 * file. ParseDoorText hands each statement to ParseStatement, which sets the matching members;
 * BuildDoorTemplate serialises what DoorTemplateStruct makes of them. Members no line mentions
 * keep the defaults of DoorTemplate.
 */
#include "datatools/DoorBuilder.h"

#include <sstream>

#include "datatools/TextStatements.h"

namespace DataTools {

namespace {

// Returns false for an unknown keyword or unreadable arguments. Values go straight into door, so a
// refused line may already have changed it, and a repeated statement other than "script" replaces
// the earlier value.
bool ParseStatement(const std::string& keyword, std::istringstream& words, DoorTemplate& door)
{
    if (keyword == "tag") {
        return static_cast<bool>(words >> door.tag);
    }
    if (keyword == "name") {
        // Takes the rest of the line so that a name may hold spaces; std::ws drops the blanks
        // after the keyword, which would otherwise become part of the name.
        std::getline(words >> std::ws, door.name);
        return !door.name.empty();
    }
    if (keyword == "appearance") {
        return static_cast<bool>(words >> door.appearance);
    }
    if (keyword == "generic") {
        // A plain extraction into a std::uint8_t would read one character, so "generic 5" would
        // store 53, the code of the digit.
        return ReadByte(words, door.genericType);
    }
    if (keyword == "open") {
        return ReadByte(words, door.openState);
    }
    if (keyword == "hp") {
        // The stream checks the range of the 16-bit member itself: "hp 40000" fails to extract and
        // the line is refused.
        return static_cast<bool>(words >> door.hitPoints);
    }
    if (keyword == "plot") {
        return ReadFlag(words, door.plot);
    }
    if (keyword == "static") {
        return ReadFlag(words, door.isStatic);
    }
    if (keyword == "lock") {
        return ReadLockStatement(words, door.openLockDC, door.keyName, door.locked, door.keyRequired);
    }
    if (keyword == "trap") {
        return ReadTrapStatement(words, door.trapType, door.trapDetectDC, door.disarmDC, door.trapFlag,
                                 door.trapOneShot);
    }
    if (keyword == "transition") {
        return ReadByte(words, door.linkedToFlags) && static_cast<bool>(words >> door.linkedTo >> door.linkedToModule);
    }
    if (keyword == "destination") {
        std::getline(words >> std::ws, door.transitionDestination);
        return !door.transitionDestination.empty();
    }
    if (keyword == "loadscreen") {
        return static_cast<bool>(words >> door.loadScreenId);
    }
    if (keyword == "script") {
        std::string label;
        std::string script;
        if (!(words >> label >> script)) {
            return false;
        }
        // The label becomes the field's name as written, with no list of known labels, and each
        // line adds one more pair.
        door.scripts.emplace_back(label, script);
        return true;
    }
    return false;
}

} // namespace

GffStruct DoorTemplateStruct(const DoorTemplate& door)
{
    GffStruct root;
    auto add = [&root](GffField field) { root.fields.push_back(std::move(field)); };
    add(GffField::Text("Tag", door.tag));
    if (!door.name.empty()) {
        add(GffField::LocText("LocName", 0xFFFFFFFF, {{0, door.name}}));
    }
    add(GffField::UInt32("Appearance", door.appearance));
    add(GffField::UInt8("GenericType", door.genericType));
    add(GffField::UInt8("OpenState", door.openState));
    // An unset flag leaves the field out, while a flag set to 0 writes it as 0.
    if (door.plot) {
        add(GffField::UInt8("Plot", *door.plot));
    }
    if (door.isStatic) {
        add(GffField::UInt8("Static", *door.isStatic));
    }
    add(GffField::Int16("HP", door.hitPoints));
    // Both hit point fields come from one member, so the door starts undamaged: the default of 10
    // writes 10 twice.
    add(GffField::Int16("CurrentHP", door.hitPoints));
    add(GffField::UInt8("Locked", door.locked));
    // A door that starts locked is also lockable, and one that starts unlocked is not, since one
    // member feeds both fields.
    add(GffField::UInt8("Lockable", door.locked));
    add(GffField::UInt8("KeyRequired", door.keyRequired));
    add(GffField::UInt8("OpenLockDC", door.openLockDC));
    add(GffField::Text("KeyName", door.keyName));
    add(GffField::UInt8("TrapFlag", door.trapFlag));
    add(GffField::UInt8("TrapType", door.trapType));
    add(GffField::UInt8("TrapOneShot", door.trapOneShot));
    add(GffField::UInt8("TrapDetectDC", door.trapDetectDC));
    add(GffField::UInt8("DisarmDC", door.disarmDC));
    add(GffField::UInt8("LinkedToFlags", door.linkedToFlags));
    add(GffField::Text("LinkedTo", door.linkedTo));
    add(GffField::ResName("LinkedToModule", door.linkedToModule));
    if (!door.transitionDestination.empty()) {
        add(GffField::LocText("TransitionDestination", 0xFFFFFFFF, {{0, door.transitionDestination}}));
    }
    add(GffField::UInt16("LoadScreenID", door.loadScreenId));
    for (const auto& [label, script] : door.scripts) {
        add(GffField::ResName(label, script));
    }
    return root;
}

std::string BuildDoorTemplate(const DoorTemplate& door)
{
    return BuildGff("UTD ", DoorTemplateStruct(door));
}

bool ParseDoorText(const std::string& text, DoorTemplate& door, std::string& error)
{
    return ForEachStatement(text, error, [&door](const std::string& keyword, std::istringstream& words) {
        return ParseStatement(keyword, words, door);
    });
}

} // namespace DataTools
