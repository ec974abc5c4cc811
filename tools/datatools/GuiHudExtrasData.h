// The pictures of the heads-up display's extras, invented for this
// project's demo and tests: the help tour's pages ("ios_help_1" to
// "ios_help_4x", framed slate cards, each its own fill), the tutorial pages
// and their hint, the gamepad menu's background, rows and party frames, and
// the reticles and arrows (rings and wedges on a clear ground).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace DataTools {

struct HudExtrasPicture {
    std::string name;
    std::string tga;
};
std::vector<HudExtrasPicture> HudExtrasPictures();
// The fill colour the program tests read back of a help page, a menu row or
// the menu's background; black for another name.
std::array<std::uint8_t, 3> HudExtrasColour(const std::string& name);
// The help pages' size.
inline constexpr std::uint16_t kHelpPageWidth = 480;
inline constexpr std::uint16_t kHelpPageHeight = 300;

bool WriteHudExtrasData(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
