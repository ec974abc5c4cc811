// Fuzzes the capability-mask parser: an input is split at its first NUL into
// the GL extension string and the window-system one, and parsed under each
// of the two preference switches. The mask must never name a bit the table
// does not have.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "render/device/GLRender.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view extensions = input.substr(0, split);
    const std::string_view wgl = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    for (const bool varEnable : {false, true}) {
        for (const bool vboDisable : {false, true}) {
            const std::uint32_t mask = GLRender::ParseCapabilityMask(extensions, wgl, varEnable, vboDisable);
            if (mask & 0x200u)
                std::abort();
            if (vboDisable && (mask & GLRender::kCapVertexBufferObject))
                std::abort();
        }
    }
    return 0;
}
