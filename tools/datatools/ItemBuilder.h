// Builder of item templates ("UTI " field files) and of creature templates
// that carry items: tests and the demo data tool describe an item's base
// item, tag, name, stack, charges, properties and, for a container, the
// templates it holds. The demo keeps each template as lines of text:
//
//   base <base item index>
//   tag <tag>
//   name <text...>
//   stack <size>
//   charges <count>
//   property <kind> <cost value> [<subtype>]
//   contains <template>                  (once per held item)
//
// A creature's lines are "tag <tag>" and "carries <template>". Blank lines
// and lines starting with "#" are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datatools/GffBuilder.h"

namespace DataTools {

struct ItemPropertySpec {
    std::uint16_t kind = 0;
    std::uint16_t costValue = 0;
    std::uint16_t subtype = 0;
};

struct ItemTemplate {
    std::int32_t baseItem = 0;
    std::string tag{};
    // A language-0 string with no talk-table reference; none when empty.
    std::string name{};
    std::uint16_t stackSize = 1;
    std::uint8_t charges = 0;
    std::vector<ItemPropertySpec> properties{};
    // The templates a container holds, one "ItemList" entry each.
    std::vector<std::string> contents{};
};

struct CreatureItems {
    std::string tag{};
    std::vector<std::string> items{};
};

// The item's root struct, for tests that add fields of their own.
GffStruct ItemTemplateStruct(const ItemTemplate& item);
std::string BuildItemTemplate(const ItemTemplate& item);
// A creature template ("UTC ") with its tag and an "ItemList" entry naming
// each carried template.
std::string BuildCreatureItemsTemplate(const CreatureItems& creature);

// False, with the line's number in the error, for a malformed line.
bool ParseItemText(const std::string& text, ItemTemplate& item, std::string& error);
bool ParseCreatureItemsText(const std::string& text, CreatureItems& creature, std::string& error);

} // namespace DataTools
