// The GUI's drawing test data: flat-coloured pictures for borders and
// images, the bitmap fonts the GUI texts name ("dialogfont16x16" with its
// small and large size letters, and the console's font), and a talk table
// of help texts and key names with the one string whose "CTRL" reads "CMD";
// and the tooltip panel's layouts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datatools/TextureFileBuilder.h"
#include "datatools/TlkBuilder.h"
#include "datatools/TwoDABuilder.h"

namespace DataTools {

// A 24-bit uncompressed TGA of one colour.
std::string BuildFlatTga(std::uint16_t width, std::uint16_t height, std::uint8_t red, std::uint8_t green,
                         std::uint8_t blue);

// Texture information that keeps a GUI picture's texels sharp: no
// filtering, no mip levels.
std::string SharpGuiTxi();

struct GuiFont {
    const char* name;
    BitmapFont font;
};

// "dialogfont16x16a" (small: 8 x 12 glyphs), "dialogfont16x16b" (large:
// 8 x 16) and "fnt_console" (8 x 14), all in cells of 16 pixels.
const std::vector<GuiFont>& GuiFonts();

namespace GuiStrings {
// Its text holds "CTRL" twice.
inline constexpr std::uint32_t kCommandKey = 48014;
// Also holds "CTRL", which stays.
inline constexpr std::uint32_t kOtherCtrl = 48015;
inline constexpr std::uint32_t kHelpText = 48016;
// The name of the key in row 0 of "BindableKeys".
inline constexpr std::uint32_t kKeyName = 48017;
} // namespace GuiStrings

// The GUI strings above, every other reference absent.
TlkFileSpec GuiTalkTable();
// "BindableKeys": column "KeyNameStrRef", row 0 naming GuiStrings::kKeyName.
TwoDATable GuiBindableKeys();

// The tooltip panel's layouts, one per screen size: a panel over the whole
// screen holding the label "tooltip", filled with kTooltipFill, its text 4
// pixels in, in the normal text colour.
inline constexpr const char* kTooltipFill = "gui_tooltip";
struct TooltipLayout {
    std::string name;
    std::int32_t width = 0;
    std::int32_t height = 0;
};
// "tooltip8X6" (800 x 600) to "tooltip16X12" (1600 x 1200).
const std::vector<TooltipLayout>& TooltipLayouts();
std::string BuildTooltipLayout(const TooltipLayout& layout);
// Reads lines "<name> <width> <height>"; blank lines and lines starting ';'
// are skipped. False, with the fault in error, for a line without a name
// and two sizes from 1 to 65535.
bool ParseTooltipLayouts(const std::string& text, std::vector<TooltipLayout>& layouts, std::string& error);

} // namespace DataTools
