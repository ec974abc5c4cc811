// The option panels' layouts for the tests and the demo: the options hub
// "optionsmain", the feedback panel "optfeedback", the sound panel
// "optsound", the mouse panel "optmouse", the auto-pause panel
// "optautopause", the graphics panel "optgraphics", the resolution list
// "optresolution" and the advanced graphics panel "optgraphicsadv", their
// pictures (the sliders' track and thumb, the check boxes' squares, each a
// flat colour), the strings they show and "texpacks" tables.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "datatools/GuiDirectorData.h"
#include "datatools/GuiLayoutBuilder.h"
#include "datatools/TlkBuilder.h"
#include "datatools/TwoDABuilder.h"

namespace DataTools {

namespace OptionPanelLayout {
// The sliders' tracks: 16 pixels at each end are the thumb's.
inline constexpr std::int32_t kSliderLeft = 300;
inline constexpr std::int32_t kSliderWidth = 516;
inline constexpr std::int32_t kSliderHeight = 30;
inline constexpr std::int32_t kThumbSide = 16;
inline constexpr std::int32_t kSliderMaximum = 100;
// The sound sliders' tops, music, voice-over, effects and movies.
inline constexpr std::array<std::int32_t, 4> kSoundSliderTops = {160, 220, 280, 340};
// The hub's buttons, gameplay, feedback, auto-pause, graphics and sound,
// where the layout puts them (the panel moves them down 20).
inline constexpr std::int32_t kHubButtonLeft = 362;
inline constexpr std::int32_t kHubButtonWidth = 300;
inline constexpr std::int32_t kHubButtonHeight = 50;
inline constexpr std::array<std::int32_t, 5> kHubButtonTops = {150, 210, 270, 330, 390};
inline constexpr GuiExtent kBackButton{40, 680, 160, 44};
inline constexpr GuiExtent kDefaultButton{824, 680, 160, 44};
// The auto-pause boxes' tops and the feedback list's rows.
inline constexpr std::int32_t kBoxLeft = 300;
inline constexpr std::int32_t kBoxWidth = 420;
inline constexpr std::int32_t kBoxHeight = 40;
inline constexpr std::array<std::int32_t, 6> kAutoPauseBoxTops = {150, 200, 250, 300, 350, 400};
inline constexpr GuiExtent kMouseSlider{300, 200, 516, 30};
inline constexpr GuiExtent kReverseButtonsBox{300, 280, 420, 40};
inline constexpr GuiExtent kGammaSlider{300, 160, 516, 30};
// The resolution list: a dialog the graphics panel centres.
inline constexpr std::int32_t kResolutionWidth = 500;
inline constexpr std::int32_t kResolutionHeight = 500;
} // namespace OptionPanelLayout

// The pictures' colours.
inline constexpr std::array<std::uint8_t, 3> kOptionTrackColour = {30, 60, 90};
inline constexpr std::array<std::uint8_t, 3> kOptionThumbColour = {240, 120, 20};
inline constexpr std::array<std::uint8_t, 3> kOptionBoxColour = {40, 40, 70};
inline constexpr std::array<std::uint8_t, 3> kOptionBoxCheckedColour = {20, 200, 90};

GuiPanelLayout OptionsMainLayout();
GuiPanelLayout OptionsFeedbackLayout();
// With withMaximum clear the music slider has no MAXVALUE (a maximum of 0).
GuiPanelLayout OptionsSoundLayout(bool withMaximum = true);
GuiPanelLayout OptionsMouseLayout();
GuiPanelLayout OptionsAutoPauseLayout();
// SLI_GAMMA, LBL_GAMMA, BTN_RESOLUTION between its two arrows, CB_SHADOWS,
// CB_GRASS, BTN_ADVANCED; with withMaximum clear the slider has no MAXVALUE.
GuiPanelLayout OptionsGraphicsLayout(bool withMaximum = true);
// LBL_RESOLUTION, LB_RESOLUTIONS (rows of buttons), BTN_OK, BTN_CANCEL.
GuiPanelLayout OptionsResolutionLayout();
// CB_FRAMEBUFF, CB_SOFTSHADOWS, CB_VSYNC, then BTN_ANISOTROPY, BTN_ANTIALIAS
// and BTN_TEXQUAL each between its LEFT and RIGHT arrows, BTN_CANCEL.
GuiPanelLayout OptionsGraphicsAdvancedLayout();
// The texture packs' first caption; row n's is this plus n.
inline constexpr std::uint32_t kFirstTexturePackCaption = 49140;
// "texpacks" of the rows, each named by its "StrrefName", with the pack
// columns the client reads.
TwoDATable TexturePacksTable(std::int32_t rows);

std::vector<FlatPicture> OptionPanelPictures();
// The captions of the feedback boxes and every help text the panels show,
// by string reference.
std::map<std::uint32_t, std::string> OptionPanelStrings();
void AddOptionPanelStrings(TlkFileSpec& spec);
// The layouts and the pictures into the folder; false, with the error, when
// one cannot be written.
bool WriteOptionPanelData(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
