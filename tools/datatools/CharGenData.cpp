/*
 * Builds the demo data for making and levelling up a character: panel layouts, name tables,
 * portraits with their table, and the small models the views use. CharGenFiles gathers it all in
 * memory as pairs of file name and bytes, and WriteCharGenData puts those pairs in a folder.
 * Layouts are assembled from a few field helpers and go through Numbered last, once their control
 * list is complete. Models are described as node lists, and AddModel turns each into two files.
 * The strings take a separate way: AddCharGenStrings edits a spec the caller owns, and writing the
 * files does not call it.
 */
#include "datatools/CharGenData.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

#include "datatools/BinaryModelWriter.h"
#include "datatools/DataFolder.h"
#include "datatools/GuiDrawData.h"
#include "datatools/SmallFormatBuilders.h"
#include "exobase/Quaternion.h"

namespace DataTools {

namespace {

constexpr const char* kFont = "dialogfont16x16";
const GuiColour kBlue{0.0f, 0.64f, 0.96f};
constexpr std::uint16_t kPortraitSide = 64;

// Label passes its text here even when the caption is left out, so a label that starts blank still
// carries a TEXT field with the font and colour.
GffField Text(const std::string& text)
{
    return GuiTextField("TEXT", GuiTextLayout{.font = kFont, .text = text, .colour = kBlue});
}

GffField Border(const std::string& fill = {})
{
    return GuiBorderField("BORDER", GuiBorderLayout{.fill = fill, .dimension = 2, .colour = kBlue});
}

// Keeps Border's dimension of 2, so the two frames differ only in colour; a change to one
// dimension belongs in both.
GffField Hilight()
{
    return GuiBorderField("HILIGHT", GuiBorderLayout{.dimension = 2, .colour = GuiColour{0.98f, 1.0f, 0.0f}});
}

GuiControlLayout Label(const char* tag, GuiExtent extent, const std::string& text = {})
{
    return GuiControlLayout{tag, extent, {}, {}, {}, {Text(text), Border()}};
}

GuiControlLayout Button(const char* tag, GuiExtent extent, const std::string& caption)
{
    return GuiControlLayout{tag, extent, {}, {}, {}, {Text(caption), Border(), Hilight()}};
}

// The row prototype sits inside a field of the list, not in the panel's control list, so Numbered
// gives it no ID. Its width follows the list's: a list 380 wide gets rows 360 wide and 16 high.
GuiControlLayout DescriptionList(GuiExtent extent)
{
    GuiControlLayout item{"", GuiExtent{0, 0, extent.width - 20, 16}, {}, {}, {}, {Text({})}};
    return GuiControlLayout{"LB_DESC", extent, {}, {}, {}, {Border(), GuiProtoItemField(GuiControlType::kLabel, item)}};
}

// The numbered steps of the quick and custom panels, one every 80 pixels.
void AddSteps(std::vector<GuiControlLayout>& controls, const std::vector<std::string>& captions)
{
    // Tags count from 1 while positions count from 0: the third caption gets top 20 + 2 * 80 = 180
    // and the tags LBL_3, BTN_STEPNAME3 and LBL_NUM3. The frame goes in before the button and
    // number that lie on it, and Numbered later turns that order into rising IDs.
    for (std::size_t index = 0; index < captions.size(); ++index) {
        const std::int32_t top = 20 + static_cast<std::int32_t>(index) * 80;
        const std::string number = std::to_string(index + 1);
        controls.push_back(GuiControlLayout{"LBL_" + number, GuiExtent{20, top, 380, 70}, {}, {}, {},
                                            {Text({}), Border(), Hilight()}});
        controls.push_back(Button(("BTN_STEPNAME" + number).c_str(), GuiExtent{80, top + 10, 300, 50},
                                  captions[index]));
        controls.push_back(Label(("LBL_NUM" + number).c_str(), GuiExtent{30, top + 10, 40, 50}, number));
    }
}

// Names made for this project: the letter tables learn their shapes.
const std::vector<std::string>& MaleNames()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. The two lists below work the same way.
    static const std::vector<std::string> names = {"orrin", "tamsel", "bram", "corvin", "edric", "halden",
                                                   "jorund", "lowen", "merrit", "osric", "perrin", "tobin"};
    return names;
}

const std::vector<std::string>& FemaleNames()
{
    static const std::vector<std::string> names = {"alys", "brenna", "celin", "dorra", "elowen", "fenna",
                                                   "isolde", "keira", "linnet", "maren", "rowena", "tessaly"};
    return names;
}

const std::vector<std::string>& LastNames()
{
    static const std::vector<std::string> names = {"ashby", "blackmere", "colter", "dunmore", "fenwick", "hollin",
                                                   "marrow", "pellam", "quarry", "saltmarsh", "thorne", "wrenfield"};
    return names;
}

} // namespace

