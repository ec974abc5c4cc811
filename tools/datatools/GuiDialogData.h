// The conversation panels' data for the tests and the demo: the layouts
// "dialog" and "ydialog" (the numbered reply list LB_REPLIES over the
// message label LBL_MESSAGE) and the flat pictures of the letterbox lines,
// the spoken line's backing, the touch reply list and its drag hint.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "datatools/GuiDirectorData.h"
#include "datatools/GuiLayoutBuilder.h"

namespace DataTools {

// A 1014 x 160 panel: LB_REPLIES at (0, 10), 1014 x 140, with a label
// prototype 20 high in "dialogfont16x16"; LBL_MESSAGE at (0, 10), 1014 x
// 60, in the same font. "ydialog" is the same with a list 120 high.
GuiPanelLayout DialogLayout(const std::string& name);
// "ipho_letterline" white, "ipho_dialog" dark slate, the touch list's
// "ipho_respbgipad" and "ipho_responsebg" near black, "ipho_scrollbar"
// grey, rows "ipho_resup" navy and "ipho_resdown" amber, and the drag hint
// "ios_touch_cursor" white.
std::vector<FlatPicture> DialogPictures();
// Writes "dialog.gui", "ydialog.gui" and the pictures into the folder.
bool WriteDialogPanelData(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
