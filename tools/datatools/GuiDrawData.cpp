#include "datatools/GuiDrawData.h"

#include "datatools/ImageBuilder.h"

namespace DataTools {

std::string BuildFlatTga(std::uint16_t width, std::uint16_t height, std::uint8_t red, std::uint8_t green,
                         std::uint8_t blue)
{
    TgaImage image;
    image.width = width;
    image.height = height;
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

} // namespace DataTools
