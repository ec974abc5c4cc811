/*
 * Lays out TGA and TPC files byte by byte and makes test pictures from short text recipes.
 * ParseImageRecipe checks the lines, collects them in a Recipe, has RecipePixels compute the
 * pixels and fills a TgaImage, which BuildTga turns into a file. PackTgaRunLength is a separate
 * step: a caller who wants a run-length type packs the pixels first and sets the image type to
 * match. The builders don't compare the pixel data with the width, height and depth, so the caller
 * must keep these consistent.
 */
#include "datatools/ImageBuilder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <sstream>

#include "datatools/ByteWriter.h"
#include "platform/WinRuntime.h"

namespace DataTools {

namespace {

// A packet covers at most 128 pixels.
constexpr std::size_t kMaxPacketPixels = 128;
// The low seven bits hold the pixel count less one, so the largest packet, 128 pixels, is stored
// as 127.
constexpr std::uint8_t kRunPacketBit = 0x80;

} // namespace

std::string BuildTga(const TgaImage& image)
{
    ByteWriter out;
    // The ID's length has one byte, so an ID may be at most 255 bytes long.
    out.PutU8(static_cast<std::uint8_t>(image.id.size()));
    out.PutU8(image.colourMapLength > 0 ? 1 : 0);
    out.PutU8(image.imageType);
    // The colour map starts at entry 0; the two zeros further down are the image's x and y origin.
    // Together the fields up to the descriptor make up the 18 header bytes, and their order is
    // fixed by the format.
    out.PutU16(0);
    out.PutU16(image.colourMapLength);
    out.PutU8(image.colourMapEntryBits);
    out.PutU16(0);
    out.PutU16(0);
    out.PutU16(image.width);
    out.PutU16(image.height);
    out.PutU8(image.depth);
    out.PutU8(image.descriptor);
    out.PutBytes(image.id);
    // Entry bits are rounded up to whole bytes: 15 bits take 2 bytes, and 256 entries of 24 bits
    // take 768. A length of 0 writes nothing.
    out.PutZeros(std::size_t{image.colourMapLength} * ((image.colourMapEntryBits + 7u) / 8u));
    out.PutBytes(image.imageData);
    return out.Take();
}

// Needs pixelBytes above 0; bytes after the last whole pixel are dropped. The width isn't known
// here, so packets may run across row ends. The grey pixels A A A B C become 0x82 A, then 0x01 B
// C.
std::string PackTgaRunLength(std::string_view pixels, int pixelBytes)
{
    const auto step = static_cast<std::size_t>(pixelBytes);
    const std::size_t count = pixels.size() / step;
    const auto pixel = [&](std::size_t i) { return pixels.substr(i * step, step); };
    std::string packed;
    std::size_t i = 0;
    while (i < count) {
        std::size_t run = 1;
        // A run stops at 128 pixels and the rest starts a new packet: 200 equal pixels give
        // packets of 128 and 72.
        while (i + run < count && run < kMaxPacketPixels && pixel(i + run) == pixel(i)) {
            ++run;
        }
        if (run > 1) {
            packed.push_back(static_cast<char>(kRunPacketBit | (run - 1)));
            packed.append(pixel(i));
            i += run;
            continue;
        }
        std::size_t literal = 1;
        // The literal ends just before a pixel that equals its successor, so that pair can open a
        // repeat packet. The inner bounds check keeps the look-ahead within the data and lets the
        // last pixel join the literal.
        while (i + literal < count && literal < kMaxPacketPixels &&
               !(i + literal + 1 < count && pixel(i + literal) == pixel(i + literal + 1))) {
            ++literal;
        }
        packed.push_back(static_cast<char>(literal - 1));
        packed.append(pixels.substr(i * step, literal * step));
        i += literal;
    }
    return packed;
}

std::string BuildTpc(const TpcImage& image)
{
    ByteWriter out;
    out.PutU32(image.compressedSize);
    // Stores the float's bit pattern; a plain conversion would write a rounded integer instead.
    out.PutU32(std::bit_cast<std::uint32_t>(image.headerValue));
    out.PutU16(image.width);
    out.PutU16(image.height);
    out.PutU8(image.flags);
    out.PutU8(image.mipCount);
    // The fields above take 14 bytes, so 114 zeros follow. Pixel data must begin at byte 128.
    out.PutZeros(TpcLayout::kHeaderSize - out.Size());
    out.PutBytes(image.pixelData);
    out.PutBytes(image.trailingText);
    return out.Take();
}

} // namespace DataTools

