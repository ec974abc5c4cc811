/*
 * Supplies small building blocks for drawing data: flat images, fonts, a talk table, a key table
 * and tooltip layouts. The key table's row points at a string that GuiTalkTable sets, and
 * ParseTooltipLayouts reads from text the same records that TooltipLayouts lists and
 * BuildTooltipLayout turns into a panel.
 */
#include "datatools/GuiDrawData.h"

#include <sstream>

#include "datatools/GuiLayoutBuilder.h"
#include "datatools/ImageBuilder.h"

namespace DataTools {

std::string BuildFlatTga(std::uint16_t width, std::uint16_t height, std::uint8_t red, std::uint8_t green,
                         std::uint8_t blue)
{
    TgaImage image;
    image.width = width;
    image.height = height;
    // Texels are stored blue first, then green and red, the byte order of TGA colour data.
    const char texel[3] = {static_cast<char>(blue), static_cast<char>(green), static_cast<char>(red)};
    image.imageData.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int i = 0; i < width * height; ++i) {
        image.imageData.append(texel, 3);
    }
    return BuildTga(image);
}

std::string SharpGuiTxi()
{
    return BuildTxi({"filter 0", "mipmap 0"});
}

const std::vector<GuiFont>& GuiFonts()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<GuiFont> fonts = {
        {"dialogfont16x16a", {16, 8, 12, 0.0f, 0.0f}},
        {"dialogfont16x16b", {16, 8, 16, 0.0f, 0.0f}},
        {"fnt_console", {16, 8, 14, 0.0f, 0.0f}},
    };
    return fonts;
}

TlkFileSpec GuiTalkTable()
{
    TlkFileSpec spec;
    // Marks every entry absent before four are filled in. kKeyName sets the size, so the other
    // three numbers must not exceed it.
    spec.entries.resize(GuiStrings::kKeyName + 1, TlkEntry{.absent = true});
    spec.entries[GuiStrings::kCommandKey] = {.text = "Hold CTRL to pause; CTRL again resumes"};
    spec.entries[GuiStrings::kOtherCtrl] = {.text = "CTRL steps"};
    spec.entries[GuiStrings::kHelpText] = {.text = "Opens the ledger"};
    spec.entries[GuiStrings::kKeyName] = {.text = "Tab"};
    return spec;
}

TwoDATable GuiBindableKeys()
{
    TwoDATable table;
    table.columns = {"KeyNameStrRef"};
    table.rows = {{"0", {std::to_string(GuiStrings::kKeyName)}}};
    return table;
}

const std::vector<TooltipLayout>& TooltipLayouts()
{
    static const std::vector<TooltipLayout> layouts = {
        {"tooltip8X6", 800, 600},    {"tooltip10X8", 1024, 768},  {"tooltip12X9", 1280, 960},
        {"tooltip12x10", 1280, 1024}, {"tooltip16X12", 1600, 1200},
    };
    return layouts;
}

// The panel takes the full screen size while the label's extent is left at zero.
std::string BuildTooltipLayout(const TooltipLayout& layout)
{
    GuiControlLayout label;
    label.tag = "tooltip";
    label.extent = GuiExtent{0, 0, 0, 0};
    label.id = 0;
    label.fields.push_back(GuiBorderField("BORDER", {.fill = kTooltipFill, .fillStyle = 2, .dimension = 4}));
    label.fields.push_back(GuiTextField(
        "TEXT", {.font = "dialogfont16x16", .colour = GuiColour{0.0f, 0.66f, 0.98f}, .alignment = 9}));
    GuiPanelLayout panel;
    panel.extent = GuiExtent{0, 0, layout.width, layout.height};
    panel.controls.push_back(label);
    return BuildGuiLayout(panel);
}

// Results are appended, so the caller's earlier entries stay, as do the lines read before a
// failure. The error is set on failure alone.
bool ParseTooltipLayouts(const std::string& text, std::vector<TooltipLayout>& layouts, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        TooltipLayout layout;
        // The read comes first, so name[0] is looked at only when there is a word. Blank lines and
        // those starting with ';' are skipped but still counted.
        if (!(words >> layout.name) || layout.name[0] == ';') {
            continue;
        }
        std::string rest;
        // A fourth word is refused, even a trailing comment: "wide 1920 1080" passes, "wide 1920
        // 1080 ;x" fails.
        if (!(words >> layout.width >> layout.height) || (words >> rest) || layout.width < 1 ||
            layout.width > 65535 || layout.height < 1 || layout.height > 65535) {
            error = "line " + std::to_string(number) + ": expected <name> <width> <height>";
            return false;
        }
        layouts.push_back(layout);
    }
    return true;
}

} // namespace DataTools
