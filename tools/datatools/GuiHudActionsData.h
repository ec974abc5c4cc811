// The heads-up display's action controls for the tests and the demo: the
// six own action columns ("ACTION"), the target's box with its name, health
// bar and three target columns ("TARGET"), the pictures they show and the
// refusal texts. The display's layouts take them in with the rest of their
// controls.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "datatools/GuiLayoutBuilder.h"
#include "datatools/TlkBuilder.h"

namespace DataTools {

namespace HudActionStrings {
// The refusal texts of reasons 1-6 and the message line's default.
inline constexpr std::uint32_t kRefusals[6] = {38613, 38614, 38615, 42422, 42498, 47936};
inline constexpr std::uint32_t kCombatMessage = 48208;
} // namespace HudActionStrings

// Where the controls stand in the 1024 x 768 frame: own column n's frame at
// (kOwnColumnLeft + n * kOwnColumnPitch, kOwnColumnTop), kOwnColumnSize
// square, its icon inset by kIconInset; the target's name at (0, 0) of the
// box, kTargetBoxWidth wide, the health bar below it and the target columns
// kTargetColumnPitch apart below that.
inline constexpr std::int32_t kOwnColumnLeft = 600;
inline constexpr std::int32_t kOwnColumnTop = 672;
inline constexpr std::int32_t kOwnColumnPitch = 100;
inline constexpr std::int32_t kOwnColumnSize = 80;
inline constexpr std::int32_t kIconInset = 8;
inline constexpr std::int32_t kTargetBoxWidth = 200;
inline constexpr std::int32_t kTargetNameHeight = 20;
inline constexpr std::int32_t kTargetHealthTop = 24;
inline constexpr std::int32_t kTargetHealthHeight = 10;
inline constexpr std::int32_t kTargetColumnTop = 40;
inline constexpr std::int32_t kTargetColumnPitch = 68;
inline constexpr std::int32_t kTargetColumnSize = 64;

// A picture of one colour the controls name, with its colour.
struct HudActionPicture {
    const char* name;
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};
const std::vector<HudActionPicture>& HudActionPictures();

// Appends the controls, their IDs from firstId on, to a layout.
void AddHudActionControls(GuiPanelLayout& layout, std::int32_t firstId);
// A layout of the action controls alone over a 1024 x 768 panel.
GuiPanelLayout HudActionLayout();
// Adds the strings above to a talk table.
void AddHudActionStrings(TlkFileSpec& spec);
// Writes the pictures as flat TGAs into the folder; false, with the
// error, when one cannot be written.
bool WriteHudActionPictures(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
