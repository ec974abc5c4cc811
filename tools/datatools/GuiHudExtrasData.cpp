/*
 * Paints small pictures in memory from two tables of names, sizes and colours, and packs each as a
 * run-length TGA. Cards go through CardTga as opaque 24-bit images; marks and the minimap border
 * go through MaskTga, which turns a per-pixel test into the alpha of a 32-bit image.
 * HudExtrasPictures gathers them in table order for WriteHudExtrasData to save, while
 * HudExtrasColour reads the same card table, so a changed fill reaches both the picture and the
 * lookup.
 */
#include "datatools/GuiHudExtrasData.h"

#include <cmath>

#include "datatools/DataFolder.h"
#include "datatools/ImageBuilder.h"

namespace DataTools {

namespace {

using Colour = std::array<std::uint8_t, 3>;

struct Card {
    const char* name;
    std::uint16_t width;
    std::uint16_t height;
    Colour fill;
};
// The frame every card shares, a pale brass.
constexpr Colour kFrame{200, 180, 120};
// A name is both the file's stem and the key HudExtrasColour looks up, so it must stay unique: two
// rows of one name would aim at the same file, while the lookup would give the first row's fill.
constexpr Card kCards[] = {
    {"ios_help_1", kHelpPageWidth, kHelpPageHeight, {40, 70, 110}},
    {"ios_help_2", kHelpPageWidth, kHelpPageHeight, {50, 100, 80}},
    {"ios_help_3", kHelpPageWidth, kHelpPageHeight, {110, 60, 90}},
    {"ios_help_4", kHelpPageWidth, kHelpPageHeight, {100, 90, 40}},
    {"ios_help_4x", kHelpPageWidth, kHelpPageHeight, {60, 60, 120}},
    {"ios_tut_1", 320, 200, {30, 90, 100}},
    {"ios_tut_2", 320, 200, {90, 50, 40}},
    {"ios_tut_3", 320, 200, {40, 80, 50}},
    {"ios_tut_4", 320, 200, {80, 40, 90}},
    {"ios_tut_h1", 96, 48, {230, 210, 60}},
    {"ios_gpad_bg", 64, 64, {20, 30, 50}},
    {"ios_gpad_map", 32, 32, {40, 90, 140}},
    {"ios_gpad_map2", 32, 32, {90, 200, 250}},
    {"ios_gpad_gen", 32, 32, {60, 60, 60}},
    {"ios_gpad_gen2", 32, 32, {240, 200, 60}},
    {"ios_gpad_solo", 32, 32, {70, 110, 70}},
    {"ios_gpad_solo2", 32, 32, {140, 230, 140}},
    {"ios_gpad_solox", 32, 32, {110, 70, 70}},
    {"ios_gpad_solox2", 32, 32, {230, 140, 140}},
    {"ios_gpad_ste", 32, 32, {70, 70, 110}},
    {"ios_gpad_ste2", 32, 32, {140, 140, 230}},
    {"ios_gpad_ste3", 32, 32, {45, 45, 45}},
    {"ios_gpad_save", 32, 32, {110, 100, 60}},
    {"ios_gpad_save2", 32, 32, {240, 220, 120}},
    {"ios_gpad_help", 32, 32, {60, 110, 110}},
    {"ios_gpad_help2", 32, 32, {120, 240, 240}},
};

struct Mark {
    const char* name;
    bool ring;
    Colour colour;
};
constexpr Mark kMarks[] = {
    {"friendlyreticle", true, {90, 220, 120}},  {"friendlyreticle2", true, {60, 240, 100}},
    {"hostilereticle", true, {230, 90, 80}},    {"hostilereticle2", true, {250, 60, 50}},
    {"combatreticle", true, {255, 150, 30}},    {"friendlyarrow", false, {60, 240, 100}},
    {"hostilearrow", false, {250, 60, 50}},
};
constexpr std::uint16_t kMarkSide = 64;

// A card: a four-pixel frame round a flat fill with a lighter band across
// its upper third, run-length packed.
std::string CardTga(const Card& card)
{
    std::string pixels;
    pixels.reserve(static_cast<std::size_t>(card.width) * card.height * 3);
    for (int y = 0; y < card.height; ++y) {
        // Rows are stored from the bottom.
        const int top = card.height - 1 - y;
        for (int x = 0; x < card.width; ++x) {
            const bool frame = x < 4 || y < 4 || x >= card.width - 4 || y >= card.height - 4;
            // Counted from the top in whole numbers: a 300-high page is lighter in rows 50 to 79,
            // a 32-high picture in rows 5 to 7. The frame test above can use the stored row y,
            // being the same at top and bottom.
            const bool band = !frame && top >= card.height / 6 && top < card.height / 6 + card.height / 10;
            Colour c = frame ? kFrame : card.fill;
            if (band) {
                // The sum is worked out as an int, so 240 + 60 is held at 255 and does not wrap
                // round to 44 in a byte.
                for (std::uint8_t& channel : c)
                    channel = static_cast<std::uint8_t>(std::min(255, channel + 60));
            }
            // TGA keeps its colours in the order blue, green, red.
            pixels.push_back(static_cast<char>(c[2]));
            pixels.push_back(static_cast<char>(c[1]));
            pixels.push_back(static_cast<char>(c[0]));
        }
    }
    TgaImage image;
    image.imageType = TgaLayout::kTypeRunLengthTrueColour;
    image.width = card.width;
    image.height = card.height;
    image.depth = 24;
    image.imageData = PackTgaRunLength(pixels, 3);
    return BuildTga(image);
}

// A square of the colour where the mask is on, clear elsewhere.
template <typename Mask>
std::string MaskTga(std::uint16_t side, const Colour& colour, Mask&& on)
{
    std::string pixels;
    // Rows go out as y counts, which TGA reads from the bottom up with this descriptor. The masks
    // used here are alike above and below their middle, so none needs turning; one that was not
    // would come out upside down.
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            pixels.push_back(static_cast<char>(colour[2]));
            pixels.push_back(static_cast<char>(colour[1]));
            pixels.push_back(static_cast<char>(colour[0]));
            pixels.push_back(static_cast<char>(on(x, y) ? 255 : 0));
        }
    }
    TgaImage image;
    image.imageType = TgaLayout::kTypeRunLengthTrueColour;
    image.width = side;
    image.height = side;
    image.depth = 32;
    image.descriptor = 8;
    image.imageData = PackTgaRunLength(pixels, 4);
    return BuildTga(image);
}

