// Fuzzes the block-compressed texture reader: an input is a DDS texture,
// pinned through a holder; whatever loads has its whole mip chain read, as
// the upload would read it.
#include <cstdint>

#include "FormatReaderFuzzing.h"
#include "resources/CResDDS.h"
#include "resources/CResHelper.h"

ZEL_FUZZ_SET_UP(FormatReaderFuzzing::SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FormatReaderFuzzing::UseInput("dds", data, size);
    CResHelper<CResDDS, CResDDS::kResourceType> holder;
    holder.SetResName(FormatReaderFuzzing::kInputName);
    CResDDS* const texture = holder.GetRes();
    if (texture->Pin() == nullptr) {
        return 0;
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t format = 0;
    std::uint32_t topLevel = 0;
    float alpha = 0;
    texture->GetImageInfo(width, height, format, topLevel, alpha);
    const std::uint64_t chain = TextureFiles::GetCompressedMipChainSize(static_cast<int>(width),
                                                                         static_cast<int>(height), format);
    if (chain > static_cast<std::uint64_t>(texture->GetDataSize())) {
        __builtin_trap();
    }
    FormatReaderFuzzing::Touch(texture->GetData(), static_cast<std::int64_t>(chain));
    texture->Unpin();
    return 0;
}
