// The heads-up display's data for the tests and the demo: its layouts by
// screen height ("mipc28x6", "mipc210x7", "ymipc210x7", "mipc212x9",
// "mipc212x10", "mipc216x12" and the "x" phone variant of each), every tag
// the display, its portraits, its action columns and its target box bind,
// a flat picture of its own colour for every fill the display and the
// layouts name, and the strings the display shows.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "datatools/GuiDirectorData.h"
#include "datatools/GuiLayoutBuilder.h"
#include "datatools/TlkBuilder.h"

namespace DataTools {

namespace HudStrings {
inline constexpr std::uint32_t kVitality = 1061;
inline constexpr std::uint32_t kForce = 1060;
inline constexpr std::uint32_t kLevel = 32154;
inline constexpr std::uint32_t kExperience = 48459;
inline constexpr std::uint32_t kMoving = 42476;
inline constexpr std::uint32_t kAttacking = 42477;
inline constexpr std::uint32_t kSneaking = 42478;
inline constexpr std::uint32_t kBusy = 47859;
inline constexpr std::uint32_t kDisabled = 47915;
inline constexpr std::uint32_t kStandingReady = 48208;
inline constexpr std::uint32_t kHoldToLook = 48458;
} // namespace HudStrings

// The layout names, each also written with the "x" of its phone variant.
inline constexpr std::array<const char*, 6> kHudLayoutNames = {"mipc28x6",  "mipc210x7",  "ymipc210x7",
                                                              "mipc212x9", "mipc212x10", "mipc216x12"};

// A layout of the display: a panel of the size, the party's four slots
// down the left edge (slot n's portrait "LBL_CHARn" at (16, 110 n - 6),
// 72 x 96), the menu buttons but the equipment's and the options' across
// the top middle ("BTN_INV" at (258, 8), each 64 x 56, 72 apart), the
// combat bar in the middle above the action columns, the minimap at the top
// right and the action columns and the target's box of
// AddHudActionControls.
GuiPanelLayout HudLayout(std::int32_t width, std::int32_t height);

// Every fill of the display's controls and layouts, each a flat 16 x 16
// picture of its own colour ("ios_lbl_miequ" amber, "ios_quicksave"
// violet, "hud_btn_char" teal, "ios_lbl_miinv" orange ...).
std::vector<FlatPicture> HudPictures();
// The colour of a picture of HudPictures; black for another name.
std::array<std::uint8_t, 3> HudPictureColour(const std::string& name);

void AddHudStrings(TlkFileSpec& spec);
// The layouts (each of its phone variant too) and the pictures into the
// folder; false, with the error, when one cannot be written.
bool WriteHudData(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
