// Seeds of the texture load's fuzz target: processed textures plain, with
// mip levels, compressed and of six cube faces, a block-compressed chain, a
// 16-bit image and plain images, one of them for two frames.
#include "FuzzSeeds.h"
#include "datatools/ImageBuilder.h"
#include "datatools/TextureFileBuilder.h"

namespace {

namespace Layout = DataTools::TextureFileLayout;
namespace Tga = DataTools::TgaLayout;
namespace Tpc = DataTools::TpcLayout;

// The selector: the kind (0 processed, 1 block-compressed, 2 16-bit,
// 3 plain), 4 when block compression is allowed, 8 for two frames.
std::string Seed(char selector, const std::string& file)
{
    return std::string(1, selector) + file;
}

std::vector<std::string> TextureImagesSeeds()
{
    return {
        Seed(0, DataTools::BuildTpc({0, 1.0f, 4, 4, Tpc::kFlagFourBytes, 3, std::string(84, 'p'), "decal 1\r\n"})),
        Seed(4, DataTools::BuildTpc({32, 0.0f, 16, 16, Tpc::kFlagThreeBytes, 3, std::string(72, 'c'), ""})),
        Seed(0, DataTools::BuildTpc({0, 0.0f, 2, 12, Tpc::kFlagThreeBytes, 1, std::string(72, 'q'), ""})),
        Seed(5, DataTools::BuildDds({4, 4, Layout::kFormatDxt1, 0, -1,
                                     DataTools::SolidDxtLevels(4, 4, Layout::kFormatDxt1, 1, 2, 3)})),
        Seed(2, DataTools::BuildFourPc({2, 2, 1.0f, 3, std::string("\x0F\xF0\x00\xFF\x12\x34\x56\x78", 8)})),
        Seed(3, DataTools::BuildTga({Tga::kTypeTrueColour, 2, 2, 24, "", 0, 0, "BGRbgr123456"})),
        Seed(11, DataTools::BuildTga({Tga::kTypeTrueColour, 1, 2, 32, "", 0, 0, "BGRAbgra"})),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("texture_images", TextureImagesSeeds);
