// Builders of the renderer's own texture files: block-compressed DDS with
// its mip levels, 16-bit 4PC, layered PLT (as a resource, plain or
// run-length coded, and as a loose file) and texture-info text. Tests and the
// demo data give the pixel bytes; the builders lay out the headers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace DataTools {

namespace TextureFileLayout {
inline constexpr std::size_t kDdsHeaderSize = 20;
inline constexpr std::uint32_t kFormatDxt1 = 3;
inline constexpr std::uint32_t kFormatDxt5 = 4;
inline constexpr std::size_t kFourPcHeaderSize = 16;
inline constexpr std::size_t kPltHeaderSize = 24;
inline constexpr std::size_t kPltFileHeaderSize = 48;
} // namespace TextureFileLayout

struct DdsImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t format = TextureFileLayout::kFormatDxt1;
    // The first level's bytes; 0 takes the size of the blocks of width x
    // height.
    std::uint32_t topLevelSize = 0;
    float alphaMean = -1.0f;
    // Every level, largest first, as stored.
    std::string levels;
};

std::string BuildDds(const DdsImage& image);

// The levels of a chain from width x height down to the first level whose
// halves are both 0 (a side of 0 still takes a block), every block the solid
// colour: DXT1 blocks of 8 bytes, or DXT5 blocks of 16 (opaque alpha first).
std::string SolidDxtLevels(std::uint32_t width, std::uint32_t height, std::uint32_t format,
                           std::uint8_t red, std::uint8_t green, std::uint8_t blue);

struct FourPcImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float alphaMean = 1.0f;
    // The texture layer's format code.
    std::uint32_t format = 0;
    // Two bytes a pixel.
    std::string pixels;
};

std::string BuildFourPc(const FourPcImage& image);

struct PltImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The header's word at offset 8.
    std::uint32_t value = 0;
    // Two bytes a pixel (colour index, layer), before any coding.
    std::string pixels;
    // Codes the pixels in runs (PackPltRunLength) and sets the header's flag.
    bool runLength = false;
};

// The resource layout: "PLT ", version, value, flag, width, height, pixels.
std::string BuildPlt(const PltImage& image);
// The loose-file layout: a 48-byte header with 64-bit width and height at 32
// and 40, then the pixels, never coded.
std::string BuildPltFile(const PltImage& image);
// Byte runs: equal bytes become repeat runs (0x80 | length - 1, the byte),
// the bytes between them literal runs (length - 1, the bytes).
std::string PackPltRunLength(std::string_view bytes);

// Texture-info text: the lines, each ended by a carriage return and a line
// feed.
std::string BuildTxi(std::initializer_list<std::string_view> lines);

// A bitmap font whose glyphs are solid boxes: 128 characters in cells of
// cellSize pixels, sixteen to a row of a square texture, each glyph box the
// top-left glyphWidth x glyphHeight pixels of its cell, opaque white, the
// rest of the texture transparent black. The TXI text gives the boxes'
// corners and the spacing.
struct BitmapFont {
    int cellSize = 16;
    int glyphWidth = 8;
    int glyphHeight = 16;
    float spacingR = 0.0f;
    float spacingB = 0.0f;
};

struct BitmapFontFiles {
    // A 32-bit uncompressed TGA.
    std::string tga;
    std::string txi;
};

BitmapFontFiles BuildBitmapFont(const BitmapFont& font);
// The same font with each glyph drawn from a font file (a TrueType face,
// read by FreeType) in place of its box: the character, fitted to the glyph
// box and hinted to whole pixels, in opaque white on the transparent rest;
// characters the face lacks and the control characters stay empty. False,
// with the fault in error, when the face cannot be read.
bool BuildFaceBitmapFont(const BitmapFont& font, const std::string& face, BitmapFontFiles& files,
                         std::string& error);
// Reads a font recipe: the lines "cell <pixels>", "glyph <width> <height>"
// and "spacing <right> <below>", each optional; blank lines and lines
// starting '#' or ';' are skipped. False, with the fault in error, for an unknown
// line, a missing number or a glyph larger than its cell.
bool ParseBitmapFontRecipe(const std::string& text, BitmapFont& font, std::string& error);
// The same with the line "face <path>" too, naming the font file its glyphs
// are drawn from (face stays empty without it).
bool ParseBitmapFontRecipe(const std::string& text, BitmapFont& font, std::string& face, std::string& error);

} // namespace DataTools
