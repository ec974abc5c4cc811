// Seeds of the TGA reader's fuzz target: each image type the reader takes.
#include "FuzzSeeds.h"
#include "datatools/ImageBuilder.h"

namespace {

std::vector<std::string> TgaReaderSeeds()
{
    namespace Tga = DataTools::TgaLayout;
    // 4 x 2 pixels of four bytes. Each row has two equal pixels, then two that differ, so packing
    // meets both a run and single pixels.
    const std::string pixels = "BGRABGRAbgra1234BGRABGRAbgra5678";
    // The pixel size given to PackTgaRunLength, 4 or 1, has to match the 32 or 8 bits of its
    // image.
    return {
        DataTools::BuildTga({Tga::kTypeTrueColour, 2, 2, 24, "id", 0, 0, "BGRbgr123456"}),
        DataTools::BuildTga({Tga::kTypeGrey, 2, 2, 8, "", 0, 0, "abcd"}),
        DataTools::BuildTga({Tga::kTypeColourMapped, 2, 1, 8, "", 2, 24, "ab"}),
        DataTools::BuildTga({Tga::kTypeRunLengthTrueColour, 4, 2, 32, "", 0, 0,
                             DataTools::PackTgaRunLength(pixels, 4)}),
        DataTools::BuildTga({Tga::kTypeRunLengthColourMapped, 4, 1, 8, "", 0, 0,
                             DataTools::PackTgaRunLength("aaab", 1)}),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("tga_reader", TgaReaderSeeds);
