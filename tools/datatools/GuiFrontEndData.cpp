/*
 * Makes the title screen's test data: two panel layouts, a set of flat-coloured pictures and the
 * strings for a talk table. The layouts are assembled from small label and button helpers, and the
 * pictures come from looping over the key and suffix tables, with a formula giving each its
 * colour. One call writes the layouts and then the pictures into a folder, while the strings go
 * separately into a table the caller supplies.
 */
#include "datatools/GuiFrontEndData.h"

#include <utility>

#include "datatools/DataFolder.h"

namespace DataTools {

namespace {

constexpr const char* kFont = "dialogfont16x16";
constexpr std::uint16_t kPictureSide = 16;

// A stringRef of 0 means none and leaves the text layout's own default in place, so string 0
// itself cannot be given to a label through this helper.
GuiControlLayout Label(const char* tag, std::int32_t id, GuiExtent extent, std::uint32_t stringRef = 0)
{
    GuiTextLayout text{.font = kFont};
    if (stringRef != 0)
        text.stringRef = stringRef;
    return GuiControlLayout{tag, extent, id, {}, {}, {GuiTextField("TEXT", text)}};
}

// Border and highlight use the same picture and offset, so the two fields do not tell the states
// apart. "ios_edit_box" is not among the pictures FrontEndPictures lists.
GuiControlLayout Button(const char* tag, std::int32_t id, GuiExtent extent)
{
    return GuiControlLayout{tag,
                            extent,
                            id,
                            {},
                            {},
                            {GuiTextField("TEXT", GuiTextLayout{.font = kFont}),
                             GuiBorderField("BORDER", GuiBorderLayout{.fill = "ios_edit_box", .innerOffset = 2}),
                             GuiBorderField("HILIGHT", GuiBorderLayout{.fill = "ios_edit_box", .innerOffset = 2})}};
}

} // namespace

// Key sets red, suffix green and highlight blue, so two buttons that differ in any of the three
// differ in colour. Key 2, suffix 3, highlighted gives 150, 200, 250. With six keys and five
// suffixes red ends at 225 and green at 240; a sixth suffix would give 80 + 200 = 280, which the
// cast wraps to 24. The lowest values, 100, 80 and 170, all stay above the background's 24, 40 and
// 96.
std::array<std::uint8_t, 3> MainMenuButtonColour(std::size_t key, std::size_t suffix, bool highlighted)
{
    return {static_cast<std::uint8_t>(100 + key * 25), static_cast<std::uint8_t>(80 + suffix * 40),
            static_cast<std::uint8_t>(highlighted ? 250 : 170)};
}

// The IDs 0 to 10 follow the order of the controls in the vector, not their place on screen:
// BTN_EXIT has ID 1 but lies lowest in the column. The column's tops are 50 pixels apart and its
// buttons 54 high, so neighbours overlap by 4 pixels.
GuiPanelLayout MainMenuLayout()
{
    GuiControlLayout prototype{"", GuiExtent{0, 0, 300, 24}, {}, {}, {},
                               {GuiTextField("TEXT", GuiTextLayout{.font = kFont}),
                                GuiBorderField("BORDER", GuiBorderLayout{.dimension = 2})}};
    GuiControlLayout list{"LB_MODULES", GuiExtent{362, 200, 300, 400}, 0, {}, {},
                          {GuiProtoItemField(GuiControlType::kButton, prototype)}};
    GuiControlLayout view{"LBL_3DVIEW", GuiExtent{0, 0, 1024, 768}, 3, {}, {}, {}};
    return GuiPanelLayout{GuiExtent{0, 0, 1024, 768},
                          {},
                          {std::move(list), Button("BTN_EXIT", 1, GuiExtent{550, 600, 378, 54}),
                           Button("BTN_WARP", 2, GuiExtent{40, 700, 160, 40}), std::move(view),
                           Button("BTN_NEWGAME", 4, GuiExtent{550, 400, 378, 54}),
                           Button("BTN_LOADGAME", 5, GuiExtent{550, 450, 378, 54}),
                           Button("BTN_MOVIES", 6, GuiExtent{550, 500, 378, 54}),
                           Button("BTN_OPTIONS", 7, GuiExtent{550, 550, 378, 54}),
                           Label("LBL_NEWCONTENT", 8, GuiExtent{40, 40, 200, 24}),
                           Label("LBL_GAMELOGO", 9, GuiExtent{550, 200, 378, 100}),
                           Label("LBL_MENUBG", 10, GuiExtent{0, 0, 0, 0})}};
}

// Buttons are 150 wide at a step of 165, which leaves 15 pixels between them. Slot 5 starts at 22
// + 825 = 847 and ends at 997, inside the 1024 of the screen. The slot is not checked, and a
// seventh would begin at 1012 and run off the edge.
GuiExtent ClassButtonExtent(int slot)
{
    return GuiExtent{22 + slot * 165, 209, 150, 290};
}

// Button and model take IDs in pairs, so slot n has the button 2n and the model 2n + 1; the labels
// and BTN_BACK then follow as 12 to 16.
GuiPanelLayout ClassSelectionLayout()
{
    GuiPanelLayout layout{GuiExtent{0, 0, 1024, 768}, {}, {}};
    std::int32_t id = 0;
    for (int slot = 0; slot < 6; ++slot) {
        const std::string number = std::to_string(slot + 1);
        const GuiExtent button = ClassButtonExtent(slot);
        layout.controls.push_back(Button(("BTN_SEL" + number).c_str(), id++, button));
        // The model's view is inset by 5 pixels on every side, hence 10 off each size: slot 0's
        // button at 22, 209 of 150 x 290 holds a view at 27, 214 of 140 x 280.
        layout.controls.push_back(GuiControlLayout{"3D_MODEL" + number,
                                                   GuiExtent{button.left + 5, button.top + 5, button.width - 10,
                                                             button.height - 10},
                                                   id++,
                                                   {},
                                                   {},
                                                   {}});
    }
    layout.controls.push_back(Label("LBL_INSTRUCTION", id++, GuiExtent{22, 150, 980, 30}));
    layout.controls.push_back(Label("LBL_CHAR_GEN", id++, GuiExtent{22, 40, 980, 60}));
    layout.controls.push_back(Label("LBL_DESC", id++, GuiExtent{200, 545, 800, 120}));
    layout.controls.push_back(Label("LBL_CLASS", id++, GuiExtent{22, 508, 980, 30}));
    layout.controls.push_back(Button("BTN_BACK", id++, kBackButtonExtent));
    return layout;
}

// Gives 61 pictures: the background and 6 keys x 5 suffixes x 2 highlight states.
std::vector<FlatPicture> FrontEndPictures()
{
    std::vector<FlatPicture> pictures;
    pictures.push_back({"ios_main_bg", kPictureSide, kPictureSide, kMainMenuBackgroundColour[0],
                        kMainMenuBackgroundColour[1], kMainMenuBackgroundColour[2]});
    for (std::size_t key = 0; key < kMainMenuKeys.size(); ++key) {
        for (std::size_t suffix = 0; suffix < kMainMenuSuffixes.size(); ++suffix) {
            for (const bool highlighted : {false, true}) {
                const std::array<std::uint8_t, 3> colour = MainMenuButtonColour(key, suffix, highlighted);
                // The highlight's "2" goes between key and suffix, as in "ios_mm_loa_de" at rest
                // and "ios_mm_loa2_de" highlighted.
                pictures.push_back({std::string("ios_mm_") + kMainMenuKeys[key] + (highlighted ? "2" : "") +
                                        kMainMenuSuffixes[suffix],
                                    kPictureSide, kPictureSide, colour[0], colour[1], colour[2]});
            }
        }
    }
    return pictures;
}

void AddFrontEndStrings(TlkFileSpec& spec)
{
    const std::pair<std::uint32_t, const char*> strings[] = {
        {FrontEndStrings::kLongswordClass, "Warden"},
        {FrontEndStrings::kCutlassClass, "Deckhand"},
        {FrontEndStrings::kLanternClass, "Lamplighter"},
        {FrontEndStrings::kMale, "Male"},
        {FrontEndStrings::kFemale, "Female"},
        {FrontEndStrings::kLanternDescription, "Lamplighters keep the harbour's lights and read the tides."},
        {FrontEndStrings::kLongswordDescription, "Wardens hold the quays and the ferry gates."},
        {FrontEndStrings::kCutlassDescription, "Deckhands climb the rigging and know every knot."},
        {FrontEndStrings::kLowSpace, "Saving needs <CUSTOM0> MB more room on this device."},
    };
    for (const auto& [reference, text] : strings) {
        // The table must reach the reference before it can be indexed. In an empty one, reference
        // 133 grows it to 134 entries with 0 to 132 marked absent. Entries already there survive
        // the growth, but one at the same reference is replaced whole.
        if (spec.entries.size() <= reference)
            spec.entries.resize(reference + 1, TlkEntry{.absent = true});
        spec.entries[reference] = TlkEntry{.text = text};
    }
}

bool WriteFrontEndData(const std::filesystem::path& folder, std::string* error)
{
    // Stops at the first failure and removes nothing, so "mainmenu.gui" stays in the folder when
    // "classsel.gui" cannot be written.
    if (!WriteDataFile(folder / "mainmenu.gui", BuildGuiLayout(MainMenuLayout()), error) ||
        !WriteDataFile(folder / "classsel.gui", BuildGuiLayout(ClassSelectionLayout()), error))
        return false;
    return WriteFlatPictures(folder, FrontEndPictures(), error);
}

} // namespace DataTools
