// The save screens' data for the tests and the demo: the layouts of the
// save and load screen ("saveload") and the save name panel ("savename"),
// and save folders as the server writes them: "savenfo" with any of its
// fields, the "SAVEGAME" archive, "Screen", "pifo" and the "CORRUPT" marker.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "datatools/Archives.h"
#include "datatools/GffBuilder.h"
#include "datatools/GuiLayoutBuilder.h"

namespace DataTools {

// "saveload": a 1024 x 768 screen: LBL_PANELNAME, LB_GAMES (rows of 560
// pixels), LBL_SCREENSHOT, LBL_PLANETNAME, LBL_AREANAME, LBL_PM1 to LBL_PM3,
// BTN_SAVELOAD, BTN_DELETE and BTN_BACK.
GuiPanelLayout SaveLoadLayout();
// "savename": a 400 x 200 dialog: LBL_TITLE, EDITBOX, BTN_OK, BTN_CANCEL.
GuiPanelLayout SaveNameLayout();

// What a save folder holds; an unset part is left out.
struct SaveFolderSpec {
    // The root struct of "savenfo"; none writes no "savenfo".
    std::optional<GffStruct> info{};
    std::optional<std::vector<ArchiveEntry>> archive{};
    std::optional<std::string> screen{};
    std::optional<std::string> playerInfo{};
    bool corrupt = false;
};

// "savenfo"'s fields of a manual save, every one of them: AREANAME to the
// portraits, LIVE1 to LIVE6 named "Content<i>".
GffStruct ManualSaveInfo(const std::string& area, const std::string& module, std::uint32_t seconds,
                         const std::string& name, std::uint8_t liveContent = 0);
// The folder "SAVES:%06d - %s" in the saves folder (named in lower case,
// as the engine names it on disk), with its files.
bool WriteSaveFolder(const std::filesystem::path& saves, const std::string& folder, const SaveFolderSpec& spec,
                     std::string* error);

// The two layouts into the folder.
bool WriteSaveLoadData(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
