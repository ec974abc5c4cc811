// The graphics option screens' data for the tests and the demo: the layouts
// of the graphics screen ("optgraphics"), the resolution list
// ("optresolution") and the advanced graphics screen ("optgraphicsadv"),
// the "texpacks" table the advanced screen names its packs by, and the
// talk-table texts of their captions and help.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "datatools/GuiLayoutBuilder.h"
#include "datatools/TlkBuilder.h"
#include "datatools/TwoDABuilder.h"

namespace DataTools {

namespace GraphicsOptionsStrings {
// The first texture pack's caption; row n's is this plus n.
inline constexpr std::uint32_t kFirstPackCaption = 49140;
} // namespace GraphicsOptionsStrings

// "optgraphics": a 1024 x 768 screen: SLI_GAMMA (MAXVALUE as given, none
// without), LBL_GAMMA, LBL_TITLE, LB_DESC, BTN_RESOLUTION with its two
// arrows, CB_SHADOWS, CB_GRASS, BTN_ADVANCED, BTN_BACK and BTN_DEFAULT.
GuiPanelLayout GraphicsOptionsLayout(std::optional<std::int32_t> maxValue = 100);
// "optresolution": a 500 x 500 dialog: LBL_RESOLUTION, LB_RESOLUTIONS (rows
// of buttons), BTN_OK, BTN_CANCEL.
GuiPanelLayout ResolutionLayout();
// "optgraphicsadv": a 1024 x 768 screen: LBL_TITLE, LB_DESC, CB_FRAMEBUFF,
// CB_SOFTSHADOWS, CB_VSYNC, the rows BTN_ANISOTROPY, BTN_ANTIALIAS and
// BTN_TEXQUAL each between its LEFT and RIGHT arrows, BTN_BACK,
// BTN_DEFAULT, BTN_CANCEL.
GuiPanelLayout GraphicsAdvancedLayout();
// "texpacks" of the rows, each with its "StrrefName" (kFirstPackCaption
// onwards) and the pack columns the client reads.
TwoDATable TexturePacksTable(std::int32_t rows);
// The screens' captions, help and value names.
void AddGraphicsOptionsStrings(TlkFileSpec& spec);

// The three layouts into the folder.
bool WriteGraphicsOptionsData(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
