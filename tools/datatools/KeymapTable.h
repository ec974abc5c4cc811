// The "keymap" rule table a game's data holds: one row per key action,
// "Action200" to "Action265" and the axis pairs "Action280A"/"B" to
// "Action286A"/"B", with the default control of each language column
// ("Language0", the fallback, and "Language3"), whether the action is
// disabled, its kind, the input classes it is live in, its repeat and its
// scale. The controls are invented for this project's demo: the walking keys
// on W, A, S and D (the keypad in language 3), the menu pages on letters,
// the camera targets on Q and E.
#pragma once

#include "datatools/TwoDABuilder.h"

namespace DataTools {

TwoDATable KeymapTable();

} // namespace DataTools
