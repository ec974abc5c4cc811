// Seeds of the lip-sync reader's fuzz target.
#include "FuzzSeeds.h"
#include "datatools/SmallFormatBuilders.h"

namespace {

std::vector<std::string> LipReaderSeeds()
{
    return {DataTools::BuildLip(1.5f, {{0.0f, 0}, {0.5f, 7}, {1.5f, 15}}),
            DataTools::BuildLip(0.0f, {})};
}

} // namespace

ZEL_FUZZ_SEEDS("lip_reader", LipReaderSeeds);
