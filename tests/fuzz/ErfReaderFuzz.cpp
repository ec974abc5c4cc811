// Fuzzes the ERF-style archive reader. An input is a selector byte, whose
// value modulo 6 picks the file the archive is written as (erf, its
// compressed variant ezf, mod, sav, hak or zbm), and the archive.
#include <cstdint>
#include <iterator>

#include "ArchiveFuzzing.h"

namespace {

constexpr const char* kFileNames[] = {"input.erf", "input.ezf", "input.mod",
                                      "input.sav", "input.hak", "input.zbm"};

} // namespace

ZEL_FUZZ_SET_UP(ArchiveFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    ArchiveFuzzing::WriteOnly(kFileNames[data[0] % std::size(kFileNames)], data + 1, size - 1);
    CExoKeyTable table;
    if (table.BuildTable(kSourceArchive, "FUZZ:input",
                         kTableNumberBaseArchive | ArchiveFuzzing::kTableNumber)) {
        ArchiveFuzzing::ReadEveryEntry(table);
    }
    return 0;
}
