// Fuzzes the lip-sync reader: an input is a lip-sync file, loaded through a
// holder; whatever loads has every key read, and one past the last.
#include <cstdint>

#include "FormatReaderFuzzing.h"
#include "resources/CLIP.h"

ZEL_FUZZ_SET_UP(FormatReaderFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FormatReaderFuzzing::UseInput("lip", data, size);
    CLIP lip;
    if (!lip.Load(FormatReaderFuzzing::kInputName)) {
        return 0;
    }
    for (std::uint32_t i = 0; i <= lip.GetKeyCount(); ++i) {
        lip.GetKeyTime(i);
        lip.GetKeyShape(i);
    }
    return 0;
}
