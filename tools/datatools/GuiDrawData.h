// The GUI's drawing test data: flat-coloured pictures for borders and
// images, the bitmap fonts the GUI texts name ("dialogfont16x16" with its
// small and large size letters, and the console's font), and a talk table
// of help texts and key names with the one string whose "CTRL" reads "CMD".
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

} // namespace DataTools
