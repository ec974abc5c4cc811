// Fuzzes a material's reading of TXI keywords: the input is the TXI file of
// its base texture, read through the text streams on the first material and
// from the text kept with the texture on a second. Pending names must never
// pass the name limit, and blending must stay one of the three pairs the
// keywords give.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exobase/TextStream.h"
#include "platform/win32/FatalErrors.h"
#include "render/device/Material.h"
#include "render/textures/Texture.h"

namespace {

std::string g_txi;

char* OpenTxi(const char* base, const char* extension, int* sizeValue, int)
{
    if (std::strcmp(base, "fz_base") != 0 || std::strcmp(extension, "txi") != 0)
        return nullptr;
    char* data = new char[g_txi.size() + 1];
    std::memcpy(data, g_txi.data(), g_txi.size());
    data[g_txi.size()] = '\0';
    *sizeValue = static_cast<int>(g_txi.size());
    return data;
}

void CloseTxi(char* data, int)
{
    delete[] data;
}

int AnswerBox(const SDL_MessageBoxData*, int* buttonId)
{
    *buttonId = 1;
    return 0;
}

void Check(const Material& material)
{
    for (const int slot : {Material::kBumpMap, Material::kEnvironmentMap}) {
        const CVorTexture* texture = material.GetTexture(slot);
        const char* name = texture ? texture->GetName() : nullptr;
        if (name && std::strlen(name) > kMaxTextureNameLength)
            std::abort();
    }
    const std::uint32_t source = material.GetSourceBlend(0);
    const std::uint32_t destination = material.GetDestinationBlend(0);
    const bool known = (source == 0 && destination == 1) || (source == 0 && destination == 2) ||
                       (source == 2 && destination == 3);
    if (!known || material.GetPassCount() != 1)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TextStreamOpenHook = &OpenTxi;
    TextStreamCloseHook = &CloseTxi;
    Zel::SetMessageBoxPresenter(&AnswerBox);
    g_txi.assign(reinterpret_cast<const char*>(data), size);
    Material first;
    first.SetTextures("fz_base", "fz_second", nullptr, nullptr);
    Check(first);
    Material second;
    second.SetTextures("fz_base", nullptr, nullptr, nullptr);
    Check(second);
    second.ValidateBumpMap();
    second.SetDownsampleMax(3);
    return 0;
}
