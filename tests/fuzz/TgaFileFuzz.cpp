// Fuzzes the loose-file texture readers: an input is written as a TGA, DDS,
// 4PC and PLT file of the fuzz folder and read by each reader; whatever one
// answers has every byte its header promises read.
#include <cstdint>
#include <memory>
#include <string>

#include "ArchiveFuzzing.h"
#include "render/textures/TextureFiles.h"
#include "resources/TextureFileFormats.h"

ZEL_FUZZ_SET_UP(ArchiveFuzzing::SetUp)

namespace {

void Touch(const std::uint8_t* bytes, std::int64_t size)
{
    volatile std::uint8_t sum = 0;
    for (std::int64_t i = 0; bytes != nullptr && i < size; ++i) {
        sum = static_cast<std::uint8_t>(sum + bytes[i]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ArchiveFuzzing::WriteOnly("input.tga", data, size);
    for (const char* extension : {"input.dds", "input.4pc", "input.plt"}) {
        ArchiveFuzzing::Write(extension, data, size);
    }
    const std::string name = std::string(ArchiveFuzzing::kFolder) + "\\input";
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    std::unique_ptr<std::uint8_t[]> tga(ReadTGAFile(name.c_str(), &width, &height, &bytesPerPixel));
    if (tga != nullptr) {
        Touch(tga.get(), std::int64_t{width} * height * bytesPerPixel);
    }
    int format = 0;
    int topLevel = 0;
    float alpha = 0;
    std::unique_ptr<std::uint8_t[]> dds(ReadDDSFile(name.c_str(), &width, &height, &format, &topLevel, &alpha));
    if (dds != nullptr) {
        Touch(dds.get(), static_cast<std::int64_t>(TextureFiles::GetCompressedMipChainSize(
                             width, height, static_cast<std::uint32_t>(format))));
    }
    std::unique_ptr<std::uint8_t[]> fourPc(Read4PCFile(name.c_str(), &width, &height, &alpha, &format));
    if (fourPc != nullptr) {
        Touch(fourPc.get(), std::int64_t{width} * height * 2);
    }
    std::unique_ptr<std::uint8_t[]> plt(ReadPLTFile(name.c_str(), &width, &height));
    if (plt != nullptr) {
        Touch(plt.get(), std::int64_t{width} * height * 2);
    }
    return 0;
}
