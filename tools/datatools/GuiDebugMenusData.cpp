/*
 * Builds one panel with an option list and a build label, then writes it as a single layout file.
 */
#include "datatools/GuiDebugMenusData.h"

#include <utility>

#include "datatools/DataFolder.h"
#include "datatools/GuiPageParts.h"

namespace DataTools {

namespace {

constexpr std::int32_t kScrollBarRoom = 20;
constexpr std::int32_t kRowHeight = 36;

} // namespace

GuiPanelLayout DebugMenuLayout()
{
    // Serves as the list's prototype: 400 - 20 = 380 wide and 36 high.
    const GuiControlLayout row =
        PageButton("", -1, GuiExtent{0, 0, kDebugMenuList.width - kScrollBarRoom, kRowHeight});
    GuiControlLayout list{
        "LB_OPTIONS",
        kDebugMenuList,
        0,
        {},
        {},
        {GuiBorderField("BORDER", GuiBorderLayout{.edge = "lbl_equip_edge", .dimension = 2, .colour = kPageBlue}),
         GffField::Int32("PADDING", 4), GuiProtoItemField(GuiControlType::kButton, row)}};
    // The label starts at 370, 10 below the list's end at 20 + 340 = 360, so a taller list needs
    // the label moved too.
    return GuiPanelLayout{kDebugMenuPanel,
                          {GuiBorderField("BORDER", GuiBorderLayout{.fill = "gui_panel", .fillStyle = 2})},
                          {std::move(list), PageLabel("LBL_BUILD", 1, kDebugMenuBuildLabel)}};
}

bool WriteDebugMenuLayout(const std::filesystem::path& folder, std::string* error)
{
    return WriteDataFile(folder / "debug.gui", BuildGuiLayout(DebugMenuLayout()), error);
}

} // namespace DataTools
