// Seeds of the letter-table reader's fuzz target: small alphabets, so that
// the fuzzer's inputs can hold whole tables.
#include "FuzzSeeds.h"
#include "datatools/SmallFormatBuilders.h"

namespace {

// The table of a few letters with every value cumulative and every letter
// reachable.
DataTools::LetterTable EvenTable(int letters)
{
    DataTools::LetterTable table = DataTools::MakeEmptyLetterTable(letters);
    const auto fill = [letters](std::vector<float>& values) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] = static_cast<float>(i % static_cast<std::size_t>(letters) + 1) /
                        static_cast<float>(letters);
        }
    };
    for (int block = 0; block < 3; ++block) {
        fill(table.single[block]);
        fill(table.pairs[block]);
        fill(table.triples[block]);
    }
    return table;
}

std::vector<std::string> LtrReaderSeeds()
{
    return {DataTools::BuildLetterTable(EvenTable(3)), DataTools::BuildLetterTable(EvenTable(5)),
            DataTools::BuildLetterTable(DataTools::MakeEmptyLetterTable(2))};
}

} // namespace

ZEL_FUZZ_SEEDS("ltr_reader", LtrReaderSeeds);