// A floor for the model to stand on.
ModelSpec RoomModel()
{
    // Children are named by their index in the node list, so the root's {1} holds only while the
    // floor is the second entry of model.nodes.
    ModelSpec model;
    model.name = "gui3D_room";
    ModelNodeSpec root;
    root.name = model.name;
    root.children = {1};
    ModelNodeSpec floor;
    floor.type = kModelNodeTriMesh;
    floor.name = "gui3D_floor";
    floor.diffuse = {0.3f, 0.3f, 0.35f};
    floor.ambient = {0.3f, 0.3f, 0.35f};
    const float corners[4][2] = {{-2.0f, -2.0f}, {2.0f, -2.0f}, {2.0f, 2.0f}, {-2.0f, 2.0f}};
    for (const auto& corner : corners) {
        ModelVertex vertex;
        vertex.position = {corner[0], corner[1], 0.0f};
        floor.vertices.push_back(vertex);
    }
    // Both triangles run counter-clockwise seen from above, which agrees with the vertices'
    // default normal of (0, 0, 1). Corners 0 and 2 are the shared diagonal of the 4 by 4 square.
    floor.faces = {{0, 1, 2}, {0, 2, 3}};
    model.nodes = {root, floor};
    return model;
}

namespace {

// A camera hook: where a view's camera hangs, and the point it looks at
// (none: the hook keeps the rig's axes).
struct CameraHook {
    const char* name;
    ModelPoint position;
    std::optional<ModelPoint> target;
};

// The turn that points a camera (looking along its -z, its +y up) from the
// point at the target, its up towards +z.
std::array<float, 4> LookingAt(const ModelPoint& from, const ModelPoint& target)
{
    // Taken from the target to the camera, because a camera looking along its -z has its +z
    // pointing backwards. From (4.6, 0, 0) to a target at (0, 0, -0.6) this is (4.6, 0, 0.6). The
    // quaternion is returned with w first, the order a node's orientation uses.
    const Vector back{from[0] - target[0], from[1] - target[1], from[2] - target[2]};
    const Quaternion turn = QuaternionFromEulerDegrees(HeadingDegreesOf(back) + 180.0f, 90.0f - PitchDegreesOf(back), 0.0f);
    return {turn.w, turn.x, turn.y, turn.z};
}

// A light rig: its root and the camera hooks the views hang their cameras
// on, each turned to look at its target, with the animations the views
// play on it.
ModelSpec AimedLightModel(const char* name, const std::vector<CameraHook>& hooks,
                          const std::vector<const char*>& animations)
{
    ModelSpec model;
    model.name = name;
    ModelNodeSpec root;
    root.name = name;
    model.nodes.push_back(root);
    for (const CameraHook& hook : hooks) {
        ModelNodeSpec node;
        node.name = hook.name;
        node.position = hook.position;
        // Without a target the orientation keeps its default, the identity turn.
        if (hook.target)
            node.orientation = LookingAt(hook.position, *hook.target);
        // The index must be read before the node is appended: the root alone makes the size 1, so
        // the first hook becomes node 1 and the second node 2. The child goes into model.nodes[0]
        // because the vector holds its own copy of root, and a change to the local one would be
        // lost.
        model.nodes[0].children.push_back(static_cast<int>(model.nodes.size()));
        model.nodes.push_back(node);
    }
    model.animationRoot = 0;
    // Each animation holds one node, named like the model's root and without controllers, so
    // playing it moves none of the hooks. Length and transition time stay at the spec's defaults,
    // 1 and 0.25. An empty list gives a rig with no animations.
    for (const char* animationName : animations) {
        ModelAnimationSpec animation;
        animation.name = animationName;
        animation.rootNodeName = name;
        ModelNodeSpec animated;
        animated.name = name;
        animation.nodes = {animated};
        model.animations.push_back(animation);
    }
    return model;
}

} // namespace

