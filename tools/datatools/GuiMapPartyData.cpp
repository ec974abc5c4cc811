/*
 * Two page layouts are assembled in memory from small control makers, serialised by BuildGuiLayout
 * and written to a folder beside the pictures. Fill gives the border style that FramedLabel and
 * Button share, and Label is the base of FramedLabel. Each layout numbers its controls itself, so
 * a control added in the middle means renumbering those after it or choosing an ID past the last.
 * No state is kept between calls: WriteMapPartyData builds everything afresh and stops at the
 * first file that fails. The layouts also name pictures, such as "gui_row" and "gui_panel", that
 * it does not write.
 */
#include "datatools/GuiMapPartyData.h"

#include <cstdio>
#include <utility>

#include "datatools/DataFolder.h"
#include "datatools/GuiDrawData.h"
#include "datatools/ImageBuilder.h"

namespace DataTools {

namespace {

constexpr const char* kFont = "dialogfont16x16";
constexpr const char* kRowFill = "gui_row";
constexpr const char* kPanelFill = "gui_panel";
const GuiColour kHighlight{0.98f, 1.0f, 0.0f};

GuiBorderLayout Fill(const char* picture, GuiColour colour)
{
    // The members not named here keep their defaults, so corner and edge stay empty and are left
    // out of the border struct.
    return GuiBorderLayout{.fill = picture, .fillStyle = 2, .innerOffset = 2, .colour = colour};
}

GuiControlLayout Label(const std::string& tag, std::int32_t id, GuiExtent extent,
                       std::optional<std::uint32_t> caption = {})
{
    // Without a caption the string reference stays unset and the text empty, so the label still
    // has its font but nothing to show until a text is given to it.
    return GuiControlLayout{tag, extent, id, {}, {},
                            {GuiTextField("TEXT", GuiTextLayout{.font = kFont, .stringRef = caption})}};
}

GuiControlLayout FramedLabel(const std::string& tag, std::int32_t id, GuiExtent extent, const char* fill)
{
    // The border is appended to Label's fields, so the label keeps its TEXT struct and gains a
    // picture behind it; white leaves the picture's colours untinted.
    GuiControlLayout label = Label(tag, id, extent);
    label.fields.push_back(GuiBorderField("BORDER", Fill(fill, GuiColour{1.0f, 1.0f, 1.0f})));
    return label;
}

GuiControlLayout Button(const std::string& tag, std::int32_t id, GuiExtent extent,
                        std::optional<std::uint32_t> caption = {})
{
    // BORDER and HILIGHT use the same picture and differ only in colour, so highlighting a button
    // brightens it without changing its shape.
    return GuiControlLayout{tag,
                            extent,
                            id,
                            {},
                            {},
                            {GuiTextField("TEXT", GuiTextLayout{.font = kFont, .stringRef = caption, .alignment = 18}),
                             GuiBorderField("BORDER", Fill(kRowFill, GuiColour{0.1f, 0.2f, 0.3f})),
                             GuiBorderField("HILIGHT", Fill(kRowFill, GuiColour{0.2f, 0.35f, 0.5f}))}};
}

std::string Tag(const char* format, int slot)
{
    // The longest tag made here, such as "LBL_CHAR8", takes 10 bytes with its terminator. A longer
    // format would be cut to 15 characters by snprintf rather than overrun the array, and the
    // control would then carry a shortened tag.
    char tag[16];
    std::snprintf(tag, sizeof tag, format, slot);
    return tag;
}

} // namespace

// The fog's dot: black, opaque in its middle half, fading out to its edge,
// so that dots four cells wide centred on the unexplored cells' corners
// darken those cells and little beyond them.
std::string BuildFogDot()
{
    constexpr int kSide = 16;
    TgaImage image;
    image.width = kSide;
    image.height = kSide;
    image.depth = 32;
    // In a TGA descriptor the low four bits count the alpha bits, here 8. The origin bits stay
    // zero, and the row order makes no difference because the dot is symmetrical.
    image.descriptor = 8;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            // Half a pixel is added so that the offset is taken from the pixel's centre; over 16
            // pixels it runs from -0.46875 to 0.46875, evenly on both sides.
            const float dx = (static_cast<float>(column) + 0.5f) / kSide - 0.5f;
            const float dy = (static_cast<float>(row) + 0.5f) / kSide - 0.5f;
            const float distance = dx * dx + dy * dy;
            // The distance is left squared, so the limits are squares too: 0.0625 is a radius of
            // 0.25 and 0.25 a radius of 0.5, with 0.1875 the span between them. Column 0 of row 8
            // gives 0.2207, an alpha of 0.156 and a stored byte of 39; a corner pixel gives 0.439
            // and so 0.
            const float alpha = distance <= 0.0625f ? 1.0f : distance >= 0.25f ? 0.0f : (0.25f - distance) / 0.1875f;
            // Three zero colour bytes come before the alpha byte, the pixel order of a 32-bit TGA.
            // Each pixel must add exactly four bytes to match the depth set above.
            image.imageData += std::string(3, '\0');
            image.imageData += static_cast<char>(static_cast<unsigned char>(alpha * 255.0f));
        }
    }
    return BuildTga(image);
}

