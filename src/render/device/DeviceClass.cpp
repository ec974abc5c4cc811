#include "platform/DisplayMetrics.h"
#include "render/device/GLRender.h"

namespace GLRender {

namespace {

// -1 until first asked.
std::int32_t g_shadowsSupported = -1;
std::int32_t g_grassSupported = -1;

} // namespace

bool IsRetinaTabletScreen()
{
    return !Zel::IsPhoneSizeScreen() && Zel::IsHighResolutionScreen();
}

bool IsGammaSupported()
{
    return true;
}

namespace {

// Phones from model 55 and tablets from model 40 (and devices of no model
// number) draw shadows and grass.
bool IsCapableModel()
{
    if (Zel::IsPhoneSizeScreen()) {
        const std::int32_t model = Zel::GetPhoneModelNumber();
        return model > 54 || model == 0;
    }
    const std::int32_t model = Zel::GetTabletModelNumber();
    return model > 39 || model == 0;
}

} // namespace

bool AreShadowsSupported()
{
    if (g_shadowsSupported == -1)
        g_shadowsSupported = IsCapableModel() ? 1 : 0;
    return g_shadowsSupported == 1;
}

bool AreSoftShadowsSupported()
{
    return false;
}

bool IsGrassSupported()
{
    if (g_grassSupported == -1)
        g_grassSupported = IsCapableModel() ? 1 : 0;
    return g_grassSupported == 1;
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
    g_grassSupported = -1;
}

} // namespace GLRender
