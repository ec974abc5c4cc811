// Seeds of the 2DA reader's fuzz target: small tables in the text form (with
// a default line, quoted tokens and short rows) and in the binary form.
#include "FuzzSeeds.h"
#include "datatools/TwoDABuilder.h"

namespace {

std::vector<std::string> TwoDAReaderSeeds()
{
    const DataTools::TwoDATable table = {
        .columns = {"Name", "Value", "Flags"},
        .rows = {{"0", {"first", "10", "0x1F"}},
                 {"1", {"with blank", "", "010"}},
                 {"Label", {"short"}}},
        .defaultText = "****",
    };
    return {
        DataTools::BuildTextTwoDA(table),
        DataTools::BuildBinaryTwoDA(table),
        "2DA V2.0\nDEFAULT : 0\nA B\n0 \"open quote\n1 x y z\n",
    };
}

} // namespace

ZEL_FUZZ_SEEDS("twoda_reader", TwoDAReaderSeeds);