namespace DataTools {

namespace {

// The defaults double as "not given" marks: width 0 means no size line was read, and None no
// pattern line. Channels default to grey.
struct Recipe {
    int width = 0;
    int height = 0;
    int channels = 1;
    enum class Pattern { None, Noise, Ripple, Fill } pattern = Pattern::None;
    // The fill's red, green and blue.
    int fill[3] = {0, 0, 0};
    unsigned seed = 0;
    int low = 0;
    int high = 255;
    double wavelength = 1.0;
    double amplitude = 0.0;
};

// The pixel bytes as a TGA stores them: blue, green, red (and alpha).
std::string RecipePixels(const Recipe& recipe)
{
    constexpr double kTurn = 6.283185307179586;
    std::string pixels;
    // The cast comes first so that the product is computed in size_t; 65535 x 65535 pixels would
    // overflow an int.
    pixels.reserve(static_cast<std::size_t>(recipe.width) * recipe.height * recipe.channels);
    // Seeding on every call makes the same recipe give the same bytes. Noise draws its values by
    // row, pixel and channel, so a change to the loop order changes the picture.
    Zel::srand(recipe.seed);
    for (int y = 0; y < recipe.height; ++y) {
        for (int x = 0; x < recipe.width; ++x) {
            if (recipe.pattern == Recipe::Pattern::Fill) {
                if (recipe.channels == 1) {
                    pixels += static_cast<char>(recipe.fill[0]);
                    continue;
                }
                pixels += static_cast<char>(recipe.fill[2]);
                pixels += static_cast<char>(recipe.fill[1]);
                pixels += static_cast<char>(recipe.fill[0]);
                if (recipe.channels == 4)
                    pixels += static_cast<char>(255);
                continue;
            }
            if (recipe.pattern == Recipe::Pattern::Noise) {
                // Both ends are included: 100 to 103 adds a remainder of 0 to 3 to 100. The parser
                // ensures low <= high, which keeps the divisor at 1 or more.
                for (int channel = 0; channel < recipe.channels; ++channel)
                    pixels += static_cast<char>(recipe.low + Zel::rand() % (recipe.high - recipe.low + 1));
                continue;
            }
            // With wavelength 8 and amplitude 100, position 2 gives 228 and position 6 gives 28.
            // The parser's limit of 127 on the amplitude keeps results within 1 to 255, and its
            // wavelength above 0 prevents a division by zero.
            const auto offset = [&](int position) {
                return static_cast<char>(
                    std::lround(128.0 + recipe.amplitude * std::sin(kTurn * position / recipe.wavelength)));
            };
            if (recipe.channels == 1) {
                pixels += offset(x);
                continue;
            }
            pixels += static_cast<char>(128);
            pixels += offset(y);
            pixels += offset(x);
            if (recipe.channels == 4)
                pixels += static_cast<char>(255);
        }
    }
    return pixels;
}

} // namespace

// On failure the image is left untouched and error says why; on success error is left alone.
bool ParseImageRecipe(const std::string& text, TgaImage& image, std::string& error)
{
    Recipe recipe;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Skipped lines count too, so the number in an error matches the line in the text.
        ++number;
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword) || keyword[0] == ';')
            continue;
        // Stays false for an unknown keyword, which is thus reported like a bad value. Words after
        // the expected values aren't read, so "size 64 32 ; small" passes.
        bool good = false;
        if (keyword == "size")
            good = static_cast<bool>(words >> recipe.width >> recipe.height) && recipe.width > 0 &&
                   recipe.height > 0 && recipe.width <= 0xFFFF && recipe.height <= 0xFFFF;
        else if (keyword == "channels")
            good = static_cast<bool>(words >> recipe.channels) &&
                   (recipe.channels == 1 || recipe.channels == 3 || recipe.channels == 4);
        else if (keyword == "noise")
            good = static_cast<bool>(words >> recipe.seed >> recipe.low >> recipe.high) && recipe.low >= 0 &&
                   recipe.low <= recipe.high && recipe.high <= 255;
        else if (keyword == "ripple")
            good = static_cast<bool>(words >> recipe.wavelength >> recipe.amplitude) && recipe.wavelength > 0.0 &&
                   recipe.amplitude >= 0.0 && recipe.amplitude <= 127.0;
        else if (keyword == "fill")
            good = static_cast<bool>(words >> recipe.fill[0] >> recipe.fill[1] >> recipe.fill[2]) &&
                   std::all_of(recipe.fill, recipe.fill + 3, [](int value) { return value >= 0 && value <= 255; });
        if (keyword == "noise")
            recipe.pattern = Recipe::Pattern::Noise;
        else if (keyword == "fill")
            recipe.pattern = Recipe::Pattern::Fill;
        else if (keyword == "ripple")
            recipe.pattern = Recipe::Pattern::Ripple;
        if (!good) {
            error = "line " + std::to_string(number) + ": \"" + line + "\" is not a recipe line";
            return false;
        }
    }
    // Testing the width is enough, as a size line is accepted only with both sides above 0.
    if (recipe.width == 0 || recipe.pattern == Recipe::Pattern::None) {
        error = "a recipe needs a size and a noise, ripple or fill line";
        return false;
    }
    // Clears any ID or colour map the caller's image held before.
    image = TgaImage{};
    image.imageType = recipe.channels == 1 ? TgaLayout::kTypeGrey : TgaLayout::kTypeTrueColour;
    image.width = static_cast<std::uint16_t>(recipe.width);
    image.height = static_cast<std::uint16_t>(recipe.height);
    image.depth = static_cast<std::uint8_t>(recipe.channels * 8);
    // The 8 declares eight alpha bits. The origin bits stay 0, which in a TGA means bottom left,
    // so the first row generated is the picture's lowest.
    image.descriptor = recipe.channels == 4 ? 8 : 0;
    image.imageData = RecipePixels(recipe);
    return true;
}

} // namespace DataTools
