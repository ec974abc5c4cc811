// Fuzzes the TGA reader: an input is an image, pinned through a holder;
// whatever loads has every pixel the header promises read, as a texture
// would upload them.
#include <cstdint>

#include "FormatReaderFuzzing.h"
#include "resources/CResHelper.h"
#include "resources/CResTGA.h"

ZEL_FUZZ_SET_UP(FormatReaderFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FormatReaderFuzzing::UseInput("tga", data, size);
    CResHelper<CResTGA, CResTGA::kResourceType> holder;
    holder.SetResName(FormatReaderFuzzing::kInputName);
    CResTGA* const image = holder.GetRes();
    if (image->Pin() == nullptr) {
        return 0;
    }
    int width = 0;
    int height = 0;
    int depth = 0;
    image->GetImageSize(width, height, depth);
    const std::int64_t promised = std::int64_t{width} * height * (depth / 8);
    if (promised > image->GetPixelDataSize()) {
        __builtin_trap();
    }
    FormatReaderFuzzing::Touch(image->GetPixels(), promised);
    image->Unpin();
    return 0;
}
