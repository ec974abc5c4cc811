/*
 * Makes the director's sounds, cursor model and pictures in memory, then writes them out.
 * GuiDirectorFiles gathers everything as pairs of file name and bytes, and WriteGuiDirectorData
 * saves those pairs in order. GuiClickName links the table to the sound files, and the entries of
 * kGuiCursorTextures link the model to its pictures. WriteFlatPictures is a separate way out for
 * picture lists alone.
 */
#include "datatools/GuiDirectorData.h"

#include <cstdio>

#include "datatools/DataFolder.h"
#include "datatools/GuiDrawData.h"
#include "datatools/WaveBuilder.h"
#include "gui/GuiCursorTextures.h"

namespace DataTools {

namespace {

// 1323 frames last 60 ms at 22050 frames a second.
constexpr std::uint32_t kClickFrames = 1323;
constexpr double kClickAmplitudeStep = 0.04;
// 12 pixels make 0.12 units. The float divisor matters: 12 / 100 in integers would be 0 and the
// square would vanish.
constexpr float kCursorUnits = GuiDirectorData::kCursorPixels / 100.0f;
constexpr std::uint16_t kPauseIconSide = 64;

ModelNodeSpec CursorSquare()
{
    ModelNodeSpec mesh;
    mesh.type = kModelNodeTriMesh;
    mesh.name = "gui_mouse_arrow";
    mesh.texture0 = kGuiCursorTextures[1];
    mesh.diffuse = {1.0f, 1.0f, 1.0f};
    mesh.ambient = {1.0f, 1.0f, 1.0f};
    // The corners run from top left down, right and up again, and y is negative because the square
    // hangs below the origin. The uvs follow the same order, with v 1 at the top edge.
    const float corners[4][2] = {{0.0f, 0.0f}, {0.0f, -kCursorUnits}, {kCursorUnits, -kCursorUnits}, {kCursorUnits, 0.0f}};
    const float uvs[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    for (int corner = 0; corner < 4; ++corner) {
        ModelVertex vertex;
        vertex.position = {corners[corner][0], corners[corner][1], 0.0f};
        vertex.uv = {uvs[corner][0], uvs[corner][1]};
        mesh.vertices.push_back(vertex);
    }
    // Both turn counter-clockwise seen from +z, where the camera looks from.
    mesh.faces = {{0, 1, 2}, {0, 2, 3}};
    return mesh;
}

// An animation holding the square at one place.
ModelAnimationSpec HoldSquare(const char* name, float x, float y)
{
    ModelAnimationSpec animation;
    animation.name = name;
    animation.length = 0.1f;
    animation.transitionTime = 0.0f;
    animation.rootNodeName = "gui_mouse";
    ModelNodeSpec root;
    root.name = "gui_mouse";
    // An index into the nodes, so the root must stay first and the square second when they are
    // stored below.
    root.children = {1};
    ModelNodeSpec square;
    square.name = "gui_mouse_arrow";
    // One key at time 0 with three columns, so values must hold exactly x, y and z.
    ModelController hold;
    hold.target = kControllerPosition;
    hold.columns = 3;
    hold.times = {0.0f};
    hold.values = {x, y, 0.0f};
    square.controllers.push_back(hold);
    animation.nodes = {root, square};
    return animation;
}

} // namespace

// Row 3 gives "gui_click03". The buffer has room for the 9 letters, up to six digits and the
// closing null; snprintf would cut anything longer.
std::string GuiClickName(int row)
{
    char name[16];
    std::snprintf(name, sizeof name, "gui_click%02d", row);
    return name;
}

// Row 0 gives 0.04 and row 14 gives 0.6; row 24 would reach 1.0.
double GuiClickAmplitude(int row)
{
    return kClickAmplitudeStep * (row + 1);
}

std::string BuildGuiClick(int row)
{
    return BuildWave({.frames = kClickFrames, .frequency = 880.0, .amplitude = GuiClickAmplitude(row)});
}

// The silent row keeps its label "click9" but has an empty sound name. With more rows than
// kSoundRows, the extra ones name clicks that GuiDirectorFiles does not make.
TwoDATable GuiSoundsTable(int rows)
{
    TwoDATable table;
    table.columns = {"Label", "SoundResRef"};
    for (int row = 0; row < rows; ++row) {
        const std::string sound = row == GuiDirectorData::kSilentRow ? std::string() : GuiClickName(row);
        table.rows.push_back({std::to_string(row), {"click" + std::to_string(row), sound}});
    }
    return table;
}

ModelSpec GuiMouseModel()
{
    ModelSpec model;
    model.name = "gui_mouse";
    model.fog = false;
    model.boundsMin = {0.0f, -kCursorUnits, 0.0f};
    model.boundsMax = {kCursorUnits, 0.0f, 0.0f};
    model.radius = kCursorUnits;
    ModelNodeSpec root;
    root.name = "gui_mouse";
    root.children = {1};
    model.nodes = {root, CursorSquare()};
    model.animationRoot = 0;
    // The square spans 0 to 0.12 in x and -0.12 to 0 in y, so a shift of (-0.06, 0.06) centres it
    // on the origin.
    model.animations = {HoldSquare("center", -kCursorUnits / 2, kCursorUnits / 2), HoldSquare("default", 0.0f, 0.0f)};
    return model;
}

std::vector<FlatPicture> GuiDirectorPictures()
{
    std::vector<FlatPicture> pictures;
    // Starts at 1, so entry n lands at pictures[n - 1]. The remainders keep each channel within 40
    // to 239: index 2 gives 114, 222 and 146.
    for (int index = 1; index < kGuiCursorCount; ++index) {
        // Colours that differ from entry to entry, none black.
        pictures.push_back({kGuiCursorTextures[index], 8, 8, static_cast<std::uint8_t>(40 + (index * 37) % 200),
                            static_cast<std::uint8_t>(40 + (index * 91) % 200),
                            static_cast<std::uint8_t>(40 + (index * 53) % 200)});
    }
    // Replaces the computed colours of entries 1 and 4. This must come before any reordering and
    // needs kGuiCursorCount to be above 4.
    pictures[0] = {kGuiCursorTextures[1], 8, 8, 255, 0, 255};
    pictures[3] = {kGuiCursorTextures[4], 8, 8, 0, 255, 255};
    pictures.push_back({"i_pause", kPauseIconSide, kPauseIconSide, 255, 128, 0});
    pictures.push_back({"i_pause3", kPauseIconSide, kPauseIconSide, 255, 255, 0});
    pictures.push_back({"ios_edit_box", 16, 16, 32, 96, 160});
    return pictures;
}

std::vector<std::pair<std::string, std::string>> GuiDirectorFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    files.emplace_back("guisounds.2da", BuildTextTwoDA(GuiSoundsTable()));
    for (int row = 0; row < GuiDirectorData::kSoundRows; ++row) {
        // Skips the row whose table entry is empty, so 14 sounds are made for 15 rows.
        if (row != GuiDirectorData::kSilentRow)
            files.emplace_back(GuiClickName(row) + ".wav", BuildGuiClick(row));
    }
    BinaryModelFiles model = WriteBinaryModel(GuiMouseModel());
    files.emplace_back("gui_mouse.mdl", std::move(model.mdl));
    files.emplace_back("gui_mouse.mdx", std::move(model.mdx));
    for (const FlatPicture& picture : GuiDirectorPictures())
        files.emplace_back(picture.name + ".tga",
                           BuildFlatTga(picture.width, picture.height, picture.red, picture.green, picture.blue));
    return files;
}

bool WriteFlatPictures(const std::filesystem::path& folder, const std::vector<FlatPicture>& pictures,
                       std::string* error)
{
    for (const FlatPicture& picture : pictures) {
        if (!WriteDataFile(folder / (picture.name + ".tga"),
                           BuildFlatTga(picture.width, picture.height, picture.red, picture.green, picture.blue),
                           error))
            return false;
    }
    return true;
}

bool WriteGuiDirectorData(const std::filesystem::path& folder, std::string* error)
{
    for (const auto& [name, bytes] : GuiDirectorFiles()) {
        if (!WriteDataFile(folder / name, bytes, error))
            return false;
    }
    return true;
}

} // namespace DataTools
