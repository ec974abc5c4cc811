/*
 * Turns placeable descriptions into "UTP " field files. The text path feeds each statement to
 * ParseStatement, which fills a PlaceableTemplate; the build path turns that struct into a GFF
 * struct and then into file bytes. The two meet only in PlaceableTemplate, so a new setting needs
 * a member, a keyword and a field here.
 */
#include "datatools/PlaceableBuilder.h"

#include <sstream>

#include "datatools/TextStatements.h"

namespace DataTools {

namespace {

// Expects the keyword to be off the stream already and reads the values after it. An unknown
// keyword or a missing value gives false.
bool ParseStatement(const std::string& keyword, std::istringstream& words, PlaceableTemplate& placeable)
{
    std::optional<std::uint8_t> flag;
    if (keyword == "tag") {
        return static_cast<bool>(words >> placeable.tag);
    }
    if (keyword == "name") {
        // The name is the rest of the line, inner spaces included; std::ws drops the blanks before
        // it.
        std::getline(words >> std::ws, placeable.name);
        return !placeable.name.empty();
    }
    if (keyword == "appearance") {
        return static_cast<bool>(words >> placeable.appearance);
    }
    if (keyword == "useable") {
        return ReadFlag(words, placeable.useable);
    }
    if (keyword == "static") {
        return ReadFlag(words, placeable.isStatic);
    }
    if (keyword == "plot") {
        return ReadFlag(words, placeable.plot);
    }
    if (keyword == "corpse") {
        return ReadFlag(words, placeable.isCorpse);
    }
    if (keyword == "partyinteract") {
        return ReadFlag(words, placeable.partyInteract);
    }
    if (keyword == "inventory") {
        // The container flag is a plain byte while ReadFlag fills an optional, so it goes through
        // a local. The comma expression stores it and yields true, and runs only after a
        // successful read.
        return ReadFlag(words, flag) && (placeable.hasInventory = *flag, true);
    }
    if (keyword == "hp") {
        return static_cast<bool>(words >> placeable.hitPoints);
    }
    if (keyword == "hardness") {
        return ReadByte(words, placeable.hardness);
    }
    if (keyword == "lock") {
        return ReadLockStatement(words, placeable.openLockDC, placeable.keyName, placeable.locked,
                                 placeable.keyRequired);
    }
    if (keyword == "trap") {
        return ReadTrapStatement(words, placeable.trapType, placeable.trapDetectDC, placeable.disarmDC,
                                 placeable.trapFlag, placeable.trapOneShot);
    }
    if (keyword == "script") {
        std::string label;
        std::string script;
        if (!(words >> label >> script)) {
            return false;
        }
        // Labels are not compared, so a label given twice becomes two fields.
        placeable.scripts.emplace_back(label, script);
        return true;
    }
    if (keyword == "contains") {
        std::string item;
        if (!(words >> item)) {
            return false;
        }
        placeable.contents.push_back(item);
        return true;
    }
    return false;
}

} // namespace

// Optional members left unset produce no field, which keeps "absent" apart from 0. The plain
// members are written even at their defaults.
GffStruct PlaceableTemplateStruct(const PlaceableTemplate& placeable)
{
    GffStruct root;
    auto add = [&root](GffField field) { root.fields.push_back(std::move(field)); };
    add(GffField::Text("Tag", placeable.tag));
    if (!placeable.name.empty()) {
        add(GffField::LocText("LocName", 0xFFFFFFFF, {{0, placeable.name}}));
    }
    add(GffField::UInt32("Appearance", placeable.appearance));
    if (placeable.useable) {
        add(GffField::UInt8("Useable", *placeable.useable));
    }
    if (placeable.isStatic) {
        add(GffField::UInt8("Static", *placeable.isStatic));
    }
    if (placeable.plot) {
        add(GffField::UInt8("Plot", *placeable.plot));
    }
    if (placeable.isCorpse) {
        add(GffField::UInt8("IsCorpse", *placeable.isCorpse));
    }
    if (placeable.partyInteract) {
        add(GffField::UInt8("PartyInteract", *placeable.partyInteract));
    }
    add(GffField::UInt8("HasInventory", placeable.hasInventory));
    add(GffField::Int16("HP", placeable.hitPoints));
    // One value fills both fields: "hp 10" gives 10 hit points and 10 current ones.
    add(GffField::Int16("CurrentHP", placeable.hitPoints));
    add(GffField::UInt8("Hardness", placeable.hardness));
    add(GffField::UInt8("Locked", placeable.locked));
    // Follows the locked flag, so an unlocked placeable is written as not lockable too.
    add(GffField::UInt8("Lockable", placeable.locked));
    add(GffField::UInt8("KeyRequired", placeable.keyRequired));
    add(GffField::UInt8("OpenLockDC", placeable.openLockDC));
    add(GffField::Text("KeyName", placeable.keyName));
    add(GffField::UInt8("TrapFlag", placeable.trapFlag));
    add(GffField::UInt8("TrapType", placeable.trapType));
    add(GffField::UInt8("TrapOneShot", placeable.trapOneShot));
    // These two are fixed at 1, with or without a trap, and no keyword changes them.
    add(GffField::UInt8("TrapDetectable", 1));
    add(GffField::UInt8("TrapDisarmable", 1));
    add(GffField::UInt8("TrapDetectDC", placeable.trapDetectDC));
    add(GffField::UInt8("DisarmDC", placeable.disarmDC));
    for (const auto& [label, script] : placeable.scripts) {
        add(GffField::ResName(label, script));
    }
    // Depends on the contents alone. The container flag is not derived from them, so a text with
    // "contains" lines needs its own "inventory 1".
    if (!placeable.contents.empty()) {
        std::vector<GffStruct> entries;
        for (std::size_t index = 0; index < placeable.contents.size(); ++index) {
            // The entry's struct id is its position: two items get 0 and 1.
            entries.push_back(GffStruct{static_cast<std::uint32_t>(index),
                                        {GffField::ResName("InventoryRes", placeable.contents[index])}});
        }
        add(GffField::List("ItemList", std::move(entries)));
    }
    return root;
}

std::string BuildPlaceableTemplate(const PlaceableTemplate& placeable)
{
    return BuildGff("UTP ", PlaceableTemplateStruct(placeable));
}

// The template is not reset first: values the text doesn't mention keep what the caller passed in.
bool ParsePlaceableText(const std::string& text, PlaceableTemplate& placeable, std::string& error)
{
    return ForEachStatement(text, error, [&placeable](const std::string& keyword, std::istringstream& words) {
        return ParseStatement(keyword, words, placeable);
    });
}

} // namespace DataTools
