// Seeds of the binary model reader's fuzz target: the writer's fixtures, each
// as a flag byte (1: with vertex data; 2, 4, 8 and 16 play the animations
// once, layered, reporting keys or backwards), the vertex data after its
// 16-bit length, and the model resource.
#include "FuzzSeeds.h"
#include "datatools/BinaryModelWriter.h"
#include "datatools/ByteWriter.h"

namespace {

std::string FuzzInput(const DataTools::ModelSpec& spec, std::uint8_t mode = 1)
{
    const DataTools::BinaryModelFiles files = DataTools::WriteBinaryModel(spec);
    DataTools::ByteWriter input;
    input.PutU8(mode);
    input.PutU16(static_cast<std::uint16_t>(files.mdx.size()));
    input.PutBytes(files.mdx);
    input.PutBytes(files.mdl);
    return input.Take();
}

std::vector<std::string> BinaryModelSeeds()
{
    return {
        FuzzInput(DataTools::CubeModel("cube")),
        FuzzInput(DataTools::SharedChildModel("forked")),
        FuzzInput(DataTools::LightWithFlaresModel("lamp")),
        FuzzInput(DataTools::FiveIndexModel("five")),
        FuzzInput(DataTools::EveryKindModel("kinds")),
        FuzzInput(DataTools::EveryKindModel("kinds"), 1 | 2 | 8),
        FuzzInput(DataTools::EveryKindModel("kinds"), 1 | 4 | 16),
        FuzzInput(DataTools::EmitterKindsModel("sparks")),
        FuzzInput(DataTools::SuperModelLink("selfish", "selfish")),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("binary_model", BinaryModelSeeds);
