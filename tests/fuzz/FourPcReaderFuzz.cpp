// Fuzzes the 16-bit texture reader: an input is a 4PC texture, pinned
// through a holder; whatever loads has every pixel its header promises read.
#include <cstdint>

#include "FormatReaderFuzzing.h"
#include "resources/CRes4PC.h"
#include "resources/CResHelper.h"

ZEL_FUZZ_SET_UP(FormatReaderFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FormatReaderFuzzing::UseInput("4pc", data, size);
    CResHelper<CRes4PC, CRes4PC::kResourceType> holder;
    holder.SetResName(FormatReaderFuzzing::kInputName);
    CRes4PC* const texture = holder.GetRes();
    if (texture->Pin() == nullptr) {
        return 0;
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float alpha = 0;
    std::uint32_t format = 0;
    texture->GetImageInfo(width, height, alpha, format);
    FormatReaderFuzzing::Touch(texture->GetData(), std::int64_t{width} * height * 2);
    texture->Unpin();
    return 0;
}
