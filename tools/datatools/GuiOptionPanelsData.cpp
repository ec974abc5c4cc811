/*
 * Eight option panels are described as layouts, with the flat pictures, captions and texture pack
 * table that go with them. Local helpers build sliders, check boxes, lists and titles, Links
 * supplies the focus neighbours, and Panel wraps most of the results in a common 1024 x 768 frame.
 * IDs and links are plain numbers that must agree within a panel, so moving or adding a control
 * means checking both. WriteOptionPanelData writes the layouts and pictures, while the strings and
 * the table go to the caller through their own functions.
 */
#include "datatools/GuiOptionPanelsData.h"

#include <utility>

#include "datatools/DataFolder.h"
#include "datatools/GuiPageParts.h"

namespace DataTools {

namespace {

using namespace OptionPanelLayout;

// These names are used twice, in the controls' borders and thumbs and again in
// OptionPanelPictures, which makes the files; sharing the constants keeps the two in step.
constexpr const char* kTrack = "opt_track";
constexpr const char* kThumb = "opt_thumb";
constexpr const char* kBox = "opt_box";
constexpr const char* kBoxChecked = "opt_boxchecked";

// A control's neighbours up and down; the other directions, and an unset
// one, name the control itself, so that they move the focus nowhere (a
// neighbour left out would name the control of ID 0).
GuiMoveTo Links(std::int32_t self, std::optional<std::int32_t> up, std::optional<std::int32_t> down)
{
    // Links(0, nothing, 1) gives left, right and up 0 and down 1, so only down leaves the control.
    return GuiMoveTo{.left = self, .right = self, .up = up.value_or(self), .down = down.value_or(self)};
}

GuiPanelLayout Panel(std::vector<GuiControlLayout> controls)
{
    // The controls are taken by value and moved on, so a caller that has finished with its vector
    // can move it in without a copy.
    return GuiPanelLayout{GuiExtent{0, 0, 1024, 768},
                          {GuiBorderField("BORDER", GuiBorderLayout{.fill = "gui_panel", .fillStyle = 2})},
                          std::move(controls)};
}

// A list of one wrapped text, in the style of its label prototype.
GuiControlLayout DescriptionList(const char* tag, std::int32_t id)
{
    // The prototype is 880 wide, 24 less than the list's 904. It has no tag or ID because it is a
    // pattern for rows, not a control of the panel.
    GuiControlLayout prototype{"", GuiExtent{0, 0, 880, 20}, {}, {}, {},
                               {GuiTextField("TEXT", GuiTextLayout{.font = kPageFont, .colour = kPageBlue})}};
    return GuiControlLayout{tag,
                            GuiExtent{60, 520, 904, 140},
                            id,
                            {},
                            {},
                            {GuiProtoItemField(GuiControlType::kLabel, prototype)}};
}

GuiControlLayout Slider(const char* tag, std::int32_t id, GuiExtent extent, bool withMaximum, GuiMoveTo moveTo)
{
    // Both states use the same track picture, and the highlighted one is tinted yellow, so focus
    // shows by colour alone.
    std::vector<GffField> fields{
        GuiBorderField("BORDER", GuiBorderLayout{.fill = kTrack, .fillStyle = 2}),
        GuiBorderField("HILIGHT", GuiBorderLayout{.fill = kTrack, .fillStyle = 2, .colour = kPageYellow}),
        GuiImageField("THUMB", GuiImageLayout{.image = kThumb})};
    // Leaving the field out, rather than writing a zero, gives a layout in which the slider's
    // maximum is truly absent, so that a reader's handling of that case can be exercised.
    if (withMaximum)
        fields.push_back(GffField::Int32("MAXVALUE", kSliderMaximum));
    return GuiControlLayout{tag, extent, id, {}, moveTo, std::move(fields)};
}

// A check box's fields: an empty square at rest and when highlighted, a
// filled one when selected.
std::vector<GffField> CheckBoxFields(std::optional<std::uint32_t> caption)
{
    // The four borders differ only in picture, so the style is set in one place. Highlighting
    // alone does not change the picture; only selection does.
    const auto square = [](const char* picture) {
        return GuiBorderLayout{.fill = picture, .fillStyle = 2};
    };
    // With no caption the text struct keeps its font and alignment but has no string reference,
    // which is how the feedback list's prototype uses it.
    return {GuiTextField("TEXT", GuiTextLayout{.font = kPageFont, .stringRef = caption, .alignment = 17}),
            GuiBorderField("BORDER", square(kBox)),
            GuiBorderField("HILIGHT", square(kBox)),
            GuiBorderField("SELECTED", square(kBoxChecked)),
            GuiBorderField("HILIGHTSELECTED", square(kBoxChecked))};
}

GuiControlLayout CheckBox(const char* tag, std::int32_t id, GuiExtent extent, std::uint32_t caption,
                          GuiMoveTo moveTo)
{
    // The moveTo argument is passed on as a set optional, so every check box made here writes its
    // MOVETO struct.
    return GuiControlLayout{tag, extent, id, {}, moveTo, CheckBoxFields(caption)};
}

GuiControlLayout Title(std::int32_t id, const char* text)
{
    return PageLabel("LBL_TITLE", id, GuiExtent{300, 60, 424, 50}, text);
}

} // namespace

GuiPanelLayout OptionsMainLayout()
{
    // Tags and captions are matched by index with kHubButtonTops, and the loop runs to the length
    // of that array. It must not have more than these five entries, or the loop would read past
    // the ends.
    const char* const tags[] = {"BTN_GAMEPLAY", "BTN_FEEDBACK", "BTN_AUTOPAUSE", "BTN_GRAPHICS", "BTN_SOUND"};
    const char* const captions[] = {"Gameplay", "Feedback", "Auto-pause", "Graphics", "Sound"};
    std::vector<GuiControlLayout> controls;
    std::int32_t id = 0;
    for (std::size_t index = 0; index < kHubButtonTops.size(); ++index) {
        // The links are worked out before id is raised in the PageButton call below, so that id
        // still means this button. The first button, ID 0, has itself as up neighbour and 1 as
        // down; the last has itself as down neighbour, so the focus does not wrap round.
        const GuiMoveTo moveTo = Links(id, index > 0 ? std::optional<std::int32_t>(id - 1) : std::nullopt,
                                       index + 1 < kHubButtonTops.size() ? std::optional<std::int32_t>(id + 1)
                                                                         : std::nullopt);
        GuiControlLayout button = PageButton(
            tags[index], id++, GuiExtent{kHubButtonLeft, kHubButtonTops[index], kHubButtonWidth, kHubButtonHeight},
            captions[index]);
        // PageButton is given no links, so they are put in afterwards.
        button.moveTo = moveTo;
        controls.push_back(std::move(button));
    }
    // The IDs carry on from the last button, so the order of these calls fixes them.
    controls.push_back(Title(id++, "Options"));
    controls.push_back(PageButton("BTN_BACK", id++, kBackButton, "Back"));
    controls.push_back(DescriptionList("LB_DESC", id++));
    return Panel(std::move(controls));
}

GuiPanelLayout OptionsFeedbackLayout()
{
    // This box is the pattern for the list's rows. Its caption is left unset because the text
    // differs from row to row.
    GuiControlLayout box{"", GuiExtent{0, 0, kBoxWidth, kBoxHeight}, {}, {}, {}, CheckBoxFields(std::nullopt)};
    // The height holds seven rows, each a box and the gap of 4 that PADDING also names, with 8 to
    // spare. A change to the padding should be made in both places. The list is 20 wider than its
    // boxes.
    GuiControlLayout list{"LB_OPTIONS",
                          GuiExtent{kBoxLeft, 140, kBoxWidth + 20, 7 * (kBoxHeight + 4) + 8},
                          0,
                          {},
                          {},
                          {GffField::Int32("PADDING", 4), GuiProtoItemField(GuiControlType::kToggle, box)}};
    return Panel({std::move(list), Title(1, "Feedback"), DescriptionList("LB_DESC", 2),
                  PageButton("BTN_BACK", 3, kBackButton, "Back"),
                  PageButton("BTN_DEFAULT", 4, kDefaultButton, "Default")});
}

GuiPanelLayout OptionsSoundLayout(bool withMaximum)
{
    const char* const sliders[] = {"SLI_MUSIC", "SLI_VO", "SLI_FX", "SLI_MOVIE"};
    const char* const labels[] = {"LBL_MUSIC", "LBL_VO", "LBL_FX", "LBL_MOVIE"};
    const char* const captions[] = {"Music", "Voices", "Effects", "Movies"};
    std::vector<GuiControlLayout> controls;
    for (std::int32_t index = 0; index < 4; ++index) {
        // The sliders' IDs equal their index, so a neighbour is simply one less or one more:
        // slider 0 links up to itself and down to 1, slider 3 up to 2 and down to itself.
        const GuiMoveTo moveTo = Links(index, index > 0 ? std::optional<std::int32_t>(index - 1) : std::nullopt,
                                       index < 3 ? std::optional<std::int32_t>(index + 1) : std::nullopt);
        // Only the first slider, SLI_MUSIC, can lack its maximum; the other three have one
        // whatever the argument says. One panel thus holds both cases when withMaximum is false.
        controls.push_back(Slider(sliders[index], index,
                                  GuiExtent{kSliderLeft, kSoundSliderTops[static_cast<std::size_t>(index)],
                                            kSliderWidth, kSliderHeight},
                                  withMaximum || index != 0, moveTo));
    }
    // Labels take IDs 4 to 7 and the top of the slider with the same index, so LBL_FX is ID 6 and
    // stands level with SLI_FX, ID 2.
    for (std::int32_t index = 0; index < 4; ++index)
        controls.push_back(PageLabel(labels[index], 4 + index,
                                     GuiExtent{100, kSoundSliderTops[static_cast<std::size_t>(index)], 180, 30},
                                     captions[index]));
    controls.push_back(Title(8, "Sound"));
    controls.push_back(DescriptionList("LB_DESC", 9));
    controls.push_back(PageButton("BTN_BACK", 10, kBackButton, "Back"));
    controls.push_back(PageButton("BTN_DEFAULT", 11, kDefaultButton, "Default"));
    return Panel(std::move(controls));
}

GuiPanelLayout OptionsMouseLayout()
{
    // The slider and the check box link to each other as 4 and 6, stepping over the label between
    // them, which has ID 5 and cannot usefully take the focus. Each one's outer direction leads
    // back to itself.
    return Panel({Title(0, "Mouse"), DescriptionList("LB_DESC", 1), PageButton("BTN_BACK", 2, kBackButton, "Back"),
                  PageButton("BTN_DEFAULT", 3, kDefaultButton, "Default"),
                  Slider("SLI_MOUSESEN", 4, kMouseSlider, true, Links(4, std::nullopt, 6)),
                  PageLabel("LBL_MOUSESEN", 5, GuiExtent{100, kMouseSlider.top, 180, 30}, "Sensitivity"),
                  CheckBox("CB_REVBUTTONS", 6, kReverseButtonsBox, 48450, Links(6, 4, std::nullopt))});
}

GuiPanelLayout OptionsAutoPauseLayout()
{
    // The order of the tags sets the IDs and must match the captions and the box tops. The mine
    // box sits at index 2, and the links below rely on that.
    const char* const tags[] = {"CB_ENDROUND",    "CB_ENEMYSIGHTED", "CB_MINESIGHTED",
                                "CB_PARTYKILLED", "CB_ACTIONMENU",   "CB_TRIGGERS"};
    const std::uint32_t captions[] = {42445, 42446, 49117, 42447, 48416, 48214};
    std::vector<GuiControlLayout> controls;
    // Index 1 links down to 3 and index 3 up to 1, so stepping through the boxes passes over 2.
    // The mine box still has links of its own, up to 1 and down to 3, so the focus could leave it
    // if it were set there.
    for (std::int32_t index = 0; index < 6; ++index) {
        // The layout's links skip the mine box; the panel puts it back.
        const GuiMoveTo moveTo =
            Links(index, index > 0 ? std::optional<std::int32_t>(index == 3 ? 1 : index - 1) : std::nullopt,
                  index < 5 ? std::optional<std::int32_t>(index == 1 ? 3 : index + 1) : std::nullopt);
        controls.push_back(CheckBox(tags[index], index,
                                    GuiExtent{kBoxLeft, kAutoPauseBoxTops[static_cast<std::size_t>(index)], kBoxWidth,
                                              kBoxHeight},
                                    captions[index], moveTo));
    }
    controls.push_back(Title(6, "Auto-pause"));
    controls.push_back(PageButton("BTN_BACK", 7, kBackButton, "Back"));
    controls.push_back(PageButton("BTN_DEFAULT", 8, kDefaultButton, "Default"));
    controls.push_back(DescriptionList("LB_DETAILS", 9));
    return Panel(std::move(controls));
}

// The gamma slider and the two check boxes form a closed ring: down goes from 0 to 5, from 5 to 6
// and from 6 back to 0, and up runs the other way. The IDs follow the order of the controls, so
// inserting one would also mean changing these links. As on the sound panel, withMaximum decides
// whether the slider carries MAXVALUE.
GuiPanelLayout OptionsGraphicsLayout(bool withMaximum)
{
    GuiControlLayout advanced = PageButton("BTN_ADVANCED", 9, GuiExtent{kBoxLeft, 420, kBoxWidth, 44}, "Advanced");
    return Panel({Slider("SLI_GAMMA", 0, kGammaSlider, withMaximum, Links(0, 6, 5)),
                  Title(1, "Graphics"),
                  PageLabel("LBL_GAMMA", 2, GuiExtent{100, kGammaSlider.top, 180, 30}, "Brightness"),
                  DescriptionList("LB_DESC", 3),
                  PageButton("BTN_RESOLUTION", 4, GuiExtent{360, 230, 300, 44}, "Resolution"),
                  CheckBox("CB_SHADOWS", 5, GuiExtent{kBoxLeft, 300, kBoxWidth, kBoxHeight}, 47950,
                           Links(5, 0, 6)),
                  CheckBox("CB_GRASS", 6, GuiExtent{kBoxLeft, 350, kBoxWidth, kBoxHeight}, 47954, Links(6, 5, 0)),
                  PageButton("BTN_RESOLUTIONLEFT", 7, GuiExtent{300, 230, 50, 44}, "<"),
                  PageButton("BTN_RESOLUTIONRIGHT", 8, GuiExtent{670, 230, 50, 44}, ">"), std::move(advanced),
                  PageButton("BTN_BACK", 10, kBackButton, "Back"),
                  PageButton("BTN_DEFAULT", 11, kDefaultButton, "Default")});
}

GuiPanelLayout OptionsResolutionLayout()
{
    // The row is as wide as the list, 420, and stands in it as the button prototype. Its empty tag
    // and ID 0 name no control of the panel, although LBL_RESOLUTION has ID 0 as well.
    const GuiControlLayout row = PageButton("", 0, GuiExtent{0, 0, 420, 40});
    // Panel is not used because this one has its own, smaller extent. The outer edges of the two
    // buttons, 40 and 280 + 180 = 460, line up with the list's.
    return GuiPanelLayout{
        GuiExtent{0, 0, kResolutionWidth, kResolutionHeight},
        {GuiBorderField("BORDER", GuiBorderLayout{.fill = "gui_panel", .fillStyle = 2})},
        {PageLabel("LBL_RESOLUTION", 0, GuiExtent{40, 20, 420, 40}, "Resolution"),
         GuiControlLayout{"LB_RESOLUTIONS", GuiExtent{40, 70, 420, 340}, 1, {}, {},
                          {GuiProtoItemField(GuiControlType::kButton, row), GffField::Int32("PADDING", 4)}},
         PageButton("BTN_OK", 2, GuiExtent{40, 430, 180, 44}, "OK"),
         PageButton("BTN_CANCEL", 3, GuiExtent{280, 430, 180, 44}, "Cancel")}};
}

GuiPanelLayout OptionsGraphicsAdvancedLayout()
{
    std::vector<GuiControlLayout> controls = {
        Title(0, "Advanced Graphics"), DescriptionList("LB_DESC", 1),
        CheckBox("CB_FRAMEBUFF", 2, GuiExtent{kBoxLeft, 140, kBoxWidth, kBoxHeight}, 47956, Links(2, 10, 3)),
        CheckBox("CB_SOFTSHADOWS", 3, GuiExtent{kBoxLeft, 190, kBoxWidth, kBoxHeight}, 47952, Links(3, 2, 4)),
        CheckBox("CB_VSYNC", 4, GuiExtent{kBoxLeft, 240, kBoxWidth, kBoxHeight}, 47968, Links(4, 3, 5))};
    // Each value between its arrows; up and down go from row to row.
    const char* const rows[] = {"BTN_ANISOTROPY", "BTN_ANTIALIAS", "BTN_TEXQUAL"};
    // Each row uses three IDs, for the value, its left arrow and its right arrow. The values are
    // therefore 5, 8 and 11, and the loop leaves id at 14 for the buttons that follow.
    std::int32_t id = 5;
    for (std::int32_t row = 0; row < 3; ++row) {
        const std::int32_t top = 300 + row * 60;
        const std::string tag = rows[row];
        // The button is made with an empty tag and named afterwards, as the arrows are, whose tags
        // are joined from the row's name: "BTN_TEXQUAL" gives "BTN_TEXQUALLEFT" and
        // "BTN_TEXQUALRIGHT".
        controls.push_back(PageButton("", id, GuiExtent{360, top, 300, 44}));
        controls.back().tag = tag;
        // A step of 3 jumps over the arrows to the next value. The first row goes up to CB_VSYNC,
        // ID 4, and the last goes down to CB_FRAMEBUFF, ID 2; the middle row, ID 8, links to 5 and
        // 11.
        controls.back().moveTo = Links(id, row == 0 ? 4 : id - 3, row == 2 ? 2 : id + 3);
        controls.push_back(PageButton("", id + 1, GuiExtent{300, top, 50, 44}, "<"));
        controls.back().tag = tag + "LEFT";
        controls.push_back(PageButton("", id + 2, GuiExtent{670, top, 50, 44}, ">"));
        controls.back().tag = tag + "RIGHT";
        id += 3;
    }
    controls.push_back(PageButton("BTN_BACK", id++, kBackButton, "Back"));
    controls.push_back(PageButton("BTN_DEFAULT", id++, kDefaultButton, "Default"));
    controls.push_back(PageButton("BTN_CANCEL", id++, GuiExtent{432, 680, 160, 44}, "Cancel"));
    return Panel(std::move(controls));
}

TwoDATable TexturePacksTable(std::int32_t rows)
{
    // The cells of each row must keep the order of these column names, since nothing but their
    // position ties them together.
    TwoDATable table{{"Label", "Texture", "Gui", "DynMemRatio", "Mem", "StrrefName"}, {}, {}};
    // Row 2 is labelled "2", names its pack "Pack2" and takes the third caption number.
    // OptionPanelStrings has captions for four packs only, so rows from 4 on refer to numbers it
    // does not fill. With zero rows the table has its columns alone.
    for (std::int32_t row = 0; row < rows; ++row)
        table.rows.push_back({std::to_string(row),
                              {"Pack" + std::to_string(row), "tpa", "guia", "0.7", "128",
                               std::to_string(kFirstTexturePackCaption + static_cast<std::uint32_t>(row))}});
    return table;
}

std::vector<FlatPicture> OptionPanelPictures()
{
    // Each picture is a square of side kThumbSide, even the track, so a track stretched to a
    // slider's extent still shows one flat colour.
    const auto picture = [](const char* name, const std::array<std::uint8_t, 3>& colour) {
        return FlatPicture{name, static_cast<std::uint16_t>(kThumbSide), static_cast<std::uint16_t>(kThumbSide),
                           colour[0], colour[1], colour[2]};
    };
    return {picture(kTrack, kOptionTrackColour), picture(kThumb, kOptionThumbColour), picture(kBox, kOptionBoxColour),
            picture(kBoxChecked, kOptionBoxCheckedColour)};
}

std::map<std::uint32_t, std::string> OptionPanelStrings()
{
    // The numbers are the keys, so one listed twice would keep a single text. The check box
    // captions used in the layouts above, such as 48450 and 47950, must be present here, or those
    // boxes would have no words from this set. The last four entries follow the numbering of
    // TexturePacksTable.
    return {
        {42279, "Hide gear you cannot use"},
        {42280, "Hints"},
        {42281, "Subtitles"},
        {42283, "Minimap"},
        {42285, "Floating numbers"},
        {42450, "Status summary"},
        {49061, "Hide the interface"},
        {42286, "The equipment lists leave out what the character cannot use."},
        {42287, "Hints pop up the first time something new happens."},
        {42288, "Spoken lines are written under the scene."},
        {42289, "The small map shows in the corner of the screen."},
        {42291, "Damage and healing rise over the creatures."},
        {42451, "A summary of what happened shows after a fight."},
        {49065, "The interface hides while you walk."},
        {42311, "How loud the music plays."},
        {42312, "How loud the voices speak."},
        {42313, "How loud the world sounds."},
        {47921, "How loud the movies play."},
        {48013, "How fast the camera turns with the pointer."},
        {48450, "Swap the left and right buttons"},
        {42445, "End of a combat round"},
        {42446, "An enemy comes into sight"},
        {49117, "A mine comes into sight"},
        {42447, "A party member falls"},
        {48416, "The action menu opens"},
        {48214, "A new target is chosen"},
        {48006, "How the game plays: difficulty, levels, saving."},
        {48537, "What the game tells you as you play."},
        {48572, "When the game pauses by itself."},
        {48010, "Brightness, shadows, grass and the display."},
        {48012, "The volumes of music, voices, effects and movies."},
        {42310, "Brightens or darkens the harbour."},
        {47950, "Shadows"},
        {47951, "Draws the shadows of people and things."},
        {47952, "Soft Shadows"},
        {47953, "Shadows with soft edges."},
        {47954, "Grass"},
        {47955, "Draws the grass of the dunes."},
        {47956, "Frame Buffer Effects"},
        {47957, "Glows and blurs over the whole screen."},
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
        {kFirstTexturePackCaption, "Coarse"},
        {kFirstTexturePackCaption + 1, "Plain"},
        {kFirstTexturePackCaption + 2, "Fine"},
        {kFirstTexturePackCaption + 3, "Finest"},
    };
}

void AddOptionPanelStrings(TlkFileSpec& spec)
{
    for (const auto& [reference, text] : OptionPanelStrings()) {
        // The table grows only when the number lies beyond its end, and the new slots are marked
        // absent. With 100 entries, number 42279 makes it 42,280 long, and slots 100 to 42278 stay
        // absent unless a later string fills them.
        if (spec.entries.size() <= reference)
            spec.entries.resize(reference + 1, TlkEntry{.absent = true});
        // The whole entry is replaced, so text or other values the caller had under this number
        // are lost. Entries under other numbers are left as they were.
        spec.entries[reference] = TlkEntry{.text = text};
    }
}

bool WriteOptionPanelData(const std::filesystem::path& folder, std::string* error)
{
    // All eight layouts are built before the first is written. The sound and graphics panels are
    // made with their default argument; a caller wanting the other form has to build and write it
    // itself.
    const std::pair<const char*, GuiPanelLayout> layouts[] = {
        {"optionsmain.gui", OptionsMainLayout()}, {"optfeedback.gui", OptionsFeedbackLayout()},
        {"optsound.gui", OptionsSoundLayout()},   {"optmouse.gui", OptionsMouseLayout()},
        {"optautopause.gui", OptionsAutoPauseLayout()}, {"optgraphics.gui", OptionsGraphicsLayout()},
        {"optresolution.gui", OptionsResolutionLayout()}, {"optgraphicsadv.gui", OptionsGraphicsAdvancedLayout()}};
    for (const auto& [name, layout] : layouts) {
        // The first failure ends the work with the error set by the writer. Layouts written before
        // it remain, and the pictures are not attempted.
        if (!WriteDataFile(folder / name, BuildGuiLayout(layout), error))
            return false;
    }
    return WriteFlatPictures(folder, OptionPanelPictures(), error);
}

} // namespace DataTools
