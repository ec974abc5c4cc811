// Builder of placeable templates ("UTP " field files): tests and the demo
// data tool describe a placeable's appearance, tag, name, use and container
// flags, hit points, lock, trap, scripts and the item templates it holds.
// The demo keeps each template as lines of text:
//
//   tag <tag>
//   name <text...>
//   appearance <row of "Placeables">
//   useable <0|1>
//   static <0|1>
//   inventory <0|1>                      ("HasInventory")
//   hp <hit points>
//   hardness <value>
//   plot <0|1>
//   corpse <0|1>                         ("IsCorpse")
//   partyinteract <0|1>                  ("PartyInteract")
//   lock <open DC> <key tag> [required]  (a locked, lockable lock)
//   trap <type> <detect DC> <disarm DC> [reusable]
//   script <field label> <script>        ("OnOpen", "OnHeartbeat" ...)
//   contains <item template>             (once per held item)
//
// Blank lines and lines starting with "#" are skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "datatools/GffBuilder.h"

namespace DataTools {

struct PlaceableTemplate {
    std::string tag{};
    // A language-0 string with no talk-table reference; none when empty.
    std::string name{};
    std::uint32_t appearance = 0;
    // Fields written only when set.
    std::optional<std::uint8_t> useable{};
    std::optional<std::uint8_t> isStatic{};
    std::optional<std::uint8_t> plot{};
    std::optional<std::uint8_t> isCorpse{};
    std::optional<std::uint8_t> partyInteract{};
    std::uint8_t hasInventory = 0;
    std::int16_t hitPoints = 10;
    std::uint8_t hardness = 0;
    std::uint8_t locked = 0;
    std::uint8_t keyRequired = 0;
    std::uint8_t openLockDC = 0;
    std::string keyName{};
    std::uint8_t trapFlag = 0;
    std::uint8_t trapType = 0;
    std::uint8_t trapOneShot = 1;
    std::uint8_t trapDetectDC = 0;
    std::uint8_t disarmDC = 0;
    // (field label, script name).
    std::vector<std::pair<std::string, std::string>> scripts{};
    // Item templates, one "ItemList" entry each.
    std::vector<std::string> contents{};
};

// The template's root struct, for tests that add fields of their own.
GffStruct PlaceableTemplateStruct(const PlaceableTemplate& placeable);
std::string BuildPlaceableTemplate(const PlaceableTemplate& placeable);

// False, with the line's number in the error, for a malformed line.
bool ParsePlaceableText(const std::string& text, PlaceableTemplate& placeable, std::string& error);

} // namespace DataTools
