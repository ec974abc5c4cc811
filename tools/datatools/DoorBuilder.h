// Builder of door templates ("UTD " field files): tests and the demo data
// tool describe a door's appearance, tag, name, state, hit points, lock,
// trap, transition and scripts. The demo keeps each template as lines of
// text:
//
//   tag <tag>
//   name <text...>
//   appearance <row of "DoorTypes">      (0, the default, for a generic door)
//   generic <row of "GenericDoors">
//   open <state>                         ("OpenState": 0 closed, 1 or 2 open)
//   hp <hit points>
//   plot <0|1>
//   static <0|1>
//   lock <open DC> <key tag> [required]  (a locked, lockable lock)
//   trap <type> <detect DC> <disarm DC> [reusable]
//   transition <flags> <linked tag> <module> (flags 1 to a door, 2 to a waypoint)
//   destination <text...>                ("TransitionDestination")
//   loadscreen <row>
//   script <field label> <script>        ("OnOpen", "OnClick" ...)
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

struct DoorTemplate {
    std::string tag{};
    // A language-0 string with no talk-table reference; none when empty.
    std::string name{};
    std::uint32_t appearance = 0;
    std::uint8_t genericType = 0;
    std::uint8_t openState = 0;
    std::int16_t hitPoints = 10;
    // Fields written only when set.
    std::optional<std::uint8_t> plot{};
    std::optional<std::uint8_t> isStatic{};
    std::uint8_t locked = 0;
    std::uint8_t keyRequired = 0;
    std::uint8_t openLockDC = 0;
    std::string keyName{};
    std::uint8_t trapFlag = 0;
    std::uint8_t trapType = 0;
    std::uint8_t trapOneShot = 1;
    std::uint8_t trapDetectDC = 0;
    std::uint8_t disarmDC = 0;
    std::uint8_t linkedToFlags = 0;
    std::string linkedTo{};
    std::string linkedToModule{};
    // A language-0 string; none when empty.
    std::string transitionDestination{};
    std::uint16_t loadScreenId = 0;
    // (field label, script name).
    std::vector<std::pair<std::string, std::string>> scripts{};
};

// The template's root struct, for tests that add fields of their own.
GffStruct DoorTemplateStruct(const DoorTemplate& door);
std::string BuildDoorTemplate(const DoorTemplate& door);

// False, with the line's number in the error, for a malformed line.
bool ParseDoorText(const std::string& text, DoorTemplate& door, std::string& error);

} // namespace DataTools
