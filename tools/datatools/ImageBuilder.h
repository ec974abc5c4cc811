// Builders of the engine's image files: TGA images (uncompressed or
// run-length packed, grey, colour-mapped or true colour) and processed
// textures (TPC) with their mip levels and information text. Tests and the
// demo data give the pixel bytes as the file stores them; the builders lay
// out the headers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace DataTools {

namespace TgaLayout {
inline constexpr std::size_t kHeaderSize = 18;
inline constexpr std::uint8_t kTypeColourMapped = 1;
inline constexpr std::uint8_t kTypeTrueColour = 2;
inline constexpr std::uint8_t kTypeGrey = 3;
inline constexpr std::uint8_t kTypeRunLengthColourMapped = 9;
inline constexpr std::uint8_t kTypeRunLengthTrueColour = 10;
} // namespace TgaLayout

struct TgaImage {
    std::uint8_t imageType = TgaLayout::kTypeTrueColour;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    // Bits a pixel.
    std::uint8_t depth = 24;
    // The image ID, written after the header.
    std::string id;
    // A colour map of this many entries of entryBits bits is written as
    // zero bytes after the ID.
    std::uint16_t colourMapLength = 0;
    std::uint8_t colourMapEntryBits = 0;
    // The pixels as stored (B, G, R(, A) for true colour), packed for the
    // run-length types.
    std::string imageData;
    // The image descriptor byte (alpha bits and the origin corner).
    std::uint8_t descriptor = 0;
};

std::string BuildTga(const TgaImage& image);

// Packs pixels of pixelBytes bytes into run-length packets: runs of equal
// pixels become repeat packets, the pixels between them literal packets.
std::string PackTgaRunLength(std::string_view pixels, int pixelBytes);

namespace TpcLayout {
inline constexpr std::size_t kHeaderSize = 128;
inline constexpr std::uint8_t kFlagOneByte = 0x01;
inline constexpr std::uint8_t kFlagThreeBytes = 0x02;
inline constexpr std::uint8_t kFlagFourBytes = 0x04;
inline constexpr std::uint8_t kFlagCompressed = 0x10;
} // namespace TpcLayout

struct TpcImage {
    // The first level's compressed size; 0 for uncompressed textures.
    std::uint32_t compressedSize = 0;
    float headerValue = 0.0f;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t flags = TpcLayout::kFlagFourBytes;
    std::uint8_t mipCount = 1;
    // Every level of every face, as stored.
    std::string pixelData;
    std::string trailingText;
};

std::string BuildTpc(const TpcImage& image);

} // namespace DataTools

namespace DataTools {

// An image described in a few text lines (';' starts a comment):
//   size <width> <height>
//   channels <1 grey | 3 colour | 4 colour with alpha>
//   noise <seed> <low> <high>   every channel of every pixel a value from
//                               low to high, from the engine's rand seeded
//   ripple <wavelength> <amplitude>   red and green are 128 plus amplitude
//                               times a sine along x and along y, blue 128
//   fill <red> <green> <blue>   every pixel that flat colour (grey: red)
// The last of noise, ripple or fill makes the pixels; alpha is 255 unless noise
// sets it. The image becomes an uncompressed TGA (grey or true colour).
bool ParseImageRecipe(const std::string& text, TgaImage& image, std::string& error);

} // namespace DataTools
