// Seeds of the resource image reader's fuzz target: images as they are.
#include "FuzzSeeds.h"
#include "datatools/Archives.h"

namespace {

std::vector<std::string> RimReaderSeeds()
{
    return {
        DataTools::BuildRim({{"door_01", 2002, "model bytes of the door"},
                             {"empty", 2017, ""},
                             {"area_main", 2012, std::string(300, 'a') + "area"}}),
        DataTools::BuildRim({{"one", 10, "x"}}),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("rim_reader", RimReaderSeeds);
