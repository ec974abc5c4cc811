// Seeds of the ERF-style archive reader's fuzz target: a selector byte
// (0 erf, 1 its compressed variant, 2 mod, 3 sav, 4 hak, 5 zbm) and the
// archive.
#include "FuzzSeeds.h"
#include "datatools/Archives.h"

namespace {

std::string ErfSeed(char selector, const DataTools::ErfArchive& archive)
{
    return selector + DataTools::BuildErf(archive);
}

std::vector<std::string> ErfReaderSeeds()
{
    using DataTools::ErfKind;
    const std::vector<DataTools::ArchiveEntry> entries = {
        {"door_01", 2002, "model bytes of the door"},
        {"empty", 2017, ""},
        {"area_main", 2012, std::string(300, 'a') + "area"},
    };
    return {
        ErfSeed(0, {.kind = ErfKind::Erf, .entries = entries}),
        ErfSeed(1, {.kind = ErfKind::Erf, .entries = entries, .packing = DataTools::Packing::Lzma}),
        ErfSeed(2, {.kind = ErfKind::Mod, .entries = entries, .descriptions = {{0, "Harbour"}}}),
        ErfSeed(3, {.kind = ErfKind::Sav, .entries = entries}),
        ErfSeed(4, {.kind = ErfKind::Hak, .entries = entries}),
        ErfSeed(5, {.kind = ErfKind::Zbm, .entries = entries}),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("erf_reader", ErfReaderSeeds);
