// Seeds of the sound-set reader's fuzz target.
#include "FuzzSeeds.h"
#include "datatools/SmallFormatBuilders.h"

namespace {

// Builds two sound sets from one table, where indices 0, 3, 6 and so on have no sound and the
// others refer to their own index.
std::vector<std::string> SsfReaderSeeds()
{
    std::array<std::uint32_t, DataTools::kSoundSetSituations> references;
    for (std::size_t i = 0; i < references.size(); ++i) {
        references[i] = i % 3 == 0 ? DataTools::kSoundSetNoSound : static_cast<std::uint32_t>(i);
    }
    return {DataTools::BuildSoundSet(references), DataTools::BuildSoundSet(references, 40)};
}

} // namespace

ZEL_FUZZ_SEEDS("ssf_reader", SsfReaderSeeds);
