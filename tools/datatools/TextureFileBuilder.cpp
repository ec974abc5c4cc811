/*
 * Builds texture files and bitmap fonts. The container builders write a header and then the
 * caller's pixel data, without comparing its length with the sizes in the header. Both font
 * builders draw 128 characters into an RGBA grid and pass it to MakeFontFiles, which makes the TGA
 * and the TXI text that locates each glyph. They do not check the font's sizes themselves;
 * ParseBitmapFontRecipe does, so a BitmapFont filled in code must keep the same limits.
 */
#include "datatools/TextureFileBuilder.h"

#include <bit>
#include <cstdio>
#include <sstream>

#include "datatools/ByteWriter.h"
#include "datatools/FaceGlyphs.h"
#include "datatools/ImageBuilder.h"

namespace DataTools {

namespace {

// The trailing blanks count: magic and version are four bytes each and fill the first eight of the
// file.
constexpr const char* kPltMagic = "PLT ";
constexpr const char* kPltVersion = "V1  ";
constexpr std::size_t kDxt1BlockBytes = 8;
constexpr std::size_t kDxt5BlockBytes = 16;
constexpr std::uint8_t kOpaqueAlpha = 255;

// A block covers 4 x 4 pixels and a part of one takes a whole block, so a side of 5 needs 2. A
// side halved down to 0 still needs 1.
std::uint32_t Blocks(std::uint32_t side)
{
    return side == 0 ? 1 : (side + 3) / 4;
}

std::size_t LevelBlocks(std::uint32_t width, std::uint32_t height)
{
    return std::size_t{Blocks(width)} * Blocks(height);
}

std::string SolidBlock(std::uint32_t format, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    ByteWriter block;
    if (format == TextureFileLayout::kFormatDxt5) {
        // Both alpha end points opaque, every index 0.
        block.PutU8(kOpaqueAlpha);
        block.PutU8(kOpaqueAlpha);
        // Sixteen pixels with 3-bit indices make 48 bits, which are these 6 bytes.
        block.PutZeros(6);
    }
    // Packs 5 bits of red, 6 of green and 5 of blue, dropping the low bits. Red 255, green 128,
    // blue 0 gives 31 << 11 | 32 << 5 = 0xFC00.
    const auto colour = static_cast<std::uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
    // Equal end points with every index 0: the first end point everywhere.
    block.PutU16(colour);
    block.PutU16(colour);
    block.PutU32(0);
    return block.Take();
}

} // namespace

std::string BuildDds(const DdsImage& image)
{
    const std::size_t blockBytes =
        image.format == TextureFileLayout::kFormatDxt5 ? kDxt5BlockBytes : kDxt1BlockBytes;
    ByteWriter out;
    out.PutU32(image.width);
    out.PutU32(image.height);
    out.PutU32(image.format);
    // A topLevelSize other than 0 is written as it stands, even if it disagrees with the data.
    // Otherwise the size covers the first level only: 8 x 8 in DXT1 is 4 blocks of 8 bytes, so 32.
    out.PutU32(image.topLevelSize != 0
                   ? image.topLevelSize
                   : static_cast<std::uint32_t>(LevelBlocks(image.width, image.height) * blockBytes));
    out.PutU32(std::bit_cast<std::uint32_t>(image.alphaMean));
    out.PutBytes(image.levels);
    return out.Take();
}

std::string SolidDxtLevels(std::uint32_t width, std::uint32_t height, std::uint32_t format,
                           std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    const std::string block = SolidBlock(format, red, green, blue);
    std::string levels;
    // Each level is written before the test, so the smallest one is included. 8 x 2 goes through 4
    // x 1, 2 x 0 and 1 x 0, giving 2 + 1 + 1 + 1 blocks; the loop ends only when neither side can
    // be halved further.
    while (true) {
        for (std::size_t i = 0; i < LevelBlocks(width, height); ++i) {
            levels += block;
        }
        if (width / 2 == 0 && height / 2 == 0) {
            return levels;
        }
        width /= 2;
        height /= 2;
    }
}

std::string BuildFourPc(const FourPcImage& image)
{
    ByteWriter out;
    out.PutU32(image.width);
    out.PutU32(image.height);
    // The alpha mean comes before the format here, the reverse of the order in BuildDds.
    out.PutU32(std::bit_cast<std::uint32_t>(image.alphaMean));
    out.PutU32(image.format);
    out.PutBytes(image.pixels);
    return out.Take();
}

std::string BuildPlt(const PltImage& image)
{
    ByteWriter out;
    out.PutBytes(kPltMagic);
    out.PutBytes(kPltVersion);
    out.PutU32(image.value);
    // This word and the packing below must follow the same flag, as it tells a reader how to take
    // the pixels. Width and height describe the unpacked image.
    out.PutU32(image.runLength ? 1 : 0);
    out.PutU32(image.width);
    out.PutU32(image.height);
    out.PutBytes(image.runLength ? PackPltRunLength(image.pixels) : image.pixels);
    return out.Take();
}

// Has a longer header than BuildPlt, with the pixels starting at byte 48. It ignores value and
// runLength, so the pixels are written unpacked.
std::string BuildPltFile(const PltImage& image)
{
    ByteWriter out;
    out.PutBytes(kPltMagic);
    out.PutBytes(kPltVersion);
    out.PutZeros(24);
    out.PutU32(image.width);
    out.PutU32(0);
    out.PutU32(image.height);
    out.PutU32(0);
    out.PutBytes(image.pixels);
    return out.Take();
}

std::string PackPltRunLength(std::string_view bytes)
{
    // The packets are those of a TGA of one-byte pixels.
    return PackTgaRunLength(bytes, 1);
}

// The last line gets its CR LF too, so the result can be joined to other TXI text, as
// BuildFaceBitmapFont does.
std::string BuildTxi(std::initializer_list<std::string_view> lines)
{
    std::string text;
    for (std::string_view line : lines) {
        text.append(line);
        text.append("\r\n");
    }
    return text;
}

namespace {

// 128 characters at 16 a row fill 8 rows, so the glyphs take up only the upper half of the square
// texture.
constexpr int kFontCharacters = 128;
constexpr int kFontCellsPerRow = 16;

std::string FontCorner(float x, float y)
{
    char line[64];
    std::snprintf(line, sizeof line, "%.6f %.6f 0", x, y);
    return line;
}

} // namespace

namespace {

// The font's files from its texture's pixels (RGBA, rows bottom first).
BitmapFontFiles MakeFontFiles(const BitmapFont& font, const std::string& pixels)
{
    const int side = font.cellSize * kFontCellsPerRow;
    const int height = side;
    BitmapFontFiles files;
    // The TGA header holds 16-bit sides. The largest cell a recipe allows, 64, gives 1024, which
    // fits.
    files.tga = BuildTga({TgaLayout::kTypeTrueColour, static_cast<std::uint16_t>(side),
                          static_cast<std::uint16_t>(height), 32, "", 0, 0, pixels});
    char number[64];
    const auto line = [&](const char* keyword, float value) {
        std::snprintf(number, sizeof number, "%s %.6f\r\n", keyword, value);
        files.txi += number;
    };
    files.txi += "numchars 128\r\n";
    // One font unit is 100 pixels at scale 1; the texture's width in font
    // units makes a glyph's texture width its width in pixels.
    line("fontheight", font.glyphHeight / 100.0f);
    line("baselineheight", font.glyphHeight / 100.0f);
    line("texturewidth", side / 100.0f);
    line("spacingR", font.spacingR);
    line("spacingB", font.spacingB);
    // One loop computes both corners of a glyph, but the text lists all the upper left ones first,
    // so they are gathered apart and joined at the end.
    std::string upperLeft = "upperleftcoords 128\r\n";
    std::string lowerRight = "lowerrightcoords 128\r\n";
    for (int c = 0; c < kFontCharacters; ++c) {
        // Texture height runs upwards, so rows count down from 1. With cells of 16, character 65
        // is in column 1, row 4: left is 16 / 256 = 0.0625 and top is 1 - 64 / 256 = 0.75. A glyph
        // of 8 x 12 then ends at 0.09375, 0.703125.
        const float left = static_cast<float>((c % kFontCellsPerRow) * font.cellSize) / side;
        const float top = 1.0f - static_cast<float>((c / kFontCellsPerRow) * font.cellSize) / height;
        upperLeft += FontCorner(left, top) + "\r\n";
        lowerRight += FontCorner(left + static_cast<float>(font.glyphWidth) / side,
                                 top - static_cast<float>(font.glyphHeight) / height) +
                      "\r\n";
    }
    files.txi += upperLeft + lowerRight;
    return files;
}

} // namespace

// Draws each character, the space and control codes included, as a solid white box at the upper
// left of its cell. The rest of the cell stays transparent and separates the glyphs.
BitmapFontFiles BuildBitmapFont(const BitmapFont& font)
{
    // Square: the GUI text steps its lines by the texture's width.
    const int side = font.cellSize * kFontCellsPerRow;
    const int height = side;
    // Rows bottom first, as the texture layer uploads them.
    std::string pixels(static_cast<std::size_t>(side) * height * 4, '\0');
    for (int c = 0; c < kFontCharacters; ++c) {
        const int left = (c % kFontCellsPerRow) * font.cellSize;
        const int top = (c / kFontCellsPerRow) * font.cellSize;
        for (int y = top; y < top + font.glyphHeight; ++y) {
            // y counts from the top while the buffer starts with the bottom row: in a texture 256
            // high, y 0 lands in row 255.
            const int row = height - 1 - y;
            for (int x = left; x < left + font.glyphWidth; ++x) {
                pixels.replace((static_cast<std::size_t>(row) * side + x) * 4, 4, "\xFF\xFF\xFF\xFF");
            }
        }
    }
    return MakeFontFiles(font, pixels);
}

bool BuildFaceBitmapFont(const BitmapFont& font, const std::string& face, BitmapFontFiles& files,
                         std::string& error)
{
    FaceGlyphs glyphs;
    // On failure files is left as it was, since it is assigned only after drawing.
    if (!glyphs.Open(face, font.glyphWidth, font.glyphHeight, error))
        return false;
    const int side = font.cellSize * kFontCellsPerRow;
    std::string pixels(static_cast<std::size_t>(side) * side * 4, '\0');
    for (int c = 0; c < kFontCharacters; ++c) {
        const int left = (c % kFontCellsPerRow) * font.cellSize;
        const int top = (c / kFontCellsPerRow) * font.cellSize;
        // White, as the boxes are; the glyph's coverage is its alpha.
        const auto plot = [&](int x, int y, std::uint8_t coverage) {
            // x and y count from the cell's upper left corner and must stay inside the texture.
            // With cells of 16, character 65 at x 2, y 3 lands in row 255 - 67 = 188, column 18.
            const std::size_t at = (static_cast<std::size_t>(side - 1 - (top + y)) * side + (left + x)) * 4;
            pixels[at] = pixels[at + 1] = pixels[at + 2] = '\xFF';
            pixels[at + 3] = static_cast<char>(coverage);
        };
        glyphs.Draw(static_cast<char32_t>(c), plot);
    }
    files = MakeFontFiles(font, pixels);
    // Strokes a pixel wide stay sharp: no filtering, no mip levels.
    files.txi += BuildTxi({"filter 0", "mipmap 0"});
    return true;
}

bool ParseBitmapFontRecipe(const std::string& text, BitmapFont& font, std::string& face, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keyword;
        // Unlike the statement reader of the other templates, this one also skips lines starting
        // with ';', and its errors name the keyword instead of the line number.
        if (!(words >> keyword) || keyword[0] == '#' || keyword[0] == ';')
            continue;
        bool read = false;
        if (keyword == "cell")
            read = static_cast<bool>(words >> font.cellSize);
        else if (keyword == "glyph")
            read = static_cast<bool>(words >> font.glyphWidth >> font.glyphHeight);
        else if (keyword == "spacing")
            read = static_cast<bool>(words >> font.spacingR >> font.spacingB);
        else if (keyword == "face")
            read = static_cast<bool>(words >> face);
        else {
            error = "\"" + keyword + "\" is not a line of a font recipe";
            return false;
        }
        if (!read) {
            error = keyword + " needs its numbers";
            return false;
        }
    }
    // Checked after the last line, because cell and glyph may come in either order. Values the
    // recipe leaves out are checked as the caller set them. A glyph may fill its cell exactly.
    if (font.cellSize <= 0 || font.cellSize > 64 || font.glyphWidth <= 0 || font.glyphHeight <= 0 ||
        font.glyphWidth > font.cellSize || font.glyphHeight > font.cellSize) {
        error = "the glyph must fit a cell of 1 to 64 pixels";
        return false;
    }
    return true;
}

bool ParseBitmapFontRecipe(const std::string& text, BitmapFont& font, std::string& error)
{
    std::string face;
    if (!ParseBitmapFontRecipe(text, font, face, error))
        return false;
    // The recipe is read in full first, so font already holds its values when a face is refused.
    if (!face.empty()) {
        error = "this font is made of boxes: it takes no face";
        return false;
    }
    return true;
}

} // namespace DataTools
