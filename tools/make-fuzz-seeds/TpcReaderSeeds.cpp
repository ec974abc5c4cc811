// Seeds of the processed-texture reader's fuzz target: uncompressed,
// compressed and cube-map textures with their information text.
#include "FuzzSeeds.h"
#include "datatools/ImageBuilder.h"

namespace {

std::vector<std::string> TpcReaderSeeds()
{
    namespace Tpc = DataTools::TpcLayout;
    return {
        DataTools::BuildTpc(
            {0, 1.0f, 4, 4, Tpc::kFlagFourBytes, 3, std::string(84, 'p'), "envmaptexture sky\r\n"}),
        DataTools::BuildTpc({32, 0.0f, 16, 16, Tpc::kFlagThreeBytes, 3, std::string(72, 'c'),
                             "blending additive\r\n"}),
        DataTools::BuildTpc({64, 0.0f, 8, 48, Tpc::kFlagFourBytes, 2, std::string(480, 'c'), ""}),
        DataTools::BuildTpc({128, 0.0f, 16, 16, Tpc::kFlagCompressed | Tpc::kFlagFourBytes, 1,
                             std::string(128, 'c'), "proceduretype cycle\r\n"}),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("tpc_reader", TpcReaderSeeds);