ModelSpec LightModel(const char* name, const std::vector<std::pair<const char*, ModelPoint>>& hooks,
                     const std::vector<const char*>& animations)
{
    // Wraps each hook with no target and shares the builder above, so these hooks are placed but
    // not turned.
    std::vector<CameraHook> plain;
    for (const auto& [hook, position] : hooks)
        plain.push_back({hook, position, std::nullopt});
    return AimedLightModel(name, plain, animations);
}

// The files take the model's name in lower case, as the resource folders are searched.
void AddModel(std::vector<std::pair<std::string, std::string>>& files, const ModelSpec& model)
{
    BinaryModelFiles built = WriteBinaryModel(model);
    // Only the file name is lowered; the spec given to the writer keeps its case. "gui3D_room"
    // becomes gui3d_room.mdl and gui3d_room.mdx. The lambda takes an unsigned char because tolower
    // is undefined for negative values other than EOF.
    std::string fileName = model.name;
    std::transform(fileName.begin(), fileName.end(), fileName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    files.emplace_back(fileName + ".mdl", std::move(built.mdl));
    files.emplace_back(fileName + ".mdx", std::move(built.mdx));
}

// Every control takes the next ID, so that the panel keeps it among its
// controls: drawn, hit by the pointer and linked to its neighbours.
GuiPanelLayout Numbered(GuiPanelLayout layout)
{
    // IDs run from 0 in list order and replace whatever ID a control had, so inserting a control
    // shifts the IDs of all that follow it. Call this after the last control is added; one
    // appended later would keep its default ID.
    std::int32_t id = 0;
    for (GuiControlLayout& control : layout.controls)
        control.id = id++;
    return layout;
}


// Cells are matched to columns by position, so a new column needs a value at the same place in
// every row. CharGenFiles also reads this table: it takes the image names from the first cell and
// the colours from the row label, which must therefore stay a number.
TwoDATable PortraitsTable()
{
    TwoDATable table;
    table.columns = {"BaseResRef", "Sex", "ForPC", "AppearanceNumber", "Appearance_S", "Appearance_L"};
    const struct {
        const char* name;
        const char* sex;
        const char* forPlayers;
    } rows[] = {{"m1", "0", "1"}, {"m2", "0", "1"}, {"m3", "0", "1"}, {"m9", "0", "0"},
                {"f1", "1", "1"}, {"f2", "1", "1"}, {"f3", "1", "1"}, {"f9", "1", "0"}};
    for (std::size_t index = 0; index < std::size(rows); ++index)
        table.rows.push_back({std::to_string(index), {rows[index].name, rows[index].sex, rows[index].forPlayers,
                                                       "2", "2", "2"}});
    return table;
}

// The left column stacks by hand-set numbers: the portrait ends at 124 + 128 = 252, the ability
// rows start at 270, and the derived values follow from 444 in the same steps of 28. Moving one
// block means checking the next.
GuiPanelLayout MainCharGenLayout()
{
    std::vector<GuiControlLayout> controls = {
        Label("MAIN_TITLE_LBL", {40, 20, 400, 32}, "Your Character"),
        Label("LBL_NAME", {40, 60, 300, 24}),
        Label("LBL_CLASS", {40, 88, 300, 24}),
        // The level-up summary's new level.
        Label("LBL_LEVEL", {350, 60, 80, 24}, "Level"),
        Label("LBL_LEVEL_VAL", {440, 60, 40, 24}),
        GuiControlLayout{"PORTRAIT_LBL", GuiExtent{40, 124, 128, 128}, {}, {}, {}, {Border()}},
        GuiControlLayout{"MODEL_LBL", GuiExtent{200, 124, 320, 480}, {}, {}, {}, {}},
        Label("LBL_BEVEL_L", {30, 116, 4, 500}),
        Label("LBL_BEVEL_M", {184, 116, 4, 500}),
        Label("LBL_BEVEL_R", {530, 116, 4, 500}),
    };
    const char* abilities[] = {"STR", "DEX", "CON", "INT", "WIS", "CHA"};
    const char* names[] = {"Strength", "Dexterity", "Constitution", "Intelligence", "Wisdom", "Charisma"};
    // The two arrays run in parallel: entry i of one tags the row that entry i of the other
    // captions. Rows start at 270, 298 and so on to 410, and the last ends at 434, just above
    // LBL_VIT.
    for (int index = 0; index < 6; ++index) {
        const std::int32_t top = 270 + index * 28;
        controls.push_back(Label((std::string(abilities[index]) + "_LBL").c_str(), {40, top, 100, 24}, names[index]));
        controls.push_back(Label((std::string(abilities[index]) + "_AB_LBL").c_str(), {144, top, 36, 24}));
    }
    controls.push_back(Label("LBL_VIT", {144, 444, 36, 24}));
    controls.push_back(Label("LBL_DEF", {144, 472, 36, 24}));
    controls.push_back(Label("LBL_FORTITUDE", {40, 500, 100, 24}, "Fortitude"));
    controls.push_back(Label("NEW_FORT_LBL", {144, 500, 36, 24}));
    controls.push_back(Label("LBL_REFLEX", {40, 528, 100, 24}, "Reflex"));
    controls.push_back(Label("NEW_REFL_LBL", {144, 528, 36, 24}));
    controls.push_back(Label("LBL_WILL", {40, 556, 100, 24}, "Will"));
    controls.push_back(Label("NEW_WILL_LBL", {144, 556, 36, 24}));
    return Numbered(GuiPanelLayout{GuiExtent{0, 0, 1024, 768}, {}, std::move(controls)});
}

GuiPanelLayout QuickOrCustomLayout()
{
    return Numbered(GuiPanelLayout{CharGenLayout::kQuickOrCustom,
                          {},
                          {Button("QUICK_CHAR_BTN", {20, 20, 380, 60}, "Quick Character"),
                           Button("CUST_CHAR_BTN", {20, 90, 380, 60}, "Custom Character"),
                           DescriptionList({20, 170, 380, 300}),
                           Label("LBL_DECORATION", {10, 160, 400, 4}),
                           Label("LBL_RANALOG", {380, 476, 20, 20}),
                           Label("LBL_RBG", {0, 0, 420, 4}),
                           Button("BTN_BACK", {20, 500, 160, 40}, "Back")}});
}

// Three steps end at 180 + 70 = 250, well above the buttons at 360.
GuiPanelLayout QuickPanelLayout()
{
    std::vector<GuiControlLayout> controls = {Label("LBL_DECORATION", {10, 10, 400, 4})};
    AddSteps(controls, {"Portrait", "Name", "Play"});
    controls.push_back(Button("BTN_BACK", {20, 360, 180, 40}, "Back"));
    controls.push_back(Button("BTN_CANCEL", {220, 360, 180, 40}, "Cancel"));
    return Numbered(GuiPanelLayout{CharGenLayout::kQuick, {}, std::move(controls)});
}

// Six steps put the last frame at 420 to 490, above the buttons at 520. A seventh would start at
// 500 and run into them, so the buttons would have to move down too.
GuiPanelLayout CustomPanelLayout()
{
    std::vector<GuiControlLayout> controls = {Label("LBL_BG", {0, 0, 420, 4})};
    AddSteps(controls, {"Portrait", "Abilities", "Skills", "Feats", "Name", "Play"});
    controls.push_back(Button("BTN_BACK", {20, 520, 180, 40}, "Back"));
    controls.push_back(Button("BTN_CANCEL", {220, 520, 180, 40}, "Cancel"));
    return Numbered(GuiPanelLayout{CharGenLayout::kCustom, {}, std::move(controls)});
}

// Five steps end at 340 + 70 = 410, which leaves 30 before the buttons at 440.
GuiPanelLayout LevelUpStepsLayout()
{
    std::vector<GuiControlLayout> controls = {Label("LBL_BG", {0, 0, 420, 4})};
    AddSteps(controls, {"Abilities", "Skills", "Feats", "Powers", "Finish"});
    controls.push_back(Button("BTN_BACK", {20, 440, 180, 40}, "Back"));
    controls.push_back(Button("BTN_CANCEL", {220, 440, 180, 40}, "Cancel"));
    return Numbered(GuiPanelLayout{CharGenLayout::kLevelUpSteps, {}, std::move(controls)});
}

// The five bevels frame two 256-square pictures and have to move together. The top one covers y
// 186 to 190, the upright ones 190 to 466 and the bottom one 466 to 470; the horizontal ones run
// from x 210 to 810, the outer edges of the left and right bevels.
GuiPanelLayout PortraitLayout()
{
    return Numbered(GuiPanelLayout{GuiExtent{0, 0, 1024, 768},
                          {},
                          {Label("MAIN_TITLE_LBL", {40, 20, 400, 32}, "Portrait"),
                           Label("SUB_TITLE_LBL", {40, 56, 400, 24}, "Choose a face"),
                           GuiControlLayout{"LBL_PORTRAIT", GuiExtent{220, 200, 256, 256}, {}, {}, {}, {Border()}},
                           GuiControlLayout{"LBL_HEAD", GuiExtent{540, 200, 256, 256}, {}, {}, {}, {}},
                           Label("LBL_BEVEL_L", {210, 190, 4, 276}),
                           Label("LBL_BEVEL_M", {508, 190, 4, 276}),
                           Label("LBL_BEVEL_R", {806, 190, 4, 276}),
                           Label("LBL_BEVEL_T", {210, 186, 600, 4}),
                           Label("LBL_BEVEL_B", {210, 466, 600, 4}),
                           Button("BTN_BACK", {560, 540, 200, 48}, "Back"),
                           Button("BTN_ACCEPT", {260, 540, 200, 48}, "Accept"),
                           Button("BTN_ARRL", {150, 300, 48, 48}, "<"),
                           Button("BTN_ARRR", {826, 300, 48, 48}, ">")}});
}

// The edit box and the Random button are centred on x 512, the middle of the 1024 wide panel: 262
// + 250 and 412 + 100.
GuiPanelLayout NameLayout()
{
    return Numbered(GuiPanelLayout{GuiExtent{0, 0, 1024, 768},
                          {},
                          {Button("END_BTN", {560, 540, 200, 48}, "Accept"),
                           GuiControlLayout{"NAME_BOX_EDIT", GuiExtent{262, 300, 500, 40}, {}, {}, {}, {Text({}), Border()}},
                           Label("MAIN_TITLE_LBL", {40, 20, 400, 32}, "Name"),
                           Label("SUB_TITLE_LBL", {40, 56, 400, 24}, "What are you called?"),
                           Button("BTN_RANDOM", {412, 360, 200, 40}, "Random"),
                           Button("BTN_BACK", {260, 540, 200, 48}, "Back")}});
}

void AddCharGenStrings(TlkFileSpec& spec)
{
    const std::pair<std::uint32_t, const char*> strings[] = {
        {CharGenStrings::kQuickDescription,
         "A quick character: choose a face and a name, and the class's own training does the rest."},
        {CharGenStrings::kCustomDescription,
         "A custom character: choose the face, the abilities, the skills, the feats and the name yourself."},
        {CharGenStrings::kEmptyName, "Your character needs a name."},
        {CharGenStrings::kAbandon, "Start the character again from the beginning?"},
    };
    for (const auto& [reference, text] : strings) {
        // Grows the table only when the reference lies past its end, and marks the gap absent.
        // With 3 entries and reference 10 it grows to 11: entries 3 to 9 stay absent and entry 10
        // gets its text below. The references may come in any order, as a smaller one finds the
        // table already long enough.
        if (spec.entries.size() <= reference)
            spec.entries.resize(reference + 1, TlkEntry{.absent = true});
        // Replaces the whole entry, so anything the caller had stored under this reference is
        // lost.
        spec.entries[reference] = TlkEntry{.text = text};
    }
}

// Returns 35 files: 7 layouts, 3 name tables, the portrait table, 16 images and 4 models of two
// files each.
std::vector<std::pair<std::string, std::string>> CharGenFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    const std::pair<const char*, GuiPanelLayout> layouts[] = {
        {"maincg", MainCharGenLayout()},   {"qorcpnl", QuickOrCustomLayout()}, {"quickpnl", QuickPanelLayout()},
        {"custpnl", CustomPanelLayout()}, {"portcust", PortraitLayout()},     {"name", NameLayout()},
        {"leveluppnl", LevelUpStepsLayout()}};
    for (const auto& [name, layout] : layouts)
        files.emplace_back(std::string(name) + ".gui", BuildGuiLayout(layout));
    files.emplace_back("humanm.ltr", BuildLetterTable(MakeLetterTableFromWords(MaleNames())));
    files.emplace_back("humanf.ltr", BuildLetterTable(MakeLetterTableFromWords(FemaleNames())));
    files.emplace_back("humanl.ltr", BuildLetterTable(MakeLetterTableFromWords(LastNames())));
    files.emplace_back("portraits.2da", BuildTextTwoDA(PortraitsTable()));
    // The label drives the red and blue values: row 0 gets 60 and 195, row 7 gets 200 and 55. The
    // sum fits a byte up to row 9 (240); row 10 would reach 260 and wrap to 4.
    for (const TwoDARow& row : PortraitsTable().rows) {
        // Each face its own colour, shown at the size the panels ask for.
        const auto shade = static_cast<std::uint8_t>(60 + 20 * std::stoi(row.label));
        // Each portrait goes out twice with the same pixels, for instance po_m1.tga and
        // po_m1m.tga, so both names can be found.
        for (const char* size : {"", "m"})
            files.emplace_back("po_" + row.cells[0] + size + ".tga",
                               BuildFlatTga(kPortraitSide, kPortraitSide, shade, 90, static_cast<std::uint8_t>(255 - shade)));
    }
    AddModel(files, RoomModel());
    // The body views raise their camera by the model's own hook height (a
    // person's about 1.5 m) above the rig's hook: it stands 4.6 m in front
    // of the model, which faces +x, and looks at its middle.
    AddModel(files, AimedLightModel("charrec_light", {{"camerahook", {4.6f, 0.0f, 0.0f}, ModelPoint{0.0f, 0.0f, -0.6f}}},
                               {"good", "neutral", "evil"}));
    // The class selection's slots take the camera as the rig's hook holds
    // it: at eye height 4.6 m in front of the model, looking at its middle.
    AddModel(files, AimedLightModel("cgbody_light", {{"camerahook", {4.6f, 0.0f, 1.0f}, ModelPoint{0.0f, 0.0f, 0.9f}}}, {}));
    // The portrait step's head view: the camera level, a man's 1.7 m and a
    // woman's 1.6 m in front of the face, raised to the model's own hook.
    AddModel(files, AimedLightModel("cghead_light",
                                    {{"camerahookm", {1.7f, 0.0f, 0.0f}, ModelPoint{0.0f, 0.0f, 0.0f}},
                                     {"camerahookf", {1.6f, 0.0f, 0.0f}, ModelPoint{0.0f, 0.0f, 0.0f}}},
                                    {"default"}));
    return files;
}

// Stops at the first file that fails and returns false; files written before it stay in the
// folder. The error pointer is handed on to WriteDataFile as it came.
bool WriteCharGenData(const std::filesystem::path& folder, std::string* error)
{
    for (const auto& [name, bytes] : CharGenFiles()) {
        if (!WriteDataFile(folder / name, bytes, error))
            return false;
    }
    return true;
}

} // namespace DataTools
