// Fuzzes a texture's load from the resources, as the renderer loads one:
// an input is a selector byte and a texture file. Bits 0-1 name the file's
// kind (processed, block-compressed, 16-bit, plain), bit 2 allows
// block-compressed images, and with bit 3 the file stands for both frames
// of a two-frame texture ("input0" and "input1"). The providers the
// client's start-up installs read the file; the texture takes the image and
// uploads it, without a GL context, where every GL call does nothing.
#include <cstdint>
#include <string>

#include "FormatReaderFuzzing.h"
#include "FuzzInput.h"
#include "render/textures/ResourceProviders.h"
#include "render/textures/Texture.h"

namespace {

constexpr const char* kExtensions[] = {"tpc", "dds", "4pc", "tga"};

void SetUp()
{
    FormatReaderFuzzing::SetUp();
    InstallResourceProviders();
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::uint8_t selector = input.TakeByte();
    const std::string file = input.TakeRest();
    const auto* const bytes = reinterpret_cast<const std::uint8_t*>(file.data());
    const char* const extension = kExtensions[selector & 3];
    const bool frames = (selector & 8) != 0;
    FormatReaderFuzzing::UseInput(extension, bytes, file.size());
    if (frames) {
        for (const char* frame : {"input0.", "input1."}) {
            ArchiveFuzzing::Write(frame + std::string(extension), bytes, file.size());
        }
    }
    GetExoResourceManager()->RebuildDirectorySource("FUZZ:");
    CVorTextureBasic texture(FormatReaderFuzzing::kInputName, FormatReaderFuzzing::kInputName);
    texture.fileRange = frames ? 2 : 0;
    texture.LoadPixels();
    FormatReaderFuzzing::Touch(texture.pixels.data(), static_cast<std::int64_t>(texture.pixels.size()));
    texture.UploadToGL(false);
    return 0;
}
