#include "platform/DisplayMetrics.h"
#include "render/device/GLRender.h"

namespace GLRender {

namespace {

// -1 until first asked.
std::int32_t g_shadowsSupported = -1;

bool IsPhoneSizeScreen()
{
    int width = 0;
    int height = 0;
    return Zel::GetGameScreenSize(&width, &height) == 1;
}

} // namespace

bool IsRetinaTabletScreen()
{
    return !IsPhoneSizeScreen() && Zel::IsHighResolutionScreen();
}

bool IsGammaSupported()
{
    return true;
}

bool AreShadowsSupported()
{
    if (g_shadowsSupported == -1) {
        bool qualifies = false;
        if (IsPhoneSizeScreen()) {
            const std::int32_t model = Zel::GetPhoneModelNumber();
            qualifies = model > 54 || model == 0;
        } else {
            const std::int32_t model = Zel::GetTabletModelNumber();
            qualifies = model > 39 || model == 0;
        }
        g_shadowsSupported = qualifies ? 1 : 0;
    }
    return g_shadowsSupported == 1;
}

bool IsSaturationEffectOn()
{
    return GetRenderOptions().saturationEffect != 0;
}

void ScaleToRetinaTabletSize(std::int32_t& width, std::int32_t& height)
{
    // In 64 bits: the product of a large size would overflow 32.
    width = static_cast<std::int32_t>(static_cast<std::int64_t>(width) * 14 / 10);
    height = static_cast<std::int32_t>(static_cast<std::int64_t>(height) * 14 / 10);
}

void ResetDeviceClassCacheForTest()
{
    g_shadowsSupported = -1;
}

} // namespace GLRender
