// The layout the developer's debug menus share ("debug"), for the tests and
// the demo: a panel of 440 x 420 on the harbour-blue fill with LB_OPTIONS
// (its prototype a button as wide as the list less its scroll bar) above
// LBL_BUILD, the build label. Centred on a 1024 x 768 screen it stays
// within the top-left 800 x 600, the smallest screen's size.
#pragma once

#include <filesystem>
#include <string>

#include "datatools/GuiLayoutBuilder.h"

namespace DataTools {

inline constexpr GuiExtent kDebugMenuPanel{0, 0, 440, 420};
inline constexpr GuiExtent kDebugMenuList{20, 20, 400, 340};
inline constexpr GuiExtent kDebugMenuBuildLabel{20, 370, 400, 30};
GuiPanelLayout DebugMenuLayout();

// "debug.gui" into the folder.
bool WriteDebugMenuLayout(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
