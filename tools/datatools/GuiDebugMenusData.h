// The layout the developer's debug menus share ("debug"), for the tests and
// the demo: a panel of 480 x 460 on the harbour-blue fill with LB_OPTIONS
// (its prototype a button as wide as the list less its scroll bar) above
// LBL_BUILD, the build label.
#pragma once

#include <filesystem>
#include <string>

#include "datatools/GuiLayoutBuilder.h"

namespace DataTools {

inline constexpr GuiExtent kDebugMenuPanel{0, 0, 480, 460};
inline constexpr GuiExtent kDebugMenuList{20, 20, 440, 380};
inline constexpr GuiExtent kDebugMenuBuildLabel{20, 410, 440, 30};
GuiPanelLayout DebugMenuLayout();

// "debug.gui" into the folder.
bool WriteDebugMenuLayout(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
