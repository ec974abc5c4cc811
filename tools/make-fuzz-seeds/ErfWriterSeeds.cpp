// Seeds of the archive writer's fuzz target, which reads and extracts an
// existing save archive: saves with and without descriptions, and one with
// an entry of no bytes.
#include "FuzzSeeds.h"
#include "datatools/Archives.h"

namespace {

std::vector<std::string> ErfWriterSeeds()
{
    using DataTools::ErfKind;
    const std::vector<DataTools::ArchiveEntry> entries = {
        {"party", 2014, "party table"},
        {"empty", 2017, ""},
        {"area_main", 2012, std::string(300, 'a') + "area"},
    };
    return {
        DataTools::BuildErf({.kind = ErfKind::Sav, .entries = entries}),
        DataTools::BuildErf(
            {.kind = ErfKind::Sav, .entries = entries, .descriptions = {{0, "Saved at the mill"}}}),
        DataTools::BuildErf({.kind = ErfKind::Sav, .entries = {{"one", 10, "x"}}}),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("erf_writer", ErfWriterSeeds);
