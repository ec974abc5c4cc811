// Fuzzes the letter-table reader and the name generator over it: an input is
// a letter table, loaded by a generator, which then makes a few names with
// and without an aimed length.
#include <cstdint>

#include "FormatReaderFuzzing.h"
#include "resources/CQVNameGen.h"

ZEL_FUZZ_SET_UP(FormatReaderFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FormatReaderFuzzing::UseInput("ltr", data, size);
    CQVNameGen generator;
    if (!generator.LoadTable(FormatReaderFuzzing::kInputName)) {
        return 0;
    }
    for (const std::uint8_t target : {0, 1, 6, 255}) {
        generator.GenerateName(target);
    }
    return 0;
}
