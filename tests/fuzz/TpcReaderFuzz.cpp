// Fuzzes the processed-texture reader: an input is a texture, pinned through
// a holder; whatever loads has its pixel data and information text read.
#include <cstdint>

#include "FormatReaderFuzzing.h"
#include "resources/CResHelper.h"
#include "resources/CResTPC.h"

ZEL_FUZZ_SET_UP(FormatReaderFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FormatReaderFuzzing::UseInput("tpc", data, size);
    CResHelper<CResTPC, CResTPC::kResourceType> holder;
    holder.SetResName(FormatReaderFuzzing::kInputName);
    CResTPC* const texture = holder.GetRes();
    if (texture->Pin() == nullptr) {
        return 0;
    }
    int width = 0;
    int height = 0;
    int format = 0;
    std::int32_t compressedSize = 0;
    std::int32_t pixelDataSize = 0;
    std::int32_t textSize = 0;
    float value = 0.0f;
    int mipCount = 0;
    texture->GetHeader(width, height, format, compressedSize, pixelDataSize, textSize, value,
                       mipCount);
    FormatReaderFuzzing::Touch(texture->GetPixels(), texture->GetPixelDataSize());
    FormatReaderFuzzing::Touch(texture->GetTrailingText(), texture->GetTrailingTextSize());
    texture->Unpin();
    return 0;
}
