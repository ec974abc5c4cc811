#include "datatools/GuiOptionPanelsData.h"

#include <utility>

#include "datatools/DataFolder.h"
#include "datatools/GuiPageParts.h"

namespace DataTools {

namespace {

using namespace OptionPanelLayout;

constexpr const char* kTrack = "opt_track";
constexpr const char* kThumb = "opt_thumb";
constexpr const char* kBox = "opt_box";
constexpr const char* kBoxChecked = "opt_boxchecked";

// A control's neighbours up and down; the other directions, and an unset
// one, name the control itself, so that they move the focus nowhere (a
// neighbour left out would name the control of ID 0).
GuiMoveTo Links(std::int32_t self, std::optional<std::int32_t> up, std::optional<std::int32_t> down)
{
    return GuiMoveTo{.left = self, .right = self, .up = up.value_or(self), .down = down.value_or(self)};
}

GuiPanelLayout Panel(std::vector<GuiControlLayout> controls)
{
    return GuiPanelLayout{GuiExtent{0, 0, 1024, 768},
                          {GuiBorderField("BORDER", GuiBorderLayout{.fill = "gui_panel", .fillStyle = 2})},
                          std::move(controls)};
}

// A list of one wrapped text, in the style of its label prototype.
GuiControlLayout DescriptionList(const char* tag, std::int32_t id)
{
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
    std::vector<GffField> fields{
        GuiBorderField("BORDER", GuiBorderLayout{.fill = kTrack, .fillStyle = 2}),
        GuiBorderField("HILIGHT", GuiBorderLayout{.fill = kTrack, .fillStyle = 2, .colour = kPageYellow}),
        GuiImageField("THUMB", GuiImageLayout{.image = kThumb})};
    if (withMaximum)
        fields.push_back(GffField::Int32("MAXVALUE", kSliderMaximum));
    return GuiControlLayout{tag, extent, id, {}, moveTo, std::move(fields)};
}

// A check box's fields: an empty square at rest and when highlighted, a
// filled one when selected.
std::vector<GffField> CheckBoxFields(std::optional<std::uint32_t> caption)
{
    const auto square = [](const char* picture) {
        return GuiBorderLayout{.fill = picture, .fillStyle = 2};
    };
    return {GuiTextField("TEXT", GuiTextLayout{.font = kPageFont, .stringRef = caption, .alignment = 17}),
            GuiBorderField("BORDER", square(kBox)),
            GuiBorderField("HILIGHT", square(kBox)),
            GuiBorderField("SELECTED", square(kBoxChecked)),
            GuiBorderField("HILIGHTSELECTED", square(kBoxChecked))};
}

GuiControlLayout CheckBox(const char* tag, std::int32_t id, GuiExtent extent, std::uint32_t caption,
                          GuiMoveTo moveTo)
{
    return GuiControlLayout{tag, extent, id, {}, moveTo, CheckBoxFields(caption)};
}

GuiControlLayout Title(std::int32_t id, const char* text)
{
    return PageLabel("LBL_TITLE", id, GuiExtent{300, 60, 424, 50}, text);
}

} // namespace

GuiPanelLayout OptionsMainLayout()
{
    const char* const tags[] = {"BTN_GAMEPLAY", "BTN_FEEDBACK", "BTN_AUTOPAUSE", "BTN_GRAPHICS", "BTN_SOUND"};
    const char* const captions[] = {"Gameplay", "Feedback", "Auto-pause", "Graphics", "Sound"};
    std::vector<GuiControlLayout> controls;
    std::int32_t id = 0;
    for (std::size_t index = 0; index < kHubButtonTops.size(); ++index) {
        const GuiMoveTo moveTo = Links(id, index > 0 ? std::optional<std::int32_t>(id - 1) : std::nullopt,
                                       index + 1 < kHubButtonTops.size() ? std::optional<std::int32_t>(id + 1)
                                                                         : std::nullopt);
        GuiControlLayout button = PageButton(
            tags[index], id++, GuiExtent{kHubButtonLeft, kHubButtonTops[index], kHubButtonWidth, kHubButtonHeight},
            captions[index]);
        button.moveTo = moveTo;
        controls.push_back(std::move(button));
    }
    controls.push_back(Title(id++, "Options"));
    controls.push_back(PageButton("BTN_BACK", id++, kBackButton, "Back"));
    controls.push_back(DescriptionList("LB_DESC", id++));
    return Panel(std::move(controls));
}

GuiPanelLayout OptionsFeedbackLayout()
{
    GuiControlLayout box{"", GuiExtent{0, 0, kBoxWidth, kBoxHeight}, {}, {}, {}, CheckBoxFields(std::nullopt)};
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
        const GuiMoveTo moveTo = Links(index, index > 0 ? std::optional<std::int32_t>(index - 1) : std::nullopt,
                                       index < 3 ? std::optional<std::int32_t>(index + 1) : std::nullopt);
        controls.push_back(Slider(sliders[index], index,
                                  GuiExtent{kSliderLeft, kSoundSliderTops[static_cast<std::size_t>(index)],
                                            kSliderWidth, kSliderHeight},
                                  withMaximum || index != 0, moveTo));
    }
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
    return Panel({Title(0, "Mouse"), DescriptionList("LB_DESC", 1), PageButton("BTN_BACK", 2, kBackButton, "Back"),
                  PageButton("BTN_DEFAULT", 3, kDefaultButton, "Default"),
                  Slider("SLI_MOUSESEN", 4, kMouseSlider, true, Links(4, std::nullopt, 6)),
                  PageLabel("LBL_MOUSESEN", 5, GuiExtent{100, kMouseSlider.top, 180, 30}, "Sensitivity"),
                  CheckBox("CB_REVBUTTONS", 6, kReverseButtonsBox, 48450, Links(6, 4, std::nullopt))});
}

