// Fuzzes the layered texture reader: an input is a PLT texture, plain or
// run-length coded, pinned through a holder; whatever loads has every pixel
// its header promises read and expanded through an empty palette.
#include <cstdint>

#include "FormatReaderFuzzing.h"
#include "render/textures/ImageAdjustments.h"
#include "resources/CResHelper.h"
#include "resources/CResPLT.h"

ZEL_FUZZ_SET_UP(FormatReaderFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FormatReaderFuzzing::UseInput("plt", data, size);
    CResHelper<CResPLT, CResPLT::kResourceType> holder;
    holder.SetResName(FormatReaderFuzzing::kInputName);
    CResPLT* const texture = holder.GetRes();
    if (texture->Pin() == nullptr) {
        return 0;
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t value = 0;
    texture->GetImageInfo(width, height, value);
    const std::int64_t promised = std::int64_t{width} * height * 2;
    if (promised > texture->GetDecodedSize()) {
        __builtin_trap();
    }
    FormatReaderFuzzing::Touch(texture->GetPixels(), promised);
    const int layerRows[1] = {0};
    ExpandLayeredTexture(texture->GetPixels(), static_cast<int>(width), static_cast<int>(height), nullptr, 0,
                         layerRows, 1);
    texture->Unpin();
    return 0;
}
