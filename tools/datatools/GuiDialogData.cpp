/*
 * Builds two nearly equal conversation panels from one function and writes them with their flat
 * pictures. The name passed to DialogLayout picks the list height, and WriteDialogPanelData uses
 * that same name for the file.
 */
#include "datatools/GuiDialogData.h"

#include "datatools/DataFolder.h"

namespace DataTools {

namespace {

constexpr const char* kFont = "dialogfont16x16";
constexpr std::int32_t kPanelWidth = 1014;

} // namespace

GuiPanelLayout DialogLayout(const std::string& name)
{
    // The match is exact: any name other than "ydialog" gets 140. Either list ends inside the
    // panel's 160, at 130 or 150.
    const std::int32_t listHeight = name == "ydialog" ? 120 : 140;
    GuiControlLayout prototype{"", GuiExtent{0, 0, kPanelWidth, 20}, {}, {}, {},
                               {GuiTextField("TEXT", GuiTextLayout{.font = kFont})}};
    GuiControlLayout list{"LB_REPLIES", GuiExtent{0, 10, kPanelWidth, listHeight}, 0, {}, {},
                          {GuiProtoItemField(GuiControlType::kLabel, prototype)}};
    // Starts at the same corner as the list, so the two overlap.
    GuiControlLayout message{"LBL_MESSAGE", GuiExtent{0, 10, kPanelWidth, 60}, 1, {}, {},
                             {GuiTextField("TEXT", GuiTextLayout{.font = kFont})}};
    return GuiPanelLayout{GuiExtent{0, 0, kPanelWidth, 160}, {}, {std::move(list), std::move(message)}};
}

std::vector<FlatPicture> DialogPictures()
{
    return {
        {"ipho_letterline", 8, 8, 255, 255, 255}, {"ipho_dialog", 8, 8, 28, 36, 52},
        {"ipho_respbgipad", 8, 8, 12, 14, 18},    {"ipho_responsebg", 8, 8, 12, 14, 18},
        {"ipho_scrollbar", 8, 8, 150, 150, 150},  {"ipho_resup", 8, 8, 24, 44, 90},
        {"ipho_resdown", 8, 8, 210, 150, 30},     {"ios_touch_cursor", 8, 8, 255, 255, 255},
    };
}

// Layouts go first, and the first failure returns before any picture is written.
bool WriteDialogPanelData(const std::filesystem::path& folder, std::string* error)
{
    for (const char* const name : {"dialog", "ydialog"}) {
        if (!WriteDataFile(folder / (std::string(name) + ".gui"), BuildGuiLayout(DialogLayout(name)), error))
            return false;
    }
    return WriteFlatPictures(folder, DialogPictures(), error);
}

} // namespace DataTools
