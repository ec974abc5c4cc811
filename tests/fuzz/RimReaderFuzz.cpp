// Fuzzes the resource image reader. An input is the image.
#include <cstdint>

#include "ArchiveFuzzing.h"

ZEL_FUZZ_SET_UP(ArchiveFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ArchiveFuzzing::WriteOnly("input.rim", data, size);
    CExoKeyTable table;
    if (table.BuildTable(kSourceImage, "FUZZ:input",
                         kTableNumberBaseImage | ArchiveFuzzing::kTableNumber)) {
        ArchiveFuzzing::ReadEveryEntry(table);
    }
    return 0;
}