// A reticle's ring, or an arrow's wedge pointing right.
std::string MarkTga(const Mark& mark)
{
    const float centre = (kMarkSide - 1) / 2.0f;
    return MaskTga(kMarkSide, mark.colour, [&mark, centre](int x, int y) {
        const float dx = static_cast<float>(x) - centre;
        const float dy = static_cast<float>(y) - centre;
        const float r = std::sqrt(dx * dx + dy * dy);
        // With the centre at 31.5, the ring covers distances 25.5 to 31.5. The wedge is 48 pixels
        // high at x = 8 and narrows to the two middle rows at x = 55; at x = 56 the limit is 0,
        // below the smallest distance of 0.5, so nothing more is drawn.
        return mark.ring ? (r <= centre && r >= centre - 6.0f)
                         : (x >= 8 && std::abs(dy) <= static_cast<float>(kMarkSide - 8 - x) / 2.0f);
    });
}

// The minimap's border: a thin frame round a clear middle, through which
// the map shows.
std::string MinimapBorderTga()
{
    constexpr std::uint16_t kSide = 34;
    return MaskTga(kSide, kFrame,
                   [](int x, int y) { return x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1; });
}

} // namespace

std::vector<HudExtrasPicture> HudExtrasPictures()
{
    std::vector<HudExtrasPicture> pictures;
    for (const Card& card : kCards)
        pictures.push_back({card.name, CardTga(card)});
    for (const Mark& mark : kMarks)
        pictures.push_back({mark.name, MarkTga(mark)});
    pictures.push_back({"ios_lbl_minimap", MinimapBorderTga()});
    return pictures;
}

std::array<std::uint8_t, 3> HudExtrasColour(const std::string& name)
{
    // Gives the fill alone, so a sample compared with it has to miss the frame and the lighter
    // band. Marks and the minimap border are not in this table and give black.
    for (const Card& card : kCards) {
        if (name == card.name)
            return card.fill;
    }
    return {0, 0, 0};
}

bool WriteHudExtrasData(const std::filesystem::path& folder, std::string* error)
{
    // Stops at the first file that fails; those written before it are left in the folder.
    for (const HudExtrasPicture& picture : HudExtrasPictures()) {
        if (!WriteDataFile(folder / (picture.name + ".tga"), picture.tga, error))
            return false;
    }
    return true;
}

} // namespace DataTools
