// Fuzzes the texture-info reader: the input is a texture's TXI text, served
// by the resource provider when the texture is made and read again from the
// stored copy. Whatever the text, the settings the loader and the uploads
// size things by must stay in their ranges.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exobase/TextStream.h"
#include "render/textures/Texture.h"

namespace {

std::string g_txi;

char* OpenTxi(const char* base, const char* extension, int* sizeValue, int)
{
    if (std::strcmp(base, "fz_txi") != 0 || std::strcmp(extension, "txi") != 0)
        return nullptr;
    *sizeValue = static_cast<int>(g_txi.size());
    return g_txi.data();
}

void CloseTxi(char*, int) {}

void Check(const CVorTextureBasic& data)
{
    const bool inRange = data.numX >= 1 && data.numX <= 64 && data.numY >= 1 && data.numY <= 64 &&
                         data.fileRange >= 0 && data.fileRange <= 256 && data.defaultWidth >= 1 &&
                         data.defaultWidth <= 4096 && data.defaultHeight >= 1 && data.defaultHeight <= 4096;
    if (!inRange || (data.controller && data.controller->GetOwner() != &data))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TextStreamOpenHook = &OpenTxi;
    TextStreamCloseHook = &CloseTxi;
    g_txi.assign(reinterpret_cast<const char*>(data), size);
    SafePointer<CVorTexture> held;
    held.Set(CVorTexture::Acquire("fz_txi"));
    CVorTextureBasic* texture = held->Resolve()->GetData();
    Check(*texture);
    texture->ReadTXI("fz_txi");
    Check(*texture);
    CVorTexture* reference = held.Get();
    held.Clear();
    CVorTexture::ReleaseIfUnused(reference);
    return 0;
}
