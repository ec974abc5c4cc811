// The GUI director's own data, for the tests and the demo: the "guisounds"
// table of short clicks, the pointer cursor's model "gui_mouse" with flat
// pictures for every cursor picture it takes, the mini-game pause icons and
// the edit box's keyboard backing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "datatools/BinaryModelWriter.h"
#include "datatools/TwoDABuilder.h"

namespace DataTools {

namespace GuiDirectorData {
// Rows of the table; the one row without a sound.
inline constexpr int kSoundRows = 15;
inline constexpr int kSilentRow = 9;
// The cursor's side in pixels: its tip at the pointer, it reaches right
// and down.
inline constexpr int kCursorPixels = 12;
} // namespace GuiDirectorData

// "guisounds": column "SoundResRef", row r naming "gui_click<r>" (two
// digits), but the silent row; `rows` rows in all.
TwoDATable GuiSoundsTable(int rows = GuiDirectorData::kSoundRows);
// The click of a row: a 60 ms tone whose loudness grows with the row
// (amplitude 0.04 x (row + 1)), so that a test tells the rows apart.
double GuiClickAmplitude(int row);
std::string BuildGuiClick(int row);
std::string GuiClickName(int row);

// "gui_mouse": a flat square of kCursorPixels (one scene unit is 100
// pixels) facing +z, its top-left corner at the origin, textured
// "gui_mp_defaultu"; "center" moves it to sit centred on the origin,
// "default" back.
ModelSpec GuiMouseModel();

struct FlatPicture {
    std::string name;
    std::uint16_t width = 8;
    std::uint16_t height = 8;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};
// Every cursor picture the director names, each its own flat colour
// ("gui_mp_defaultu" magenta, "gui_mp_walkd" cyan), the pause icons
// "i_pause" (orange) and "i_pause3" (yellow), 64 x 64, and the backing of an
// edit box over the on-screen keyboard, "ios_edit_box" (steel blue).
std::vector<FlatPicture> GuiDirectorPictures();
// Writes each picture as "<name>.tga" into the folder.
bool WriteFlatPictures(const std::filesystem::path& folder, const std::vector<FlatPicture>& pictures,
                       std::string* error);

// All of it by file name: "guisounds.2da", the clicks "gui_clickNN.wav",
// "gui_mouse.mdl" and ".mdx", and the pictures as TGAs.
std::vector<std::pair<std::string, std::string>> GuiDirectorFiles();
// Writes those files into the folder.
bool WriteGuiDirectorData(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