GuiPanelLayout OptionsAutoPauseLayout()
{
    const char* const tags[] = {"CB_ENDROUND",    "CB_ENEMYSIGHTED", "CB_MINESIGHTED",
                                "CB_PARTYKILLED", "CB_ACTIONMENU",   "CB_TRIGGERS"};
    const std::uint32_t captions[] = {42445, 42446, 49117, 42447, 48416, 48214};
    std::vector<GuiControlLayout> controls;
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

std::vector<FlatPicture> OptionPanelPictures()
{
    const auto picture = [](const char* name, const std::array<std::uint8_t, 3>& colour) {
        return FlatPicture{name, static_cast<std::uint16_t>(kThumbSide), static_cast<std::uint16_t>(kThumbSide),
                           colour[0], colour[1], colour[2]};
    };
    return {picture(kTrack, kOptionTrackColour), picture(kThumb, kOptionThumbColour), picture(kBox, kOptionBoxColour),
            picture(kBoxChecked, kOptionBoxCheckedColour)};
}

std::map<std::uint32_t, std::string> OptionPanelStrings()
{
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
    };
}

void AddOptionPanelStrings(TlkFileSpec& spec)
{
    for (const auto& [reference, text] : OptionPanelStrings()) {
        if (spec.entries.size() <= reference)
            spec.entries.resize(reference + 1, TlkEntry{.absent = true});
        spec.entries[reference] = TlkEntry{.text = text};
    }
}

bool WriteOptionPanelData(const std::filesystem::path& folder, std::string* error)
{
    const std::pair<const char*, GuiPanelLayout> layouts[] = {
        {"optionsmain.gui", OptionsMainLayout()}, {"optfeedback.gui", OptionsFeedbackLayout()},
        {"optsound.gui", OptionsSoundLayout()},   {"optmouse.gui", OptionsMouseLayout()},
        {"optautopause.gui", OptionsAutoPauseLayout()}};
    for (const auto& [name, layout] : layouts) {
        if (!WriteDataFile(folder / name, BuildGuiLayout(layout), error))
            return false;
    }
    return WriteFlatPictures(folder, OptionPanelPictures(), error);
}

} // namespace DataTools
