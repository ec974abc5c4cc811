// Fuzzes the bump-map chain on fuzzed sizes: BuildBumpMap takes a height map
// (or a normal map) of any size and bytes a texel, and hands a usable one on
// to the upload, which runs without a GL context (every GL call does
// nothing), so its normal map and reduced levels are made too. The same
// conversion is then run directly and its sizes checked down to one texel.
//
// Layout: width and height (16-bit little endian), bytes a texel, flags (bit
// 0 replace, bit 1 the image is a normal map), scale (32-bit float), then the
// pixels.
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzInput.h"
#include "render/textures/ImageOperations.h"
#include "render/textures/TextureUpload.h"

namespace {

int TakeSide(FuzzInput& input)
{
    const int low = input.TakeByte();
    return low | input.TakeByte() << 8;
}

bool IsPowerOfTwo(int side)
{
    return side > 0 && (side & (side - 1)) == 0;
}

// The normal map of the usable size, then each smaller level, as the upload
// makes them.
void CheckNormalMapChain(const std::string& heights, int width, int height, int stride, int wrapRows, float scale)
{
    ImageBuffer map = HeightMapToNormalMap(reinterpret_cast<const std::uint8_t*>(heights.data()), heights.size(),
                                           width, height, stride, wrapRows, scale);
    if (map.empty())
        return;
    FuzzRequire(map.size() == static_cast<std::size_t>(width) * height * 4);
    while (width > 1 || height > 1) {
        const int nextWidth = width > 1 ? width / 2 : 1;
        const int nextHeight = height > 1 ? height / 2 : 1;
        map = ReduceNormalMap(map.data(), width, height, nextWidth, nextHeight);
        FuzzRequire(map.size() == static_cast<std::size_t>(nextWidth) * nextHeight * 4);
        width = nextWidth;
        height = nextHeight;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const int givenWidth = TakeSide(input);
    const int givenHeight = TakeSide(input);
    const int bytesPerPixel = input.TakeByte();
    const std::uint8_t flags = input.TakeByte();
    std::uint32_t scaleBits = 0;
    for (int index = 0; index < 4; ++index)
        scaleBits |= std::uint32_t{input.TakeByte()} << (8 * index);
    float scale = 0.0f;
    std::memcpy(&scale, &scaleBits, sizeof scale);
    const std::string pixels = input.TakeRest();

    int width = givenWidth;
    int height = givenHeight;
    const int handedOn = BuildBumpMap(reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size(), width,
                                      height, bytesPerPixel, (flags & 1) != 0, (flags & 2) != 0, scale);
    if (handedOn == 0) {
        FuzzRequire(width == givenWidth && height == givenHeight);
        return 0;
    }
    FuzzRequire(handedOn == 1);
    // A side of a power of two, or one more, becomes that power.
    FuzzRequire(IsPowerOfTwo(width) && (width == givenWidth || width == givenWidth - 1));
    FuzzRequire(IsPowerOfTwo(height) && (height == givenHeight || height == givenHeight - 1));
    CheckNormalMapChain(pixels, width, height, givenWidth, givenHeight, scale);
    return 0;
}
