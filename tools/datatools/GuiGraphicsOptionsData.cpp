/*
 * Makes the graphics options' data: the layouts of the main, resolution and advanced panels, a
 * table of texture packs and the strings for a talk table. Local helpers build the check boxes,
 * description lists and arrow rows, and each panel is finished by one function that puts its
 * controls on the common background. Check boxes name their captions by string reference, so the
 * talk table needs the strings added here, while the titles and plain buttons carry literal text.
 * A last function writes the three layouts, and the pack table is left to the caller.
 */
#include "datatools/GuiGraphicsOptionsData.h"

#include <utility>
#include <vector>

#include "datatools/DataFolder.h"
#include "datatools/GuiPageParts.h"

namespace DataTools {

namespace {

// Shared by the check boxes, the slider and the scroll bars, so replacing this picture changes all
// of them.
constexpr const char* kRowFill = "gui_row";
constexpr const char* kPanelFill = "gui_panel";
constexpr GuiColour kTrack{0.1f, 0.2f, 0.3f};

// The extent is a parameter because the panels differ in size: two fill 1024 x 768 and the
// resolution panel is 500 x 500.
GuiPanelLayout Screen(GuiExtent extent, std::vector<GuiControlLayout> controls)
{
    return GuiPanelLayout{extent, {GuiBorderField("BORDER", GuiBorderLayout{.fill = kPanelFill, .fillStyle = 2})},
                          std::move(controls)};
}

// A check box: the square's picture at rest, highlighted and selected.
GuiControlLayout CheckBox(const char* tag, std::int32_t id, GuiExtent extent, std::uint32_t caption)
{
    const GuiBorderLayout square{.fill = kRowFill, .fillStyle = 2};
    // Differs from the resting square only in its inner offset of 6. The picture is the same in
    // all four states, so that offset alone tells a selected box from an empty one, and
    // highlighting changes nothing in these fields.
    const GuiBorderLayout ticked{.fill = kRowFill, .fillStyle = 2, .innerOffset = 6};
    return GuiControlLayout{tag,
                            extent,
                            id,
                            {},
                            {},
                            {GuiTextField("TEXT", GuiTextLayout{.font = kPageFont, .stringRef = caption,
                                                                .colour = kPageBlue, .alignment = 17}),
                             GuiBorderField("BORDER", square), GuiBorderField("HILIGHT", square),
                             GuiBorderField("SELECTED", ticked), GuiBorderField("HILIGHTSELECTED", ticked)}};
}

// The description area: a list whose prototype is a label of text.
GuiControlLayout DescriptionList(std::int32_t id, GuiExtent extent)
{
    // The line is 20 pixels narrower than the list, so a list 380 wide gets lines of 360. An
    // extent of 20 or less would leave a line no width.
    const GuiControlLayout line{"",
                                GuiExtent{0, 0, extent.width - 20, 24},
                                {},
                                {},
                                {},
                                {GuiTextField("TEXT", GuiTextLayout{.font = kPageFont, .colour = kPageBlue,
                                                                    .alignment = 17})}};
    return GuiControlLayout{
        "LB_DESC", extent, id, {}, {},
        {GuiProtoItemField(GuiControlType::kLabel, line),
         GuiBorderField("BORDER", GuiBorderLayout{.edge = "lbl_equip_edge", .dimension = 2, .colour = kPageBlue}),
         GuiBorderField("SCROLLBAR", GuiBorderLayout{.fill = kRowFill, .fillStyle = 2})}};
}

// A value between its arrows: "<tag>LEFT", "<tag>", "<tag>RIGHT".
void AddValueRow(std::vector<GuiControlLayout>& controls, const std::string& tag, std::int32_t& id, std::int32_t top)
{
    // The three controls take consecutive IDs, left arrow first, and id comes back to the caller
    // raised by 3. The tags are set after each push through back(), so each assignment must
    // directly follow its own push_back.
    controls.push_back(PageButton("", id++, GuiExtent{100, top, 50, 44}, "<"));
    controls.back().tag = tag + "LEFT";
    controls.push_back(PageButton("", id++, GuiExtent{160, top, 300, 44}));
    controls.back().tag = tag;
    controls.push_back(PageButton("", id++, GuiExtent{470, top, 50, 44}, ">"));
    controls.back().tag = tag + "RIGHT";
}

} // namespace

// The IDs 0 to 11 are written out by hand and follow the order of the list. The resolution row has
// its value at 4 and its arrows at 5 and 6, unlike the rows from AddValueRow, where the left arrow
// comes first.
GuiPanelLayout GraphicsOptionsLayout(std::optional<std::int32_t> maxValue)
{
    std::vector<GffField> slider = {
        GuiBorderField("BORDER", GuiBorderLayout{.fill = kRowFill, .fillStyle = 2, .colour = kTrack}),
        GuiBorderField("HILIGHT", GuiBorderLayout{.fill = kRowFill, .fillStyle = 2, .colour = kPageBlue}),
        GuiImageField("THUMB", GuiImageLayout{.image = kRowFill})};
    // Tests whether a value was given, not whether it is nonzero: a maxValue of 0 still writes the
    // field, while no value leaves MAXVALUE out of the slider altogether.
    if (maxValue)
        slider.push_back(GffField::Int32("MAXVALUE", *maxValue));
    return Screen(GuiExtent{0, 0, 1024, 768},
                  {PageLabel("LBL_TITLE", 0, GuiExtent{100, 40, 500, 40}, "Graphics"),
                   GuiControlLayout{"SLI_GAMMA", GuiExtent{100, 160, 400, 30}, 1, {}, {}, std::move(slider)},
                   PageLabel("LBL_GAMMA", 2, GuiExtent{100, 120, 400, 30}, "Brightness"),
                   DescriptionList(3, GuiExtent{600, 120, 380, 500}),
                   PageButton("BTN_RESOLUTION", 4, GuiExtent{160, 230, 300, 44}, "Resolution"),
                   PageButton("BTN_RESOLUTIONLEFT", 5, GuiExtent{100, 230, 50, 44}, "<"),
                   PageButton("BTN_RESOLUTIONRIGHT", 6, GuiExtent{470, 230, 50, 44}, ">"),
                   CheckBox("CB_SHADOWS", 7, GuiExtent{100, 300, 400, 45}, 47950),
                   CheckBox("CB_GRASS", 8, GuiExtent{100, 360, 400, 45}, 47954),
                   PageButton("BTN_ADVANCED", 9, GuiExtent{100, 440, 400, 44}, "Advanced"),
                   PageButton("BTN_BACK", 10, GuiExtent{40, 680, 160, 44}, "Back"),
                   PageButton("BTN_DEFAULT", 11, GuiExtent{240, 680, 160, 44}, "Defaults")});
}

// A smaller panel with rectangles counted from its own corner: the list ends at 70 + 340 = 410,
// and the two buttons lie below it at 430 to 474, inside the height of 500.
GuiPanelLayout ResolutionLayout()
{
    // Only the template for the list's rows. It goes into the prototype field and never among the
    // panel's controls, so its ID of 0 adds no second control beside the title's. Its width of 420
    // matches the list's, and the two should change together.
    const GuiControlLayout row = PageButton("", 0, GuiExtent{0, 0, 420, 40});
    return Screen(GuiExtent{0, 0, 500, 500},
                  {PageLabel("LBL_RESOLUTION", 0, GuiExtent{40, 20, 420, 40}, "Resolution"),
                   GuiControlLayout{"LB_RESOLUTIONS", GuiExtent{40, 70, 420, 340}, 1, {}, {},
                                    {GuiProtoItemField(GuiControlType::kButton, row), GffField::Int32("PADDING", 4),
                                     GuiBorderField("SCROLLBAR", GuiBorderLayout{.fill = kRowFill, .fillStyle = 2})}},
                   PageButton("BTN_OK", 2, GuiExtent{40, 430, 180, 44}, "OK"),
                   PageButton("BTN_CANCEL", 3, GuiExtent{280, 430, 180, 44}, "Cancel")});
}

// The first five controls have written IDs 0 to 4, and the counter must start right after them.
// The boxes end at 230 + 45 = 275, which leaves the arrow rows free to start at 300.
GuiPanelLayout GraphicsAdvancedLayout()
{
    std::vector<GuiControlLayout> controls = {
        PageLabel("LBL_TITLE", 0, GuiExtent{100, 40, 500, 40}, "Advanced Graphics"),
        DescriptionList(1, GuiExtent{600, 120, 380, 500}),
        CheckBox("CB_FRAMEBUFF", 2, GuiExtent{100, 120, 400, 45}, 47956),
        CheckBox("CB_SOFTSHADOWS", 3, GuiExtent{100, 175, 400, 45}, 47952),
        CheckBox("CB_VSYNC", 4, GuiExtent{100, 230, 400, 45}, 47968)};
    std::int32_t id = 5;
    // The three rows take 5 to 7, 8 to 10 and 11 to 13, so the bottom buttons get 14, 15 and 16.
    // Another row would shift those three.
    AddValueRow(controls, "BTN_ANISOTROPY", id, 300);
    AddValueRow(controls, "BTN_ANTIALIAS", id, 360);
    AddValueRow(controls, "BTN_TEXQUAL", id, 420);
    controls.push_back(PageButton("BTN_BACK", id++, GuiExtent{40, 680, 160, 44}, "Back"));
    controls.push_back(PageButton("BTN_DEFAULT", id++, GuiExtent{240, 680, 160, 44}, "Defaults"));
    controls.push_back(PageButton("BTN_CANCEL", id++, GuiExtent{440, 680, 160, 44}, "Cancel"));
    return Screen(GuiExtent{0, 0, 1024, 768}, std::move(controls));
}

// Rows are numbered from 0, and a count of 0 or less gives a table with columns but no rows.
TwoDATable TexturePacksTable(std::int32_t rows)
{
    static const char* const kLabels[] = {"Low", "Medium", "High", "Highest"};
    TwoDATable table{{"Label", "StrrefName", "Texture", "Gui", "DynMemRatio", "Mem"}, {}, {}};
    for (std::int32_t row = 0; row < rows; ++row) {
        // Only four labels exist, so the fifth row falls back to "Pack4" instead of reading past
        // the array.
        const std::string label = row < 4 ? kLabels[row] : "Pack" + std::to_string(row);
        // The six cells stand in the order of the column names above, so a new column needs a cell
        // at the same position. Row 2 points its name at kFirstPackCaption + 2, "Fine"; rows from
        // 4 on point past the captions that AddGraphicsOptionsStrings adds. The last four cells
        // are the same in every row.
        table.rows.push_back(
            {std::to_string(row),
             {label, std::to_string(GraphicsOptionsStrings::kFirstPackCaption + static_cast<std::uint32_t>(row)),
              "tpa", "guia", "0.7", "128"}});
    }
    return table;
}

// The captions 47950, 47952, 47954, 47956 and 47968 are the numbers the check boxes above pass, so
// a change to one must be made in both places. The four pack captions follow the row order of
// TexturePacksTable.
void AddGraphicsOptionsStrings(TlkFileSpec& spec)
{
    const std::pair<std::uint32_t, const char*> strings[] = {
        {42310, "Brightens or darkens the harbour."},
        {47950, "Shadows"},
        {47951, "Draws the shadows of people and things."},
        {47954, "Grass"},
        {47955, "Draws the grass of the dunes."},
        {47956, "Frame Buffer Effects"},
        {47957, "Glows and blurs over the whole screen."},
        {47952, "Soft Shadows"},
        {47953, "Shadows with soft edges."},
        {47961, "Sharper textures seen at an angle."},
        {47965, "The detail of the textures."},
        {47967, "The size of the screen."},
        {47968, "Vertical Sync"},
        {47969, "Waits for the screen before each frame."},
        {47971, "Smooths the edges of shapes."},
        {47996, "Off"},
        {47997, "2x"},
        {47999, "4x"},
        {49124, "6x"},
        {49125, "8x"},
        {49070, "More graphics settings."},
        {49079, "1x"},
        {49080, "2x Filtering"},
        {49081, "4x Filtering"},
        {49082, "8x Filtering"},
        {49083, "16x Filtering"},
        {GraphicsOptionsStrings::kFirstPackCaption, "Coarse"},
        {GraphicsOptionsStrings::kFirstPackCaption + 1, "Plain"},
        {GraphicsOptionsStrings::kFirstPackCaption + 2, "Fine"},
        {GraphicsOptionsStrings::kFirstPackCaption + 3, "Finest"},
    };
    for (const auto& [reference, text] : strings) {
        // Grows the table only when the reference lies beyond its end. Starting empty, 42310 makes
        // it 42311 entries long and 47950 makes it 47951, with the gaps marked absent; 47952,
        // which comes after 47957, then finds its place already there. The rows therefore need no
        // sorting.
        if (spec.entries.size() <= reference)
            spec.entries.resize(reference + 1, TlkEntry{.absent = true});
        spec.entries[reference] = TlkEntry{.text = text};
    }
}

bool WriteGraphicsOptionsData(const std::filesystem::path& folder, std::string* error)
{
    // The writes run in this order and stop at the first failure, leaving the files before it in
    // the folder. The main panel is written with the default maxValue that its declaration gives.
    return WriteDataFile(folder / "optgraphics.gui", BuildGuiLayout(GraphicsOptionsLayout()), error) &&
           WriteDataFile(folder / "optresolution.gui", BuildGuiLayout(ResolutionLayout()), error) &&
           WriteDataFile(folder / "optgraphicsadv.gui", BuildGuiLayout(GraphicsAdvancedLayout()), error);
}

} // namespace DataTools
