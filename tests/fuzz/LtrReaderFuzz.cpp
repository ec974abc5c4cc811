// Fuzzes the letter-table reader and the name generator over it: an input is
// a letter table, loaded by a generator, which then makes a few names with
// and without an aimed length, and, when it made any, first, last and full
// names of a race whose tables (male, female and last names) are all the
// input.
#include <cstdint>

#include "FormatReaderFuzzing.h"
#include "resources/CQVNameGen.h"

namespace {

constexpr std::uint16_t kRaceHuman = 6;
constexpr const char* kRaceTables[] = {"humanm.ltr", "humanf.ltr", "humanl.ltr"};
constexpr std::uint8_t kKinds[] = {
    CQVNameGen::kKindMaleFirstName, CQVNameGen::kKindLastName,
    CQVNameGen::kKindMaleFirstName | CQVNameGen::kKindLastName,
    CQVNameGen::kKindFemaleFirstName | CQVNameGen::kKindLastName};

} // namespace

ZEL_FUZZ_SET_UP(FormatReaderFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The race's tables are written before the input, so that the folder
    // lists them when it becomes a source.
    for (const char* table : kRaceTables) {
        ArchiveFuzzing::Write(table, data, size);
    }
    FormatReaderFuzzing::UseInput("ltr", data, size, false);
    CQVNameGen generator;
    if (!generator.LoadTable(FormatReaderFuzzing::kInputName)) {
        return 0;
    }
    bool madeAName = false;
    for (const std::uint8_t target : {0, 1, 6, 255}) {
        madeAName = !generator.GenerateName(target).IsEmpty() || madeAName;
    }
    // A table that makes no name makes none of a race either, only slower:
    // every full name tries its pairs of lengths in vain.
    if (!madeAName) {
        return 0;
    }
    for (const std::uint8_t kinds : kKinds) {
        for (const int length : {0, 2, 15}) {
            generator.GenerateRandomName(kRaceHuman, kinds, length);
        }
    }
    return 0;
}
