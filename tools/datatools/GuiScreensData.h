// The layouts of the in-game screens of the logs, the summary and loading,
// for the tests and the demo: the messages page ("messages"), the status
// summary ("statussummary"), the load screen ("loadscreen") and the galaxy
// map ("galaxymap").
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "datatools/GuiLayoutBuilder.h"

namespace DataTools {

// "messages": the page below the menu bar; LB_MESSAGES and LB_DIALOG in
// the same place (40, 70), 940 x 520, lines of highlighting labels;
// LBL_MESSAGES the title over them; BTN_SHOW at (40, 610) and BTN_EXIT at
// (784, 610), 200 x 48.
inline constexpr GuiExtent kMessagesList{40, 70, 940, 520};
inline constexpr GuiExtent kMessagesShowButton{40, 610, 200, 48};
inline constexpr GuiExtent kMessagesExitButton{784, 610, 200, 48};
GuiPanelLayout MessagesLayout();
// "statussummary": nine rows of a caption and a description label, the
// captions at x 20, 120 wide, the descriptions at x 150, 150 wide and 40
// high; BTN_OK 120 x 40.
inline constexpr std::int32_t kSummaryDescriptionLeft = 150;
GuiPanelLayout StatusSummaryLayout();
// "loadscreen": PB_PROGRESS at (212, 680), 600 x 24, its fill green;
// LBL_HINT above it, LBL_LOADING and LBL_LOGO.
inline constexpr GuiExtent kLoadProgressBar{212, 680, 600, 24};
inline constexpr GuiColour kLoadProgressFill{0.2f, 0.9f, 0.3f};
GuiPanelLayout LoadScreenLayout();
// "galaxymap": the galaxy's view over the screen, a 64 x 64 button for each
// tag in a row along y 600 (the first at x 40, 80 apart), the planet's view
// at (640, 80), 340 x 340, its name and description beside it; BTN_ACCEPT at
// (640, 680) and BTN_BACK at (824, 680), 160 x 48. A planet's button shows
// the string its entry of the names gives, when there is one.
inline constexpr GuiExtent kGalaxyAcceptButton{640, 680, 160, 48};
inline constexpr GuiExtent kGalaxyBackButton{824, 680, 160, 48};
GuiExtent GalaxyPlanetButton(std::size_t index);
// The credits: "LB_CREDITS", a list whose prototype label styles the text.
GuiPanelLayout CreditsLayout();
GuiPanelLayout GalaxyMapLayout(const std::vector<std::string>& planetTags,
                               const std::vector<std::uint32_t>& planetNames = {});
// The demo's planets: the tags of its "Planetary" rows, and their names.
std::vector<std::string> DemoPlanetTags();
std::vector<std::uint32_t> DemoPlanetNames();
// Writes the layouts above ("<name>.gui") into the folder.
bool WriteScreenLayouts(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
