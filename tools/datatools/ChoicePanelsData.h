// The feat and power choices' data for the tests and the demo: their
// layouts "FTCHRGEN" and "pwrlvlup" (a 1024 x 768 page with the flow rows'
// list at the left, the picks left, the current entry's name and its
// description at the right, and accept, recommended, select and back along
// the foot) and the strings the two choices show.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "datatools/GuiLayoutBuilder.h"
#include "datatools/TlkBuilder.h"

namespace DataTools {

namespace ChoiceStrings {
inline constexpr std::uint32_t kBonusFeats = 1316;
inline constexpr std::uint32_t kAdd = 38455;
inline constexpr std::uint32_t kRemove = 38456;
inline constexpr std::uint32_t kOwnedFeat = 42182;
inline constexpr std::uint32_t kGrantedFeat = 42183;
inline constexpr std::uint32_t kFeatOutOfReach = 42184;
inline constexpr std::uint32_t kKnownPower = 42185;
inline constexpr std::uint32_t kPowerOutOfReach = 42186;
inline constexpr std::uint32_t kPlayerOnlyPower = 42470;
inline constexpr std::uint32_t kNoPowerPickLeft = 42529;
inline constexpr std::uint32_t kNoFeatPickLeft = 42530;
inline constexpr std::uint32_t kPowerPicksLeft = 48210;
inline constexpr std::uint32_t kFeatPicksLeft = 48215;
} // namespace ChoiceStrings

// Where the flow list lies, for tests that click its rows: rows of 242 x 40
// from (kFlowLeft, kFlowTop).
inline constexpr std::int32_t kFlowLeft = 40;
inline constexpr std::int32_t kFlowTop = 110;

GuiPanelLayout FeatsLayout();
GuiPanelLayout PowersLayout();
// Adds the strings above to a talk table, growing it as needed.
void AddChoiceStrings(TlkFileSpec& spec);
// Writes "ftchrgen.gui" and "pwrlvlup.gui" into the folder; false, with the
// error, when it cannot.
bool WriteChoiceLayouts(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
