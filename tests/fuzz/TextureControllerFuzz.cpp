// Fuzzes the texture controllers: an input is a small image's size and a
// frame time, then the texture-info text that names the controller and its
// parameters. The controller is set up on the image as the loader sets it up
// and updated tick by tick, each update uploading through the texture's
// upload functions; without a GL context every GL call does nothing, so
// only the controllers' and the uploads' own work runs.
//
// Layout: width - 1 and height - 1 (low 5 bits each), bytes a texel - 1
// (low 2 bits), the frame time (32-bit float), the number of updates (low 4
// bits), then the TXI text.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "render/scene/Scene.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureLoading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const int width = 1 + (input.TakeByte() & 31);
    const int height = 1 + (input.TakeByte() & 31);
    const int bytesPerPixel = 1 + (input.TakeByte() & 3);
    std::uint32_t frameTimeBits = 0;
    for (int index = 0; index < 4; ++index)
        frameTimeBits |= std::uint32_t{input.TakeByte()} << (8 * index);
    float frameTime = 0.0f;
    std::memcpy(&frameTime, &frameTimeBits, sizeof frameTime);
    const int updates = input.TakeByte() & 15;
    const std::string txi = input.TakeRest();

    CVorTextureBasic texture("fz_ctrl", nullptr);
    texture.SetTXIText(txi.data(), static_cast<int>(txi.size()));
    texture.ApplyTXIText();
    if (!texture.controller)
        return 0;
    FuzzRequire(texture.controller->GetOwner() == &texture);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * bytesPerPixel);
    for (std::size_t index = 0; index < pixels.size(); ++index)
        pixels[index] = static_cast<std::uint8_t>(index * 37);
    texture.SetPixels(pixels.data(), pixels.size(), width, height, bytesPerPixel);
    // GL names as an upload would have made them, one a sub-image.
    texture.glNames.resize(static_cast<std::size_t>(texture.numX) * texture.numY);
    for (std::size_t index = 0; index < texture.glNames.size(); ++index)
        texture.glNames[index] = static_cast<std::uint32_t>(index + 1);
    texture.currentGLName = texture.glNames.empty() ? 0 : texture.glNames[0];

    SetFrameTimeStep(frameTime);
    texture.controller->Initialise();
    texture.FreePixelData();
    for (int update = 0; update < updates; ++update) {
        ServiceTextureCache();
        texture.Bind();
    }
    // The setting-up runs again after a reload, over what it made before.
    texture.SetPixels(pixels.data(), pixels.size(), width, height, bytesPerPixel);
    texture.controller->Initialise();
    ServiceTextureCache();
    texture.Bind();
    SetFrameTimeStep(0.1f);
    return 0;
}
