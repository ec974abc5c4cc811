// The "keymap" rule table a game's data holds: one row per key action,
// "Action200" to "Action265" and the axis pairs "Action280A"/"B" to
// "Action286A"/"B", with the default control of each language column
// ("Language0", the fallback, and "Language3"), whether the action is
// disabled, its kind, the input classes it is live in, its repeat and its
// scale. The controls are invented for this project's demo: the walking keys
// on W, A, S and D (the keypad in language 3), the menu pages on letters,
// the camera targets on Q and E. The named actions are listed in the key
// mapping screen ("ReMappable"), the menu's back key locked ("ForceDisplay"),
// in table order ("SortPos"), on the movement page (the walking axes), the
// mini-game's (its steering and fire) or the game's.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "datatools/TwoDABuilder.h"

namespace DataTools {

// The action names' strings: single rows from the first on by action,
// pair rows after them, A then B; each description this far on.
inline constexpr std::uint32_t kKeymapFirstNameStrRef = 50100;
inline constexpr std::uint32_t kKeymapFirstPairNameStrRef = 50180;
inline constexpr std::uint32_t kKeymapDescriptionOffset = 100;

TwoDATable KeymapTable();
// The row's "ActionStrRef".
std::uint32_t KeymapActionStrRef(const std::string& label);
// The action names and descriptions by string reference.
std::map<std::uint32_t, std::string> KeymapStrings();

} // namespace DataTools