GuiPanelLayout MapLayout()
{
    // The IDs run from 0 to 8 in list order. BTN_RETURN, BTN_UP and BTN_DOWN get no caption
    // reference, so their text structs carry a font and alignment only.
    return GuiPanelLayout{
        GuiExtent{0, 0, 1024, 768},
        {GuiBorderField("BORDER", GuiBorderLayout{.fill = kPanelFill, .fillStyle = 2})},
        {Label("LBL_Map", 0, GuiExtent{60, 80, 704, 256}), Label("LBL_Area", 1, GuiExtent{192, 110, 440, 30}),
         Label("LBL_MapNote", 2, GuiExtent{192, 430, 440, 30}), Label("LBL_COMPASS", 3, GuiExtent{660, 157, 60, 60}),
         Button("BTN_PRTYSLCT", 4, GuiExtent{40, 640, 200, 40}, 32189),
         Button("BTN_RETURN", 5, GuiExtent{260, 640, 200, 40}),
         Button("BTN_EXIT", 6, GuiExtent{480, 640, 200, 40}, 1582), Button("BTN_UP", 7, GuiExtent{700, 440, 60, 40}),
         Button("BTN_DOWN", 8, GuiExtent{780, 440, 60, 40})}};
}

GuiPanelLayout PartySelectionLayout()
{
    GuiPanelLayout layout{GuiExtent{0, 0, 1024, 768},
                          {GuiBorderField("BORDER", GuiBorderLayout{.fill = kPanelFill, .fillStyle = 2})},
                          {}};
    // The entries come first: their portraits and labels are drawn over
    // their frames and let the pointer through to them.
    for (int slot = 0; slot < 9; ++slot) {
        // Integer division gives the row and the remainder the column: slot 5 is column 2 of row
        // 1, so its frame starts at (320, 240) and its two labels at (325, 245).
        const GuiExtent frame{60 + 130 * (slot % 3), 110 + 130 * (slot / 3), 110, 110};
        GuiControlLayout entry{Tag("BTN_NPC%d", slot),
                               frame,
                               slot,
                               {},
                               {},
                               {GuiBorderField("BORDER", Fill(kRowFill, GuiColour{0.28f, 0.92f, 0.11f})),
                                GuiBorderField("HILIGHT", Fill(kRowFill, kHighlight))}};
        layout.controls.push_back(std::move(entry));
        const GuiExtent inside{frame.left + 5, frame.top + 5, 100, 100};
        // Portraits take IDs 9 to 17 and the not-available labels 18 to 26, so slot 4 owns 4, 13
        // and 22. More than nine slots would make these ranges collide.
        layout.controls.push_back(FramedLabel(Tag("LBL_CHAR%d", slot), 9 + slot, inside, "po_f9"));
        layout.controls.push_back(FramedLabel(Tag("LBL_NA%d", slot), 18 + slot, inside, kRowFill));
    }
    const std::pair<const char*, GuiExtent> labels[] = {
        {"LBL_TITLE", GuiExtent{60, 50, 400, 40}},          {"LBL_AVAILABLE", GuiExtent{600, 540, 300, 30}},
        {"LBL_NPC_NAME", GuiExtent{480, 410, 480, 30}},      {"LBL_NPC_LEVEL", GuiExtent{480, 450, 480, 30}},
        {"LBL_COUNT", GuiExtent{480, 540, 100, 30}},         {"LBL_BEVEL_L", GuiExtent{40, 600, 20, 20}},
        {"LBL_BEVEL_M", GuiExtent{60, 600, 900, 4}},         {"LBL_BEVEL_R", GuiExtent{960, 600, 20, 20}}};
    // The first ID after the last not-available label, 18 + 8. The eight labels take 27 to 34,
    // LBL_3D 35 and the buttons 36 to 38, so the order of the calls below decides the IDs.
    std::int32_t id = 27;
    for (const auto& [tag, extent] : labels)
        layout.controls.push_back(Label(tag, id++, extent));
    layout.controls.push_back(FramedLabel("LBL_3D", id++, GuiExtent{480, 110, 256, 256}, "po_f93"));
    layout.controls.push_back(Button("BTN_DONE", id++, GuiExtent{60, 640, 200, 44}, 32190));
    layout.controls.push_back(Button("BTN_BACK", id++, GuiExtent{280, 640, 200, 44}, 1581));
    layout.controls.push_back(Button("BTN_ACCEPT", id++, GuiExtent{500, 640, 200, 44}));
    return layout;
}

bool WriteMapPartyData(const std::filesystem::path& folder, std::string* error)
{
    const struct {
        const char* name;
        std::uint16_t side;
        std::uint8_t red;
        std::uint8_t green;
        std::uint8_t blue;
    } pictures[] = {
        {"mm_barrow", 40, kArrowRed, kArrowGreen, kArrowBlue},
        {"lbl_mapcircle", 16, 255, 255, 255},
        {"whitetarget", 24, 255, 255, 255},
        {"lbl_map_none", 16, 50, 50, 50},
        {"po_f93", 64, 200, 120, 150},
        {"po_f93e", 64, 90, 30, 60},
        {"po_m93", 64, 120, 150, 200},
    };
    for (const auto& picture : pictures) {
        if (!WriteDataFile(folder / (std::string(picture.name) + ".tga"),
                           BuildFlatTga(picture.side, picture.side, picture.red, picture.green, picture.blue), error))
            return false;
    }
    // The && chain writes the files in this order and stops at the first failure; files already
    // written stay in the folder.
    return WriteDataFile(folder / "blackdot.tga", BuildFogDot(), error) &&
           WriteDataFile(folder / "map.gui", BuildGuiLayout(MapLayout()), error) &&
           WriteDataFile(folder / "partyselection.gui", BuildGuiLayout(PartySelectionLayout()), error);
}

} // namespace DataTools
