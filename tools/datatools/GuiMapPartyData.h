// The area map page's and the party selection's data for the tests and the
// demo: the layouts "map" and "partyselection", the pictures the map hider
// draws ("blackdot" a soft black dot, "mm_barrow" a bright green arrow, "lbl_mapcircle"
// orange, "whitetarget" white), the picture of an area without a map and
// the companions' large portraits ("po_f93" and its dark form "po_f93e",
// "po_m93").
#pragma once

#include <filesystem>
#include <string>

#include "datatools/GuiLayoutBuilder.h"

namespace DataTools {

// The map page: LBL_Map at (60, 80), 704 x 256, so that its viewport (the
// label moved by 132, 77 and 264 narrower) is the 440 x 256 map at
// (192, 157); BTN_PRTYSLCT (40, 640), BTN_RETURN (260, 640), BTN_EXIT
// (480, 640), each 200 x 40; BTN_UP (700, 440) and BTN_DOWN (780, 440),
// 60 x 40.
GuiPanelLayout MapLayout();
// The party selection: entry n (BTN_NPC%d) a 110 x 110 frame at
// (60 + 130 (n % 3), 110 + 130 (n / 3)), its portrait and not-available
// labels 100 x 100 inside it; BTN_DONE (60, 640), BTN_BACK (280, 640),
// BTN_ACCEPT (500, 640), each 200 x 44.
GuiPanelLayout PartySelectionLayout();
// The bright green of the player's arrow.
inline constexpr unsigned char kArrowRed = 40;
inline constexpr unsigned char kArrowGreen = 250;
inline constexpr unsigned char kArrowBlue = 60;
// The fog's dot ("blackdot"): a 16 x 16 black picture, opaque within a
// quarter of its side from its centre, fading out to none at half its side.
std::string BuildFogDot();
// Both layouts and the pictures into the folder; false, with the error,
// when one cannot be written.
bool WriteMapPartyData(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
