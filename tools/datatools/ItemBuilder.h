// Builder of item templates ("UTI " field files) and of creature templates
// that carry items: tests and the demo data tool describe an item's base
// item, tag, name, stack, charges, properties and, for a container, the
// templates it holds. The demo keeps each template as lines of text:
//
//   base <base item index>
//   tag <tag>
//   template <resref>                    (TemplateResRef, the template's own name)
//   name <text...>
//   description <text...>                (the identified description)
//   stack <size>
//   charges <count>
//   cost <added cost>
//   property <kind> <cost value> [<subtype> [<upgrade bit>]]
//   contains <template>                  (once per held item)
//   new                                  (the item is marked new)
//   plot                                 (a plot item)
//
// A creature's lines are "tag <tag>", "carries <template>",
// "script <field> <script>" (an event script such as "ScriptHeartbeat"),
// "conversation <dialog>" (the conversation it owns), "faction <id>" and
// "equips <slot bit> <template>" (worn in that slot), and for its
// statistics:
//
//   first <text...>  /  last <text...>   (first and last name)
//   pc <0 or 1>
//   race <row>  /  gender <0-4>  /  appearance <row>  /  portrait <row>
//   abilities <Str> <Dex> <Con> <Int> <Wis> <Cha>
//   class <class id> <level>             (once per class slot)
//   level <class id> <hit die>           (once per level held, in order)
//   hitpoints <base> [<current>]
//   forcepoints <base>
//   goodevil <0-100>  /  experience <points>
//   feat <feat id>                       (once per feat)
//   perception <"Ranges" row>
//   faction <faction id>
//
// Blank lines and lines starting with "#" are skipped.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datatools/GffBuilder.h"

namespace DataTools {

struct ItemPropertySpec {
    std::uint16_t kind = 0;
    std::uint16_t costValue = 0;
    std::uint16_t subtype = 0;
    // Written only when set: the cost table the property names, its first
    // parameter's value (a damage type) and the upgrade bit that makes it
    // active (none: always active).
    std::optional<std::uint8_t> costTable{};
    std::optional<std::uint8_t> param1Value{};
    std::optional<std::uint8_t> upgradeType{};
};

struct ItemTemplate {
    std::int32_t baseItem = 0;
    std::string tag{};
    // "TemplateResRef", at most 16 characters; not written when empty.
    std::string templateResRef{};
    // A language-0 string with no talk-table reference; none when empty.
    std::string name{};
    // The identified description, a language-0 string; none when empty.
    std::string description{};
    std::uint16_t stackSize = 1;
    std::uint8_t charges = 0;
    std::vector<ItemPropertySpec> properties{};
    // The upgrades installed, a bit each; not written when unset.
    std::optional<std::uint32_t> upgrades{};
    // "AddCost", what the item is worth beyond its base item; not written
    // when unset.
    std::optional<std::uint32_t> addCost{};
    // The templates a container holds, one "ItemList" entry each.
    std::vector<std::string> contents{};
    // "NewItem" and "Plot", written only when set.
    bool newItem = false;
    bool plot = false;
};

struct CreatureClassSpec {
    std::int32_t classId = 0;
    std::int16_t level = 1;
};

// The record of one level held: the class it went to and the hit points
// its roll gave.
struct CreatureLevelSpec {
    std::uint8_t classId = 0;
    std::uint8_t hitDie = 0;
};

// The statistics' fields a creature template carries; a field left unset
// is not written.
struct CreatureStatisticsSpec {
    std::string firstName{};
    std::string lastName{};
    std::optional<std::uint8_t> isPC{};
    std::optional<std::uint8_t> race{};
    std::optional<std::uint8_t> gender{};
    std::optional<std::uint16_t> appearance{};
    std::optional<std::uint16_t> portraitId{};
    // Str, Dex, Con, Int, Wis, Cha.
    std::optional<std::array<std::uint8_t, 6>> abilities{};
    std::vector<CreatureClassSpec> classes{};
    std::vector<CreatureLevelSpec> levels{};
    std::optional<std::int16_t> hitPoints{};
    std::optional<std::int16_t> currentHitPoints{};
    std::optional<std::int16_t> forcePoints{};
    std::optional<std::uint8_t> goodEvil{};
    std::optional<std::uint32_t> experience{};
    // Credits carried.
    std::optional<std::uint32_t> gold{};
    std::vector<std::uint16_t> feats{};
    // The "Ranges" row of its perception; 11 takes the appearance's.
    std::optional<std::uint8_t> perceptionRange{};
    std::optional<std::uint16_t> faction{};
};

struct CreatureScript {
    std::string field{};
    std::string script{};
};

// An item template worn in an equipment slot (a single-bit slot value).
struct CreatureEquippedItem {
    std::uint32_t slot = 0;
    std::string item{};
};

struct CreatureItems {
    std::string tag{};
    std::vector<std::string> items{};
    std::vector<CreatureEquippedItem> equipped{};
    // The faction it joins; unset keeps the reader's.
    std::optional<std::uint16_t> faction{};
    // Its event scripts, by field ("ScriptHeartbeat", "ScriptSpawn", ...).
    std::vector<CreatureScript> scripts{};
    CreatureStatisticsSpec statistics{};
    // The "DLG " it owns; not written when empty.
    std::string conversation{};
};

// Appends the set statistics fields to a creature's root struct.
void AddCreatureStatistics(GffStruct& root, const CreatureStatisticsSpec& statistics);

// The item's root struct, for tests that add fields of their own.
GffStruct ItemTemplateStruct(const ItemTemplate& item);
std::string BuildItemTemplate(const ItemTemplate& item);
// A creature template ("UTC ") with its tag, its scripts, its conversation,
// its faction, an "Equip_ItemList" entry (struct id the slot) naming each worn template and
// an "ItemList" entry naming each carried template.
std::string BuildCreatureItemsTemplate(const CreatureItems& creature);

// False, with the line's number in the error, for a malformed line.
bool ParseItemText(const std::string& text, ItemTemplate& item, std::string& error);
bool ParseCreatureItemsText(const std::string& text, CreatureItems& creature, std::string& error);

} // namespace DataTools
