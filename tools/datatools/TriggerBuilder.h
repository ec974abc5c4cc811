// Builder of trigger templates ("UTT " field files): a tag, a name, a kind
// (plain, transition or trap), the transition's destination, the scripts,
// the trap's faction and key, and the outline ("Geometry") relative to the
// trigger's position. The same struct stands as an entry of an instance
// file's "TriggerList". The demo keeps each template as lines of text:
//
//   tag <tag>
//   name <text...>
//   type <0 plain, 1 transition, 2 trap>
//   link <module> <waypoint tag>
//   script <field label> <script>     ("ScriptOnEnter", "OnTrapTriggered" ...)
//   faction <faction>
//   key <tag>
//   traptype <row of the "Traps" table>
//   point <x> <y> <z>                  (one outline corner, in order)
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "datatools/GffBuilder.h"

namespace DataTools {

struct TriggerTemplate {
    std::string tag{};
    std::string name{};
    std::int32_t type = 0;
    std::string linkedTo{};
    std::string linkedToModule{};
    std::vector<std::pair<std::string, std::string>> scripts{};
    std::uint32_t faction = 0;
    std::string keyName{};
    std::uint8_t autoRemoveKey = 0;
    std::uint8_t trapOneShot = 1;
    std::uint8_t trapType = 255;
    // Written only when set: a template places nothing, an entry does.
    bool hasPosition = false;
    float position[3] = {0.0f, 0.0f, 0.0f};
    std::vector<std::array<float, 3>> geometry{};
};

GffStruct TriggerTemplateStruct(const TriggerTemplate& trigger, std::uint32_t structId = GffLayout::kRootStructId);
std::string BuildTriggerTemplate(const TriggerTemplate& trigger);

// False, with the line's number in the error, for a malformed line.
bool ParseTriggerText(const std::string& text, TriggerTemplate& trigger, std::string& error);

} // namespace DataTools
