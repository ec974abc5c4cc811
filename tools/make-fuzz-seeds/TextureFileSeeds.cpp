// Seeds of the texture file readers' fuzz targets: DDS chains of both block
// formats, 4PC pixels, PLT files plain and run-length coded, and TGA files
// the loose-file reader takes.
#include "FuzzSeeds.h"
#include "datatools/ImageBuilder.h"
#include "datatools/TextureFileBuilder.h"

namespace {

namespace Layout = DataTools::TextureFileLayout;

std::vector<std::string> DdsReaderSeeds()
{
    // DXT blocks cover 4 x 4 pixels, so the 8 x 2 image, half a block high, still takes two whole
    // 16-byte blocks at its top level. Sides and format are passed twice and have to change
    // together.
    return {
        DataTools::BuildDds({4, 4, Layout::kFormatDxt1, 0, -1, DataTools::SolidDxtLevels(4, 4, Layout::kFormatDxt1, 1, 2, 3)}),
        DataTools::BuildDds({8, 2, Layout::kFormatDxt5, 0, 0.5f, DataTools::SolidDxtLevels(8, 2, Layout::kFormatDxt5, 9, 8, 7)}),
    };
}

std::vector<std::string> FourPcReaderSeeds()
{
    // 2 x 2 pixels of two bytes make 8. The explicit length keeps the zero third byte from ending
    // the string early.
    return {DataTools::BuildFourPc({2, 2, 1.0f, 3, std::string("\x0F\xF0\x00\xFF\x12\x34\x56\x78", 8)})};
}

std::vector<std::string> PltReaderSeeds()
{
    // Two bytes for each of 4 x 4 pixels: 24 equal ones that run-length coding can shorten, then
    // eight that all differ.
    const std::string pixels = std::string(24, '\x03') + "abcdefgh";
    return {
        DataTools::BuildPlt({4, 4, 0, pixels, false}),
        DataTools::BuildPlt({4, 4, 0, pixels, true}),
    };
}

std::vector<std::string> TgaFileSeeds()
{
    namespace Tga = DataTools::TgaLayout;
    return {
        DataTools::BuildTga({Tga::kTypeTrueColour, 2, 2, 24, "", 0, 0, "BGRbgr123456"}),
        DataTools::BuildTga({Tga::kTypeTrueColour, 1, 2, 32, "", 0, 0, "BGRAbgra"}),
        DataTools::BuildTga({Tga::kTypeGrey, 2, 1, 8, "", 0, 0, "ab"}),
        DataTools::BuildPltFile({2, 1, 0, "abcd"}),
    };
}

std::vector<std::string> GuiTextLayoutSeeds()
{
    const std::string font = DataTools::BuildBitmapFont({16, 8, 16, 0.02f, 0.0f}).txi;
    // The zero byte after the font's text is built by count, as appending the literal "\0" would
    // add nothing. Width, scale and alignment follow as one raw byte each.
    const auto seed = [&](char width, char scale, char alignment, const std::string& text) {
        return font + std::string(1, '\0') + width + scale + alignment + text;
    };
    // The space after \x11 and \x12 ends the escape; without it the b or c would be read as
    // another hex digit.
    return {
        seed(50, 24, 9, "abc\n\ndef"),
        seed(12, 24, 18, "a long-winded sentence with well-known words"),
        seed(7, 40, 36, "unbreakablewordthatgoesonandon"),
        seed(100, 24, 10, "a\x11 b\x12 c"),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("dds_reader", DdsReaderSeeds);
ZEL_FUZZ_SEEDS("fourpc_reader", FourPcReaderSeeds);
ZEL_FUZZ_SEEDS("plt_reader", PltReaderSeeds);
ZEL_FUZZ_SEEDS("tga_file", TgaFileSeeds);
ZEL_FUZZ_SEEDS("gui_text_layout", GuiTextLayoutSeeds);
